/*
 * Settles whether a primitive is drawn, dropped, sent on as a ghost or really clipped, and turns
 * clip stages into plain contour and plane records. Cheap tests come first: they either finish the
 * primitive and return false, or return true to ask for clipping. When a primitive is broken into
 * pieces, a scope object diverts them into a recorder and clears the node's result bits; its
 * destructor reads those bits to choose between the original and the recorded pieces. The status
 * word and the redirect are shared node state, so scopes must end in reverse order of their start.
 */
#include "gi/clip/GiOrthoClipperExHelpers.h"

#include <exception>

#include "clip/GiClipPieceRecorder.h"
#include "gi/clipengine/ExClipPlane.h"
#include "gi/clipengine/ExClipPoly.h"
#include "gi/nodes/GiExtAccum.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

ZaGiClipExNode::ZaGiClipExNode() : recorder(std::make_unique<ZaGiClipPieceRecorder>()) {}
ZaGiClipExNode::~ZaGiClipExNode() = default;

ZaGiConveyorGeometry* ZaGiClipExNode::extentsGeometry() const { return extAccum ? &extAccum->geometry() : nullptr; }

void ClipExNurbsProcFuncAdapt::passGeom(ZaGiConveyorGeometry& dest) {
  if (&dest != m_pExtents) return dest.nurbsProc(m_curve);
  // The extents only need a bound, so they get the control polygon instead of the curve: with
  // positive weights a NURBS curve stays within the hull of its control points. The box may be
  // larger than the curve, which costs at most an unneeded clip.
  const int n = m_curve.numControlPoints();
  if (n <= 0) return;
  std::vector<ZaGePoint3d> polygon;
  polygon.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) polygon.push_back(m_curve.controlPointAt(i));
  dest.polylineProc(n, polygon.data(), nullptr, nullptr, -1);
}

bool ClipExPrimitive::needClip() {
  // A false result means the primitive is finished and the caller must stop; true means it still
  // has to be clipped. With clipping off it goes on whole, and with everything clipped away it is
  // only marked as dropped.
  if (!(m_node.status & ZaGiClipExNode::kClipping)) {
    m_node.status |= ZaGiClipExNode::kDrawn;
    m_adapt.passGeom(m_node.destination());
    return false;
  }
  if (m_node.status & ZaGiClipExNode::kAllClipped) {
    m_node.status |= ZaGiClipExNode::kDropped;
    return false;
  }
  return true;
}

bool ClipExPrimitive::checkExtents(bool precise, bool considerSections) {
  if ((m_node.status & ZaGiClipExNode::kSkipExtents) || !m_node.extAccum) return true;
  // The inverted box, minimum above maximum, is the empty start value, so extents left by an
  // earlier primitive cannot leak into this test. If the geometry yields no extents, the method
  // returns true and leaves the decision to the clipping itself.
  m_node.extAccum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
  m_adapt.passGeom(m_node.extAccum->geometry());
  ZaGeExtents3d box;
  if (!m_node.extAccum->getExtents(box)) return true;
  unsigned short flags = 0;
  if (precise) flags |= ExClip::ClipSpace::kCheckPrecise;
  if (considerSections) flags |= ExClip::ClipSpace::kCheckSections;
  if (m_node.ghostsOn()) flags |= ExClip::ClipSpace::kCheckGhosts;
  return wrapCheckExtents(m_node.clipSpace.checkAABBClip(box, flags));
}

bool ClipExPrimitive::wrapCheckExtents(int result) {
  // Results 1, 2 and 0 settle the primitive as drawn, ghost or gone, and other values ask for real
  // clipping. A ghost also counts as dropped, because the visible output gets nothing.
  switch (result) {
    case 1:
      m_node.status |= ZaGiClipExNode::kDrawn;
      m_adapt.passGeom(m_node.destination());
      return false;
    case 2:
      m_node.status |= ZaGiClipExNode::kDropped;
      m_adapt.passGeom(*m_node.ghostOutput);
      return false;
    case 0:
      m_node.status |= ZaGiClipExNode::kDropped;
      return false;
    default:
      return true;
  }
}

