// Polygons with holes: the members' loops as one shell whose later loops
// are holes, filled in the cell's fill colour, and the members' outlines.
#include "ZaDgPolygonWithHoles.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"

namespace zadgholes {
namespace {

/// Loops whose planes differ by more than this angle (from 0 or from a
/// half turn) make no polygon with holes.
constexpr double kParallelAngle = std::numbers::pi / 20.0;
/// The sampling of a curved boundary: its extents' diagonal over this.
constexpr double kSamplingDivisor = 3000.0;
/// The traits' flag that the element being drawn is filled.
constexpr std::uint32_t kContourFill = 0x8000;

/// The loop's plane normal by Newell's sums; zero for a degenerate loop.
ZaGeVector3d normalOf(const std::vector<ZaGePoint3d>& loop) {
  ZaGeVector3d n(0, 0, 0);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint3d& a = loop[i];
    const ZaGePoint3d& b = loop[(i + 1) % loop.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

bool parallel(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  const double la = a.length(), lb = b.length();
  if (la <= 1e-12 || lb <= 1e-12) return true;
  return std::fabs(a.dotProduct(b)) / (la * lb) >= std::cos(kParallelAngle);
}

/// The members' loops, one per member (empty for a member without
/// points); false when a member gives none or the loops are not parallel.
bool collectLoops(const std::vector<ZaDgElementId>& members, std::vector<std::vector<ZaGePoint3d>>& loops) {
  ZaGeVector3d reference(0, 0, 0);
  for (const ZaDgElementId& id : members) {
    ZaDgElementPtr member = id.openObject(ZaDg::kForRead, false);
    std::vector<ZaGePoint3d>& loop = loops.emplace_back();
    if (member.isNull() || !loopOf(member.get(), loop)) return false;
    const ZaGeVector3d n = normalOf(loop);
    if (reference.length() <= 1e-12) reference = n;
    else if (!parallel(reference, n)) return false;
  }
  return true;
}

void drawOutlines(const std::vector<ZaDgElementId>& members, const std::vector<std::vector<ZaGePoint3d>>& loops,
                  ZaGiWorldDraw* draw) {
  for (std::size_t i = 0; i < members.size() && i < loops.size(); ++i) {
    if (loops[i].empty()) continue;
    ZaDgElementPtr member = members[i].openObject(ZaDg::kForRead, false);
    if (!member.isNull()) member->setAttributes(&draw->subEntityTraits());
    std::vector<ZaGePoint3d> closed = loops[i];
    if (!closed.front().isEqualTo(closed.back())) closed.push_back(closed.front());
    draw->geometry().polyline(std::int32_t(closed.size()), closed.data(), nullptr, -1);
  }
}

}  // namespace

bool isClosedBoundary(const ZaDgElement* member) {
  if (!member) return false;
  const std::uint32_t type = member->getElementType();
  return type == ZaDgElement::kTypeShape || type == ZaDgElement::kTypeComplexShape ||
         type == ZaDgElement::kTypeEllipse;
}

bool loopOf(const ZaDgElement* member, std::vector<ZaGePoint3d>& loop) {
  loop.clear();
  const auto* curve = dynamic_cast<const ZaDgCurveQueries*>(member);
  ZaGeExtents3d extents;
  if (!curve || !isClosedBoundary(member) || member->getGeomExtents(extents) != eOk) return false;
  ZaGeCurve3d* made = nullptr;
  if (curve->getZaGeCurve(made) != eOk || !made) return false;
  std::unique_ptr<ZaGeCurve3d> geometry(made);
  ZaGeInterval range;
  geometry->getInterval(range);
  const double eps = (extents.maxPoint() - extents.minPoint()).length() / kSamplingDivisor;
  if (!range.isBounded() || !(eps > 0.0)) return false;
  ZaGePoint3dArray samples;
  geometry->getSamplePoints(range.lowerBound(), range.upperBound(), eps, samples, nullptr);
  for (const ZaGePoint3d& p : samples) loop.push_back(p);
  // The closing point repeats the first: the shell closes its faces.
  if (loop.size() > 1 && loop.front().isEqualTo(loop.back())) loop.pop_back();
  return loop.size() > 2;
}

std::vector<std::int32_t> shellFaces(const std::vector<std::vector<ZaGePoint3d>>& loops,
                                     std::vector<ZaGePoint3d>& vertices) {
  std::vector<std::int32_t> faces;
  bool outer = true;
  for (const std::vector<ZaGePoint3d>& loop : loops) {
    if (loop.empty()) continue;
    faces.push_back(outer ? std::int32_t(loop.size()) : -std::int32_t(loop.size()));
    outer = false;
    for (const ZaGePoint3d& p : loop) {
      faces.push_back(std::int32_t(vertices.size()));
      vertices.push_back(p);
    }
  }
  return faces;
}

template <class Cell>
bool drawPolygonWithHoles(const Cell& cell, const std::vector<ZaDgElementId>& members, ZaGiWorldDraw* draw) {
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  const ZaGiRegenType regen = draw->regenType();
  const bool shading = regen == kZaGiHideOrShadeCommand || regen == 4;
  const bool contourFill = (traits.drawFlags() & kContourFill) != 0;
  const bool showFills = CDGElementGeneral::getShowFillsFlag(&traits);
  // Fills shown but none on the cell: each member draws its own.
  if (!shading && showFills && !contourFill) return false;
  if (members.empty()) return true;
  std::vector<std::vector<ZaGePoint3d>> loops;
  if (!collectLoops(members, loops)) {
    cell.resetHoleFlag();
    return false;
  }
  const bool filled = shading || (showFills && contourFill);
  if (filled) {
    const ZaGiFillType previous = traits.fillType();
    traits.setFillType(kZaGiFillAlways);
    if (contourFill) traits.setTrueColor(traits.secondaryTrueColor());
    std::vector<ZaGePoint3d> vertices;
    const std::vector<std::int32_t> faces = shellFaces(loops, vertices);
    draw->geometry().shell(std::int32_t(vertices.size()), vertices.data(), std::int32_t(faces.size()), faces.data());
    traits.setFillType(previous);
  }
  // Shaded areas show no outlines; filled ones and unfilled ones do.
  if (!shading) drawOutlines(members, loops, draw);
  return true;
}

template bool drawPolygonWithHoles(const ZaDgCellHeaderBody<ECell2D, 2>&, const std::vector<ZaDgElementId>&,
                                   ZaGiWorldDraw*);
template bool drawPolygonWithHoles(const ZaDgCellHeaderBody<ECell3D, 3>&, const std::vector<ZaDgElementId>&,
                                   ZaGiWorldDraw*);

}  // namespace zadgholes
