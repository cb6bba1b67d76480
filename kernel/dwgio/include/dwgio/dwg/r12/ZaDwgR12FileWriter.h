// Writing R12 drawing files ("AC1009").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbDxfContents;

/// The VX records an R12 file carries, as a drawing's VX table holds them.
struct ZaDwgR12VxPlan {
  struct Record {
    bool on = false;
    std::string name;
    /// The handle of the viewport entity the record names; 0 for none.
    std::uint64_t viewport = 0;
    /// The previous active record: its place in the table, 0 for none.
    std::uint16_t previous = 0;
  };
  std::vector<Record> records;
  /// The handle of the viewport whose VX record is the drawing's current
  /// one; 0 when the drawing has none.
  std::uint64_t current = 0;
};

/// The records of `db`'s VX table in table order (erased ones left out),
/// a previous active record not in the table placed after the last; false
/// when the drawing has no VX table, which leaves `plan` untouched.
bool zadwgR12VxPlanOf(ZaDbDatabase* db, ZaDwgR12VxPlan& plan);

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
///
/// With `vx`, the VX table is the one given, each record's viewport address
/// the record of the viewport it names (0 when that viewport is not
/// written); viewports are numbered in writing order and the header's
/// current viewport is the one `vx` names, else the first written. Without
/// `vx`, each paper-space viewport written gets a record after a blank one,
/// switched on by its group 68, chained in writing order from the first.
void zadwgR12FromDxfText(const std::string& dxf, std::vector<std::uint8_t>& out,
                         std::vector<ZaString>* warnings = nullptr, const ZaDwgR12VxPlan* vx = nullptr);

/// Writes `db` as an R12 drawing file into `out`. The drawing goes through
/// the R12 DXF writer first, so that entities newer than R12 are replaced
/// or left out as in an R12 DXF save; `kept` is the layout of the file
/// read (null: none). Warnings of both steps go to `warnings`. The VX
/// records are those of the drawing's VX table (`zadwgR12VxPlanOf`), which
/// a DWG save rebuilds from the paper layout's activity order first.
void zadwgSaveAsR12(ZaDbDatabase* db, const ZaDbDxfContents* kept, std::vector<std::uint8_t>& out,
                    std::vector<ZaString>* warnings = nullptr);
