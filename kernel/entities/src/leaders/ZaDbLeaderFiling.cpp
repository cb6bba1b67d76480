// The leader's DWG and DXF filing, its hook-line rule, its audit, its
// database defaults and close hook, and its conversions for older files.
// DWG files keep the default vertex set; the hook-line flag is not filed
// there and follows the geometry after reading. A leader without style
// takes the drawing's current one, an annotative leader keeps its
// default-scale data in step with itself, and R13 and R14 files name the
// arrow block in the overrides those releases read.
#include <algorithm>
#include <cmath>

#include "common/ZaDbEntFiling.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/objects/ZaDbFields.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaResBuf.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/surfaces/ZaGePlane.h"

void ZaDbLeader::updateHookLine() {
  ZaDbLeaderImpl* impl = leaderImpl();
  const ZaDbLeaderContextValues& ctx = impl->currentValues(this);
  const unsigned n = ctx.vertices.length();
  bool hook = impl->m_annoType <= 1 && !impl->m_spline && n > 1;
  if (hook) {
    const ZaGeVector3d last = ctx.vertices[n - 2] - ctx.vertices[n - 1];
    const double a = last.length() > 0.0 && ctx.horizontal.length() > 0.0 ? last.angleTo(ctx.horizontal) : 0.0;
    hook = a > M_PI / 12 && a < 2.8797932657906435;
  }
  impl->m_hookLine = hook;
}

namespace ZaDbLeaderFilingDetail {
/// A vertex count that the bytes left can hold (a point takes at least
/// six bits); anything else is refused before the list is sized.
std::int32_t readCount(ZaDbDwgFiler* filer) {
  const std::int32_t n = filer->rdInt32();
  if (n < 0 || std::uint64_t(n) * 6 > filer->bytesLeft() * 8 + 7) throw ZaError(eInvalidInput);
  return n;
}

void dwgInFile(ZaDbLeaderImpl* impl, ZaDbDwgFiler* filer) {
  const ZaDb::DwgVersion v = filer->dwgVersion();
  ZaDbLeaderContextValues& d = impl->m_default;
  filer->rdBool();
  impl->m_annoType = std::uint8_t(filer->rdInt16());
  impl->m_spline = filer->rdInt16() != 0;
  const std::int32_t n = readCount(filer);
  d.vertices.setLogicalLength(0);
  for (std::int32_t i = 0; i < n; ++i) d.vertices.append(filer->rdPoint3d());
  impl->m_planeOrigin = filer->rdPoint3d();
  impl->m_normal = ZaDb::rdR13Extrusion(filer);
  d.horizontal = filer->rdVector3d();
  d.blockInsertOffset = filer->rdVector3d();
  d.annotationOffset = v > ZaDb::kDHL_1012 ? filer->rdVector3d() : ZaGeVector3d();
  if (v <= ZaDb::kDHL_1014) filer->rdDouble();
  if (v < ZaDb::kDHL_1024) {
    impl->m_annoHeight = filer->rdDouble();
    impl->m_annoWidth = filer->rdDouble();
  }
  d.hookDirSameAsHorizon = filer->rdBool();
  impl->m_arrowHead = filer->rdBool();
  filer->rdInt16();
  if (v <= ZaDb::kDHL_1014) {
    filer->rdDouble();
    filer->rdBool();
    filer->rdBool();
    filer->rdInt16();
    impl->m_blockColorIndex = filer->rdInt16();
    filer->rdBool();
    filer->rdBool();
  } else {
    filer->rdBool();
    filer->rdBool();
  }
  impl->m_annotation = filer->rdHardPointerId();
  impl->m_dimStyle = filer->rdHardPointerId();
}

void dwgOutFile(const ZaDbLeader* leader, ZaDbDwgFiler* filer) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  const ZaDbLeaderContextValues& d = impl->m_default;
  const ZaDb::DwgVersion v = filer->dwgVersion();
  filer->wrBool(false);
  filer->wrInt16(impl->m_annoType);
  filer->wrInt16(impl->m_spline ? 1 : 0);
  filer->wrInt32(std::int32_t(d.vertices.length()));
  for (const ZaGePoint3d& p : d.vertices) filer->wrPoint3d(p);
  filer->wrPoint3d(impl->m_planeOrigin);
  ZaDb::wrR13Extrusion(filer, impl->m_normal);
  filer->wrVector3d(d.horizontal);
  filer->wrVector3d(d.blockInsertOffset);
  if (v > ZaDb::kDHL_1012) filer->wrVector3d(d.annotationOffset);
  if (v <= ZaDb::kDHL_1014) filer->wrDouble(leader->dimgap() * leader->dimscale());
  // Copy and undo filers of later versions carry the box after the
  // file's fields (dwgOutFields), where their readers take it.
  if (v < ZaDb::kDHL_1024) {
    filer->wrDouble(impl->m_annoHeight);
    filer->wrDouble(impl->m_annoWidth);
  }
  filer->wrBool(d.hookDirSameAsHorizon);
  filer->wrBool(impl->m_arrowHead);
  const ZaDbObjectId block = leader->dimldrblk();
  if (!block.isNull() && filer->usesReferences() && getDimVar(leader, 341)) filer->addReference(block, ZaDb::kHardPointerRef);
  filer->wrInt16(block.isNull() ? 0 : v > ZaDb::kDHL_1012 ? 8 : 4);
  if (v <= ZaDb::kDHL_1014) {
    filer->wrDouble(leader->dimasz() * leader->dimscale());
    filer->wrBool(false);
    filer->wrBool(false);
    filer->wrInt16(0);
    filer->wrInt16(impl->m_blockColorIndex == -1 ? std::int16_t(leader->colorIndex()) : impl->m_blockColorIndex);
  }
  filer->wrBool(false);
  filer->wrBool(false);
  filer->wrHardPointerId(impl->m_annotation);
  filer->wrHardPointerId(impl->m_dimStyle);
}
}  // namespace ZaDbLeaderFilingDetail

