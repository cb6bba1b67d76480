// The typed value: construction, the typed setters and getters with their
// flags, dates, the result-buffer form and the run-time class.
#include "entities/fields/ZaValue.h"
#include "entities/fields/ZaFieldValue.h"

#include <cstring>
#include <locale>

#include "database/object/ZaResBuf.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pZaValueDesc = nullptr;
}  // namespace

ZaRxClass* ZaValue::desc() { return g_pZaValueDesc; }
ZaRxClass* ZaValue::isA() const { return g_pZaValueDesc; }
// Asks this class's own descriptor first and hands over to the base class only when that finds
// nothing. A null class gives null.
ZaRxObject* ZaValue::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaValueDesc)) return found;
  return ZaRxObject::queryX(c);
}
// Null input gives a null pointer. An object of another class does too when queryX finds no match,
// so callers must test the result.
ZaSmartPtr<ZaValue> ZaValue::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaValue>();
  return ZaSmartPtr<ZaValue>(static_cast<ZaValue*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaValue> ZaValue::createObject() { return ZaSmartPtr<ZaValue>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaValue::pseudoConstructor() {
  return ZaRxObjectImpl<ZaObjectWithImpl<ZaValue, ZaValueImpl>>::createObject();
}
void ZaValue::rxInit() { rxInit(nullptr); }
// The descriptor doubles as the "registered" mark: a second call without rxUninit in between
// throws before anything is replaced.
void ZaValue::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaValueDesc) throw ZaError(eExtendedError);
  g_pZaValueDesc = newZaRxClass(L"ZaValue", ZaRxObject::desc(), &pseudoConstructor, 0, 0, 0, ZaString::kEmpty,
                                ZaString::kEmpty, appNameChangeFunc);
}
void ZaValue::rxUninit() {
  if (!g_pZaValueDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaValueDesc);
  // Clearing the pointer lets rxInit run again later.
  g_pZaValueDesc = nullptr;
}

namespace zavalue {
constexpr std::uint32_t kInvalid = ZaValue::kValueInvalid;
constexpr std::uint32_t kCacheValid = ZaValue::kFormattedValueValid;

/// What every typed setter does to the flags.
void markSet(ZaValueImpl* impl) { impl->flags &= ~(kInvalid | kCacheValid); }

/// The format is emptied when the data type changes.
void switchType(ZaValueImpl* impl, ZaValue::DataType type) {
  // The comparison has to come before the new type is stored. Setting 2.5 on a value that is
  // already kDouble keeps its format, while setting an int on it empties the format.
  if (impl->dataType != type) impl->format = ZaString();
  impl->dataType = type;
}
}  // namespace zavalue

ZaValue::ZaValue() : m_pImpl(new ZaValueImpl) {}
// Copies the whole implementation object, so the two values share no state and each destructor
// deletes its own.
ZaValue::ZaValue(const ZaValue& other) : ZaRxObject(), m_pImpl(new ZaValueImpl(*other.m_pImpl)) {}
// Takes ownership: the destructor deletes the pointer passed in, so it must come from new and
// belong to no other value.
ZaValue::ZaValue(ZaValueImpl* impl) : m_pImpl(impl) {}
// This and the typed constructors below delegate to the default one first, because the setters
// write through m_pImpl.
ZaValue::ZaValue(const ZaString& v) : ZaValue() { set(v); }
ZaValue::ZaValue(int v) : ZaValue() { set(v); }
ZaValue::ZaValue(double v) : ZaValue() { set(v); }
ZaValue::ZaValue(double x, double y) : ZaValue() { set(x, y); }
ZaValue::ZaValue(double x, double y, double z) : ZaValue() { set(x, y, z); }
ZaValue::ZaValue(const ZaDbObjectId& id) : ZaValue() { set(id); }
// A long means a date and an int means a number, so 5 and 5L build values of different data types.
ZaValue::ZaValue(long seconds) : ZaValue() { set(seconds); }
ZaValue::ZaValue(const ZaTimeStamp& date) : ZaValue() { set(date); }
ZaValue::ZaValue(const ZaSmartPtr<ZaResBuf>& chain) : ZaValue() { set(chain); }
ZaValue::~ZaValue() { delete m_pImpl; }

ZaValue& ZaValue::operator=(const ZaValue& other) {
  set(other);
  return *this;
}
ZaValue& ZaValue::operator=(const ZaString& v) { set(v); return *this; }
ZaValue& ZaValue::operator=(int v) { set(v); return *this; }
ZaValue& ZaValue::operator=(double v) { set(v); return *this; }
ZaValue& ZaValue::operator=(const ZaDbObjectId& v) { set(v); return *this; }
ZaValue& ZaValue::operator=(long seconds) { set(seconds); return *this; }
ZaValue& ZaValue::operator=(const ZaSmartPtr<ZaResBuf>& chain) { set(chain); return *this; }

