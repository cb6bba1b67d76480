// The display style extension of views.
#include "dgn/views/ZaDgDisplayStyleViewPE.h"

#include "dgn/views/ZaDgView.h"

// Lets callers that hold a view reach its display style through an extension object registered on
// the view class. The object has no state and forwards to the view, with null views answered by a
// null id or ignored.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDisplayStyleViewPE, ZaRxObject)

namespace {
ZaDgDisplayStyleViewPE* viewPE() {
  static ZaDgDisplayStyleViewPE instance;
  return &instance;
}
}  // namespace

ZaDgElementId ZaDgDisplayStyleViewPE::getDisplayStyle(const ZaDgView* view) const {
  return view && view->impl() ? view->getDisplayStyleId() : ZaDgElementId();
}

void ZaDgDisplayStyleViewPE::setDisplayStyle(ZaDgView* view, const ZaDgElementId& style) const {
  if (view) view->setDisplayStyleId(style);
}

void zadgInitDisplayStyleViewPE() {
  ZaDgDisplayStyleViewPE::rxInit();
  // The extension's own class must be registered first, because its desc() is the key here; the
  // uninit function undoes the two steps in reverse.
  ZaDgView::desc()->addX(ZaDgDisplayStyleViewPE::desc(), viewPE());
}

void zadgUninitDisplayStyleViewPE() {
  if (ZaDgView::desc()) ZaDgView::desc()->delX(ZaDgDisplayStyleViewPE::desc());
  ZaDgDisplayStyleViewPE::rxUninit();
}
