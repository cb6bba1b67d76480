// Data-storage schemas and records: their DXF, xrecord and binary forms,
// and what a finished read hands to the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDsObjectsTest {

struct DsObjectsRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaBagFiler> bag;
  ScopedRxClass<ZaFlatFiler> flat;
};

ZaSmartPtr<ZaBagFiler> writer() { return ZaRxObjectImpl<ZaBagFiler>::createObject(); }

ZaSmartPtr<ZaBagFiler> readerOf(ZaBagFiler* written, ZaDbDatabase* db = nullptr) {
  ZaSmartPtr<ZaBagFiler> r = ZaRxObjectImpl<ZaBagFiler>::createObject();
  r->init(db, ZaDb::kDHL_1032, written->getResBuf());
  return r;
}

std::vector<int> codesOf(ZaBagFiler* filer) {
  std::vector<int> codes;
  for (ZaSmartPtr<ZaResBuf> rb = filer->getResBuf(); rb.get(); rb = rb->next()) codes.push_back(rb->restype());
  return codes;
}

ZaSmartPtr<ZaDbDatabase> newDsDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

ZaBinaryData bytesOf(std::initializer_list<std::uint8_t> bytes) {
  ZaBinaryData out;
  for (std::uint8_t b : bytes) out.append(b);
  return out;
}

/// A record in its DXF form: schema 1, the handle item under `idCode`,
/// the data item under `dataName`.
void writeRecordGroups(ZaBagFiler* w, int idCode, const wchar_t* dataName, const ZaBinaryData& data) {
  w->wrInt32(90, 1);
  w->wrString(2, L"Whatever");
  w->wrInt8(280, 10);
  if (idCode == 320) w->wrHandle(320, ZaDbHandle(0x2A));
  else w->wrInt64(idCode, 0x2A);
  w->wrString(2, dataName);
  w->wrInt8(280, 15);
  w->wrInt32(94, std::int32_t(data.size()));
  w->wrBinaryChunk(310, data.data(), std::uint32_t(data.size()));
}

/// Bytes a schema body or a property takes when written to a flat filer.
template <class T>
std::vector<std::uint8_t> binaryOf(const T& value) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(256);
  ZaSmartPtr<ZaFlatFiler> filer = ZaRxObjectImpl<ZaFlatFiler>::createObject();
  filer->setStreamBuf(stream.get());
  value.write(filer.get());
  std::vector<std::uint8_t> out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

template <class T>
void readBinary(T& value, const std::vector<std::uint8_t>& bytes) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(256);
  if (!bytes.empty()) stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaFlatFiler> filer = ZaRxObjectImpl<ZaFlatFiler>::createObject();
  filer->setStreamBuf(stream.get());
  value.read(filer.get());
}

}  // namespace zatest_ZaDsObjectsTest
namespace zatest_ZaDsObjectsTest {

// Records read from DXF join the drawing's records by the name of their
// second item, under the handle of the first whatever it is named; a third
// item is left to the reader, the next object's group 0 ends the data.
TEST(DsObjects, RecordsReadFromDxfJoinTheDrawing) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDsDrawing();
  const ZaBinaryData data = bytesOf({1, 2, 3, 4, 5});
  for (const wchar_t* name : {L"ASM_Data", L"Thumbnail_Data", L"Other_Data"}) {
    SCOPED_TRACE(std::string(static_cast<const char*>(ZaString(name))));
    ZaSmartPtr<ZaBagFiler> w = writer();
    writeRecordGroups(w.get(), 320, name, data);
    w->wrString(2, L"Third");
    w->wrString(0, L"ACDSRECORD");
    ZaSmartPtr<ZaBagFiler> r = readerOf(w.get(), db.get());
    ZaSmartPtr<ZaDs::Record> record = ZaDs::Record::createObject();
    record->m_pDb = db.get();
    record->dxfInFields(r.get());
    ASSERT_EQ(record->m_items.size(), 2u);
    EXPECT_EQ(record->m_items[1].m_value->getBinaryChunk(), data);
    EXPECT_EQ(r->nextItem(), 2);  // the third item stays for the reader
    record->endLoading();
  }
  const std::vector<ZaDs::StoredRecord> kept = ZaDs::keptRecords(db.get());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].type, ZaDs::kAcisDataRecord);
  EXPECT_EQ(kept[1].type, ZaDs::kThumbnailRecord);
  for (const ZaDs::StoredRecord& r : kept) {
    EXPECT_EQ(r.handle, 0x2Au);
    EXPECT_EQ(r.schemaIndex, 1u);
    EXPECT_EQ(r.data, std::vector<std::uint8_t>({1, 2, 3, 4, 5}));
  }
}

