// The concrete dimensions: each adds its definition points (and a few
// values) to the dimension base, declared once as a field list that the
// DXF, DWG, transform and dump walks share.
#pragma once

#include "entities/dimensions/ZaDbDimension.h"
#include "database/objects/ZaDbFields.h"

/// The transform of a kind: the base's, then the kind's own points.
#define ZA_DBDIM_KIND_TRANSFORM \
  ZaResult transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal) override;
/// The elevation of a kind: the base's, then the kind's points that lie
/// in the dimension plane.
#define ZA_DBDIM_KIND_ELEVATION \
  void setElevation(double elevation, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) override;

/// Aligned: the two extension-line origins; the dimension-line point is
/// the base definition point.
class ZaDbAlignedDimensionImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  ZA_DBDIM_KIND_ELEVATION
  int getDimTypeFlag() const override { return 1; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"xLine1Point", 13}, r.m_xLine1);
    v.point({"xLine2Point", 14}, r.m_xLine2);
  }
  ZaGePoint3d m_xLine1, m_xLine2;
};

/// Rotated: aligned with the dimension line at a fixed angle.
class ZaDbRotatedDimensionImpl : public ZaDbAlignedDimensionImpl {
 public:
  /// The aligned transform, then the rotation and the oblique angle turn
  /// from the old plane into the new one.
  ZA_DBDIM_KIND_TRANSFORM
  int getDimTypeFlag() const override { return 0; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    ZaDbAlignedDimensionImpl::ownFields(r, v);
    v.angle({"rotation", 50}, r.m_rotation);
  }
  double m_rotation = 0.0;
};

/// Three-point angular: the arc point is the base definition point.
class ZaDb3PointAngularDimensionImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  ZA_DBDIM_KIND_ELEVATION
  int getDimTypeFlag() const override { return 5; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"xLine1Point", 13}, r.m_xLine1);
    v.point({"xLine2Point", 14}, r.m_xLine2);
    v.point({"centerPoint", 15}, r.m_center);
  }
  ZaGePoint3d m_xLine1, m_xLine2, m_center;
};

/// Two-line angular: the second line's end is the base definition point.
class ZaDb2LineAngularDimensionImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  ZA_DBDIM_KIND_ELEVATION
  int getDimTypeFlag() const override { return 2; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"xLine1Start", 13}, r.m_xLine1Start);
    v.point({"xLine1End", 14}, r.m_xLine1End);
    v.point({"xLine2Start", 15}, r.m_xLine2Start);
    v.point({"arcPoint", 16}, r.m_arcPoint);
  }
  ZaGePoint3d m_xLine1Start, m_xLine1End, m_xLine2Start, m_arcPoint;
};

/// Radial and diametric: the chord point and the leader length; the base
/// definition point is the centre (radial) or the far chord point.
class ZaDbRadialDimensionImpl : public ZaDbDimensionImpl {
 public:
  /// The base transform, then the chord point and the leader's end; the
  /// leader length is their new distance.
  ZA_DBDIM_KIND_TRANSFORM
  ZA_DBDIM_KIND_ELEVATION
  int getDimTypeFlag() const override { return 4; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"chordPoint", 15}, r.m_chordPoint);
    v.real({"leaderLength", 40}, r.m_leaderLength);
  }
  ZaGePoint3d m_chordPoint;
  double m_leaderLength = 0.0;
};

class ZaDbDiametricDimensionImpl : public ZaDbRadialDimensionImpl {
 public:
  int getDimTypeFlag() const override { return 3; }
};

/// Ordinate: the feature point and the leader end; the base definition
/// point is the origin.
class ZaDbOrdinateDimensionImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  ZA_DBDIM_KIND_ELEVATION
  int getDimTypeFlag() const override { return 6; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"definingPoint", 13}, r.m_definingPoint);
    v.point({"leaderEndPoint", 14}, r.m_leaderEndPoint);
  }
  ZaGePoint3d m_definingPoint, m_leaderEndPoint;
};

