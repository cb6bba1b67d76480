#include "dwgio/datastorage/ZaDbDxfDataStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbHandle.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/rx/ZaError.h"

namespace zadxf_dsdata {

namespace F = ZaDbFileLiterals;

/// Item types whose value is binary: the byte count (94), then chunks (310).
bool dsIsBinary(long long type) { return type == 14 || type == 15; }
/// Item types without a value.
bool dsHasNoValue(long long type) { return type == 13 || type < 1 || type > 15; }

/// The items of the section, one after the other.
class DsCursor {
 public:
  explicit DsCursor(const ZaDxfRawItems& items) : m_items(items) {}
  bool done() const { return m_at >= m_items.size(); }
  int code() const { return done() ? -1 : m_items[m_at].code; }
  const ZaDxfRawItem& take() {
    if (done()) throw ZaError(eInvalidGroupCode);
    return m_items[m_at++];
  }
  const ZaDxfRawItem& expect(int code) {
    if (this->code() != code) throw ZaError(eInvalidGroupCode);
    return take();
  }

 private:
  const ZaDxfRawItems& m_items;
  std::size_t m_at = 0;
};

long long dsNumberOf(const ZaDxfRawItem& item, int base = 10) {
  const char* text = item.value.c_str();
  while (*text == ' ') ++text;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, base);
  while (end && *end == ' ') ++end;
  if (end == text || !end || *end != '\0' || errno == ERANGE) throw ZaError(eBadDxfFile);
  return value;
}

/// A value of `type`: binary data into `data`, a handle into `handle`,
/// anything else passed over.
void dsReadValue(DsCursor& in, long long type, std::vector<std::uint8_t>* data, std::uint64_t* handle) {
  if (dsHasNoValue(type)) return;
  if (!dsIsBinary(type)) {
    if (in.code() == 0) throw ZaError(eInvalidGroupCode);
    const ZaDxfRawItem& value = in.take();
    if (type == 10 && handle) *handle = std::uint64_t(dsNumberOf(value, 16));
    return;
  }
  // The byte count only announces the chunks; the chunks are the data.
  in.expect(94);
  std::vector<std::uint8_t> chunk;
  while (in.code() == 310) {
    zadxf::hexDecode(in.take().value, chunk);
    if (data) data->insert(data->end(), chunk.begin(), chunk.end());
  }
}

/// One item: 2 name, 280 type and the value.
struct DsItem {
  std::string name;
  long long type = 0;
  std::vector<std::uint8_t> data;
  std::uint64_t handle = 0;
};

DsItem dsReadItem(DsCursor& in) {
  DsItem item;
  item.name = in.expect(2).value;
  item.type = dsNumberOf(in.expect(280));
  dsReadValue(in, item.type, &item.data, &item.handle);
  return item;
}

/// An attribute of a schema: its marker, 95 index or 1 property name, 90
/// the schema that defines it, then its item.
void dsSkipAttribute(DsCursor& in) {
  in.take();
  if (in.code() == 95 || in.code() == 1) in.take();
  if (in.code() == 90) in.take();
  dsReadItem(in);
}

ZaDs::StoredProperty dsReadProperty(DsCursor& in) {
  ZaDs::StoredProperty property;
  property.name = in.expect(2).value;
  property.type = std::int32_t(dsNumberOf(in.expect(280)));
  property.flags = std::int32_t(dsNumberOf(in.expect(91)));
  if (property.flags & 1) dsReadValue(in, property.type, nullptr, nullptr);
  return property;
}

ZaDs::StoredSchema dsReadSchema(DsCursor& in) {
  ZaDs::StoredSchema schema;
  schema.index = std::uint32_t(dsNumberOf(in.expect(90)));
  schema.name = in.expect(1).value;
  while (!in.done() && in.code() != 0) {
    if (in.code() == 2)
      schema.properties.push_back(dsReadProperty(in));
    else if (in.code() == 101)
      dsSkipAttribute(in);
    else
      in.take();
  }
  return schema;
}

