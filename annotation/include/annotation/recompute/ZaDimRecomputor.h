// The base of the per-kind dimension recomputors: the dimension's
// parameters copied into plain fields, one getter per dimension variable of
// the effective style, number and measurement formatting, the dimension
// text entity, and the pieces every kind draws (extension lines,
// arrowheads, the dimension-line index).
#pragma once

#include <cstdint>

#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/sysvars/ZaDimensionInfo.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmTransparency.h"

class ZaDbDatabase;
class ZaDbDimension;
class ZaDbDimensionObjectContextData;
class ZaDbDimStyleTableRecord;
class ZaDbEntity;
class ZaDbMText;
class ZaGeExtents3d;
class ZaRecomputorEngine;

/// The entities of one dimension block, in drawing order.
using ZaDimEntityArray = ZaArray<ZaSmartPtr<ZaDbEntity>>;

/// One recomputor is made for one recompute of one dimension. The
/// recompute extension calls, in order: getDimParams, preprocessDimPoints,
/// updateMeasurement, buildDimension, setDimParams. Errors are ZaError
/// exceptions; the extension catches them and keeps the old block.
///
/// Example: an aligned dimension from (0,0) to (10,0) measures 10 and,
/// with DIMDEC 2 and DIMZIN 0, formatMeasurement writes "10.00".
class ZaDimRecomputor : public ZaRxObject {
 public:
  ZaDimRecomputor() = default;

  /// Copies the dimension's parameters (of `data` where it has them).
  virtual void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data);
  /// Writes the text position back; a null dimension does nothing.
  virtual void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const;
  virtual void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) = 0;
  virtual void preprocessDimPoints(ZaDbDimStyleTableRecord* style) = 0;
  virtual void updateMeasurement(ZaDbDimStyleTableRecord* style) = 0;
  /// The whole dimension text of m_measurement and m_dimensionText.
  virtual void formatMeasurement(ZaString& text, ZaDbDimStyleTableRecord* style);
  /// The DXF dimension type code of the kind.
  virtual int getDimTypeFlag() const = 0;
  /// One number in one unit format (1 scientific, 2 and 6 decimal, 3
  /// engineering, 4 architectural, 5 and 7 fractional); empty for others.
  virtual void formatDimStr(ZaString& text, double value, short unit, short precision, double rnd, short zin,
                            wchar_t decSep, short fracStyle, bool escapedSlash, bool plainFraction,
                            double heightFactor);
  /// One value with its limits or tolerance, prefix and suffix.
  virtual void formatDimStrWithLimsAndTols(ZaString& text, bool limits, bool tolerance, double value, short unit,
                                           double lowerTol, double upperTol, short tolZin, double tolHeightFactor,
                                           short tolPrecision, double rnd, wchar_t decSep, short fracStyle,
                                           double textHeight, short zin, short precision, ZaString post,
                                           bool primary, bool altOn);

  // Number forms; none reads member state.
  void formatDimDecStr(ZaString& text, bool suppressLeading, bool suppressTrailing, short precision, double value,
                       double rnd, wchar_t decSep);
  void formatDimFracStr(ZaString& text, short precision, double value, double rnd, short fracStyle,
                        bool escapedSlash, bool plainFraction, double heightFactor);
  void formatDimArcStr(ZaString& text, short precision, double value, double rnd, short fracStyle,
                       bool escapedSlash, bool plainFraction, bool suppressZeroFeet, bool suppressZeroInches,
                       double heightFactor);
  void formatDimScientStr(ZaString& text, short precision, double value, double rnd);
  /// Template, primary value, alternate value and justification code.
  void formatDimStrWithAltUnits(ZaString& text, ZaDbDimStyleTableRecord* style);

  // One getter per dimension variable of the effective style; the nine
  // lengths DIMASZ, DIMCEN, DIMDLE, DIMEXE, DIMEXO, DIMGAP, DIMTSZ, DIMTXT
  // and DIMFXL come multiplied by its DIMSCALE.
#define ZA_DIM_RECOMPUTOR_GETTER(T, acc, Name, imp, met, kind, F) T get##Name(ZaDbDimStyleTableRecord* style) const;
  ZA_DB_DIMENSION_VARS(ZA_DIM_RECOMPUTOR_GETTER)
