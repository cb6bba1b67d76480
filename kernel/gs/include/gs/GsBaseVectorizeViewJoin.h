// Vectorize views joined with their vectorizer in one object: the view
// lends itself as its vectorizer for every operation.
#pragma once

#include "gs/GsBaseVectorizeView.h"
#include "gs/GsBaseVectorizer.h"
#include "runtime/rx/ZaError.h"

#include <cstddef>
#include <vector>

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
  /// A joined view never hands a geometry update to its device.
  void updateGeometryByDevice() override {}

  using Vectorizer::output;
  using ZaGsBaseVectorizeView::invalidate;
  using ZaGsBaseVectorizeView::update;
  bool isPerspective() const override { return ZaGsViewImpl::isPerspective(); }
  bool regenAbort() const override { return Vectorizer::regenAbort(); }
};

/// The single join over the Gs vectorizer.
class ZaGsBaseVectorizeViewDef : public ZaGsBaseVectorizeViewJoin<ZaGsBaseVectorizer> {};

/// The view the run-time class "ZaGsViewImpl" makes by name: a single join
/// that, unlike the others, hands geometry updates on to its device.
class ZaGsBaseViewVectorizer : public ZaGsBaseVectorizeViewJoin<ZaGsBaseVectorizer> {
 public:
  void updateGeometryByDevice() override { ZaGsBaseVectorizeView::updateGeometryByDevice(); }
};

/// How many vectorizers a view of the device regenerates with: 1 unless
/// the device asks for multi-threaded regeneration, then the device's
/// "MaxRegenThreads" property or 4. ZaError_NotThatKindOfClass when the
/// property holds no variant.
int zagsRegenVectorizerCount(ZaGsBaseVectorizeDevice* device);

/// The join that regenerates with several vectorizers when the device asks
/// for it. The first vectorizer lent is its own; the k-th lent at once is
/// that of the (k - 1)-th clone, a view made on first need, kept and reused,
/// that has this view's number and context and whose vectorizer draws this
/// view. Vectorizers are lent and given back in stack order, from one
/// thread at a time.
template <class Vectorizer>
class ZaGsBaseVectorizeViewJoinMT : public ZaGsBaseVectorizeViewJoin<Vectorizer> {
  using Join = ZaGsBaseVectorizeViewJoin<Vectorizer>;

 public:
  int numVectorizers() const override { return zagsRegenVectorizerCount(this->vectorizeDevice()); }
  ZaGsBaseVectorizer* getVectorizer(bool forDisplay) override {
    const int k = ++m_vectorizersInUse;
    if (k == 1) return Join::getVectorizer(forDisplay);
    const std::size_t at = std::size_t(k - 2);
    if (m_clones.size() < at + 1) addClone();
    if (at >= m_clones.size()) throw ZaError_InvalidIndex();
    return m_cloneVectorizers[at];
  }
  void releaseVectorizer(ZaGsBaseVectorizer*) override { --m_vectorizersInUse; }
  std::size_t numClones() const { return m_clones.size(); }

 protected:
  /// A new view of this view's kind, to lend its vectorizer; a derived view
  /// whose vectorizer differs makes one of its own class.
  virtual ZaSmartPtr<ZaGsView> createCloneView() const {
    return ZaRxObjectImpl<ZaGsBaseVectorizeViewJoinMT, ZaGsView>::createObject();
  }

 private:
  // The clone is not one of the device's views: it is never drawn as a
  // view itself, only its vectorizer is, on this view.
  void addClone() {
    ZaSmartPtr<ZaGsView> clone = createCloneView();
    auto* join = dynamic_cast<Join*>(clone.get());
    if (!join) throw ZaError_NotThatKindOfClass(clone ? clone->isA() : nullptr, ZaGsView::desc());
    ZaGsClientViewInfo info;
    this->clientViewInfo(info);
    info.viewportFlags |= 0x8;
    join->setClientViewInfo(info);
    join->setUserGiContext(this->userGiContext());
    join->Vectorizer::setUp(Vectorizer::hasView() ? Vectorizer::view() : static_cast<ZaGsViewImpl&>(*this));
    m_clones.push_back(clone);
    m_cloneVectorizers.push_back(static_cast<Vectorizer*>(join));
  }

  std::vector<ZaSmartPtr<ZaGsView>> m_clones;
  std::vector<ZaGsBaseVectorizer*> m_cloneVectorizers;
  int m_vectorizersInUse = 0;
};

/// The multi-threaded join over the Gs vectorizer.
class ZaGsBaseVectorizeViewMT : public ZaGsBaseVectorizeViewJoinMT<ZaGsBaseVectorizer> {};
