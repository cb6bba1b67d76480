// The recomputors of radial and diametric dimensions: their points, the
// measurement (radius or diameter), the "R" and diameter-sign prefixes and
// the block build over the radial layout engine.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"

class ZaRadialRecomputorEngine;

/// Example: centre (0,0,0) and chord point (3,4,0) measure 5 (times
/// DIMLFAC) and, with DIMDEC 2 and no DIMPOST, format as "R5.00"; the
/// diametric recomputor, whose far point is (-3,-4,0), measures 10 and
/// writes "%%c10.00".
class ZaRadialDimRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not radial.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord*) override {}
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 4; }
  void formatDimStrWithLimsAndTols(ZaString& text, bool limits, bool tolerance, double value, short unit,
                                   double lowerTol, double upperTol, short tolZin, double tolHeightFactor,
                                   short tolPrecision, double rnd, wchar_t decSep, short fracStyle,
                                   double textHeight, short zin, short precision, ZaString post, bool primary,
                                   bool altOn) override;

  ZaGePoint3d m_chordPoint;
  double m_leaderLength = 0.0;
  bool m_extArcOn = false;
  double m_extArcStartAngle = 0.0;
  double m_extArcEndAngle = 0.0;
  bool m_leaderLengthChanged = false;

 protected:
  /// The leader length, the extension arc and the text switch, shared by
  /// both kinds.
  void readCommon(const ZaDbDimension* dim);
  void writeLeader(ZaDbDimension* dim) const;

 private:
  /// The value text, its lower part after "\X" and the inspection label
  /// and rate; each may be missing.
  struct Texts;
  void loadEngine(ZaRadialRecomputorEngine& e, Texts& t, ZaDbDimStyleTableRecord* style);
  void measureTexts(ZaRadialRecomputorEngine& e, Texts& t, ZaDbDimStyleTableRecord* style);
  void appendTexts(ZaRadialRecomputorEngine& e, Texts& t, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLowerText(ZaRadialRecomputorEngine& e, Texts& t, ZaDimEntityArray& ents,
                       ZaDbDimStyleTableRecord* style);
  void placeText(ZaRadialRecomputorEngine& e, ZaDbDimStyleTableRecord* style);
  void placeUserText(ZaRadialRecomputorEngine& e, ZaDbDimStyleTableRecord* style);
  void turnChordToText(ZaRadialRecomputorEngine& e);
  bool appendDimLines(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendArrows(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendCenterMark(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendExtensionArc(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style,
                  bool indexed);
  ZaDbObjectId m_block1, m_block2;
  double m_arrowLength = 0.0;
  double m_tickHalf = 0.0;
};

/// The radial recomputor with the far chord point as its definition point.
class ZaDiametricDimRecomputor : public ZaRadialDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not diametric.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  int getDimTypeFlag() const override { return 3; }
};
