// Extended data in DWG and DXF filers: the framing of the blocks, the
// layout per file version, the read limit and the repair of missing
// registered applications.
#pragma once

#include <cstdint>
#include <memory>

#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaXData.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaDbFiler;

/// The largest block accepted on reading.
constexpr unsigned kMaxXDataBlockRead = 32767;

/// True for a block of up to 32767 bytes. A larger one is reported (an
/// audit line, or a host warning eXdataSizeExceeded) and refused.
bool verifyXDataSize(unsigned length, ZaDbFiler* filer, const ZaDbObjectId& objectId);

/// Writes each block as a 16-bit length, the application as a hard
/// pointer and the data bytes, then a 16-bit 0. The holder (may be null) is
/// first converted to the layout of the filer's version (R15 up to AC1018).
/// Throws what the filer throws.
void zaXDataDwgOut(ZaXData* holder, ZaDbDwgFiler* filer, ZaDbDatabase* db);

/// Reads the blocks written by zaXDataDwgOut into `holder`, which is
/// deleted when the list is empty. File filers check each length against
/// the read limit (skipping refused blocks) and repair applications that
/// the database lacks as "_APP" and the handle (a counter for null
/// handles). A truncated stream fails with the filer's error; the length
/// is checked before any space is reserved.
void zaXDataDwgIn(std::unique_ptr<ZaXData>& holder, ZaDbDwgFiler* filer, ZaDbDatabase* db,
                  const ZaDbObjectId& objectId);

/// Writes each block as group 1001 with the application name and its values
/// as groups; an unwritable value is reported (host warning
/// eInvalidGroupCode) and the rest of that application is skipped.
void zaXDataDxfOut(ZaXData* holder, ZaDbDxfFiler* filer);

/// Reads the extended-data groups that follow an object's groups. With
/// `reset` an existing holder is emptied first (R21 layout). Groups that
/// cannot be extended data are reported and dropped; blocks over the read
/// limit are dropped. A repeated application replaces its earlier block.
void zaXDataDxfIn(std::unique_ptr<ZaXData>& holder, ZaDbDxfFiler* filer, bool reset, ZaDbDatabase* db,
                  const ZaDbObjectId& objectId);