// A plain copy of type, unit, format, cached text and flags. markSet is not called, so a copy of
// an invalid value is invalid as well.
bool ZaValue::set(const ZaValue& other) {
  if (this != &other) *m_pImpl = *other.m_pImpl;
  return true;
}

// The unit type is left as it was, unlike in the setters for text, points, ids and dates, which go
// back to kUnitless.
bool ZaValue::set(int v) {
  zavalue::switchType(m_pImpl, kLong);
  m_pImpl->setInt32(v);
  zavalue::markSet(m_pImpl);
  return true;
}

bool ZaValue::set(double v) {
  zavalue::switchType(m_pImpl, kDouble);
  m_pImpl->setDouble(v);
  zavalue::markSet(m_pImpl);
  return true;
}

bool ZaValue::set(const ZaString& v) {
  zavalue::switchType(m_pImpl, kString);
  m_pImpl->setString(v);
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

bool ZaValue::set(double x, double y) {
  zavalue::switchType(m_pImpl, kPoint);
  m_pImpl->setPoint2d(ZaGePoint2d(x, y));
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

bool ZaValue::set(double x, double y, double z) {
  zavalue::switchType(m_pImpl, k3dPoint);
  m_pImpl->setPoint3d(ZaGePoint3d(x, y, z));
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

// Empties the format even when the value already held an id, which switchType would not do.
bool ZaValue::set(const ZaDbObjectId& id) {
  m_pImpl->dataType = kObjectId;
  m_pImpl->format = ZaString();
  m_pImpl->setObjectId(id);
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

bool ZaValue::set(long seconds) {
  ZaTimeStamp stamp;
  stamp.setJulianDate(0, 0);
  // An input of -1 leaves the stamp at day 0 and 0 milliseconds; other inputs are unpacked over
  // that cleared stamp.
  if (seconds != -1) stamp.setPackedValue(seconds);
  zavalue::switchType(m_pImpl, kDate);
  m_pImpl->setDate(stamp);
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

// Does not pass through switchType, so a format already present survives. A caller that changes a
// text into a date, as parseDate does, has to set the new format itself.
bool ZaValue::set(const ZaTimeStamp& date) {
  m_pImpl->dataType = kDate;
  m_pImpl->setDate(date);
  m_pImpl->unitType = kUnitless;
  zavalue::markSet(m_pImpl);
  return true;
}

// Raw buffers are refused and the value stays unchanged.
bool ZaValue::set(const void*, int) { return false; }

namespace zavalue {
/// The typed getters' common gate: the data type must match, and the
/// output is filled only for a valid value.
bool gate(const ZaValueImpl* impl, ZaValue::DataType type, bool& fill) {
  // Both the result and `fill` are false here, so a getter leaves the caller's variable untouched.
  if (impl->dataType != type) return fill = false;
  fill = (impl->flags & kInvalid) == 0;
  return fill;
}
}  // namespace zavalue

// No conversion takes place: a value of type kDouble fails here even if it is whole. Use convertTo
// first to change the type.
bool ZaValue::get(int& v) const {
  bool fill;
  if (zavalue::gate(m_pImpl, kLong, fill)) v = m_pImpl->getInt32();
  return fill;
}
bool ZaValue::get(double& v) const {
  bool fill;
  if (zavalue::gate(m_pImpl, kDouble, fill)) v = m_pImpl->getDouble();
  return fill;
}
bool ZaValue::get(double& x, double& y) const {
  bool fill;
  if (!zavalue::gate(m_pImpl, kPoint, fill)) return false;
  x = m_pImpl->getPoint2d().x;
  y = m_pImpl->getPoint2d().y;
  return true;
}
bool ZaValue::get(double& x, double& y, double& z) const {
  bool fill;
  if (!zavalue::gate(m_pImpl, k3dPoint, fill)) return false;
  const ZaGePoint3d& p = m_pImpl->getPoint3d();
  x = p.x, y = p.y, z = p.z;
  return true;
}
bool ZaValue::get(ZaDbObjectId& id) const {
  bool fill;
  if (zavalue::gate(m_pImpl, kObjectId, fill)) id = m_pImpl->getObjectId();
  return fill;
}
bool ZaValue::get(ZaTimeStamp& date) const {
  bool fill;
  if (zavalue::gate(m_pImpl, kDate, fill)) m_pImpl->getDate(date);
  return fill;
}
// Reads the same kDate datum as the time-stamp getter, but gives it as packed seconds.
bool ZaValue::get(long& seconds) const {
  bool fill;
  if (!zavalue::gate(m_pImpl, kDate, fill)) return false;
  // All bits set stands for "no date". It is reported as -1 with success, and is not decoded as a
  // day and a time.
  if (m_pImpl->dateBits() == -1) {
    seconds = -1;
    return true;
  }
  ZaTimeStamp stamp;
  m_pImpl->getDate(stamp);
  seconds = long(stamp.packedValue());
  return true;
}
bool ZaValue::get(void*&, int&) const { return false; }

// Serves only kString and kGeneral. Numbers, dates and points return false and need convertTo or
// format to become text.
bool ZaValue::get(ZaString& text) const {
  if (!isValid()) return false;
  if (m_pImpl->dataType == kString) {
    text = m_pImpl->getString();
    return true;
  }
  if (m_pImpl->dataType != kGeneral) return false;
  // convertTo changes the value it is called on, so the work is done on a copy and this value
  // keeps its kGeneral type.
  ZaValue copy(*this);
  const bool ok = copy.convertTo(kString, kUnitless);
  if (ok) text = copy.m_pImpl->getString();
  return ok;
}

// A failed get leaves the 0 in place, so a result of 0 may also mean a wrong type or an invalid
// value. The double and long operators below act alike.
ZaValue::operator int() const {
  int v = 0;
  get(v);
  return v;
}
ZaValue::operator double() const {
  double v = 0;
  get(v);
  return v;
}
ZaValue::operator long() const {
  long v = 0;
  get(v);
  return v;
}
ZaValue::operator ZaDbObjectId() const {
  ZaDbObjectId id;
  return get(id) ? id : ZaDbObjectId();
}
ZaValue::operator ZaString() const {
  ZaString text;
  return get(text) ? text : ZaString();
}

bool ZaValue::isValid() const { return (m_pImpl->flags & zavalue::kInvalid) == 0; }
ZaValue::DataType ZaValue::dataType() const { return m_pImpl->dataType; }
ZaValue::UnitType ZaValue::unitType() const { return m_pImpl->unitType; }

// Sets the type and drops unit, format and cached text. The stored datum is not touched.
bool ZaValue::reset(DataType type) {
  m_pImpl->dataType = type;
  m_pImpl->unitType = kUnitless;
  m_pImpl->format = ZaString();
  m_pImpl->formattedValue = ZaString();
  m_pImpl->flags = 3;
  return true;
}

// Type, unit and format stay. The typed getters fail from here on until a setter clears the
// invalid bit through markSet.
bool ZaValue::resetValue() {
  m_pImpl->formattedValue = ZaString();
  m_pImpl->flags |= zavalue::kInvalid;
  return true;
}

ZaString ZaValue::getFormat() const { return m_pImpl->format; }
bool ZaValue::setFormat(const ZaString& format) {
  m_pImpl->setFormat(format);
  return true;
}

// Changes the unit and fits the format to it. It returns true in each case, also when the request
// is ignored.
bool ZaValue::setUnitType(UnitType unit) {
  ZaValueImpl* impl = m_pImpl;
  // A unit out of range or equal to the present one changes nothing, so the format is kept too.
  if (unit > kPercentage || unit < 0 || unit == impl->unitType) return true;
  // Kept because the format step below needs both the old and the new unit.
  const UnitType old = impl->unitType;
  impl->unitType = unit;
  const DataType t = impl->dataType;
  if (t != kDouble && t != kPoint && t != k3dPoint) impl->setFormat(ZaString());
  // An unformatted real that goes from kUnitless to kCurrency, for instance, receives the default
  // currency format here.
  if (t == kDouble) impl->setFormatAfterConversionFromTheSameDataType(kDouble, old, unit);
  // Only longs and reals carry a unit; a text asked to become kAngle ends as kUnitless.
  if (t != kDouble && t != kLong) impl->unitType = kUnitless;
  return true;
}

// The format flags must be renewed with each new format, which is why conversions call this and do
// not assign the field alone.
void ZaValueImpl::setFormat(const ZaString& value) {
  format = value;
  resetFormatFlags();
}

// Packs the date into one 64-bit integer, Julian day in the upper half and milliseconds in the
// lower. Day 2 with 5 milliseconds gives 0x0000000200000005.
void ZaValueImpl::setDate(const ZaTimeStamp& date) {
  const std::uint64_t bits = (std::uint64_t(date.julianDay()) << 32) | date.msecsPastMidnight();
  setInt64(std::int64_t(bits));
}

// A datum of another variant type reads as 0, that is day 0 and 0 milliseconds, and is not misread
// as a date.
std::int64_t ZaValueImpl::dateBits() const { return varType() == kInt64 ? getInt64() : 0; }

void ZaValueImpl::getDate(ZaTimeStamp& date) const {
  const std::uint64_t bits = std::uint64_t(dateBits());
  // The shift yields the day, and the narrowing cast cuts off the upper half to leave the
  // milliseconds.
  date.setJulianDate(std::uint32_t(bits >> 32), std::uint32_t(bits));
}

// The symbol is a function-level static, so the returned reference stays valid after the call.
const ZaString& ZaValueImpl::getLocalCurrencySymbol() {
  static const ZaString symbol(L"$");
  return symbol;
}

// Follows the global C++ locale at the time of the call. 1 is day-month-year, 2 month-day-year, 3
// year-month-day, 4 year-day-month. 0 means the locale names no order, which parseDate and
// dateToString both treat as month first.
int getLocaleDateOrder() {
  const auto& facet = std::use_facet<std::time_get<char>>(std::locale());
  switch (facet.date_order()) {
    case std::time_base::dmy: return 1;
    case std::time_base::mdy: return 2;
    case std::time_base::ymd: return 3;
    case std::time_base::ydm: return 4;
    default: return 0;
  }
}

namespace zavalue {
// Low byte first: the year 2024, 0x07E8, is stored as E8 07.
void put16(ZaBinaryData& data, unsigned at, int v) {
  data[at] = std::uint8_t(v & 0xFF);
  data[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}
int get16(const ZaBinaryData& data, unsigned at) {
  // A pair that reaches past the end reads as 0, so short buffers give zero fields.
  if (at + 1 >= data.length()) return 0;
  // The 16-bit cast restores the sign: FF FF reads as -1.
  return std::int16_t(std::uint16_t(data[at] | (data[at + 1] << 8)));
}
}  // namespace zavalue

void setTimeStampToBuffer(const ZaTimeStamp& date, ZaBinaryData& data) {
  if (data.length() < 6) throw ZaError_InvalidIndex();
  // A buffer of 6 to 15 bytes grows to the full 16 before the eight words are written.
  if (data.length() < 16) data.resize(16, 0);
  short h, mi, s, ms;
  date.getTime(h, mi, s, ms);
  // The third word stays 0, and getTimeStampFromBuffer skips it.
  const int fields[8] = {date.year(), date.month(), 0, date.day(), h, mi, s, ms};
  for (unsigned i = 0; i < 8; ++i) zavalue::put16(data, 2 * i, fields[i]);
}

bool getTimeStampFromBuffer(const ZaBinaryData& data, ZaTimeStamp& date) {
  if (data.isEmpty()) throw ZaError_InvalidIndex();
  using zavalue::get16;
  // Month is at byte 2, day at 6 and year at 0; bytes 4 and 5 hold the unused word.
  date.setDate(get16(data, 2), get16(data, 6), get16(data, 0));
  try {
    date.setTime(get16(data, 8), get16(data, 10), get16(data, 12), get16(data, 14));
  } catch (const ZaError&) {
    // The date part is already in `date` when the time is rejected.
    return false;
  }
  return true;
}

// Builds a new chain in fixed order: flags, data type, datum, unit type, format, formatted text.
// An invalid value has no datum buffer.
bool ZaValue::get(ZaSmartPtr<ZaResBuf>& chain) const {
  const ZaValueImpl* impl = m_pImpl;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(93);
  head->setInt32(std::int32_t(impl->flags));
  ZaSmartPtr<ZaResBuf> tail = head;
  // Links a new buffer behind the last one and returns it for filling; `head` keeps the start of
  // the chain.
  auto add = [&](int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    tail->setNext(rb.get());
    tail = rb;
    return rb;
  };
  add(90)->setInt32(impl->dataType);
  if (isValid()) {
    switch (impl->dataType) {
      case kUnknown: add(91)->setInt32(0); break;
      case kLong: add(91)->setInt32(impl->getInt32()); break;
      case kDouble: add(140)->setDouble(impl->getDouble()); break;
      case kString: add(1)->setString(impl->getString()); break;
      case kDate: {
        // The byte count goes ahead of the chunk it describes.
        add(92)->setInt32(16);
        ZaBinaryData bytes;
        bytes.resize(16, 0);
        ZaTimeStamp stamp;
        impl->getDate(stamp);
        setTimeStampToBuffer(stamp, bytes);
        add(310)->setBinaryChunk(bytes);
        break;
      }
      case kPoint: add(11)->setPoint2d(impl->getPoint2d()); break;
      case k3dPoint: add(11)->setPoint3d(impl->getPoint3d()); break;
      case kObjectId: add(330)->setObjectId(impl->getObjectId()); break;
      default: break;
    }
  }
  add(94)->setInt32(impl->unitType);
  add(300)->setString(impl->format);
  add(302)->setString(impl->formattedValue);
  chain = head;
  return true;
}

namespace zavalue {
/// One result buffer of the result-buffer form read into `v`.
void readRb(ZaValue& v, ZaValueImpl* impl, const ZaResBuf* rb) {
  // `impl` belongs to `v`. Typed setters are used where they fit; the point cases write datum and
  // type directly and so leave the format alone.
  switch (rb->restype()) {
    case 1: case 5005: v.set(rb->getString()); break;
    case 11: case 5009: impl->setPoint3d(rb->getPoint3d()); impl->dataType = ZaValue::k3dPoint; break;
    case 40: case 140: case 5001: v.set(rb->getDouble()); break;
    // These two codes carry angles, so the unit is set along with the number; set(double) alone
    // would leave the former unit.
    case 5004: case 5008: v.set(rb->getDouble()); impl->unitType = ZaValue::kAngle; break;
    case 5002: impl->setPoint2d(rb->getPoint2d()); impl->dataType = ZaValue::kPoint; break;
    case 91: v.set(int(rb->getInt32())); break;
    case 280: v.set(int(rb->getInt8())); break;
    case 290: v.set(rb->getBool() ? 1 : 0); break;
    case 5003: v.set(int(rb->getInt16())); break;
    case 93: impl->flags = std::uint32_t(rb->getInt32()); break;
    case 94: impl->unitType = ZaValue::UnitType(rb->getInt32()); break;
    case 300: impl->format = rb->getString(); break;
    case 302: impl->formattedValue = rb->getString(); break;
    case 310:
      // The chunk does not say what it holds, so it is read only when the value is already a date.
      if (impl->dataType == ZaValue::kDate) {
        ZaTimeStamp stamp;
        getTimeStampFromBuffer(rb->getBinaryChunk(), stamp);
        v.set(stamp);
      }
      break;
    default: break;
  }
}
}  // namespace zavalue

bool ZaValue::set(const ZaSmartPtr<ZaResBuf>& chain) {
  // Buffers are applied in chain order, so a later datum replaces an earlier one. A null chain
  // skips the loop and changes only the flags.
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) {
    // A colour is stored as a long holding its colour index.
    if (rb->restype() == 5011) {
      set(int(std::uint16_t(rb->getColor().colorIndex())));
      continue;
    }
    zavalue::readRb(*this, m_pImpl, rb.get());
  }
  zavalue::markSet(m_pImpl);
  return true;
}



namespace {
ZaRxClass* g_pZaFieldValueDesc = nullptr;
}  // namespace

ZaRxClass* ZaFieldValue::desc() { return g_pZaFieldValueDesc; }
ZaRxClass* ZaFieldValue::isA() const { return g_pZaFieldValueDesc; }
ZaRxObject* ZaFieldValue::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaFieldValueDesc)) return found;
  // Falling back to ZaValue lets a field value also answer queries for ZaValue and its bases.
  return ZaValue::queryX(c);
}
ZaSmartPtr<ZaFieldValue> ZaFieldValue::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaFieldValue>();
  return ZaSmartPtr<ZaFieldValue>(static_cast<ZaFieldValue*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaFieldValue> ZaFieldValue::createObject() { return ZaSmartPtr<ZaFieldValue>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaFieldValue::pseudoConstructor() { return ZaRxObjectImpl<ZaFieldValue>::createObject(); }
void ZaFieldValue::rxInit() { rxInit(nullptr); }
// ZaValue::rxInit has to run first, because ZaValue::desc() is read here as the parent class and
// is null until then.
void ZaFieldValue::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaFieldValueDesc) throw ZaError(eExtendedError);
  g_pZaFieldValueDesc = newZaRxClass(L"ZaFieldValue", ZaValue::desc(), &pseudoConstructor, 0, 0, 0,
                                     ZaString::kEmpty, ZaString::kEmpty, appNameChangeFunc);
}
void ZaFieldValue::rxUninit() {
  if (!g_pZaFieldValueDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaFieldValueDesc);
  g_pZaFieldValueDesc = nullptr;
}
