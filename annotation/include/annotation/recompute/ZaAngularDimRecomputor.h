// The recomputors of 3-point and 2-line angular dimensions: their points,
// the measured angle, the angle formats and the block build over the
// angular layout engines.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"

class ZaAngularRecomputorEngine;
class ZaDbMText;

/// Example: vertex (0,0,0), origins (10,0,0) and (0,10,0), arc point
/// (3,4,0) measure pi/2 and, with DIMADEC 2 and DIMAUNIT 0, format as
/// "90.00%%d"; the block holds the arc about the vertex through the arc
/// point from 0 to pi/2 (less the arrowheads), two extension lines, two
/// arrowheads, the text at the arc's middle and four definition points.
class Za3PointAngularDimRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not a 3-point
  /// angular one.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  /// Writes the arc point back; never the origins or the vertex.
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord*) override {}
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  /// The angle text by DIMAUNIT, DIMADEC and DIMAZIN with tolerances or
  /// limits; a dimension text without "<>" stands as it is.
  void formatMeasurement(ZaString& text, ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 5; }
  /// One angle (radians) in one unit: 0 and 4 degrees "%%d", 1 degrees,
  /// minutes and seconds, 2 grads "g", 3 radians "r"; empty for others.
  void formatDimStr(ZaString& text, double value, short unit, short precision, double rnd, short zin,
                    wchar_t decSep, short fracStyle, bool escapedSlash, bool plainFraction,
                    double heightFactor) override;

  ZaGePoint3d m_xLine1Point;
  ZaGePoint3d m_xLine2Point;
  ZaGePoint3d m_centerPoint;
  bool m_extArcOn = false;

 protected:
  // The steps both builds share, on an engine whose arc is set up: arrow
  // sizes, text placement, leader and text line, arc pieces, arrowheads,
  // text and extension arc.
  struct BuildState {
    ZaSmartPtr<ZaDbMText> text, label, rate;
    unsigned tmove = 0;
  };
  /// The value text (its "\X" made a paragraph break) and, for an
  /// inspection dimension, its label and rate.
  void makeTexts(ZaAngularRecomputorEngine& e, BuildState& b, ZaDbDimStyleTableRecord* style);
  void measureTexts(ZaAngularRecomputorEngine& e, BuildState& b);
  void setArrows(ZaAngularRecomputorEngine& e, ZaDbDimStyleTableRecord* style);
  /// `twoLine` asks for the 2-line fit of a user text that the arc follows.
  void placeText(ZaAngularRecomputorEngine& e, BuildState& b, ZaDbDimStyleTableRecord* style, bool twoLine);
  void appendLeader(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents,
                    ZaDbDimStyleTableRecord* style);
  void appendArcs(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendRest(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style,
                  bool extArcOn);
  void appendArc(ZaAngularRecomputorEngine& e, double from, double to, ZaDimEntityArray& ents,
                 ZaDbDimStyleTableRecord* style, bool indexed);
  void appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  /// The engine's arc point carried back to the world, at the text's
  /// elevation.
  ZaGePoint3d worldArcPoint(const ZaAngularRecomputorEngine& e) const;
};

/// Example: first line (0,0)-(10,0), second line (0,0)-(0,10), arc point
/// (3,4): the vertex is (0,0), the measurement pi/2; both lines reach the
/// arc, so no extension lines are drawn.
class Za2LineAngularDimRecomputor : public Za3PointAngularDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not a 2-line
  /// angular one.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 2; }
  /// In the plane of the dimension: the lines' crossing (a line end for
  /// parallel lines), the bounds of the sector that holds the arc point
  /// (counter-clockwise from dir1 to dir2, not normalised), the distance
  /// of the arc point from the vertex and how often the bounds were
  /// exchanged (dir1 lies along the second line when that is even).
  void calculateBoundVecsRad(ZaGePoint3d& vertex, ZaGeVector3d& dir1, ZaGeVector3d& dir2, double& radius,
                             int& swapCount) const;

  ZaGePoint3d m_arcPoint;
  // The four line points live in the inherited m_xLine1Point (xLine1Start),
  // m_xLine2Point (xLine1End), m_centerPoint (xLine2Start) and m_defPoint
  // (xLine2End).

 private:
  void lineOrigin(const ZaGePoint3d& p, const ZaGePoint3d& vertex, const ZaGePoint3d& e1, const ZaGePoint3d& e2,
                  ZaGePoint3d& origin, bool& need) const;
};