// Copy and undo filers carry the annotation box in every version and the
// hook-line flag and pending style name besides.
ZaResult ZaDbLeader::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbLeaderImpl* impl = leaderImpl();
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbLeaderFilingDetail::dwgInFile(impl, filer);
    updateHookLine();
    return eOk;
  }
  const ZaDb::DwgVersion version = filer->dwgVersion();
  ZaDbLeaderFilingDetail::dwgInFile(impl, filer);
  if (version >= ZaDb::kDHL_1024) {
    impl->m_annoHeight = filer->rdDouble();
    impl->m_annoWidth = filer->rdDouble();
  }
  impl->m_hookLine = filer->rdBool();
  impl->m_blockColorIndex = filer->rdInt16();
  impl->m_pendingStyleName = filer->rdString();
  return eOk;
}

ZaResult ZaDbLeader::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbLeaderFilingDetail::dwgOutFile(this, filer);
  if (filer->filerType() == ZaDb::kFileFiler) return eOk;
  const ZaDbLeaderImpl* impl = leaderImpl();
  if (filer->dwgVersion() >= ZaDb::kDHL_1024) {
    filer->wrDouble(impl->m_annoHeight);
    filer->wrDouble(impl->m_annoWidth);
  }
  filer->wrBool(impl->m_hookLine);
  filer->wrInt16(impl->m_blockColorIndex);
  filer->wrString(impl->m_pendingStyleName);
  return eOk;
}

