// The view protocol of viewport entities: camera, lens, clipping, render
// settings, frozen layers and UCS read and written through one interface;
// `setView` fits the field to the viewport's shape.
#include "database/viewport/ZaDbViewportViewPE.h"

#include <cmath>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractViewportData, ZaAbstractViewPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractViewportDataForDbViewport, ZaDbAbstractViewportData)

namespace zadb_vpview {

ZaStaticRxObject<ZaDbAbstractViewportDataForDbViewport> g_viewportData;

const ZaDbViewport* viewport(const ZaRxObject* object) {
  // The caller holds the object; the cast's own reference ends here.
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  if (!vp) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewport::desc());
  return vp.get();
}
ZaDbViewport* viewport(ZaRxObject* object) {
  return const_cast<ZaDbViewport*>(viewport(static_cast<const ZaRxObject*>(object)));
}

/// Opens the viewport for write for one setter when it is open for read.
class WriteEnabler {
 public:
  explicit WriteEnabler(ZaDbViewport* vp) : m_vp(vp->isWriteEnabled() ? nullptr : vp) {
    if (m_vp) m_vp->upgradeOpen();
  }
  ~WriteEnabler() {
    if (m_vp) m_vp->downgradeOpen();
  }
  WriteEnabler(const WriteEnabler&) = delete;
  WriteEnabler& operator=(const WriteEnabler&) = delete;

 private:
  ZaDbViewport* m_vp;
};

/// The header variables of the viewport's database when it keeps no UCS of
/// its own; null otherwise.
const ZaDbDatabaseImpl* ucsSource(const ZaDbViewport* vp) {
  ZaDbDatabase* db = vp->database();
  if (vp->isUcsSavedWithViewport() || !db) return nullptr;
  return ZaDbDatabaseImpl::getImpl(db);
}

bool isOverall(const ZaDbViewport* vp) { return ZaDbViewportImpl::getImpl(vp)->isOverallVport(); }

}  // namespace zadb_vpview

using zadb_vpview::viewport;
using zadb_vpview::WriteEnabler;

ZaGeVector3d ZaDbAbstractViewportDataForDbViewport::direction(const ZaRxObject* view) const {
  ZaGeVector3d d = viewport(view)->viewDirection();
  return d.isZeroLength() ? ZaGeVector3d::kZAxis : d;
}

ZaGeVector3d ZaDbAbstractViewportDataForDbViewport::upVector(const ZaRxObject* view) const {
  const ZaGeVector3d d = direction(view);
  ZaGeVector3d up = ZaGeMatrix3d::planeToWorld(d).getCsYAxis();
  return up.rotateBy(-viewport(view)->twistAngle(), d);
}

ZaGePoint3d ZaDbAbstractViewportDataForDbViewport::target(const ZaRxObject* view) const {
  const ZaDbViewport* vp = viewport(view);
  ZaGePoint3d t = vp->viewTarget();
  const ZaGePoint2d c = vp->viewCenter();
  if (std::fabs(c.x) <= 1e-10 && std::fabs(c.y) <= 1e-10) return t;
  const ZaGeVector3d up = upVector(view);
  const ZaGeVector3d x = up.crossProduct(direction(view)).normal();
  return t + x * c.x + up * c.y;
}

double ZaDbAbstractViewportDataForDbViewport::fieldWidth(const ZaRxObject* view) const {
  const ZaDbViewport* vp = viewport(view);
  if (std::fabs(vp->height()) <= 1e-10) return 0.0;
  return vp->viewHeight() * vp->width() / vp->height();
}

double ZaDbAbstractViewportDataForDbViewport::fieldHeight(const ZaRxObject* view) const {
  return viewport(view)->viewHeight();
}

bool ZaDbAbstractViewportDataForDbViewport::isPerspective(const ZaRxObject* view) const {
  return viewport(view)->isPerspectiveOn();
}

