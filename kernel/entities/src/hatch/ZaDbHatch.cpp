// The hatch: registration, the loop record, plane, properties, seed
// points and loops.
#include "entities/hatch/ZaDbHatch.h"

#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

// Keeps the data of a hatch in a ZaDbHatchImpl that the public methods reach through hatchImpl().
// A loop is either a polyline chain or an array of edge curves it owns, and its kPolyline flag
// tells which. Edge loops enter through insertEdgeLoop and vertex loops through polylineLoop; both
// are copied into the loop array, and the copies own their curves. Changes to loops, seed points
// or style also drop the cached strokes, which are derived from them.
ZA_DBENT_DEFINE_MEMBERS(ZaDbHatch, ZaDbEntity, ZaDbFileLiterals::kHatchClassName, ZaDbFileLiterals::kHatchDxfName)

// ----- Loop record -----

ZaDbHatchImpl::Loop::Loop(const Loop& other) { *this = other; }

ZaDbHatchImpl::Loop& ZaDbHatchImpl::Loop::operator=(const Loop& other) {
  // Without this test, clearBoundary would destroy the very curves about to be copied.
  if (this == &other) return *this;
  clearBoundary();
  m_sourceIds = other.m_sourceIds;
  m_flags = other.m_flags;
  m_ignored = other.m_ignored;
  m_reservedFlag = other.m_reservedFlag;
  if (other.m_chain) m_chain = std::make_unique<ZaGeSegmentChain2d>(*other.m_chain);
  if (other.m_edges) {
    m_edges = std::make_unique<ZaArray<ZaGeCurve2d*>>();
    // Each curve is cloned because both loops delete their own in the destructor; shared pointers
    // would be freed twice. Null entries stay null, so positions are kept.
    for (ZaGeCurve2d* c : *other.m_edges) m_edges->append(c ? static_cast<ZaGeCurve2d*>(c->copy()) : nullptr);
  }
  return *this;
}

ZaDbHatchImpl::Loop::~Loop() { clearBoundary(); }

// The array holds raw pointers that the loop owns, so the curves are deleted one by one before the
// array goes. Pointers handed out earlier by segments() or getLoopAt are dead afterwards.
void ZaDbHatchImpl::Loop::clearBoundary() {
  m_chain.reset();
  if (m_edges) {
    for (ZaGeCurve2d* c : *m_edges) delete c;
    m_edges.reset();
  }
}

// Creates the array on first use, so a new edge loop can be filled through the reference. A
// polyline loop has no edge array and is refused.
ZaArray<ZaGeCurve2d*>& ZaDbHatchImpl::Loop::segments() {
  if (isPolyline()) throw ZaError(eInvalidInput);
  if (!m_edges) m_edges = std::make_unique<ZaArray<ZaGeCurve2d*>>();
  return *m_edges;
}

// Takes over the chain and drops any former boundary. The flags are left alone, so the loop must
// already carry kPolyline for the chain to be seen by isPolyline and hasBoundary.
void ZaDbHatchImpl::Loop::setChain(std::unique_ptr<ZaGeSegmentChain2d> chain) {
  clearBoundary();
  m_chain = std::move(chain);
}

bool ZaDbHatchImpl::Loop::hasBoundary() const {
  // The flag picks the form to look at: a polyline loop needs a chain, even an empty one, while an
  // edge loop needs at least one entry.
  return isPolyline() ? m_chain != nullptr : (m_edges && !m_edges->isEmpty());
}

// ----- Implementation record -----

ZaDbHatchImpl::ZaDbHatchImpl() = default;
ZaDbHatchImpl::~ZaDbHatchImpl() = default;

void ZaDbHatchImpl::clearStrokeCache() {
  // The counter rises with each clearing, so a revision remembered earlier no longer matches.
  ++m_strokeRevision;
  m_strokeStarts.clear();
  m_strokeEnds.clear();
  m_cacheValid = false;
  // The density verdict goes with the strokes it was found from. Code that still needs it has to
  // read it before this call, as updateAssociativeLoops does.
  m_tooDense = false;
  m_shell = ZaSharedPtr<ZaGeShellData>();
}