ZaResult ZaDbLeader::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbLeaderImpl* impl = leaderImpl();
  const ZaDbLeaderContextValues& d = impl->m_default;
  filer->wrSubclassMarker(ZaDbFileLiterals::kLeaderClassName);
  ZaDbDatabase* db = database();
  filer->wrString(3, !impl->m_pendingStyleName.isEmpty()       ? impl->m_pendingStyleName
                     : db && !impl->m_dimStyle.isNull() ? db->symbolNameOf(impl->m_dimStyle)
                                                        : ZaString());
  filer->wrInt16Opt(71, impl->m_arrowHead ? 1 : 0, 1);
  filer->wrInt16Opt(72, impl->m_spline ? 1 : 0, 0);
  filer->wrInt16Opt(73, impl->m_annoType, 3);
  filer->wrInt16Opt(74, d.hookDirSameAsHorizon ? 1 : 0, 1);
  filer->wrInt16Opt(75, impl->m_hookLine ? 1 : 0, 0);
  filer->wrDoubleOpt(40, impl->m_annoHeight, 0.0);
  filer->wrDoubleOpt(41, impl->m_annoWidth, 0.0);
  const bool hook = impl->m_hookLine && !d.vertices.isEmpty();
  filer->wrInt16(76, std::int16_t(d.vertices.length() + (hook ? 1 : 0)));
  for (unsigned i = 0; i < d.vertices.length(); ++i) {
    if (hook && i + 1 == d.vertices.length()) {
      const double a = d.hookDirSameAsHorizon ? dimasz() : -dimasz();
      filer->wrPoint3d(10, d.vertices[i] + d.horizontal * a);
    }
    filer->wrPoint3d(10, d.vertices[i]);
  }
  if (impl->m_blockColorIndex != -1 && dimclrd().isByBlock()) filer->wrInt16(77, impl->m_blockColorIndex);
  filer->wrObjectIdOpt(340, impl->m_annotation);
  filer->wrVector3dOpt(211, d.horizontal, ZaGeVector3d::kXAxis);
  filer->wrVector3dOpt(210, impl->m_normal, ZaGeVector3d::kZAxis);
  filer->wrVector3dOpt(212, d.blockInsertOffset, ZaGeVector3d());
  filer->wrVector3dOpt(213, d.annotationOffset, ZaGeVector3d());
  return eOk;
}

namespace ZaDbLeaderFilingDetail {
bool readGroup(ZaDbLeader* leader, ZaDbDxfFiler* filer, int code) {
  ZaDbLeaderImpl* impl = leader->leaderImpl();
  ZaDbLeaderContextValues& d = impl->m_default;
  switch (code) {
    case 3: {
      ZaString name;
      filer->rdString(name);
      impl->m_dimStyle = leader->database() ? leader->database()->dimStyleIdOf(name) : ZaDbObjectId();
      impl->m_pendingStyleName = impl->m_dimStyle.isNull() ? name : ZaString();
      return true;
    }
    case 10: {
      ZaGePoint3d p;
      filer->rdPoint3d(p);
      d.vertices.append(p);
      return true;
    }
    case 40: impl->m_annoHeight = filer->rdDouble(); return true;
    case 41: impl->m_annoWidth = filer->rdDouble(); return true;
    case 71: impl->m_arrowHead = filer->rdInt16() != 0; return true;
    case 72: impl->m_spline = filer->rdInt16() != 0; return true;
    case 73: impl->m_annoType = std::uint8_t(filer->rdInt16()); return true;
    case 74: d.hookDirSameAsHorizon = filer->rdInt16() != 0; return true;
    case 75: impl->m_hookLine = filer->rdInt16() != 0; return true;
    case 76: filer->rdInt16(); return true;
    case 77: impl->m_blockColorIndex = filer->rdInt16(); return true;
    case 210: filer->rdVector3d(impl->m_normal); return true;
    case 211: filer->rdVector3d(d.horizontal); return true;
    case 212: filer->rdVector3d(d.blockInsertOffset); return true;
    case 213: filer->rdVector3d(d.annotationOffset); return true;
    case 340: impl->m_annotation = filer->rdObjectId(); return true;
    default: return false;
  }
}
}  // namespace ZaDbLeaderFilingDetail

// The hook point the writer put before the last vertex goes again, and the
// vertices are brought into the plane through the first one.
ZaResult ZaDbLeader::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kLeaderClassName)) return result;
  ZaDbLeaderImpl* impl = leaderImpl();
  ZaGePoint3dArray& v = impl->m_default.vertices;
  v.setLogicalLength(0);
  ZaDbEntFiling::readSubclass(filer, impl, [&](int code) { return ZaDbLeaderFilingDetail::readGroup(this, filer, code); });
  if (v.isEmpty()) return eDegenerateGeometry;
  if (v.length() > 2 && impl->m_hookLine) {
    v[v.length() - 2] = v.last();
    v.removeLast();
  }
  if (impl->m_normal.length() <= 1e-12) impl->m_normal = ZaGeVector3d::kZAxis;
  impl->m_normal.normalize();
  impl->m_planeOrigin = v.first();
  ZaGePlane plane(impl->m_planeOrigin, impl->m_normal);
  for (ZaGePoint3d& p : v) p = p.orthoProject(plane);
  return eOk;
}

