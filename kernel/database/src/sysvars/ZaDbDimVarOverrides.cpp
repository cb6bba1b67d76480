// Per-object dimension variable overrides in extended data, the lookups by
// group code and the typed family of getters, setters and flags.
#include "database/sysvars/ZaDbDimVarOverrides.h"

#include <functional>
#include <utility>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "sysvars/ZaDbSysVarDimChecks.h"
#include "sysvars/ZaDbSysVarValRef.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/object/ZaResBuf.h"

namespace zadb_dimvar {
// A null item is no brace, so callers can pass the end of a chain.
bool isBrace(const ZaResBuf* rb, const wchar_t* brace) {
  return rb && rb->restype() == 1002 && rb->getString() == brace;
}

// The "{" item of the group in an application's chain, or null.
ZaSmartPtr<ZaResBuf> findOpen(const ZaSmartPtr<ZaResBuf>& chain) {
  for (ZaSmartPtr<ZaResBuf> rb = chain; !rb.isNull(); rb = rb->next())
    if (isBrace(rb.get(), ZaDbFileLiterals::kDimOverrideOpen)) return rb;
  return ZaSmartPtr<ZaResBuf>();
}

// The fill function runs before this returns, so it may capture its value by reference, as
// textItem and handleItem do.
ZaSmartPtr<ZaResBuf> item(int code, const std::function<void(ZaResBuf&)>& fill) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  fill(*rb);
  return rb;
}
ZaSmartPtr<ZaResBuf> int16Item(std::int16_t v) {
  return item(1070, [v](ZaResBuf& r) { r.setInt16(v); });
}
ZaSmartPtr<ZaResBuf> realItem(double v) {
  return item(1040, [v](ZaResBuf& r) { r.setDouble(v); });
}
ZaSmartPtr<ZaResBuf> textItem(const ZaString& v) {
  return item(1000, [&v](ZaResBuf& r) { r.setString(v); });
}
// An object id is stored in extended data as its handle, which getObjectId with a database turns
// back into an id.
ZaSmartPtr<ZaResBuf> handleItem(const ZaDbObjectId& v) {
  return item(1005, [&v](ZaResBuf& r) { r.setHandle(v.getNonForwardedHandle()); });
}

// The dimension variables of the dimension style record `styleId` opens;
// null for an id of no (or an erased) record or of another kind.
const ZaDimensionInfo* styleInfo(const ZaDbObjectId& styleId, ZaSmartPtr<ZaDbObject>& holder) {
  // The returned pointer points into the record that the holder keeps, so the caller has to keep
  // the holder for as long as it uses the variables.
  if (styleId.isNull()) return nullptr;
  if (styleId.openObject(holder, ZaDb::kForRead, false) != eOk || holder.isNull()) return nullptr;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(holder.get());
  return style.isNull() ? nullptr : &style->dimStyleImpl()->m_vars;
}

// The style's database comes first; the object's is asked only when the style id is null.
ZaDbDatabase* databaseOf(const ZaDbObjectId& styleId, const ZaDbObject* object) {
  if (!styleId.isNull()) return styleId.database();
  return object ? object->database() : nullptr;
}

void warnUnreadable(ZaDbDatabase* db, const ZaDbObject* object) {
  ZaSmartPtr<ZaDbHostAppServices> host = ZaDbHostAppServices::cast(db->appServices());
  // Without the full host services the warning is dropped and the caller goes on with its default.
  if (!host.isNull()) host->warning(eInvalidDimStyleResBufData, object ? object->objectId() : ZaDbObjectId());
}

// The effective value: the override or the style's, else the default of the
// drawing's measurement system (reported when a database is known).
template <class T>
T effective(const ZaDbObjectId& styleId, const ZaDbObject* object, int code, const T& imperial, const T& metric) {
  ZaDbDatabase* db = databaseOf(styleId, object);
  // This lookup already falls back from the override to the style. A value found but not
  // convertible goes straight to the default, so an unreadable override does not bring back the
  // style's value.
  ZaSmartPtr<ZaResBuf> value = getDimVar(styleId, code, object);
  if (!value.isNull()) {
    try {
      return ZaVarValRef(value.get(), db);
    } catch (const ZaError_InvalidResBuf&) {
    }
  }
  // Without a database there is neither a host to warn nor a measurement system to ask, so the
  // imperial default is taken.
  if (!db) return imperial;
  warnUnreadable(db, object);
  return db->getMEASUREMENT() == ZaDb::kMetric ? metric : imperial;
}

