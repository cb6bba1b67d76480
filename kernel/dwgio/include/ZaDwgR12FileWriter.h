// Writing R12 drawing files ("AC1009").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZaString.h"

class ZaDbDatabase;
class ZaDbDxfContents;

/// Lays out the items of an R12 DXF file (text form) as an R12 drawing
/// file: header with its section addresses and check sum, the entity list
/// (model space, then paper space), the ten table sections with their
/// record check sums, the block section and the file end. Table records
/// are referred to by their place in their table; a layer, linetype, text
/// style or block named but not in its table fails with
/// ZaError(eInvalidIndex). Records the R12 file cannot hold (VIEWPORT
/// entities outside paper space, unknown record names, block references
/// to blocks the BLOCKS items lack, with their attributes) are left out,
/// each with a warning.
void zadwgR12FromDxfText(const std::string& dxf, std::vector<std::uint8_t>& out,
                         std::vector<ZaString>* warnings = nullptr);

/// Writes `db` as an R12 drawing file into `out`. The drawing goes through
/// the R12 DXF writer first, so that entities newer than R12 are replaced
/// or left out as in an R12 DXF save; `kept` is the layout of the file
/// read (null: none). Warnings of both steps go to `warnings`.
void zadwgSaveAsR12(ZaDbDatabase* db, const ZaDbDxfContents* kept, std::vector<std::uint8_t>& out,
                    std::vector<ZaString>* warnings = nullptr);
