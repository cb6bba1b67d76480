// What a print style makes of one element: the output overrides of the
// print-style sections that matched it and an optional replacement of its
// text, kept on the element while it is drawn.
#pragma once

#include <cstdint>

#include "runtime/text/ZaString.h"

namespace ZaDgPs {
/// Print-style fill, line end and line join codes, in the numbering of the
/// drawing plot-style record; 73, 4 and 5 keep the element's own.
enum DgFillStyle : std::int32_t {};
enum DgLineEndStyle : std::int32_t {};
enum DgLineJoinStyle : std::int32_t {};
}  // namespace ZaDgPs

/// Type 0 a DGN colour index, 1 RGB (red in the low byte), 2 the grey of
/// the element's own colour.
struct ZaDgPlotStyleSectionOutputColor {
  std::uint32_t type = 0;
  std::uint32_t index = 0;
  std::uint32_t rgb = 0;
};

/// Type 0 a DGN weight index, 1 a width in millimetres, 2 in inches.
struct ZaDgPlotStyleSectionOutputLineWeight {
  std::uint32_t type = 0;
  std::uint32_t weight = 0;
  double width = 0.0;
};

/// A one-character name "0" to "7" stands for that DGN line code.
struct ZaDgPlotStyleSectionOutputLineStyle {
  ZaString name;
  double scale = 1.0;
  std::uint8_t flag = 0;
};

struct ZaDgPlotStyleSectionOutputMacro {
  ZaString first;
  ZaString second;
};

/// The output overrides of print-style sections: each typed setter stores
/// its value and raises its use flag.
class ZaDgPsPlotStyleSectionOutputData {
 public:
  enum ZaDgPlotStyleFillStatus : std::int32_t { kNotFilled = 0, kFilled = 1 };

  /// True when neither the don't-plot flag nor a use flag (the basic
  /// macro's aside) is set.
  bool isEmpty() const;
  /// Back to the values of a new record.
  void clearData() { *this = ZaDgPsPlotStyleSectionOutputData(); }

  bool getDontPlotFlag() const { return m_dontPlot; }
  void setDontPlotFlag(bool on) { m_dontPlot = on; }
  bool getUsePriorityFlag() const { return m_use[kPriority]; }
  void setUsePriorityFlag(bool on) { m_use[kPriority] = on; }
  bool getUseFillStatusFlag() const { return m_use[kFillStatus]; }
  void setUseFillStatusFlag(bool on) { m_use[kFillStatus] = on; }
  bool getUseColorFlag() const { return m_use[kColor]; }
  void setUseColorFlag(bool on) { m_use[kColor] = on; }
  bool getUseFillColorFlag() const { return m_use[kFillColor]; }
  void setUseFillColorFlag(bool on) { m_use[kFillColor] = on; }
  bool getUseScreeningFlag() const { return m_use[kScreening]; }
  void setUseScreeningFlag(bool on) { m_use[kScreening] = on; }
  bool getUseTransparencyFlag() const { return m_use[kTransparency]; }
  void setUseTransparencyFlag(bool on) { m_use[kTransparency] = on; }
  bool getUseFillPatternFlag() const { return m_use[kFillPattern]; }
  void setUseFillPatternFlag(bool on) { m_use[kFillPattern] = on; }
  bool getUseLineWidthFlag() const { return m_use[kLineWidth]; }
  void setUseLineWidthFlag(bool on) { m_use[kLineWidth] = on; }
  bool getUseLineStyleFlag() const { return m_use[kLineStyle]; }
  void setUseLineStyleFlag(bool on) { m_use[kLineStyle] = on; }
  bool getUseLineCapFlag() const { return m_use[kLineCap]; }
  void setUseLineCapFlag(bool on) { m_use[kLineCap] = on; }
  bool getUseLineJoinFlag() const { return m_use[kLineJoin]; }
  void setUseLineJoinFlag(bool on) { m_use[kLineJoin] = on; }
  bool getUseBasicMacroFlag() const { return m_use[kBasicMacro]; }
  void setUseBasicMacroFlag(bool on) { m_use[kBasicMacro] = on; }