namespace ZaDbLeaderFilingDetail {
int report(ZaAuditInfo* info, const ZaDbObject* leader, const ZaString& value, const wchar_t* validation,
           const wchar_t* fix) {
  info->printError(leader, value, validation, fix);
  return 1;
}

bool opens(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  return id.openObject(obj, ZaDb::kForRead) == eOk;
}
}  // namespace ZaDbLeaderFilingDetail

void ZaDbLeaderImpl::audit(ZaAuditInfo* info) {
  using namespace ZaDbLeaderFilingDetail;
  ZaDbCurveImpl::audit(info);
  auto* leader = static_cast<ZaDbLeader*>(getObject());
  if (!leader || !info) return;
  const bool fix = info->fixErrors();
  int n = 0;
  if (m_annoType != 3 && m_annotation.isNull()) {
    n += report(info, leader, L"Annotation enabled but Id is Null", L"Disparity", L"Disable annotation");
    if (fix) m_annoType = 3;
  }
  if (m_annoType == 3 && !m_annotation.isNull()) {
    n += report(info, leader, L"Annotation disabled but Id is Not Null", L"Disparity", L"Set to Null");
    if (fix) m_annotation = ZaDbObjectId();
  }
  if (m_annoType != 3 && !m_annotation.isNull() && !opens(m_annotation)) {
    n += report(info, leader, L"Annotation Id", L"Invalid", L"Set to Null");
    if (fix) {
      m_annotation = ZaDbObjectId();
      m_annoType = 3;
    }
  }
  if (n == 0) return;
  info->errorsFound(n);
  if (fix) info->errorsFixed(n);
}

namespace ZaDbLeaderFilingDetail {
/// During a recover the annotation is audited first; a text annotation the
/// load has not converted from the file's version yet is converted now, so
/// that its box is measured as it will show.
void prepareAnnotation(const ZaDbLeaderImpl* impl, ZaDbDatabase* db, ZaDb::SaveType saveType,
                       ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbObject> obj;
  if (impl->m_annotation.isNull() || impl->m_annotation.openObject(obj, ZaDb::kForRead) != eOk) return;
  ZaAuditInfo* recover = db ? ZaDbDatabaseImpl::getImpl(db)->recoverInfo() : nullptr;
  if (recover) {
    obj->upgradeOpen();
    obj->audit(recover);
  }
  if (impl->m_annoType != 0 || !ZaDbMText::cast(obj.get())) return;
  if (!obj->isWriteEnabled()) obj->upgradeOpen();
  obj->composeForLoad(saveType, version, recover);
}

/// The annotation's box: the laid-out MText's size, or the tolerance
/// frame's height and width from its bounding points; none for a block.
void annotationBox(ZaDbLeaderImpl* impl) {
  if (impl->m_annoType >= 2) {
    impl->m_annoHeight = impl->m_annoWidth = 0.0;
    return;
  }
  ZaSmartPtr<ZaDbObject> obj;
  if (impl->m_annotation.isNull() || impl->m_annotation.openObject(obj, ZaDb::kForRead) != eOk) return;
  if (ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(obj.get())) {
    impl->m_annoHeight = text->actualHeight();
    impl->m_annoWidth = text->actualWidth();
    return;
  }
  ZaGePoint3dArray corners;
  ZaSmartPtr<ZaDbFcf> frame = ZaDbFcf::cast(obj.get());
  if (!frame || frame->getBoundingPoints(corners) != eOk || corners.length() < 4) return;
  impl->m_annoHeight = corners[0].distanceTo(corners[1]);
  impl->m_annoWidth = corners[0].distanceTo(corners[3]);
}
}  // namespace ZaDbLeaderFilingDetail

void ZaDbLeaderImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::composeForLoad(object, saveType, version);
  composeOldArrow(static_cast<ZaDbLeader*>(object), version);
  try {
    ZaDbLeaderFilingDetail::prepareAnnotation(this, object->database(), saveType, version);
    ZaDbLeaderFilingDetail::annotationBox(this);
  } catch (const ZaError&) {
    // An annotation that cannot be opened, converted or laid out keeps the
    // box the file gave.
  }
  syncDefaultAnnotationContextData(object, saveType, version, false);
  restoreAnnotativeLayer(object, false);
}

