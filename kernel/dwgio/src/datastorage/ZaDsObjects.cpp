// Data-storage schemas and records: items, properties and attributes in
// their binary, DXF and xrecord forms.
#include "dwgio/datastorage/ZaDsObjects.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/datastorage/ZaDsFileController.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace ZaDs {
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(Object, ZaRxObject, L"ZaDs::Object")
ZA_DEFINE_MEMBERS_EX(Record, Object, L"ZaDs::Record", ::zaRxNewObject<Record>)
ZA_DEFINE_MEMBERS_EX(Schema, Object, L"ZaDs::Schema", ::zaRxNewObject<Schema>)
}  // namespace ZaDs

namespace zads_objects {

namespace L = ZaDbFileLiterals;

/// How a value type is held and under which group codes it is filed.
enum class Kind { kNone, kBool, kInt8, kInt16, kInt32, kInt64, kReal, kHandle, kBinary };

// The group codes serve writing; the readers take the code they meet. Type 1, for example, goes
// out under 291 in a data item and under 292 in a schema item.
struct TypeForm {
  Kind kind;
  int dataCode;
  int schemaCode;
};

// Type 2 (a 16-bit value) is filed as the signed 16-bit integer is.
constexpr TypeForm kForms[16] = {
    {Kind::kNone, 0, 0},         {Kind::kBool, 291, 292},    {Kind::kInt16, 70, 72},   {Kind::kInt8, 281, 283},
    {Kind::kInt16, 70, 72},      {Kind::kInt32, 92, 97},     {Kind::kInt64, 160, 162}, {Kind::kInt8, 282, 284},
    {Kind::kInt16, 71, 73},      {Kind::kInt32, 93, 98},     {Kind::kHandle, 320, 163}, {Kind::kReal, 41, 43},
    {Kind::kReal, 40, 42},       {Kind::kNone, 0, 0},        {Kind::kBinary, 94, 0},   {Kind::kBinary, 94, 94}};

/// The kind of `type` for data items (`schema` false) or schema items:
/// schema items hold type 10 as an integer and have no value of type 14.
Kind kindOf(std::uint8_t type, bool schema) {
  // Guards the 16-entry table. kNone makes readValue and writeValue stop, which is why codeOf can
  // index without a check of its own.
  if (type > 15) return Kind::kNone;
  if (schema && type == 10) return Kind::kInt64;
  if (schema && type == 14) return Kind::kNone;
  return kForms[type].kind;
}

int codeOf(std::uint8_t type, bool schema) { return schema ? kForms[type].schemaCode : kForms[type].dataCode; }

/// The length word, then chunks of group 310 up to the first other group,
/// which is handed back. The length only reserves room, and no more than
/// a chunk's worth: the chunks read decide.
ZaSmartPtr<ZaResBuf> readBinary(ZaDbDxfFiler* filer) {
  filer->nextItem();
  const std::int32_t length = filer->rdInt32();
  ZaBinaryData bytes;
  bytes.reserve(std::uint32_t(std::clamp(length, 0, 0x10000)));
  while (!filer->atEndOfObject()) {
    if (filer->nextItem() != 310) {
      filer->pushBackItem();
      break;
    }
    ZaBinaryData chunk;
    filer->rdBinaryChunk(chunk);
    bytes.append(chunk);
  }
  // Made even when no chunk was read, so a binary item ends up with an empty value rather than a
  // null one.
  ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(310);
  value->setBinaryChunk(bytes);
  return value;
}

ZaSmartPtr<ZaResBuf> readScalar(ZaDbDxfFiler* filer, Kind kind, bool dataItem) {
  const int code = filer->nextItem();
  // A data item of type 10 may also arrive under group 161; its value is then a 64-bit integer,
  // not a handle.
  if (dataItem && kind == Kind::kHandle && code == 161) kind = Kind::kInt64;
  ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(code);
  switch (kind) {
    case Kind::kBool: value->setBool(filer->rdBool()); break;
    case Kind::kInt8: value->setInt8(filer->rdInt8()); break;
    case Kind::kInt16: value->setInt16(filer->rdInt16()); break;
    case Kind::kInt32: value->setInt32(filer->rdInt32()); break;
    case Kind::kInt64: value->setInt64(filer->rdInt64()); break;
    case Kind::kReal: value->setDouble(filer->rdDouble()); break;
    default: value->setHandle(filer->rdHandle()); break;
  }
  return value;
}

/// Reads the value of `item` by its type; types without a value form
/// leave it as it was.
void readValue(ZaDs::Item& item, ZaDbDxfFiler* filer, bool schema) {
  const Kind kind = kindOf(item.m_type, schema);
  // Returns before any nextItem, so no group is consumed for a type without a value form.
  if (kind == Kind::kNone) return;
  item.m_value = kind == Kind::kBinary ? readBinary(filer) : readScalar(filer, kind, !schema);
}

void writeValue(const ZaDs::Item& item, ZaDbDxfFiler* filer, bool schema) {
  const Kind kind = kindOf(item.m_type, schema);
  const ZaResBuf* v = item.m_value.get();
  if (kind == Kind::kNone || !v) return;
  const int code = codeOf(item.m_type, schema);
  switch (kind) {
    case Kind::kBool: filer->wrBool(code, v->getBool()); break;
    case Kind::kInt8: filer->wrInt8(code, v->getInt8()); break;
    case Kind::kInt16: filer->wrInt16(code, v->getInt16()); break;
    case Kind::kInt32: filer->wrInt32(code, v->getInt32()); break;
    case Kind::kInt64: filer->wrInt64(code, v->getInt64()); break;
    case Kind::kReal: filer->wrDouble(code, v->getDouble()); break;
    case Kind::kHandle: filer->wrHandle(code, v->getHandle()); break;
    default: {
      const ZaBinaryData& bytes = v->getBinaryChunk();
      filer->wrInt32(94, std::int32_t(bytes.size()));
      filer->wrBinaryChunk(310, bytes.data(), std::uint32_t(bytes.size()));
      break;
    }
  }
}

/// `count` units of `unit` bytes must fit in what the filer holds.
void checkRoom(ZaDbDwgFiler* filer, std::uint64_t count, std::uint64_t unit) {
  // Called before memory is set aside, so a damaged count fails here instead of asking for a huge
  // allocation. Counts are at most 32767 and units at most 32 bits wide, so the product cannot
  // overflow. A unit of 0 passes with any count.
  if (count * unit > filer->bytesLeft()) throw ZaError(eEndOfFile);
}

// A negative count would become a huge number in the callers' casts to std::size_t, so it is
// refused here.
std::int16_t readCount(ZaDbDwgFiler* filer) {
  const std::int16_t n = filer->rdInt16();
  if (n < 0) throw ZaError(eDwgObjectImproperlyRead);
  return n;
}

/// One attribute in the xrecord form, framed by its braces.
void writeXrecAttribute(const ZaDs::SchemaAttribute& a, ZaDbDxfFiler* filer) {
  filer->wrString(102, L::kDsAttrRecordOpen);
  filer->wrObjectId(341, a.m_id);
  a.dxfXrecOut(filer);
  filer->wrString(102, L::kDsAttrRecordClose);
}

}  // namespace zads_objects

