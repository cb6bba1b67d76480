// The chained points of complex strings and shapes.
#include "dgn/elements/curves/ZaDgComplexStringsParser.h"

#include <algorithm>

#include "dgn/elements/ZaDgPolygonTests.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr double kJointTol = 1e-10;

void zadgAppend(ZaDgComplexStringsParser::Points& chain, const ZaDgComplexStringsParser::Points& points,
                std::size_t from = 0) {
  chain.insert(chain.end(), points.begin() + std::ptrdiff_t(from), points.end());
}

/// Appends the points after those within the joint tolerance of the
/// chain's last point.
void zadgAppendAfterJoint(ZaDgComplexStringsParser::Points& chain, const ZaDgComplexStringsParser::Points& points) {
  std::size_t from = 0;
  while (from < points.size() && points[from].distanceTo(chain.back()) <= kJointTol) ++from;
  zadgAppend(chain, points, from);
}

/// Ordered joining: the chain's end goes when the points start at it.
void zadgJoinOrdered(ZaDgComplexStringsParser::Points& chain, const ZaDgComplexStringsParser::Points& points,
                     double joinTolerance) {
  if (points.empty()) return;
  if (!chain.empty() && points.front().distanceTo(chain.back()) <= joinTolerance) chain.pop_back();
  zadgAppend(chain, points);
}

bool zadgFirstVertex(const ZaDgElement* e, ZaGePoint3d& point) {
  if (auto* v2 = dynamic_cast<const ZaDgMultiVertex2d*>(e)) {
    if (!v2->getVerticesCount()) return false;
    point = v2->getVertexAt(0);
    return true;
  }
  if (auto* v3 = dynamic_cast<const ZaDgMultiVertex3d*>(e)) {
    if (!v3->getVerticesCount()) return false;
    point = v3->getVertexAt(0);
    return true;
  }
  throw ZaError(eNotThatKindOfClass);
}

template <class Body2, class Body3>
ZaGePoint3d zadgCentre(const ZaDgElement* e) {
  if (auto* c2 = dynamic_cast<const Body2*>(e)) return c2->getEllipArc().center();
  if (auto* c3 = dynamic_cast<const Body3*>(e)) return c3->getEllipArc().center();
  throw ZaError(eNotThatKindOfClass);
}
}  // namespace

bool ZaDgComplexStringsParser::findAnyPoint(const ZaDgElement* element, ZaGePoint3d& point) const {
  if (!element) return false;
  switch (element->getElementType()) {
    case 3:
      if (auto* l2 = dynamic_cast<const ZaDgLine2d*>(element)) point = l2->getStartPoint();
      else if (auto* l3 = dynamic_cast<const ZaDgLine3d*>(element)) point = l3->getStartPoint();
      else throw ZaError(eNotThatKindOfClass);
      return true;
    case 4:
    case 6:
    case 11:
      return zadgFirstVertex(element, point);
    case 12:
    case 14: {
      ZaDgElementIteratorPtr it = element->impl()->createIterator(true, true);
      for (; !it.isNull() && !it->done(); it->step(true, true)) {
        ZaDgElementPtr member = it->item().openObject(ZaDg::kForRead, false);
        if (!member.isNull() && findAnyPoint(member.get(), point)) return true;
      }
      return false;
    }
    case 15:
      point = zadgCentre<ZaDgEllipse2d, ZaDgEllipse3d>(element);
      return true;
    case 16:
      point = zadgCentre<ZaDgArc2d, ZaDgArc3d>(element);
      return true;
    default:
      return false;
  }
}

bool ZaDgComplexStringsParser::memberPoints(const ZaDgElement* member, double deviation, Points& points) {
  points.clear();
  if (auto* l2 = dynamic_cast<const ZaDgLine2d*>(member)) l2->line()->getPoints(points);
  else if (auto* l3 = dynamic_cast<const ZaDgLine3d*>(member)) l3->line()->getPoints(points);
  else if (auto* c2 = dynamic_cast<const ZaDgCurve2d*>(member)) c2->curveRecord()->getCurvePoints(points, deviation);
  else if (auto* c3 = dynamic_cast<const ZaDgCurve3d*>(member)) c3->curveRecord()->getCurvePoints(points, deviation);
  else if (auto* v2 = dynamic_cast<const ZaDgMultiVertex2d*>(member)) v2->vertexRecord()->getPoints(points, true);
  else if (auto* v3 = dynamic_cast<const ZaDgMultiVertex3d*>(member)) v3->vertexRecord()->getPoints(points, true);
  else if (auto* e2 = dynamic_cast<const ZaDgEllipse2d*>(member)) e2->ellipse()->getPoints(points, deviation);
  else if (auto* e3 = dynamic_cast<const ZaDgEllipse3d*>(member)) e3->ellipse()->getPoints(points, deviation);
  else if (auto* a2 = dynamic_cast<const ZaDgArc2d*>(member)) a2->arc()->getPoints(points, deviation);
  else if (auto* a3 = dynamic_cast<const ZaDgArc3d*>(member)) a3->arc()->getPoints(points, deviation);
  return !points.empty();
}

bool ZaDgComplexStringsParser::extractPoints(ZaDgElementIteratorPtr it, double deviation, double joinTolerance,
                                             Points& result, bool ordered, bool) const {
  result.clear();
  Points points;
  std::size_t index = 0;
  for (; !it.isNull() && !it->done(); it->step(true, true), ++index) {
    ZaDgElementPtr member = it->item().openObject(ZaDg::kForRead, false);
    if (member.isNull()) throw ZaError(eNullObjectPointer);
    if (ZaDgGraphicsElement::cast(member.get()).isNull()) throw ZaError(eNotThatKindOfClass);
    if (!member->impl()) throw ZaError(eInvalidInput);
    memberPoints(member.get(), deviation, points);
    if (index == 0)
      result = points;
    else if (index == 1)
      addSecondElement(result, points, ordered, joinTolerance);
    else
      addOtherElements(result, points, ordered, joinTolerance);
  }
  result = Dgn8::removeEqualPoints(result, deviation, 1e-5);
  return !result.empty();
}

void ZaDgComplexStringsParser::addSecondElement(Points& chain, Points& points, bool ordered,
                                                double joinTolerance) const {
  if (ordered) return zadgJoinOrdered(chain, points, joinTolerance);
  if (chain.empty()) return zadgAppend(chain, points);
  if (points.empty()) return;
  const double d0 = chain.front().distanceTo(points.front()), d1 = chain.front().distanceTo(points.back());
  const double d2 = chain.back().distanceTo(points.front()), d3 = chain.back().distanceTo(points.back());
  int nearest = 0;
  double best = d0;
  if (d1 < best) nearest = 1, best = d1;
  if (d2 < best) nearest = 2, best = d2;
  if (d3 < best) {
    std::reverse(points.begin(), points.end());
  } else if (nearest == 0) {
    std::reverse(chain.begin(), chain.end());
  } else if (nearest == 1) {
    std::reverse(chain.begin(), chain.end());
    std::reverse(points.begin(), points.end());
  }
  zadgAppendAfterJoint(chain, points);
}

void ZaDgComplexStringsParser::addOtherElements(Points& chain, Points& points, bool ordered,
                                                double joinTolerance) const {
  if (ordered) return zadgJoinOrdered(chain, points, joinTolerance);
  if (chain.empty()) return zadgAppend(chain, points);
  if (points.empty()) return;
  if (points.back().distanceTo(chain.back()) <= points.front().distanceTo(chain.back()))
    std::reverse(points.begin(), points.end());
  zadgAppendAfterJoint(chain, points);
}
