// The hidden-line remover: linking, collection of lines with their shared
// traits, `process` and the output of the pieces.
#include "gi/nodes/GiHLRemoverImpl.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "nodes/GiHLROccluderIndex.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
// Collects lines and occluding triangles, has the lines split into visible and hidden pieces, and
// sends those on with their traits. Each polyline becomes a record holding its points and a
// pointer to shared traits, while triangles refer to the stored vertices and enter the occluder
// index. Processing derives tolerances, which also builds the index, then runs the worker and
// outputs the pieces. Occluders are dropped after each run, but records are freed only when a real
// destination took them; otherwise they remain available through the results iterator.
ZaRxObjectPtr zaGiHLRemoverCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiHLRemoverImpl, ZaGiHLRemover>::createObject().detach(), kZaRxObjAttach);
}

// Thinner triangles can hide nothing and stay out of the index.
constexpr double kZaGiHlrMinExtent = 1e-10;

// Packs type and id into one integer that setTraits unpacks: type 3 stores the id pointer, type 2
// gives 0, and the others their complement, so 0 becomes -1 and 1 becomes -2. The small negative
// values are thereby reserved and cannot stand for an id.
std::int64_t zaGiHlrPlotStyleCode(ZaDb::PlotStyleNameType type, ZaDbStub* id) {
  const std::int32_t t = std::int32_t(type);
  if (t == 3) return std::int64_t(reinterpret_cast<std::intptr_t>(id));
  if (t == 2) return 0;
  return ~std::int64_t(t);
}

// The one definition of order and equality for traits, used for both the search and the match in
// mapTraits. A new field of the key must be added here, or records differing only in it would
// share traits.
auto zaGiHlrTraitsOrder(const ZaGiHlrResults::Traits& t) {
  return std::make_tuple(t.color, t.lineWeight, t.selectionMarker, std::uint64_t(t.plotStyleName), t.obscuredColor);
}

// Returns an address inside the point, not a copy, so the result lives only as long as the point.
const double* zaGiHlrCoordinate(const ZaGePoint3d& p, int axis) { return axis == 0 ? &p.x : axis == 1 ? &p.y : &p.z; }

bool zaGiHlrSamePath(const ZaGiHlrDrawablePath& a, const ZaGiHlrDrawablePath& b) {
  // Two paths over the same storage are equal without comparing their nodes.
  if (a.begin() == b.begin() && a.size() == b.size()) return true;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
}  // namespace

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiHlrResults, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaGiHLRemover, ZaGiConveyorNode, L"ZaGiHLRemover", zaGiHLRemoverCreate)

void ZaGiHLRemoverImpl::Triangle::setVertices(const ZaGePoint3d* a, const ZaGePoint3d* b, const ZaGePoint3d* c) {
  // Vertices and bounds are pointers into the caller's points, which must neither move nor go away
  // while the triangle is in use.
  vertex[0] = a, vertex[1] = b, vertex[2] = c;
  for (int axis = 0; axis < 3; ++axis) {
    minimum[axis] = maximum[axis] = zaGiHlrCoordinate(*a, axis);
    for (const ZaGePoint3d* v : {b, c}) {
      const double* value = zaGiHlrCoordinate(*v, axis);
      if (*value < *minimum[axis]) minimum[axis] = value;
      if (*value > *maximum[axis]) maximum[axis] = value;
    }
  }
}

ZaGiHLRemoverImpl::ZaGiHLRemoverImpl() : m_pIndex(std::make_unique<ZaGiHLROccluderIndex>()) {
  // Silhouettes of shells are taken as seen along -z.
  m_simplifierFlags |= kEyeSpaceInput;
}

// Defined here because unique_ptr needs the complete type of the index to delete it.
ZaGiHLRemoverImpl::~ZaGiHLRemoverImpl() = default;

void ZaGiHLRemoverImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  ZaGiGeometrySimplifier::setDeviation(deviations);
}

void ZaGiHLRemoverImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  ZaGiGeometrySimplifier::setDeviation(pDeviation);
}

void ZaGiHLRemoverImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pDrawContext = pDrawContext;
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
}

