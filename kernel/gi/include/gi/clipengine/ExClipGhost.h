// Ghosts: the parts of clipped polygons that a clip shape cut away. Before a
// shape clips, the generator snapshots every input polygon into a ghost
// record; afterwards it subtracts the kept pieces from each snapshot and
// merges the new pieces with the ghosts already listed, per input polygon.
#pragma once

#include <cstdint>

#include "gi/clipengine/ExClipContext.h"

namespace ExClip {

/// The ghost work of one shape in one clip call.
///
/// Typical use by a clip space:
///
///     PolyClipGhost g(&ctx, shapeTol);
///     g.preprocessInput(input);           // snapshots, one record each
///     ... the shape clips input into clipped ...
///     g.appendGhost(clipped, ghosts, kCut | kMergeExisting);
///
/// The booleans (`processPolyMerge`, `processPolyMerge2`) link the vertices
/// of the two operands within a tolerance and trace the boundary that they
/// do not share; when linking is ambiguous they run the context's polygon
/// clipper in the operands' plane instead. Nothing is reported: a missing
/// clipper or a failed run gives no piece. Pools that cannot grow throw
/// ZaError(eOutOfMemory).
class PolyClipGhost {
 public:
  enum Flags : unsigned { kCut = 1, kPassed = 2, kDropped = 4, kMergeExisting = 8, kKeepMerged = 16 };

  PolyClipGhost(ClipContext* context, double tol);
  ~PolyClipGhost();
  PolyClipGhost(const PolyClipGhost&) = delete;
  PolyClipGhost& operator=(const PolyClipGhost&) = delete;

  /// Snapshots every polygon of `input` into `inputs`.
  void preprocessInput(PolygonChainChain& input);
  /// Snapshots first..last into `out` (emptied first). A record that a
  /// result polygon already refers to is reused unless `keep`; a record
  /// already snapshotted in this pass gives a fresh record derived from it.
  void preprocessInput(PolygonChainElem* first, PolygonChainElem* last, GhostRecordChain& out, bool keep);
  /// After the shape's clip: adds what it cut away to `ghosts` (flags above).
  void appendGhost(PolygonChainChain& clipped, PolygonChainChain& ghosts, unsigned flags);
  /// The new ghost pieces of every snapshot group into `result`.
  void processPolygons(GhostRecordChain& result, PolygonChainChain& clipped, bool cut);
  /// Counts the result polygons of the group that starts at `first`.
  void computeOutputEntrances(PolygonChainChain& clipped, PolygonChainElem* first);
  /// True when the result polygons cFirst..cLast are the snapshots gFirst..gLast unchanged.
  bool comparePolygonsList(GhostRecordElem* gFirst, GhostRecordElem* gLast, PolygonChainElem* cFirst,
                           PolygonChainElem* cLast) const;
  /// Appends snapshots minus result polygons of one group to `result`.
  void processPolyMerge(GhostRecordChain& result, GhostRecordElem* gFirst, GhostRecordElem* gLast,
                        PolygonChainElem* cFirst, PolygonChainElem* cLast);
  /// Appends the union of two record groups to `result`.
  void processPolyMerge2(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                         GhostRecordElem* bFirst, GhostRecordElem* bLast);
  /// Merges `list` into `merged`, ordered by polygon index; `list` ends empty.
  void mergePolygons(GhostRecordChain& list);
  /// Writes `merged` to `ghosts`: moved, or copied with `keep`.
  void postprocessOutput(PolygonChainChain& ghosts, bool keep);
  /// New chains for the records (their points moved); the list form empties the list.
  void gpdChainToPolygons(PolygonChainChain& out, GhostRecordChain& list);
  void gpdChainToPolygons(PolygonChainChain& out, GhostRecordElem* first, GhostRecordElem* last);

  // ---- The booleans (ExClipGhostBool.cpp) ----

  /// Links every vertex of b to a vertex or an edge of a (inserting a split
  /// point); false when a second b vertex would link to one a vertex, or
  /// when the operands are too large to link (more than 2^24 point pairs).
  bool buildPolyBase(GhostRecordElem* aFirst, GhostRecordElem* aLast, GhostRecordElem* bFirst,
                     GhostRecordElem* bLast);
  /// Traces a against its links into `nodes`: traced polygons in the low
  /// half, records copied whole in the high half.
  std::uint64_t solvePolygonsBase(PolygonChainChain& nodes, GhostRecordElem* aFirst, GhostRecordElem* aLast);
  /// Appends the records without links; `invert` turns outers into holes
  /// and holes into outers.
  unsigned appendDisjointPolygons(PolygonChainChain& nodes, GhostRecordElem* first, GhostRecordElem* last,
                                  bool invert);
  void solvePolygonsSubtract(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                             GhostRecordElem* bFirst, GhostRecordElem* bLast);
  void solvePolygonsUnion(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                          GhostRecordElem* bFirst, GhostRecordElem* bLast);
  void solvePolygonsSubtractEnh(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                                GhostRecordElem* bFirst, GhostRecordElem* bLast) {
    solvePolygonsEnhBase(result, aFirst, aLast, bFirst, bLast, false);
  }
  void solvePolygonsUnionEnh(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                             GhostRecordElem* bFirst, GhostRecordElem* bLast) {
    solvePolygonsEnhBase(result, aFirst, aLast, bFirst, bLast, true);
  }
  void solvePolygonsEnhBase(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                            GhostRecordElem* bFirst, GhostRecordElem* bLast, bool unite);
  /// Solver output into records appended to `result`, consuming the list.
  void polygonsToGpdChain(GhostRecordChain& result, PolygonChainChain& nodes, GhostRecordElem* info);
  void polygonsToGpdChainFromPolygons(GhostRecordChain& result, PolygonChainChain& polygons,
                                      GhostRecordElem* info);

  GhostRecordChain inputs;
  GhostRecordChain merged;
  double tol;
  double tol2;

 private:
  bool linkPoint(ChainElem<ClipPoint>* p, GhostRecordElem* b, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                 double lambda);
  void regroup(PolygonChainChain& nodes);

  ClipContext* m_context;
};

}  // namespace ExClip