void ZaDbLeaderImpl::copyFromContextData(ZaDbObject*, ZaDbObjectContextData* from, ZaDbObjectContextData*) {
  ZaSmartPtr<ZaDbLeaderObjectContextData> data = ZaDbLeaderObjectContextData::cast(from);
  // Data without a vertex set would leave the leader with nothing to draw.
  if (!data || data->leaderDataImpl()->m_values.vertices.isEmpty()) return;
  m_default = data->leaderDataImpl()->m_values;
}

namespace ZaDbLeaderCloseDetail {
/// The override groups R13 and R14 keep the arrow name under: DIMBLK1 with
/// separate arrow blocks, else DIMBLK.
int oldArrowCode(const ZaDbLeader* leader) { return leader->dimsah() ? 6 : 5; }

bool hasStyle(ZaDbLeader* leader) {
  return !leader->leaderImpl()->m_pendingStyleName.isEmpty() || !leader->dimensionStyle().isNull();
}

/// Not while the drawing is read, the change is undone or the leader is
/// erased; a leader outside a drawing has no current style to take.
bool editing(const ZaDbLeader* leader) {
  ZaDbDatabase* db = leader->database();
  return db && !db->isDatabaseLoading() && leader->isWriteEnabled() && !leader->isErased() &&
         !leader->leaderImpl()->hasFlag(ZaDbObjectImpl::kUndoing);
}

/// The arrow an R14 or older file names in the leader's overrides, as its
/// block; the null id when it names none.
ZaDbObjectId oldArrow(const ZaDbLeader* leader) {
  ZaSmartPtr<ZaResBuf> name = getDimVar(leader, oldArrowCode(leader));
  ZaDbDatabase* db = leader->database();
  if (!name || name->restype() != 1000 || !db) return ZaDbObjectId();
  return ZaDmUtil::getArrowId(name->getString(), db);
}
}  // namespace ZaDbLeaderCloseDetail

void ZaDbLeader::subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  ZaDbCurve::subSetDatabaseDefaults(db, doSubents);
  if (db && !ZaDbLeaderCloseDetail::hasStyle(this))
    leaderImpl()->m_dimStyle = ZaDbDatabaseImpl::getImpl(db)->getDIMSTYLE();
}

void ZaDbLeader::subClose() {
  using namespace ZaDbLeaderCloseDetail;
  ZaDbCurve::subClose();
  if (!editing(this)) return;
  ZaDbLeaderImpl* impl = leaderImpl();
  if ((isNewObject() || isModified()) && !hasStyle(this))
    impl->m_dimStyle = ZaDbDatabaseImpl::getImpl(database())->getDIMSTYLE();
  if (!impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics)) return;
  if (std::fabs(dimscale()) <= 1e-10) setDimscale(1.0);
  updateHookLine();
  impl->copyToDefaultScaleData(this);
}

void ZaDbLeaderImpl::copyToDefaultScaleData(const ZaDbLeader* leader) {
  if (!isAnnotative()) return;
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store) return;
  if (ZaSmartPtr<ZaDbObjectContextData> data = store->getDefaultContextData()) data->copyFrom(leader);
}

void ZaDbLeaderImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  auto* leader = static_cast<ZaDbLeader*>(object);
  copyToDefaultScaleData(leader);
  ZaDbCurveImpl::decomposeForSave(object, saveType, version);
  if (version <= ZaDb::kDHL_1011) {
    ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(leader), version, true);
    return;
  }
  if (version > ZaDb::kDHL_1014) return;
  ZaString name = ZaDmUtil::arrowName(leader->dimldrblk());
  ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(1000);
  item->setString(name.makeUpper());
  setDimVar(leader, ZaDbLeaderCloseDetail::oldArrowCode(leader), item.get());
  setFlag(kModifiedGraphics, false);
}

// An R14 or older leader without a DIMLDRBLK override takes the arrow its
// overrides name; what the file gave stays the stored state.
void ZaDbLeaderImpl::composeOldArrow(ZaDbLeader* leader, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_1014 || getDimVar(leader, 341)) return;
  const ZaDbObjectId arrow = ZaDbLeaderCloseDetail::oldArrow(leader);
  if (arrow.isNull()) return;
  leader->setDimldrblk(arrow);
  setFlag(kModifiedGraphics, false);
}
