// A vectorize view joined with its vectorizer in one object: the view lends
// itself as its single vectorizer for every operation.
#pragma once

#include "GsBaseVectorizeView.h"
#include "GsBaseVectorizer.h"

class ZaGsBaseVectorizeViewJoin : public ZaGsBaseVectorizeView, public ZaGsBaseVectorizer {
 public:
  ZaGsBaseVectorizeViewJoin();
  ~ZaGsBaseVectorizeViewJoin() override;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  int numVectorizers() const override { return 1; }
  /// The embedded vectorizer, set up on this view.
  ZaGsBaseVectorizer* getVectorizer(bool forDisplay) override;
  void releaseVectorizer(ZaGsBaseVectorizer*) override {}
  /// Reports through the device's host services.
  void reportUpdateError(ZaDbStub* drawableId, const ZaError& error) override;
  const ZaGeMatrix3d& objectToDeviceMatrix() const override { return ZaGsBaseVectorizer::objectToDeviceMatrix(); }

  using ZaGsBaseVectorizer::output;
  using ZaGsBaseVectorizeView::invalidate;
  using ZaGsBaseVectorizeView::update;
  bool isPerspective() const override { return ZaGsViewImpl::isPerspective(); }
  bool regenAbort() const override { return ZaGsBaseVectorizer::regenAbort(); }

 protected:
  void drawDrawable(ZaGiDrawable& drawable) override;
};