void ZaGiHLRemoverImpl::enable(bool bEnable) {
  // Runs before the flag changes: if the setup throws, the remover keeps its former state.
  if (bEnable && !m_enabled) setupThreadPool();
  m_enabled = bEnable;
  updateLink();
}

// The pool service of this system declares no operations, so even when a
// "ThreadPool" module offers it the work runs on the calling thread.
void ZaGiHLRemoverImpl::setupThreadPool() {
  if (m_workerCount != 0) return;
  // Set before the lookup, so that a missing linker or module leaves one worker and later calls
  // return at once.
  m_workerCount = 1;
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return;
  ZaRxModulePtr module = linker->loadApp(ZaString(L"ThreadPool"), true);
  if (module.isNull()) return;
  ZaRxObject* service = module->queryX(ZaRxThreadPoolService::desc());
  if (!service) {
    // Back to 0, so the next enable tries the lookup again.
    m_workerCount = 0;
    throw ZaError(eNotThatKindOfClass);
  }
  // Only the presence of the service matters, so the reference is given back right away.
  service->release();
}

ZaGiHlrResults::Data& ZaGiHLRemoverImpl::newRecord() {
  ZaGiHlrResults::Data& record = m_results.emplace_back();
  recordPath(record);
  return record;
}

void ZaGiHLRemoverImpl::recordPath(const ZaGiHlrResults::Data& record) {
  if (m_currentPath.isEmpty()) return;
  // A run of records with an equal path gets one entry, at its first record: paths A A B B A give
  // entries at records 0, 2 and 4. Only the last entry is compared, so a path that returns is
  // entered again.
  if (!m_paths.empty() && zaGiHlrSamePath(m_paths.back().path, m_currentPath)) return;
  m_paths.push_back(PathEntry{&record, m_currentPath});
}

ZaGiHlrResults::Traits ZaGiHLRemoverImpl::traitsKey() const {
  ZaGiHlrResults::Traits key;
  if (!m_pDrawCtx) return key;
  const ZaGiSubEntityTraitsData& effective = m_pDrawCtx->effectiveTraits();
  ZaCmEntityColor obscured = effective.trueColor();
  // The obscured colour starts as the true colour and stays so when there is no context to change
  // it.
  if (m_pHlrContext) m_pHlrContext->getObscuredColor(obscured);
  key.color = effective.trueColor().color();
  key.obscuredColor = obscured.color();
  key.lineWeight = std::int32_t(effective.lineWeight());
  // The marker of the current path takes precedence; the vectorizer is asked only when there is no
  // path.
  if (const ZaGiPathNode* path = m_pDrawCtx->currentGiPath()) {
    key.selectionMarker = path->selectionMarker();
  } else if (const auto* vectorizer = dynamic_cast<const ZaGiBaseVectorizer*>(m_pDrawCtx)) {
    key.selectionMarker = vectorizer->selectionMarker();
  }
  key.plotStyleName = zaGiHlrPlotStyleCode(effective.plotStyleNameType(), effective.plotStyleNameId());
  return key;
}

// The table is kept sorted so that equal traits are found by bisection and
// shared: consecutive records can then be compared by pointer.
ZaGiHlrResults::Traits* ZaGiHLRemoverImpl::mapTraits() {
  const ZaGiHlrResults::Traits key = traitsKey();
  const auto less = [](const std::unique_ptr<ZaGiHlrResults::Traits>& a, const ZaGiHlrResults::Traits& b) {
    return zaGiHlrTraitsOrder(*a) < zaGiHlrTraitsOrder(b);
  };
  auto it = std::lower_bound(m_traitsTable.begin(), m_traitsTable.end(), key, less);
  if (it != m_traitsTable.end() && zaGiHlrTraitsOrder(**it) == zaGiHlrTraitsOrder(key)) return it->get();
  // Inserting shifts the owning pointers but not the traits they own, so pointers already held by
  // records stay valid.
  return m_traitsTable.insert(it, std::make_unique<ZaGiHlrResults::Traits>(key))->get();
}