const ZaDs::StoredSchema* dsSchemaNumbered(const std::vector<ZaDs::StoredSchema>& schemas, std::uint32_t number) {
  for (const ZaDs::StoredSchema& schema : schemas)
    if (schema.index == number) return &schema;
  return nullptr;
}

void dsReadRecord(DsCursor& in, ZaDxfDataStorage& out) {
  ZaDs::StoredRecord record;
  record.schemaIndex = std::uint32_t(dsNumberOf(in.expect(90)));
  bool hasData = false;
  while (!in.done() && in.code() != 0) {
    DsItem item = dsReadItem(in);
    if (item.type == 10 && record.handle == 0) record.handle = item.handle;
    if (dsIsBinary(item.type) && !hasData) {
      record.data = std::move(item.data);
      hasData = true;
    }
  }
  const ZaDs::StoredSchema* schema = dsSchemaNumbered(out.schemas, record.schemaIndex);
  record.type = schema ? ZaDs::recordTypeOf(schema->name) : ZaDs::kUnknownRecord;
  if (record.type != ZaDs::kUnknownRecord && record.handle != 0 && hasData) out.records.push_back(std::move(record));
}

bool dsSameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace zadxf_dsdata

ZaDxfDataStorage zadbDxfReadDataStorage(const ZaDxfRawItems& items) {
  using namespace zadxf_dsdata;
  DsCursor in(items);
  in.expect(70);
  in.expect(71);
  ZaDxfDataStorage out;
  while (!in.done()) {
    const std::string name = in.expect(0).value;
    if (dsSameName(name, F::kDxfDsSchemaRecord))
      out.schemas.push_back(dsReadSchema(in));
    else if (dsSameName(name, F::kDxfDsDataRecord))
      dsReadRecord(in, out);
    else
      throw ZaError(eInvalidGroupCode);
  }
  return out;
}

// ----- writing -----

