// The recomputor of aligned dimensions and the block build of linear
// dimensions, which the rotated recomputor inherits.
#pragma once

#include "annotation/recompute/ZaDimRecomputor.h"

class ZaAlignedRecomputorEngine;

/// Measures the distance between the two extension-line origins and draws
/// extension lines, dimension line, arrowheads, text and definition points.
/// Example: origins (0,0,0) and (10,0,0), dimension-line point (3,4,0):
/// the point moves to (10,4,0) and the measurement is 10 (times DIMLFAC).
class ZaAlignedDimRecomputor : public ZaDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not aligned.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override;
  /// Moves the dimension-line point onto extension line 2; degenerate
  /// origins leave it as read.
  void preprocessDimPoints(ZaDbDimStyleTableRecord* style) override;
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 1; }
  /// The four extension-line points from the dimension-line point `d`.
  virtual void calculateExtLinePoints(ZaGePoint3d& s1, ZaGePoint3d& e1, ZaGePoint3d& s2, ZaGePoint3d& e2,
                                      const ZaGePoint3d& d, const ZaGePoint3d& o1, const ZaGePoint3d& o2);

  ZaGePoint3d m_xLine1Point;
  ZaGePoint3d m_xLine2Point;
  double m_oblique = 0.0;
  bool m_jogSymbolOn = false;
  ZaGePoint3d m_jogSymbolPosition;
  double m_jogSymbolHeight = 5.0;

 protected:
  /// The rotation of the dimension line; none for aligned dimensions.
  virtual bool rotationOf(double& rotation) const {
    rotation = 0.0;
    return false;
  }
  /// The points shared by both linear kinds.
  void readLinearPoints(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data, double obliqueLimit);
  void writeLinearPoints(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const;

 private:
  struct LinearBuild;
  void setUpEngine(LinearBuild& b, ZaDbDimStyleTableRecord* style);
  void lowerTextSizes(LinearBuild& b) const;
  void placeDefaultText(LinearBuild& b, ZaDbDimStyleTableRecord* style);
  void placeUserText(LinearBuild& b, ZaDbDimStyleTableRecord* style);
  void appendExtLines(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  /// Which of dimension line, text line, leader and arrowheads are drawn;
  /// appends the text line and the leader.
  void chooseLines(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  /// The zigzag of a jogged line (false, drawing nothing, when it does
  /// not fit); the jog point written back is the one used.
  bool jog(LinearBuild& b, ZaArray<ZaGePoint3d>& zigzag, bool f1, bool f2, ZaDbDimStyleTableRecord* style);
  void appendDimLine(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendWholeOrBroken(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  /// One half suppressed and the user's text outside: a short line at the
  /// drawn half.
  void appendSuppressedOutside(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendTailsAndArrows(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLowerText(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendTexts(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style);
  void appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style,
                  int index);
};
