/*
 * Applies the header variables collected from a DXF file to the database. Each variable's name is
 * normalised, dropped if it is on one of the skip lists, tried against the variables with special
 * rules, and then looked up in a table generated from the database's own variable lists. A table
 * entry reads the current value, converts the file's text into it by type and stores it only if
 * the conversion succeeds. Records given by handle cannot be found yet, so they are queued on the
 * loader as resolvers. A rejected value or an unknown name gives a warning and the load goes on.
 */
#include "dwgio/dxf/ZaDbDxfHeaderVars.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"

namespace H = ZaDbFileLiterals::DxfHeader;

namespace zadxf_hdrin {

using IdSetter = void (*)(ZaDbDatabaseImpl&, const ZaDbObjectId&);

/// The outcome of one variable.
enum class Outcome { kSet, kRejected, kLater };

/// One variable record being applied.
struct Context {
  // Refers to the items of the variable being applied, so a context must not outlive that
  // variable.
  const ZaDxfRawItems& items;
  ZaDbDxfLoader* loader;
  const ZaDbCommonDxfFilerImpl* filer;
  /// Upper case, without "$" and trailing blanks.
  std::string name;
};

/// Sets a record-valued variable to the record of its handle once the
/// whole file is read.
class HandleResolver : public DxfLoadResolver {
 public:
  // `deferHandle` fills in all three fields before it queues the resolver; `resolve` uses them
  // unchecked.
  IdSetter set = nullptr;
  ZaDbHandle handle;
  ZaDbDatabase* db = nullptr;
  void resolve() override {
    ZaDbObjectId id = db->getZaDbObjectId(handle);
    // The id may exist with no object behind it, so both are tested; if either is missing, the
    // variable keeps its value.
    if (!id.isNull() && id->getObject()) set(*ZaDbDatabaseImpl::getImpl(db), id);
  }
};

// The result points into `text`, so the string must outlive it. One leading "+" is removed because
// `std::from_chars` does not accept it, while a "-" is left for it to read.
std::string_view trimmed(const std::string& text) {
  std::string_view view(text);
  while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t' || view.back() == '\r')) view.remove_suffix(1);
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  return view;
}

// The whole trimmed text must be a number: "12abc" is refused, and so is "1.5" for an integer. On
// failure `value` may already hold the part that was read, so callers must not use it then.
template <class N>
bool parseNumber(const ZaDxfRawItem& item, N& value, int base = 10) {
  std::string_view text = trimmed(item.value);
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<N>)
    r = std::from_chars(text.data(), text.data() + text.size(), value);
  else
    r = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  // `std::from_chars` also reads "inf" and "nan", which must not reach the database.
  if constexpr (std::is_floating_point_v<N>) return std::isfinite(value);
  return true;
}

Outcome fits(bool ok) { return ok ? Outcome::kSet : Outcome::kRejected; }

/// Types without a plain DXF value keep their value.
template <class T>
Outcome convert(const Context&, T&) {
  // The rejection also brings the "Invalid" warning from `applyOne`.
  return Outcome::kRejected;
}

// The number is read as `long long` and then checked against the target type, so 40000 for a
// 16-bit variable is rejected instead of wrapping to a negative value.
template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>)
Outcome convert(const Context& c, T& value) {
  long long number = 0;
  if (c.items.empty() || !parseNumber(c.items.front(), number)) return Outcome::kRejected;
  if constexpr (std::is_same_v<T, bool>) {
    // Any number other than 0 counts as true.
    value = number != 0;
  } else {
    using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    // For an enum this checks the range of its underlying type, not its enumerators, so a number
    // without an enumerator still gets through.
    if (number < (long long)std::numeric_limits<U>::min() || number > (long long)std::numeric_limits<U>::max())
      return Outcome::kRejected;
    value = static_cast<T>(number);
  }
  return Outcome::kSet;
}

