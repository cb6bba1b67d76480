// The recomputor of ordinate dimensions: the feature point, the leader end
// and the datum, the distance from the origin along one ordinate axis, and
// the block of leader, text and definition points.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"

class ZaRecomputorEngine;

/// Measures how far the feature lies from the origin (m_defPoint) along
/// the X axis (X datum) or the Y axis (Y datum), both turned by minus the
/// horizontal rotation, and draws the leader from the feature to the
/// leader end with the text beside it.
/// Example: feature (-5,3,0), origin (0,0,0), no rotation, DIMLFAC 1: an
/// X datum measures 5, a Y datum 3.
class ZaOrdinateDimRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not an ordinate
  /// one (the base members are read by then).
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  /// ZaError(eNotThatKindOfClass) as getDimParams, after the text position
  /// is written.
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  /// ZaError(eInvalidIndex) when a moved text has a box of no size.
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord*) override {}
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 6; }

  ZaGePoint3d m_definingPoint;
  ZaGePoint3d m_leaderEndPoint;
  bool m_usingXAxis = false;

 private:
  /// The plane points and directions one block build works with.
  struct Frame;
  void orientLeader(Frame& f, ZaDbDimStyleTableRecord* style) const;
  void placeAutomaticText(Frame& f, ZaRecomputorEngine& engine);
  void followMovedText(Frame& f, ZaRecomputorEngine& engine, ZaDbDimStyleTableRecord* style);
  void setUpTexts(Frame& f, ZaRecomputorEngine& engine, ZaDbDimStyleTableRecord* style);
  void appendLeader(Frame& f, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const;
  void appendTexts(Frame& f, ZaRecomputorEngine& engine, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLowerText(Frame& f, ZaRecomputorEngine& engine, ZaDimEntityArray& ents,
                       ZaDbDimStyleTableRecord* style) const;
  void appendLeaderLine(const ZaGePoint3d& a, const ZaGePoint3d& b, int index, ZaDimEntityArray& ents,
                        ZaDbDimStyleTableRecord* style) const;
};
