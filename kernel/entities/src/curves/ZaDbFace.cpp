// The 3D face: registration, corners and edges, plane, drawing and filing.
#include "entities/curves/ZaDbFace.h"

#include "runtime/gi/GiCommonDraw.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "runtime/gi/GiShellData.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Registers the 3D face entity and carries out its corner and edge access, plane finding,
// transformation and drawing. The state is four corner points and a bit mask of hidden edges, both
// held in the implementation object. Edge n runs from corner n to the next one, with edge 3
// closing back to corner 0. Drawing reorders corners and edge flags together, because a mesh walks
// the quad by rows while the face walks around it.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbFace, ZaDbEntity, 28)

namespace {
void zaFaceCheckIndex(unsigned index) {
  if (index > 3) throw ZaError_InvalidIndex();
}
}  // namespace

bool ZaDbFaceImpl::edgeVisiblity(std::uint16_t index) const {
  zaFaceCheckIndex(index);
  // A set bit hides the edge: mask 4 hides edge 2 and leaves 0, 1 and 3 visible.
  return (m_invisibleEdges & (1u << index)) == 0;
}

std::array<std::uint8_t, 4> ZaDbFaceImpl::meshEdgeVisibility() const {
  return {std::uint8_t(edgeVisiblity(0)), std::uint8_t(edgeVisiblity(2)), std::uint8_t(edgeVisiblity(3)),
          std::uint8_t(edgeVisiblity(1))};
}

void ZaDbFaceImpl::planeOf(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  const ZaGePoint3d* c = m_corners;
  // The plane passes through the average of the corners, not through corner 0.
  ZaGePoint3d origin = ZaGePoint3d::kOrigin + ((c[0].asVector() + c[1].asVector() + c[2].asVector() +
                                                c[3].asVector()) / 4.0);
  int i = 0;
  ZaGeVector3d a;
  // Skips coincident leading corners. If the first three coincide, i ends at 2, j starts at 3 and
  // the face counts as linear.
  for (; i < 2 && (a = c[i + 1] - c[i]).isZeroLength(); ++i) {}
  ZaGeVector3d b;
  int j = i + 1;
  for (; j < 3; ++j) {
    b = c[j + 1] - c[j];
    if (!b.isZeroLength() && !b.isParallelTo(a)) break;
  }
  planarity = ZaDb::kLinear;
  // On the linear exits the caller's plane is left untouched, so planarity must be checked before
  // using it.
  if (j == 3) return;
  ZaGeVector3d n = a.crossProduct(b);
  if (n.normalizeGetLength(1e-300) == 0.0) return;
  ZaGeVector3d u = ZaGeVector3d::kXAxis, v = ZaGeVector3d::kYAxis;
  if (!n.isParallelTo(ZaGeVector3d::kZAxis)) {
    u = n.perpVector();
    v = n.crossProduct(u);
  }
  plane.set(origin, u, v);
  planarity = ZaDb::kPlanar;
  // With j at 2 the first three corners lie on one line, so the fourth cannot leave the plane.
  // With j at 1 it can: heights 0, 0, 0 and 4 over a unit square put corner 3 off the plane.
  if (j == 1 && !plane.isOn(c[3])) planarity = ZaDb::kNonPlanar;
}

ZaDbFace::ZaDbFace() : ZaDbEntity(new ZaDbFaceImpl) {}

ZaGePoint3d ZaDbFace::getVertexAt(std::uint16_t index) const {
  assertReadEnabled();
  zaFaceCheckIndex(index);
  return faceImpl()->m_corners[index];
}
void ZaDbFace::setVertexAt(std::uint16_t index, const ZaGePoint3d& point) {
  zaFaceCheckIndex(index);
  assertWriteEnabled();
  faceImpl()->m_corners[index] = point;
}
bool ZaDbFace::isEdgeVisibleAt(std::uint16_t index) const {
  assertReadEnabled();
  return faceImpl()->edgeVisiblity(index);
}
void ZaDbFace::makeEdgeVisibleAt(std::uint16_t index) {
  zaFaceCheckIndex(index);
  assertWriteEnabled();
  faceImpl()->m_invisibleEdges = std::uint8_t(faceImpl()->m_invisibleEdges & ~(1u << index));
}
void ZaDbFace::makeEdgeInvisibleAt(std::uint16_t index) {
  zaFaceCheckIndex(index);
  assertWriteEnabled();
  faceImpl()->m_invisibleEdges = std::uint8_t(faceImpl()->m_invisibleEdges | (1u << index));
}
ZaResult ZaDbFace::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  faceImpl()->planeOf(plane, planarity);
  return eOk;
}

ZaResult ZaDbFace::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  for (ZaGePoint3d& p : faceImpl()->m_corners) p.transformBy(m);
  xDataTransformBy(m);
  return eOk;
}

bool ZaDbFace::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbFaceImpl* r = faceImpl();
  const ZaGePoint3d* c = r->m_corners;
  if (wd->regenType() == kZaGiForExtents) {
    ZaGeExtents3d box;
    // An extents pass needs just the corner box, so it returns before any traits or mesh are sent.
    for (int i = 0; i < 4; ++i) box.addPoint(c[i]);
    ZaGePoint3d ext[2] = {box.minPoint(), box.maxPoint()};
    wd->geometry().setExtents(ext);
    return true;
  }
  ZaDbDatabase* db = ZaDbCurveDrawSettings::database(this, wd);
  if (db) wd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  const bool splFrame = ZaDbCurveDrawSettings::splFrame(this, wd);
  std::array<std::uint8_t, 4> visibility = r->meshEdgeVisibility();
  // Mesh edge order: corner 0-1, 3-2, 0-3, 1-2, so markers 1 to 4 name edges 0, 2, 3 and 1.
  static const std::int64_t kMarkers[4] = {1, 2, 3, 4};
  ZaGiEdgeData edges;
  // With the frame setting on, no visibility is passed, so the hidden flags do not reach the mesh.
  if (!splFrame) edges.setVisibility(visibility.data());
  edges.setSelectionMarkers(kMarkers);
  // Corners 2 and 3 swap because the second mesh row runs 3 to 2; in face order the quad would
  // cross itself.
  ZaGePoint3d mesh[4] = {c[0], c[1], c[3], c[2]};
  wd->geometry().mesh(2, 2, mesh, &edges, nullptr, nullptr);
  return true;
}
