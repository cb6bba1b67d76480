// Dimension-variable overrides kept in the extended data of "ACAD": the
// string "DSTYLE", then between "{" and "}" pairs of a 1070 group with the
// variable's group code and a value group of the variable's type.
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDimension.h"
#include "ZaDbFileLiterals.h"
#include "ZaDmUtil.h"
#include "ZaResBuf.h"

namespace ZaDbDimOverrideDetail {
using L = ZaDbDimVarKind;

/// The extended-data group that carries a value of `kind`.
int groupOf(ZaDbDimVarKind kind) {
  switch (kind) {
    case L::kDouble: return 1040;
    case L::kString: return 1000;
    case L::kObjectId: return 1005;
    default: return 1070;
  }
}

bool isListWord(const ZaResBuf* rb, const wchar_t* word) {
  return rb && rb->restype() == 1002 && rb->getString() == ZaString(word);
}

/// The parts of the application's chain: what comes before the override
/// list (from the application name on), the pairs, and what follows.
struct Chain {
  std::vector<ZaSmartPtr<ZaResBuf>> before, pairs, after;
  bool hasSection = false;
};

Chain split(const ZaSmartPtr<ZaResBuf>& head) {
  Chain chain;
  ZaSmartPtr<ZaResBuf> rb = head;
  for (; rb; rb = rb->next()) {
    if (rb->restype() == 1000 && rb->getString() == ZaString(ZaDbFileLiterals::kDimOverrideMarker) &&
        isListWord(rb->next().get(), ZaDbFileLiterals::kDimOverrideOpen))
      break;
    chain.before.push_back(rb);
  }
  if (!rb) return chain;
  chain.hasSection = true;
  for (rb = rb->next()->next(); rb && !isListWord(rb.get(), ZaDbFileLiterals::kDimOverrideClose); rb = rb->next())
    chain.pairs.push_back(rb);
  for (rb = rb ? rb->next() : rb; rb; rb = rb->next()) chain.after.push_back(rb);
  return chain;
}

ZaSmartPtr<ZaResBuf> newRb(int code) { return ZaResBuf::newRb(code); }

ZaSmartPtr<ZaResBuf> valueRb(const ZaDbDimVarDesc& var, const ZaDbDimVarValue& value) {
  ZaSmartPtr<ZaResBuf> rb = newRb(groupOf(var.kind));
  switch (var.kind) {
    case L::kDouble: rb->setDouble(value.d); break;
    case L::kString: rb->setString(value.s); break;
    case L::kObjectId: rb->setHandle(value.id.getHandle()); break;
    default: rb->setInt16(std::int16_t(value.i)); break;
  }
  return rb;
}

/// The value of `rb` as `var` takes it; false when the group is of
/// another type.
bool valueOf(const ZaDbDimVarDesc& var, const ZaResBuf* rb, ZaDbDatabase* db, ZaDbDimVarValue& value) {
  if (rb->restype() != groupOf(var.kind) && !(var.kind != L::kObjectId && groupOf(var.kind) == 1070 &&
                                              rb->restype() == 1071))
    return false;
  switch (var.kind) {
    case L::kDouble: value.d = rb->getDouble(); return true;
    case L::kString: value.s = rb->getString(); return true;
    case L::kObjectId:
      if (db) value.id = db->getZaDbObjectId(rb->getHandle());
      return true;
    default: value.i = rb->restype() == 1071 ? int(rb->getInt32()) : rb->getInt16(); return true;
  }
}

/// The arrow variable an older file names by its arrowhead's name (groups
/// 5, 6, 7 with a text value); 0 for other codes.
int arrowCodeOf(int code) { return code >= 5 && code <= 7 ? 337 + code : 0; }

/// Obsolete combined variables (DIMUNIT, DIMFIT) that older files carry and
/// loading converts; kept as they are.
bool isObsoleteCode(int code) { return code == 270 || code == 287; }

/// Whether the pair is one this system reads or keeps.
bool isKnownPair(const ZaResBuf* key, const ZaResBuf* value, ZaDbDatabase* db) {
  if (!key || key->restype() != 1070 || !value) return false;
  const int code = key->getInt16();
  if (arrowCodeOf(code)) return value->restype() == 1000;
  if (isObsoleteCode(code)) return value->restype() == 1070;
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  ZaDbDimVarValue unused;
  return var && valueOf(*var, value, db, unused);
}

/// Links the nodes into one chain; returns its head.
ZaSmartPtr<ZaResBuf> link(const std::vector<ZaSmartPtr<ZaResBuf>>& nodes) {
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->setNext(nodes[i + 1].get());
  if (!nodes.empty()) nodes.back()->setNext(nullptr);
  return nodes.empty() ? ZaSmartPtr<ZaResBuf>() : nodes.front();
}

void warn(ZaDbDatabase* db, const ZaString& message) {
  if (db && db->appServices()) db->appServices()->warning(message);
}
}  // namespace ZaDbDimOverrideDetail

