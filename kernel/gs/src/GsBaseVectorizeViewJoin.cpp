/*
 * Makes one object both the view and its own vectorizer, so drawables given to the view are drawn
 * by the object itself.
 */
#include "GsBaseVectorizeViewJoin.h"

ZaGsBaseVectorizeViewJoin::ZaGsBaseVectorizeViewJoin() { setUp(*this); }
ZaGsBaseVectorizeViewJoin::~ZaGsBaseVectorizeViewJoin() = default;

ZaRxObject* ZaGsBaseVectorizeViewJoin::queryX(const ZaRxClass* c) const {
  // The view side answers first; the vectorizer is asked only for classes the view does not know.
  if (ZaRxObject* x = ZaGsBaseVectorizeView::queryX(c)) return x;
  return ZaGsBaseVectorizer::queryX(c);
}

ZaRxClass* ZaGsBaseVectorizeViewJoin::isA() const { return ZaGsBaseVectorizeView::isA(); }

ZaGsBaseVectorizer* ZaGsBaseVectorizeViewJoin::getVectorizer(bool) {
  if (!hasView()) setUp(*this);
  return this;
}

void ZaGsBaseVectorizeViewJoin::drawDrawable(ZaGiDrawable& drawable) { displayUncached(drawable); }

void ZaGsBaseVectorizeViewJoin::reportUpdateError(ZaDbStub*, const ZaError& error) {
  reportDrawableFailure(error.description());
}
