// Dimension-variable overrides kept in the extended data of "ACAD": the
// string "DSTYLE", then between "{" and "}" pairs of a 1070 group with the
// variable's group code and a value group of the variable's type. The
// database's override functions read and edit the list; a dimension turns
// its pairs into values of its variables.
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/sysvars/ZaDmUtil.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/object/ZaResBuf.h"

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

void warn(ZaDbDatabase* db, const ZaString& message) {
  if (db && db->appServices()) db->appServices()->warning(message);
}
}  // namespace ZaDbDimOverrideDetail

std::vector<ZaDbDimOverride> ZaDbDimension::dimVarOverrides() const {
  using namespace ZaDbDimOverrideDetail;
  assertReadEnabled();
  std::vector<ZaDbDimOverride> out;
  const std::vector<ZaSmartPtr<ZaResBuf>> items = dimOverrideItems(this);
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i]->restype() != 1070) continue;
    const int code = items[i]->getInt16();
    const ZaResBuf* value = items[i + 1].get();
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
/// The override bit of the five variables an annotation scale may
/// override (DIMTOFL, DIMSOXD, DIMATFIT, DIMTIX, DIMTMOVE); 0 for others.
ZaDbDimensionObjectContextData::OverrideCode scaleOverrideOf(int code) {
  using D = ZaDbDimensionObjectContextData;
  switch (code) {
    case 172: return D::kDimtofl;
    case 175: return D::kDimsoxd;
    case 289: return D::kDimatfit;
    case 174: return D::kDimtix;
    case 279: return D::kDimtmove;
    default: return D::OverrideCode(0);
  }
}
/// The current annotation scale's data of `dim`; null without one.
ZaSmartPtr<ZaDbDimensionObjectContextData> currentScaleData(const ZaDbDimension* dim) {
  return ZaDbDimensionObjectContextData::cast(ZaDbTextAnnotation::currentContextData(dim).get());
}
/// DIMATFIT takes 0 to 3, DIMTMOVE 0 to 2, the others any value.
bool inScaleRange(int code, int v) { return !((code == 289 && (v < 0 || v > 3)) || (code == 279 && (v < 0 || v > 2))); }
/// Stores `v` of variable `code` in the scale data with its override bit.
void setScaleVariable(ZaDbDimensionObjectContextData& data, int code, int v) {
  data.setOverride(scaleOverrideOf(code), true);
  switch (code) {
    case 172: data.setDimtofl(v != 0); break;
    case 175: data.setDimsoxd(v != 0); break;
    case 289: data.setDimatfit(std::int16_t(v)); break;
    case 174: data.setDimtix(v != 0); break;
    default: data.setDimtmove(std::int16_t(v)); break;
  }
}
int scaleVariable(const ZaDbDimensionObjectContextData& data, int code) {
  switch (code) {
    case 172: return data.dimtofl();
    case 175: return data.dimsoxd();
    case 289: return data.dimatfit();
    case 174: return data.dimtix();
    default: return data.dimtmove();
  }
}
}  // namespace ZaDbDimOverrideDetail

ZaResult ZaDbDimension::setDimVarOverride(int code, const ZaDbDimVarValue& value) {
  using namespace ZaDbDimOverrideDetail;
  assertWriteEnabled();
  const ZaDbDimVarDesc* var = zaDbDimVarByCode(code);
  if (!var) return eInvalidInput;
  ZaSmartPtr<ZaDbDimensionObjectContextData> data = scaleOverrideOf(code) ? currentScaleData(this) : nullptr;
  const bool undoing = ZaDbSystemInternals::getImpl(this)->hasFlag(ZaDbObjectImpl::kUndoing);
  if (data && !undoing && !inScaleRange(code, value.i)) return eInvalidInput;  // before anything is stored
  if (!data || data->isDefaultContextData()) setDimVar(this, code, zaDbDimVarItem(*var, value).get());
  if (data) setScaleVariable(*data, code, value.i);
  return eOk;
}