// A record written back gives the groups it was read from; a handle read
// under 161 is an integer: finishing or writing it fails; an item without
// a value cannot be finished.
TEST(DsObjects, RecordValuesAndTheirFailures) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDsDrawing();
  const ZaBinaryData data = bytesOf({9, 8});
  ZaSmartPtr<ZaBagFiler> w = writer();
  writeRecordGroups(w.get(), 320, L"ASM_Data", data);
  ZaSmartPtr<ZaDs::Record> record = ZaDs::Record::createObject();
  record->dxfInFields(readerOf(w.get(), db.get()).get());
  ZaSmartPtr<ZaBagFiler> back = writer();
  record->dxfOutFields(back.get());
  EXPECT_EQ(codesOf(back.get()), codesOf(w.get()));

  ZaSmartPtr<ZaBagFiler> w161 = writer();
  writeRecordGroups(w161.get(), 161, L"ASM_Data", data);
  ZaSmartPtr<ZaDs::Record> integer = ZaDs::Record::createObject();
  integer->m_pDb = db.get();
  integer->dxfInFields(readerOf(w161.get(), db.get()).get());
  EXPECT_EQ(integer->m_items[0].m_value->getInt64(), 0x2A);
  EXPECT_ZA_ERROR(integer->endLoading(), eInvalidResBuf);
  ZaSmartPtr<ZaBagFiler> out = writer();
  EXPECT_ZA_ERROR(integer->dxfOutFields(out.get()), eInvalidResBuf);

  integer->m_items[0].m_value = ZaSmartPtr<ZaResBuf>();
  EXPECT_ZA_ERROR(integer->endLoading(), eNullPtr);
  EXPECT_TRUE(ZaDs::keptRecords(db.get()).empty());
}

// Schema 1 of the standard set in its DXF form: two properties, attributes
// of the schema (95) and of a property (1), kept in order and written back
// the same; a later schema of the same index takes over the index.
TEST(DsObjects, SchemaDxfFormAndTheDrawingsSchemas) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDsDrawing();
  ZaSmartPtr<ZaBagFiler> w = writer();
  w->wrInt32(90, 1);
  w->wrString(1, L"ZiVe3DSolid_ASM_Data");
  const auto property = [&](const wchar_t* name, int type) {
    w->wrString(2, name);
    w->wrInt8(280, std::int8_t(type));
    w->wrInt32(91, type == 10 ? 8 : 0);
  };
  const auto attribute = [&](bool ofSchema, int attrSchema, const wchar_t* name, int type) {
    w->wrString(101, L"ACDSRECORD");
    if (ofSchema) w->wrInt32(95, 1);
    else w->wrString(1, L"ZiVeDs::ID");
    w->wrInt32(90, attrSchema);
    w->wrString(2, name);
    w->wrInt8(280, std::int8_t(type));
    if (type == 1) w->wrBool(291, true);
    else w->wrInt8(282, 1);
  };
  property(L"ZiVeDs::ID", 10);
  property(L"ASM_Data", 15);
  attribute(true, 2, L"ZiVeDs::TreatedAsObjectData", 1);
  attribute(true, 3, L"ZiVeDs::Legacy", 1);
  attribute(false, 4, L"AcDs:Indexable", 1);
  attribute(false, 5, L"ZiVeDs::HandleAttribute", 7);
  w->wrString(0, L"ACDSSCHEMA");

  ZaSmartPtr<ZaBagFiler> r = readerOf(w.get(), db.get());
  ZaSmartPtr<ZaDs::Schema> schema = ZaDs::Schema::createObject();
  schema->m_pDb = db.get();
  schema->dxfInFields(r.get());
  EXPECT_EQ(r->nextItem(), 0);
  EXPECT_EQ(schema->m_index, 1u);
  EXPECT_STREQ(schema->m_name.c_str(), "ZiVe3DSolid_ASM_Data");
  ASSERT_EQ(schema->m_properties.size(), 2u);
  EXPECT_EQ(schema->m_properties[0].m_type, 10);
  EXPECT_EQ(schema->m_properties[0].m_extra8, 8);
  ASSERT_EQ(schema->m_attributes.size(), 4u);
  EXPECT_EQ(schema->m_attributes[1].m_schemaIndex, 1);
  EXPECT_EQ(schema->m_attributes[2].m_schemaIndex, -1);
  EXPECT_EQ(schema->m_attributes[2].m_propertyName, ZaString(L"ZiVeDs::ID"));
  EXPECT_EQ(schema->m_attributes[3].m_attrSchemaIndex, 5);
  EXPECT_EQ(schema->m_attributes[3].m_item.m_value->getInt8(), 1);

  ZaSmartPtr<ZaBagFiler> back = writer();
  schema->dxfOutFields(back.get());
  std::vector<int> expected = codesOf(w.get());
  expected.pop_back();  // the next object's group 0
  // Properties without attributes of their own write the word 0.
  EXPECT_EQ(codesOf(back.get()), expected);

  schema->endLoading();
  ZaSmartPtr<ZaDs::Schema> later = ZaDs::Schema::createObject();
  later->m_pDb = db.get();
  later->m_index = 1;
  later->endLoading();
  EXPECT_EQ(ZaDs::keptSchemas(db.get()).size(), 2u);
  EXPECT_EQ(ZaDs::keptSchema(db.get(), 1).get(), later.get());
  EXPECT_TRUE(ZaDs::keptSchema(db.get(), 0).isNull());
}

