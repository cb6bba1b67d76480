// Drawable dispatch through the drawable overrules, the overrules' chain
// continuation and the defaults of drawables and the selection extension.
#include "runtime/gi/GiDrawable.h"

#include "runtime/rx/RxClassImpl.h"

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaGiDrawable, ZaRxObject, L"RaVaDizavivu")
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiDrawableOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiDrawableSelectPE, ZaRxObject)

namespace {
// Runs `rule` on the first applicable drawable overrule of `d`'s class while
// overruling is on, else `own`.
template <class Own, class Rule>
auto dispatch(const ZaGiDrawable* d, Own own, Rule rule) {
  if (!ZaRxOverrule::isOverruling()) return own();
  if (ZaRxOverrule* o = ZaRxOverruleInternals::getFirstOverrule(d, kDrawableOverrule)) {
    // Only drawable overrules enter the drawable lists.
    return rule(static_cast<ZaGiDrawableOverrule*>(o));
  }
  return own();
}

// Runs `rule` on the next applicable overrule after `current`, else `own`.
template <class Own, class Rule>
auto passOn(const ZaGiDrawableOverrule* current, const ZaGiDrawable* d, Own own, Rule rule) {
  if (ZaRxOverrule* o = ZaRxOverruleInternals::getNextOverrule(current, d)) {
    return rule(static_cast<ZaGiDrawableOverrule*>(o));
  }
  return own();
}
}  // namespace

// ----- ZaGiDrawable -----

ZaGiDrawable::DrawableType ZaGiDrawable::drawableType() const { return kGeometry; }

std::uint32_t ZaGiDrawable::setAttributes(ZaGiDrawableTraits* traits) const {
  return dispatch(
      this, [&] { return subSetAttributes(traits); },
      [&](ZaGiDrawableOverrule* o) { return o->setAttributes(this, traits); });
}

bool ZaGiDrawable::worldDraw(ZaGiWorldDraw* wd) const {
  return dispatch(
      this, [&] { return subWorldDraw(wd); }, [&](ZaGiDrawableOverrule* o) { return o->worldDraw(this, wd); });
}

void ZaGiDrawable::viewportDraw(ZaGiViewportDraw* vd) const {
  dispatch(
      this, [&] { subViewportDraw(vd); }, [&](ZaGiDrawableOverrule* o) { o->viewportDraw(this, vd); });
}

std::uint32_t ZaGiDrawable::viewportDrawLogicalFlags(ZaGiViewportDraw* vd) const {
  return dispatch(
      this, [&] { return subViewportDrawLogicalFlags(vd); },
      [&](ZaGiDrawableOverrule* o) { return o->viewportDrawLogicalFlags(this, vd); });
}

ZaResult ZaGiDrawable::getGeomExtents(ZaGeExtents3d&) const { return eInvalidExtents; }

std::uint32_t ZaGiDrawable::regenSupportFlags() const {
  return dispatch(
      this, [&] { return subRegenSupportFlags(); },
      [&](ZaGiDrawableOverrule* o) { return o->regenSupportFlags(this); });
}

std::uint32_t ZaGiDrawable::subSetAttributes(ZaGiDrawableTraits*) const { return 0; }

std::uint32_t ZaGiDrawable::subViewportDrawLogicalFlags(ZaGiViewportDraw*) const { return 0; }

std::uint32_t ZaGiDrawable::subRegenSupportFlags() const { return isA()->customFlags() & 0x0F; }

// ----- ZaGiDrawableOverrule -----

std::uint32_t ZaGiDrawableOverrule::setAttributes(const ZaGiDrawable* pSubject, ZaGiDrawableTraits* traits) {
  return passOn(
      this, pSubject, [&] { return pSubject->subSetAttributes(traits); },
      [&](ZaGiDrawableOverrule* o) { return o->setAttributes(pSubject, traits); });
}

bool ZaGiDrawableOverrule::worldDraw(const ZaGiDrawable* pSubject, ZaGiWorldDraw* wd) {
  return passOn(
      this, pSubject, [&] { return pSubject->subWorldDraw(wd); },
      [&](ZaGiDrawableOverrule* o) { return o->worldDraw(pSubject, wd); });
}

void ZaGiDrawableOverrule::viewportDraw(const ZaGiDrawable* pSubject, ZaGiViewportDraw* vd) {
  passOn(
      this, pSubject, [&] { pSubject->subViewportDraw(vd); },
      [&](ZaGiDrawableOverrule* o) { o->viewportDraw(pSubject, vd); });
}

std::uint32_t ZaGiDrawableOverrule::viewportDrawLogicalFlags(const ZaGiDrawable* pSubject, ZaGiViewportDraw* vd) {
  return passOn(
      this, pSubject, [&] { return pSubject->subViewportDrawLogicalFlags(vd); },
      [&](ZaGiDrawableOverrule* o) { return o->viewportDrawLogicalFlags(pSubject, vd); });
}

std::uint32_t ZaGiDrawableOverrule::regenSupportFlags(const ZaGiDrawable* pSubject) {
  return passOn(
      this, pSubject, [&] { return pSubject->subRegenSupportFlags(); },
      [&](ZaGiDrawableOverrule* o) { return o->regenSupportFlags(pSubject); });
}

// ----- ZaGiDrawableSelectPE -----

bool ZaGiDrawableSelectPE::canSelect(const ZaGiPathNode&, std::int64_t& marker) const {
  marker = 0;
  return false;
}

void ZaGiDrawableSelectPE::select(const ZaGiPathNode&, const ZaGePoint2d*, std::uint32_t, const ZaGeTol&,
                                  const ZaGeMatrix3d&, bool, ZaGiDrawablePESelectionReactor*, ZaSiShape*,
                                  const ZaGePoint3d*) const {}
