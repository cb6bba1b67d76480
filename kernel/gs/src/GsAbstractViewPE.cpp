// The abstract-view protocol of graphics views.
#include "gs/GsAbstractViewPE.h"

#include <cmath>

#include "runtime/gi/GiContext.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsViewImpl.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

ZA_CONS_DEFINE_MEMBERS(ZaAbstractViewPeForGsView, ZaAbstractViewPE)

namespace za_gs_avpe {

// Null and objects of another kind both end in the exception, so callers use the result unchecked.
// The const is cast away so that queries and setters can share this one helper.
ZaGsView* gsView(const ZaRxObject* object) {
  auto* view = dynamic_cast<ZaGsView*>(const_cast<ZaRxObject*>(object));
  if (!view) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaGsView::desc());
  return view;
}

// The view implementation, for what the view interface does not carry.
ZaGsViewImpl* viewImpl(const ZaRxObject* object) {
  auto* impl = dynamic_cast<ZaGsViewImpl*>(gsView(object));
  // The object cannot be null here, as gsView has already thrown for that.
  if (!impl) throw ZaError_NotThatKindOfClass(object->isA(), ZaGsView::desc());
  return impl;
}

// The view implementation or null, for the operations with defaults.
ZaGsViewImpl* viewImplOrNull(const ZaRxObject* object) {
  return object ? dynamic_cast<ZaGsViewImpl*>(const_cast<ZaRxObject*>(object)) : nullptr;
}

// Any value other than 0 and 2 falls back to two distant lights, so an unknown number still gives
// a valid type.
ZaGsViewImpl::DefaultLightingType lightingType(int type) {
  return type == 0 ? ZaGsViewImpl::kOneDistantLight
                   : type == 2 ? ZaGsViewImpl::kBackLighting : ZaGsViewImpl::kTwoDistantLights;
}

// Throws when the object has no view protocol, null included. The pointer returned carries no
// reference of its own.
ZaAbstractViewPE* protocolOf(const ZaRxObject* object) {
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(object);
  if (!pe) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaAbstractViewPE::desc());
  return pe.get();
}

// The drawable of the viewport object the view shows, through its context.
ZaSmartPtr<ZaGiDrawable> viewportDrawable(const ZaGsView* view, ZaGiContext* context) {
  // A view without a viewport object gives a null drawable, which callers test. The context itself
  // must not be null.
  ZaDbStub* id = view->viewportObjectId();
  return id ? context->openDrawable(id) : ZaSmartPtr<ZaGiDrawable>();
}

// One instance serves all views: each method receives the view it works on, and nothing is stored
// between calls.
ZaStaticRxObject<ZaAbstractViewPeForGsView> g_instance;
// Pairs rxInit with rxUninit, so that repeated attach or detach calls do not run either twice in a
// row.
bool g_attached = false;

}  // namespace za_gs_avpe

using za_gs_avpe::gsView;
using za_gs_avpe::viewImpl;

ZaGePoint2d ZaAbstractViewPeForGsView::lowerLeftCorner(const ZaRxObject* view) const {
  ZaGePoint2d ll, ur;
  gsView(view)->getViewport(ll, ur);
  return ll;
}

ZaGePoint2d ZaAbstractViewPeForGsView::upperRightCorner(const ZaRxObject* view) const {
  ZaGePoint2d ll, ur;
  gsView(view)->getViewport(ll, ur);
  return ur;
}

void ZaAbstractViewPeForGsView::setViewport(ZaRxObject* view, const ZaGePoint2d& ll, const ZaGePoint2d& ur) const {
  gsView(view)->setViewport(ll, ur);
}

