// The run-time classes of the data storage: schemas and records with their
// items, property and attribute values, in their binary, DXF and xrecord
// forms. Records and schemas a DXF read finishes (`endLoading`) join the
// data-storage records the drawing holds (ZaDsRecordsSet.h).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaResBuf;

namespace ZaDs {

/// A named value with its value type code (0 to 15): 1 boolean, 2 to 10
/// integers of 16, 8, 16, 32 and 64 bits (signed 3 to 6, unsigned 7 to
/// 10; 10 also a handle), 11 and 12 reals of 4 and 8 bytes, 14 and 15
/// binary data; 0 and 13 have no value. The value keeps the group code it
/// was read or made with.
class Item {
 public:
  virtual void dxfIn(ZaDbDxfFiler* filer);
  virtual void dxfOut(ZaDbDxfFiler* filer) const;

  ZaString m_name;
  std::uint8_t m_type = 0;
  ZaSmartPtr<ZaResBuf> m_value;

 protected:
  ~Item() = default;
};

/// A property's default value: the schema-item group codes.
class SchemaItem final : public Item {
 public:
  void dxfIn(ZaDbDxfFiler* filer) override;
  void dxfOut(ZaDbDxfFiler* filer) const override;
  void dxfInValue(ZaDbDxfFiler* filer);
  void dxfOutValue(ZaDbDxfFiler* filer) const;
};

/// A record's or an attribute's value: the data-item group codes. Type 10
/// read under group 161 keeps a 64-bit integer, which is no handle.
class DataItem final : public Item {
 public:
  void dxfIn(ZaDbDxfFiler* filer) override;
  void dxfOut(ZaDbDxfFiler* filer) const override;
  void dxfInValue(ZaDbDxfFiler* filer);
  void dxfOutValue(ZaDbDxfFiler* filer) const;
};

/// An attribute of a schema (`m_schemaIndex` set, no property name) or of
/// one of its properties (`m_schemaIndex` -1).
class SchemaAttribute {
 public:
  void dxfIn(ZaDbDxfFiler* filer);
  void dxfOut(ZaDbDxfFiler* filer) const;
  void dxfXrecIn(ZaDbDxfFiler* filer) { m_item.dxfIn(filer); }
  void dxfXrecOut(ZaDbDxfFiler* filer) const { m_item.dxfOut(filer); }

  std::int32_t m_schemaIndex = -1;
  ZaString m_propertyName;
  std::int32_t m_attrSchemaIndex = 0;
  DataItem m_item;
  /// The xrecord of the attribute's schema in the decomposed form.
  ZaDbObjectId m_id;
};

/// One property of a schema. In the binary form: flags, name index, the
/// type code unless the flags hold 4, the unit size for type 14, one
/// extra word when the flags are exactly 1 or 8, a 16-bit value count and
/// the values, one unit each.
class SchemaProperty {
 public:
  /// Unit sizes by type code (type 14 takes `m_customSize`).
  static constexpr std::uint32_t TypeSize[16] = {0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};

  /// The unit size of the values; 0 when the flags leave the type out.
  std::uint32_t unitSize() const;
  /// Reads the binary form; counts and sizes that would run past what the
  /// filer holds throw ZaError(eEndOfFile), a negative count
  /// ZaError(eDwgObjectImproperlyRead).
  void read(ZaDbDwgFiler* filer);
  void write(ZaDbDwgFiler* filer) const;
  /// Name, type and the word of what follows (8: attributes, 1: a default
  /// value, which follows).
  void dxfOut(ZaDbDxfFiler* filer) const;
  void dxfXrecOut(ZaDbDxfFiler* filer) const { dxfOut(filer); }
  void dxfIn(ZaDbDxfFiler* filer);
  void dxfXrecIn(ZaDbDxfFiler* filer) { dxfIn(filer); }

  std::int32_t m_flags = 0;
  std::uint32_t m_nameIndex = 0;
  std::int32_t m_type = 0;
  std::int32_t m_customSize = 0;
  std::int32_t m_extra1 = 0;
  std::int32_t m_extra8 = 0;
  std::vector<ZaBinaryData> m_values;
  SchemaItem m_defaultValue;
  ZaString m_name;
  std::vector<SchemaAttribute> m_attributes;
};

/// The base of schemas and records.
class Object : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Object);

  virtual void dxfInFields(ZaDbDxfFiler* filer) = 0;
  virtual void dxfOutFields(ZaDbDxfFiler* filer) const = 0;
  /// Hands what was read to the drawing's data storage.
  virtual void endLoading() = 0;
  virtual void dxfXrecInFields(ZaDbDxfFiler* filer) { dxfInFields(filer); }
  virtual void dxfXrecOutFields(ZaDbDxfFiler* filer) const { dxfOutFields(filer); }

  /// The drawing the object belongs to (not held).
  ZaDbDatabase* m_pDb = nullptr;
};

/// One record of a schema: the owner's handle ("ZiVeDs::ID", type 10) and
/// the data ("ASM_Data" or "Thumbnail_Data", type 15).
class Record : public Object {
 public:
  ZA_DECLARE_MEMBERS(Record);

  void dxfInFields(ZaDbDxfFiler* filer) override;
  void dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// A record of two items whose second names modeler data or a thumbnail
  /// joins the drawing's records under the handle of the first (after
  /// those of the same handle). Throws ZaError(eNullPtr) for an item
  /// without a value, eInvalidGroupCode for data that is not binary and
  /// eInvalidResBuf for a first value that is no handle.
  void endLoading() override;

  std::int32_t m_schemaIndex = 0;
  std::vector<DataItem> m_items;
};

/// A named list of properties with attributes.
class Schema : public Object {
 public:
  ZA_DECLARE_MEMBERS(Schema);

  /// The binary body: the attribute-data indices, then the properties.
  void read(ZaDbDwgFiler* filer);
  void write(ZaDbDwgFiler* filer) const;
  void dxfInFields(ZaDbDxfFiler* filer) override;
  void dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Name, the schema's own attributes, then each property with its own.
  void dxfXrecOutFields(ZaDbDxfFiler* filer) const override;
  /// Joins the drawing's schema list; the schema map of its index then
  /// names it.
  void endLoading() override;

  std::uint32_t m_index = 0;
  ZaAnsiString m_name;
  std::vector<SchemaProperty> m_properties;
  std::vector<SchemaAttribute> m_attributes;
  std::vector<std::uint64_t> m_attrDataIndices;
  std::int32_t m_recordType = -1;
};

}  // namespace ZaDs

/// Registers and removes the data-storage classes (object, record,
/// schema, file controller) with the I/O module.
struct ZaDsClassesRegistration {
  static void rxInit();
  static void rxUninit();
};
