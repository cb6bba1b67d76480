// The view's display companions: the properties base, the transient
// drawables that stand for a view's viewport, and the visual-style traits.
#include "gs/GsViewportProperties.h"

#include "runtime/gi/GiTraits.h"
#include "runtime/gi/GiVisualStyleData.h"
#include "gs/GsViewImpl.h"

// The traits class is the one here that createByName makes through its ZaRxClass, so it takes the
// macro with a constructor.
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsProperties, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsTransientVisualStyleDrawable, ZaGiDrawable)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsTransientViewportDrawable, ZaGsTransientVisualStyleDrawable)
ZA_CONS_DEFINE_MEMBERS(ZaGiVisualStyleTraitsImpl, ZaGiVisualStyleTraits)

ZaSmartPtr<ZaGsProperties> ZaGsProperties::propertiesForType(PropertiesType) const { return {}; }

// Does nothing by default, so a kind of properties with nothing to draw needs no override.
void ZaGsProperties::display(ZaGsBaseVectorizer&, ZaGsPropertiesDirectRenderOutput*, std::uint32_t) {}

// Traits of another kind fail the cast and are left alone, as are style traits when no style is
// held.
std::uint32_t ZaGsTransientVisualStyleDrawable::subSetAttributes(ZaGiDrawableTraits* traits) const {
  ZaSmartPtr<ZaGiVisualStyleTraits> styleTraits = ZaGiVisualStyleTraits::cast(traits);
  if (m_visualStyle && styleTraits) styleTraits->setZaGiVisualStyle(*m_visualStyle);
  return 0;
}

// Values are read from the view at each call, so the drawable holds no copy that could go stale.
// The base call at the end adds the style held by value, for traits that accept one.
std::uint32_t ZaGsTransientViewportDrawable::subSetAttributes(ZaGiDrawableTraits* traits) const {
  ZaSmartPtr<ZaGiViewportTraits> viewport = ZaGiViewportTraits::cast(traits);
  if (viewport && m_view) {
    viewport->setDefaultLightingOn(m_view->isDefaultLightingOn());
    const int type = m_view->defaultLightingType();
    // Only 0 and 2 pass through as they are; any other type becomes 1, so 3 gives 1.
    viewport->setDefaultLightingType(ZaGiViewportTraits::DefaultLightingType(type == 0 || type == 2 ? type : 1));
    viewport->setBackground(m_view->background());
    viewport->setVisualStyle(m_view->visualStyle());
  }
  return ZaGsTransientVisualStyleDrawable::subSetAttributes(traits);
}

// The container is made up front because setZaGiVisualStyle assigns into it.
ZaGiVisualStyleTraitsImpl::ZaGiVisualStyleTraitsImpl()
    : m_style(ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject().get()) {}

void ZaGiVisualStyleTraitsImpl::setZaGiVisualStyle(const ZaGiVisualStyle& style) {
  *m_style = style;
  m_set = true;
}
