// The fast extents calculator: model transforms as box stacks, the draw of
// one drawable and the primitives' contributions.
#include "gi/vectorizer/GiFastExtCalc.h"
#include "vectorizer/GiFastExtCalcViewportDraw.h"

#include <cmath>

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiTextStyle.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/text/ZaString.h"

namespace fastextcalc_detail {
// The box is inverted, with its minimum above its maximum, so the first point added becomes both
// corners and an untouched box can be told apart as invalid.
ZaGeExtents3d emptyBox() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }

}  // namespace fastextcalc_detail

ZaGiFastExtCalc::ZaGiFastExtCalc() : m_root(fastextcalc_detail::emptyBox()) {}

ZaGiFastExtCalc::~ZaGiFastExtCalc() = default;

ZaRxClass* ZaGiFastExtCalc::isA() const { return ZaRxObject::desc(); }

ZaRxObject* ZaGiFastExtCalc::queryX(const ZaRxClass* c) const {
  auto* self = const_cast<ZaGiFastExtCalc*>(this);
  ZaRxObject* found = nullptr;
  if (c == nullptr) return nullptr;
  // Each static_cast selects the base subobject that matches the requested class; with several
  // bases their addresses can differ, so returning the bare object pointer would not do.
  if (c == ZaGiSubEntityTraits::desc() || c == ZaGiDrawableTraits::desc()) found = static_cast<ZaGiSubEntityTraits*>(self);
  else if (c == ZaGiWorldDraw::desc() || c == ZaGiCommonDraw::desc()) found = static_cast<ZaGiWorldDraw*>(self);
  else if (c == ZaGiWorldGeometry::desc() || c == ZaGiGeometry::desc()) found = static_cast<ZaGiWorldGeometry*>(self);
  if (found == nullptr) return ZaGiWorldDraw::queryX(c);
  // The caller receives a counted reference and has to release it.
  found->addRef();
  return found;
}

ZaGiRegenType ZaGiFastExtCalc::regenType() const { return ZaGiRegenType(7); }

ZaGiSubEntityTraits& ZaGiFastExtCalc::subEntityTraits() const { return *const_cast<ZaGiFastExtCalc*>(this); }

ZaGiGeometry& ZaGiFastExtCalc::rawGeometry() const { return *const_cast<ZaGiFastExtCalc*>(this); }

ZaGiWorldGeometry& ZaGiFastExtCalc::geometry() const { return *const_cast<ZaGiFastExtCalc*>(this); }

void ZaGiFastExtCalc::resetExtents() {
  // Clearing kDrawnSinceReset makes the next drawable count as the first one again when draw()
  // picks its invisibility rule.
  m_flags &= std::uint8_t(~(kRegenAborted | kDrawnSinceReset));
  m_root = fastextcalc_detail::emptyBox();
  m_boxes.clear();
}

ZaGiViewportDraw* ZaGiFastExtCalc::getViewportDraw() const {
  auto& self = const_cast<ZaGiFastExtCalc&>(*this);
  if (!m_pViewportDraw) self.m_pViewportDraw = std::make_unique<ZaGiFastExtCalcViewportDraw>(self);
  return m_pViewportDraw.get();
}

void ZaGiFastExtCalc::setDrawInvisible(bool bDraw) {
  if (bDraw) m_flags |= kDrawInvisibleFirst | kDrawInvisibleNested;
  else m_flags &= std::uint8_t(~(kDrawInvisibleFirst | kDrawInvisibleNested));
}

void ZaGiFastExtCalc::draw(const ZaGiDrawable* pDrawable) {
  if (!pDrawable || regenAbort()) return;
  const bool invisible = (pDrawable->setAttributes(this) & 16) != 0;
  // The first drawable after a reset is judged by kDrawInvisibleFirst, later ones by
  // kDrawInvisibleNested. The mark is set before worldDraw(), so drawables drawn from inside that
  // call already fall under the nested rule.
  const std::uint8_t rule = (m_flags & kDrawnSinceReset) ? kDrawInvisibleNested : kDrawInvisibleFirst;
  m_flags |= kDrawnSinceReset;
  if (!invisible || (m_flags & rule)) {
    // The viewport draw is a fallback: it runs only if worldDraw() returned false and
    // kViewportDrawToo is set.
    if (!pDrawable->worldDraw(this) && (m_flags & kViewportDrawToo)) pDrawable->viewportDraw(getViewportDraw());
  }
  // setExtents() raises this flag while a drawable draws; lowering it here keeps it from silencing
  // the next drawable.
  m_flags &= std::uint8_t(~kRegenAborted);
}

// ---- model transforms ----

ZaGeMatrix3d ZaGiFastExtCalc::getModelToWorldTransform() const {
  return m_transforms.empty() ? ZaGeMatrix3d::kIdentity : m_transforms.back().modelToWorld;
}

ZaGeMatrix3d ZaGiFastExtCalc::getWorldToModelTransform() const {
  if (m_transforms.empty()) return ZaGeMatrix3d::kIdentity;
  const Transform& top = m_transforms.back();
  // The inverse is worked out on first demand and cached in the stack entry, so a push costs no
  // inversion.
  if (!top.inverseValid) {
    top.worldToModel = top.modelToWorld.inverse();
    top.inverseValid = true;
  }
  return top.worldToModel;
}

void ZaGiFastExtCalc::pushModelTransform(const ZaGeVector3d& normal) {
  pushModelTransform(ZaGeMatrix3d::planeToWorld(normal));
}

void ZaGiFastExtCalc::pushModelTransform(const ZaGeMatrix3d& xfm) {
  // Each entry stores the whole product, outer matrix on the left, so points pass through the
  // newest matrix first. With a shift by (10,0,0) pushed and then one by (0,5,0), the model origin
  // lands at (10,5,0). The matching empty box collects points in the new model coordinates.
  m_transforms.push_back({m_transforms.empty() ? xfm : m_transforms.back().modelToWorld * xfm, {}, false});
  m_boxes.push_back(fastextcalc_detail::emptyBox());
}

// Box and matrix are copied before the stacks shrink, as back() would then refer to another level.
// The box joins m_root, not the box of the level below: the stored matrix already contains the
// outer ones, and a second pop would apply them twice. A unit box at the origin under a shift of
// (10,0,0) adds (10,0,0) to (11,1,1).
void ZaGiFastExtCalc::popModelTransform() {
  if (m_transforms.empty()) return;
  ZaGeExtents3d box = m_boxes.back();
  const ZaGeMatrix3d toWorld = m_transforms.back().modelToWorld;
  m_boxes.pop_back();
  m_transforms.pop_back();
  // The product of all pushed matrices takes the box straight to world.
  if (!box.isValidExtents()) return;
  box.transformBy(toWorld);
  m_root.addExt(box);
}
