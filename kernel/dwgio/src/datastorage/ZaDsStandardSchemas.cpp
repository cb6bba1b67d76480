// The standard schemas of the data-storage file and the search data built
// from the records.
#include <algorithm>

#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "database/object/ZaResBuf.h"

namespace zads_standard_schemas {

namespace L = ZaDbFileLiterals;

// Shifts the value down 8 bits per byte, so the least significant byte comes first whatever the
// machine's own order: 6 gives 06 followed by seven zero bytes.
std::vector<std::uint8_t> le64(std::uint64_t v) {
  std::vector<std::uint8_t> b(8);
  for (int i = 0; i < 8; ++i) b[std::size_t(i)] = std::uint8_t(v >> (8 * i));
  return b;
}

ZaDs::StoredProperty property(const char* name, std::int32_t type, std::uint32_t nameIndex) {
  ZaDs::StoredProperty p;
  p.name = name;
  p.type = type;
  p.nameIndex = nameIndex;
  return p;
}

/// A record schema: the id property, whose values are the attribute-data
/// positions of its two attributes, and the data property.
ZaDs::StoredSchema recordSchema(std::uint32_t index, const char* name, const char* dataName, std::uint64_t firstAttr) {
  // `firstAttr` is the first of four neighbouring places in the set's attributeData. With 4, as
  // for schema 0, the schema itself takes 4 and 5 and its id property holds 6 and 7 as eight-byte
  // values.
  ZaDs::StoredSchema s{index, name, {firstAttr, firstAttr + 1}, {}};
  ZaDs::StoredProperty id = property(L::kDsPropId, 10, 0);
  id.values = {le64(firstAttr + 2), le64(firstAttr + 3)};
  s.properties = {id, property(dataName, 15, 1)};
  return s;
}

// The schema's index doubles as its property's name index. The record schemas use name indexes 0
// and 1, so schemas 2 to 5 carry on from there.
ZaDs::StoredSchema attributeSchema(std::uint32_t index, const char* name, const char* propName) {
  return ZaDs::StoredSchema{index, name, {}, {property(propName, 1, index)}};
}

// A record's id is its position in `records`, so the caller's order decides the ids. Handles 0x20
// and 0x35 give ids 0 and 1 and the pairs {0x20, {0}} and {0x35, {1}}.
ZaDs::SchemaSearchData searchOf(std::uint32_t schemaIndex, const std::vector<const ZaDs::StoredRecord*>& records) {
  ZaDs::SchemaSearchData item;
  item.schemaIndex = schemaIndex;
  item.idLists.resize(1);
  for (std::uint64_t i = 0; i < records.size(); ++i) {
    item.ids.push_back(i);
    item.idLists[0].push_back({records[i]->handle, {i}});
  }
  return item;
}

}  // namespace zads_standard_schemas

// The result points into `records`, which must outlive it and not be resized meanwhile. Records
// with equal handles keep their input order, as the sort is stable.
std::vector<const ZaDs::StoredRecord*> ZaDs::recordsOfType(const std::vector<StoredRecord>& records, RecordType type) {
  std::vector<const StoredRecord*> found;
  for (const StoredRecord& r : records)
    if (r.type == type) found.push_back(&r);
  std::stable_sort(found.begin(), found.end(), [](const StoredRecord* a, const StoredRecord* b) { return a->handle < b->handle; });
  return found;
}

ZaDs::SchemaSet ZaDs::standardSchemas(const std::vector<StoredRecord>& records) {
  using namespace zads_standard_schemas;
  SchemaSet set;
  // Each schema stands at the position equal to its index; the lookup of schema 5 below and the
  // ids indexed by attribute schema rely on it.
  set.schemas = {recordSchema(0, L::kDsSchemaThumbnail, L::kDsPropThumbnailData, 4),
                 recordSchema(1, L::kDsSchemaAsmData, L::kDsPropAsmData, 0),
                 attributeSchema(2, L::kDsSchemaTreatedAsObjectData, L::kDsPropTreatedAsObjectData),
                 attributeSchema(3, L::kDsSchemaLegacy, L::kDsPropLegacy),
                 attributeSchema(4, L::kDsSchemaIndexedProperty, L::kDsPropIndexable),
                 attributeSchema(5, L::kDsSchemaHandleAttribute, L::kDsPropHandleAttribute)};
  // Schema 5 departs from the plain attribute schemas. Flags 8 is the value for which readProperty
  // expects the extra8 field, and type 7 has one-byte values, hence the single zero byte.
  StoredProperty& handle = set.schemas[5].properties[0];
  handle.flags = 8;
  handle.type = 7;
  handle.extra8 = 1;
  handle.values = {{0}};
  // Fills places 0 to 3 for schema 1 and 4 to 7 for schema 0, matching the `firstAttr` values
  // above. Both groups are alike: attributes 2, 3, 4, 5 in that order, with 0 as second field for
  // 5 only.
  for (int schema = 0; schema < 2; ++schema)
    for (std::uint32_t attr = 2; attr <= 5; ++attr) set.attributeData.push_back({8, attr == 5 ? 0u : 1u, attr});
  set.searchData = {searchOf(1, recordsOfType(records, kAcisDataRecord)),
                    searchOf(0, recordsOfType(records, kThumbnailRecord))};
  return set;
}