// Takes name and type by position, without looking at the group codes. A negative type byte turns
// into a value above 127, which kindOf treats as having no value.
void ZaDs::Item::dxfIn(ZaDbDxfFiler* filer) {
  filer->nextItem();
  filer->rdString(m_name);
  filer->nextItem();
  m_type = std::uint8_t(filer->rdInt8());
}

void ZaDs::Item::dxfOut(ZaDbDxfFiler* filer) const {
  filer->wrString(2, m_name);
  filer->wrInt8(280, std::int8_t(m_type));
}

// The base part must come first: it reads the type, and the type decides which form of value
// follows, if one does.
void ZaDs::SchemaItem::dxfIn(ZaDbDxfFiler* filer) {
  Item::dxfIn(filer);
  dxfInValue(filer);
}

void ZaDs::SchemaItem::dxfOut(ZaDbDxfFiler* filer) const {
  Item::dxfOut(filer);
  dxfOutValue(filer);
}

// SchemaProperty calls this directly for its default value, which is filed without a name or type
// of its own. Passing true selects the schema forms, so type 10 is an integer here.
void ZaDs::SchemaItem::dxfInValue(ZaDbDxfFiler* filer) { zads_objects::readValue(*this, filer, true); }
void ZaDs::SchemaItem::dxfOutValue(ZaDbDxfFiler* filer) const { zads_objects::writeValue(*this, filer, true); }

