// The runtime's tagged value (`ZaVariant`), its run-time object form
// (`ZaRxVariant`) and the smart pointer that builds one from a plain value
// (`ZaRxVariantValue`).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaBasicArrays.h"
#include "runtime/text/ZaString.h"

using ZaStringArray = ZaArray<ZaString>;
using ZaAnsiStringArray = ZaArray<ZaAnsiString>;
using ZaRxObjectPtrArray = ZaArray<ZaRxObjectPtr>;

// How a setter takes a value of storage type S.
template <class S>
using ZaVariantParam = std::conditional_t<std::is_scalar_v<S>, S, const S&>;

// Setters, array getters, pointer getters and the in-place array access of
// one kind. `Code` is the kind's type code; unsigned kinds share the code
// and the storage of their signed twins.
#define ZA_VARIANT_KIND_MEMBERS(Name, S, Arr, Code)                                              \
  ZaVariant& set##Name(ZaVariantParam<S> v) { return setValue<S>(Type(Code), v); }                \
  ZaVariant& set##Name##Array(const Arr& v) { return setValue<Arr>(Type((Code) | kArray), v); }   \
  ZaVariant& set##Name##Ptr(S* p) { return setPointer(Type((Code) | kByRef), p); }                \
  ZaVariant& set##Name##ArrayPtr(Arr* p) { return setPointer(Type((Code) | kByRef | kArray), p); } \
  const Arr& get##Name##Array() const { return checkedSlot<Arr>(Type((Code) | kArray)); }         \
  S* get##Name##Ptr() const { return checkedPointer<S>(Type((Code) | kByRef)); }                  \
  Arr* get##Name##ArrayPtr() const { return checkedPointer<Arr>(Type((Code) | kByRef | kArray)); } \
  Arr& as##Name##Array() {                                                                        \
    setVarType(Type((Code) | kArray), m_type, m_data);                                            \
    return slot<Arr>();                                                                           \
  }

// A tagged value: nothing, a wide string, a narrow string, a bool, an integer of 8 to 64 bits,
// a double, a run-time object, an array of one of these, or a pointer to one
// of these kept elsewhere (which the variant neither owns nor frees).
//
// Storage goes through a table of type factories: changing the kind destroys
// the old content and builds the new only when the two kinds are stored
// differently, so a 64-bit integer and every pointer kind switch freely.
// A derived variant adds kinds from `kNextType` up by overriding
// `setVarType` over its own factory table.
//
//   ZaVariant v;            // code 0
//   v.setInt8(-1);          // code 3, slot ff 00 00 00 00 00 00 00
//   v.getInt16();           // 255: narrower kinds read zero-extended
//   v.getString();          // throws ZaError_InvalidVariantType
class ZaVariant {
 public:
  enum Type : std::int32_t {
    kVoid = 0,
    kString = 1,
    kBool = 2,
    kInt8 = 3,
    kInt16 = 4,
    kInt32 = 5,
    kInt64 = 6,
    kDouble = 7,
    kAnsiString = 8,
    kRxObjectPtr = 9,
    kNextType = 10,
    kByRef = 0x40,
    kArray = 0x80,
  };

  // Builds and destroys the content of one kind in a data slot.
  class TypeFactory {
   public:
    constexpr TypeFactory() = default;
    virtual void construct(void* data) const = 0;
    virtual void destroy(void* data) const = 0;
    virtual constexpr ~TypeFactory() = default;
  };

  // The factory of a code; null for codes outside the base table.
  static const TypeFactory* typeFactory(int type);

 protected:
  // Switches `type` to `newType`: when the two codes have different
  // factories, destroys the slot's content and constructs the new kind's.
  // Throws ZaError_InvalidVariantType, changing nothing, for a code without
  // a factory. (First in the virtual table, before the destructor.)
  virtual void setVarType(Type newType, Type& type, void* data);

