// How a multiline draws itself: the background fill, the caps (lines,
// outer and inner arcs, filled half-discs), the joint lines and every
// element as runs of polylines with its colour and linetype, each under its
// own selection marker; explode is the explode vectorizer over this drawing.
#include <cmath>
#include <vector>

#include "database/objects/ZaDbMlineStyle.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "entities/mline/ZaDbMline.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mline_draw {
// Draws a multiline from the parameter records kept at its vertices. subWorldDraw opens the style,
// refreshes stale vertex data, and turns style flags, entity flags and regeneration type into one
// set of switches that steers the rest. It draws fill and caps first, then walks the vertices
// once, drawing joints and collecting the visible runs of each element, and finally emits those
// runs element by element. Record k at a vertex belongs to element k of the style, and the
// functions rely on that shared order. Both explode methods feed the same drawing to a vectorizer.
constexpr double kPi = 3.14159265358979323846;

// Colour and linetype decide whether two elements look the same; the offset is left out of sameAs
// on purpose of that test. Caps and joints between unlike elements are drawn in two halves.
struct Element {
  double offset = 0.0;
  ZaCmColor color;
  ZaDbObjectId linetype;
  bool sameAs(const Element& o) const {
    return color.entityColor() == o.color.entityColor() && linetype == o.linetype;
  }
};

// The order of the style is kept, so an index into the result is also the record index at every
// vertex.
std::vector<Element> elementsOf(const ZaDbMlineStyle* style) {
  std::vector<Element> out(std::size_t(style->numElements()));
  for (int k = 0; k < style->numElements(); ++k)
    style->getElementAt(k, out[std::size_t(k)].offset, out[std::size_t(k)].color, out[std::size_t(k)].linetype);
  return out;
}

double paramFirst(const ZaArray<double>& p) { return p.isEmpty() ? 0.0 : p.first(); }
double paramLast(const ZaArray<double>& p) { return p.isEmpty() ? 0.0 : p.last(); }

/// The first segment parameter of record k (0 without one).
double d(const MLVertex& v, int k) {
  // Also catches the -1 that lastRec returns for a vertex without records; the point P then falls
  // on the vertex itself.
  if (k < 0 || k >= int(v.segments.length())) return 0.0;
  return paramFirst(v.segments[unsigned(k)].params);
}
// The point where element k crosses the miter line of the vertex.
ZaGePoint3d P(const MLVertex& v, int k) { return v.position + v.miter * d(v, k); }
int lastRec(const MLVertex& v) { return int(v.segments.length()) - 1; }

// The state of one element while the vertices are walked. It has to persist from vertex to vertex,
// because a run may start at one and end several vertices later.
struct LineData {
  ZaArray<ZaGePoint3d> current;
  std::vector<ZaArray<ZaGePoint3d>> finished;
  bool inGap = false;
  void cutLine() {
    // Empty runs are never stored, so cutting twice in a row does no harm.
    if (!current.isEmpty()) finished.push_back(current);
    current.clear();
  }
};

void drawOnePoly(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const ZaArray<ZaGePoint3d>& pts,
                 const Element* el, const ZaGeVector3d& normal, bool asSegments, bool setTraits, bool setLinetype) {
  if (pts.isEmpty()) return;
  if (setTraits && el) {
    traits.setTrueColor(el->color.entityColor());
    // Caps and joints pass setLinetype as false and leave the current linetype as it is.
    if (setLinetype) traits.setLineType(el->linetype);
  }
  if (!asSegments) {
    geom.polyline(int(pts.length()), pts.asArrayPtr(), &normal);
    return;
  }
  // Each pair of neighbours becomes its own polyline: four points give three pieces, and a single
  // point gives none.
  for (unsigned i = 0; i + 1 < pts.length(); ++i) geom.polyline(2, pts.asArrayPtr() + i, &normal);
}

void drawLine2(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const ZaGePoint3d& a, const ZaGePoint3d& b,
               const Element& el, const ZaGeVector3d& normal, bool asSegments) {
  ZaArray<ZaGePoint3d> pts;
  pts.append(a);
  pts.append(b);
  drawOnePoly(geom, traits, pts, &el, normal, asSegments, true, false);
}

