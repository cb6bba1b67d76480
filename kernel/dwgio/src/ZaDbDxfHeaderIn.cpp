/*
 * Applies the header variables of parsed DXF contents to a ZaDbHeaderVariables object. Each
 * variable is looked up by name in a table generated from the ZA_DB_HEADER_VARS list, and the
 * entry found runs a setter for that variable's type. The setter fetches the current value, lets
 * the matching convert overload replace it from the raw items, and stores it only when the
 * conversion succeeds. An unknown name or unreadable value therefore leaves the variable as it was
 * and is not counted.
 */
#include "ZaDbDxfHeaderIn.h"

#include <strings.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "ZaDbDxfLoader.h"
#include "ZaDbHeaderVariables.h"

namespace zadxf_hdrin {

/// The value text without surrounding blanks.
std::string_view trimmed(const std::string& text) {
  std::string_view view(text);
  while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t' || view.back() == '\r')) view.remove_suffix(1);
  // The view borrows the characters of `text`, so the item has to outlive it.
  return view;
}

bool toDouble(const ZaDxfRawItem& item, double& value) {
  std::string_view text = trimmed(item.value);
  // from_chars does not accept a leading plus sign, so it is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan", which
  // isfinite turns down.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool toInteger(const ZaDxfRawItem& item, long long& value) {
  std::string_view text = trimmed(item.value);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for long long sets ec, and "1.0" stops at the point; both count as
  // unreadable.
  return ec == std::errc() && end == text.data() + text.size();
}

/// The decoding context of one header read.
struct Context {
  // Both members are references, so a Context is good only while the items and the filer live; the
  // setters use it within one call.
  const ZaDxfRawItems& items;
  const ZaDbCommonDxfFilerImpl& filer;
};

/// Types that DXF does not carry as a plain value here (ids named by
/// record name, transparencies) keep their value.
template <class T>
bool convert(const Context&, T&) {
  return false;
}

template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>)
bool convert(const Context& c, T& value) {
  long long number = 0;
  if (c.items.empty() || !toInteger(c.items.front(), number)) return false;
  // For a bool, any nonzero integer means true, with no range check.
  if constexpr (std::is_same_v<T, bool>) {
    value = number != 0;
  } else {
    using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    // The range is tested before the cast, so 40000 for a 16-bit signed type is refused rather
    // than wrapped to -25536. An enum is checked against its underlying type only, not against its
    // enumerators. The trait is chosen first and its ::type taken afterwards, because
    // underlying_type has no type for a plain integer.
    if (number < (long long)std::numeric_limits<U>::min() || number > (long long)std::numeric_limits<U>::max())
      return false;
    value = static_cast<T>(number);
  }
  return true;
}

template <>
bool convert(const Context& c, double& value) {
  return !c.items.empty() && toDouble(c.items.front(), value);
}

/// Coordinates in item order; `needed` of them must be there, the rest
/// (a 2D point where a 3D point is due) stay 0.
bool coordinates(const Context& c, double* xyz, std::size_t count, std::size_t needed) {
  // Items beyond `count` are ignored, but an optional coordinate that is present and unreadable
  // still fails the whole value.
  if (c.items.size() < needed) return false;
  for (std::size_t i = 0; i < count && i < c.items.size(); ++i)
    if (!toDouble(c.items[i], xyz[i])) return false;
  return true;
}

template <>
bool convert(const Context& c, ZaGePoint3d& value) {
  double xyz[3] = {};
  if (!coordinates(c, xyz, 3, 2)) return false;
  // The value is set only after the coordinates have been read, so a failure never leaves half a
  // point.
  value.set(xyz[0], xyz[1], xyz[2]);
  return true;
}

template <>
bool convert(const Context& c, ZaGeVector3d& value) {
  double xyz[3] = {};
  if (!coordinates(c, xyz, 3, 2)) return false;
  value.set(xyz[0], xyz[1], xyz[2]);
  return true;
}

template <>
bool convert(const Context& c, ZaGePoint2d& value) {
  double xy[2] = {};
  if (!coordinates(c, xy, 2, 2)) return false;
  value.set(xy[0], xy[1]);
  return true;
}

template <>
bool convert(const Context& c, ZaString& value) {
  if (c.items.empty()) return false;
  const std::string& text = c.items.front().value;
  // The text is passed on untrimmed, unlike the numbers, since blanks can belong to a string.
  value = c.filer.decodeText(text.data(), int(text.size()));
  return true;
}

/// A date is a Julian day with the time of day as its fraction.
template <>
bool convert(const Context& c, ZaDbDate& value) {
  double julian = 0;
  // 4294967295 is the largest 32-bit unsigned number, so the cast of the day below stays in range.
  if (c.items.empty() || !toDouble(c.items.front(), julian) || julian < 0 || julian > 4294967295.0) return false;
  double day = std::floor(julian);
  // 2451545.5 gives day 2451545 and 43200000 milliseconds. A fraction just under 1 could round up
  // to 86400000, a full day, so the result is capped one millisecond below it.
  double msecs = std::min(std::round((julian - day) * 86400000.0), 86399999.0);
  value.timeStamp().setJulianDate(std::uint32_t(day), std::uint32_t(msecs));
  return true;
}

template <>
bool convert(const Context& c, ZaCmColor& value) {
  long long index = 0;
  // An index outside 0 to 257 leaves the color unchanged.
  if (c.items.empty() || !toInteger(c.items.front(), index) || index < 0 || index > 257) return false;
  value.setColorIndex(std::int16_t(index));
  return true;
}

using Setter = bool (*)(ZaDbHeaderVariables&, const Context&);
struct Entry {
  const char* name;
  Setter set;
};

// Makes one table entry for each variable in the list. Only the type T and the name N are used;
// the other parameters are there to match the list's shape. The lambda captures nothing, which
// lets it convert to the plain function pointer Setter.
#define ZADXF_HDRIN_ENTRY(T, N, imp, met, kind, F)          \
  {#N, [](ZaDbHeaderVariables& vars, const Context& c) {    \
     T value = vars.get##N();                               \
     if (!convert(c, value)) return false;                  \
     vars.set##N(value);                                    \
     return true;                                           \
   }},
const Entry kEntries[] = {ZA_DB_HEADER_VARS(ZADXF_HDRIN_ENTRY)};
#undef ZADXF_HDRIN_ENTRY

// One leading "$" is skipped and case is ignored, so "$Abc" and "ABC" find the same entry. The
// result points into the static table, or is null for an unknown name.
const Entry* find(const std::string& fileName) {
  const char* name = fileName.c_str();
  if (*name == '$') ++name;
  for (const Entry& entry : kEntries)
    if (::strcasecmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

}  // namespace zadxf_hdrin

int zadbDxfApplyHeader(ZaDbHeaderVariables& vars, const ZaDbDxfContents& contents,
                       const ZaDbCommonDxfFilerImpl& filer) {
  using namespace zadxf_hdrin;
  int count = 0;
  for (const ZaDbDxfContents::HeaderVar& var : contents.header) {
    const Entry* entry = find(var.name);
    // Variables are applied in file order, so when a name occurs twice the last readable value
    // stays, and both are counted.
    if (entry && entry->set(vars, Context{var.items, filer})) ++count;
  }
  return count;
}