void ZaGiHLRemoverImpl::collectPoints(std::int32_t numPoints, const ZaGePoint3d* points) {
  // The whole line goes into `hidden` first. The traits are looked up now, at collection, because
  // the effective traits may have changed by the time of output.
  ZaGiHlrResults::Data& record = newRecord();
  record.hidden.reserve(ZaGePoint3dArray::size_type(numPoints));
  for (std::int32_t i = 0; i < numPoints; ++i) record.hidden.append(points[i]);
  record.traits = mapTraits();
}

void ZaGiHLRemoverImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  if (numPoints <= 0 || !vertexList) return;
  collectPoints(numPoints, vertexList);
}

void ZaGiHLRemoverImpl::polylineOut(std::int32_t numPoints, const std::int32_t* vertexIndexList) {
  if (numPoints <= 0 || !vertexIndexList || m_vertexLists.empty()) return;
  const std::vector<ZaGePoint3d>& vertices = m_vertexLists.back();
  m_indexedPoints.resize(std::uint32_t(numPoints));
  for (std::int32_t i = 0; i < numPoints; ++i) {
    const std::int32_t index = vertexIndexList[i];
    // Checked before collectPoints is called, so a bad index throws without leaving a partly
    // filled record.
    if (index < 0 || std::size_t(index) >= vertices.size()) throw ZaError(eInvalidIndex);
    m_indexedPoints[std::uint32_t(i)] = vertices[std::size_t(index)];
  }
  collectPoints(numPoints, m_indexedPoints.asArrayPtr());
}

void ZaGiHLRemoverImpl::triangleOut(const std::int32_t* vertices, const ZaGeVector3d* /*pNormal*/) {
  if (m_vertexLists.empty()) return;
  const std::vector<ZaGePoint3d>& list = m_vertexLists.back();
  // All three indices are checked before the triangle is added, so a throw leaves no triangle
  // without vertices.
  for (int i = 0; i < 3; ++i)
    if (vertices[i] < 0 || std::size_t(vertices[i]) >= list.size()) throw ZaError(eInvalidIndex);
  Triangle& t = m_triangles.emplace_back();
  t.setVertices(&list[std::size_t(vertices[0])], &list[std::size_t(vertices[1])], &list[std::size_t(vertices[2])]);
  // The extents are those of the box in x and y. A triangle seen edge-on along an axis is left out
  // of the index, though it stays in m_triangles; one edge-on along a diagonal still goes in.
  if (*t.maximum[0] - *t.minimum[0] > kZaGiHlrMinExtent && *t.maximum[1] - *t.minimum[1] > kZaGiHlrMinExtent)
    m_pIndex->insert(t);
}