void drawArcs(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const std::vector<Element>& els, bool outer,
              bool inner, const MLVertex& v, const ZaGeVector3d& n, const ZaGeVector3d& ref, double angle,
              double scale, std::int64_t baseMarker) {
  // Two pairs of indices close in from both ends: i and j over the vertex records, ei and ej over
  // the style's elements.
  int i = 0, j = lastRec(v);
  int ei = 0, ej = int(els.size()) - 1;
  // Without the outer arc the outermost pair is skipped, and the markers then start at baseMarker
  // - 1.
  if (!outer) ++i, ++ei, --j, --ej;
  // Stops when the indices meet, so the middle one of an odd number of elements gets no arc.
  while (i < j && ei >= 0 && ej >= 0 && ei < int(els.size()) && ej < int(els.size())) {
    // The centre lies midway between the paired elements and the radius is half their distance.
    // Parameters 0, 1, 3 and 4 give centre 2 with radius 2, then centre 2 with radius 1.
    const ZaGePoint3d c = v.position + v.miter * ((d(v, i) + d(v, j)) / 2.0);
    const double r = std::fabs(d(v, i) - d(v, j)) / 2.0;
    traits.setSelectionMarker(baseMarker - i);
    traits.setTrueColor(els[std::size_t(ei)].color.entityColor());
    if (!els[std::size_t(ei)].sameAs(els[std::size_t(ej)])) {
      // Two arcs leave ref in opposite directions and together span half a turn. With an angle of
      // 60 degrees and a positive scale the first sweeps 120 and the second 60. A negative scale
      // exchanges the sides, so each colour stays with its own element.
      const ZaGeVector3d n1 = scale < 0.0 ? n : -n, n2 = -n1;
      const double s1 = scale < 0.0 ? angle : kPi - angle;
      geom.circularArc(c, r, n1, ref, s1);
      traits.setTrueColor(els[std::size_t(ej)].color.entityColor());
      geom.circularArc(c, r, n2, ref, kPi - s1);
    } else {
      ZaGeVector3d start = ref;
      // Elements that look alike need just one half circle, starting where the two partial arcs
      // would have ended on one side.
      start.rotateBy(angle, n);
      geom.circularArc(c, r, -n, start, kPi);
    }
    if (!inner) break;
    ++i, ++ei, --j, --ej;
  }
}

void fillArc(ZaGiWorldGeometry& geom, bool outer, bool inner, const MLVertex& v, const ZaGeVector3d& n,
             double angle) {
  // The outer disc covers the inner ones, so a single disc is enough; the inner pair is used only
  // when there is no outer arc.
  int i = 0, j = lastRec(v);
  if (!outer) {
    if (!inner || v.segments.length() <= 3) return;
    ++i, --j;
  }
  const ZaGePoint3d c = v.position + v.miter * ((d(v, i) + d(v, j)) / 2.0);
  const double r = std::fabs(d(v, i) - d(v, j)) / 2.0;
  ZaGeVector3d start = v.direction;
  // The sector starts at the chain direction turned by the cap angle and sweeps half a turn about
  // n. At 90 degrees on the first vertex it passes through the backward direction, away from the
  // line.
  start.rotateBy(angle, n);
  geom.circularArc(c, r, n, start, kPi, kZaGiArcSector);
}

// switchesOf initialises the first ten members by position, so changing their order here without
// changing it there would silently mix up the switches.
struct Switches {
  bool suppressStart, suppressEnd, filled, showMiters, startSquare, startInner, startRound, endSquare, endInner,
      endRound;
  bool asSegments = false, joints = true, extentLine = false;
};

ZaGePoint3d moved(const ZaGePoint3d& p, const ZaGeVector3d& dir, double by) { return p + dir * by; }