ZaGeVector2d ZaDbAbstractViewportDataForDbViewport::viewOffset(const ZaRxObject* view) const {
  return viewport(view)->viewCenter().asVector();
}

double ZaDbAbstractViewportDataForDbViewport::viewTwist(const ZaRxObject* view) const {
  return viewport(view)->twistAngle();
}

namespace zadb_vpview {
/// The field height that shows the whole field in the viewport's shape.
double fittedHeight(const ZaDbViewport* vp, double width, double height) {
  if (isOverall(vp)) return height;
  const double w = vp->width(), h = vp->height();
  if (height != 0.0 && w != 0.0 && h != 0.0 && width / height > w / h) return width * h / w;
  if (height == 0.0 && width != 0.0 && w != 0.0 && h != 0.0) return h / w * width;
  return height;
}
}  // namespace zadb_vpview

void ZaDbAbstractViewportDataForDbViewport::setView(ZaRxObject* view, const ZaGePoint3d& target,
                                                    const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                                                    double fieldWidth, double fieldHeight, bool isPerspective,
                                                    const ZaGeVector2d& viewOffset) const {
  ZaDbViewport* vp = viewport(view);
  WriteEnabler enabler(vp);
  vp->setViewDirection(direction);
  const ZaGeVector3d x = upVector.crossProduct(direction).normal();
  const bool overall = zadb_vpview::isOverall(vp);
  if (overall) {
    vp->setViewTarget(ZaGePoint3d::kOrigin);
    vp->setViewCenter(ZaGePoint2d(target.asVector().dotProduct(x), target.asVector().dotProduct(upVector)));
    vp->setCenterPoint(ZaGePoint3d::kOrigin);
  } else if (viewOffset.x != 0.0 || viewOffset.y != 0.0) {
    vp->setViewTarget(target - x * viewOffset.x - upVector * viewOffset.y);
    vp->setViewCenter(ZaGePoint2d(viewOffset.x, viewOffset.y));
  } else {
    vp->setViewTarget(target);
    vp->setViewCenter(ZaGePoint2d(0, 0));
  }
  const double height = zadb_vpview::fittedHeight(vp, fieldWidth, fieldHeight);
  vp->setViewHeight(height);
  if (isPerspective) vp->setPerspectiveOn();
  else vp->setPerspectiveOff();
  vp->setTwistAngle(x.angleTo(direction.perpVector(), direction));
  if (!overall) return;
  vp->setWidth(fieldWidth);
  vp->setHeight(height);
}

void ZaDbAbstractViewportDataForDbViewport::setLensLength(ZaRxObject* view, double lens) const {
  ZaDbViewport* vp = viewport(view);
  WriteEnabler enabler(vp);
  vp->setLensLength(lens);
}
double ZaDbAbstractViewportDataForDbViewport::lensLength(const ZaRxObject* view) const {
  return viewport(view)->lensLength();
}

namespace zadb_vpview {
/// Runs `set` on the viewport open for write for the call.
template <class Set>
void writeThrough(ZaRxObject* view, Set set) {
  ZaDbViewport* vp = viewport(view);
  WriteEnabler enabler(vp);
  set(vp);
}
}  // namespace zadb_vpview

using zadb_vpview::writeThrough;