// ----- Plane -----

ZaDbHatch::ZaDbHatch() : ZaDbEntity(new ZaDbHatchImpl) {}

// The cast holds because the constructor gives the base class a ZaDbHatchImpl.
ZaDbHatchImpl* ZaDbHatch::hatchImpl() const { return static_cast<ZaDbHatchImpl*>(entityImpl()); }

double ZaDbHatch::elevation() const {
  assertReadEnabled();
  return hatchImpl()->m_elevation;
}
void ZaDbHatch::setElevation(double elevation) {
  assertWriteEnabled();
  hatchImpl()->m_elevation = elevation;
}
ZaGeVector3d ZaDbHatch::normal() const {
  assertReadEnabled();
  return hatchImpl()->m_normal;
}
// The vector is stored as given. It should have unit length, since getPlane multiplies it by the
// elevation to place the plane.
void ZaDbHatch::setNormal(const ZaGeVector3d& normal) {
  assertWriteEnabled();
  hatchImpl()->m_normal = normal;
}

ZaGeMatrix3d ZaDbHatch::getEcs() const {
  assertReadEnabled();
  return ZaGeMatrix3d::planeToWorld(hatchImpl()->m_normal);
}

ZaResult ZaDbHatch::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  const ZaDbHatchImpl* h = hatchImpl();
  const ZaGeMatrix3d ecs = ZaGeMatrix3d::planeToWorld(h->m_normal);
  // The elevation is measured along the normal from the world origin: normal (0, 0, 1) and
  // elevation 5 give the origin (0, 0, 5).
  const ZaGePoint3d origin = ZaGePoint3d::kOrigin + h->m_normal * h->m_elevation;
  plane.set(origin, ecs.getCsXAxis(), ecs.getCsYAxis());
  planarity = ZaDb::kPlanar;
  return eOk;
}

// ----- Properties -----

double ZaDbHatch::pixelSize() const {
  assertReadEnabled();
  return hatchImpl()->m_pixelSize;
}
void ZaDbHatch::setPixelSize(double size) {
  assertWriteEnabled();
  hatchImpl()->m_pixelSize = size;
}
bool ZaDbHatch::lineGenerationEnabled() const {
  assertReadEnabled();
  return hatchImpl()->m_lineGeneration;
}
bool ZaDbHatch::setLineGenerationEnabled(bool enabled) {
  const bool old = hatchImpl()->m_lineGeneration;
  hatchImpl()->m_lineGeneration = enabled;
  return old;
}
ZaDbHatch::HatchStyle ZaDbHatch::hatchStyle() const {
  assertReadEnabled();
  return HatchStyle(hatchImpl()->m_hatchStyle);
}
void ZaDbHatch::setHatchStyle(HatchStyle style) {
  assertWriteEnabled();
  hatchImpl()->clearStrokeCache();
  hatchImpl()->m_hatchStyle = style;
}
bool ZaDbHatch::associative() const {
  assertReadEnabled();
  return hatchImpl()->m_associative;
}
// Switching on only sets the flag and ties no sources. Switching off also unties: the hatch is
// removed from the reactors of its sources, then the loops forget their ids. The boundaries
// themselves stay.
void ZaDbHatch::setAssociative(bool associative) {
  if (hatchImpl()->m_associative == associative) return;
  assertWriteEnabled();
  hatchImpl()->m_associative = associative;
  if (associative) return;
  for (ZaDbHatchImpl::Loop& loop : hatchImpl()->m_loops) {
    for (const ZaDbObjectId& id : loop.m_sourceIds) {
      ZaSmartPtr<ZaDbObject> source;
      // A hatch without an id cannot be listed as a reactor, so there is nothing to remove. A
      // source that does not open is passed over, and its id is dropped with the others.
      if (!objectId().isNull() && !id.isNull() && id.openObject(source, ZaDb::kForWrite) == eOk)
        source->removePersistentReactor(objectId());
    }
    loop.m_sourceIds.clear();
  }
}
bool ZaDbHatch::isSolidFill() const {
  assertReadEnabled();
  return hatchImpl()->m_solidFill;
}
ZaDbHatch::HatchPatternType ZaDbHatch::patternType() const {
  assertReadEnabled();
  return HatchPatternType(hatchImpl()->m_patternType);
}
ZaString ZaDbHatch::patternName() const {
  assertReadEnabled();
  return hatchImpl()->m_patternName;
}
ZaDbHatch::HatchObjectType ZaDbHatch::hatchObjectType() const {
  assertReadEnabled();
  return hatchImpl()->m_gradient ? kGradientObject : kHatchObject;
}
void ZaDbHatch::setHatchObjectType(HatchObjectType type) {
  assertWriteEnabled();
  ZaDbHatchImpl* h = hatchImpl();
  h->m_gradient = type == kGradientObject;
  // Turning the gradient off leaves the solid fill and pattern name as they are; only turning it
  // on sets them, since a gradient is kept as a predefined solid fill.
  if (!h->m_gradient) return;
  h->m_solidFill = true;
  h->m_patternType = kPreDefined;
  h->m_patternName = ZaDbFileLiterals::kHatchSolidName;
}
bool ZaDbHatch::isGradient() const {
  assertReadEnabled();
  return hatchImpl()->m_gradient;
}
bool ZaDbHatch::isHatch() const { return !isGradient(); }