/// The fill strips between the first and last element, and the filled
/// cap discs of an open multiline.
void drawFill(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const ZaDbMlineImpl* r,
              const ZaDbMlineStyle* style, const Switches& sw, int elementCount) {
  const ZaArray<MLVertex>& vs = r->m_vertices;
  const int n = int(vs.length());
  const MLVertex& F = vs[0];
  const bool closedLine = r->closed();
  traits.setFillType(kZaGiFillAlways);
  traits.setTrueColor(style->fillColor().entityColor());
  traits.setSelectionMarker(ZaDbMlineMarkers::kFillMarker);
  // Corners 0 and 3 lie on the near side of a strip, 1 and 2 on the far side. This order walks
  // round the strip without crossing it.
  ZaGePoint3d q[4];
  q[0] = P(F, 0);
  q[3] = P(F, lastRec(F));
  if (!closedLine && !F.segments.isEmpty()) {
    const ZaArray<double>& a = F.segments.first().params;
    // On an open line the outer elements may start away from the miter line. The corner follows to
    // the first distance, or to the last one if that is smaller.
    if (a.length() >= 2) q[0] = moved(q[0], F.direction, std::min(a[1], a.last()));
    const ZaArray<double>& b = F.segments.last().params;
    if (b.length() >= 2) q[3] = moved(q[3], F.direction, std::min(b[1], b.last()));
  }
  // One vertex spans no strip. For extents, a line across the elements stands in, so that their
  // width still counts.
  if (n == 1) {
    if (sw.extentLine) {
      ZaGePoint3d line[2] = {q[0], q[3]};
      geom.polyline(2, line);
    }
    return;
  }
  // Each strip's far side becomes the near side of the next. The last vertex is left out, as its
  // corners depend on whether the line is closed.
  for (int i = 1; i + 1 < n; ++i) {
    q[1] = P(vs[unsigned(i)], 0);
    q[2] = P(vs[unsigned(i)], lastRec(vs[unsigned(i)]));
    geom.polygon(4, q);
    q[0] = q[1];
    q[3] = q[2];
  }
  const MLVertex& L = vs[unsigned(n - 1)];
  const MLVertex& prev = vs[unsigned(n - 2)];
  if (closedLine) {
    q[1] = P(L, 0);
    q[2] = P(L, lastRec(L));
    geom.polygon(4, q);
    q[0] = q[1];
    q[3] = q[2];
    // The closing strip leads back to the first vertex, whose corners are computed again because
    // the strips have overwritten them.
    q[1] = P(F, 0);
    q[2] = P(F, lastRec(F));
    geom.polygon(4, q);
    return;
  }
  auto endCorner = [&](int recL, int recPrev) {
    ZaGePoint3d c = P(L, recL);
    // A const object so that both branches of the conditionals below are lvalues of the same type
    // and the references bind without a copy.
    const ZaArray<double> empty;
    const ZaArray<double>& lp = recL >= 0 && recL < int(L.segments.length()) ? L.segments[unsigned(recL)].params : empty;
    const ZaArray<double>& pp =
        recPrev >= 0 && recPrev < int(prev.segments.length()) ? prev.segments[unsigned(recPrev)].params : empty;
    // An odd length of three or more means the previous record ends with a stop. With {1, 0, 7}
    // the element stops 7 along the previous direction, and the corner is put there instead of at
    // the last vertex.
    if (lp.length() < 2 && pp.length() >= 2 && pp.length() % 2 == 1)
      c = moved(P(prev, recPrev), prev.direction, pp.last());
    if (lp.length() >= 2) c = moved(c, L.direction, lp.last());
    return c;
  };
  q[1] = endCorner(0, 0);
  q[2] = endCorner(lastRec(L), lastRec(prev));
  geom.polygon(4, q);
  // Discs are added only here, after the closed case has returned. An inner disc needs four
  // elements: the outer two plus a pair between them.
  if (!sw.suppressStart && (sw.startRound || (sw.startInner && elementCount > 3))) {
    traits.setSelectionMarker(ZaDbMlineMarkers::kFillMarker);
    fillArc(geom, sw.startRound, sw.startInner, F, r->m_normal, style->startAngle());
  }
  if (!sw.suppressEnd && (sw.endRound || (sw.endInner && elementCount > 3))) {
    traits.setSelectionMarker(ZaDbMlineMarkers::kFillMarker);
    // The added half turn makes the disc bulge forward, past the end, where the one at the start
    // bulges backward.
    fillArc(geom, sw.endRound, sw.endInner, L, r->m_normal, style->endAngle() + kPi);
  }
}

void drawJoint(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const MLVertex& v, int i,
               const std::vector<Element>& els, const ZaGeVector3d& normal, bool asSegments) {
  if (els.empty()) return;
  // A joint spans from the first record to the last; the elements between them do not affect it.
  const double a = d(v, 0), b = d(v, lastRec(v));
  traits.setSelectionMarker(ZaDbMlineMarkers::kBaseJoinMarker + i);
  const ZaGePoint3d pa = v.position + v.miter * a, pb = v.position + v.miter * b;
  if (els.front().sameAs(els.back())) {
    drawLine2(geom, traits, pa, pb, els.front(), normal, asSegments);
    return;
  }
  // Unlike outer elements each colour their own half, meeting in the middle: with parameters 0 and
  // 4 the colour changes at 2.
  const ZaGePoint3d m = v.position + v.miter * ((a + b) / 2.0);
  drawLine2(geom, traits, pa, m, els.front(), normal, asSegments);
  drawLine2(geom, traits, pb, m, els.back(), normal, asSegments);
}

