// The hatch: a planar area bounded by loops (closed polylines with bulges or
// chains of 2D edge curves) and filled by a line pattern, a solid fill or a
// gradient. Loops, seed points and pattern lines are 2D data in the plane
// of the hatch normal at the hatch elevation (arbitrary-axis rule).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "entities/curves/ZaDbCurve.h"  // ZaDb::Planarity
#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaCmColor;
class ZaGiCommonDraw;
class ZaGiGeometry;
class ZaGeCurve2d;
class ZaGePlane;
class ZaDbHatchImpl;
class ZaDbHandle;
class ZaGeTol;
struct ZaHatchPatternLine;
class ZaDbHatchScaleContextData;
namespace ZaDbHatchRings {
struct Ring;
}

class ZaDbHatch : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHatch);
  ZaDbHatch();

  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };
  enum GradientPatternType { kPreDefinedGradient = 0, kUserDefinedGradient = 1 };
  /// Closure requests of the pattern setters: close the loops when the
  /// hatch becomes solid (1) or stops being solid (2).
  enum HatchPatternTypeClosure { kNoClosure = 0, kCloseOnSolid = 1, kCloseOnPattern = 2 };
  /// Loop type flags.
  enum HatchLoopType : std::int32_t {
    kDefault = 0,
    kExternal = 0x1,
    kPolyline = 0x2,
    kDerived = 0x4,
    kTextbox = 0x8,
    kOutermost = 0x10,
    kNotClosed = 0x20,
    kTextIsland = 0x80,
    kDuplicate = 0x100,
    kIsAnnotative = 0x200
  };

  // ---- plane ----
  double elevation() const;
  void setElevation(double elevation);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& normal);
  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  ZaGeMatrix3d getEcs() const override;

  // ---- sub-entities and defaults (ZaDbHatchSubents.cpp) ----
  /// Hatch line k (1-based) is the edge sub-entity k and the selection
  /// marker it is drawn with. eInvalidInput for a solid fill,
  /// eWrongSubentityType for a type other than edge, eInvalidIndex past
  /// the lines.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  /// The hatch line as a world-space line; null for a bad path.
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  /// HPCOLOR, HPLAYER and HPTRANSPARENCY where the hatch kept the current
  /// colour, layer and transparency.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;

  // ---- properties ----
  double pixelSize() const;
  void setPixelSize(double size);
  bool lineGenerationEnabled() const;
  bool setLineGenerationEnabled(bool enabled);
  HatchStyle hatchStyle() const;
  void setHatchStyle(HatchStyle style);
  bool associative() const;
  /// Switching off also clears every loop's source ids.
  void setAssociative(bool associative);
  bool isSolidFill() const;
  HatchPatternType patternType() const;
  ZaString patternName() const;
  HatchObjectType hatchObjectType() const;
  /// A gradient becomes solid, predefined and named "SOLID".
  void setHatchObjectType(HatchObjectType type);
  virtual bool isGradient() const;
  virtual bool isHatch() const;

  // ---- seed points ----
  int numSeedPoints() const;
  ZaGePoint2d getSeedPointAt(int index) const;
  void setSeedPointAt(int index, const ZaGePoint2d& point);
  void appendSeedPoint(const ZaGePoint2d& point);
  void removeSeedPointAt(int index);

  // ---- loops ----
  int numLoops() const;
  std::int32_t loopTypeAt(int index) const;
  /// Takes over the curves of `edges` and empties it; on failure the curves
  /// stay with the caller. Clockwise circular arcs are rebuilt on the X
  /// axis; a solid hatch puts the edges into closing order first.
  void appendLoop(std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges);
  /// As appendLoop, without the closing order.
  void appendOrderedLoop(std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges);
  void insertLoopAt(int index, std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges);
  /// A closed polyline loop; a last vertex equal to the first is dropped.
  void appendLoop(std::int32_t loopType, const ZaArray<ZaGePoint2d>& vertices, const ZaArray<double>& bulges);
  void insertLoopAt(int index, std::int32_t loopType, const ZaArray<ZaGePoint2d>& vertices,
                    const ZaArray<double>& bulges);
  void removeLoopAt(int index);
  /// The hatch's own edge curves (it keeps them).
  void getLoopAt(int index, std::int32_t& loopType, ZaArray<ZaGeCurve2d*>& edges) const;
  void getLoopAt(int index, std::int32_t& loopType, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) const;
  /// A loop of the edges of boundary entities (an edge loop; text-like
  /// sources give the box around their text), in closing order when
  /// `ordered` is set or the hatch is solid. An associative hatch keeps the
  /// ids as the loop's sources and, once in a database, ties itself to them.
  void appendLoop(std::int32_t loopType, const ZaArray<ZaDbObjectId>& ids, bool ordered = false);
  /// As appendLoop; the index is checked after the loop is built.
  void insertLoopAt(int index, std::int32_t loopType, const ZaArray<ZaDbObjectId>& ids, bool ordered = false);
  /// One closed loop of edges from the entities `ids`, whose curves may
  /// overshoot, stop short, run the wrong way or lead nowhere: joints are
  /// cut at intersections, moved or bridged within `tol`, dead ends dropped.
  /// eOk with the loop in `edges` (the caller owns the curves); otherwise
  /// eInvalidInput with `edges` empty. With `ordered` the curves come in
  /// boundary order and only neighbours are joined.
  static ZaResult makeClosedLoop(ZaArray<ZaGeCurve2d*>& edges, const ZaArray<ZaDbObjectId>& ids, const ZaGeTol& tol,
                                 bool& ordered);
  void getAssocObjIdsAt(int index, ZaArray<ZaDbObjectId>& ids) const;
  /// Every loop's sources, the last loop's first.
  void getAssocObjIds(ZaArray<ZaDbObjectId>& ids) const;
  /// Replaces the sources of loop `index` and ties the hatch to the new ones.
  void setAssocObjIdsAt(int index, const ZaArray<ZaDbObjectId>& ids);
  void removeAssocObjIds();
  /// Marks a loop for rebuilding from its sources; eInvalidInput past the
  /// loops. By handle: every loop (not derived) that lists that source.
  ZaResult markModifiedLoop(std::uint16_t index);
  ZaResult markModifiedLoop(const ZaDbHandle& handle);
  ZaResult unmarkModifiedLoop(std::uint16_t index);
  ZaResult unmarkModifiedLoop(const ZaDbHandle& handle);
  void getMarkedModifiedLoops(ZaArray<std::uint16_t>& loops) const;
  void clearMarkModifiedLoops();
  /// Rebuilds the marked loops from their sources: eEmptySet without
  /// marks, eInvalidInput when the update fails (the loops then stay).
  ZaResult updateMarkedLoops();
  /// A changed source marks the loops that list it.
  void openedForModify(const ZaDbObject* source) override;
  /// At the first close, an associative hatch ties itself to its sources;
  /// at later closes its marked loops are rebuilt from them.
  void subClose() override;

  // ---- pattern ----
  void setPattern(HatchPatternType type, const ZaString& name, int closure = kNoClosure);
  /// Stores the lines as given (placed form); nothing is looked up.
  void setRawPattern(HatchPatternType type, const ZaString& name, double angle, double scale,
                     const ZaArray<ZaHatchPatternLine>& lines, int closure = kNoClosure);
  ZaArray<ZaHatchPatternLine> getRawPattern() const;
  /// The stored lines taken back to definition form.
  ZaArray<ZaHatchPatternLine> getPattern() const;
  double patternAngle() const;
  void setPatternAngle(double angle);
  double patternScale() const;
  void setPatternScale(double scale);
  double patternSpace() const;
  void setPatternSpace(double space);
  bool patternDouble() const;
  void setPatternDouble(bool isDouble);
  void regeneratePattern(bool force = true);
  int numPatternDefinitions() const;
  void getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                              double& offsetY, ZaArray<double>& dashes) const;
  ZaGePoint2d originPoint() const;
  void setOriginPoint(const ZaGePoint2d& point);

  // ---- gradient ----
  GradientPatternType gradientType() const;
  ZaString gradientName() const;
  void setGradient(GradientPatternType type, const ZaString& name);
  double gradientAngle() const;
  void setGradientAngle(double angle);
  double gradientShift() const;
  void setGradientShift(double shift);
  bool getGradientOneColorMode() const;
  void setGradientOneColorMode(bool oneColor);
  double getShadeTintValue() const;
  void setShadeTintValue(double value);
  void getGradientColors(ZaArray<ZaCmColor>& colors, ZaArray<double>& values) const;
  /// Exactly two colours with values 0 and 1.
  /// Two colours with values 0 and 1: fewer, or other end values,
  /// eInvalidInput; more eNotImplementedYet; not a gradient eNotApplicable.
  void setGradientColors(const ZaArray<ZaCmColor>& colors, const ZaArray<double>& values);
  /// The colour at t (0..1) between the two gradient colours (blue and
  /// white without colours).
  void evaluateGradientColorAt(double t, ZaCmColor& color) const;
  /// One-colour gradients: colour 2 is colour 1 at lightness `tint`.
  ZaResult setShadeTintValueAndColor2(double tint);

  // ---- pattern strokes (evaluated when the stroke cache is empty) ----
  /// 0 for a solid fill.
  int numHatchLines() const;
  /// Empties the stroke cache, so the next query or draw evaluates again;
  /// false (nothing done) for a solid fill.
  bool removeLinesData();
  /// eInvalidInput for a solid fill.
  void getHatchLineDataAt(int index, ZaGePoint2d& start, ZaGePoint2d& end) const;
  void getHatchLinesData(ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const;

  // ---- background colour of a pattern hatch ----
  /// Colour method none without one.
  ZaCmColor backgroundColor() const;
  void setBackgroundColor(const ZaCmColor& color);

  // ---- area ----
  /// The filled area: loops alternate between filled and empty by nesting
  /// (the island style decides how deep); a loop that cannot be flattened
  /// (open, not finite, fewer than three points) fails with eInvalidInput.
  virtual ZaResult getArea(double& area) const;

  // ---- filing ----
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// The box of the flattened loops in world coordinates; eInvalidExtents
  /// without a usable loop.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// The entities that look like the hatch: a line per pattern stroke and
  /// 2D solids of three or four corners over every filled area.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// For R13 and older files the block reference that stands for the hatch.
  using ZaDbEntity::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// An annotative hatch draws here, with the pattern of the viewport's
  /// annotation scale.
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaDbHatchImpl* hatchImpl() const;

 private:
  /// Inserts an edge loop, in closing order first when `order` is set and
  /// the hatch is solid.
  void insertEdgeLoop(int index, std::int32_t loopType, ZaArray<ZaGeCurve2d*>& edges, bool order);
  /// One DXF group of the hatch's own data.
  ZaResult dxfInGroup(ZaDbDxfFiler* filer, int code);
  /// Draws the fill: a shell or the pattern strokes; the data of one
  /// annotation scale, when given, brings its own loops, pattern and
  /// stroke cache.
  /// `angleOffset` turns the pattern of the scale data (a layout viewport's
  /// view of an annotative hatch) by its negative.
  void drawFill(const ZaGiCommonDraw* d, ZaGiGeometry& g, ZaDbHatchScaleContextData* data = nullptr,
                double angleOffset = 0.0) const;
  /// The pattern strokes of the draw: the cached ones, evaluated first
  /// when the cache is stale; false when the pattern is too dense.
  bool drawStrokesOf(const std::vector<ZaDbHatchRings::Ring>& rings, ZaDbHatchScaleContextData* data,
                     ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends, double angleOffset = 0.0) const;
  /// The hatch lines of the current annotation scale (the hatch's own
  /// without scale data), evaluated first when their cache is stale.
  void currentLines(ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const;
  /// Rebuilds marked loops at a close that does not end a source's
  /// notification; a failed rebuild ends the associativity.
  void updateAtClose();
  /// Fills the stroke cache, or marks the pattern too dense.
  void evaluateStrokes() const;
  void evaluateIfNeeded() const;
};