// The arrow block: the override by id, else by name, else the style's.
ZaDbObjectId arrowBlock(const ZaDbObjectId& styleId, const ZaDbObject* object, int code) {
  ZaDbDatabase* db = databaseOf(styleId, object);
  // The object's override by id outranks an override by name, so the order of these lookups
  // decides which arrow shows.
  ZaSmartPtr<ZaResBuf> value = getVarFromDbDimension(code, object);
  if (!value.isNull()) return value->getObjectId(db);
  // The name codes lie 337 below the id codes: 342 gives 5, 343 gives 6 and 344 gives 7.
  value = getVarFromDbDimension(code - 337, object);
  if (!value.isNull()) return ZaDmUtil::getArrowId(value->getString(), db);
  value = getDimVarFromStyle(styleId, code, db);
  return value.isNull() ? ZaDbObjectId() : value->getObjectId(db);
}

// Both sets are built once, on first use, and shared after that. They must stay const, as
// effective and the typed getters read their defaults from them.
const ZaDimensionInfo& defaults(bool metric) {
  static const ZaDimensionInfo imperialInfo;
  static const ZaDimensionInfo metricInfo = [] {
    ZaDimensionInfo info;
    info.setDefaultVar(ZaDb::kMetric);
    return info;
  }();
  return metric ? metricInfo : imperialInfo;
}
}  // namespace zadb_dimvar

// The group is a run of pairs, a 1070 item with the code and then the value. For the items 1070:
// 40, 1040: 2.0 a search for 40 returns the 1040 item. The result is the chain's own node, not a
// copy.
ZaSmartPtr<ZaResBuf> findDimOverride(const ZaResBuf* open, int code) {
  if (!zadb_dimvar::isBrace(open, ZaDbFileLiterals::kDimOverrideOpen)) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> cur = open->next();
  // A code without a value after it ends the search as well, so the two steps at the loop's end
  // cannot run past the chain.
  while (!cur.isNull() && !cur->next().isNull() && !zadb_dimvar::isBrace(cur.get(), ZaDbFileLiterals::kDimOverrideClose)) {
    // Something other than a code where a code belongs means the pairs are out of step, so the
    // search gives up.
    if (cur->restype() != 1070) return ZaSmartPtr<ZaResBuf>();
    if (cur->getInt16() == code) return cur->next();
    // Stepping by two keeps a 1070 item that is a value from being taken for a code.
    cur = cur->next()->next();
  }
  return ZaSmartPtr<ZaResBuf>();
}

namespace zadb_dimvar {
// The innermost live snapshot of this thread. Each snapshot remembers the one before it, so
// together they form a stack.
thread_local const ZaDbDimOverrideSnapshot* t_snapshot = nullptr;
}  // namespace zadb_dimvar

// While it is the innermost one, getDimVar answers for its object from the group found here and
// does not fetch the extended data for each code. Overrides stored on the object later should not
// be expected from it.
ZaDbDimOverrideSnapshot::ZaDbDimOverrideSnapshot(const ZaDbObject* object)
    : m_object(object), m_outer(zadb_dimvar::t_snapshot) {
  if (object) m_open = zadb_dimvar::findOpen(object->xData(ZaDbFileLiterals::kRegAppAcad));
  zadb_dimvar::t_snapshot = this;
}

// Restores the snapshot that was current at construction, so nested snapshots have to end in
// reverse order and on the thread that made them.
ZaDbDimOverrideSnapshot::~ZaDbDimOverrideSnapshot() { zadb_dimvar::t_snapshot = m_outer; }

ZaSmartPtr<ZaResBuf> getDimVar(const ZaDbObject* object, int code) {
  if (!object) return ZaSmartPtr<ZaResBuf>();
  const ZaDbDimOverrideSnapshot* snapshot = zadb_dimvar::t_snapshot;
  // Only the innermost snapshot is compared. For another object the extended data is read afresh.
  if (snapshot && snapshot->m_object == object)
    return snapshot->m_open.isNull() ? snapshot->m_open : findDimOverride(snapshot->m_open.get(), code);
  ZaSmartPtr<ZaResBuf> open = zadb_dimvar::findOpen(object->xData(ZaDbFileLiterals::kRegAppAcad));
  return open.isNull() ? open : findDimOverride(open.get(), code);
}