/// Angles (group codes 50 to 59) are degrees in the file, radians in the
/// database.
template <>
Outcome convert(const Context& c, double& value) {
  if (c.items.empty() || !parseNumber(c.items.front(), value)) return Outcome::kRejected;
  // The group code of the item decides, not the variable: 90 under code 50 becomes 1.5708, while
  // under code 40 it stays 90.
  if (ZaDxfCode::_getType(c.items.front().code) == ZaDxfCode::kKindAngle) value = value * (zadxf::kPi / 180.0);
  return Outcome::kSet;
}

/// Coordinates in item order; at least two must be there, a missing z
/// (2D extents of old files) is 0.
bool coordinates(const Context& c, double* xyz, std::size_t count) {
  // Values are taken by position and their group codes are not looked at. The callers zero the
  // array first, which is what makes a missing z come out as 0.
  if (c.items.size() < 2) return false;
  for (std::size_t i = 0; i < count && i < c.items.size(); ++i)
    if (!parseNumber(c.items[i], xyz[i])) return false;
  return true;
}

template <>
Outcome convert(const Context& c, ZaGePoint3d& value) {
  double xyz[3] = {};
  if (!coordinates(c, xyz, 3)) return Outcome::kRejected;
  value.set(xyz[0], xyz[1], xyz[2]);
  return Outcome::kSet;
}

template <>
Outcome convert(const Context& c, ZaGeVector3d& value) {
  double xyz[3] = {};
  if (!coordinates(c, xyz, 3)) return Outcome::kRejected;
  value.set(xyz[0], xyz[1], xyz[2]);
  return Outcome::kSet;
}

template <>
Outcome convert(const Context& c, ZaGePoint2d& value) {
  double xy[2] = {};
  if (!coordinates(c, xy, 2)) return Outcome::kRejected;
  value.set(xy[0], xy[1]);
  return Outcome::kSet;
}

template <>
Outcome convert(const Context& c, ZaString& value) {
  if (c.items.empty()) return Outcome::kRejected;
  // The raw bytes go to the filer to be decoded, and they are not trimmed, so blanks in a text
  // value are kept.
  const std::string& text = c.items.front().value;
  value = c.filer->decodeText(text.data(), int(text.size()));
  return Outcome::kSet;
}

/// A Julian day with the time of day as its fraction; a negative value
/// gives the zero stamp. TDCREATE and TDUPDATE are local times.
template <>
Outcome convert(const Context& c, ZaDbDate& value) {
  double julian = 0;
  // The upper limit is 2 to the power 32, because the day is cast to an unsigned 32-bit number
  // below and a larger double would make that cast undefined.
  if (c.items.empty() || !parseNumber(c.items.front(), julian) || julian >= 4294967296.0) return Outcome::kRejected;
  value = ZaDbDate();
  if (julian < 0) return Outcome::kSet;
  double day = std::floor(julian);
  // For 2451545.5 the day is 2451545 and the fraction gives 43200000 milliseconds, which is noon
  // on the Julian count. A fraction just under 1 could round up to 86400000, a full day, so it is
  // held at the last millisecond.
  double msecs = std::min(std::round((julian - day) * 86400000.0), 86399999.0);
  value.timeStamp().setJulianDate(std::uint32_t(day), std::uint32_t(msecs));
  if (c.name == H::kLocalCreate || c.name == H::kLocalUpdate) value.timeStamp().localToUniversal();
  return Outcome::kSet;
}

/// An index colour: 0 to 256 for the current colours, up to 257 (none)
/// for the dimension colours.
template <>
Outcome convert(const Context& c, ZaCmColor& value) {
  long long index = 0;
  // The name is compared in upper case without "$", as `fileName` leaves it.
  bool current = c.name == H::kCurrentColor || c.name == H::kInterferenceColor;
  if (c.items.empty() || !parseNumber(c.items.front(), index) || index < 0 || index > (current ? 256 : 257))
    return Outcome::kRejected;
  value.setColorIndex(std::int16_t(index));
  return Outcome::kSet;
}

// Tells a handle from a name by the group code alone, since the text cannot: "A1" could be either.
bool isHandleCode(int code) { return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481; }