  std::int32_t getPriority() const { return m_priority; }
  void setPriority(std::int32_t v) { m_priority = v, m_use[kPriority] = true; }
  ZaDgPlotStyleFillStatus getFillStatus() const { return m_fillStatus; }
  void setFillStatus(ZaDgPlotStyleFillStatus v) { m_fillStatus = v, m_use[kFillStatus] = true; }
  const ZaDgPlotStyleSectionOutputColor& getColor() const { return m_color; }
  void setColor(const ZaDgPlotStyleSectionOutputColor& v) { m_color = v, m_use[kColor] = true; }
  const ZaDgPlotStyleSectionOutputColor& getFillColor() const { return m_fillColor; }
  void setFillColor(const ZaDgPlotStyleSectionOutputColor& v) { m_fillColor = v, m_use[kFillColor] = true; }
  std::uint8_t getScreening() const { return m_screening; }
  void setScreening(std::uint8_t percent) { m_screening = percent, m_use[kScreening] = true; }
  std::uint8_t getTransparency() const { return m_transparency; }
  void setTransparency(std::uint8_t v) { m_transparency = v, m_use[kTransparency] = true; }
  ZaDgPs::DgFillStyle getFillPattern() const { return m_fillPattern; }
  void setFillPattern(ZaDgPs::DgFillStyle v) { m_fillPattern = v, m_use[kFillPattern] = true; }
  const ZaDgPlotStyleSectionOutputLineWeight& getLineWeight() const { return m_lineWeight; }
  void setLineWeight(const ZaDgPlotStyleSectionOutputLineWeight& v) { m_lineWeight = v, m_use[kLineWidth] = true; }
  const ZaDgPlotStyleSectionOutputLineStyle& getLineStyle() const { return m_lineStyle; }
  void setLineStyle(const ZaDgPlotStyleSectionOutputLineStyle& v) { m_lineStyle = v, m_use[kLineStyle] = true; }
  ZaDgPs::DgLineEndStyle getLineCaps() const { return m_lineCaps; }
  void setLineCaps(ZaDgPs::DgLineEndStyle v) { m_lineCaps = v, m_use[kLineCap] = true; }
  ZaDgPs::DgLineJoinStyle getLineJoin() const { return m_lineJoin; }
  void setLineJoin(ZaDgPs::DgLineJoinStyle v) { m_lineJoin = v, m_use[kLineJoin] = true; }
  const ZaDgPlotStyleSectionOutputMacro& getBasicMacro() const { return m_basicMacro; }
  void setBasicMacro(const ZaDgPlotStyleSectionOutputMacro& v) { m_basicMacro = v, m_use[kBasicMacro] = true; }

 private:
  enum Use : int {
    kPriority, kFillStatus, kColor, kFillColor, kScreening, kTransparency, kFillPattern,
    kLineWidth, kLineStyle, kLineCap, kLineJoin, kBasicMacro, kUseCount
  };

  bool m_dontPlot = false;
  bool m_use[kUseCount] = {};
  std::int32_t m_priority = 0;
  ZaDgPlotStyleFillStatus m_fillStatus = kNotFilled;
  ZaDgPlotStyleSectionOutputColor m_color;
  ZaDgPlotStyleSectionOutputColor m_fillColor;
  std::uint8_t m_screening = 0;
  std::uint8_t m_transparency = 0;
  ZaDgPs::DgFillStyle m_fillPattern = ZaDgPs::DgFillStyle(73);
  ZaDgPlotStyleSectionOutputLineWeight m_lineWeight;
  ZaDgPlotStyleSectionOutputLineStyle m_lineStyle;
  ZaDgPs::DgLineEndStyle m_lineCaps = ZaDgPs::DgLineEndStyle(4);
  ZaDgPs::DgLineJoinStyle m_lineJoin = ZaDgPs::DgLineJoinStyle(5);
  ZaDgPlotStyleSectionOutputMacro m_basicMacro;
};

/// One entry of an element's plot-style stack.
struct ZaDgPlotStyleData {
  ZaDgPsPlotStyleSectionOutputData outputData;
  ZaString replacementText;
  bool replaceText = false;

  /// True when the entry changes nothing: empty output data, no text and
  /// the flag clear.
  bool changesNothing() const { return outputData.isEmpty() && replacementText.isEmpty() && !replaceText; }
};