/// Arc length: extension-line origins, arc centre, partial-arc parameters
/// and the optional leader.
class ZaDbArcDimensionImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  int getDimTypeFlag() const override { return 8; }
  /// Files of R12 and older, and DXF files of R14 and older, know no arc
  /// length dimension: it goes as the geometry of its block.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The base's copy, then the scale's arc point becomes the dimension's
  /// (its definition point: the two are one field here).
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                           ZaDbObjectContextData* defaultData) override;
  /// The arc point of angular per-scale data; the dimension's own for no
  /// data or data of another kind.
  ZaGePoint3d getDimLineDefPt(const ZaDbObjectContextData* data) const override;
  /// A scale's data other than the default takes the point as its arc
  /// point; without data, or for the default, the dimension's arc point
  /// moves.
  void setDimLineDefPt(ZaDbObjectContextData* data, const ZaGePoint3d& point) override;
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"xLine1Point", 13}, r.m_xLine1);
    v.point({"xLine2Point", 14}, r.m_xLine2);
    v.point({"centerPoint", 15}, r.m_center);
    v.i16({"isPartial", 70}, r.m_isPartial);
    v.real({"arcStartParam", 40}, r.m_arcStart);
    v.real({"arcEndParam", 41}, r.m_arcEnd);
    v.i16({"hasLeader", 71}, r.m_hasLeader);
    v.point({"leader1Point", 16}, r.m_leader1);
    v.point({"leader2Point", 17}, r.m_leader2);
  }
  ZaGePoint3d m_xLine1, m_xLine2, m_center, m_leader1, m_leader2;
  std::int16_t m_isPartial = 0, m_hasLeader = 0;
  double m_arcStart = 0.0, m_arcEnd = 0.0;
};

/// Jogged radial: the override centre, the jog point, the chord point and
/// the jog angle.
class ZaDbRadialDimensionLargeImpl : public ZaDbDimensionImpl {
 public:
  ZA_DBDIM_KIND_TRANSFORM
  int getDimTypeFlag() const override { return 9; }
  template <class Self, class V>
  static void ownFields(Self& r, V& v) {
    v.point({"overrideCenter", 13}, r.m_overrideCenter);
    v.point({"jogPoint", 14}, r.m_jogPoint);
    v.point({"chordPoint", 15}, r.m_chordPoint);
    v.angle({"jogAngle", 40}, r.m_jogAngle);
  }
  ZaGePoint3d m_overrideCenter, m_jogPoint, m_chordPoint;
  double m_jogAngle = 0.7853981633974483;
};

/// A point of the kind that each annotation scale keeps: read from the
/// current scale's data unless that is the default one; written to that
/// data, and to the dimension's own field unless it is a scale's other
/// than the default.
#define ZA_DB_DIM_SCALE_POINT(name, setter) \
  ZaGePoint3d name() const;                 \
  void setter(const ZaGePoint3d& point);

#define ZA_DB_DIMENSION_KIND(ClassName, ImplName, ...)                             \
  class ClassName : public ZaDbDimension {                                         \
   public:                                                                         \
    ZA_DECLARE_MEMBERS(ClassName);                                                 \
    ClassName();                                                                   \
    ImplName* kindImpl() const { return static_cast<ImplName*>(entityImpl()); }    \
    __VA_ARGS__                                                                    \
    ZaResult dwgInFields(ZaDbDwgFiler* filer) override;                            \
    ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;                     \
    ZaResult dxfInFields(ZaDbDxfFiler* filer) override;                            \
    ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;                     \
                                                                                   \
   protected:                                                                      \
    bool readOwnGroup(ZaDbDxfFiler* filer, int code) override;                     \
    ZaGePoint3d* ownPoint(int code) override;                                      \
    void writeOwnR12(ZaDbDxfFiler* filer) const override;                          \
  }

