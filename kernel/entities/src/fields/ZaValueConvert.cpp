// Conversions of typed values between data types: texts parsed into
// numbers, points and dates in the value's own layout, numbers and dates
// turned into text, and the default formats a conversion leaves.
#include <cmath>
#include <cstdint>

#include "entities/fields/ZaValue.h"
#include "fields/ZaValueFormatCodes.h"

using namespace ZaValueFormatting;

void ZaValueImpl::setFormatAfterConversionFromString(ZaValue::DataType type, ZaValue::UnitType unit) {
  // Only reals have default formats; for the other types the format is emptied.
  if (type != ZaValue::kDouble) return setFormat(ZaString());
  switch (unit) {
    case ZaValue::kUnitless: case ZaValue::kDistance: case ZaValue::kVolume: return setFormat(L"%lu6");
    case ZaValue::kAngle: return setFormat(L"%au5");
    // The factor is 1/144, one square inch in square feet, which matches the suffix text.
    case ZaValue::kArea: return setFormat(L"%lu2%ps[, SQ. FT.]%ct8[0.006944444444444444]");
    case ZaValue::kCurrency:
      // With the symbol "$" this gives "%lu2%pr2%ps[$,]", the symbol standing before the comma and
      // so in front of the number.
      return setFormat(ZaString(L"%lu2%pr2%ps[") + getLocalCurrencySymbol() + ZaString(L",]"));
    case ZaValue::kPercentage: return setFormat(L"%lu2%pr2%ps[,%]");
    default: return setFormat(ZaString());
  }
}

// Decides what becomes of a real's format when only its unit changes. Both units are needed, so
// callers pass the old one explicitly.
void ZaValueImpl::setFormatAfterConversionFromTheSameDataType(ZaValue::DataType type, ZaValue::UnitType from,
                                                             ZaValue::UnitType to) {
  if (type != ZaValue::kDouble || from == to) return;
  const auto special = [](ZaValue::UnitType u) { return u == ZaValue::kCurrency || u == ZaValue::kPercentage; };
  if (format.isEmpty()) {
    // An empty format stays empty for plain units; currency and percentage need one to show their
    // sign.
    if (special(to)) setFormatAfterConversionFromString(type, to);
    return;
  }
  // A currency or percentage format fits no other unit, so it is replaced whole whether the value
  // enters or leaves such a unit.
  if (special(from) || special(to)) return setFormatAfterConversionFromString(type, to);
  if (to != ZaValue::kAngle) return;
  std::wstring fmt = format.c_str();
  // Works on the local copy, which is then stored back. The flags are renewed by hand because
  // setFormat is not used here.
  extractFormatValue(fmt, L"%lu", 0);
  format = ZaString(fmt.c_str());
  resetFormatFlags();
}