// The same lookup as getDimVar with the arguments turned round: the override alone, with no
// fallback to a style.
ZaSmartPtr<ZaResBuf> getVarFromDbDimension(int code, const ZaDbObject* object) { return getDimVar(object, code); }

// The override wins, then the style. The database for the fallback to the standard style comes
// from the object, so without an object just the given style is asked.
ZaSmartPtr<ZaResBuf> getDimVar(const ZaDbObjectId& styleId, int code, const ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> value = getDimVar(object, code);
  if (!value.isNull()) return value;
  return getDimVarFromStyle(styleId, code, object ? object->database() : nullptr);
}

namespace zadb_dimvar {
/// The drawing's standard dimension style (the first of its table), opened
/// into `holder`. A drawing whose table holds no style throws the open
/// error of a null id; one without the table (made with the core classes
/// only) has none to ask, so that its variables take the defaults.
const ZaDimensionInfo* standardStyleInfo(ZaDbDatabase* db, ZaSmartPtr<ZaDbObject>& holder) {
  if (db->getDimStyleTableId().isNull()) return nullptr;
  holder = db->getDimStyleStandardId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(holder.get());
  return style.isNull() ? nullptr : &style->dimStyleImpl()->m_vars;
}
}  // namespace zadb_dimvar

// The holder keeps the opened style alive until the item has been made from its variables. With
// neither a usable style nor a database the result is null.
ZaSmartPtr<ZaResBuf> getDimVarFromStyle(const ZaDbObjectId& styleId, int code, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> holder;
  const ZaDimensionInfo* info = zadb_dimvar::styleInfo(styleId, holder);
  if (!info && db) info = zadb_dimvar::standardStyleInfo(db, holder);
  return info ? zaDbDimInfoGetByDxfCode(*info, code) : ZaSmartPtr<ZaResBuf>();
}

namespace zadb_dimvar {
/// The value of `item` as the variable of `code` holds it; false for an
/// item of the wrong kind.
bool itemValue(const ZaDbDimVarDesc& var, const ZaResBuf* item, ZaDbDatabase* db, ZaDbDimVarValue& out) {
  // The item is set into a scratch set and read back from there, so it is converted by the same
  // rules as zaDbDimInfoSetByDxfCode. The output is written only on success.
  ZaDimensionInfo info;
  try {
    zaDbDimInfoSetByDxfCode(info, var.code, item, db);
  } catch (const ZaError_InvalidResBuf&) {
    return false;
  }
  out = var.get(info);
  return true;
}
}  // namespace zadb_dimvar

// The effective value by group code, for callers that have no type at compile time. A code of no
// variable throws, unlike the lookups by code, which return null.
ZaDbDimVarValue zaDbEffectiveDimVar(const ZaDbObjectId& styleId, int code, const ZaDbObject* object) {
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  if (!var) throw ZaError(eInvalidInput);
  ZaDbDimVarValue value;
  // These three codes may also be overridden by name under 5 to 7, so arrowBlock resolves them,
  // and no default or warning follows.
  if (code >= 342 && code <= 344) {
    value.id = zadb_dimvar::arrowBlock(styleId, object, code);
    return value;
  }
  ZaDbDatabase* db = zadb_dimvar::databaseOf(styleId, object);
  ZaSmartPtr<ZaResBuf> item = getDimVar(styleId, code, object);
  if (!item.isNull() && zadb_dimvar::itemValue(*var, item.get(), db, value)) return value;
  if (db) zadb_dimvar::warnUnreadable(db, object);
  // Reached when no item was found or its kind was wrong. Without a database the imperial defaults
  // apply.
  return var->get(zadb_dimvar::defaults(db && db->getMEASUREMENT() == ZaDb::kMetric));
}

