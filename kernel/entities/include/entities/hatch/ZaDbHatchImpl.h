// The hatch's data record and its loop record.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "runtime/gi/GiFill.h"
#include "database/object/ZaCmColor.h"
#include "entities/hatch/ZaDbHatch.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeShellData;
class ZaGeVector3d;
class ZaAuditInfo;
class ZaDbHandle;
class ZaResBuf;
class ZaDbBlockReference;
class ZaGePlane;
class ZaGiGeometry;
class ZaGiSubEntityTraits;
class ZaDbDatabase;
struct GiLoopListCustom;

class ZaDbHatchImpl : public ZaDbEntityImpl {
 public:
  /// One boundary loop: a polyline chain when the polyline bit is set,
  /// else a list of owned edge curves.
  class Loop {
   public:
    Loop() = default;
    explicit Loop(std::int32_t flags) : m_flags(flags) {}
    Loop(const Loop& other);
    Loop& operator=(const Loop& other);
    ~Loop();

    bool isPolyline() const { return (m_flags & ZaDbHatch::kPolyline) != 0; }
    bool isDerived() const { return (m_flags & ZaDbHatch::kDerived) != 0; }
    bool isTextBox() const { return (m_flags & ZaDbHatch::kTextbox) != 0; }
    bool isNotClosed() const { return (m_flags & ZaDbHatch::kNotClosed) != 0; }
    bool isAnnotative() const { return (m_flags & ZaDbHatch::kIsAnnotative) != 0; }
    bool isDuplicate() const { return (m_flags & ZaDbHatch::kDuplicate) != 0; }
    /// Sets or clears the duplicate bit alone.
    void setDuplicate(bool on) {
      m_flags = on ? (m_flags | ZaDbHatch::kDuplicate) : (m_flags & ~ZaDbHatch::kDuplicate);
    }
    void clearBoundary();
    /// The edge list, created empty when there is none; eInvalidInput on a
    /// polyline loop.
    ZaArray<ZaGeCurve2d*>& segments();
    const ZaArray<ZaGeCurve2d*>* edges() const { return m_edges.get(); }
    ZaGeSegmentChain2d* chain() const { return m_chain.get(); }
    void setChain(std::unique_ptr<ZaGeSegmentChain2d> chain);
    bool hasBoundary() const;
    /// Checks a polyline loop for closure, or chains the edges head to
    /// tail, turning them as needed; eInvalidInput when the loop cannot be
    /// closed (the edges then stay as the attempt left them).
    void orderToBeClosed();
    /// Fills this new loop with the edges of the entities `ids` in `plane`;
    /// the sources are opened for write when the loop is associative and
    /// the hatch is in a database. eInvalidInput when no edge results.
    void setFromIds(const ZaArray<ZaDbObjectId>& ids, const ZaGePlane& plane, std::int32_t loopType,
                    bool associative, const ZaDbObjectId& hatchId, bool orderToBeClosed);
    /// Rebuilds this new loop from stored sources (erased ones keep a null
    /// place); false when it cannot be rebuilt. A loop that no longer closes
    /// gets the not-closed flag.
    bool setFromIdsProjected(const ZaArray<ZaDbObjectId>& ids, const ZaGePlane& plane, std::int32_t loopType,
                             bool orderToBeClosed);

    ZaArray<ZaDbObjectId> m_sourceIds;
    std::int32_t m_flags = 0;
    /// Kept for the MPolygon, which owns a hatch: a loop its area and
    /// perimeter skip, and a flag its excluded loops carry through files.
    std::uint8_t m_ignored = 0;
    std::uint8_t m_reservedFlag = 0;

   private:
    std::unique_ptr<ZaGeSegmentChain2d> m_chain;
    std::unique_ptr<ZaArray<ZaGeCurve2d*>> m_edges;
  };

  ZaDbHatchImpl();
  ~ZaDbHatchImpl() override;

