// The section geometry manager: the live section of a block, temporary
// live sections, the cut of one drawable by a section with its results
// brought back to the entity's coordinates, and the side of a box
// relative to a planar section.
#include "entities/section/ZaGiSectionGeometryManagerImpl.h"

#include "database/database/ZaDbDatabase.h"
#include "entities/section/ZaDbSectionManager.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaGiSectionGeometryManagerImpl, ZaGiSectionGeometryManager)

namespace zagi_sectiongeometry {
using Settings = ZaDbSectionSettings;

/// The four kinds of result as drawables, in the record's order.
void store(ZaArray<ZaSmartPtr<ZaGiDrawable>>& out, const ZaDbEntityArray& in) {
  out.clear();
  out.reserve(in.size());
  for (const ZaSmartPtr<ZaDbEntity>& e : in) out.push_back(ZaSmartPtr<ZaGiDrawable>(e.get()));
}

/// A copy of `section` sharing its settings object.
ZaSmartPtr<ZaDbSection> cloneSharingSettings(const ZaDbSection* section) {
  ZaSmartPtr<ZaDbSection> clone = ZaDbSection::cast(section->clone().get());
  if (!clone) return clone;
  const ZaDbSectionImpl* from = section->sectionImpl();
  clone->sectionImpl()->m_settings = from->m_settings;
  clone->sectionImpl()->m_detachedSettings = from->m_detachedSettings;
  return clone;
}

/// The side of every corner of `box` relative to the plane through `p`
/// with normal `m`: −1 or 1 when all lie strictly on that side, 0 when
/// any lies within 1e-10 of the plane or the corners differ.
int sideOfBox(const ZaGeExtents3d& box, const ZaGePoint3d& p, const ZaGeVector3d& m) {
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  int first = 2;
  for (int corner = 0; corner < 8; ++corner) {
    const ZaGePoint3d q((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const double d = (q - p).dotProduct(m);
    const int side = d < -1e-10 ? -1 : d > 1e-10 ? 1 : 0;
    if (first == 2) first = side;
    else if (side != first) return 0;
  }
  return first;
}
}  // namespace zagi_sectiongeometry

namespace sg = zagi_sectiongeometry;

// ----- Live sections -----

ZaDbStub* ZaGiSectionGeometryManagerImpl::getLiveSection(ZaDbStub* owner, ZaDbStub*& settings) const {
  const ZaDbObjectId ownerId(owner);
  ZaDbDatabase* db = ownerId.isNull() ? nullptr : ownerId.database();
  if (!db) return nullptr;
  const ZaDbObjectId managerId = db->getSectionManager();
  ZaSmartPtr<ZaDbSectionManager> manager =
      ZaDbSectionManager::cast(managerId.isNull() ? nullptr : managerId.openObject(ZaDb::kForRead).get());
  const ZaDbObjectId liveId = manager ? manager->getLiveSection() : ZaDbObjectId::kNull;
  if (liveId.isNull()) return nullptr;
  ZaSmartPtr<ZaDbSection> live = ZaDbSection::cast(liveId.openObject(ZaDb::kForRead).get());
  if (!live || live->ownerId() != ownerId) return nullptr;
  if (live->numVertices() < 2 || live->verticalDirection().isZeroLength()) return nullptr;
  settings = live->getSettings();
  return liveId;
}

ZaSmartPtr<ZaGiDrawable> ZaGiSectionGeometryManagerImpl::createLiveSection(ZaRxObject* database, ZaDbStub*,
                                                                           const ZaGePoint3dArray& points,
                                                                           const ZaGeVector3d& verticalDir,
                                                                           const double* topHeight,
                                                                           const double* bottomHeight) const {
  ZaSmartPtr<ZaDbSection> section = ZaDbSection::createObject(points, verticalDir);
  section->setDatabaseDefaults(ZaDbDatabase::cast(database).get());
  if (topHeight) section->setTopPlane(*topHeight);
  if (bottomHeight) section->setBottomPlane(*bottomHeight);
  if (topHeight || bottomHeight) {
    section->setState(ZaDbSection::kVolume);
  } else {
    if (points.isEmpty()) throw ZaError_InvalidIndex();
    if (points.first().isEqualTo(points.last())) section->setState(ZaDbSection::kBoundary);
  }
  section->enableLiveSection(true);
  if (!ZaDbSectionSettings::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbSectionSettings> settings = ZaDbSectionSettings::cast(ZaDbSectionSettings::desc()->create().get());
  section->sectionImpl()->m_detachedSettings = ZaSmartPtr<ZaRxObject>(settings.get());
  settings->setVisibility(sg::Settings::kTypeLive, sg::Settings::kForegroundGeom, true);
  settings->setHatchVisibility(sg::Settings::kTypeLive, sg::Settings::kCutFill, false);
  settings->setFaceTransparency(sg::Settings::kTypeLive, sg::Settings::kForegroundGeom, 0);
  settings->setEdgeTransparency(sg::Settings::kTypeLive, sg::Settings::kForegroundGeom, 0);
  return ZaSmartPtr<ZaGiDrawable>(section.get());
}

bool ZaGiSectionGeometryManagerImpl::isLiveSection(const ZaGiDrawable* drawable) const {
  ZaSmartPtr<ZaDbSection> section = ZaDbSection::cast(drawable);
  return section && section->isLiveSectionEnabled();
}

// ----- Cutting -----

ZaResult ZaGiSectionGeometryManagerImpl::cut(const ZaDbSection* section, ZaDbEntity* entity,
                                             ZaDbEntityArray& boundary, ZaDbEntityArray& fill,
                                             ZaDbEntityArray& background, ZaDbEntityArray& foreground,
                                             ZaDbEntityArray& tangency) const {
  return section->generateSectionGeometry(entity, boundary, fill, background, foreground, tangency, true);
}

bool ZaGiSectionGeometryManagerImpl::workingPair(const ZaDbSection* section, const ZaDbEntity* entity,
                                                 const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbSection>& workSection,
                                                 ZaSmartPtr<ZaDbEntity>& workEntity, bool& back) const {
  back = false;
  workSection = section;
  workEntity = entity;
  if (m.isEqualTo(ZaGeMatrix3d::kIdentity)) return true;
  ZaSmartPtr<ZaDbEntity> copy;
  const ZaResult result = entity->getTransformedCopy(m, copy);
  if (result == eOk) {
    if (!copy) return false;
    workEntity = copy;
    return back = true;
  }
  if (result != eCannotScaleNonUniformly) return false;
  // The entity cannot take the transform: move the section the other way.
  ZaGeMatrix3d inverse;
  workSection = sg::cloneSharingSettings(section);
  return workSection && m.inverse(inverse, 1e-300) && workSection->transformBy(inverse) == eOk;
}

bool ZaGiSectionGeometryManagerImpl::generateSectionGeometry(const ZaGiDrawable* sectionDrawable,
                                                             const ZaGiDrawable* entityDrawable,
                                                             const ZaGeMatrix3d& entityToWorld,
                                                             ZaGiSectionGeometry& out, bool*) const {
  ZaSmartPtr<ZaDbSection> section = ZaDbSection::cast(sectionDrawable);
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(entityDrawable);
  if (!section || !entity) return false;
  ZaSmartPtr<ZaDbSection> workSection;
  ZaSmartPtr<ZaDbEntity> workEntity;
  bool back = false;
  if (!workingPair(section, entity, entityToWorld, workSection, workEntity, back)) return false;
  ZaDbEntityArray boundary, fill, background, foreground, tangency;
  if (cut(workSection, workEntity, boundary, fill, background, foreground, tangency) != eOk) return false;
  if (!sectionDrawable->isPersistent()) {
    // A temporary live section draws no boundary; its foreground looks
    // like the entity cut.
    boundary.clear();
    for (ZaSmartPtr<ZaDbEntity>& e : foreground) e->setPropertiesFrom(workEntity, true);
  }
  if (back) {
    const ZaGeMatrix3d inverse = entityToWorld.inverse();
    for (ZaDbEntityArray* list : {&boundary, &fill, &background, &foreground})
      for (ZaSmartPtr<ZaDbEntity>& e : *list) e->transformBy(inverse);
  }
  sg::store(out.m_intersectionBoundary, boundary);
  sg::store(out.m_intersectionFill, fill);
  sg::store(out.m_background, background);
  sg::store(out.m_foreground, foreground);
  if (!foreground.isEmpty()) {
    ZaSmartPtr<ZaDbSectionSettings> settings = workSection->getSettings(ZaDb::kForRead);
    out.m_faceTransparency =
        settings ? settings->faceTransparency(sg::Settings::kTypeLive, sg::Settings::kForegroundGeom) : 50;
    out.m_edgeTransparency =
        settings ? settings->edgeTransparency(sg::Settings::kTypeLive, sg::Settings::kForegroundGeom) : 50;
  }
  return true;
}

// ----- Classification -----

int ZaGiSectionGeometryManagerImpl::classifyExtentsRelativelySection(const ZaGiDrawable* drawable,
                                                                     const ZaGeExtents3d& extents) const {
  ZaSmartPtr<ZaDbSection> section = ZaDbSection::cast(drawable);
  if (!section || section->state() != ZaDbSection::kPlane) return -2;
  const bool facing = section->normal().dotProduct(section->viewingDirection()) < 0.0;
  const ZaGeVector3d vertical = section->verticalDirection();
  ZaGePoint3dArray p;
  section->getVertices(p);
  int side = 0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    ZaGeVector3d e = p[i + 1] - p[i];
    if (std::abs(e.normalizeGetLength(1e-300)) <= 1e-10) continue;
    ZaGeVector3d m = vertical.crossProduct(e);
    if (std::abs(m.normalizeGetLength(1e-300)) <= 1e-10) continue;
    if (facing) m = -m;
    const int c = sg::sideOfBox(extents, p[i], m);
    if (c == 0 || (side != 0 && c != side)) return 0;
    side = c;
  }
  return -side;
}