void ClipExPrimitive::passGeometry(bool visible, bool ghost) {
  if (visible) {
    m_node.status |= ZaGiClipExNode::kDrawn;
    m_adapt.passGeom(m_node.destination());
  } else {
    m_node.status |= ZaGiClipExNode::kDropped;
    if (ghost) m_adapt.passGeom(*m_node.ghostOutput);
  }
}

ClipExThroughSimplifier::ClipExThroughSimplifier(ZaGiClipExNode& node, ClipExPrimitive& primitive, bool forceClip)
    : m_node(node), m_primitive(primitive), m_uncaught(std::uncaught_exceptions()) {
  // A redirect already in place means an outer scope is still filling the node's shared recorder,
  // so a nested scope takes one of its own. Clearing the shared one here would lose the outer
  // scope's pieces.
  if (node.redirect) {
    m_nested = std::make_unique<ZaGiClipPieceRecorder>();
    m_recorder = m_nested.get();
  } else {
    m_recorder = node.recorder.get();
    m_recorder->clear();
  }
  m_recorder->attach(node.context, node.traits);
  m_savedRedirect = node.redirect;
  node.redirect = m_recorder;
  m_savedContext = node.context;
  m_savedTraits = node.traits;
  m_saved40 = (node.status & ZaGiClipExNode::kDropped) != 0;
  m_saved80 = (node.status & ZaGiClipExNode::kDrawn) != 0;
  m_saved100 = (node.status & ZaGiClipExNode::kCut) != 0;
  m_saved400 = (node.status & ZaGiClipExNode::kSkipExtents) != 0;
  node.status &= ~std::uint32_t(ZaGiClipExNode::kDropped | ZaGiClipExNode::kDrawn | ZaGiClipExNode::kCut);
  if (forceClip) node.status |= ZaGiClipExNode::kSkipExtents;
}

ClipExThroughSimplifier::Outcome ClipExThroughSimplifier::outcome() const {
  const std::uint32_t s = m_node.status;
  // One piece cut, or some pieces drawn and others dropped, makes the whole partial. If no piece
  // set any of the bits, the primitive counts as hidden.
  if ((s & ZaGiClipExNode::kCut) || ((s & ZaGiClipExNode::kDropped) && (s & ZaGiClipExNode::kDrawn)))
    return Outcome::kPartial;
  if (s & ZaGiClipExNode::kDrawn) return Outcome::kVisible;
  return m_node.ghostsOn() ? Outcome::kGhost : Outcome::kGone;
}

void ClipExThroughSimplifier::restore() {
  ZaGiClipExNode& n = m_node;
  n.setStatus(ZaGiClipExNode::kSkipExtents, m_saved400);
  n.setStatus(ZaGiClipExNode::kDropped, m_saved40);
  n.setStatus(ZaGiClipExNode::kDrawn, m_saved80);
  n.setStatus(ZaGiClipExNode::kCut, m_saved100);
  n.context = m_savedContext;
  n.traits = m_savedTraits;
  n.redirect = m_savedRedirect;
}

void ClipExThroughSimplifier::finish() {
  // The outcome has to be read before restore() puts the outer bits back over those of the pieces.
  // Restoring next makes destination() work on the outer state, so the result reaches the
  // enclosing scope and not this recorder.
  const Outcome result = outcome();
  restore();
  ZaGiClipExNode& n = m_node;
  switch (result) {
    case Outcome::kGone:
      n.status |= ZaGiClipExNode::kDropped;
      break;
    case Outcome::kVisible:
      n.status |= ZaGiClipExNode::kDrawn;
      m_primitive.adapt().passGeom(n.destination());
      break;
    case Outcome::kGhost:
      n.status |= ZaGiClipExNode::kDropped;
      m_primitive.adapt().passGeom(*n.ghostOutput);
      break;
    case Outcome::kPartial:
      n.status |= ZaGiClipExNode::kCut;
      if (!m_recorder->isEmpty()) {
        m_recorder->attach(n.context, n.traits);
        m_recorder->play(n.destination());
      }
      break;
  }
  if (!m_nested) m_recorder->clear();
}

ClipExThroughSimplifier::~ClipExThroughSimplifier() {
  // While unwinding, only the node is restored; nothing goes on.
  if (std::uncaught_exceptions() > m_uncaught) restore();
  else finish();
}