void ZaDs::DataItem::dxfIn(ZaDbDxfFiler* filer) {
  Item::dxfIn(filer);
  dxfInValue(filer);
}

void ZaDs::DataItem::dxfOut(ZaDbDxfFiler* filer) const {
  Item::dxfOut(filer);
  dxfOutValue(filer);
}

void ZaDs::DataItem::dxfInValue(ZaDbDxfFiler* filer) { zads_objects::readValue(*this, filer, false); }
void ZaDs::DataItem::dxfOutValue(ZaDbDxfFiler* filer) const { zads_objects::writeValue(*this, filer, false); }

void ZaDs::SchemaAttribute::dxfIn(ZaDbDxfFiler* filer) {
  // An attribute names its property in one of two ways: group 95 gives a schema index, group 1 a
  // property name. With another code the value is not read and both fields stay as they were.
  const int code = filer->nextItem();
  if (code == 95) m_schemaIndex = filer->rdInt32();
  else if (code == 1) filer->rdString(m_propertyName);
  if (filer->nextItem() == 90) m_attrSchemaIndex = filer->rdInt32();
  m_item.dxfIn(filer);
}

void ZaDs::SchemaAttribute::dxfOut(ZaDbDxfFiler* filer) const {
  if (m_schemaIndex == -1) filer->wrString(1, m_propertyName);
  else filer->wrInt32(95, m_schemaIndex);
  filer->wrInt32(90, m_attrSchemaIndex);
  m_item.dxfOut(filer);
}

// The bytes each value takes; 0 when the property has no type (flag 4) or the type is outside the
// table. Type 14 brings its own size in m_customSize.
std::uint32_t ZaDs::SchemaProperty::unitSize() const {
  if (m_flags & 4) return 0;
  if (m_type == 14) return std::uint32_t(m_customSize);
  return m_type >= 0 && m_type < 16 ? TypeSize[m_type] : 0;
}

void ZaDs::SchemaProperty::read(ZaDbDwgFiler* filer) {
  m_flags = filer->rdInt32();
  m_nameIndex = std::uint32_t(filer->rdInt32());
  m_type = 0;
  m_customSize = 0;
  if (!(m_flags & 4)) {
    m_type = filer->rdInt32();
    if (m_type == 14) m_customSize = filer->rdInt32();
  }
  if (m_flags == 1) m_extra1 = filer->rdInt32();
  else if (m_flags == 8) m_extra8 = filer->rdInt32();
  const std::int16_t n = zads_objects::readCount(filer);
  const std::uint32_t unit = unitSize();
  // With a custom size of 16 and a count of 3, 48 bytes must be left. The check stands before the
  // values are sized.
  zads_objects::checkRoom(filer, std::uint64_t(n), unit);
  m_values.assign(std::size_t(n), ZaBinaryData());
  // The values stay in place, empty, so that write gives back the same count for a property whose
  // values have no bytes.
  if (unit == 0) return;
  for (ZaBinaryData& value : m_values) {
    value.resize(unit);
    filer->rdBytes(value.asArrayPtr(), unit);
  }
}