namespace zadb_dimvar {
// The object's "ACAD" data in three runs: the items before the override
// group (from the application name on), the items inside it and the items
// after it.
struct OverrideChain {
  std::vector<ZaSmartPtr<ZaResBuf>> before, items, after;
  bool hasGroup = false;
};

// The marker text counts only with an open brace right after it, so the same text elsewhere in the
// data does not start a group. A marker at the chain's end passes null to isBrace, which refuses
// it.
bool isMarker(const ZaResBuf* rb) {
  return rb->restype() == 1000 && rb->getString() == ZaString(ZaDbFileLiterals::kDimOverrideMarker) &&
         isBrace(rb->next().get(), ZaDbFileLiterals::kDimOverrideOpen);
}

// The vectors hold the nodes of the chain itself, still linked as they were; linkItems sets the
// links anew before a store.
OverrideChain splitOverrides(const ZaDbObject* object) {
  OverrideChain chain;
  ZaSmartPtr<ZaResBuf> rb = object->xData(ZaDbFileLiterals::kRegAppAcad);
  for (; !rb.isNull() && !isMarker(rb.get()); rb = rb->next()) chain.before.push_back(rb);
  // Without a group all the items are in the first run and hasGroup stays false.
  if (rb.isNull()) return chain;
  chain.hasGroup = true;
  // Skips the marker and the open brace, which storeOverrides writes again. If the closing brace
  // is missing, the rest of the chain counts as items.
  for (rb = rb->next()->next(); !rb.isNull() && !isBrace(rb.get(), ZaDbFileLiterals::kDimOverrideClose);
       rb = rb->next())
    chain.items.push_back(rb);
  // Steps over the closing brace, unless the chain ended without one.
  for (rb = rb.isNull() ? rb : rb->next(); !rb.isNull(); rb = rb->next()) chain.after.push_back(rb);
  return chain;
}

// Links the nodes into one chain; returns its head.
ZaSmartPtr<ZaResBuf> linkItems(const std::vector<ZaSmartPtr<ZaResBuf>>& nodes) {
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->setNext(nodes[i + 1].get());
  // The last node may still point at its old follower, which has to be cut off. The vector keeps
  // the nodes alive while their links change.
  if (!nodes.empty()) nodes.back()->setNext(nullptr);
  return nodes.empty() ? ZaSmartPtr<ZaResBuf>() : nodes.front();
}

// Writes the chain back with `items` inside the group; a new group goes
// right after the application name, an empty one goes when `dropEmpty`.
void storeOverrides(ZaDbObject* object, OverrideChain chain, const std::vector<ZaSmartPtr<ZaResBuf>>& items,
                    bool dropEmpty) {
  // An object without this data yet gets the application name first, as extended data has to begin
  // with it. It also makes sure that the element at index 0 exists below.
  if (chain.before.empty())
    chain.before.push_back(item(1001, [](ZaResBuf& r) { r.setString(ZaDbFileLiterals::kRegAppAcad); }));
  if (!chain.hasGroup) {
    // With no group, the items after the name move behind the new one: the name, a and b become a
    // first run of the name and a last run of a and b.
    chain.after.insert(chain.after.begin(), chain.before.begin() + 1, chain.before.end());
    chain.before.resize(1);
  }
  std::vector<ZaSmartPtr<ZaResBuf>> nodes = chain.before;
  // An empty group is still written when dropEmpty is false, which is how setDimVar and
  // removeDimVar call this.
  if (!items.empty() || !dropEmpty) {
    nodes.push_back(textItem(ZaDbFileLiterals::kDimOverrideMarker));
    nodes.push_back(item(1002, [](ZaResBuf& r) { r.setString(ZaDbFileLiterals::kDimOverrideOpen); }));
    nodes.insert(nodes.end(), items.begin(), items.end());
    nodes.push_back(item(1002, [](ZaResBuf& r) { r.setString(ZaDbFileLiterals::kDimOverrideClose); }));
  }
  nodes.insert(nodes.end(), chain.after.begin(), chain.after.end());
  // The application name has to be registered in the drawing before extended data under it is
  // attached.
  if (ZaDbDatabase* db = object->database()) db->addRegApp(ZaDbFileLiterals::kRegAppAcad);
  object->setXData(linkItems(nodes).get());
}

// The chain gets its own node, so the caller's item is not linked into the object's data.
ZaSmartPtr<ZaResBuf> copyOf(const ZaResBuf* value) {
  ZaSmartPtr<ZaResBuf> copy = ZaResBuf::newRb();
  copy->copyFrom(value);
  return copy;
}
}  // namespace zadb_dimvar