std::vector<ZaDbDimOverride> ZaDbDimension::dimVarOverrides() const {
  using namespace ZaDbDimOverrideDetail;
  assertReadEnabled();
  std::vector<ZaDbDimOverride> out;
  const Chain chain = split(xData(ZaDbFileLiterals::kDimOverrideApp));
  for (std::size_t i = 0; i + 1 < chain.pairs.size(); i += 2) {
    if (chain.pairs[i]->restype() != 1070) continue;
    const int code = chain.pairs[i]->getInt16();
    const ZaResBuf* value = chain.pairs[i + 1].get();
    if (arrowCodeOf(code) && value->restype() == 1000) {
      ZaDbDimOverride item{zaDbDimVarByCode(arrowCodeOf(code)), {}};
      if (ZaDbDatabase* db = database()) item.value.id = ZaDmUtil::getArrowId(value->getString(), db);
      out.push_back(item);
      continue;
    }
    const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
    ZaDbDimOverride item{var, {}};
    if (var && valueOf(*var, value, database(), item.value)) out.push_back(item);
  }
  return out;
}

namespace ZaDbDimOverrideDetail {
/// Writes the chain back with `pairs` as the override list (none: no list).
void store(ZaDbDimension* dim, Chain chain, const std::vector<ZaSmartPtr<ZaResBuf>>& pairs) {
  if (chain.before.empty()) {
    ZaSmartPtr<ZaResBuf> app = newRb(1001);
    app->setString(ZaDbFileLiterals::kDimOverrideApp);
    chain.before.push_back(app);
  }
  // A new section goes right after the application name.
  if (!chain.hasSection) {
    chain.after.insert(chain.after.begin(), chain.before.begin() + 1, chain.before.end());
    chain.before.resize(1);
  }
  std::vector<ZaSmartPtr<ZaResBuf>> nodes = chain.before;
  if (!pairs.empty()) {
    ZaSmartPtr<ZaResBuf> marker = newRb(1000), open = newRb(1002), close = newRb(1002);
    marker->setString(ZaDbFileLiterals::kDimOverrideMarker);
    open->setString(ZaDbFileLiterals::kDimOverrideOpen);
    close->setString(ZaDbFileLiterals::kDimOverrideClose);
    nodes.push_back(marker);
    nodes.push_back(open);
    nodes.insert(nodes.end(), pairs.begin(), pairs.end());
    nodes.push_back(close);
  }
  nodes.insert(nodes.end(), chain.after.begin(), chain.after.end());
  ZaDbDatabase* db = dim->database();
  if (db) db->addRegApp(ZaDbFileLiterals::kDimOverrideApp);
  dim->setXData(link(nodes).get());
}
}  // namespace ZaDbDimOverrideDetail

ZaResult ZaDbDimension::setDimVarOverride(int code, const ZaDbDimVarValue& value) {
  using namespace ZaDbDimOverrideDetail;
  assertWriteEnabled();
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  if (!var) return eInvalidInput;
  Chain chain = split(xData(ZaDbFileLiterals::kDimOverrideApp));
  std::vector<ZaSmartPtr<ZaResBuf>> pairs = chain.pairs;
  bool replaced = false;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i]->restype() != 1070 || pairs[i]->getInt16() != code) continue;
    pairs[i + 1] = valueRb(*var, value);
    replaced = true;
  }
  if (!replaced) {
    ZaSmartPtr<ZaResBuf> key = newRb(1070);
    key->setInt16(std::int16_t(code));
    pairs.insert(pairs.begin(), {key, valueRb(*var, value)});
  }
  store(this, chain, pairs);
  return eOk;
}

void ZaDbDimension::removeDimVarOverride(int code) {
  using namespace ZaDbDimOverrideDetail;
  assertWriteEnabled();
  Chain chain = split(xData(ZaDbFileLiterals::kDimOverrideApp));
  std::vector<ZaSmartPtr<ZaResBuf>> pairs;
  for (std::size_t i = 0; i + 1 < chain.pairs.size(); i += 2) {
    if (chain.pairs[i]->restype() == 1070 && chain.pairs[i]->getInt16() == code) continue;
    pairs.push_back(chain.pairs[i]);
    pairs.push_back(chain.pairs[i + 1]);
  }
  if (pairs.size() != chain.pairs.size()) store(this, chain, pairs);
}