void ZaDs::SchemaProperty::write(ZaDbDwgFiler* filer) const {
  filer->wrInt32(m_flags);
  filer->wrInt32(std::int32_t(m_nameIndex));
  if (!(m_flags & 4)) {
    filer->wrInt32(m_type);
    if (m_type == 14) filer->wrInt32(m_customSize);
  }
  if (m_flags == 1) filer->wrInt32(m_extra1);
  else if (m_flags == 8) filer->wrInt32(m_extra8);
  filer->wrInt16(std::int16_t(m_values.size()));
  // Values go out back to back without lengths; read cuts them by unitSize, so each must be
  // exactly that long.
  for (const ZaBinaryData& value : m_values) filer->wrBytes(value.data(), std::uint32_t(value.size()));
}

void ZaDs::SchemaProperty::dxfOut(ZaDbDxfFiler* filer) const {
  filer->wrString(2, m_name);
  filer->wrInt8(280, std::int8_t(m_type));
  std::int32_t word = m_attributes.empty() ? 0 : 8;
  const bool withDefault = m_defaultValue.m_type != 0 && !m_defaultValue.m_value.isNull();
  // In this word 8 says that attributes exist and 1 that a default value follows, giving 0, 1, 8
  // or 9.
  filer->wrInt32(91, withDefault ? word + 1 : word);
  if (withDefault) m_defaultValue.dxfOutValue(filer);
}

void ZaDs::SchemaProperty::dxfIn(ZaDbDxfFiler* filer) {
  filer->nextItem();
  filer->rdString(m_name);
  filer->nextItem();
  m_type = filer->rdInt8();
  filer->nextItem();
  m_extra8 = filer->rdInt32();
  if (m_extra8 != 1) return;
  // The default has no type of its own in the file, so it takes the property's before its value is
  // read.
  m_defaultValue.m_type = std::uint8_t(m_type);
  m_defaultValue.dxfInValue(filer);
}

void ZaDs::Record::dxfInFields(ZaDbDxfFiler* filer) {
  filer->nextItem();
  m_schemaIndex = filer->rdInt32();
  // Two items, as endLoading takes the object's handle from the first and the data from the
  // second. Assigning also drops the items of an earlier load.
  m_items.assign(2, DataItem());
  for (DataItem& item : m_items) item.dxfIn(filer);
}

void ZaDs::Record::dxfOutFields(ZaDbDxfFiler* filer) const {
  filer->wrInt32(90, m_schemaIndex);
  for (const DataItem& item : m_items) item.dxfOut(filer);
}

void ZaDs::Record::endLoading() {
  if (m_items.size() != 2 || !m_pDb) return;
  // The second item's name decides the record type. Another name ends the method before the null
  // check below, so records of other kinds may lack values without an error.
  const ZaString& name = m_items[1].m_name;
  RecordType type = kUnknownRecord;
  if (name == ZaString(ZaDbFileLiterals::kDsPropAsmData)) type = kAcisDataRecord;
  else if (name == ZaString(ZaDbFileLiterals::kDsPropThumbnailData)) type = kThumbnailRecord;
  else return;
  if (m_items[0].m_value.isNull() || m_items[1].m_value.isNull()) throw ZaError(eNullPtr);
  StoredRecord record;
  const ZaBinaryData& data = m_items[1].m_value->getBinaryChunk();
  record.handle = std::uint64_t(m_items[0].m_value->getHandle());
  record.type = type;
  record.schemaIndex = std::uint32_t(m_schemaIndex);
  record.data.assign(data.begin(), data.end());
  appendRecord(m_pDb, std::move(record));
}

// Reads what write and the file writer's writeSchema put out: a 2-byte count with 8-byte indexes,
// then a 2-byte count with the properties.
void ZaDs::Schema::read(ZaDbDwgFiler* filer) {
  const std::int16_t n = zads_objects::readCount(filer);
  zads_objects::checkRoom(filer, std::uint64_t(n), 8);
  m_attrDataIndices.assign(std::size_t(n), 0);
  for (std::uint64_t& index : m_attrDataIndices) index = std::uint64_t(filer->rdInt64());
  const std::int16_t m = zads_objects::readCount(filer);
  // A property takes at least its flags, name index and count.
  zads_objects::checkRoom(filer, std::uint64_t(m), 10);
  m_properties.assign(std::size_t(m), SchemaProperty());
  for (SchemaProperty& property : m_properties) property.read(filer);
}