 public:
  ZaVariant() { std::memset(m_data, 0, sizeof m_data); }
  ZaVariant(const ZaVariant& other);
  ZaVariant(const ZaString& v) : ZaVariant() { setString(v); }
  ZaVariant(const ZaAnsiString& v) : ZaVariant() { setAnsiString(v); }
  ZaVariant(const ZaRxObjectPtr& v) : ZaVariant() { setRxObjectPtr(v); }
  ZaVariant(bool v) : ZaVariant() { setBool(v); }
  ZaVariant(signed char v) : ZaVariant() { setInt8(v); }
  ZaVariant(short v) : ZaVariant() { setInt16(v); }
  ZaVariant(int v) : ZaVariant() { setInt32(v); }
  ZaVariant(std::int64_t v) : ZaVariant() { setInt64(v); }
  ZaVariant(unsigned char v) : ZaVariant() { setUInt8(v); }
  ZaVariant(unsigned short v) : ZaVariant() { setUInt16(v); }
  ZaVariant(unsigned int v) : ZaVariant() { setUInt32(v); }
  ZaVariant(std::uint64_t v) : ZaVariant() { setUInt64(v); }
  ZaVariant(double v) : ZaVariant() { setDouble(v); }
  // Literals would otherwise silently become a bool.
  ZaVariant(const wchar_t*) = delete;
  ZaVariant(const char*) = delete;
  virtual ~ZaVariant();

  // Copies the other's content by its code: values and arrays (shared
  // copy-on-write) or the raw pointer. Throws ZaError_InvalidVariantType for
  // a code outside the base table, leaving this variant unchanged.
  ZaVariant& operator=(const ZaVariant& other);

  Type varType() const { return m_type; }

  ZA_VARIANT_KIND_MEMBERS(String, ZaString, ZaStringArray, kString)
  ZA_VARIANT_KIND_MEMBERS(AnsiString, ZaAnsiString, ZaAnsiStringArray, kAnsiString)
  ZA_VARIANT_KIND_MEMBERS(RxObjectPtr, ZaRxObjectPtr, ZaRxObjectPtrArray, kRxObjectPtr)
  ZA_VARIANT_KIND_MEMBERS(Bool, bool, ZaBoolArray, kBool)
  ZA_VARIANT_KIND_MEMBERS(Int8, std::int8_t, ZaInt8Array, kInt8)
  ZA_VARIANT_KIND_MEMBERS(Int16, std::int16_t, ZaInt16Array, kInt16)
  ZA_VARIANT_KIND_MEMBERS(Int32, std::int32_t, ZaInt32Array, kInt32)
  ZA_VARIANT_KIND_MEMBERS(Int64, std::int64_t, ZaInt64Array, kInt64)
  ZA_VARIANT_KIND_MEMBERS(UInt8, std::uint8_t, ZaUInt8Array, kInt8)
  ZA_VARIANT_KIND_MEMBERS(UInt16, std::uint16_t, ZaUInt16Array, kInt16)
  ZA_VARIANT_KIND_MEMBERS(UInt32, std::uint32_t, ZaUInt32Array, kInt32)
  ZA_VARIANT_KIND_MEMBERS(UInt64, std::uint64_t, ZaUInt64Array, kInt64)
  ZA_VARIANT_KIND_MEMBERS(Double, double, ZaDoubleArray, kDouble)

  // Value getters: exactly their kind; each throws ZaError_InvalidVariantType
  // for any other code.
  const ZaString& getString() const { return checkedSlot<ZaString>(kString); }
  const ZaAnsiString& getAnsiString() const { return checkedSlot<ZaAnsiString>(kAnsiString); }
  const ZaRxObjectPtr& getRxObjectPtr() const { return checkedSlot<ZaRxObjectPtr>(kRxObjectPtr); }
  bool getBool() const { return checkedScalar<bool>(kBool, kBool); }
  double getDouble() const { return checkedScalar<double>(kDouble, kDouble); }
  // Integer getters accept bool and every integer kind not wider than asked
  // and return the low bytes of the slot; otherwise they throw
  // ZaError_InvalidVariantType.
  std::int8_t getInt8() const { return checkedScalar<std::int8_t>(kBool, kInt8); }
  std::int16_t getInt16() const { return checkedScalar<std::int16_t>(kBool, kInt16); }
  std::int32_t getInt32() const { return checkedScalar<std::int32_t>(kBool, kInt32); }
  std::int64_t getInt64() const { return checkedScalar<std::int64_t>(kBool, kInt64); }
  std::uint8_t getUInt8() const { return checkedScalar<std::uint8_t>(kBool, kInt8); }
  std::uint16_t getUInt16() const { return checkedScalar<std::uint16_t>(kBool, kInt16); }
  std::uint32_t getUInt32() const { return checkedScalar<std::uint32_t>(kBool, kInt32); }
  std::uint64_t getUInt64() const { return checkedScalar<std::uint64_t>(kBool, kInt64); }