// The items between the braces as a flat list, with codes and values in turn. An object without a
// group, or a null object, gives an empty list.
std::vector<ZaSmartPtr<ZaResBuf>> dimOverrideItems(const ZaDbObject* object) {
  return object ? zadb_dimvar::splitOverrides(object).items : std::vector<ZaSmartPtr<ZaResBuf>>();
}

// Calls the filter once per pair and returns how many it refused. The object is written only when
// something was dropped, so a filter that keeps everything leaves it untouched.
int keepDimOverrides(ZaDbObject* object, const ZaDbDimOverrideFilter& keep, bool dropEmptyGroup) {
  const zadb_dimvar::OverrideChain chain = zadb_dimvar::splitOverrides(object);
  std::vector<ZaSmartPtr<ZaResBuf>> kept;
  int dropped = 0;
  for (std::size_t i = 0; i < chain.items.size(); i += 2) {
    // A last code without a value reaches the filter with a null value, and if kept it is stored
    // alone. With 5 items the calls cover 0 and 1, 2 and 3, then 4.
    const bool whole = i + 1 < chain.items.size();
    if (!keep(chain.items[i].get(), whole ? chain.items[i + 1].get() : nullptr)) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), chain.items.begin() + std::ptrdiff_t(i), chain.items.begin() + std::ptrdiff_t(i + (whole ? 2 : 1)));
  }
  if (dropped) zadb_dimvar::storeOverrides(object, chain, kept, dropEmptyGroup);
  return dropped;
}

// Replaces the value of every pair with this code, so duplicates end up equal. If there is none, a
// new pair is added. The object's other data is kept.
void setDimVar(ZaDbObject* object, int code, const ZaResBuf* value) {
  const zadb_dimvar::OverrideChain chain = zadb_dimvar::splitOverrides(object);
  std::vector<ZaSmartPtr<ZaResBuf>> items = chain.items;
  bool replaced = false;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i]->restype() != 1070 || items[i]->getInt16() != code) continue;
    items[i + 1] = zadb_dimvar::copyOf(value);
    replaced = true;
  }
  // The new pair goes to the front of the group, so findDimOverride meets it before older items.
  if (!replaced) items.insert(items.begin(), {zadb_dimvar::int16Item(std::int16_t(code)), zadb_dimvar::copyOf(value)});
  zadb_dimvar::storeOverrides(object, chain, items, false);
}

// Removes all pairs of the code, and leaves an emptied group in place. If the code is absent,
// nothing is written.
void removeDimVar(ZaDbObject* object, int code) {
  const std::vector<ZaSmartPtr<ZaResBuf>> items = dimOverrideItems(object);
  // Checks the pairs up to the first one with this code before anything changes. A broken sequence
  // there throws and the object keeps its data.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i]->restype() != 1070) throw ZaError(eBadDxfSequence);
    if (items[i]->getInt16() == code) break;
  }
  keepDimOverrides(object, [code](const ZaResBuf* key, const ZaResBuf*) {
    // A key that is not a code is kept, since it cannot be the one to remove.
    return key->restype() != 1070 || key->getInt16() != code;
  }, false);
}

// Reals, texts and ids have item kinds of their own. The remaining kinds, such as flags and
// colors, travel as 16-bit integers in value.i.
ZaSmartPtr<ZaResBuf> zaDbDimVarItem(const ZaDbDimVarDesc& var, const ZaDbDimVarValue& value) {
  switch (var.kind) {
    case ZaDbDimVarKind::kDouble: return zadb_dimvar::realItem(value.d);
    case ZaDbDimVarKind::kString: return zadb_dimvar::textItem(value.s);
    case ZaDbDimVarKind::kObjectId: return zadb_dimvar::handleItem(value.id);
    default: return zadb_dimvar::int16Item(std::int16_t(value.i));
  }
}

