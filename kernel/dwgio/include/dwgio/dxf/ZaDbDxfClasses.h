// The CLASSES section of a DXF file: its CLASS records made into the
// drawing's class list, and the list written back per version.
#pragma once

#include <utility>
#include <vector>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"

class ZaDbDatabase;
class ZaRxClass;

/// A CLASS record's DXF name and the drawing's entry for its class.
using ZaDbDxfClassEntries = std::vector<std::pair<ZaString, ZaSmartPtr<ZaRxClass>>>;

/// Appends a class record (`ZaProxyClass`) for every CLASS record of
/// `items` (a CLASSES section as read) to the class list of `db`, in file
/// order: DXF name, class name, application, proxy flags, instance count,
/// was-a-proxy and entity flags as the file gives them. A name already
/// listed keeps its entry. Nothing is added while the class record class
/// is not registered. Returns, per record with a DXF and a class name, the
/// DXF name and the entry the list holds under the class name.
ZaDbDxfClassEntries zadbDxfAddClasses(ZaDbDatabase* db, const ZaDxfRawItems& items);

/// Writes one CLASS record per entry of the class list of `db`, in class
/// number order, for the filer's version: records read from a file with
/// the values read, classes of the running program with their own; the
/// proxy flags without bit 0x8000 from R13c3 on, the instance count only
/// after R2000.
void zadbDxfWriteClasses(ZaDbDatabase* db, ZaDbDxfFiler* filer);
