// Arrowhead lookups and the dimension-setting conversions.
#include "database/sysvars/ZaDmUtil.h"

#include <atomic>

#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaMutexPool.h"

namespace {
// Each name here starts with an underscore; isBuiltInArrow relies on that when it skips the first
// character.
constexpr const wchar_t* kZaDmBuiltInArrows[] = {
    L"_None",      L"_Closed",   L"_Dot",       L"_ClosedBlank", L"_Oblique",    L"_ArchTick", L"_Open",
    L"_Origin",    L"_Origin2",  L"_Open90",    L"_Open30",      L"_DotBlank",   L"_DotSmall", L"_BoxFilled",
    L"_BoxBlank",  L"_DatumFilled", L"_DatumBlank", L"_Integral", L"_Small"};
// These are kept without the underscore, since isZeroLengthArrow strips it from the name before
// comparing.
constexpr const wchar_t* kZaDmZeroLengthArrows[] = {L"None", L"Oblique", L"ArchTick", L"DotSmall", L"Integral",
                                                     L"Small"};

ZaString zaDmWithoutUnderscore(const ZaString& s) { return s.getLength() > 0 && s[0] == L'_' ? s.mid(1) : s; }
}  // namespace

// An empty name and "." mean no block and give a null id, as does a name that is not found.
ZaDbObjectId ZaDmUtil::findArrowId(const ZaString& name, const ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  if (name.isEmpty() || name == ZaString(L".")) return ZaDbObjectId();
  ZaDbDatabase* d = const_cast<ZaDbDatabase*>(db);
  ZaDbObjectId id = d->blockIdOf(name);
  // The name as given wins: "Dot" finds a block called "Dot" first and tries "_Dot" only if there
  // is none. A name that already has the underscore is not tried again.
  if (id.isNull() && name[0] != L'_') id = d->blockIdOf(ZaString(L"_") + name);
  return id;
}

namespace {
// Atomic, so that the creator can be installed on one thread while getArrowId reads it on another.
std::atomic<ZaDmUtil::ArrowHeadCreator> g_zaDmArrowHeadCreator{nullptr};
}  // namespace

void ZaDmUtil::setArrowHeadCreator(ArrowHeadCreator creator) { g_zaDmArrowHeadCreator = creator; }

// A missing built-in arrowhead block is made by the entities module's
// creator; the block table's pool lock is taken once the block table exists.
ZaDbObjectId ZaDmUtil::getArrowId(const ZaString& name, ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  // Taken before the lookup and held until the creator returns, so that finding no block and
  // making one happen under the same lock.
  ZaMutexAutoLockPtr lock(db, db);
  ZaDbObjectId id = findArrowId(name, db);
  // Copied once, so the null test and the call below use the same pointer even if the creator is
  // replaced meanwhile.
  ArrowHeadCreator creator = g_zaDmArrowHeadCreator;
  // findArrowId also returns null for an empty name and ".", so both are excluded again here;
  // otherwise the creator would be asked for a block of that name.
  if (id.isNull() && creator && !name.isEmpty() && name != ZaString(L".")) id = creator(db, name);
  return id;
}

// The database comes from the id itself. A block "_Dot" is returned as "Dot", a form that
// findArrowId can resolve again.
ZaString ZaDmUtil::arrowName(const ZaDbObjectId& id) {
  ZaDbDatabase* db = id.database();
  if (id.isNull() || !db) return ZaString();
  return zaDmWithoutUnderscore(db->symbolNameOf(id));
}

// Matches with or without the underscore and in any case, so "_Dot" and "dot" both count.
bool ZaDmUtil::isBuiltInArrow(const ZaString& name) {
  for (const wchar_t* a : kZaDmBuiltInArrows)
    if (name.iCompare(a) == 0 || name.iCompare(a + 1) == 0) return true;
  return false;
}

// Compares the bare name: everything up to the last bar, then up to the last dollar sign, then one
// underscore is removed. "plan|_Oblique" and "plan$0$_Oblique" both become "Oblique" and match,
// while "_Dot" becomes "Dot" and does not.
bool ZaDmUtil::isZeroLengthArrow(const ZaString& name) {
  ZaString s = name;
  int bar = s.reverseFind(L'|');
  if (bar >= 0) s = s.mid(bar + 1);
  int dollar = s.reverseFind(L'$');
  if (dollar >= 0) s = s.mid(dollar + 1);
  s = zaDmWithoutUnderscore(s);
  for (const wchar_t* a : kZaDmZeroLengthArrows)
    if (s.iCompare(a) == 0) return true;
  return false;
}

// Uses the same values as ZaDimensionInfo::dimfit, so the two tables must change together. atfit
// counts only while tmove is 0: 2 and 0 give 2, but 2 and 1 give 4.
int ZaDmUtil::dimfit(int atfit, int tmove) {
  static constexpr int kTable[3][4] = {{0, 1, 2, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}};
  if (atfit < 0 || atfit > 3 || tmove < 0 || tmove > 2) return 3;
  return kTable[tmove][atfit];
}

// Fits 4 and 5 differ only in dimtmove, so both give 3 here, as does a fit out of range.
int ZaDmUtil::dimatfit(int fit) {
  static constexpr int kTable[] = {0, 1, 2, 3, 3, 3};
  return fit < 0 || fit > 5 ? 3 : kTable[fit];
}

int ZaDmUtil::dimtmove(int fit) {
  static constexpr int kTable[] = {0, 0, 0, 0, 1, 2};
  return fit < 0 || fit > 5 ? 0 : kTable[fit];
}

// frac matters only for lunit 4 and 5: lunit 4 gives 6 with frac 2, and 4 with frac 0 or 1.
int ZaDmUtil::dimunit(int lunit, int frac) {
  static constexpr int kTable[3][6] = {{1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 5, 8}, {1, 2, 3, 6, 7, 8}};
  if (lunit < 1 || lunit > 6 || frac < 0 || frac > 2) return 2;
  return kTable[frac][lunit - 1];
}

// The reverse for lunit: units 4 and 6 both give 4, and dimfrac tells them apart with 0 and 2.
int ZaDmUtil::dimlunit(int unit) {
  static constexpr int kTable[] = {1, 2, 3, 4, 5, 4, 5, 6};
  return unit < 1 || unit > 8 ? 2 : kTable[unit - 1];
}

// An unknown unit gives 2 here and 2 from dimlunit, a pair that dimunit turns into unit 2.
int ZaDmUtil::dimfrac(int unit) {
  static constexpr int kTable[] = {0, 0, 0, 0, 0, 2, 2, 0};
  return unit < 1 || unit > 8 ? 2 : kTable[unit - 1];
}