// ----- Seed points -----

namespace ZaDbHatchDetail {
// Accepts 0 to count - 1, for access to existing items. Insertion also allows index == count, so
// the insert methods make their own test.
void checkIndex(int index, int count) {
  if (index < 0 || index >= count) throw ZaError_InvalidIndex();
}
}  // namespace ZaDbHatchDetail

int ZaDbHatch::numSeedPoints() const {
  assertReadEnabled();
  return int(hatchImpl()->m_seedPoints.length());
}
ZaGePoint2d ZaDbHatch::getSeedPointAt(int index) const {
  assertReadEnabled();
  ZaDbHatchDetail::checkIndex(index, int(hatchImpl()->m_seedPoints.length()));
  return hatchImpl()->m_seedPoints[index];
}
void ZaDbHatch::setSeedPointAt(int index, const ZaGePoint2d& point) {
  assertWriteEnabled();
  hatchImpl()->clearStrokeCache();
  ZaDbHatchDetail::checkIndex(index, int(hatchImpl()->m_seedPoints.length()));
  hatchImpl()->m_seedPoints[index] = point;
}
void ZaDbHatch::appendSeedPoint(const ZaGePoint2d& point) {
  assertWriteEnabled();
  hatchImpl()->clearStrokeCache();
  hatchImpl()->m_seedPoints.append(point);
}
void ZaDbHatch::removeSeedPointAt(int index) {
  assertWriteEnabled();
  hatchImpl()->clearStrokeCache();
  // An empty list is told apart from a bad index by its own error code.
  if (hatchImpl()->m_seedPoints.isEmpty()) throw ZaError(eNotApplicable);
  ZaDbHatchDetail::checkIndex(index, int(hatchImpl()->m_seedPoints.length()));
  hatchImpl()->m_seedPoints.removeAt(index);
}

// ----- Loops -----