  void clearStrokeCache();
  /// Every loop not marked not-closed put into closing order; on
  /// eInvalidInput the loops stay as they were.
  void tryCloseLoops();
  /// The placed pattern lines, generated when forced or missing.
  const ZaArray<ZaHatchPatternLine>& getHatchPattern(bool force);
  ZaGePoint2d originPoint(const ZaDbObject* owner) const;
  /// Setting a gradient that is not solid and predefined to solid and
  /// predefined, with a report through the audit info or the host.
  void assurePatDataConsistence(ZaAuditInfo* audit, const ZaDbObjectId& id);
  /// The hatch's own DWG fields, after the entity's; `id` is the hatch's
  /// for reports.
  ZaResult dwgInFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// The red, green and blue of the two gradient colours.
  void gradientEnds(std::uint8_t rgb1[3], std::uint8_t rgb2[3]) const;
  ZaCmEntityColor gradientColorAt(double t) const;
  /// The plane of the hatch: its normal, at its elevation.
  ZaGePlane plane() const;
  /// Marks every loop (not derived) that lists the source `handle`.
  void findAssociativeLoop(const ZaDbHandle& handle);
  /// Rebuilds the marked loops; false when the update fails, which leaves
  /// the loops as they were.
  bool updateAssociativeLoops();
  /// After loading: the gradient of an older file's round-trip record, and
  /// the duplicate loops of solid hatches from R2000 and older files.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Reads the gradient round-trip record into the gradient properties;
  /// eEndOfFile (thrown) when a chunk is shorter than its fields.
  void readGradientRoundTrip(const ZaResBuf* chain);
  /// Sets the duplicate bit of every loop that repeats an earlier loop's
  /// outline, either way round, compared as chains of line segments.
  void markDuplicateLoops();
  /// Saving to R2000 and older: a gradient takes its first colour as the
  /// entity colour, a true colour its nearest index; then the entity's.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The gradient round-trip record for files up to the R2004 pre-release
  /// and, for R13 and older, the block reference that replaces the hatch
  /// (its exploded geometry, the hatch data in its extended data).
  ZaSmartPtr<ZaDbObject> decomposeForSaveHatchDataOnly(ZaDbHatch* hatch, ZaDb::DwgVersion version);
  /// The hatch data kept in the extended data of that block reference;
  /// `hatchId` names the hatch, whose sources stop listing it.
  ZaSmartPtr<ZaResBuf> blockHatchData(const ZaDbObjectId& hatchId) const;
  /// Fills this new hatch (`hatch`) from the hatch data an older file
  /// keeps in the extended data of the block reference `ref` that stands
  /// for it; false when the data or the block does not make a hatch.
  bool prepareFromBlkRef(ZaDbHatch* hatch, const ZaSmartPtr<ZaResBuf>& xdata, ZaDbBlockReference* ref);
  /// The entity's audit, then the hatch's checks.
  void audit(ZaAuditInfo* info) override;

  /// A closed curve and two line segments (a keyhole drawn as three
  /// edges), which a solid fill leaves out.
  static bool loopIsCircleAnd2Segments(const Loop& loop);
  /// Whether the fill leaves `loop` out: an open, duplicate or text-box
  /// island loop of a solid or too dense hatch, a loop without boundary,
  /// a keyhole of a solid hatch.
  bool skipsLoopInFill(const Loop& loop) const;
  /// The loops the fill uses, with their curves (not owned) and flags.
  void fillGiLoopListCustom(GiLoopListCustom& loops) const;
  /// The curves of the loops the fill uses, one flags entry per loop and
  /// the loop's index once per curve.
  void fillGiEdge(ZaArray<ZaGeCurve2d*>& curves, ZaUInt32Array& loopFlags, ZaUInt32Array& loopMarkers) const;
  /// Evaluates the pattern in the drawing pipeline: the boundary edges go
  /// out with a fill hatch in the traits, whose strokes, extents and
  /// too-dense state (with its shell) become the cache. `db` gives the
  /// host's limits.
  void evaluateNonSolidHatchGi(ZaGiGeometry& g, ZaGiSubEntityTraits& traits, std::uint32_t maxDensity,
                               double angleOffset, ZaDbDatabase* db);
  /// Redraws the cached strokes through a fill hatch marked as a draw
  /// cache; nothing when there are none.
  void drawCachedStrokesGi(ZaGiGeometry& g, ZaGiSubEntityTraits& traits) const;
  /// Evaluates the hatch's own pattern over its loop list into the stroke
  /// cache (the extents too); false when too dense, the strokes then
  /// emptied and the boundary's solid fill kept as the shell when it has
  /// points. `db` gives the host's limits.
  bool evaluatePatternLoops(std::uint32_t maxDensity, ZaDbDatabase* db);
  /// The curves as boundary edges, moved by the offset vector.
  void geomEdge(ZaGiGeometry& g, const ZaArray<ZaGeCurve2d*>& curves) const;