void ZaDbDimension::removeDimVarOverride(int code) {
  keepDimOverrides(this, [code](const ZaResBuf* key, const ZaResBuf* value) {
    return !value || key->restype() != 1070 || key->getInt16() != code;
  }, true);
}

int ZaDbDimension::dropBadDimVarOverrides() {
  using namespace ZaDbDimOverrideDetail;
  ZaDbDatabase* db = database();
  return keepDimOverrides(this, [db](const ZaResBuf* key, const ZaResBuf* value) {
    if (isKnownPair(key, value, db)) return true;
    const bool named = key->restype() == 1070 && (zaDbDimVarByCode(key->getInt16()) ||
                                                  arrowCodeOf(key->getInt16()) || isObsoleteCode(key->getInt16()));
    warn(db, named ? ZaString(L"Dimension override of the wrong type dropped")
                   : ZaString(L"Dimension override of an unknown variable dropped"));
    return false;
  }, true);
}

namespace ZaDbDimOverrideDetail {
bool sameVar(const ZaDbDimVarDesc& var, const ZaDbDimVarValue& a, const ZaDbDimVarValue& b) {
  switch (var.kind) {
    case L::kDouble: return a.d == b.d;
    case L::kString: return a.s.compare(b.s) == 0;
    case L::kObjectId: return a.id == b.id;
    default: return a.i == b.i;
  }
}

/// The pairs that name a variable but hold a value it cannot take.
int unfitPairs(const ZaDbDimension* dim) {
  const std::vector<ZaSmartPtr<ZaResBuf>> items = dimOverrideItems(dim);
  int bad = 0;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    const ZaResBuf* key = items[i].get();
    if (key->restype() != 1070 || !(zaDbDimVarByCode(key->getInt16()) || arrowCodeOf(key->getInt16()))) continue;
    if (!isKnownPair(key, items[i + 1].get(), dim->database())) ++bad;
  }
  return bad;
}
}  // namespace ZaDbDimOverrideDetail

