// The per-scale data of annotative dimensions: the block drawn at one
// annotation scale, the text placement, the arrow flips, the five fit
// variables a scale may override and the definition points the kind moves
// with the scale.
#pragma once

#include <array>
#include <cstdint>

#include "database/annotation/ZaDbObjectContextData.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaDbBlockTableRecord;
class ZaGeMatrix3d;

/// Text placement, block, flags and variables of one scale, then up to
/// three points of the dimension kind (`m_pointCount` of them, filed in
/// order).
class ZaDbDimensionObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;
  /// The text location as a point of its plane, and the kind's points.
  virtual void transformBy(const ZaGeMatrix3d& m);

  ZaSmartPtr<ZaDbBlockTableRecord> m_ndbrBlock;
  ZaDbObjectId m_blockIndex;
  bool m_flag293 = false;
  bool m_defTextLocation = false;
  bool m_dimsoxd = false;
  bool m_dimtofl = false;
  bool m_dimtix = false;
  bool m_arrow2Inverted = false;
  bool m_arrow2Flipped = false;
  bool m_arrow1Flipped = false;
  ZaGePoint2d m_textLocation;
  double m_textRotation = 0.0;
  std::int16_t m_dimatfit = 0;
  std::int16_t m_dimtmove = 0;
  std::uint8_t m_overrides = 0;
  std::uint8_t m_pointCount = 0;
  std::array<ZaGePoint3d, 3> m_points{};
};

/// A dimension's values under one annotation scale. Getters need read
/// access, setters write access.
class ZaDbDimensionObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimensionObjectContextData);
  enum OverrideCode { kDimtofl = 1, kDimsoxd = 2, kDimatfit = 4, kDimtix = 8, kDimtmove = 16 };
  ZaDbDimensionObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbDimensionObjectContextDataImpl) {}

  virtual ZaDbObjectId blockIndex() const;
  /// A non-null id also drops the block held outside the database.
  virtual void setBlockIndex(const ZaDbObjectId& id);
  /// True when any bit of `code` is set.
  virtual bool hasOverride(OverrideCode code) const;
  virtual void setOverride(OverrideCode code, bool on);
  virtual std::int16_t dimatfit() const;
  virtual bool dimsoxd() const;
  virtual bool dimtix() const;
  virtual std::int16_t dimtmove() const;
  virtual bool dimtofl() const;
  virtual void setDimatfit(std::int16_t value);
  virtual void setDimsoxd(bool value);
  virtual void setDimtix(bool value);
  virtual void setDimtmove(std::int16_t value);
  /// Also sets or clears the DIMTOFL override bit with the value.
  virtual void setDimtofl(bool value);
  virtual bool defTextLocation() const;
  virtual ZaGePoint2d textLocation() const;
  virtual double textRotation() const;
  virtual bool getArrowFirstIsFlipped() const;
  virtual bool getArrowSecondIsFlipped() const;
  virtual void setDefTextLocation(bool value);
  virtual void setTextLocation(const ZaGePoint2d& point);
  virtual void setTextRotation(double angle);
  virtual void setArrowFirstIsFlipped(bool value);
  virtual void setArrowSecondIsFlipped(bool value);

  /// The block of this scale for a dimension outside a database.
  void setNDBRDimBlock(ZaDbBlockTableRecord* block);
  ZaSmartPtr<ZaDbBlockTableRecord> getNDBRDimBlock() const;
  void transformBy(const ZaGeMatrix3d& m);

  /// From data of this class: its filed fields (not the held block); from
  /// a dimension the class accepts: the dimension's values and points;
  /// from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 protected:
  explicit ZaDbDimensionObjectContextData(ZaDbDimensionObjectContextDataImpl* impl)
      : ZaDbAnnotScaleObjectContextData(impl) {}
  ZaDbDimensionObjectContextDataImpl* dimDataImpl() const {
    return static_cast<ZaDbDimensionObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
  /// Point `i` of the kind, read or written with the access checks.
  ZaGePoint3d point(int i) const;
  void setPoint(int i, const ZaGePoint3d& p);
  /// The kind's own points from `source`; false when it is no dimension
  /// of a kind this class takes.
  virtual bool copyPointsFrom(const ZaRxObject* source);
  /// The kind's sections: each a subclass marker with points from `first`
  /// on, as groups from `group` on.
  struct PointSection {
    const wchar_t* marker;
    int first, count, group;
  };
  virtual int pointSections(PointSection* out) const;
};

#define ZA_DB_DIM_CONTEXT_DATA_KIND(ClassName, Base, Points)                            \
  class ClassName : public Base {                                                        \
   public:                                                                               \
    ZA_DECLARE_MEMBERS(ClassName);                                                       \
    ClassName();                                                                         \
    Points                                                                               \
                                                                                         \
   protected:                                                                            \
    explicit ClassName(ZaDbDimensionObjectContextDataImpl* impl) : Base(impl) {}         \
    bool copyPointsFrom(const ZaRxObject* source) override;                              \
    int pointSections(PointSection* out) const override;                                 \
  }

#define ZA_DB_DIM_CONTEXT_POINT(name, setter, index)           \
  ZaGePoint3d name() const { return point(index); }            \
  void setter(const ZaGePoint3d& p) { setPoint(index, p); }

ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbAlignedDimensionObjectContextData, ZaDbDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(dimLinePoint, setDimLinePoint, 0));
ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbAngularDimensionObjectContextData, ZaDbDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(arcPoint, setArcPoint, 0));
ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbDiametricDimensionObjectContextData, ZaDbDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(chordPoint, setChordPoint, 0)
                                ZA_DB_DIM_CONTEXT_POINT(farChordPoint, setFarChordPoint, 1));
ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbOrdinateDimensionObjectContextData, ZaDbDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(origin, setOrigin, 0)
                                ZA_DB_DIM_CONTEXT_POINT(leaderEndPoint, setLeaderEndPoint, 1));
ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbRadialDimensionObjectContextData, ZaDbDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(chordPoint, setChordPoint, 0));
ZA_DB_DIM_CONTEXT_DATA_KIND(ZaDbRadialDimensionLargeObjectContextData, ZaDbRadialDimensionObjectContextData,
                            ZA_DB_DIM_CONTEXT_POINT(overrideCenter, setOverrideCenter, 1)
                                ZA_DB_DIM_CONTEXT_POINT(jogPoint, setJogPoint, 2));

#undef ZA_DB_DIM_CONTEXT_POINT
#undef ZA_DB_DIM_CONTEXT_DATA_KIND

/// The context data class for a dimension of `dimensionClass`; the base
/// class for kinds without points of their own.
ZaRxClass* zaDbDimensionContextDataClassFor(const ZaRxClass* dimensionClass);
