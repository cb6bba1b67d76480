// The typed value of the geometry interface: a boolean, an integer, a
// double, a colour, a string or a named table of further values. Visual
// style properties and generic texture definitions travel as these.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

class ZaGiVariant;

/// Holds the colour of a colour variant, so the payload can keep it as an
/// object reference. A new container holds black by colour (0xC2000000).
class ZaGiVariantColorContainer : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVariantColorContainer);
  ZaCmEntityColor m_entityColor;
};

/// One named element of a table variant; the table owns one reference to
/// the element's value.
class ZaGiVariantTableElem {
 public:
  ZaString m_name;
  ZaSmartPtr<ZaGiVariant> m_pVal;
};

/// The elements of a table variant in insertion order; names are unique and
/// compared exactly (case-sensitive).
class ZaGiVariantTableContainer
    : public ZaRxObject,
      public ZaArray<ZaGiVariantTableElem, ZaObjectsAllocator<ZaGiVariantTableElem>> {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVariantTableContainer);
};

/// A typed value. The type code is written before the value; a new variant
/// is kUndefined with an empty payload.
///
///   auto v = ZaGiVariant::createObject();   // kUndefined
///   v->setElem(L"size", *ZaGiVariant::createObject(2.5));
///   v->type();                               // kTable, one element
///   v->getElem(L"size")->asDouble();         // 2.5
///   v->asInt();                              // throws ZaError_InvalidVariantType
class ZaGiVariant : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVariant);

  enum VariantType : std::int32_t {
    kUndefined = 0,
    kBoolean = 1,
    kInt = 2,
    kDouble = 3,
    kColor = 4,
    kString = 5,
    kTable = 6,
  };

  ZaGiVariant() = default;
  /// A deep copy of `other`.
  ZaGiVariant(const ZaGiVariant& other) : ZaRxObject() { copyDataFrom(*this, other); }
  /// Deep copy; returns this variant.
  ZaGiVariant& operator=(const ZaGiVariant& other) { return copyDataFrom(*this, other); }

  // Each creator makes a variant through the registered class: throws
  // ZaError(eNotInitializedYet) before ZaGiVariant is registered and
  // ZaError_NotThatKindOfClass when the class makes something else.
  static ZaSmartPtr<ZaGiVariant> createObject(bool value);
  static ZaSmartPtr<ZaGiVariant> createObject(std::int32_t value);
  static ZaSmartPtr<ZaGiVariant> createObject(double value);
  static ZaSmartPtr<ZaGiVariant> createObject(const ZaCmEntityColor& value);
  static ZaSmartPtr<ZaGiVariant> createObject(const ZaString& value);
  static ZaSmartPtr<ZaGiVariant> createObject(const wchar_t* value);
  /// A deep copy of `value`.
  static ZaSmartPtr<ZaGiVariant> createObject(const ZaGiVariant& value);

  VariantType type() const { return VariantType(m_type); }

  void set(bool value);
  void set(std::int32_t value);
  void set(double value);
  void set(const ZaString& value);
  void set(const wchar_t* value) { set(ZaString(value)); }
  /// Stores a new colour container holding the whole packed colour.
  void set(const ZaCmEntityColor& value);

  // Readers: each throws ZaError_InvalidVariantType unless the type code
  // matches, leaving the variant unchanged.
  bool asBoolean() const;
  std::int32_t asInt() const;
  double asDouble() const;
  const ZaCmEntityColor& asColor() const;
  const ZaString& asString() const;
  float asFloat() const { return float(asDouble()); }
  std::int8_t asChar() const { return std::int8_t(asInt()); }
  std::uint8_t asUchar() const { return std::uint8_t(asInt()); }
  std::int16_t asShort() const { return std::int16_t(asInt()); }
  std::uint16_t asUshort() const { return std::uint16_t(asInt()); }
  std::uint32_t asUint() const { return std::uint32_t(asInt()); }
  long asLong() const { return long(asInt()); }
  unsigned long asUlong() const { return (unsigned long)(asInt()); }
  int asEnum() const { return asInt(); }

  // Table operations; all but setElem throw ZaError_InvalidVariantType on
  // a variant that is not a table.
  int getElemCount() const;
  /// The element's value (valid while the table holds it), or null.
  const ZaGiVariant* getElem(const ZaString& name) const;
  /// Copies the element into `out`; false, leaving `out`, when absent.
  bool getElem(const ZaString& name, ZaGiVariant& out) const;
  /// The element at `index` and its name; null at or past the count;
  /// ZaError_InvalidIndex for a negative index.
  const ZaGiVariant* getElemAt(int index, ZaString& name) const;
  bool getElemAt(int index, ZaString& name, ZaGiVariant& out) const;
  /// Overwrites the element of that name in place, or appends a copy of
  /// `value`; a variant that is not a table first becomes an empty table.
  void setElem(const ZaString& name, const ZaGiVariant& value);
  /// Removes the element of that name; nothing when absent.
  void deleteElem(const ZaString& name);

  /// Deep copy of `source` into `target`; returns `target`.
  static ZaGiVariant& copyDataFrom(ZaGiVariant& target, const ZaGiVariant& source);
  /// Copies from a variant of exactly this class: throws
  /// ZaError(eNullObjectPointer) for null and eWrongObjectType otherwise.
  void copyFrom(const ZaRxObject* other) override;
  /// Deep comparison; table element order does not matter, doubles compare
  /// exactly. Two null pointers are equivalent, one null is not.
  static bool isEquivalent(const ZaGiVariant* a, const ZaGiVariant* b);
  bool operator==(const ZaGiVariant& other) const { return isEquivalent(this, &other); }
  bool operator!=(const ZaGiVariant& other) const { return !isEquivalent(this, &other); }

 private:
  void setType(VariantType type) { m_type = type; }
  void requireType(VariantType type) const;
  const ZaGiVariantTableContainer& table() const;
  ZaGiVariantTableContainer& writableTable();
  int findElem(const ZaString& name) const;
  static bool tablesEquivalent(const ZaGiVariant& a, const ZaGiVariant& b);

  std::int32_t m_type = kUndefined;
  ZaVariant m_value;
};
