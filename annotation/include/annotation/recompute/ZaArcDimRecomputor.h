// The recomputor of arc-length dimensions: the arc between the two
// definition points that the arc point selects, its length, and the block
// of dimension arc, extension lines, arrowheads, text with its arc symbol
// and definition points.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"
#include "entities/text/ZaDbMText.h"

class ZaArcLenRecomputorEngine;

/// Example: centre (0,0,0), definition points (10,0,0) and (0,10,0), arc
/// point (10.6,10.6,0): the measurement is pi/2 x 10 = 15.7079... (times
/// DIMLFAC); an arc point at 225 degrees selects the other arc, 47.1238...
class ZaArcDimRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not an arc-length
  /// one (the base members are read by then).
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  /// ZaError(eNotThatKindOfClass) as getDimParams, after the text position
  /// is written.
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord*) override {}
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 8; }

  ZaGePoint3d m_arcPoint;
  ZaGePoint3d m_xLine1Point;
  ZaGePoint3d m_xLine2Point;
  ZaGePoint3d m_centerPoint;
  bool m_hasLeader = false;
  std::int16_t m_arcSymbolType = 0;

 private:
  struct ArcTexts {
    ZaSmartPtr<ZaDbMText> text, label, rate;
    unsigned tmove = 0;
  };
  void appendArc(const ZaGePoint3d& center, double radius, double start, double end, ZaDimEntityArray& ents,
                 ZaDbDimStyleTableRecord* style, int index) const;
  void appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style,
                  int index) const;
  void placeArcText(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDbDimStyleTableRecord* style);
  void appendDimArc(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendArcTexts(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDimEntityArray& ents,
                      ZaDbDimStyleTableRecord* style);
  void appendInspectionTexts(ZaArcLenRecomputorEngine& e, ZaSmartPtr<ZaDbMText>& text, ZaSmartPtr<ZaDbMText>& label,
                             ZaSmartPtr<ZaDbMText>& rate, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const;
  void appendArcSymbol(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                       ZaDbDimStyleTableRecord* style) const;
  void appendArcLeader(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                       ZaDbDimStyleTableRecord* style);
};