namespace zavalue_convert {
/// Reads one, two or three numbers from `text` in the layout that `format`
/// gives them (selector bits 1 x, 2 y, 4 z).
bool convertPoint(const ZaString& text, const ZaString& format, int selector, ZaGePoint3d& out) {
  // The x bit is required; callers use 1 for a number, 3 for a 2D point and 7 for a 3D point.
  if (!(selector & 1)) return false;
  std::wstring fmt = format.c_str();
  const std::size_t lu = fmt.find(L"%lu");
  // Forces the number style and, below, the precision, so that a zero prints as "0.0", the text
  // searched for later. A format "%lu4%pr3" becomes "%lu2%pr1".
  if (lu != std::wstring::npos && lu + 3 < fmt.size()) fmt[lu + 3] = L'2';
  else if (lu == std::wstring::npos) fmt.insert(0, L"%lu2");
  const std::size_t pr = fmt.find(L"%pr");
  if (pr != std::wstring::npos && pr + 3 < fmt.size()) fmt[pr + 3] = L'1';
  else if (pr == std::wstring::npos) fmt += L"%pr1";
  ZaValue scratch;
  // The scratch value has as many zero coordinates as numbers are wanted. Printed in the adapted
  // format, it shows which prefix, separators and suffix surround them.
  if (selector & 2) (selector & 4) ? scratch.set(0.0, 0.0, 0.0) : scratch.set(0.0, 0.0);
  else scratch.set(0.0);
  // The format must follow set, since a change of data type empties it.
  scratch.setFormat(ZaString(fmt.c_str()));
  if (!scratch.convertTo(ZaValue::kString, ZaValue::kUnitless)) return false;
  std::wstring picture = ZaString(scratch).c_str();
  // Percent signs are doubled before the placeholders go in; the other way round, the sign in
  // "%lf" would be doubled as well. "0.0%" becomes "0.0%%" and then "%lf%%".
  replaceAll(picture, L"%", L"%%");
  replaceAll(picture, L"0.0", L"%lf");
  double v[3] = {0, 0, 0};
  const int want = (selector & 4) ? 3 : (selector & 2) ? 2 : 1;
  const int got = scanPicture(text.c_str(), picture, v, want);
  // A 3D point accepts two numbers and keeps z at 0; otherwise the count must match exactly.
  const bool ok = want == 3 ? got >= 2 : got == want;
  if (ok) out.set(v[0], v[1], v[2]);
  return ok;
}

/// Month, day and year from three numbers in any order; the search visits
/// all six arrangements by swapping neighbours.
ZaResult setDate(ZaArray<int> n, int order, int depth, ZaTimeStamp& stamp) {
  // The depth limit ends the recursion, which would otherwise go on swapping for numbers that form
  // no date.
  if (n.length() != 3 || order > 2 || depth > 4) return eInvalidInput;
  if (stamp.setDate(n[0], n[1], n[2]) == eOk) return eOk;
  const unsigned k = order == 2 ? 0u : unsigned(order);
  // Swaps alternate between the first and the last pair. For 2024, 5, 17 the first gives 5, 2024,
  // 17 and the second 5, 17, 2024, which is month, day, year.
  std::swap(n[k], n[k + 1]);
  return setDate(n, int(k) + 1, depth + 1, stamp);
}

bool parseDate(ZaValue& value, const ZaString& text) {
  std::wstring t = text.c_str();
  wchar_t sep = L'/';
  // The first of these characters found in the text wins, in this order, so "2024-05-17 10:00" is
  // split at "-" and not at the space. Without any of them "/" is assumed.
  for (wchar_t c : {L'.', L'-', L' '})
    if (t.find(c) != std::wstring::npos) {
      sep = c;
      break;
    }
  int nums[3] = {0, 0, 0}, count = 0;
  std::size_t at = 0;
  while (count < 3 && at < t.size()) {
    std::size_t end = at;
    while (end < t.size() && std::iswdigit(t[end])) ++end;
    if (end == at) break;
    // At most nine digits reach stol, which keeps the result within a 32-bit long.
    nums[count++] = std::int16_t(std::stol(t.substr(at, std::min<std::size_t>(end - at, 9))));
    if (end >= t.size() || t[end] != sep) break;
    at = end + 1;
  }
  if (count == 0) return false;
  int month = nums[0], day = nums[1], year = nums[2];
  // The locale decides ambiguous texts: 3/4/2024 is 3 April when the day comes first and 4 March
  // when the month does.
  switch (getLocaleDateOrder()) {
    case 1: day = nums[0], month = nums[1]; break;
    case 3: year = nums[0], month = nums[1], day = nums[2]; break;
    case 4: year = nums[0], day = nums[1], month = nums[2]; break;
    default: break;
  }
  ZaTimeStamp stamp;
  const bool direct = month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1;
  // If the locale's order gives no date, other orders are tried: 17/5/2024 under month-first still
  // becomes 17 May.
  if (!direct || stamp.setDate(month, day, year) != eOk) {
    ZaArray<int> all;
    for (int v : nums) all.append(v);
    // With fewer than three numbers one part is still 0, so the direct reading has failed already
    // and there is nothing to rearrange.
    if (count < 3 || setDate(all, 0, 0, stamp) != eOk) return false;
  }
  value.set(stamp);
  // Set after the date, since set(ZaTimeStamp) would leave the old text format in place.
  value.setFormat(L"%x");
  return true;
}
}  // namespace zavalue_convert