namespace ZaDbHatchDetail {
/// Clockwise circular arcs rebuilt with the X axis as reference.
void leadClockWiseArcToXAxis(ZaArray<ZaGeCurve2d*>& edges) {
  for (ZaGeCurve2d*& c : edges) {
    // Null entries, other curve types and counter-clockwise arcs keep their object; only clockwise
    // arcs are replaced.
    if (!c || c->type() != ZaGe::kCircArc2d) continue;
    const auto* arc = static_cast<const ZaGeCircArc2d*>(c);
    if (!arc->isClockWise()) continue;
    // The new arc reads its values from the old one, so it is built before the delete. The loop
    // variable is a reference, so the assignment below puts the new arc in the array slot.
    auto* rebuilt = new ZaGeCircArc2d(arc->center(), arc->radius(), arc->startAngFromXAxis(), arc->endAngFromXAxis(),
                                      ZaGeVector2d::kXAxis, true);
    delete c;
    c = rebuilt;
  }
}

/// A closed polyline loop from vertices and bulges.
ZaDbHatchImpl::Loop polylineLoop(std::int32_t loopType, const ZaArray<ZaGePoint2d>& vertices,
                                 const ZaArray<double>& bulges) {
  // The flag is required here and refused in insertEdgeLoop, so the flags of a loop always agree
  // with the form of boundary it is given.
  if (!(loopType & ZaDbHatch::kPolyline)) throw ZaError(eNotApplicable);
  if (vertices.isEmpty()) throw ZaError_InvalidIndex();
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  for (const ZaGePoint2d& p : vertices) chain->vertices().append(p);
  for (double b : bulges) chain->bulges().append(b);
  const ZaGePoint2dArray& v = chain->vertices();
  // A closed chain joins its last vertex to the first by itself, so a repeated closing point would
  // add a segment of no length. A square given as five points, the fifth equal to the first, is
  // kept with four vertices.
  if (v.length() > 1 && v[0].isEqualTo(v[v.length() - 1])) chain->vertices().removeLast();
  chain->setClosed(true);
  ZaDbHatchImpl::Loop loop(loopType);
  loop.setChain(std::move(chain));
  return loop;
}
}  // namespace ZaDbHatchDetail

int ZaDbHatch::numLoops() const {
  assertReadEnabled();
  return int(hatchImpl()->m_loops.length());
}
std::int32_t ZaDbHatch::loopTypeAt(int index) const {
  assertReadEnabled();
  ZaDbHatchDetail::checkIndex(index, numLoops());
  return hatchImpl()->m_loops[index].m_flags;
}

void ZaDbHatch::appendLoop(std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges) {
  insertEdgeLoop(numLoops(), loopType, edges, true);
}
// For curves the caller has already put in order; they are stored in that order even in a solid
// hatch.
void ZaDbHatch::appendOrderedLoop(std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges) {
  insertEdgeLoop(numLoops(), loopType, edges, false);
}
void ZaDbHatch::insertLoopAt(int index, std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges) {
  insertEdgeLoop(index, loopType, edges, true);
}

// On success the array comes back empty and the curves belong to the hatch. On an error from the
// checks or the ordering, the caller still owns them.
void ZaDbHatch::insertEdgeLoop(int index, std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges, bool order) {
  if (loopType & kPolyline) throw ZaError(eNotApplicable);
  assertReadEnabled();
  // Checked before the loop takes the curves: a loop that is dropped frees
  // them, and a refused caller must keep them.
  assertWriteEnabled();
  if (index < 0 || index > numLoops()) throw ZaError_InvalidIndex();
  ZaDbHatchImpl::Loop loop(loopType);
  // From here the array and the loop hold the same pointers. Each way out must empty one of the
  // two, or the curves would be deleted twice.
  loop.segments() = edges;
  try {
    // Only a solid fill asks for a chained outline here; the edges of a pattern hatch stay in the
    // order given.
    if (order && hatchImpl()->m_solidFill) loop.orderToBeClosed();
  } catch (...) {
    edges = loop.segments();  // the caller keeps the curves, in the order reached
    // Emptied so that the destructor of the local loop does not delete the curves just handed
    // back.
    loop.segments().clear();
    throw;
  }
  ZaDbHatchDetail::leadClockWiseArcToXAxis(loop.segments());
  edges.clear();
  hatchImpl()->clearStrokeCache();
  // The array stores a deep copy, and the local loop deletes the original curves on return.
  // Pointers the caller saved before the call must not be used again.
  hatchImpl()->m_loops.insertAt(index, loop);
}

