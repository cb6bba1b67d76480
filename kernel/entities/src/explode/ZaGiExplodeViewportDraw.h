// The viewport draw the explode vectorizer hands to drawables: the base
// vectorizer's, answering the vectorizer's viewport and viewport id.
#pragma once

#include "runtime/gi/GiWrappers.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

class ZaGiDrawObjectForExplode::ExplodeViewportDraw : public ZaGiWrapperViewportDraw<ZaGiViewportDraw> {
 public:
  explicit ExplodeViewportDraw(const ZaGiDrawObjectForExplode& owner) : m_owner(owner) {
    setDraw(&owner.viewportDraw());
  }
  void addRef() override {}
  void release() override {}
  ZaGiViewport& viewport() const override { return m_owner.viewport(); }
  ZaDbStub* viewportObjectId() const override { return m_owner.viewportObjectId(); }

 private:
  const ZaGiDrawObjectForExplode& m_owner;
};