#undef ZA_DIM_RECOMPUTOR_GETTER

  /// Appends one extension line from near `start` to beyond `end`.
  void buildExtLine(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                    ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback, double angle);
  bool buildExtLine1(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                     ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback);
  bool buildExtLine2(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                     ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback);
  /// At most one arrowhead with its tip at `tip`, its body along `dir`.
  void buildArrow(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                  ZaDbDimStyleTableRecord* style, const ZaDbObjectId& arrowBlock);
  void buildArrow1(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                   ZaDbDimStyleTableRecord* style);
  void buildArrow2(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                   ZaDbDimStyleTableRecord* style);
  /// True for arrowheads of no length (ticks, dots, none).
  bool toExtend(const ZaDbObjectId& arrowBlock) const;
  /// The drawing's definition-points layer, made when missing.
  ZaDbObjectId getLayerDefpointsId() const;
  /// The directions in which "horizontal" text runs.
  void getUCS(ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const;
  /// The crossing of two lines in x and y; the lines must not be parallel.
  static void intersectLines(ZaGePoint3d& out, const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& q,
                             const ZaGeVector3d& e);
  /// Appends where the segment crosses the sides of the box (x, y).
  static void intersectLineAndExts(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGeExtents3d& box,
                                   ZaArray<ZaGePoint2d>& out);

  /// Whether new dimension-line entities are tagged for breaks: true when
  /// the dimension's break data holds a static break of one line.
  bool setUseDimLineIndex(const ZaDbDimension* dim);
  void setDimLineIndex(ZaSmartPtr<ZaDbEntity>& ent, int line) const;

  /// The MText of the dimension text (null when the text is empty or a
  /// single blank); its contents come from formatMeasurement.
  ZaSmartPtr<ZaDbMText> createTextEntityForDimGraphic(ZaDbDimStyleTableRecord* style);
  /// A new MText with the look of the dimension's text (style, height,
  /// colour, spacing, mask, width) in `text`.
  void setTextProperty(ZaSmartPtr<ZaDbMText>& text, ZaDbDimStyleTableRecord* style);
  /// The label and rate texts of an inspection dimension that shows them
  /// (frame flags 0x10 and 0x20); nothing for other dimensions.
  void createInspectionEntitisForDimGraphic(ZaSmartPtr<ZaDbMText>& label, ZaSmartPtr<ZaDbMText>& rate,
                                            ZaDbDimStyleTableRecord* style);
  /// Lays label, value and rate side by side on the engine's text place
  /// (moving its text position, setting its label and rate positions) and
  /// appends the inspection frame: top and bottom lines, separators and
  /// round (0x01) or pointed (0x02) ends; without a shape, the box of a
  /// negative DIMGAP.
  void makeInspectionFrame(ZaDbDimStyleTableRecord* style, ZaRecomputorEngine* engine, ZaDimEntityArray& ents) const;
  /// The inspection frame, then the value, label and rate texts (each
  /// that exists) where the frame put them, along the engine's text
  /// direction; the engine's text position is left as it was.
  void appendInspectionTexts(ZaDbDimStyleTableRecord* style, ZaRecomputorEngine& engine, ZaDbMText* text,
                             ZaDbMText* label, ZaDbMText* rate, ZaDimEntityArray& ents) const;
  /// A lower text (the part after "\X") begins with the paragraph
  /// alignment code of DIMTOLJ ("\A1;" for 1); DIMTOLJ 0 adds nothing.
  void alignLowerText(ZaDbMText* lower, ZaDbDimStyleTableRecord* style) const;
  /// A dimension-line segment with the dimension line's look.
  ZaSmartPtr<ZaDbEntity> makeDimLine(const ZaGePoint3d& start, const ZaGePoint3d& end,
                                     ZaDbDimStyleTableRecord* style) const;
  /// Appends four dimension-line segments around `text` (its size plus
  /// the gap on every side) when DIMGAP is negative; nothing otherwise.
  void buildBoundaryBox(ZaDbDimStyleTableRecord* style, const ZaDbMText* text, ZaDimEntityArray& ents) const;
  /// A dimension-line arc about `center` from `start` to `end` (radians,
  /// as given).
  ZaSmartPtr<ZaDbEntity> makeDimArc(const ZaGePoint3d& center, double radius, double start, double end,
                                    ZaDbDimStyleTableRecord* style) const;
  /// Appends the point entities of the definition points.
  void appendDefPoint(const ZaGePoint3d& position, ZaDimEntityArray& ents) const;

  double m_measurement = 0.0;
  ZaString m_dimensionText;
  ZaDbObjectId m_linetypeId;
  double m_linetypeScale = 0.0;
  ZaDb::LineWeight m_lineWeight = ZaDb::LineWeight(0);
  ZaCmTransparency m_transparency;
  ZaGeVector3d m_normal;
  ZaGePoint3d m_defPoint;
  bool m_userDefTextPos = false;
  ZaGePoint3d m_textPosition;
  double m_horizontalRotation = 0.0;
  double m_textRotation = 0.0;
  ZaDbDatabase* m_database = nullptr;
  double m_dimlfac = 0.0;
  bool m_dimtaln = false;
  int m_textLineSpacingStyle = 0;
  double m_textLineSpacingFactor = 0.0;
  int m_textAttachment = 0;
  std::int16_t m_bgrndTxtFlags = 0;
  ZaCmColor m_bgrndTxtColor;
  bool m_extLineFixLenEnable = false;
  double m_extLineFixLen = 0.0;
  ZaDbObjectId m_dimLinetype;
  ZaDbObjectId m_dimExt1Linetype;
  ZaDbObjectId m_dimExt2Linetype;
  bool m_arrowFirstIsFlipped = false;
  bool m_arrowSecondIsFlipped = false;
  bool m_inspection = false;
  int m_inspectionFrame = 0;
  ZaString m_inspectionLabel;
  ZaString m_inspectionRate;
  bool m_hasContextData = false;
  bool m_useDimLineIndex = false;
  double m_textDefinedWidth = 0.0;
  double m_textDefinedHeight = 0.0;

 private:
  ZaSmartPtr<ZaDbEntity> extLine(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDbDimStyleTableRecord* style,
                                 double extra, const ZaGeVector3d& fallback, double angle);
};

/// The entity's dimension-line number, -1 when it carries none.
int dimLineIndex(const ZaDbEntity* ent);
/// Clears the entity's dimension-line number.
void removeDimLineIndex(ZaDbEntity* ent);
