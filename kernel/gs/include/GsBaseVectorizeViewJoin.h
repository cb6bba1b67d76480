// A vectorize view joined with its vectorizer in one object: each update of
// the view is one pass of the vectorizer over the view's drawables.
#pragma once

#include "GsBaseVectorizeView.h"
#include "GsBaseVectorizer.h"

class ZaGsBaseVectorizeViewJoin : public ZaGsBaseVectorizeView, public ZaGsBaseVectorizer {
 public:
  ZaGsBaseVectorizeViewJoin();
  ~ZaGsBaseVectorizeViewJoin() override;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  /// One screen-update pass: binds the vectorizer to this view, draws the
  /// drawables between begin and end of view vectorization.
  void update() override;
  /// Reports through the device's host services.
  void reportUpdateError(ZaDbStub* drawableId, const ZaError& error) override;

  using ZaGsBaseVectorizer::output;
  bool isPerspective() const override { return ZaGsViewImpl::isPerspective(); }
  bool regenAbort() const override { return ZaGsBaseVectorizer::regenAbort(); }

 protected:
  void drawDrawable(ZaGiDrawable& drawable) override;
};