/// A record given by handle is set when the load ends; one given by name
/// ($CLAYER, $TEXTSTYLE, $UCSNAME, ...) is looked up in its table once the
/// sections are read (the loader's header resolution).
Outcome deferHandle(const Context& c, IdSetter set) {
  // `kLater` gives no warning, so a variable without items is passed over quietly as well.
  if (c.items.empty() || !isHandleCode(c.items.front().code)) return Outcome::kLater;
  std::uint64_t value = 0;
  // Handles are hexadecimal: "1F" is handle 31.
  if (!parseNumber(c.items.front(), value, 16)) return Outcome::kRejected;
  // Handle 0 refers to no object, so nothing is queued and the database keeps its current id.
  if (value == 0 || !c.loader || !c.loader->database()) return Outcome::kLater;
  auto resolver = ZaRxObjectImpl<HandleResolver>::createObject();
  resolver->set = set;
  resolver->handle = ZaDbHandle(value);
  resolver->db = c.loader->database();
  c.loader->addResolver(resolver.get());
  return Outcome::kLater;
}

// For a record id `get` goes unused and `set` is kept as a plain function pointer until the load
// ends, so the setter lambdas must not capture anything. Other types are converted in a copy of
// the current value, and a rejected variable therefore leaves the database as it was.
template <class T, class Get, class Set>
Outcome apply(ZaDbDatabaseImpl& db, const Context& c, Get get, Set set) {
  if constexpr (std::is_same_v<T, ZaDbObjectId>) {
    return deferHandle(c, set);
  } else {
    T value = get(db);
    Outcome outcome = convert(c, value);
    if (outcome == Outcome::kSet) set(db, value);
    return outcome;
  }
}

using Setter = Outcome (*)(ZaDbDatabaseImpl&, const Context&);
// The name is compared without regard to case, because the dimension entries take theirs from the
// getter's spelling.
struct Entry {
  const char* name;
  Setter set;
};