int ZaDbDimension::dropBadDimVarOverrides() {
  using namespace ZaDbDimOverrideDetail;
  Chain chain = split(xData(ZaDbFileLiterals::kDimOverrideApp));
  std::vector<ZaSmartPtr<ZaResBuf>> pairs;
  int dropped = 0;
  for (std::size_t i = 0; i < chain.pairs.size(); i += 2) {
    const ZaResBuf* key = chain.pairs[i].get();
    const ZaResBuf* value = i + 1 < chain.pairs.size() ? chain.pairs[i + 1].get() : nullptr;
    const bool named = key->restype() == 1070 && (zaDbDimVarByCode(key->getInt16()) ||
                                                  arrowCodeOf(key->getInt16()) || isObsoleteCode(key->getInt16()));
    if (isKnownPair(key, value, database())) {
      pairs.push_back(chain.pairs[i]);
      pairs.push_back(chain.pairs[i + 1]);
      continue;
    }
    ++dropped;
    warn(database(), named ? ZaString(L"Dimension override of the wrong type dropped")
                         : ZaString(L"Dimension override of an unknown variable dropped"));
  }
  if (dropped) {
    assertWriteEnabled();
    store(this, chain, pairs);
  }
  return dropped;
}

ZaDbDimVarValue ZaDbDimension::dimVar(int code) const {
  assertReadEnabled();
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  if (!var) throw ZaError(eInvalidInput);
  const std::vector<ZaDbDimOverride> overrides = dimVarOverrides();
  for (auto it = overrides.rbegin(); it != overrides.rend(); ++it)
    if (it->var == var) return it->value;
  ZaDbDatabase* db = database();
  ZaDbObjectId styleId = dimensionStyle();
  if (styleId.isNull() && db) styleId = ZaDbDatabaseImpl::getImpl(db)->getDIMSTYLE();
  ZaSmartPtr<ZaDbDimStyleTableRecord> style =
      ZaDbDimStyleTableRecord::cast(styleId.openObject(ZaDb::kForRead).get());
  if (style) return var->get(style->dimStyleImpl()->m_vars);
  if (db) return var->get(*ZaDbDatabaseImpl::getImpl(db));
  return var->get(ZaDimensionInfo());
}

namespace ZaDbDimOverrideDetail {
/// The 16-bit value of the obsolete override `code`; false when there is
/// none or it holds another type.
bool obsoleteValue(const ZaDbDimension* dim, int code, std::int16_t& value) {
  const Chain chain = split(dim->xData(ZaDbFileLiterals::kDimOverrideApp));
  for (std::size_t i = 0; i + 1 < chain.pairs.size(); i += 2) {
    if (chain.pairs[i]->restype() != 1070 || chain.pairs[i]->getInt16() != code) continue;
    if (chain.pairs[i + 1]->restype() != 1070) return false;
    value = chain.pairs[i + 1]->getInt16();
    return true;
  }
  return false;
}

/// Sets the override of `code` to `value` when the effective value differs.
void setIfDifferent(ZaDbDimension* dim, int code, int value) {
  if (dim->dimVar(code).i == value) return;
  ZaDbDimVarValue v;
  v.i = value;
  dim->setDimVarOverride(code, v);
}
}  // namespace ZaDbDimOverrideDetail

void ZaDbDimension::composeForLoad(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo) {
  using namespace ZaDbDimOverrideDetail;
  ZaDbEntity::composeForLoad(saveType, version, auditInfo);
  std::int16_t unit = 0, fit = 0;
  if (version >= ZaDb::kDHL_1010 && obsoleteValue(this, 270, unit)) {
    setIfDifferent(this, 277, ZaDmUtil::dimlunit(unit));
    setIfDifferent(this, 276, ZaDmUtil::dimfrac(unit));
  }
  removeDimVarOverride(270);
  if (version > ZaDb::kDHL_1014) return;
  if (obsoleteValue(this, 287, fit)) {
    setIfDifferent(this, 289, ZaDmUtil::dimatfit(fit));
    setIfDifferent(this, 279, ZaDmUtil::dimtmove(fit));
  }
  removeDimVarOverride(287);
}