// The xrecord form: the name, the schema's own attributes framed by the
// attribute braces with the id of their schema's xrecord, then each
// property followed by its own attributes; the index is not written.
TEST(DsObjects, SchemaXrecordForm) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDs::Schema> made = ZaDs::Schema::createObject();
  ZaDs::Schema& schema = *made;
  schema.m_name = "ZiVe_Thumbnail_Schema";
  ZaDs::SchemaAttribute own;
  own.m_schemaIndex = 0;
  own.m_item.m_name = L"ZiVeDs::Legacy";
  own.m_item.m_type = 1;
  own.m_item.m_value = ZaResBuf::newRb(291);
  own.m_item.m_value->setBool(true);
  schema.m_attributes.push_back(own);
  ZaDs::SchemaProperty id;
  id.m_name = L"ZiVeDs::ID";
  id.m_type = 10;
  ZaDs::SchemaAttribute ofProperty = own;
  ofProperty.m_schemaIndex = -1;
  ofProperty.m_propertyName = L"ZiVeDs::ID";
  id.m_attributes.push_back(ofProperty);
  schema.m_attributes.push_back(ofProperty);
  schema.m_properties.push_back(id);
  ZaSmartPtr<ZaBagFiler> w = writer();
  schema.dxfXrecOutFields(w.get());
  EXPECT_EQ(codesOf(w.get()), (std::vector<int>{1, 102, 341, 2, 280, 291, 102, 2, 280, 91, 102, 341, 2, 280, 291, 102}));
}

// The binary form of properties: the lengths of the worked cases, which
// fields the flags bring, and reading back; room a count or a unit size
// claims beyond the data is refused before anything is made.
TEST(DsObjects, PropertyBinaryForm) {
  DsObjectsRuntime rt;
  struct Row {
    const char* what;
    std::int32_t flags, type, customSize, values;
    std::size_t bytes;
  };
  const Row rows[] = {
      {"type 10, two values", 0, 10, 0, 2, 30},     {"flags 8, type 7, one value", 8, 7, 0, 1, 19},
      {"type 15, no values", 0, 15, 0, 0, 14},      {"type 14 of 3 bytes, two values", 0, 14, 3, 2, 24},
      {"flags 4: no type, no value bytes", 4, 0, 0, 3, 10}, {"flags 9: no extra word", 9, 1, 0, 0, 14},
      {"flags 1: the extra word", 1, 1, 0, 0, 18},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaDs::SchemaProperty p;
    p.m_flags = row.flags;
    p.m_nameIndex = 7;
    p.m_type = row.type;
    p.m_customSize = row.customSize;
    p.m_extra1 = 11;
    p.m_extra8 = 1;
    p.m_values.assign(std::size_t(row.values), ZaBinaryData());
    for (ZaBinaryData& v : p.m_values) v.resize(p.unitSize(), 0x5A);
    const std::vector<std::uint8_t> bytes = binaryOf(p);
    EXPECT_EQ(bytes.size(), row.bytes);
    ZaDs::SchemaProperty back;
    readBinary(back, bytes);
    EXPECT_EQ(back.m_flags, row.flags);
    EXPECT_EQ(back.m_nameIndex, 7u);
    EXPECT_EQ(back.m_values.size(), std::size_t(row.values));
    EXPECT_EQ(binaryOf(back), bytes);
  }
  // Type 14 claiming 2^31 - 1 bytes a value, two values, in 16 bytes.
  const std::vector<std::uint8_t> huge = {0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0};
  ZaDs::SchemaProperty p;
  EXPECT_ZA_ERROR(readBinary(p, huge), eEndOfFile);
  const std::vector<std::uint8_t> negative = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_ZA_ERROR(readBinary(p, negative), eDwgObjectImproperlyRead);
}

