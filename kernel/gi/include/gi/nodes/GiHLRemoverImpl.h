// The hidden-line remover's implementation: collection of lines and face
// triangles, the visibility computation and the output of the results.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "gi/nodes/GiHLRemover.h"
#include "gi/simplifier/GiGeometrySimplifier.h"

class ZaGiHLROccluderIndex;

/// The node collects while enabled (GiHLRemover.cpp), computes visibility
/// in `process` (GiHLRemoverVisibility.cpp) and reads its records back
/// through `DataIterator` (GiHlrResults.cpp).
///
/// Shells and meshes are broken down by the node itself: every face
/// becomes occluding triangles (ear clipping in the view plane, its holes
/// taken out first) and every visible edge a line record. Silhouettes of
/// curved shells are not derived: a shell shows the edges it carries.
///
/// Lists only ever grow while a view is collected, so that the pointers
/// triangles keep into vertex lists stay valid until `process`.
class ZaGiHLRemoverImpl : public ZaGiConveyorNodeImpl<ZaGiHLRemoverImpl, ZaGiHLRemover>,
                          public ZaGiGeometrySimplifier {
 public:
  /// One face triangle: pointers to its vertices and to the extreme
  /// coordinates among them; it stores no coordinates of its own.
  struct Triangle {
    const ZaGePoint3d* vertex[3] = {};
    const double* minimum[3] = {};
    const double* maximum[3] = {};
    void setVertices(const ZaGePoint3d* a, const ZaGePoint3d* b, const ZaGePoint3d* c);
  };

  /// A parameter range along a segment: 0 at its first point, 1 at its
  /// second; stored ranges may reach past both.
  struct Interval {
    double start = 0.0;
    double end = 0.0;
  };

  /// Intervals kept sorted by start, none overlapping or nearer to the
  /// next than the tolerance they were merged with.
  class IntervalMerger {
   public:
    void merge(const Interval& iv, double tol);
    /// Replaces the intervals by the ranges between them within [low, high].
    void invertIntervals(double low, double high, double tol);
    void clear() { m_intervals.clear(); }
    bool empty() const { return m_intervals.empty(); }
    const std::vector<Interval>& intervals() const { return m_intervals; }

   private:
    std::size_t lowerBound(double key) const;
    std::vector<Interval> m_intervals;
  };

  /// One worker's scratch space, reused for every record it takes.
  struct Buffers {
    Buffers();
    std::vector<const Triangle*> candidates;
    ZaGePoint3dArray visible;
    ZaGePoint3dArray hidden;
    IntervalMerger hiddenIntervals;  // L
    IntervalMerger edgeHidden;       // H
  };

  /// The work shared by the workers of one `process`: a cursor over the
  /// records, guarded by the mutex.
  struct Proc {
    std::recursive_mutex mutex;
    std::size_t cursor = 0;
    std::size_t end = 0;
    /// Takes records until none is left; any number of threads may run it.
    void apcEntryPoint(ZaGiHLRemoverImpl& remover);
  };

  class DataIterator;

  ZaGiHLRemoverImpl();
  ~ZaGiHLRemoverImpl() override;

  // ZaGiHLRemover
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void process() override;
  void enable(bool bEnable) override;
  bool enabled() const override { return m_enabled; }
  void invertZ(bool bInvert) override { m_zInverted = bInvert; }
  bool zInverted() const override { return m_zInverted; }
  ZaSmartPtr<ZaGiHlrResults> hlrResults(std::uint32_t* pCount = nullptr) override;
  void freeResults() override;
  void keepHidden(bool bKeep) override { m_hiddenKept = bKeep; }
  bool hiddenKept() const override { return m_hiddenKept; }
  ZaGiHlrDrawablePath currentDrawablePath() const override { return m_currentPath; }
  void setCurrentDrawablePath(const ZaGiHlrDrawablePath& path) override { m_currentPath = path; }
  void setHLRemoverContext(ZaGiHLRContext* pContext) override { m_pHlrContext = pContext; }

  ZaGiConveyorGeometry* optionalGeometry() { return m_enabled ? static_cast<ZaGiConveyorGeometry*>(this) : nullptr; }

  /// Sends the visible (or the hidden) pieces of every record.
  void outputData(ZaGiHlrResults& results, bool visible);

  // Collection.
  void polylineOut(std::int32_t numPoints, const std::int32_t* vertexIndexList) override;
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) override;

  // The computing core, open for tests.
  /// 0: the triangle hides the whole segment; 1: it hides `hidden`; 2: it
  /// hides nothing. `pEdge`, when given, tells whether the hidden span runs
  /// along one of the triangle's edges from vertex to vertex.
  int checkSegmentVisiblity(const ZaGePoint3d& p, const ZaGeVector3d& d, const Triangle& triangle, Interval& hidden,
                            bool* pEdge = nullptr) const;
  /// Appends the pieces of segment (p0, p1) outside the merger's
  /// intervals; true when the merger is empty.
  bool evaluateSegments(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGeVector3d& d,
                        const IntervalMerger& merger, ZaGePoint3dArray& out) const;
  /// Segment k of the record against the candidates in the buffers.
  void processSegment(ZaGiHlrResults::Data& record, std::uint32_t k, Buffers& buffers) const;
  /// Visibility of one record (its `hidden` array holds the input line).
  void processRecord(ZaGiHlrResults::Data& record, Buffers& buffers) const;
  double tolXY() const { return m_tolXY; }
  double tolZ() const { return m_tolZ; }
  /// Sets the tolerances as `process` does from the indexed triangles.
  void computeTolerances();

 private:
  struct PathEntry {
    const ZaGiHlrResults::Data* first = nullptr;
    ZaGiHlrDrawablePath path;
  };

  void setupThreadPool();
  ZaGiHlrResults::Data& newRecord();
  ZaGiHlrResults::Traits* mapTraits();
  ZaGiHlrResults::Traits traitsKey() const;
  void recordPath(const ZaGiHlrResults::Data& record);
  void collectPoints(std::int32_t numPoints, const ZaGePoint3d* points);
  const std::vector<ZaGePoint3d>& appendVertexList(std::int32_t numVertices, const ZaGePoint3d* vertexList);
  void shellFaces(std::int32_t faceListSize, const std::int32_t* faceList, const ZaGiFaceData* pFaceData);
  void shellEdges(std::int32_t faceListSize, const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData);
  void loopTriangles(const std::int32_t* loop, std::int32_t count);
  void piecesTriangles(const std::vector<std::vector<ZaGePoint3d>>& pieces);
  void meshFaces(std::int32_t rows, std::int32_t columns, const ZaGiFaceData* pFaceData);
  void meshEdges(std::int32_t rows, std::int32_t columns, const ZaGiEdgeData* pEdgeData);
  void gatherCandidates(const ZaGePoint3d& a, const ZaGePoint3d& b, Buffers& buffers) const;
  void processPointSegment(const ZaGePoint3d& p0, const ZaGePoint3d& p1, Buffers& buffers) const;
  void runWorkers(std::uint32_t workers);
  void outputPolylines();
  void setTraits(const ZaGiHlrResults::Traits& traits, ZaGiSubEntityTraits& target, bool visible) const;
  void resetOccluders();

  std::unique_ptr<ZaGiHLROccluderIndex> m_pIndex;
  std::deque<ZaGiHlrResults::Data> m_results;
  std::deque<Triangle> m_triangles;
  std::uint32_t m_workerCount = 0;
  std::deque<std::vector<ZaGePoint3d>> m_vertexLists;
  std::vector<std::unique_ptr<ZaGiHlrResults::Traits>> m_traitsTable;
  double m_relTol = 1e-9;
  double m_tolXY = 1e-9;
  double m_tolZ = 1e-9;
  std::deque<PathEntry> m_paths;
  ZaGiHlrDrawablePath m_currentPath;
  bool m_enabled = false;
  bool m_zInverted = false;
  bool m_hiddenKept = false;
  ZaGiHLRContext* m_pHlrContext = nullptr;
};

/// The iterator over one remover's records; it holds a reference to the
/// remover. Records appended after it was made are not visited.
class ZaGiHLRemoverImpl::DataIterator : public ZaGiHlrResults {
 public:
  explicit DataIterator(ZaGiHLRemoverImpl& remover);
  ~DataIterator() override;
  DataIterator(const DataIterator&) = delete;
  DataIterator& operator=(const DataIterator&) = delete;

  ZaGiHlrResults::Data* next() override;
  void start() override;
  ZaGiHlrDrawablePath currentDrawablePath() const override;

 private:
  ZaGiHLRemoverImpl& m_remover;
  std::size_t m_record = 0;
  std::size_t m_recordEnd = 0;
  std::size_t m_path = 0;
  std::size_t m_pathEnd = 0;
};
