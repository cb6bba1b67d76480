// The property set that the raster devices share: a device derives from its
// device base and from ZaCommonDeviceProps and hands the set out as its
// property dictionary, so that settings are read and written by name.
#pragma once

#include <cstdint>

#include "runtime/rx/RxDispatchImpl.h"
#include "runtime/rx/RxVariant.h"

class ZaGiContext;

/// Maps the colours a device draws. A client that wants colours mapped
/// sets one through the device property "ColorConverter".
class ZaColorConverterCallback : public ZaRxObject {
 public:
  /// The colour word to draw (red in bits 0-7) for `color`.
  virtual std::uint32_t convert(std::uint32_t color) const = 0;
  /// True when the device's background colour is converted too.
  virtual bool convertBackgroundColor() const = 0;
};

/// "DoubleBufferEnabled", "DrawSelection", "DrawDragging", "BlocksCache",
/// "DynamicSubEntHlt", "EnableMultithread", "ForcePartialUpdate",
/// "MaxRegenThreads", "ColorConverter" and "Deviation", in that order.
/// Typed values travel as ZaRxVariant objects, the converter as itself.
/// The accessors are virtual so that a device may keep a flag in its own
/// state; the descriptors go through them.
class ZaCommonDeviceProps : public ZaRxDispatchImpl<ZaRxDictionary> {
 public:
  ZaCommonDeviceProps() = default;
  ZaCommonDeviceProps(const ZaCommonDeviceProps&) = delete;
  ZaCommonDeviceProps& operator=(const ZaCommonDeviceProps&) = delete;
  ~ZaCommonDeviceProps() override;

  ZaRxDictionaryPtr propertiesInfo() const override;
  void generatePropMap(ZaRxDictionary* map) const override;

  virtual void setBlocksCacheEnabled(bool value) { m_blocksCache = value; }
  virtual bool blocksCacheEnabled() const { return m_blocksCache; }
  virtual void setDynamicSubEntHltEnabled(bool value) { m_dynamicSubEntHlt = value; }
  virtual bool dynamicSubEntHltEnabled() const { return m_dynamicSubEntHlt; }
  virtual void setGsMultithreadEnabled(bool value) { setMtFlag(kMtEnabled, value); }
  virtual bool gsMultithreadEnabled() const { return (m_mtFlags & kMtEnabled) != 0; }
  virtual void setForcePartialUpdateForMt(bool value) { setMtFlag(kMtForcePartialUpdate, value); }
  virtual bool forcePartialUpdateForMt() const { return (m_mtFlags & kMtForcePartialUpdate) != 0; }
  virtual void setMaxMtRegenThreads(std::uint16_t count) { m_maxRegenThreads = count; }
  virtual std::uint16_t maxMtRegenThreads() const { return m_maxRegenThreads; }
  /// The device's own switch, else bit 2 of the host's multithreading mode.
  virtual bool checkMtRegenEnabled(ZaGiContext* context) const;
  /// "MaxRegenThreads" while the device's switch is on, else the host's
  /// thread count for regeneration (1 without a host).
  virtual unsigned getMtRegenThreadsCount(ZaGiContext* context) const;
  /// Holds a reference to `converter`; null clears it.
  virtual void setColorConverter(const ZaColorConverterCallback* converter);
  virtual ZaColorConverterCallback* getColorConverter() const { return m_colorConverter; }

  bool m_doubleBuffer = true;
  bool m_drawSelection = false;
  bool m_drawDragging = false;
  double m_deviation = -1.0;

 private:
  static constexpr std::uint8_t kMtEnabled = 1, kMtForcePartialUpdate = 2;
  void setMtFlag(std::uint8_t bit, bool value) { m_mtFlags = value ? (m_mtFlags | bit) : (m_mtFlags & ~bit); }

  bool m_blocksCache = false;
  bool m_dynamicSubEntHlt = false;
  std::uint8_t m_mtFlags = 0;
  std::uint16_t m_maxRegenThreads = 4;
  ZaColorConverterCallback* m_colorConverter = nullptr;
};

/// A descriptor of a typed property of an object of class T: the value is
/// read and written as a ZaRxVariant through `Get` and `Put`.
template <class T, class Value, Value (*Get)(const T&), void (*Put)(T&, Value)>
class ZaTypedPropDesc : public ZaRxPropDesc {
 public:
  explicit ZaTypedPropDesc(const wchar_t* name) : m_name(name) {}
  ZaString name() const override { return m_name; }
  ZaRxObjectPtr prop_get(const ZaRxObject* object) const override;
  void prop_put(ZaRxObject* object, ZaRxObject* value) override;

 private:
  ZaString m_name;
};

/// The device object behind a descriptor's dictionary face.
template <class T>
T& zaDevicePropsTarget(ZaRxObject* object) {
  T* target = dynamic_cast<T*>(object);
  if (!target) throw ZaError(eInvalidInput);
  return *target;
}

template <class Value>
Value zaVariantValueAs(const ZaVariant& variant);
inline void zaVariantSetValue(ZaVariant& v, bool value) { v.setBool(value); }
inline void zaVariantSetValue(ZaVariant& v, std::uint16_t value) { v.setUInt16(value); }
inline void zaVariantSetValue(ZaVariant& v, std::int32_t value) { v.setInt32(value); }
inline void zaVariantSetValue(ZaVariant& v, double value) { v.setDouble(value); }

template <>
inline bool zaVariantValueAs<bool>(const ZaVariant& v) { return v.getBool(); }
template <>
inline std::uint16_t zaVariantValueAs<std::uint16_t>(const ZaVariant& v) { return v.getUInt16(); }
template <>
inline std::int32_t zaVariantValueAs<std::int32_t>(const ZaVariant& v) { return v.getInt32(); }
template <>
inline double zaVariantValueAs<double>(const ZaVariant& v) { return v.getDouble(); }

template <class T, class Value, Value (*Get)(const T&), void (*Put)(T&, Value)>
ZaRxObjectPtr ZaTypedPropDesc<T, Value, Get, Put>::prop_get(const ZaRxObject* object) const {
  ZaRxVariantValue value(false);
  zaVariantSetValue(*value, Get(zaDevicePropsTarget<T>(const_cast<ZaRxObject*>(object))));
  return ZaRxObjectPtr(value.get());
}

template <class T, class Value, Value (*Get)(const T&), void (*Put)(T&, Value)>
void ZaTypedPropDesc<T, Value, Get, Put>::prop_put(ZaRxObject* object, ZaRxObject* value) {
  const auto* variant = dynamic_cast<const ZaRxVariant*>(value);
  if (!variant)
    throw ZaError_NotThatKindOfClass(value && value->isA() ? value->isA()->name() : ZaString(L"null"),
                                     ZaString(L"ZaRxVariant"));
  Put(zaDevicePropsTarget<T>(object), zaVariantValueAs<Value>(*variant));
}