namespace zads_standard_schemas {

ZaDs::SchemaAttribute boolAttribute(std::int32_t schema, std::int32_t attrSchema, const char* name) {
  ZaDs::SchemaAttribute a;
  a.m_schemaIndex = schema;
  a.m_attrSchemaIndex = attrSchema;
  a.m_item.m_name = ZaString(name);
  a.m_item.m_type = 1;
  a.m_item.m_value = ZaResBuf::newRb(291);
  a.m_item.m_value->setBool(true);
  return a;
}

/// The attributes of a record schema: S2, S3 of the schema, P4, P5 of
/// its id property.
std::vector<ZaDs::SchemaAttribute> recordAttributes(std::int32_t schema) {
  ZaDs::SchemaAttribute p4 = boolAttribute(-1, 4, L::kDsPropIndexable);
  ZaDs::SchemaAttribute p5 = boolAttribute(-1, 5, L::kDsPropHandleAttribute);
  // Only these two carry a property name, and their schema index is -1, because they belong to the
  // id property and not to the schema.
  p4.m_propertyName = p5.m_propertyName = ZaString(L::kDsPropId);
  p5.m_item.m_type = 7;
  // Replaces the boolean that boolAttribute put in: this attribute holds an 8-bit integer under
  // type 7.
  p5.m_item.m_value = ZaResBuf::newRb(282);
  p5.m_item.m_value->setInt8(1);
  // The order matters: schemaOf takes everything from the third element on as the id property's
  // attributes.
  return {boolAttribute(schema, 2, L::kDsPropTreatedAsObjectData), boolAttribute(schema, 3, L::kDsPropLegacy), p4,
          p5};
}

ZaDs::SchemaProperty propertyOf(const ZaDs::StoredProperty& stored) {
  ZaDs::SchemaProperty p;
  p.m_flags = stored.flags;
  p.m_nameIndex = stored.nameIndex;
  p.m_type = stored.type;
  p.m_extra8 = stored.extra8;
  p.m_name = ZaString(stored.name.c_str());
  for (const std::vector<std::uint8_t>& value : stored.values) {
    ZaBinaryData bytes;
    for (std::uint8_t b : value) bytes.append(b);
    p.m_values.push_back(bytes);
  }
  return p;
}

// `ids` may be null; otherwise it is indexed by attribute schema, 2 to 5, so it needs at least six
// entries.
ZaSmartPtr<ZaDs::Schema> schemaOf(const ZaDs::StoredSchema& stored, const ZaDbObjectId* ids) {
  ZaSmartPtr<ZaDs::Schema> s = ZaDs::Schema::createObject();
  s->m_index = stored.index;
  s->m_name = ZaAnsiString(stored.name.c_str());
  s->m_attrDataIndices = stored.attrDataIndices;
  for (const ZaDs::StoredProperty& p : stored.properties) s->m_properties.push_back(propertyOf(p));
  if (stored.index < 2) {
    s->m_attributes = recordAttributes(std::int32_t(stored.index));
    // The ids must be set before the copy below, or the id property's own attributes would lack
    // them.
    for (ZaDs::SchemaAttribute& a : s->m_attributes)
      if (ids) a.m_id = ids[a.m_attrSchemaIndex];
    s->m_properties[0].m_attributes.assign(s->m_attributes.begin() + 2, s->m_attributes.end());
  } else if (stored.index == 5) {
    ZaDs::SchemaItem& value = s->m_properties[0].m_defaultValue;
    value.m_type = 7;
    value.m_value = ZaResBuf::newRb(284);
    value.m_value->setInt8(1);
  }
  return s;
}

}  // namespace zads_standard_schemas

// Without records the set's search data is empty, and only its schemas are used here. A null `db`
// skips the replacement and just returns the six objects, each at the position of its index.
std::vector<ZaSmartPtr<ZaDs::Schema>> ZaDs::initializeDsSchema(ZaDbDatabase* db, const ZaDbObjectId* ids) {
  std::vector<ZaSmartPtr<Schema>> schemas;
  schemas.reserve(6);
  for (const StoredSchema& stored : standardSchemas({}).schemas)
    schemas.push_back(zads_standard_schemas::schemaOf(stored, ids));
  if (db) replaceSchemas(db, schemas);
  return schemas;
}