void ZaDbHatch::appendLoop(std::int32_t loopType, const ZaArray<ZaGePoint2d>& vertices,
                           const ZaArray<double>& bulges) {
  insertLoopAt(numLoops(), loopType, vertices, bulges);
}
void ZaDbHatch::insertLoopAt(int index, std::int32_t loopType, const ZaArray<ZaGePoint2d>& vertices,
                             const ZaArray<double>& bulges) {
  assertWriteEnabled();
  // Flags and vertices are checked while building, before the hatch is touched, so a refused loop
  // leaves it unchanged.
  ZaDbHatchImpl::Loop loop = ZaDbHatchDetail::polylineLoop(loopType, vertices, bulges);
  if (index < 0 || index > numLoops()) throw ZaError_InvalidIndex();
  hatchImpl()->clearStrokeCache();
  hatchImpl()->m_loops.insertAt(index, loop);
}

void ZaDbHatch::removeLoopAt(int index) {
  assertWriteEnabled();
  hatchImpl()->clearStrokeCache();
  if (hatchImpl()->m_loops.isEmpty()) throw ZaError(eNotApplicable);
  ZaDbHatchDetail::checkIndex(index, numLoops());
  hatchImpl()->m_loops.removeAt(index);
}

// The pointers returned still belong to the hatch: the caller must not delete them or pass them to
// appendLoop, which would give them a second owner. They die when the loop is removed or replaced.
void ZaDbHatch::getLoopAt(int index, std::int32_t& loopType, ZaArray<ZaGeCurve2d*>& edges) const {
  assertReadEnabled();
  ZaDbHatchDetail::checkIndex(index, numLoops());
  ZaDbHatchImpl::Loop& loop = hatchImpl()->m_loops[index];
  if (loop.isPolyline()) throw ZaError(eNotApplicable);
  loopType = loop.m_flags;
  edges = loop.segments();
}

// Gives copies, which the caller may change freely. A polyline loop without a chain returns both
// arrays empty.
void ZaDbHatch::getLoopAt(int index, std::int32_t& loopType, ZaArray<ZaGePoint2d>& vertices,
                          ZaArray<double>& bulges) const {
  assertReadEnabled();
  ZaDbHatchDetail::checkIndex(index, numLoops());
  const ZaDbHatchImpl::Loop& loop = hatchImpl()->m_loops[index];
  if (!loop.isPolyline()) throw ZaError(eNotApplicable);
  loopType = loop.m_flags;
  vertices.clear();
  bulges.clear();
  if (!loop.chain()) return;
  for (const ZaGePoint2d& p : loop.chain()->vertices()) vertices.append(p);
  for (double b : loop.chain()->bulges()) bulges.append(b);
}

void ZaDbHatch::getAssocObjIdsAt(int index, ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  ZaDbHatchDetail::checkIndex(index, numLoops());
  ids = hatchImpl()->m_loops[index].m_sourceIds;
}
void ZaDbHatch::getAssocObjIds(ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  ids.clear();
  for (const ZaDbHatchImpl::Loop& loop : hatchImpl()->m_loops) {
    // The ids of each later loop go in front: loops with sources {A, B} and {C} give C, A, B. An
    // id used by two loops appears twice.
    ZaArray<ZaDbObjectId> front = loop.m_sourceIds;
    front.append(ids);
    ids = front;
  }
}
// Only the ids are forgotten. The associative flag and the reactors on the sources stay;
// setAssociative(false) is the call that removes those.
void ZaDbHatch::removeAssocObjIds() {
  assertWriteEnabled();
  for (ZaDbHatchImpl::Loop& loop : hatchImpl()->m_loops) loop.m_sourceIds.clear();
}