ZaGePoint3d ZaAbstractViewPeForGsView::target(const ZaRxObject* view) const { return gsView(view)->target(); }
// Points from the target to the eye, and its length is the distance between them; setView from a
// source relies on that length.
ZaGeVector3d ZaAbstractViewPeForGsView::direction(const ZaRxObject* view) const {
  return gsView(view)->position() - gsView(view)->target();
}
ZaGeVector3d ZaAbstractViewPeForGsView::upVector(const ZaRxObject* view) const { return gsView(view)->upVector(); }
double ZaAbstractViewPeForGsView::fieldWidth(const ZaRxObject* view) const { return gsView(view)->fieldWidth(); }
double ZaAbstractViewPeForGsView::fieldHeight(const ZaRxObject* view) const { return gsView(view)->fieldHeight(); }
bool ZaAbstractViewPeForGsView::isPerspective(const ZaRxObject* view) const { return gsView(view)->isPerspective(); }

// The cross product of up and direction is the view's horizontal axis. The twist is the angle from
// it to the direction's reference perpendicular, measured about the direction.
double ZaAbstractViewPeForGsView::viewTwist(const ZaRxObject* view) const {
  const ZaGeVector3d d = direction(view);
  const ZaGeVector3d x = upVector(view).crossProduct(d);
  return x.angleTo(d.perpVector(), d);
}

void ZaAbstractViewPeForGsView::setView(ZaRxObject* view, const ZaGePoint3d& target, const ZaGeVector3d& direction,
                                        const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight,
                                        bool isPerspective, const ZaGeVector2d&) const {
  double len = direction.length();
  // Guards the divisions below against a zero direction.
  if (len <= 1e-7) len = 1.0;
  // The distance of the target from the origin, measured along the view direction.
  const double depth = std::fabs(target.asVector().dotProduct(direction) / len);
  ZaGePoint3d eye = target + direction;
  // An eye very close to a far target would lose its offset to rounding, so the offset is
  // stretched to 1e-7 of the depth. With a depth of 1e9 and a length of 10 the ratio is 1e-8, and
  // the eye moves out to a distance of 100.
  if (depth > 1.0 && len / depth <= 1e-7) eye = target + direction * (depth / len * 1e-7);
  gsView(view)->setView(eye, target, upVector, fieldWidth, fieldHeight,
                        isPerspective ? ZaGsView::kPerspective : ZaGsView::kParallel);
}

void ZaAbstractViewPeForGsView::setLensLength(ZaRxObject* view, double lens) const { viewImpl(view)->setLensLength(lens); }
double ZaAbstractViewPeForGsView::lensLength(const ZaRxObject* view) const { return viewImpl(view)->lensLength(); }
bool ZaAbstractViewPeForGsView::isFrontClipOn(const ZaRxObject* view) const { return viewImpl(view)->isFrontClipped(); }
void ZaAbstractViewPeForGsView::setFrontClipOn(ZaRxObject* view, bool on) const {
  viewImpl(view)->setEnableFrontClip(on);
}
bool ZaAbstractViewPeForGsView::isBackClipOn(const ZaRxObject* view) const { return viewImpl(view)->isBackClipped(); }
void ZaAbstractViewPeForGsView::setBackClipOn(ZaRxObject* view, bool on) const { viewImpl(view)->setEnableBackClip(on); }
double ZaAbstractViewPeForGsView::frontClipDistance(const ZaRxObject* view) const { return viewImpl(view)->frontClip(); }
void ZaAbstractViewPeForGsView::setFrontClipDistance(ZaRxObject* view, double d) const { viewImpl(view)->setFrontClip(d); }
double ZaAbstractViewPeForGsView::backClipDistance(const ZaRxObject* view) const { return viewImpl(view)->backClip(); }
void ZaAbstractViewPeForGsView::setBackClipDistance(ZaRxObject* view, double d) const { viewImpl(view)->setBackClip(d); }

void ZaAbstractViewPeForGsView::setRenderMode(ZaRxObject* view, ZaDb::RenderMode mode) const {
  ZaGsView* v = gsView(view);
  // Modes outside 0 to 6 are ignored and the view keeps its current one.
  if (int(mode) >= 0 && int(mode) <= 6) v->setRenderMode(int(mode));
}