// ----- The value items of a record's variables -----
#define ZA_DB_DIMVAR_ITEM_Short(v) zadb_dimvar::int16Item(std::int16_t(v))
// The macros are chosen by pasting the kind of a variable onto the name, so a new kind in the
// variable list needs one here, a getter and a preset.
#define ZA_DB_DIMVAR_ITEM_UShort(v) zadb_dimvar::int16Item(std::int16_t(v))
#define ZA_DB_DIMVAR_ITEM_UChar(v) zadb_dimvar::int16Item(std::int16_t(v))
#define ZA_DB_DIMVAR_ITEM_Bool(v) zadb_dimvar::int16Item(std::int16_t((v) ? 1 : 0))
#define ZA_DB_DIMVAR_ITEM_LineWeight(v) zadb_dimvar::int16Item(std::int16_t(v))
// The item carries the color index and nothing else of the color.
#define ZA_DB_DIMVAR_ITEM_Color(v) zadb_dimvar::int16Item((v).colorIndex())
#define ZA_DB_DIMVAR_ITEM_Double(v) zadb_dimvar::realItem(v)
#define ZA_DB_DIMVAR_ITEM_String(v) zadb_dimvar::textItem(v)
#define ZA_DB_DIMVAR_ITEM_Id(v) zadb_dimvar::handleItem(v)
#define ZA_DB_DIMVAR_ITEM_Arrow(v) zadb_dimvar::handleItem(v)

// Makes a new item from the variable, so changing the item does not change the set. A code of no
// variable gives null.
ZaSmartPtr<ZaResBuf> zaDbDimInfoGetByDxfCode(const ZaDimensionInfo& info, int code) {
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  return var ? zaDbDimVarItem(*var, var->get(info)) : ZaSmartPtr<ZaResBuf>();
}

ZaSmartPtr<ZaResBuf> ZaDimensionInfo::getByDxfCode(int code) const { return zaDbDimInfoGetByDxfCode(*this, code); }

bool ZaDimensionInfo::setByDxfCode(int code, const ZaResBuf* value, ZaDbDatabase* db) {
  return zaDbDimInfoSetByDxfCode(*this, code, value, db);
}

// Returns false for a code of no variable and leaves the set unchanged. A null item throws the
// same error that callers catch for an item of the wrong kind.
bool zaDbDimInfoSetByDxfCode(ZaDimensionInfo& info, int code, const ZaResBuf* value, ZaDbDatabase* db) {
  if (!value) throw ZaError_InvalidResBuf();
  switch (code) {
    // Older files name the arrow blocks of DIMBLK, DIMBLK1 and DIMBLK2.
    case 5: info.setDimblk(ZaDmUtil::getArrowId(ZaString(ZaVarValRef(value, db)), db)); return true;
    case 6: info.setDimblk1(ZaDmUtil::getArrowId(ZaString(ZaVarValRef(value, db)), db)); return true;
    case 7: info.setDimblk2(ZaDmUtil::getArrowId(ZaString(ZaVarValRef(value, db)), db)); return true;
#define ZA_DB_DIMVAR_SETCODE(name, Set, dxf, Kind, ...)                       \
  case dxf:                                                              \
    info.set##Set(ZaVarValRef(value, db));                               \
    return true;
    // Makes one case per variable, in which the item is converted to the type the setter takes.
    ZA_DB_DIMVAR_CODES(ZA_DB_DIMVAR_SETCODE)
#undef ZA_DB_DIMVAR_SETCODE
  }
  return false;
}

// The chain has to end with a zero code, as applyDimDataUndo reads until it meets one.
void writeDimDataUndo(ZaDbDatabase* db, const ZaSmartPtr<ZaResBuf>& chain) {
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  // No filer means that undo is not being recorded, so there is nothing to write.
  if (!filer) return;
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  // Part of the record's head. applyDimDataUndo starts at the first code, so its caller must
  // already have read the class and this number.
  filer->wrInt16(6);
  for (ZaSmartPtr<ZaResBuf> rb = chain; !rb.isNull(); rb = rb->next()) writeResBuf(filer, rb.get());
}