ZaResult ZaDbDimension::getDimstyleData(ZaDbDimStyleTableRecord* record) const {
  using namespace ZaDbDimOverrideDetail;
  assertReadEnabled();
  record->assertWriteEnabled();
  ZaDbObjectId styleId = dimensionStyle();
  if (styleId.isNull() && database()) styleId = database()->getDimStyleStandardId();
  ZaDimensionInfo info = record->dimensionInfo();
  ZaSmartPtr<ZaDbObject> style;
  if (!styleId.isNull() && styleId.openObject(style, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbDimStyleTableRecord> rec = ZaDbDimStyleTableRecord::cast(style.get())) info = rec->dimensionInfo();
  for (const ZaDbDimOverride& o : dimVarOverrides()) o.var->set(info, o.value);
  record->setDimensionInfo(info);
  if (unfitPairs(this) == 0) return eOk;
  ZaDbDatabase* db = styleId.isNull() ? database() : styleId.database();
  if (auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr)
    host->warning(eInvalidDimStyleResBufData, objectId());
  return eInvalidDimStyleResBufData;
}

void ZaDbDimension::setDimstyleData(const ZaDbDimStyleTableRecord* record) {
  using namespace ZaDbDimOverrideDetail;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbDimStyleTableRecord> style =
      ZaDbDimStyleTableRecord::cast(dimensionStyle().safeOpenObject(ZaDb::kForRead).get());
  if (!style) throw ZaError(eNotThatKindOfClass);
  const ZaDimensionInfo theirs = style->dimensionInfo(), mine = record->dimensionInfo();
  keepDimOverrides(this, [](const ZaResBuf*, const ZaResBuf*) { return false; }, true);
  for (const ZaDbDimVarDesc* var = zaDbDimVarBegin(); var != zaDbDimVarEnd(); ++var) {
    const ZaDbDimVarValue value = var->get(mine);
    if (!sameVar(*var, value, var->get(theirs))) setDimVar(this, var->code, zaDbDimVarItem(*var, value).get());
  }
}

ZaDbDimVarValue ZaDbDimension::dimVar(int code) const {
  using namespace ZaDbDimOverrideDetail;
  assertReadEnabled();
  // A scale other than the default one shows the variables it overrides.
  if (const ZaDbDimensionObjectContextData::OverrideCode bit = scaleOverrideOf(code)) {
    ZaSmartPtr<ZaDbDimensionObjectContextData> data = currentScaleData(this);
    if (data && !data->isDefaultContextData() && data->hasOverride(bit)) {
      ZaDbDimVarValue value;
      value.i = scaleVariable(*data, code);
      return value;
    }
  }
  return zaDbEffectiveDimVar(dimensionStyle(), code, this);
}

namespace ZaDbDimOverrideDetail {
/// The 16-bit value of the obsolete override `code`; false when there is
/// none or it holds another type.
bool obsoleteValue(const ZaDbDimension* dim, int code, std::int16_t& value) {
  const std::vector<ZaSmartPtr<ZaResBuf>> items = dimOverrideItems(dim);
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i]->restype() != 1070 || items[i]->getInt16() != code) continue;
    if (items[i + 1]->restype() != 1070) return false;
    value = items[i + 1]->getInt16();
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

namespace ZaDbDimOverrideDetail {
/// A dimension read without a block gets one recomputed (when the
/// recompute module is loaded); the block is marked referenced so that
/// the clean-up of anonymous blocks keeps it. A dimension that names a
/// block keeps it: a DWG read composes records before every block they
/// name has been read, so a block that does not open yet is not missing.
void composeDimBlock(ZaDbDimension* dim) {
  if (dim->isConstraintDynamic()) return;
  const ZaDbObjectId named = dim->dimBlockId();
  if (!named.isNull() || !dim->database()) {
    if (!named.isNull()) static_cast<ZaDbStub*>(named)->setFlag(ZaDbStub::kStubHardReferenced, true);
    return;
  }
  try {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbDimensionImpl::getDimBlock(dim, nullptr, true);
    if (block && !block->objectId().isNull())
      static_cast<ZaDbStub*>(block->objectId())->setFlag(ZaDbStub::kStubHardReferenced, true);
  } catch (const ZaError&) {
    // The read goes on; the dimension stays without graphics.
    warn(dim->database(), ZaString(L"Dimension block could not be recomputed"));
  }
}
}  // namespace ZaDbDimOverrideDetail

namespace ZaDbDimOverrideDetail {
/// The obsolete and round-trip overrides of a read dimension brought up
/// to date.
void composeOverrides(ZaDbDimension* dim, ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo);
}  // namespace ZaDbDimOverrideDetail

void ZaDbDimension::composeForLoad(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo) {
  using namespace ZaDbDimOverrideDetail;
  composeOverrides(this, saveType, version, auditInfo);
  composeDimBlock(this);
  // What the read set is the stored state: closing the dimension does not
  // recompute it.
  dimImpl()->setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
}

namespace ZaDbDimOverrideDetail {
void composeOverrides(ZaDbDimension* dim, ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo) {
  dim->ZaDbEntity::composeForLoad(saveType, version, auditInfo);
  if (version <= ZaDb::kDHL_1800) ZaDbDimensionImpl::readRoundTripItems(dim);
  if (saveType == ZaDb::kDwg && version <= ZaDb::kDHL_1800) ZaDbDimensionImpl::correctTextCoding(dim);
  std::int16_t unit = 0, fit = 0;
  if (version >= ZaDb::kDHL_1010 && obsoleteValue(dim, 270, unit)) {
    setIfDifferent(dim, 277, ZaDmUtil::dimlunit(unit));
    setIfDifferent(dim, 276, ZaDmUtil::dimfrac(unit));
  }
  dim->removeDimVarOverride(270);
  if (version > ZaDb::kDHL_1014) return;
  if (obsoleteValue(dim, 287, fit)) {
    setIfDifferent(dim, 289, ZaDmUtil::dimatfit(fit));
    setIfDifferent(dim, 279, ZaDmUtil::dimtmove(fit));
  }
  dim->removeDimVarOverride(287);
}
}  // namespace ZaDbDimOverrideDetail