ZaDb::RenderMode ZaAbstractViewPeForGsView::renderMode(const ZaRxObject* view) const {
  const int mode = viewImpl(view)->renderMode();
  // Anything outside 1 to 6 is reported as mode 0.
  return ZaDb::RenderMode(mode >= 1 && mode <= 6 ? mode : 0);
}

void ZaAbstractViewPeForGsView::setVisualStyle(ZaRxObject* view, ZaDbStub* id) const { viewImpl(view)->setVisualStyle(id); }
ZaDbStub* ZaAbstractViewPeForGsView::visualStyle(const ZaRxObject* view) const { return viewImpl(view)->visualStyle(); }
void ZaAbstractViewPeForGsView::setBackground(ZaRxObject* view, ZaDbStub* id) const { viewImpl(view)->setBackground(id); }
ZaDbStub* ZaAbstractViewPeForGsView::background(const ZaRxObject* view) const { return viewImpl(view)->background(); }

// The lighting methods do not throw for an object that is not a view implementation: queries
// answer with a default, here true, and setters do nothing.
bool ZaAbstractViewPeForGsView::isDefaultLightingOn(const ZaRxObject* view) const {
  const ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view);
  return impl ? impl->isDefaultLightingOn() : true;
}

void ZaAbstractViewPeForGsView::setDefaultLightingOn(ZaRxObject* view, bool on) const {
  // The switch and the type are set by one call, so the current type is passed back to preserve
  // it; setDefaultLightingType does the same with the switch.
  if (ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view)) impl->enableDefaultLighting(on, impl->defaultLightingType());
}

ZaGiViewportTraits::DefaultLightingType ZaAbstractViewPeForGsView::defaultLightingType(const ZaRxObject* view) const {
  const ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view);
  if (!impl) return ZaGiViewportTraits::DefaultLightingType(1);
  return ZaGiViewportTraits::DefaultLightingType(za_gs_avpe::lightingType(impl->defaultLightingType()));
}

void ZaAbstractViewPeForGsView::setDefaultLightingType(ZaRxObject* view,
                                                       ZaGiViewportTraits::DefaultLightingType type) const {
  if (ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view))
    impl->enableDefaultLighting(impl->isDefaultLightingOn(), za_gs_avpe::lightingType(int(type)));
}

void ZaAbstractViewPeForGsView::setFrozenLayers(ZaRxObject* view, const ZaArray<ZaDbStub*>& layerIds) const {
  ZaGsView* v = gsView(view);
  // The list replaces the frozen set: without clearing first, layers frozen earlier but absent
  // from the list would stay frozen.
  v->clearFrozenLayers();
  for (ZaDbStub* layer : layerIds) v->freezeLayer(layer);
}

void ZaAbstractViewPeForGsView::setView(ZaRxObject* view, const ZaRxObject* source) const {
  ZaAbstractViewPE::setView(view, source);
  const ZaAbstractViewPE* pe = za_gs_avpe::protocolOf(source);
  // A front clip at the eye follows the eye, so its distance becomes the source's eye-to-target
  // distance. This runs after the base copy so that it has the last word on the distance.
  if (pe->isFrontClipOn(source) && pe->isFrontClipAtEyeOn(source))
    setFrontClipDistance(view, pe->direction(source).length());
}

// False for anything but a vectorize view, with the extents left untouched.
bool ZaAbstractViewPeForGsView::viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const {
  auto* vectorizeView = view ? dynamic_cast<ZaGsBaseVectorizeView*>(const_cast<ZaRxObject*>(view)) : nullptr;
  return vectorizeView ? vectorizeView->viewExtents(extents) : false;
}

