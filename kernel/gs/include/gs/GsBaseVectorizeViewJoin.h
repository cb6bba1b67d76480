// Vectorize views joined with their vectorizer in one object: the view
// lends itself as its vectorizer for every operation.
#pragma once

#include "gs/GsBaseVectorizeView.h"
#include "gs/GsBaseVectorizer.h"

/// A view and its single vectorizer of type `Vectorizer` (a
/// ZaGsBaseVectorizer or a class derived from it).
template <class Vectorizer>
class ZaGsBaseVectorizeViewJoin : public ZaGsBaseVectorizeView, public Vectorizer {
 public:
  ZaGsBaseVectorizeViewJoin() { Vectorizer::setUp(*this); }

  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (ZaRxObject* x = ZaGsBaseVectorizeView::queryX(c)) return x;
    return Vectorizer::queryX(c);
  }
  ZaRxClass* isA() const override { return ZaGsBaseVectorizeView::isA(); }

  int numVectorizers() const override { return 1; }
  /// The embedded vectorizer, set up on this view.
  ZaGsBaseVectorizer* getVectorizer(bool) override {
    if (!Vectorizer::hasView()) Vectorizer::setUp(*this);
    return this;
  }
  void releaseVectorizer(ZaGsBaseVectorizer*) override {}
  /// Reports through the device's host services.
  void reportUpdateError(ZaDbStub*, const ZaError& error) override { reportDrawableFailure(error.description()); }
  const ZaGeMatrix3d& objectToDeviceMatrix() const override { return Vectorizer::objectToDeviceMatrix(); }

  using Vectorizer::output;
  using ZaGsBaseVectorizeView::invalidate;
  using ZaGsBaseVectorizeView::update;
  bool isPerspective() const override { return ZaGsViewImpl::isPerspective(); }
  bool regenAbort() const override { return Vectorizer::regenAbort(); }
};

/// The single join over the Gs vectorizer.
class ZaGsBaseVectorizeViewDef : public ZaGsBaseVectorizeViewJoin<ZaGsBaseVectorizer> {};

/// The join that regenerates with several vectorizers when the device asks
/// for it. Without a thread-pool service every pass runs on one thread, so
/// it lends its own vectorizer alone.
template <class Vectorizer>
class ZaGsBaseVectorizeViewJoinMT : public ZaGsBaseVectorizeViewJoin<Vectorizer> {};

/// The multi-threaded join over the Gs vectorizer.
class ZaGsBaseVectorizeViewMT : public ZaGsBaseVectorizeViewJoinMT<ZaGsBaseVectorizer> {};