  // The slot as a pointer-sized integer: code 6 on write; codes 2 to 6 on
  // read (else ZaError_InvalidVariantType), returning all 8 bytes.
  ZaVariant& setIntPtr(std::intptr_t v) { return setValue<std::intptr_t>(kInt64, v); }
  std::intptr_t getIntPtr() const { return checkedScalar<std::intptr_t>(kBool, kInt64); }


 private:
  static constexpr std::size_t kDataSize =
      std::max({sizeof(std::int64_t), sizeof(ZaString), sizeof(ZaAnsiString), sizeof(ZaRxObjectPtr),
                sizeof(ZaInt32Array), 3 * sizeof(double)});  // derived kinds keep points here

  [[noreturn]] static void throwInvalidType();
  void requireType(int code) const {
    if (m_type != code) throwInvalidType();
  }

  template <class T>
  T& slot() {
    return *std::launder(reinterpret_cast<T*>(m_data));
  }
  template <class T>
  const T& slot() const {
    return *std::launder(reinterpret_cast<const T*>(m_data));
  }
  template <class T>
  const T& checkedSlot(int code) const {
    requireType(code);
    return slot<T>();
  }
  template <class T>
  T checkedScalar(int lowest, int highest) const {
    if (m_type < lowest || m_type > highest) throwInvalidType();
    T v;
    std::memcpy(&v, m_data, sizeof v);
    return v;
  }
  template <class T>
  T* checkedPointer(int code) const {
    requireType(code);
    void* p;
    std::memcpy(&p, m_data, sizeof p);
    return static_cast<T*>(p);
  }

  template <class T>
  ZaVariant& setValue(Type code, ZaVariantParam<T> v) {
    if constexpr (std::is_scalar_v<T>) {
      setVarType(code, m_type, m_data);
      std::memcpy(m_data, &v, sizeof v);  // only the value's own width
    } else {
      T copy(v);  // `v` may live in this slot
      setVarType(code, m_type, m_data);
      slot<T>() = std::move(copy);
    }
    return *this;
  }
  template <class T>
  ZaVariant& setPointer(Type code, T* p) {
    setVarType(code, m_type, m_data);
    void* raw = const_cast<std::remove_const_t<T>*>(p);
    std::memcpy(m_data, &raw, sizeof raw);
    return *this;
  }

  void assignPointer(const ZaVariant& other);
  void assignValue(const ZaVariant& other);

 protected:
  // Derived variants pass these to `setVarType` for their own kinds.
  Type m_type = kVoid;
  alignas(8) unsigned char m_data[kDataSize];
};

#undef ZA_VARIANT_KIND_MEMBERS

// A variant that is a reference-counted run-time object ("ZaRxVariant",
// parent ZaRxObject, no pseudo-constructor), so it can sit in dictionaries.
class ZaRxVariant : public ZaRxObject, public ZaVariant {
 public:
  ZA_DECLARE_MEMBERS(ZaRxVariant);
};

// A smart pointer to a new ZaRxVariant built from a plain value, or to an
// existing one found through `queryX`.
class ZaRxVariantValue : public ZaSmartPtr<ZaRxVariant> {
 public:
  ZaRxVariantValue(bool v) { create().setBool(v); }
  ZaRxVariantValue(std::uint8_t v) { create().setUInt8(v); }
  ZaRxVariantValue(std::int8_t v) { create().setInt8(v); }
  ZaRxVariantValue(std::int32_t v) { create().setInt32(v); }
  ZaRxVariantValue(std::uint32_t v) { create().setUInt32(v); }
  ZaRxVariantValue(double v) { create().setDouble(v); }
  ZaRxVariantValue(const ZaString& v) { create().setString(v); }
  // Literals would otherwise silently become a bool.
  ZaRxVariantValue(const wchar_t*) = delete;
  ZaRxVariantValue(const char*) = delete;
  // Holds `object` as a ZaRxVariant (nothing for null); throws
  // ZaError_NotThatKindOfClass when it is not one.
  ZaRxVariantValue(const ZaRxObject* object) : ZaSmartPtr<ZaRxVariant>(object) {}

 private:
  ZaRxVariant& create();
};