bool ZaDbAbstractViewportDataForDbViewport::isFrontClipOn(const ZaRxObject* v) const {
  return viewport(v)->isFrontClipOn();
}
void ZaDbAbstractViewportDataForDbViewport::setFrontClipOn(ZaRxObject* v, bool on) const {
  writeThrough(v, [&](ZaDbViewport* vp) { on ? vp->setFrontClipOn() : vp->setFrontClipOff(); });
}
bool ZaDbAbstractViewportDataForDbViewport::isBackClipOn(const ZaRxObject* v) const {
  return viewport(v)->isBackClipOn();
}
void ZaDbAbstractViewportDataForDbViewport::setBackClipOn(ZaRxObject* v, bool on) const {
  writeThrough(v, [&](ZaDbViewport* vp) { on ? vp->setBackClipOn() : vp->setBackClipOff(); });
}
bool ZaDbAbstractViewportDataForDbViewport::isFrontClipAtEyeOn(const ZaRxObject* v) const {
  return viewport(v)->isFrontClipAtEyeOn();
}
void ZaDbAbstractViewportDataForDbViewport::setFrontClipAtEyeOn(ZaRxObject* v, bool on) const {
  writeThrough(v, [&](ZaDbViewport* vp) { on ? vp->setFrontClipAtEyeOn() : vp->setFrontClipAtEyeOff(); });
}
double ZaDbAbstractViewportDataForDbViewport::frontClipDistance(const ZaRxObject* v) const {
  return viewport(v)->frontClipDistance();
}
void ZaDbAbstractViewportDataForDbViewport::setFrontClipDistance(ZaRxObject* v, double d) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setFrontClipDistance(d); });
}
double ZaDbAbstractViewportDataForDbViewport::backClipDistance(const ZaRxObject* v) const {
  return viewport(v)->backClipDistance();
}
void ZaDbAbstractViewportDataForDbViewport::setBackClipDistance(ZaRxObject* v, double d) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setBackClipDistance(d); });
}
void ZaDbAbstractViewportDataForDbViewport::setRenderMode(ZaRxObject* v, ZaDb::RenderMode mode) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setRenderMode(mode); });
}
ZaDb::RenderMode ZaDbAbstractViewportDataForDbViewport::renderMode(const ZaRxObject* v) const {
  return viewport(v)->renderMode();
}
void ZaDbAbstractViewportDataForDbViewport::setVisualStyle(ZaRxObject* v, ZaDbStub* id) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setVisualStyle(ZaDbObjectId(id)); });
}
ZaDbStub* ZaDbAbstractViewportDataForDbViewport::visualStyle(const ZaRxObject* v) const {
  return viewport(v)->visualStyle();
}
void ZaDbAbstractViewportDataForDbViewport::setBackground(ZaRxObject* v, ZaDbStub* id) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setBackground(ZaDbObjectId(id)); });
}
ZaDbStub* ZaDbAbstractViewportDataForDbViewport::background(const ZaRxObject* v) const {
  return viewport(v)->background();
}
bool ZaDbAbstractViewportDataForDbViewport::isDefaultLightingOn(const ZaRxObject* v) const {
  return viewport(v)->isDefaultLightingOn();
}
void ZaDbAbstractViewportDataForDbViewport::setDefaultLightingOn(ZaRxObject* v, bool on) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setDefaultLightingOn(on); });
}
ZaGiViewportTraits::DefaultLightingType ZaDbAbstractViewportDataForDbViewport::defaultLightingType(
    const ZaRxObject* v) const {
  return ZaGiViewportTraits::DefaultLightingType(viewport(v)->defaultLightingType());
}
void ZaDbAbstractViewportDataForDbViewport::setDefaultLightingType(
    ZaRxObject* v, ZaGiViewportTraits::DefaultLightingType type) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setDefaultLightingType(std::uint8_t(type)); });
}

void ZaDbAbstractViewportDataForDbViewport::frozenLayers(const ZaRxObject* v, ZaArray<ZaDbStub*>& ids) const {
  ZaDbObjectIdArray list;
  viewport(v)->getFrozenLayerList(list);
  for (const ZaDbObjectId& id : list) ids.append(id);
}

void ZaDbAbstractViewportDataForDbViewport::setFrozenLayers(ZaRxObject* v, const ZaArray<ZaDbStub*>& ids) const {
  ZaDbObjectIdArray list;
  for (ZaDbStub* id : ids) list.append(ZaDbObjectId(id));
  writeThrough(v, [&](ZaDbViewport* vp) {
    vp->thawAllLayersInViewport();
    vp->freezeLayersInViewport(list);
  });
}

