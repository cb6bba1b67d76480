// The viewport of the explode vectorizer: the base vectorizer's dummy, or
// for annotative entities exploded in paper space a dummy that answers
// the annotation scale of the current layout's active viewport.
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/explode/ZaGiDummyViewportForExplode.h"
#include "explode/ZaGiExplodeViewportDraw.h"

// Answers which viewport an exploded drawable sees and which annotation scale that viewport
// reports. paperSpaceViewportOf picks the id of the current layout's active viewport for an
// annotative entity, and annotationScaleId turns a viewport id into the identifier of its scale,
// or null when a step on the way fails. An override viewport, when set, wins over the one of the
// base viewport draw.
ZaDbStub* DummyVieportForExplode::annotationScaleId() const {
  if (!m_viewportId.isValid()) return nullptr;
  ZaSmartPtr<ZaDbObject> obj;
  if (m_viewportId.openObject(obj, ZaDb::kForRead) != eOk) return nullptr;
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(obj.get());
  ZaSmartPtr<ZaDbAnnotationScale> scale = viewport ? viewport->annotationScale() : nullptr;
  return scale ? reinterpret_cast<ZaDbStub*>(scale->uniqueIdentifier()) : nullptr;
}

ZaGiViewport& ZaGiDrawObjectForExplode::viewport() const {
  return m_viewportOverride ? *m_viewportOverride : viewportDraw().viewport();
}

ZaGiViewportDraw& ZaGiDrawObjectForExplode::explodeViewportDraw() const {
  // Built on first use and kept, so later calls return the same object; the const_cast lets this
  // const getter fill its own cache.
  if (!m_pExplodeViewportDraw)
    const_cast<ZaGiDrawObjectForExplode*>(this)->m_pExplodeViewportDraw = std::make_unique<ExplodeViewportDraw>(*this);
  return *m_pExplodeViewportDraw;
}

bool ZaGiDrawObjectForExplode::paperSpaceViewportOf(const ZaDbEntity* entity, ZaDbObjectId& viewportId) {
  ZaDbDatabase* db = entity->database();
  // TILEMODE on means the model tab is current, so there is no paper space viewport to report;
  // viewportId then stays untouched.
  if (!db || !ZaDbSystemInternals::getImpl(entity)->isAnnotative() || ZaDbDatabaseImpl::getImpl(db)->getTILEMODE())
    return false;
  ZaSmartPtr<ZaDbObject> opened = db->currentLayoutId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(opened.get());
  if (!layout)
    throw ZaError_NotThatKindOfClass(opened ? ZaString(opened->isA()->name()) : ZaString(L"null"),
                                     ZaString(ZaDbLayout::desc()->name()));
  viewportId = layout->activeViewportId();
  return true;
}