namespace zavalue_convert {
/// The value's text as formatting without a database gives it.
ZaString textOf(const ZaValue& v) { return v.format(v.getFormat(), ZaValue::kFormatOptionNone, nullptr); }

bool dateToString(ZaValue& v, ZaValueImpl* impl) {
  if (impl->dateBits() == -1) return false;
  std::wstring picture = impl->format.c_str();
  // Without a format the picture follows the same locale order that parseDate reads.
  if (picture.empty()) {
    switch (getLocaleDateOrder()) {
      case 0: case 2: picture = L"M/d/yyyy"; break;
      case 1: picture = L"d/M/yyyy"; break;
      case 3: picture = L"yyyy/M/d"; break;
      case 4: picture = L"yyyy/d/M"; break;
      default: break;
    }
  }
  ZaTimeStamp stamp;
  impl->getDate(stamp);
  ZaString text;
  if (!picture.empty()) stamp.strftime(ZaString(convertTimeFormat(picture).c_str()), text);
  v.set(text);
  return true;
}

bool fromText(ZaValue& v, ZaValueImpl* impl, ZaValue::DataType to, ZaValue::UnitType unit) {
  // A copy, because the setters below overwrite the datum it comes from.
  const ZaString text = impl->getString();
  ZaGePoint3d p;
  switch (to) {
    case ZaValue::kLong:
    case ZaValue::kDouble: {
      impl->unitType = unit;
      if (!convertPoint(text, impl->format, 1, p)) return false;
      // Longs are cut towards zero: "-2.7" gives -2.
      to == ZaValue::kLong ? v.set(int(std::trunc(p.x))) : v.set(p.x);
      impl->unitType = unit;
      // Must come after the setter, which empties the format when the type changes from text.
      impl->setFormatAfterConversionFromString(to, unit);
      return true;
    }
    case ZaValue::kPoint:
      if (!convertPoint(text, impl->format, 3, p)) return false;
      return v.set(p.x, p.y);
    case ZaValue::k3dPoint:
      if (!convertPoint(text, impl->format, 7, p)) return false;
      return v.set(p.x, p.y, p.z);
    case ZaValue::kDate: return parseDate(v, text);
    case ZaValue::kGeneral: impl->formattedValue = text; return true;
    default: return true;
  }
}

/// Longs, reals and points to text or general text.
bool toText(ZaValue& v, ZaValueImpl* impl, ZaValue::DataType to) {
  // Formatted before set, because set replaces both datum and format that the text depends on.
  const ZaString text = textOf(v);
  v.set(text);
  // General text holds the same string datum as kString; only the type label differs, and set has
  // just written kString.
  if (to == ZaValue::kGeneral) impl->dataType = ZaValue::kGeneral;
  return true;
}

bool toNumber(ZaValue& v, ZaValueImpl* impl, ZaValue::DataType to, ZaValue::UnitType unit, double x) {
  if (to == ZaValue::kLong) {
    v.set(int(std::trunc(x)));
    impl->unitType = unit;
  } else {
    v.set(x);
    // Called after the value is stored as a real, so the format is adapted for kDouble.
    v.setUnitType(unit);
    impl->unitType = unit;
  }
  return true;
}

// The number becomes x and the other coordinates are 0: 5 turns into (5, 0) or (5, 0, 0).
bool pointLike(ZaValue& v, ZaValue::DataType to, double x) {
  return to == ZaValue::kPoint ? v.set(x, 0.0) : v.set(x, 0.0, 0.0);
}

bool from3dPointToLong(ZaValue& v, ZaValueImpl* impl, ZaValue::UnitType unit) {
  std::wstring fmt = impl->format.c_str();
  // Taken out before set, which empties the format on the change of type.
  std::wstring taken = extractFormatSeparator(fmt, L"%ps", L"");
  const double x = impl->getPoint3d().x;
  v.set(int(std::trunc(x)));
  impl->unitType = unit;
  // The separator text is the only part of the point's format that the long keeps: "mm" comes back
  // as "%ps[mm]".
  if (!taken.empty()) impl->setFormat(ZaString((L"%ps[" + taken + L"]").c_str()));
  return true;
}
}  // namespace zavalue_convert