void ZaGiHLRemoverImpl::computeTolerances() {
  ZaGePoint3d lo, hi;
  // Also completes the grid, so this must come before the workers query it. Without occluders
  // there are no coordinates to scale by.
  if (!m_pIndex->extents(lo, hi)) {
    m_tolXY = m_tolZ = m_relTol;
    return;
  }
  // Scaled by the coordinates, but never below the relative tolerance
  // itself: faces all at z = 0 would otherwise get a zero depth tolerance
  // and hide the lines drawn on them.
  m_tolXY = m_relTol * std::max({1.0, std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
  // For z from -500 to 20 the tolerance is 500 times m_relTol; for z from 0 to 0.2 it is m_relTol
  // itself.
  m_tolZ = m_relTol * std::max({1.0, std::fabs(lo.z), std::fabs(hi.z)});
}

void ZaGiHLRemoverImpl::process() {
  computeTolerances();
  // No more workers than records, and 0 when nothing was collected or no setup has set the worker
  // count; the run and the output are then skipped.
  const std::uint32_t workers = std::uint32_t(std::min<std::size_t>(m_workerCount, m_results.size()));
  if (workers != 0) {
    runWorkers(workers);
    // With the void geometry as destination nothing is sent and the records are kept for
    // hlrResults.
    if (m_pDestGeom != &ZaGiEmptyGeometry::kVoid) {
      outputPolylines();
      freeResults();
    }
  }
  // Done even when no line was processed, so that the triangles of this run do not hide lines of
  // the next.
  resetOccluders();
}

// Without a pool the single worker runs on the calling thread and always
// finishes, so the abort flag is not asked.
void ZaGiHLRemoverImpl::runWorkers(std::uint32_t /*workers*/) {
  Proc proc;
  proc.end = m_results.size();
  proc.apcEntryPoint(*this);
}

void ZaGiHLRemoverImpl::resetOccluders() {
  // The index goes first, since it points at the triangles, and these point into the vertex lists.
  m_pIndex = std::make_unique<ZaGiHLROccluderIndex>();
  m_triangles.clear();
  m_vertexLists.clear();
  setVertexData(0, nullptr);
}

void ZaGiHLRemoverImpl::freeResults() {
  m_results.clear();
  m_triangles.clear();
  // The entries point at records, so they must go together with them. The traits table stays, and
  // later records with equal traits find their entry there.
  m_paths.clear();
}

ZaSmartPtr<ZaGiHlrResults> ZaGiHLRemoverImpl::hlrResults(std::uint32_t* pCount) {
  // Counts all records, including those that end up without pieces; pCount may be null.
  if (pCount) *pCount = std::uint32_t(m_results.size());
  return ZaRxObjectImpl<DataIterator, ZaGiHlrResults>::createObject(*this);
}

void ZaGiHLRemoverImpl::outputPolylines() {
  if (m_pDrawCtx) m_pDrawCtx->subEntityTraits().setFillType(kZaGiFillNever);
  ZaStaticRxObject<DataIterator> results(*this);
  // Hidden pieces go out first and only on request, between the begin and end calls of the
  // context; visible ones follow and so are drawn later.
  if (m_hiddenKept) {
    if (m_pHlrContext) m_pHlrContext->beginHiddenOutput();
    outputData(results, false);
    if (m_pHlrContext) m_pHlrContext->endHiddenOutput();
  }
  outputData(results, true);
}

void ZaGiHLRemoverImpl::outputData(ZaGiHlrResults& results, bool visible) {
  // Both passes share one iterator, so each must rewind it.
  results.start();
  // Starts at null in each pass, so the visible pass sets its traits anew even if its first record
  // has the traits the hidden pass ended with; the colours differ between the passes.
  const ZaGiHlrResults::Traits* last = nullptr;
  while (ZaGiHlrResults::Data* record = results.next()) {
    const ZaGePoint3dArray& points = visible ? record->visible : record->hidden;
    if (points.isEmpty()) continue;
    // Equal traits share one table entry, so comparing pointers is enough to skip repeated
    // settings.
    if (record->traits != last && record->traits && m_pDrawCtx) {
      setTraits(*record->traits, m_pDrawCtx->subEntityTraits(), visible);
      m_pDrawCtx->onTraitsModified();
    }
    last = record->traits;
    // The points are separate pairs, not a chain: p0 to p3 give the segments p0-p1 and p2-p3, with
    // no line from p1 to p2. A single point left over draws nothing.
    for (ZaGePoint3dArray::size_type i = 0; i + 1 < points.size(); i += 2)
      m_pDestGeom->polylineProc(2, points.asArrayPtr() + i, nullptr, nullptr, -1);
  }
}

void ZaGiHLRemoverImpl::setTraits(const ZaGiHlrResults::Traits& traits, ZaGiSubEntityTraits& target,
                                  bool visible) const {
  target.setLineWeight(ZaDb::LineWeight(traits.lineWeight));
  ZaCmEntityColor color;
  color.setColor(visible ? traits.color : traits.obscuredColor);
  target.setTrueColor(color);
  const std::int64_t code = traits.plotStyleName;
  // Undoes zaGiHlrPlotStyleCode: 0 is type 2 without an id, -1 and -2 complement back to types 0
  // and 1, and other values are the id pointer of type 3.
  if (code == 0) {
    target.setPlotStyleName(ZaDb::PlotStyleNameType(2), nullptr);
  } else if (code >= -3 && code < 0) {
    target.setPlotStyleName(ZaDb::PlotStyleNameType(~code), nullptr);
  } else {
    target.setPlotStyleName(ZaDb::PlotStyleNameType(3), reinterpret_cast<ZaDbStub*>(std::intptr_t(code)));
  }
}