// Swaps recorded and present values and writes the present ones as the opposite record. If the
// record holds 40, 1.0, 0 and the variable is 2.0, the variable becomes 1.0 and the new record
// holds 40, 2.0, 0.
void applyDimDataUndo(ZaDbDwgFiler* filer, ZaDbDatabase* db) {
  ZaDimensionInfo& info = *ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaResBuf> head = readResBuf(filer), tail = head;
  for (int code = head->getInt16(); code != 0;) {
    // The present value has to be fetched before the recorded one is set below, or the opposite
    // record would hold the wrong value.
    ZaSmartPtr<ZaResBuf> present = zaDbDimInfoGetByDxfCode(info, code);
    // Records hold only the codes of variables; any other code ends one.
    if (present.isNull()) break;
    // The chain grows as code, present value, next code, in the layout the record was read in. The
    // zero code is linked too and so ends the new record.
    tail->setNext(present.get());
    tail = present;
    ZaSmartPtr<ZaResBuf> recorded = readResBuf(filer);
    zaDbDimInfoSetByDxfCode(info, code, recorded.get(), db);
    ZaSmartPtr<ZaResBuf> next = readResBuf(filer);
    tail->setNext(next.get());
    tail = next;
    code = next->getInt16();
  }
  writeDimDataUndo(db, head);
}

// ----- The typed family -----
#define ZA_DB_DIMVAR_GETTER_ANY(T, name, Set, dxf)                                       \
  T zadbGet##Set(const ZaDbObjectId& styleId, const ZaDbObject* object) {                 \
    return zadb_dimvar::effective<T>(styleId, object, dxf, zadb_dimvar::defaults(false).name(), \
                                     zadb_dimvar::defaults(true).name());                 \
  }                                                                                       \
  bool zadbOverrideFlag_##Set(const ZaDbObject* object) { return !getVarFromDbDimension(dxf, object).isNull(); }
// Arrows go through arrowBlock because an override may name the block under another code. A
// missing arrow gives a null id, not a default.
#define ZA_DB_DIMVAR_GETTER_Arrow(T, name, Set, dxf)                          \
  T zadbGet##Set(const ZaDbObjectId& styleId, const ZaDbObject* object) {     \
    return zadb_dimvar::arrowBlock(styleId, object, dxf);                     \
  }
#define ZA_DB_DIMVAR_GETTER_Short ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_UShort ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_UChar ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_Bool ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_LineWeight ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_Color ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_Double ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_String ZA_DB_DIMVAR_GETTER_ANY
#define ZA_DB_DIMVAR_GETTER_Id ZA_DB_DIMVAR_GETTER_ANY
// Clears an override by name, such as code 5 for 342, before the id is stored, so the object does
// not hold two overrides for one arrow. The other kinds have one code, so their presets are empty.
#define ZA_DB_DIMVAR_PRESET_Arrow(object, dxf) removeDimVar(object, (dxf) - 337);
#define ZA_DB_DIMVAR_PRESET_Short(object, dxf)
#define ZA_DB_DIMVAR_PRESET_UShort(object, dxf)
#define ZA_DB_DIMVAR_PRESET_UChar(object, dxf)
#define ZA_DB_DIMVAR_PRESET_Bool(object, dxf)
#define ZA_DB_DIMVAR_PRESET_LineWeight(object, dxf)
#define ZA_DB_DIMVAR_PRESET_Color(object, dxf)
#define ZA_DB_DIMVAR_PRESET_Double(object, dxf)
#define ZA_DB_DIMVAR_PRESET_String(object, dxf)
#define ZA_DB_DIMVAR_PRESET_Id(object, dxf)