// The variable name N serves three times: as the entry's text and as the ending of the getter and
// setter names. A variable added to the database's list gets its entry here with no further code,
// provided `convert` handles its type.
#define ZADXF_HDRIN_VAR(T, N, imp, met, kind, F, ...)                                                                \
  {#N, [](ZaDbDatabaseImpl& db, const Context& c) {                                                            \
     return apply<T>(                                                                                           \
         db, c, [](const ZaDbDatabaseImpl& d) { return d.get##N(); }, [](ZaDbDatabaseImpl& d, const T& v) { d.set##N(v); }); \
   }},
// Dimension variables have a getter that is the bare variable name and a setter spelled
// separately, so the list passes both.
#define ZADXF_HDRIN_DIM(T, get, Set, imp, met, kind, F)                                                        \
  {#get, [](ZaDbDatabaseImpl& db, const Context& c) {                                                          \
     return apply<T>(                                                                                           \
         db, c, [](const ZaDbDatabaseImpl& d) { return d.get(); }, [](ZaDbDatabaseImpl& d, const T& v) { d.set##Set(v); }); \
   }},
const Entry kEntries[] = {
    ZA_DB_HEADER_VARS(ZADXF_HDRIN_VAR) ZA_DB_DIMENSION_VARS(ZADXF_HDRIN_DIM)
    {H::kDimFit, [](ZaDbDatabaseImpl& db, const Context& c) {
       return apply<std::int16_t>(db, c, [](const ZaDbDatabaseImpl& d) { return d.dimfit(); },
                                  [](ZaDbDatabaseImpl& d, const std::int16_t& v) { d.setDimfit(v); });
     }},
    {H::kDimUnit, [](ZaDbDatabaseImpl& db, const Context& c) {
       return apply<std::int16_t>(db, c, [](const ZaDbDatabaseImpl& d) { return d.dimunit(); },
                                  [](ZaDbDatabaseImpl& d, const std::int16_t& v) { d.setDimunit(v); });
     }},
};
#undef ZADXF_HDRIN_VAR
#undef ZADXF_HDRIN_DIM

// The comparison is exact, so the lists must be in upper case without "$" to match a normalised
// name.
template <class List>
bool listed(const List& list, const std::string& name) {
  return std::any_of(std::begin(list), std::end(list), [&](const char* n) { return name == n; });
}

// The name is taken by value because an alias replaces it. The loop does not stop at a match, so a
// replaced name can match a later alias row in turn.
const Entry* find(std::string name) {
  for (const auto& alias : H::kAliases)
    if (name == alias[0]) name = alias[1];
  for (const Entry& entry : kEntries)
    if (::strcasecmp(entry.name, name.c_str()) == 0) return &entry;
  return nullptr;
}

/// Values with their own rules; false when the variable is not one of them.
bool applySpecial(ZaDbDatabaseImpl& db, const Context& c, Outcome& outcome) {
  if (c.name == H::kMeasurement) {
    // Starts at -1 so that only a number really read from the file can pass the test for 0 or 1.
    long long value = -1;
    if (!c.items.empty() && parseNumber(c.items.front(), value) && (value == 0 || value == 1))
      db.setMEASUREMENT(value ? ZaDb::kMetric : ZaDb::kEnglish);
    outcome = Outcome::kLater;  // other values are passed over without a note
    return true;
  }
  if (c.name == H::kInterferenceColor) {
    ZaCmColor color = db.getINTERFERECOLOR();
    // The outcome of the conversion is used only here: an invalid colour is dropped without a
    // warning, unlike one that goes through the table.
    if (convert(c, color) == Outcome::kSet) db.setINTERFERECOLOR(color);
    outcome = Outcome::kLater;
    return true;
  }
  if (c.name == H::kCodePage) {
    ZaCodePageId cp = CP_UNDEFINED;
    // The description is trimmed and copied into a string of its own because `c_str` needs a
    // terminated text, which a view does not promise.
    bool known = !c.items.empty() &&
                 ZaCharMapper::codepageDescToId(ZaString(std::string(trimmed(c.items.front().value)).c_str()), cp) == eOk;
    // A description that maps to an id below 2 is treated as unknown, so the drawing keeps its
    // code page and the variable is reported as invalid.
    known = known && int(cp) >= 2;
    if (known) db.setDWGCODEPAGE(std::int32_t(cp));
    outcome = fits(known);
    return true;
  }
  return false;
}

// Turns "$clayer " into "CLAYER". The cast to `unsigned char` matters because `std::toupper` is
// undefined for negative values, which bytes above 127 can be as plain `char`.
std::string fileName(const std::string& name) {
  std::string text(trimmed(name));
  if (!text.empty() && text.front() == '$') text.erase(0, 1);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  return text;
}

void applyOne(ZaDbDatabaseImpl& db, ZaDbDxfLoader& loader, const ZaDbDxfContents::HeaderVar& var) {
  Context c{var.items, &loader, loader.filer(), fileName(var.name)};
  // Names on these two lists are left alone without a warning; this has to come before the lookup,
  // which would report any it does not find as unknown.
  if (listed(H::kIgnored, c.name) || listed(H::kKept, c.name)) return;
  Outcome outcome = Outcome::kLater;
  // The special rules see the name before aliases are replaced, since only `find` does that.
  if (!applySpecial(db, c, outcome)) {
    const Entry* entry = find(c.name);
    if (!entry) {
      loader.warning(ZaString(("Database header: Unknown System Variable " + var.name).c_str()));
      return;
    }
    outcome = entry->set(db, c);
  }
  // `kLater` is silent: it covers queued handles, records given by name and special values that
  // were passed over.
  if (outcome == Outcome::kRejected)
    loader.warning(ZaString(("Database header: System Variable \"" + var.name + "\" - Invalid").c_str()));
}

}  // namespace zadxf_hdrin

// Does nothing without a database or a filer; the filer is needed to decode text values. Variables
// are applied in file order, so when a plain value occurs twice the last valid one stays.
void zadbDxfApplyHeader(ZaDbDxfLoader& loader) {
  if (!loader.database() || !loader.filer()) return;
  ZaDbDatabaseImpl& db = *ZaDbDatabaseImpl::getImpl(loader.database());
  for (const ZaDbDxfContents::HeaderVar& var : loader.contents().header) zadxf_hdrin::applyOne(db, loader, var);
}