ClipTextThroughSimplifier::~ClipTextThroughSimplifier() {
  // This body runs before the base destructor, so changing the bits here changes what finish()
  // decides: with only kDrawn left, the outcome is kVisible and the original text is passed on
  // instead of its recorded pieces.
  if (std::uncaught_exceptions() <= m_uncaught && m_drawWhole && outcome() == Outcome::kPartial) {
    m_node.status &= ~std::uint32_t(ZaGiClipExNode::kCut | ZaGiClipExNode::kDropped);
    m_node.status |= ZaGiClipExNode::kDrawn;
  }
}

bool checkXformCompensation(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends, ZaGiArcType type, double tol) {
  const ZaGeTol t(tol, tol);
  const ZaGePoint3d start = arc.startPoint();
  const ZaGePoint3d end = arc.endPoint();
  const bool endsDiffer = ends && !(start.isEqualTo(ends[0], t) && end.isEqualTo(ends[1], t));
  // A chord between coinciding ends has no length, so such an arc is treated as a simple one. Null
  // ends skip the comparison of end points.
  if (type == kZaGiArcChord && start.isEqualTo(end, t)) type = kZaGiArcSimple;
  return !endsDiffer && type == kZaGiArcSimple;
}

void ClipStageExtractor::getContours(std::vector<std::int32_t>& counts, std::vector<ZaGePoint2d>& points) const {
  counts.clear();
  points.clear();
  if (!m_stage.poly || !m_stage.poly->shape) return;
  const auto* poly = static_cast<const ExClip::ClipPoly*>(m_stage.poly->shape);
  for (const ExClip::ClipPoly* c = poly; c; c = c->nextContour()) {
    // Only edge starts are stored, since each contour closes on itself. A square followed by a
    // triangle gives counts 4 and 3 and seven points.
    counts.push_back(std::int32_t(c->edges().size()));
    for (const ExClip::ClipEdgeElem* e = c->edges().first; e; e = e->next)
      points.emplace_back(e->start().x, e->start().y);
  }
}

void ClipStageExtractor::getPlanes(std::vector<ZaGiOrthoClipperEx::ClipPlane>& planes) const {
  planes.clear();
  const bool front = (m_stage.flags & ExClip::ClipStage::kFrontPlane) != 0;
  const bool back = (m_stage.flags & ExClip::ClipStage::kBackPlane) != 0;
  std::size_t i = 0;
  for (const ExClip::ClipShapeLink* l = m_stage.planes; l; l = l->next, ++i) {
    const auto* shape = static_cast<const ExClip::ClipPlane*>(l->shape);
    ZaGiOrthoClipperEx::ClipPlane rec;
    rec.origin = shape->plane().origin;
    rec.normal = shape->plane().normal;
    rec.clipTolerance = shape->tolOverride();
    rec.sectionTolerance = shape->sectionTol();
    // Marks follow position: 1 is front and 2 is back, with the front plane first. With only the
    // back flag set, the first plane gets 2; with both flags, the first gets 1 and the second 2.
    // Later planes keep the record's initial mark.
    if (i == 0) rec.mark = front ? 1 : (back ? 2 : 0);
    else if (i == 1) rec.mark = front && back ? 2 : 0;
    planes.push_back(rec);
  }
}

Make2dClippingPlanes::Make2dClippingPlanes(bool front, double frontDist, bool back, double backDist,
                                           const ZaGePoint2d* base, const ZaGeVector3d& normal) {
  const ZaGePoint3d b = base ? ZaGePoint3d(base->x, base->y, 0.0) : ZaGePoint3d(0.0, 0.0, 0.0);
  if (front) {
    planes[0].origin = b + normal * frontDist;
    planes[0].normal = normal;
    planes[0].mark = 1;
    count = 1;
  }
  if (back) {
    // The back plane follows the front one, in slot 1 when both exist, which is the order
    // getPlanes relies on for its marks. Its normal is reversed so that the two planes face
    // opposite ways.
    ZaGiOrthoClipperEx::ClipPlane& rec = planes[count];
    rec.origin = b + normal * backDist;
    rec.normal = -normal;
    rec.mark = 2;
    ++count;
  }
}