ZA_DB_DIMENSION_KIND(ZaDbAlignedDimension, ZaDbAlignedDimensionImpl, ZA_DB_DIM_SCALE_POINT(dimLinePoint, setDimLinePoint));
ZA_DB_DIMENSION_KIND(ZaDbRotatedDimension, ZaDbRotatedDimensionImpl, ZA_DB_DIM_SCALE_POINT(dimLinePoint, setDimLinePoint));
ZA_DB_DIMENSION_KIND(ZaDb3PointAngularDimension, ZaDb3PointAngularDimensionImpl,
                     ZA_DB_DIM_SCALE_POINT(arcPoint, setArcPoint));
ZA_DB_DIMENSION_KIND(ZaDb2LineAngularDimension, ZaDb2LineAngularDimensionImpl,
                     ZA_DB_DIM_SCALE_POINT(arcPoint, setArcPoint));
ZA_DB_DIMENSION_KIND(ZaDbRadialDimension, ZaDbRadialDimensionImpl, ZA_DB_DIM_SCALE_POINT(chordPoint, setChordPoint));
ZA_DB_DIMENSION_KIND(ZaDbDiametricDimension, ZaDbDiametricDimensionImpl,
                     ZA_DB_DIM_SCALE_POINT(chordPoint, setChordPoint)
                         ZA_DB_DIM_SCALE_POINT(farChordPoint, setFarChordPoint));
ZA_DB_DIMENSION_KIND(ZaDbOrdinateDimension, ZaDbOrdinateDimensionImpl, ZA_DB_DIM_SCALE_POINT(origin, setOrigin)
                         ZA_DB_DIM_SCALE_POINT(leaderEndPoint, setLeaderEndPoint));
/// The arc length dimension's own values: plain fields, the same at every
/// annotation scale; the symbol is the DIMARCSYM override.
#define ZA_DB_ARC_DIM_MEMBERS                                  \
  ZaGePoint3d xLine1Point() const;                             \
  void setXLine1Point(const ZaGePoint3d& point);               \
  ZaGePoint3d xLine2Point() const;                             \
  void setXLine2Point(const ZaGePoint3d& point);               \
  ZaGePoint3d centerPoint() const;                             \
  void setCenterPoint(const ZaGePoint3d& point);               \
  ZaGePoint3d leader1Point() const;                            \
  void setLeader1Point(const ZaGePoint3d& point);              \
  ZaGePoint3d leader2Point() const;                            \
  void setLeader2Point(const ZaGePoint3d& point);              \
  bool isPartial() const;                                      \
  void setIsPartial(bool partial);                             \
  bool hasLeader() const;                                      \
  void setHasLeader(bool leader);                              \
  double arcStartParam() const;                                \
  void setArcStartParam(double param);                         \
  double arcEndParam() const;                                  \
  void setArcEndParam(double param);                           \
  std::int16_t arcSymbolType() const;                          \
  void setArcSymbolType(std::int16_t type);

ZA_DB_DIMENSION_KIND(ZaDbArcDimension, ZaDbArcDimensionImpl, ZA_DB_DIM_SCALE_POINT(arcPoint, setArcPoint)
                         ZA_DB_ARC_DIM_MEMBERS);
#undef ZA_DB_ARC_DIM_MEMBERS
ZA_DB_DIMENSION_KIND(ZaDbRadialDimensionLarge, ZaDbRadialDimensionLargeImpl,
                     ZA_DB_DIM_SCALE_POINT(chordPoint, setChordPoint) ZA_DB_DIM_SCALE_POINT(jogPoint, setJogPoint)
                         ZA_DB_DIM_SCALE_POINT(overrideCenter, setOverrideCenter));

#undef ZA_DB_DIM_SCALE_POINT

/// The class of a DIMENSION record by its last subclass marker (or by the
/// kind code of group 70 when no marker names one); null when neither does.
ZaRxClass* zaDbDimensionClassOf(const ZaString& subclassMarker, int typeFlag);
