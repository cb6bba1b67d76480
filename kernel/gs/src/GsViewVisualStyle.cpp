// A view's visual style by value, its annotation scale, the transient
// drawable that stands for its viewport and its viewport properties.
#include <utility>

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiVisualStyleData.h"
#include "gs/GsDbRootLinkage.h"
#include "gs/GsViewImpl.h"
#include "gs/GsViewportProperties.h"
#include "runtime/rx/RxInit.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_view_vs_detail {

// The drawable needs the pointer back to its view because it answers attribute requests from the
// view's current lighting, background and style, and skips them when no view is set.
ZaSmartPtr<ZaGsTransientViewportDrawable> newViewportDrawable(ZaGsViewImpl* view) {
  ZaSmartPtr<ZaGsTransientViewportDrawable> drawable = ZaRxObjectImpl<ZaGsTransientViewportDrawable>::createObject();
  drawable->setView(view);
  return drawable;
}

// An object of the class registered under `name`: eNotInitializedYet when
// none is, eNotThatKindOfClass when it makes another kind.
template <class T>
ZaSmartPtr<T> createByName(const wchar_t* name) {
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(zarxClassDictionary()->getAt(name).get());
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = cls->create();
  ZaSmartPtr<T> typed = T::cast(made.get());
  if (!typed) throw ZaError(eNotThatKindOfClass);
  return typed;
}

}  // namespace za_gs_view_vs_detail

// Keeps a copy of the style in the transient viewport drawable, which is made on first use. A
// style equal to the held one returns early, so repeating a call does not invalidate the view.
void ZaGsViewImpl::setVisualStyle(const ZaGiVisualStyle& style) {
  if (!m_transientViewportDrawable) m_transientViewportDrawable = za_gs_view_vs_detail::newViewportDrawable(this);
  ZaGiVisualStyle* held = m_transientViewportDrawable->heldVisualStyle();
  if (held && *held == style) return;
  if (!held) {
    // The container is made once and later calls assign into it. The local pointer ends with this
    // block, so the assignment below relies on the drawable's own reference to keep the container
    // alive.
    ZaSmartPtr<ZaGiVisualStyle> made(ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject().get());
    m_transientViewportDrawable->setHeldVisualStyle(made);
    held = made.get();
  }
  *held = style;
  invalidate();
}

// A style set by value wins over the one named by m_visualStyleId. Whenever the result is false,
// the caller's style is left as it was.
bool ZaGsViewImpl::visualStyle(ZaGiVisualStyle& style) const {
  if (m_transientViewportDrawable && m_transientViewportDrawable->heldVisualStyle()) {
    style = *m_transientViewportDrawable->heldVisualStyle();
    return true;
  }
  if (!m_visualStyleId || !m_context) return false;
  ZaSmartPtr<ZaGiDrawable> drawable = m_context->openDrawable(m_visualStyleId);
  if (!drawable) return false;
  ZaSmartPtr<ZaGiVisualStyleTraitsImpl> traits =
      za_gs_view_vs_detail::createByName<ZaGiVisualStyleTraitsImpl>(L"ZaGiVisualStyleTraitsImpl");
  // The drawable behind the id writes its style into this temporary traits object. isStyleSet then
  // tells a style that arrived from the fresh container the traits start with.
  drawable->setAttributes(traits.get());
  if (!traits->isStyleSet()) return false;
  style = traits->zagiVisualStyle();
  return true;
}

// Looked up once and then served from the cache. Null is a valid answer, as for a view without a
// context, so the flag and not the pointer says whether the lookup was done. Code that changes the
// answer has to clear the flag.
ZaDbStub* ZaGsViewImpl::annotationScaleId() const {
  if (m_annotationScaleKnown) return m_annotationScaleId;
  m_annotationScaleId = nullptr;
  if (m_viewportObjectId && m_context) {
    ZaSmartPtr<ZaGiDrawable> viewport = m_context->openDrawable(m_viewportObjectId);
    const ZaAbstractViewPE* pe = ZaGsDbRootLinkage::getAbstractViewPE(viewport.get());
    m_annotationScaleId = pe ? pe->annotationScale(viewport.get()) : nullptr;
  }
  m_annotationScaleKnown = true;
  return m_annotationScaleId;
}

// The properties object is made on the first call and kept; createByName throws if its class is
// not registered. It is updated from the database viewport when that opens, otherwise from the
// transient drawable.
bool ZaGsViewImpl::updateViewportProperties(std::uint32_t flags) {
  if (!m_viewportProperties)
    m_viewportProperties = za_gs_view_vs_detail::createByName<ZaGsProperties>(L"ZaGsViewportProperties");
  ZaSmartPtr<ZaGiDrawable> drawable =
      m_context && m_viewportObjectId ? m_context->openDrawable(m_viewportObjectId) : ZaSmartPtr<ZaGiDrawable>();
  if (!drawable) {
    const bool styled = m_transientViewportDrawable && m_transientViewportDrawable->heldVisualStyle();
    // With no viewport, background or style there is nothing to read, so the call succeeds without
    // making a transient drawable or updating the properties.
    if (!m_backgroundId && !m_visualStyleId && !styled) return true;
    if (!m_transientViewportDrawable) m_transientViewportDrawable = za_gs_view_vs_detail::newViewportDrawable(this);
    drawable = ZaSmartPtr<ZaGiDrawable>(m_transientViewportDrawable.get());
  }
  m_viewportProperties->update(drawable.get(), this, flags);
  return true;
}

// May be null before updateViewportProperties has run, which getViewportPropertiesForType allows
// for.
ZaSmartPtr<ZaGsProperties> ZaGsViewImpl::getViewportPropertiesRoot() const { return m_viewportProperties; }

ZaGsTransientViewportDrawable* ZaGsViewImpl::transientViewportDrawable() const {
  return m_transientViewportDrawable.get();
}

ZaSmartPtr<ZaGsProperties> ZaGsViewImpl::getViewportPropertiesForType(std::uint32_t type) const {
  return m_viewportProperties ? m_viewportProperties->propertiesForType(ZaGsProperties::PropertiesType(type))
                              : ZaSmartPtr<ZaGsProperties>();
}
