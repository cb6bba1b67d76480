// The helix: a spline whose curve is generated from an axis, a start point
// on the base circle, a top radius, turns, a turn height and a handedness.
#pragma once

#include "entities/curves/ZaDbSpline.h"

class ZaDbHelix;

class ZaDbHelixImpl : public ZaDbSplineImpl {
 public:
  enum HelixFlags : std::int32_t { kTwist = 1, kDefined = 2 };
  /// Regenerates the curve from the parameters (nothing while undefined):
  /// 8 points per turn interpolated with both end tangents, the turning
  /// angle as parameter.
  void updateNurbsData();
  /// Regenerates the curve of a helix read from a file and maps its
  /// parameters onto [k0, k1], the range of the curve read; parameters that
  /// would need more than `kMaxPoints` points, or that the geometry library
  /// refuses, keep the curve as read (false).
  bool regenerateAfterRead(double k0, double k1);
  /// The helix's own DWG fields after the spline's; a file filer's record
  /// is regenerated over the range of the curve read.
  void dwgInHelix(ZaDbDwgFiler* filer);
  static constexpr double kMaxPoints = 100000;
  /// One polyline through the control points under SPLFRAME.
  void drawFrame(const ZaDbSpline* spline, ZaGiWorldDraw* wd) const override;
  double baseRadius() const { return m_axisPoint.distanceTo(m_startPoint); }
  /// `startPoint` taken along the axis into the base plane.
  void projectStart();
  /// A new plain spline of control-point type over this helix's curve,
  /// with the helix's entity properties.
  static ZaSmartPtr<ZaDbSpline> getAsSpline(const ZaDbHelix* helix);

  std::int32_t m_majorRelease = 27;
  std::int32_t m_maintenanceRelease = 1;
  ZaGePoint3d m_axisPoint;
  ZaGePoint3d m_startPoint;
  ZaGeVector3d m_axisVector = ZaGeVector3d::kZAxis;
  double m_topRadius = 1.0;
  double m_turns = 1.0;
  double m_turnHeight = 1.0;
  std::int32_t m_constrain = 0;
  std::int32_t m_helixFlags = kTwist;
};

class ZaDbHelix : public ZaDbSpline {
 public:
  enum ConstrainType { kTurnHeight = 0, kTurns = 1, kHeight = 2 };

  ZA_DECLARE_MEMBERS(ZaDbHelix);
  ZaDbHelix();

  void createHelix();
  ZaGePoint3d axisPoint() const;
  ZaGePoint3d startPoint() const;
  ZaGeVector3d axisVector() const;
  double topRadius() const;
  double turns() const;
  double turnHeight() const;
  ConstrainType constrain() const;
  bool twist() const;
  double baseRadius() const;
  double height() const;
  double turnSlope() const;
  /// The length between the ends of the curve's parameter range, from the
  /// helix parameters.
  double totalLength() const;

  void setAxisPoint(const ZaGePoint3d& point, bool moveStart = true);
  void setStartPoint(const ZaGePoint3d& point);
  /// Throws ZaError(eInvalidInput) for a vector of zero length.
  void setAxisVector(const ZaGeVector3d& vector);
  void setBaseRadius(double radius);
  void setTopRadius(double radius);
  void setTwist(bool counterClockwise);
  void setConstrain(ConstrainType type);
  /// A negative height reverses the axis first; a zero divisor throws
  /// ZaError(eNotApplicable).
  void setHeight(double height);
  void setTurns(double turns);
  void setTurnHeight(double turnHeight);

  /// Top radius becomes the base radius, the start the curve's end, the
  /// axis point moves to the top and the axis turns round.
  ZaResult reverseCurve() override;
  /// One spline over the helix's curve.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// ASCII DXF files of R13 and R14 hold the helix's spline copy in its
  /// place; other saves as the spline.
  using ZaDbSpline::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                          ZaDbObjectId& replaceId, bool& exchangeXData) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 protected:
  /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and
  /// orthogonal; a mirror turns the twist round.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaDbHelixImpl* helixImpl() const { return static_cast<ZaDbHelixImpl*>(entityImpl()); }
};