namespace zadxf_dsdata {

/// One attribute of a standard schema: the property it belongs to (none:
/// the schema's own, by its number), the schema defining it, its item.
struct DsAttribute {
  const char* property;
  int schema;
  const char* name;
  int type;
};

const DsAttribute kDsRecordAttributes[] = {
    {nullptr, 2, F::kDsPropTreatedAsObjectData, 1},
    {nullptr, 3, F::kDsPropLegacy, 1},
    {F::kDsPropId, 4, F::kDsPropIndexable, 1},
    {F::kDsPropId, 5, F::kDsPropHandleAttribute, 7},
};

/// A true boolean or the 8-bit value 1, by type, under the data code
/// (`defaultValue` false) or the default code.
void dsWriteOne(ZaDbCommonDxfFilerImpl* filer, int type, bool defaultValue) {
  if (type == 1) filer->wrBool(defaultValue ? 292 : 291, true);
  if (type == 7) filer->wrInt8(defaultValue ? 284 : 282, 1);
}

void dsWriteProperty(ZaDbCommonDxfFilerImpl* filer, const char* name, int type, int flags) {
  filer->wrString(2, ZaString(name));
  filer->wrInt8(280, std::int8_t(type));
  filer->wrInt32(91, flags);
  if (flags & 1) dsWriteOne(filer, type, true);
}

/// Schemas 0 (thumbnails) and 1 (modeler data): the handle and the data
/// properties, then the four attributes.
void dsWriteRecordSchema(ZaDbCommonDxfFilerImpl* filer, int number, const char* name, const char* dataName) {
  filer->wrString(0, ZaString(F::kDxfDsSchemaRecord));
  filer->wrInt32(90, number);
  filer->wrString(1, ZaString(name));
  dsWriteProperty(filer, F::kDsPropId, 10, 8);
  dsWriteProperty(filer, dataName, 15, 0);
  for (const DsAttribute& a : kDsRecordAttributes) {
    filer->wrString(101, ZaString(F::kDxfDsDataRecord));
    if (a.property)
      filer->wrString(1, ZaString(a.property));
    else
      filer->wrInt32(95, number);
    filer->wrInt32(90, a.schema);
    filer->wrString(2, ZaString(a.name));
    filer->wrInt8(280, std::int8_t(a.type));
    dsWriteOne(filer, a.type, false);
  }
}

/// Schemas 2 to 5: one property each.
struct DsPropertySchema {
  const char* name;
  const char* property;
  int type;
  int flags;
};
const DsPropertySchema kDsPropertySchemas[] = {
    {F::kDsSchemaTreatedAsObjectData, F::kDsPropTreatedAsObjectData, 1, 0},
    {F::kDsSchemaLegacy, F::kDsPropLegacy, 1, 0},
    {F::kDsSchemaIndexedProperty, F::kDsPropIndexable, 1, 0},
    {F::kDsSchemaHandleAttribute, F::kDsPropHandleAttribute, 7, 1},
};

void dsWriteSchemas(ZaDbCommonDxfFilerImpl* filer) {
  dsWriteRecordSchema(filer, 0, F::kDsSchemaThumbnail, F::kDsPropThumbnailData);
  dsWriteRecordSchema(filer, 1, F::kDsSchemaAsmData, F::kDsPropAsmData);
  int number = 2;
  for (const DsPropertySchema& s : kDsPropertySchemas) {
    filer->wrString(0, ZaString(F::kDxfDsSchemaRecord));
    filer->wrInt32(90, number++);
    filer->wrString(1, ZaString(s.name));
    dsWriteProperty(filer, s.property, s.type, s.flags);
  }
}

void dsWriteRecord(ZaDbCommonDxfFilerImpl* filer, const ZaDs::StoredRecord& record, int schema, const char* dataName) {
  filer->wrString(0, ZaString(F::kDxfDsDataRecord));
  filer->wrInt32(90, schema);
  filer->wrString(2, ZaString(F::kDsPropId));
  filer->wrInt8(280, 10);
  filer->wrHandle(320, ZaDbHandle(record.handle));
  filer->wrString(2, ZaString(dataName));
  filer->wrInt8(280, 15);
  filer->wrInt32(94, std::int32_t(record.data.size()));
  if (!record.data.empty()) filer->wrBinaryChunk(310, record.data.data(), std::uint32_t(record.data.size()));
}

std::vector<const ZaDs::StoredRecord*> dsLiveRecords(ZaDbDatabase* db, const std::vector<ZaDs::StoredRecord>& records,
                                             ZaDs::RecordType type) {
  std::vector<const ZaDs::StoredRecord*> live;
  for (const ZaDs::StoredRecord* record : ZaDs::recordsOfType(records, type)) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(record->handle));
    // A record larger than a signed count can announce has no DXF form.
    if (!id.isNull() && !id.isErased() && record->data.size() <= 0x7FFFFFFFu) live.push_back(record);
  }
  return live;
}

}  // namespace zadxf_dsdata

void zadbDxfWriteDataStorage(ZaDbDatabase* db, const std::vector<ZaDs::StoredRecord>& records, ZaDbCommonDxfFilerImpl* filer) {
  using namespace zadxf_dsdata;
  if (!db || !filer) return;
  const std::vector<const ZaDs::StoredRecord*> modeler = dsLiveRecords(db, records, ZaDs::kAcisDataRecord);
  const std::vector<const ZaDs::StoredRecord*> thumbnails = dsLiveRecords(db, records, ZaDs::kThumbnailRecord);
  if (modeler.empty() && thumbnails.empty()) return;
  filer->wrString(0, ZaString(F::Dxf::kSection));
  filer->wrName(2, ZaString(F::Dxf::kDataStorageSection));
  filer->wrInt16(70, 2);
  filer->wrInt16(71, 2);
  dsWriteSchemas(filer);
  for (const ZaDs::StoredRecord* record : modeler) dsWriteRecord(filer, *record, 1, F::kDsPropAsmData);
  for (const ZaDs::StoredRecord* record : thumbnails) dsWriteRecord(filer, *record, 0, F::kDsPropThumbnailData);
  filer->wrString(0, ZaString(F::Dxf::kEndSection));
}
