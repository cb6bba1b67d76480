// The data-storage section of DXF files (ACDSDATA): schema records and the
// data records of modeler data and layout thumbnails, by object handle.
#pragma once

#include <vector>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/datastorage/ZaDwgDataStorage.h"

class ZaDbDatabase;

/// What an ACDSDATA section holds: its schemas (number, name and
/// properties) and its records of known type.
struct ZaDxfDataStorage {
  std::vector<ZaDs::StoredSchema> schemas;
  std::vector<ZaDs::StoredRecord> records;
};

/// Reads the items of an ACDSDATA section that follow its group 2. Records
/// of a schema the section lacks or of no known type, and records without
/// a handle or data, are left out. Throws ZaError(eInvalidGroupCode) for a
/// head without its groups 70 and 71, a record that does not start with
/// group 0 or whose name is neither ACDSSCHEMA nor ACDSRECORD, and for an
/// item without its name and type groups; eBadDxfFile for a number that
/// does not read.
ZaDxfDataStorage zadbDxfReadDataStorage(const ZaDxfRawItems& items);

/// Writes an ACDSDATA section through `filer`: the six standard schemas,
/// then one record per modeler-data record and one per thumbnail record,
/// each kind by handle. Records whose handle names no live object of `db`
/// are left out; without records nothing is written.
void zadbDxfWriteDataStorage(ZaDbDatabase* db, const std::vector<ZaDs::StoredRecord>& records, ZaDbCommonDxfFilerImpl* filer);