// A schema body: the attribute-data indices, then the properties; a
// property count no data backs is refused.
TEST(DsObjects, SchemaBinaryBody) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDs::Schema> schema = ZaDs::Schema::createObject();
  schema->m_attrDataIndices = {4, 5};
  schema->m_properties.resize(2);
  schema->m_properties[0].m_type = 10;
  schema->m_properties[0].m_values.assign(2, bytesOf({6, 0, 0, 0, 0, 0, 0, 0}));
  schema->m_properties[1].m_type = 15;
  const std::vector<std::uint8_t> bytes = binaryOf(*schema);
  EXPECT_EQ(bytes.size(), 2u + 16u + 2u + 30u + 14u);
  ZaSmartPtr<ZaDs::Schema> back = ZaDs::Schema::createObject();
  readBinary(*back, bytes);
  EXPECT_EQ(back->m_attrDataIndices, (std::vector<std::uint64_t>{4, 5}));
  ASSERT_EQ(back->m_properties.size(), 2u);
  EXPECT_EQ(back->m_properties[0].m_values[1], bytesOf({6, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(binaryOf(*back), bytes);
  const std::vector<std::uint8_t> claims = {0, 0, 0x10, 0x00};
  EXPECT_ZA_ERROR(readBinary(*back, claims), eEndOfFile);
}

// The classes register once: a second registration fails.
TEST(DsObjects, Registration) {
  DsObjectsRuntime rt;
  EXPECT_ZA_ERROR(ZaDs::Schema::rxInit(), eExtendedError);
  EXPECT_TRUE(ZaDs::Schema::createObject()->isKindOf(ZaDs::Object::desc()));
}

// The standard schemas replace the drawing's schema list each time (the
// schema map stays); without ids the attributes name no xrecord.
TEST(DsObjects, StandardSchemasReplaceTheList) {
  DsObjectsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDsDrawing();
  ZaSmartPtr<ZaDs::Schema> read = ZaDs::Schema::createObject();
  read->m_pDb = db.get();
  read->m_index = 7;
  read->endLoading();
  ZaDs::initializeDsSchema(db.get(), nullptr);
  const std::vector<ZaSmartPtr<ZaDs::Schema>> schemas = ZaDs::initializeDsSchema(db.get(), nullptr);
  ASSERT_EQ(ZaDs::keptSchemas(db.get()).size(), 6u);
  EXPECT_EQ(ZaDs::keptSchemas(db.get())[1].get(), schemas[1].get());
  EXPECT_EQ(ZaDs::keptSchema(db.get(), 7).get(), read.get());
  for (std::uint32_t k = 0; k < 6; ++k) EXPECT_EQ(schemas[k]->m_index, k);
  EXPECT_STREQ(schemas[1]->m_name.c_str(), "AcDb3DSolid_ASM_Data");
  ASSERT_EQ(schemas[0]->m_attributes.size(), 4u);
  for (const ZaDs::SchemaAttribute& a : schemas[0]->m_attributes) EXPECT_TRUE(a.m_id.isNull());
  EXPECT_EQ(schemas[0]->m_properties[0].m_attributes.size(), 2u);
  EXPECT_EQ(schemas[0]->m_attrDataIndices, (std::vector<std::uint64_t>{4, 5}));
  // Schema 5's one property: flags 8 with its extra word, one 1-byte value.
  EXPECT_EQ(binaryOf(schemas[5]->m_properties[0]).size(), 19u);
}

}  // namespace zatest_ZaDsObjectsTest
