// The typed value that fields and table cells show: one datum with its data
// type, unit type, format string and the text that the last formatting made,
// with conversions between data types and the result-buffer form.
#pragma once

#include <cstdint>

#include "entities/fields/ZaFieldVariant.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaResBuf;

class ZaValueImpl;

class ZaValue : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaValue);

  enum DataType : std::int32_t {
    kUnknown = 0,
    kLong = 1,
    kDouble = 2,
    kString = 4,
    kDate = 8,
    kPoint = 16,
    k3dPoint = 32,
    kObjectId = 64,
    kGeneral = 512,
    kOpaque = 1024,
  };
  enum UnitType : std::int32_t {
    kUnitless = 0,
    kDistance = 1,
    kAngle = 2,
    kArea = 4,
    kVolume = 8,
    kCurrency = 16,
    kPercentage = 32,
  };
  enum FormatOption : std::int32_t {
    kFormatOptionNone = 0,
    kForExpression = 2,
    kUseMaximumPrecision = 4,
    kIgnoreMtextFormat = 8,
  };
  enum Flags : std::uint32_t { kValueInvalid = 1, kFormatDefault = 2, kFormattedValueValid = 4 };

  ZaValue();
  ZaValue(const ZaValue& other);
  explicit ZaValue(ZaValueImpl* impl);
  explicit ZaValue(const ZaString& v);
  explicit ZaValue(int v);
  explicit ZaValue(double v);
  ZaValue(double x, double y);
  ZaValue(double x, double y, double z);
  explicit ZaValue(const ZaDbObjectId& id);
  /// Packed seconds since 1970-01-01 00:00.
  explicit ZaValue(long seconds);
  explicit ZaValue(const ZaTimeStamp& date);
  explicit ZaValue(const ZaSmartPtr<ZaResBuf>& chain);
  ~ZaValue() override;
  /// A value lives as a member or on the stack: counting does nothing
  /// (the run-time class's objects count).
  void addRef() override {}
  void release() override {}

  ZaValue& operator=(const ZaValue& other);
  ZaValue& operator=(const ZaString& v);
  ZaValue& operator=(int v);
  ZaValue& operator=(double v);
  ZaValue& operator=(const ZaDbObjectId& v);
  ZaValue& operator=(long seconds);
  ZaValue& operator=(const ZaSmartPtr<ZaResBuf>& chain);

  bool set(const ZaValue& other);
  bool set(int v);
  bool set(double v);
  bool set(const ZaString& v);
  bool set(double x, double y);
  bool set(double x, double y, double z);
  bool set(const ZaDbObjectId& id);
  bool set(long seconds);
  bool set(const ZaTimeStamp& date);
  bool set(const ZaSmartPtr<ZaResBuf>& chain);
  bool set(const void* buffer, int size);

  bool get(int& v) const;
  bool get(double& v) const;
  bool get(double& x, double& y) const;
  bool get(double& x, double& y, double& z) const;
  bool get(ZaDbObjectId& id) const;
  bool get(ZaTimeStamp& date) const;
  bool get(long& seconds) const;
  bool get(ZaString& text) const;
  bool get(ZaSmartPtr<ZaResBuf>& chain) const;
  bool get(void*& buffer, int& size) const;

  operator int() const;
  operator double() const;
  operator long() const;
  operator ZaDbObjectId() const;
  operator ZaString() const;

  bool isValid() const;
  DataType dataType() const;
  UnitType unitType() const;
  bool setUnitType(UnitType unit);
  bool reset(DataType type);
  bool reset() { return reset(kUnknown); }
  bool resetValue();

  ZaString getFormat() const;
  bool setFormat(const ZaString& format);

  bool convertTo(DataType type, UnitType unit, bool clearIfUnsupported);
  bool convertTo(DataType type, UnitType unit) { return convertTo(type, unit, false); }

  /// The text of `format` applied with `option`; empty when it fails.
  ZaString format(const ZaString& format, FormatOption option, ZaDbDatabase* db) const;
  /// The cached text when it is valid for `format`, else a fresh one.
  bool format(const ZaString& format, ZaString& out, ZaDbDatabase* db) const;
  /// The cached text, made from the stored format when it is stale.
  ZaString format(ZaDbDatabase* db = nullptr);
  /// The stored format applied with `option`; the cache holds the text but
  /// stays marked stale.
  ZaString format(FormatOption option, ZaDbDatabase* db);

  virtual ZaResult dwgInFields(ZaDbDwgFiler* filer);
  virtual void dwgOutFields(ZaDbDwgFiler* filer) const;
  virtual ZaResult dxfInFields(ZaDbDxfFiler* filer);
  virtual void dxfOutFields(ZaDbDxfFiler* filer) const;

  ZaValueImpl* impl() const { return m_pImpl; }

 protected:
  ZaValueImpl* m_pImpl;
};

class ZaValueImpl : public ZaFieldVariant {
 public:
  ZaValue::DataType dataType = ZaValue::kUnknown;
  ZaValue::UnitType unitType = ZaValue::kUnitless;
  ZaString format;
  ZaString formattedValue;
  std::uint32_t flags = 3;

  ZaValueImpl() = default;
  ZaValueImpl(const ZaValueImpl& other) = default;
  ZaValueImpl& operator=(const ZaValueImpl& other) = default;

  void setFormat(const ZaString& value);
  void resetFormatFlags() { flags &= ~std::uint32_t(ZaValue::kFormatDefault | ZaValue::kFormattedValueValid); }
  void setDate(const ZaTimeStamp& date);
  void getDate(ZaTimeStamp& date) const;
  /// The stored date integer; -1 is the no-date marker.
  std::int64_t dateBits() const;
  void setFormatAfterConversionFromString(ZaValue::DataType type, ZaValue::UnitType unit);
  void setFormatAfterConversionFromTheSameDataType(ZaValue::DataType type, ZaValue::UnitType from,
                                                   ZaValue::UnitType to);
  /// Formats the datum with `fmt` into `out`; false for data types without
  /// a text form.
  bool formatDatum(ZaString& out, const ZaString& fmt, ZaValue::FormatOption option, ZaDbDatabase* db) const;

  static wchar_t getLocalDateSeparator() { return L'/'; }
  static const ZaString& getLocalCurrencySymbol();
};

/// The date order of the process's global locale: 0 none, 1 day-month-year,
/// 2 month-day-year, 3 year-month-day, 4 year-day-month.
int getLocaleDateOrder();
/// Eight little-endian 16-bit fields (year, month, weekday 0, day, hour,
/// minute, second, milliseconds) in the first 16 bytes of `data`.
void setTimeStampToBuffer(const ZaTimeStamp& date, ZaBinaryData& data);
/// False when the time is refused; ZaError_InvalidIndex for an empty block.
bool getTimeStampFromBuffer(const ZaBinaryData& data, ZaTimeStamp& date);