/// Adds the runs of record k at vertex v to its line data.
void collectRuns(const MLVertex& v, int k, LineData& ld) {
  if (k >= int(v.segments.length())) return;
  const ZaArray<double>& p = v.segments[unsigned(k)].params;
  if (p.isEmpty()) return;
  // The first parameter is measured along the miter, the remaining ones along the direction from
  // this point.
  const ZaGePoint3d s = v.position + v.miter * p[0];
  // A record without distances starts nothing here. A run still open from an earlier vertex is
  // ended at this point.
  if (p.length() == 1) {
    if (!ld.inGap && !ld.current.isEmpty()) {
      ld.current.append(s);
      ld.cutLine();
    }
    return;
  }
  // The next run begins away from the miter point, so the incoming one is finished at that point
  // first. When the distance is practically zero the line passes through the vertex unbroken.
  if (std::fabs(p[1]) > 1e-10 && !ld.current.isEmpty() && !ld.inGap) {
    ld.current.append(s);
    ld.cutLine();
  }
  const unsigned m = p.length() - 1;
  for (unsigned j = 1; j <= m; ++j) {
    ld.current.append(s + v.direction * p[j]);
    // Distances alternate between start and stop. {2, 0, 5, 7} gives a run from 0 to 5 and opens
    // another at 7, which goes on to the next vertex.
    if (j % 2 == 0) ld.cutLine();
  }
  // An even count ends on a stop, so the element reaches the next vertex in a gap and must not be
  // joined up there.
  ld.inGap = m % 2 == 0;
}

Switches switchesOf(const ZaDbMlineImpl* r, const ZaDbMlineStyle* style, ZaGiRegenType regen) {
  const std::uint16_t f = style->flags();
  Switches sw{(r->m_flags & ZaDbMlineImpl::kSuppressStart) != 0, (r->m_flags & ZaDbMlineImpl::kSuppressEnd) != 0,
              (f & ZaDbMlineStyle::kFilled) != 0, (f & ZaDbMlineStyle::kShowMiters) != 0,
              (f & ZaDbMlineStyle::kStartSquareCap) != 0, (f & ZaDbMlineStyle::kStartInnerArcs) != 0,
              (f & ZaDbMlineStyle::kStartRoundCap) != 0, (f & ZaDbMlineStyle::kEndSquareCap) != 0,
              (f & ZaDbMlineStyle::kEndInnerArcs) != 0, (f & ZaDbMlineStyle::kEndRoundCap) != 0};
  if (regen == kZaGiForExplode) {
    sw.filled = false;
    sw.asSegments = true;
    // The exclude-caps flag matters only in this regeneration type, and it removes the inner
    // joints as well as the caps.
    if (r->m_flags & ZaDbMlineImpl::kExcludeCaps) sw.joints = false, sw.suppressStart = sw.suppressEnd = true;
  } else if (regen == kZaGiForExtents && r->m_vertices.length() == 1) {
    sw.extentLine = true;
  }
  // A closed line has no ends, so the square cap switches are reused to draw joints at the first
  // and last vertex, which the miter test in subWorldDraw leaves out.
  if (r->closed()) sw.startSquare = sw.endSquare = sw.showMiters;
  return sw;
}

void drawCaps(ZaGiWorldGeometry& geom, ZaGiSubEntityTraits& traits, const ZaDbMlineImpl* r,
              const ZaDbMlineStyle* style, const std::vector<Element>& els, const Switches& sw) {
  // Only round caps are handled here; square ones are drawn as joints in the vertex loop of
  // subWorldDraw.
  if (r->closed()) return;
  const int count = int(els.size());
  const MLVertex& F = r->m_vertices.first();
  const MLVertex& L = r->m_vertices.last();
  if (!sw.suppressStart && ((sw.startRound && count > 1) || (sw.startInner && count > 3)))
    drawArcs(geom, traits, els, sw.startRound, sw.startInner, F, r->m_normal, -F.direction, style->startAngle(),
             r->m_scale, ZaDbMlineMarkers::kStartOutArcMarker);
  // The end is drawn as the start seen from the other side: normal reversed, direction pointing
  // forward and angle taken from half a turn. The outline then matches the disc of fillArc.
  if (!sw.suppressEnd && ((sw.endRound && count > 1) || (sw.endInner && count > 3)))
    drawArcs(geom, traits, els, sw.endRound, sw.endInner, L, -r->m_normal, L.direction, kPi - style->endAngle(),
             r->m_scale, ZaDbMlineMarkers::kEndOutArcMarker);
}
}  // namespace zadb_mline_draw