void ZaDs::Schema::write(ZaDbDwgFiler* filer) const {
  filer->wrInt16(std::int16_t(m_attrDataIndices.size()));
  for (std::uint64_t index : m_attrDataIndices) filer->wrInt64(std::int64_t(index));
  filer->wrInt16(std::int16_t(m_properties.size()));
  for (const SchemaProperty& property : m_properties) property.write(filer);
}

void ZaDs::Schema::dxfInFields(ZaDbDxfFiler* filer) {
  filer->nextItem();
  m_index = std::uint32_t(filer->rdInt32());
  ZaString name;
  filer->nextItem();
  filer->rdString(name);
  m_name = ZaAnsiString(static_cast<const char*>(name));
  // Attributes start with group 101, which ends an object's own data for
  // the filers' end test: only the next object or the end of the data ends
  // the schema.
  while (!filer->atEndOfObject()) {
    const int code = filer->nextItem();
    if (code == 0 || code == 100 || code == 1001) {
      filer->pushBackItem();
      return;
    }
    // SchemaProperty::dxfIn starts with nextItem, so group 2 must be handed back or the property
    // would take the following group for its name.
    if (code == 2) {
      filer->pushBackItem();
      m_properties.emplace_back().dxfIn(filer);
    } else if (code == 101) {
      // The mark's text has no use here; the attribute's own fields start with the next group.
      // Groups with other codes match no branch and are skipped.
      ZaString ignored;
      filer->rdString(ignored);
      m_attributes.emplace_back().dxfIn(filer);
    }
  }
}

// The list of the schema's own attributes follows the properties. Attributes held by a property
// show up here just as the 8 in that property's word.
void ZaDs::Schema::dxfOutFields(ZaDbDxfFiler* filer) const {
  filer->wrInt32(90, std::int32_t(m_index));
  filer->wrString(1, ZaString(m_name));
  for (const SchemaProperty& property : m_properties) property.dxfOut(filer);
  for (const SchemaAttribute& attribute : m_attributes) {
    filer->wrString(101, ZaString(ZaDbFileLiterals::kDxfDsDataRecord));
    attribute.dxfOut(filer);
  }
}

// Unlike the DXF form, this one writes no index and puts each property's attributes right after
// the property. From the schema's own list it takes those without a property name.
void ZaDs::Schema::dxfXrecOutFields(ZaDbDxfFiler* filer) const {
  filer->wrString(1, ZaString(m_name));
  for (const SchemaAttribute& attribute : m_attributes)
    if (attribute.m_propertyName.isEmpty()) zads_objects::writeXrecAttribute(attribute, filer);
  for (const SchemaProperty& property : m_properties) {
    property.dxfXrecOut(filer);
    for (const SchemaAttribute& attribute : property.m_attributes) zads_objects::writeXrecAttribute(attribute, filer);
  }
}

// Hands over this object itself, not a copy; keepSchema files it under m_index, so the index must
// be read by then.
void ZaDs::Schema::endLoading() {
  if (m_pDb) keepSchema(m_pDb, this);
}

// The base class is registered before the classes derived from it.
void ZaDsClassesRegistration::rxInit() {
  ZaDs::Object::rxInit();
  ZaDs::Record::rxInit();
  ZaDs::Schema::rxInit();
  ZaDs::FileController::rxInit();
}

// Goes in the reverse order of rxInit, so that the base class is taken away last.
void ZaDsClassesRegistration::rxUninit() {
  ZaDs::FileController::rxUninit();
  ZaDs::Schema::rxUninit();
  ZaDs::Record::rxUninit();
  ZaDs::Object::rxUninit();
}
