// The MPolygon: closed polyline loops filled by a hatch the entity owns
// privately, with loops that take no part in the fill kept on a second list;
// its properties are the hatch's, its records are its own.
#pragma once

#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/basics/ZaGeContext.h"

class ZaDbMPolygon;
class ZaDbCircle;
class ZaDb2dPolyline;

/// One node of the loop tree: the root stands for no loop (index -1).
struct ZaDbMPolygonNode {
  ZaDbMPolygonNode* parent = nullptr;
  ZaArray<ZaDbMPolygonNode*> children;
  std::int32_t loopIndex = -1;
};

class ZaDbMPolygonImpl : public ZaDbEntityImpl {
 public:
  ZaDbMPolygonImpl();
  ~ZaDbMPolygonImpl() override;
  ZaDbHatchImpl* hatchImpl() const;
  void audit(ZaAuditInfo* info) override;
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  /// Empties the outlines and the hatch's strokes after a change of loops.
  void clearCaches();
  /// Whether a new loop crosses itself, a fill loop or an excluded loop
  /// (`skip` aside).
  bool refusesLoop(const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b, double tol,
                   const ZaDbHatchImpl::Loop* skip) const;
  /// Whether the polyline loop `chain` crosses one of `loops` other than
  /// `skip`, within 1e-6.
  bool crossesOthers(const ZaArray<ZaDbHatchImpl::Loop>& loops, ZaGeSegmentChain2d& chain,
                     const ZaDbHatchImpl::Loop* skip) const;
  /// Inserts a loop at the combined `index`: into the excluded loops when
  /// `toFillList` is false or the index lies past the fill loops while
  /// excluded ones exist. eAmbiguousInput for a loop that crosses.
  ZaResult insertLoop(int index, const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b, bool toFillList,
                      bool checkCrossings, double tol, const ZaDbHatchImpl::Loop* skip);
  /// Brings vertices of the plane of `normal` at `elevation` into the
  /// MPolygon's plane; left as they are when the normals agree.
  void transformToOcs(ZaArray<ZaGePoint2d>& vertices, const ZaGeVector3d& normal, double elevation) const;
  /// transformToOcs, with the bulges negated when the loop is seen from
  /// the other side of the plane.
  void bringIntoPlane(ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges, const ZaGeVector3d& normal,
                      double elevation) const;
  /// Whether a new loop crosses itself or one of `loops`.
  static bool crossesItselfOrAny(const ZaArray<ZaDbHatchImpl::Loop>& loops, const ZaArray<ZaGePoint2d>& v,
                                 const ZaArray<double>& b, double tol);
  /// A closed polyline loop, a last vertex equal to the first dropped.
  static ZaDbHatchImpl::Loop makePolylineLoop(const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b);
  ZaResult dwgInRecord(ZaDbDwgFiler* filer);
  void dwgOutRecord(ZaDbDwgFiler* filer) const;
  /// Reads to the end of the object; `self` takes the entity colour.
  ZaResult dxfInRecord(ZaDbDxfFiler* filer, ZaDbMPolygon* self);
  void dxfOutRecord(ZaDbDxfFiler* filer) const;
  void dxfInGroup(ZaDbDxfFiler* filer, ZaDbMPolygon* self, int code);

  std::int32_t m_version = 1;
  std::int32_t m_storedExcludedLoopCount = 0;
  double m_edgeDeviation = 0.0;
  ZaSmartPtr<ZaDbHatch> m_hatch;
  ZaArray<ZaDbHatchImpl::Loop> m_excludedLoops;
  /// The outlines drawn last, one closed polyline per loop (fill loops
  /// first); not filed, emptied by every change of the loops.
  ZaArray<ZaSmartPtr<ZaDbPolyline>> m_edgeCache;
};

