// The sheet of a model: paper name, size, margins, offset and rotation of
// the drawing sheet, its annotation scale, sheet number and units, with
// the flags telling which of the sheet linkages a save must rewrite. The
// values stand in the model's coordinates, as its elements do.
#pragma once

#include <cstdint>

#include "dgn/models/ZaDgModel.h"
#include "runtime/text/ZaString.h"

class ZaDgModelSheetInfo {
 public:
  bool getSheetModifiedFlag() const { return m_sheetModified; }
  bool getScaleModifiedFlag() const { return m_scaleModified; }
  bool getExtensionModifiedFlag() const { return m_extensionModified; }
  void resetModifiedFlags() { m_sheetModified = m_scaleModified = m_extensionModified = false; }

  bool getDrawBorderFlag() const { return m_drawBorder; }
  bool getDrawMarginsFlag() const { return m_drawMargins; }
  double getSheetXOffset() const { return m_xOffset; }
  double getSheetYOffset() const { return m_yOffset; }
  double getSheetRotationAngle() const { return m_rotation; }
  double getSheetWidth() const { return m_width; }
  double getSheetHeight() const { return m_height; }
  double getSheetTopMargin() const { return m_top; }
  double getSheetLeftMargin() const { return m_left; }
  double getSheetBottomMargin() const { return m_bottom; }
  double getSheetRightMargin() const { return m_right; }
  double getAnnotationScale() const { return m_annotationScale; }
  std::uint32_t getSheetNumber() const { return m_sheetNumber; }
  const ZaString& getPaperName() const { return m_paperName; }
  const Dgn8::MeasureUnit& getSheetUnits() const { return m_units; }

  void setDrawBorderFlag(bool on) { m_drawBorder = on, m_sheetModified = true; }
  void setDrawMarginsFlag(bool on) { m_drawMargins = on, m_sheetModified = true; }
  void setSheetXOffset(double v) { m_xOffset = v, m_sheetModified = true; }
  void setSheetYOffset(double v) { m_yOffset = v, m_sheetModified = true; }
  void setSheetRotationAngle(double v) { m_rotation = v, m_sheetModified = true; }
  /// A width or height of 1e-10 or less changes nothing.
  void setSheetWidth(double v) { setPositive(m_width, v); }
  void setSheetHeight(double v) { setPositive(m_height, v); }
  /// A negative margin changes nothing.
  void setSheetTopMargin(double v) { setMargin(m_top, v); }
  void setSheetLeftMargin(double v) { setMargin(m_left, v); }
  void setSheetBottomMargin(double v) { setMargin(m_bottom, v); }
  void setSheetRightMargin(double v) { setMargin(m_right, v); }
  /// A scale of 1e-10 or less changes nothing.
  void setAnnotationScale(double v);
  void setSheetNumber(std::uint32_t n) { m_sheetNumber = n, m_extensionModified = true; }
  void setPaperName(const ZaString& name) { m_paperName = name; }
  void setSheetUnits(const Dgn8::MeasureUnit& units) { m_units = units; }
  /// Offsets, size and margins times `factor`.
  void scale(double factor);
  /// The size and margins of a paper standard (1 "ANSI A" to 21 "ISO A4",
  /// in meters), or the name "CUSTOM" alone for 0; above 21 nothing.
  void setPaperStandard(std::uint32_t code);

 private:
  void setPositive(double& field, double v);
  void setMargin(double& field, double v);

  bool m_sheetModified = false, m_scaleModified = false, m_extensionModified = false;
  bool m_drawBorder = false, m_drawMargins = false;
  double m_xOffset = 0.0, m_yOffset = 0.0, m_rotation = 0.0;
  double m_width = 297.0, m_height = 210.0;
  double m_top = 0.0, m_left = 0.0, m_bottom = 0.0, m_right = 0.0;
  double m_annotationScale = 1.0;
  std::uint32_t m_sheetNumber = 0;
  ZaString m_paperName;
  Dgn8::MeasureUnit m_units{1, 2, 1000.0, 1.0, ZaString(L"mm")};
};

/// The sheet of a model as its sheet linkages and paper-name string
/// linkage give it (the defaults where a linkage is missing or short).
ZaDgModelSheetInfo zadgReadSheetInfo(const ZaDgModel& model);