// Converts the value in place, choosing the route by its present type. Helpers get both the value
// and its implementation because they mix public setters with direct writes to unit and type.
bool ZaValue::convertTo(DataType to, UnitType unit, bool clearIfUnsupported) {
  using namespace zavalue_convert;
  ZaValueImpl* impl = m_pImpl;
  const DataType from = impl->dataType;
  if (from == to) {
    // Runs before the next line stores the new unit, as it compares the two.
    impl->setFormatAfterConversionFromTheSameDataType(from, impl->unitType, unit);
    if (to == kLong || to == kDouble) impl->unitType = unit;
    return true;
  }
  const bool numberTarget = to == kLong || to == kDouble;
  switch (from) {
    case kUnknown:
      // An unknown value has no datum to convert: it refuses text and otherwise just takes on the
      // new type.
      if (to == kString) return false;
      impl->dataType = to;
      impl->unitType = numberTarget ? unit : kUnitless;
      return true;
    case kLong:
    case kDouble: {
      // Read into a local first, since the helpers overwrite the datum.
      const double x = from == kLong ? double(impl->getInt32()) : impl->getDouble();
      if (to == kString || to == kGeneral) return toText(*this, impl, to);
      if (to == kPoint || to == k3dPoint) return pointLike(*this, to, x);
      if (numberTarget) return toNumber(*this, impl, to, unit, x);
      return false;
    }
    case kString: return fromText(*this, impl, to, unit);
    case kDate: {
      if (to == kString) return dateToString(*this, impl);
      ZaTimeStamp stamp;
      impl->getDate(stamp);
      const std::int64_t packed = impl->dateBits() == -1 ? -1 : stamp.packedValue();
      // Only the low 32 bits of the packed seconds fit: 4294967301 becomes 5, and -1 for "no date"
      // stays -1.
      if (to == kLong) return set(int(std::int32_t(std::uint32_t(std::uint64_t(packed))))), impl->unitType = unit, true;
      if (to == kDouble) return set(double(packed)), impl->unitType = unit, true;
      if (to == kGeneral) return toText(*this, impl, to);
      return to == kPoint || to == k3dPoint || to == kOpaque;
    }
    case kPoint:
    case k3dPoint: {
      const double x = from == kPoint ? impl->getPoint2d().x : impl->getPoint3d().x;
      if (to == kString || to == kGeneral) return toText(*this, impl, to);
      if (to == kLong && from == k3dPoint) return from3dPointToLong(*this, impl, unit);
      if (numberTarget) return toNumber(*this, impl, to, unit, x);
      // The source is a 2D point here, as equal types have returned above; z is filled with 0.
      if (to == k3dPoint) return set(x, impl->getPoint2d().y, 0.0);
      if (to == kPoint) {
        const ZaGePoint3d p = impl->getPoint3d();
        return set(p.x, p.y);
      }
      return false;
    }
    case kGeneral: {
      // General text is treated as a string for one nested call, which cannot come back to this
      // case. On failure the label is restored, and a target of kString simply keeps the new
      // label.
      impl->dataType = kString;
      const bool ok = convertTo(to, kUnitless, false);
      if (!ok) impl->dataType = kGeneral;
      return ok;
    }
    case kOpaque:
      // Opaque data has no text form. It is replaced by an empty string only if the caller allows
      // the loss, otherwise it stays as it is.
      if (to != kString || !clearIfUnsupported) return false;
      return set(ZaString());
    default: return false;
  }
}