// A viewport without its own UCS shows the drawing's: paper space for the
// sheet's own viewport, model space for the others.
ZaDbStub* ZaDbAbstractViewportDataForDbViewport::ucsName(const ZaRxObject* v) const {
  const ZaDbViewport* vp = viewport(v);
  const ZaDbDatabaseImpl* db = zadb_vpview::ucsSource(vp);
  if (!db) return vp->ucsName();
  return zadb_vpview::isOverall(vp) ? db->getPUCSNAME() : db->getUCSNAME();
}

void ZaDbAbstractViewportDataForDbViewport::getUcs(const ZaRxObject* v, ZaGePoint3d& origin, ZaGeVector3d& xAxis,
                                                   ZaGeVector3d& yAxis) const {
  const ZaDbViewport* vp = viewport(v);
  const ZaDbDatabaseImpl* db = zadb_vpview::ucsSource(vp);
  if (!db) return vp->getUcs(origin, xAxis, yAxis);
  const bool paper = zadb_vpview::isOverall(vp);
  origin = paper ? db->getPUCSORG() : db->getUCSORG();
  xAxis = paper ? db->getPUCSXDIR() : db->getUCSXDIR();
  yAxis = paper ? db->getPUCSYDIR() : db->getUCSYDIR();
}

void ZaDbAbstractViewportDataForDbViewport::setUcs(ZaRxObject* v, const ZaGePoint3d& origin,
                                                   const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setUcs(origin, xAxis, yAxis); });
}

namespace zadb_vpview {
/// The database behind a run-time object; null for null.
const ZaDbDatabase* database(const ZaRxObject* object) {
  if (!object) return nullptr;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::cast(object);
  if (!db) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDatabase::desc());
  return db.get();
}
}  // namespace zadb_vpview

bool ZaDbAbstractViewportDataForDbViewport::setUcs(ZaRxObject* v, ZaDb::OrthographicView orthoView,
                                                   ZaRxObject* database) const {
  const ZaDbDatabase* db = zadb_vpview::database(database);
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setUcs(orthoView, db); });
  return true;
}

bool ZaDbAbstractViewportDataForDbViewport::setUcs(ZaRxObject* v, ZaDbStub* ucsId) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setUcs(ZaDbObjectId(ucsId)); });
  return true;
}

ZaDb::OrthographicView ZaDbAbstractViewportDataForDbViewport::orthoUcs(const ZaRxObject* v,
                                                                       ZaRxObject* database) const {
  const ZaDbViewport* vp = viewport(v);
  if (!vp->isUcsSavedWithViewport()) return ZaDb::kNonOrthoView;
  ZaDb::OrthographicView view = ZaDb::kNonOrthoView;
  vp->isUcsOrthographic(view, zadb_vpview::database(database));
  return view;
}

double ZaDbAbstractViewportDataForDbViewport::elevation(const ZaRxObject* v) const {
  const ZaDbViewport* vp = viewport(v);
  const ZaDbDatabaseImpl* db = zadb_vpview::ucsSource(vp);
  if (!db) return vp->elevation();
  return zadb_vpview::isOverall(vp) ? db->getPELEVATION() : db->getELEVATION();
}

void ZaDbAbstractViewportDataForDbViewport::setElevation(ZaRxObject* v, double e) const {
  writeThrough(v, [&](ZaDbViewport* vp) { vp->setElevation(e); });
}

ZaDbStub* ZaDbAbstractViewportDataForDbViewport::annotationScale(const ZaRxObject* v) const {
  if (!v) return nullptr;
  ZaSmartPtr<ZaDbAnnotationScale> scale = viewport(v)->annotationScale();
  return scale ? reinterpret_cast<ZaDbStub*>(scale->uniqueIdentifier()) : nullptr;
}