using namespace zadb_mline_draw;

bool ZaDbMline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Drawing is const but may have to refresh the cached element data and vertex records below.
  auto* r = const_cast<ZaDbMlineImpl*>(mlineImpl());
  if (r->m_vertices.isEmpty()) return true;
  ZaSmartPtr<ZaDbObject> obj = r->m_style.openObject(ZaDb::kForRead);
  // A style that cannot be opened draws nothing and still reports success, while an object of
  // another class throws.
  if (!obj) return true;
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::cast(obj.get());
  if (!style) throw ZaError(eNotThatKindOfClass);
  // The cached count is a byte, hence the cast before comparing. A difference means the style
  // gained or lost elements, so the records no longer match it.
  if (r->m_elementCount != std::uint8_t(style->numElements())) {
    r->setStyleProperties(style.get());
    r->Recalculate();
  }
  // A first vertex without records has not been computed yet; the fill, caps and runs below all
  // read them.
  if (r->m_vertices.first().segments.isEmpty()) r->Recalculate();
  const std::vector<Element> els = elementsOf(style.get());
  const Switches sw = switchesOf(r, style.get(), wd->regenType());
  ZaGiWorldGeometry& geom = wd->geometry();
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  const int count = int(els.size());
  if ((sw.filled && count >= 2) || sw.extentLine)
    drawFill(geom, traits, r, style.get(), sw, count);
  else
    traits.setFillType(kZaGiFillNever);
  drawCaps(geom, traits, r, style.get(), els, sw);
  const int n = int(r->m_vertices.length());
  std::vector<LineData> lines(els.size());
  for (int i = 0; i < n; ++i) {
    const MLVertex& v = r->m_vertices[unsigned(i)];
    const bool first = i == 0, last = i == n - 1;
    // Inner vertices follow the miter switch, the two ends the square cap switches with their
    // suppress flags. A single vertex counts as first and last at once.
    const bool joint = (sw.showMiters && !first && !last && sw.joints) ||
                       (first && sw.startSquare && !sw.suppressStart) || (last && sw.endSquare && !sw.suppressEnd);
    if (joint) drawJoint(geom, traits, v, i, els, r->m_normal, sw.asSegments);
    for (int k = 0; k < count; ++k) collectRuns(v, k, lines[std::size_t(k)]);
  }
  const MLVertex& F = r->m_vertices.first();
  for (int k = 0; k < count; ++k) {
    LineData& ld = lines[std::size_t(k)];
    // A run still open after the last vertex is led back to the first one. An element that ended
    // in a gap has no open run and is not joined.
    if (!ld.current.isEmpty() && r->closed()) ld.current.append(P(F, k));
    if (!ld.current.isEmpty()) ld.finished.push_back(ld.current);
    bool firstRun = true;
    for (const ZaArray<ZaGePoint3d>& run : ld.finished) {
      // Marker, colour and linetype are set once per element, so all its runs are selected as one
      // edge.
      if (firstRun) traits.setSelectionMarker(ZaDbMlineMarkers::kBaseSegmentMarker + k);
      drawOnePoly(geom, traits, run, &els[std::size_t(k)], r->m_normal, sw.asSegments, firstRun, true);
      firstRun = false;
    }
  }
  return true;
}

ZaResult ZaDbMline::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  ZaStaticRxObject<ZaGiDrawObjectForExplode> vectorizer;
  return vectorizer.explode(this, pieces);
}

ZaResult ZaDbMline::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const {
  ZaStaticRxObject<ZaGiDrawObjectForExplode> vectorizer;
  // With this type switchesOf skips its explode branch: a fill stays on if the style has one, and
  // runs remain whole polylines instead of two-point pieces.
  vectorizer.setRegenType(kZaGiStandardDisplay);
  return vectorizer.explode(this, pieces);
}