 private:
  /// The loops with their source ids; true when some loop is derived.
  bool dwgInLoops(ZaDbDwgFiler* filer);
  /// Style, pattern, pixel size and seed points.
  void dwgInPattern(ZaDbDwgFiler* filer, bool derived);
  /// Source ids that do not open, are hatches or do not know the hatch.
  void auditSources(ZaDbObject* object, ZaAuditInfo* info);

 public:

  ZaGeExtents3d m_fillExtents;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  double m_pixelSize = 0.0;
  double m_elevation = 0.0;
  ZaString m_patternName;
  ZaArray<Loop> m_loops;
  std::set<std::uint16_t> m_modifiedLoops;
  ZaArray<ZaGePoint2d> m_seedPoints;
  int m_hatchStyle = ZaDbHatch::kNormal;
  int m_patternType = ZaDbHatch::kUserDefined;
  int m_fillEvalMode = 0;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  bool m_associative = true;
  bool m_solidFill = false;
  bool m_gradient = false;
  bool m_patternDouble = false;
  bool m_lineGeneration = true;
  bool m_regenPending = false;
  bool m_drawing = false;
  /// Set while loops are marked from a source's notification, so that the
  /// close ending that notification leaves them for the next close.
  bool m_markedInNotification = false;
  ZaArray<ZaGePoint2d> m_strokeStarts;
  ZaArray<ZaGePoint2d> m_strokeEnds;
  /// The pattern lines of one annotation scale's data become the hatch's.
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* source, ZaDbObjectContextData* target) override;
  /// A rough count of the lines the pattern gives over the fill extents;
  /// 2147483647 at most.
  int estimateNumHatchLines() const;

  double m_cacheDeviation = 0.0;
  /// Counts the changes that make cached strokes stale, so the per-scale
  /// stroke caches can tell whether they still fit the hatch.
  std::uint32_t m_strokeRevision = 0;
  bool m_cacheValid = false;
  bool m_tooDense = false;
  /// The evaluation state word a fill hatch hands back after drawing.
  std::int32_t m_evaluateData = 0;
  /// The fill shell of the hatch's own loops (coloured for a gradient),
  /// kept with the strokes until the stroke cache is cleared.
  ZaSharedPtr<ZaGeShellData> m_shell;
  bool m_gradientOneColor = true;
  double m_gradientShift = 0.0;
  double m_shadeTint = 0.0;
  ZaString m_gradientName;
  ZaArray<ZaCmColor> m_gradientColors;
  ZaArray<double> m_gradientValues;
  ZaGeVector2d m_offset;
  ZaArray<ZaHatchPatternLine> m_patternLines;
  /// The origin the lines were last placed at.
  ZaGePoint2d m_origin;
};

namespace ZaDbHatchPattern {
/// Places definition-form lines: rotation by `angle`, scaling by `scale`,
/// then the move to `origin`.
void applyScaleAndRotation(ZaArray<ZaHatchPatternLine>& lines, const ZaGePoint2d& origin, double scale,
                           double angle);
/// The inverse of applyScaleAndRotation (a scale of 0 counts as 1).
void removeScaleAndRotation(ZaArray<ZaHatchPatternLine>& lines, double scale, double angle,
                            const ZaGePoint2d& origin);
/// The user-defined family (and its perpendicular twin), definition form.
ZaArray<ZaHatchPatternLine> userDefinedLines(bool isDouble);
/// True for "SOLID" and "_SOLID" in any case.
bool isSolidName(const ZaString& name);
/// How far new lines turn under a UCS with these axes: minus the angle
/// (counter-clockwise about the UCS normal) from the X axis to the world X
/// axis as the UCS plane carries it.
double ucsAngle(const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis);
}  // namespace ZaDbHatchPattern