ZaGsView* ZaDbAbstractViewportDataForDbViewport::gsView(const ZaRxObject* v) const { return viewport(v)->gsView(); }
void ZaDbAbstractViewportDataForDbViewport::setGsView(ZaRxObject* v, ZaGsView* gsView) const {
  viewport(v)->setGsView(gsView);
}

namespace zadb_vpview {
// The name a visual style is filed under in its owner dictionary; empty
// when it has none.
ZaString visualStyleName(const ZaDbObject& style) {
  ZaDbObjectPtr owner;
  if (style.ownerId().openObject(owner, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbDictionary> dictionary = ZaDbDictionary::cast(owner.get());
  return dictionary ? dictionary->nameAt(style.objectId()) : ZaString();
}
}  // namespace zadb_vpview

ZaDbStub* ZaDbAbstractViewportData::compatibleCopyObject(const ZaRxObject* view, ZaDbStub* id) const {
  if (!id) return nullptr;
  ZaSmartPtr<ZaDbObject> object = ZaDbObject::cast(view);
  if (!object) throw ZaError_NotThatKindOfClass(view ? view->isA() : nullptr, ZaDbObject::desc());
  ZaDbDatabase* own = object->database();
  ZaRxObject* from = baseDatabaseBy(id);
  if (from == own) return id;
  if (!own || !ZaDbDatabase::cast(from)) return nullptr;
  ZaDbObjectPtr style;
  if (ZaDbObjectId(id).openObject(style, ZaDb::kForRead) != eOk || !ZaDbVisualStyle::cast(style.get())) return nullptr;
  const ZaDbObjectId dictId = own->getVisualStyleDictionaryId(false);
  ZaDbObjectPtr dict;
  if (dictId.isNull() || dictId.openObject(dict, ZaDb::kForRead) != eOk) return nullptr;
  ZaSmartPtr<ZaDbDictionary> styles = ZaDbDictionary::cast(dict.get());
  const ZaString name = zadb_vpview::visualStyleName(*style);
  return styles && !name.isEmpty() ? static_cast<ZaDbStub*>(styles->getAt(name)) : nullptr;
}

void ZaDbViewportImpl::fixOverallParams(ZaRxObject* view, const ZaDbViewport* viewport) {
  const int bits = isOverallInvalid(viewport);
  if (!view || !bits) return;
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(view);
  ZaSmartPtr<ZaAbstractViewPE> source = ZaAbstractViewPE::cast(viewport);
  if (!pe) throw ZaError_NotThatKindOfClass(view->isA(), ZaAbstractViewPE::desc());
  if (!source) throw ZaError_NotThatKindOfClass(viewport->isA(), ZaAbstractViewPE::desc());
  if (bits & 5) {
    const ZaGePoint2d c = viewport->viewCenter();
    const ZaGePoint3d target = viewport->viewTarget() + ZaGeVector3d(c.x, c.y, 0.0);
    pe->setView(view, target, ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis, source->fieldWidth(viewport),
                source->fieldHeight(viewport), false, source->viewOffset(viewport));
  }
  if (bits & 2) pe->setRenderMode(view, ZaDb::k2DOptimized);
}

void zaDbRegisterViewportViewPE() {
  ZaDbAbstractViewportData::rxInit();
  ZaDbAbstractViewportDataForDbViewport::rxInit();
  ZaDbViewport::desc()->addX(ZaAbstractViewPE::desc(), &zadb_vpview::g_viewportData);
  ZaDbViewport::desc()->addX(ZaDbAbstractViewportData::desc(), &zadb_vpview::g_viewportData);
}

void zaDbUnregisterViewportViewPE() {
  if (ZaDbViewport::desc()) {
    ZaDbViewport::desc()->delX(ZaDbAbstractViewportData::desc());
    ZaDbViewport::desc()->delX(ZaAbstractViewPE::desc());
  }
  ZaDbAbstractViewportDataForDbViewport::rxUninit();
  ZaDbAbstractViewportData::rxUninit();
}