// When filled is true, the extents passed in already hold a result and filledValid says whether it
// counts; otherwise the view's own extents are computed. The viewport object's protocol then gets
// them with filled set to true, so it can build on them, and its answer is final. Without a
// context or a drawable the first result stands.
bool ZaAbstractViewPeForGsView::plotExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents, bool filled,
                                            bool filledValid, const ZaGeMatrix3d*) const {
  bool result = filled ? filledValid : viewExtents(view, extents);
  const ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view);
  ZaGiContext* context = impl ? impl->userGiContext() : nullptr;
  if (!context) return result;
  ZaSmartPtr<ZaGiDrawable> drawable = za_gs_avpe::viewportDrawable(impl, context);
  if (!drawable) return result;
  const ZaGeMatrix3d toEye = worldToEye(view);
  return za_gs_avpe::protocolOf(drawable.get())->plotExtents(drawable.get(), extents, true, result, &toEye);
}

ZaGeMatrix3d ZaAbstractViewPeForGsView::worldToEye(const ZaRxObject* view) const {
  return gsView(view)->viewingMatrix();
}

bool ZaAbstractViewPeForGsView::isPlotting(const ZaRxObject* view) const {
  // Called for its exception alone: an object that is not a view throws instead of answering
  // false.
  gsView(view);
  const ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view);
  return impl && impl->userGiContext() && impl->userGiContext()->isPlotGeneration();
}

bool ZaAbstractViewPeForGsView::applyPlotSettings(ZaRxObject* view, const ZaRxObject* source) const {
  // A view as source is refused. Its protocol would be this same class, and the call below would
  // come back here without end.
  if (!dynamic_cast<ZaGsView*>(view) || dynamic_cast<const ZaGsView*>(source)) return false;
  return za_gs_avpe::protocolOf(source)->applyPlotSettings(view, source);
}

// The protocol of the viewport object decides when there is one. Otherwise the id is returned
// unchanged if it belongs to the context's database, and null if it does not.
ZaDbStub* ZaAbstractViewPeForGsView::compatibleCopyObject(const ZaRxObject* view, ZaDbStub* id) const {
  if (!id) return nullptr;
  gsView(view);
  const ZaGsViewImpl* impl = za_gs_avpe::viewImplOrNull(view);
  ZaGiContext* context = impl ? impl->userGiContext() : nullptr;
  ZaRxObject* db = nullptr;
  if (context) {
    ZaSmartPtr<ZaGiDrawable> drawable = za_gs_avpe::viewportDrawable(impl, context);
    if (drawable) return za_gs_avpe::protocolOf(drawable.get())->compatibleCopyObject(drawable.get(), id);
    // Reached only when the context has no drawable for the viewport; without a context db stays
    // null and the result is null.
    db = context->database();
  }
  return db && db == baseDatabaseBy(id) ? id : nullptr;
}

void zagsAttachAbstractViewPE() {
  // Both classes must be registered beforehand; until then the call does nothing and can be
  // repeated later.
  if (!ZaAbstractViewPE::desc() || !ZaGsView::desc()) return;
  // The view class may have been registered again since: attach to the one there is.
  if (za_gs_avpe::g_attached && ZaGsView::desc()->getX(ZaAbstractViewPE::desc())) return;
  // Skipped when attaching again to a newly registered view class, because the protocol class is
  // still initialised from the first time.
  if (!za_gs_avpe::g_attached) ZaAbstractViewPeForGsView::rxInit();
  ZaGsView::desc()->addX(ZaAbstractViewPE::desc(), &za_gs_avpe::g_instance);
  za_gs_avpe::g_attached = true;
}

void zagsDetachAbstractViewPE() {
  if (!za_gs_avpe::g_attached) return;
  za_gs_avpe::g_attached = false;
  // The view class may be gone already. The protocol is taken off it before its own class is
  // uninitialised, so the view class does not keep an entry for a class that no longer exists.
  if (ZaGsView::desc()) ZaGsView::desc()->delX(ZaAbstractViewPE::desc());
  ZaAbstractViewPeForGsView::rxUninit();
}