// The setter checks the value first when asked to, so a refused value throws before the object
// changes. Then the preset clears the arrow's name override, and setDimVar stores the item.
#define ZA_DB_DIMVAR_FAMILY_DEF(name, Set, dxf, Kind, ...)                                              \
  ZA_DB_DIMVAR_GETTER_##Kind(decltype(std::declval<ZaDimensionInfo>().name()), name, Set, dxf)    \
  void zadbSet##Set(ZaDbObject* object, decltype(std::declval<ZaDimensionInfo>().name()) value,   \
                    bool validate) {                                                               \
    if (validate) zadb_dimcheck::name(object->database(), L"" #Set, value);                       \
    ZA_DB_DIMVAR_PRESET_##Kind(object, dxf)                                                        \
    setDimVar(object, dxf, ZA_DB_DIMVAR_ITEM_##Kind(value).get());                                 \
  }
// Each row gives a getter and a setter, and the rows with the general getter also give an override
// flag.
ZA_DB_DIMVAR_CODES(ZA_DB_DIMVAR_FAMILY_DEF)
#undef ZA_DB_DIMVAR_FAMILY_DEF

// ----- Audit of the overrides -----
namespace zadb_dimvaraudit {

// Reads the value item of `code` and runs its variable's check; codes of no
// variable pass. ZaError_InvalidSysvarValue for a refused value, another
// ZaError for an unreadable one.
void check(ZaDbDatabase* db, int code, const ZaResBuf* value) {
  // A code at the end of the chain has no value, which the audit reports as unreadable.
  if (!value) throw ZaError(eInvalidInput);
  switch (code) {
#define ZA_DB_DIMVAR_AUDIT_CASE(name, Set, dxf, Kind, ...)                         \
  case dxf: {                                                                 \
    using T = decltype(std::declval<ZaDimensionInfo>().name());               \
    const T typed = ZaVarValRef(value, db);                                   \
    zadb_dimcheck::name(db, L"" #Set, typed);                                 \
    return;                                                                   \
  }
    // The conversion comes first, so an item of the wrong kind fails before the variable's check
    // sees it.
    ZA_DB_DIMVAR_CODES(ZA_DB_DIMVAR_AUDIT_CASE)
#undef ZA_DB_DIMVAR_AUDIT_CASE
  }
}

// The default item of `code` for the measurement system.
ZaSmartPtr<ZaResBuf> defaultItem(int code, bool metric) {
  return zaDbDimInfoGetByDxfCode(zadb_dimvar::defaults(metric), code);
}
}  // namespace zadb_dimvaraudit

void ZaDimensionInfo::auditDimOverrides(ZaAuditInfo* audit, const ZaDbObjectId& id) {
  // Opened for reading, so an audit that finds or fixes nothing does not mark the object as
  // changed.
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
  if (object.isNull()) return;
  ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kRegAppAcad);
  if (chain.isNull()) return;
  ZaDbDatabase* db = id.database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  const bool metric = db && db->getMEASUREMENT() == ZaDb::kMetric;
  const bool fix = audit->fixErrors();
  int errors = 0;
  ZaSmartPtr<ZaResBuf> open = zadb_dimvar::findOpen(chain);
  // Walks the pairs as findDimOverride does. The closing brace is a 1002 item, so the test for
  // 1070 ends the loop there.
  for (ZaSmartPtr<ZaResBuf> cur = open.isNull() ? open : open->next(); !cur.isNull() && cur->restype() == 1070;) {
    const int code = cur->getInt16();
    ZaSmartPtr<ZaResBuf> value = cur->next();
    try {
      zadb_dimvaraudit::check(db, code, value.get());
    } catch (const ZaError_InvalidSysvarValue& e) {
      ++errors;
      audit->printError(object.get(), zadbHostMessage(services, 715, code), e.description(),
                        zadbHostMessage(services, 580));
      // A readable value that its rule refuses is overwritten in place with the default for the
      // drawing's units, and the walk goes on to the next pair.
      if (fix) value->copyFrom(zadb_dimvaraudit::defaultItem(code, metric).get());
    } catch (const ZaError&) {
      ++errors;
      audit->printError(object.get(), zadbHostMessage(services, 716), zadbHostMessage(services, 563),
                        zadbHostMessage(services, 582));
      if (fix) {
        // After an unreadable value the positions of the later pairs cannot be relied on. The
        // chain is cut after its first node, so in fix mode just that node is stored back, and the
        // walk ends.
        chain->setNext(nullptr);
        break;
      }
    }
    // Reached with a null value when not fixing: the missing value has been reported and there is
    // nothing to step to.
    if (value.isNull()) break;
    cur = value->next();
  }
  if (errors == 0) return;
  // The errors are added to the totals in one go after the walk, whether or not they get fixed.
  audit->errorsFound(errors);
  if (!fix) return;
  // The object was opened for reading, so it has to be upgraded before the repaired chain is
  // stored. The fixes are counted after the store has succeeded.
  object->upgradeOpen();
  object->setXData(chain.get());
  audit->errorsFixed(errors);
}
