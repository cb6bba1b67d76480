// The overall viewport of a layout: what keeps it a plain plan view, its
// repair, and the refusal to erase it while its layout is active.
#include <cmath>

#include "ZaDbDatabase.h"
#include "ZaDbViewport.h"
#include "ZaGeContext.h"

// TODO-INTEGRATION: the viewport's layout decides which viewport is the
// overall one once layouts keep viewport lists of loaded drawings.
int ZaDbViewportImpl::isOverallInvalid(const ZaDbViewport* viewport) {
  if (!viewport || !getImpl(viewport)->isOverallVport()) return 0;
  int bits = 0;
  if (!viewport->viewDirection().isCodirectionalTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol) ||
      std::fabs(viewport->twistAngle()) > 1e-10)
    bits |= 1;
  if (viewport->renderMode() != ZaDb::k2DOptimized) bits |= 2;
  if (viewport->isPerspectiveOn()) bits |= 4;
  return bits;
}

void ZaDbViewportImpl::fixOverallParams(ZaDbViewport* viewport, int bits) {
  if (!viewport || !bits) return;
  if (bits & 1) {
    viewport->setViewDirection(ZaGeVector3d::kZAxis);
    viewport->setTwistAngle(0.0);
  }
  if (bits & 2) viewport->setRenderMode(ZaDb::k2DOptimized);
  if (bits & 4) viewport->setPerspectiveOff();
}

ZaResult ZaDbViewport::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  if (erasing && db && ownerId() == db->getActiveLayoutBTRId() && vpImpl()->isOverallVport())
    return eCannotBeErasedByCaller;
  return ZaDbEntity::subErase(erasing);
}
