// Class records and defaults of the drawing contexts handed to drawables.
#include "runtime/gi/GiCommonDraw.h"

#include "runtime/gi/GiContext.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiCommonDraw, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiWorldDraw, ZaGiCommonDraw)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiViewportDraw, ZaGiCommonDraw)

const ZaGiPathNode* ZaGiCommonDraw::currentGiPath() const { return nullptr; }

bool ZaGiCommonDraw::displayModelerSilhouettes() const {
  const ZaGiContext* ctx = context();
  return ctx && (ctx->displaySilhouettes() & 2) != 0;
}
