// What a view hands to display beside its drawables: the viewport
// properties, the drawable that stands for a view without a viewport
// object, and the traits through which a drawable reports its visual style.
#pragma once

#include <cstdint>

#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiVisualStyle.h"
#include "runtime/rx/RxClass.h"

class ZaGsBaseVectorizer;
class ZaGsPropertiesDirectRenderOutput;
class ZaGsViewImpl;

/// Properties a view keeps for display, one kind per type bit.
class ZaGsProperties : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsProperties);
  enum PropertiesType : std::uint32_t {
    kViewport = 1, kBackground = 2, kVisualStyle = 4, kRenderEnvironment = 8, kRenderSettings = 16
  };
  /// Refreshes the properties from the drawable they belong to.
  virtual void update(const ZaGiDrawable* drawable, ZaGsViewImpl* view, std::uint32_t flags) = 0;
  /// The properties of one kind; null here.
  virtual ZaSmartPtr<ZaGsProperties> propertiesForType(PropertiesType type) const;
  /// Draws the properties of the kinds in `mask` for `vectorizer`, straight
  /// through `output` where it takes the primitive (it may be null), else
  /// through the vectorizer. Properties that show nothing draw nothing, as
  /// here.
  virtual void display(ZaGsBaseVectorizer& vectorizer, ZaGsPropertiesDirectRenderOutput* output, std::uint32_t mask);
};

/// A drawable that is not in any database and may hold a visual style.
class ZaGsTransientVisualStyleDrawable : public ZaGiDrawable {
 public:
  ZA_DECLARE_MEMBERS(ZaGsTransientVisualStyleDrawable);
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }
  /// The style held, or null.
  ZaGiVisualStyle* heldVisualStyle() const { return m_visualStyle.get(); }
  void setHeldVisualStyle(const ZaSmartPtr<ZaGiVisualStyle>& style) { m_visualStyle = style; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  ZaSmartPtr<ZaGiVisualStyle> m_visualStyle;
};

/// Stands for the viewport of a view that has no viewport object: reports
/// the view's lighting, background and visual style.
class ZaGsTransientViewportDrawable : public ZaGsTransientVisualStyleDrawable {
 public:
  ZA_DECLARE_MEMBERS(ZaGsTransientViewportDrawable);
  void setView(ZaGsViewImpl* view) { m_view = view; }
  ZaGsViewImpl* view() const { return m_view; }

 protected:
  /// Viewport traits: default lighting on and type (0 and 2 kept, any
  /// other 1), background, visual style id; visual-style traits: the style
  /// held. No drawable flags.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

 private:
  ZaGsViewImpl* m_view = nullptr;
};

/// Visual-style traits that keep the style a drawable reports.
class ZaGiVisualStyleTraitsImpl : public ZaGiVisualStyleTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVisualStyleTraitsImpl);
  ZaGiVisualStyleTraitsImpl();
  void setZaGiVisualStyle(const ZaGiVisualStyle& style) override;
  const ZaGiVisualStyle& zagiVisualStyle() const override { return *m_style; }
  /// Whether a drawable reported a style.
  bool isStyleSet() const { return m_set; }

 private:
  ZaSmartPtr<ZaGiVisualStyle> m_style;
  bool m_set = false;
};