class ZaDbMPolygon : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMPolygon);
  ZaDbMPolygon();

  enum loopDir { kLoopCounterClockwise = 0, kLoopClockwise = 1, kLoopIgnored = 2 };

  virtual ZaSmartPtr<ZaDbHatch> hatch();
  virtual ZaSmartPtr<const ZaDbHatch> hatch() const;
  virtual double elevation() const;
  virtual void setElevation(double elevation);
  virtual ZaGeVector3d normal() const;
  /// The vector is normalised first.
  virtual void setNormal(const ZaGeVector3d& normal);
  virtual ZaDbHatch::HatchPatternType patternType() const;
  virtual ZaString patternName() const;
  virtual void setPattern(ZaDbHatch::HatchPatternType type, const ZaString& name);
  virtual double patternAngle() const;
  virtual void setPatternAngle(double angle);
  virtual double patternSpace() const;
  virtual void setPatternSpace(double space);
  virtual double patternScale() const;
  virtual void setPatternScale(double scale);
  virtual bool patternDouble() const;
  virtual void setPatternDouble(bool isDouble);
  /// 0 for a solid fill.
  virtual int numPatternDefinitions() const;
  virtual void getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                      double& offsetY, ZaArray<double>& dashes) const;
  virtual ZaCmColor patternColor() const;
  virtual void setPatternColor(const ZaCmColor& color);
  virtual ZaGeVector2d getOffsetVector() const;
  /// Fill loops first, then excluded loops.
  virtual int numMPolygonLoops() const;
  /// The loop shifted by the offset vector, closed by its first vertex
  /// again; eInvalidInput beyond both lists.
  virtual ZaResult getMPolygonLoopAt(int index, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) const;
  virtual bool isBalanced() const;
  /// A loop that crosses itself or another loop is refused with
  /// eAmbiguousInput when `checkCrossings` is set; once excluded loops
  /// exist, new loops join them.
  virtual ZaResult appendMPolygonLoop(const ZaArray<ZaGePoint2d>& vertices, const ZaArray<double>& bulges,
                                      bool checkCrossings = true, double tol = 1e-10);
  virtual ZaResult insertMPolygonLoopAt(int index, const ZaArray<ZaGePoint2d>& vertices, const ZaArray<double>& bulges,
                                        bool checkCrossings = true, double tol = 1e-10);
  virtual ZaResult replaceMPolygonLoopAt(int index, const ZaArray<ZaGePoint2d>& vertices,
                                         const ZaArray<double>& bulges, bool checkCrossings = true, double tol = 1e-10);
  /// Several loops at once, all or none: on a refusal `rejected` names the
  /// loop refused and the loops replaced so far go back as they were.
  virtual ZaResult replaceMPolygonLoopAt(const ZaArray<std::int32_t>& indices,
                                         const ZaArray<ZaArray<ZaGePoint2d>>& vertexLists,
                                         const ZaArray<ZaArray<double>>& bulgeLists, ZaArray<std::int32_t>& rejected,
                                         bool checkCrossings = true, double tol = 1e-10);
  virtual ZaResult removeMPolygonLoopAt(int index);
  /// All loops or none, on an MPolygon without loops; `rejected` lists the
  /// loops refused.
  virtual ZaResult createLoops(const ZaArray<ZaArray<ZaGePoint2d>>& vertexLists,
                               const ZaArray<ZaArray<double>>& bulgeLists, ZaArray<std::int32_t>& rejected,
                               bool checkCrossings = true, double tol = 1e-10);
  /// A circle as two half circles through its leftmost and rightmost points.
  virtual ZaResult appendLoopFromBoundary(const ZaDbCircle* circle, bool checkCrossings = true, double tol = 1e-10);
  /// A polyline as a closed loop, brought into the MPolygon's plane.
  virtual ZaResult appendLoopFromBoundary(const ZaDbPolyline* polyline, bool checkCrossings = true,
                                          double tol = 1e-10);
  /// A 2D polyline as a closed loop of its vertices, brought into the
  /// MPolygon's plane.
  virtual ZaResult appendLoopFromBoundary(const ZaDb2dPolyline* polyline, bool checkCrossings = true,
                                          double tol = 1e-10);
  /// All loops or none, one per boundary entity, in the order given, on an
  /// MPolygon without loops: closed polylines and curves, closed ellipses
  /// that are circles, and four-sided objects (viewports, faces, tolerance
  /// frames). `rejected` gets the positions of the boundaries refused.
  virtual ZaResult createLoopsFromBoundaries(const ZaArray<ZaDbObjectId>& ids, ZaArray<std::int32_t>& rejected,
                                             bool checkCrossings = true, double tol = 1e-10);
  virtual ZaResult getLoopDirection(int index, loopDir& direction) const;
  /// The innermost loop enclosing loop `index`; -1 for none, -2 for an
  /// index outside the loops.
  virtual int getParentLoop(int index) const;
  /// The loops by their nesting under a root node; the caller frees it
  /// with deleteMPolygonTree.
  virtual ZaResult getMPolygonTree(ZaDbMPolygonNode*& root) const;
  virtual void deleteMPolygonTree(ZaDbMPolygonNode* node) const;
  /// Every loop nested in loop `index`, depth first.
  virtual ZaResult getChildLoops(int index, ZaArray<std::int32_t>& loops) const;
  /// Outermost loops counter-clockwise, the levels inside alternating, fill
  /// loops that cross others moved to the excluded loops (the first stays)
  /// and excluded loops that cross none back into the fill; on a failure
  /// both lists are as they were.
  virtual ZaResult balanceTree();
  /// Balances the fill as balanceTree does without turning loops: fill
  /// loops that run against their level of the nesting move to the
  /// excluded loops instead.
  virtual ZaResult balanceDisplay();
  /// kLoopIgnored marks the loop alone; another direction reverses the loop
  /// when it runs the other way.
  virtual ZaResult setLoopDirection(int index, loopDir direction);
  /// From the hatch, or the signed areas of the loops not ignored (clockwise
  /// loops subtract).
  virtual ZaResult getArea(double& area, bool fromHatch = false) const;
  /// The boundary lengths of the loops not ignored; 0 when one cannot be
  /// measured.
  virtual double getPerimeter() const;

  void setGradientAngle(double angle);
  void setGradientShift(float shift);
  void setGradientOneColorMode(bool oneColor);
  void setGradientColors(const ZaArray<ZaCmColor>& colors, const ZaArray<double>& values);
  void setGradient(ZaDbHatch::GradientPatternType type, const ZaString& name);

  /// The loop nearest to `point` (loop coordinates) within the pick box,
  /// or -1.
  virtual int getClosestLoopTo(const ZaGePoint3d& point) const;
  /// The loops whose boundary passes through `point`, else the innermost
  /// loop holding it; the number of indices listed.
  virtual int isPointInsideMPolygon(const ZaGePoint3d& point, ZaArray<std::int32_t>& loopIndices,
                                    const ZaGeTol& tol = ZaGeContext::gTol) const;
  virtual bool isPointOnLoopBoundary(const ZaGePoint3d& point, int loop,
                                     const ZaGeTol& tol = ZaGeContext::gTol) const;

  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbMPolygonImpl* mpolygonImpl() const;

 private:
  void checkWise(ZaDbMPolygonNode* node, int wanted);
  bool moveCrossingFillLoopsOut();
  /// Excluded loops that cross no fill loop go back into the fill, after
  /// as many fill loops as loops enclose them.
  bool moveFreeExcludedLoopsIn();

 public:
  /// The loop of the combined index; ZaError_InvalidIndex beyond both lists.
  const ZaDbHatchImpl::Loop& loopAt(int index) const;
};
