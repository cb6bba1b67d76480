// The recomputor of jogged radius dimensions: its four points, the radius
// with the "R" prefix, and the block build over the jogged radius layout
// engine.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"

class ZaRadialLargeRecomputorEngine;

/// Example: centre (0,0,0) and chord point (6,8,0) measure 10 (times
/// DIMLFAC) and, with DIMDEC 2 and no DIMPOST, format as "R10.00"; the
/// block holds the line from the override centre to the jog, the jog, the
/// last piece to the arrowhead's back, the arrowhead, the text and the
/// chord point, override centre and jog point as definition points.
class ZaRadialDimLargeRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not a jogged
  /// radius one. The centre is always the dimension's; the three other
  /// points come from `data` when there is one.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord*) override {}
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 9; }
  void formatDimStrWithLimsAndTols(ZaString& text, bool limits, bool tolerance, double value, short unit,
                                   double lowerTol, double upperTol, short tolZin, double tolHeightFactor,
                                   short tolPrecision, double rnd, wchar_t decSep, short fracStyle,
                                   double textHeight, short zin, short precision, ZaString post, bool primary,
                                   bool altOn) override;

  ZaGePoint3d m_center;
  ZaGePoint3d m_chordPoint;
  ZaGePoint3d m_overrideCenter;
  ZaGePoint3d m_jogPoint;
  double m_jogAngle = 0.0;
  bool m_extArcOn = false;
  double m_extArcStartAngle = 0.0;
  double m_extArcEndAngle = 0.0;

 private:
  void loadEngine(ZaRadialLargeRecomputorEngine& e, ZaDbDimStyleTableRecord* style);
  void placeText(ZaRadialLargeRecomputorEngine& e, ZaDbMText* text, ZaDbDimStyleTableRecord* style);
  void appendDimLines(ZaRadialLargeRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendExtensionArc(ZaRadialLargeRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
};
