// The properties of a DGN text style: the 192-byte block that text style
// records and the design-file header carry, and the record implementation
// behind every text style (entry id, name, current and saved data, the
// copy of inherited values from the parent chain).
//
// Bytes to objects: a record's fields 01000000 00000000, then the block
// (font number first, its override word at byte 160 of the block), then
// 0300 "Std" and zero bytes to the next multiple of 8, give style 1 named
// "Std".
#pragma once

#include <cstdint>
#include <string>

#include "dgn/database/ZaDgTable.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaDgRecordReader;
class ZaDgRecordWriter;
class ZaGeMatrix3d;

/// Line style, weight and colour of a text decoration.
struct ZaDgTextSymbology {
  std::int32_t style = 0;
  std::int32_t weight = 1;
  std::int32_t color = 0;
};

/// The block, field by field in stored order.
struct ZaDgTextStyleData {
  static constexpr std::uint32_t kSize = 192;
  std::uint32_t fontEntryId = 0;
  std::uint32_t shxBigFontId = 0;
  double textWidth = 0, textHeight = 0, slant = 0, lineSpacing = 0, interCharSpacing = 0;
  double underlineOffset = 0, overlineOffset = 0, reserved64 = 0;
  ZaGePoint2d lineOffset;
  std::uint16_t justification = 0, nodeJustification = 0, lineLength = 0, textDirection = 0;
  ZaDgTextSymbology backgroundSymbology;
  std::uint32_t backgroundFillColor = 0;
  ZaGePoint2d backgroundBorder;
  ZaDgTextSymbology underlineSymbology;
  ZaDgTextSymbology overlineSymbology;
  std::uint32_t parentTextStyleId = 0;
  std::uint32_t flags = 0;
  std::uint64_t overrideFlags = 0;
  std::uint32_t color = 0;
  std::uint32_t reserved172[3] = {};
  double reserved184 = 0;

  /// Reads the 192 bytes; past the end the reader throws ZaError(eEndOfFile).
  void dgnInFields(ZaDgRecordReader& in);
  void dgnOutFields(ZaDgRecordWriter& out) const;
};

/// Style flag bits of `ZaDgTextStyleData::flags`.
namespace ZaDgTextStyleFlags {
enum : std::uint32_t {
  kUnderline = 0x1, kOverline = 0x2, kItalics = 0x4, kBold = 0x8, kSuperscript = 0x10, kSubscript = 0x20,
  kBackground = 0x40, kOverlineStyle = 0x80, kUnderlineStyle = 0x100, kFixedSpacing = 0x200, kFractions = 0x400,
  kColor = 0x800, kZevuInterCharSpacing = 0x1000, kFullJustification = 0x2000, kLineSpacingType = 0xC000,
  kZevuShapeFile = 0x10000
};
}  // namespace ZaDgTextStyleFlags

/// The record of a text style (type 95, subtype 3).
class CDGTextStyle : public ZaDgTableRecordImpl {
 public:
  CDGTextStyle();
  ZaString getName() const override { return m_name; }
  /// Renames; the owning table's name index follows.
  void setName(const ZaString& name) override;
  std::uint32_t getEntryId() const override { return m_entryId; }
  void setEntryId(std::uint32_t id) override { m_entryId = id; }
  /// Entry id, referenced style, the block, the name (a length beyond the
  /// fixed part is cut to it); the padding to the end of the fixed part is
  /// kept and written back.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  /// The same; a record not read from a file pads with zeros to a
  /// multiple of 8.
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  const ZaDgTextStyleData& data() const { return m_data; }
  ZaDgTextStyleData& data() { return m_data; }
  std::uint32_t referencedStyleEntryId() const { return m_referencedStyleEntryId; }

  // Accessors of the current data; the colour setters refuse indices above
  // 255, some setters mark the decoration style flags.
  std::uint32_t GetFontID() const { return m_data.fontEntryId; }
  void SetFontID(std::uint32_t v) { m_data.fontEntryId = v; }
  std::uint32_t GetShxBigFontID() const { return m_data.shxBigFontId; }
  void SetShxBigFontID(std::uint32_t v) { m_data.shxBigFontId = v; }
  double GetTextWidth() const { return m_data.textWidth; }
  void SetTextWidth(double v) { m_data.textWidth = v; }
  double GetTextHeight() const { return m_data.textHeight; }
  void SetTextHeight(double v) { m_data.textHeight = v; }
  double GetSlant() const { return m_data.slant; }
  void SetSlant(double v) { m_data.slant = v; }
  double GetLineSpacing() const { return m_data.lineSpacing; }
  void SetLineSpacing(double v) { m_data.lineSpacing = v; }
  double GetIntercharSpacing() const { return m_data.interCharSpacing; }
  void SetIntercharSpacing(double v) { m_data.interCharSpacing = v; }
  double GetUnderlineOffset() const { return m_data.underlineOffset; }
  void SetUnderlineOffset(double v) { m_data.underlineOffset = v; }
  double GetOverlineOffset() const { return m_data.overlineOffset; }
  void SetOverlineOffset(double v) {
    m_data.overlineOffset = v;
    m_data.flags |= ZaDgTextStyleFlags::kOverlineStyle;
  }
  ZaGePoint2d GetLineOffset() const { return m_data.lineOffset; }
  void SetLineOffset(const ZaGePoint2d& v) { m_data.lineOffset = v; }
  std::uint32_t GetJustification() const { return m_data.justification; }
  void SetJustification(std::uint32_t v) { m_data.justification = std::uint16_t(v); }
  std::uint32_t GetTextNodeJustification() const { return m_data.nodeJustification; }
  void SetTextNodeJustification(std::uint32_t v) { m_data.nodeJustification = std::uint16_t(v); }
  std::uint32_t GetLineLength() const { return m_data.lineLength; }
  void SetLineLength(std::uint32_t v) { m_data.lineLength = std::uint16_t(v); }
  std::uint32_t GetTextDirection() const { return m_data.textDirection; }
  void SetTextDirection(std::uint32_t v) { m_data.textDirection = std::uint16_t(v); }
  std::uint32_t GetParentTextStyleID() const { return m_data.parentTextStyleId; }
  void SetParentTextStyleID(std::uint32_t v) { m_data.parentTextStyleId = v; }
  std::uint32_t GetColor() const { return m_data.color; }
  void SetColor(std::uint32_t v) { m_data.color = v; }
  std::uint32_t GetBackgroundLineStyleID() const { return std::uint32_t(m_data.backgroundSymbology.style); }
  void SetBackgroundLineStyleID(std::uint32_t v) { m_data.backgroundSymbology.style = std::int32_t(v); }
  std::uint32_t GetBackgroundLineWeight() const { return std::uint32_t(m_data.backgroundSymbology.weight); }
  void SetBackgroundLineWeight(std::uint32_t v) { m_data.backgroundSymbology.weight = std::int32_t(v); }
  std::uint32_t GetBackgroundLineColor() const { return std::uint32_t(m_data.backgroundSymbology.color); }
  void SetBackgroundLineColor(std::uint32_t v) {
    if (v <= 255) m_data.backgroundSymbology.color = std::int32_t(v);
  }
  std::uint32_t GetBackgroundFillColor() const { return m_data.backgroundFillColor; }
  void SetBackgroundFillColor(std::uint32_t v) {
    if (v <= 255) m_data.backgroundFillColor = v;
  }
  ZaGePoint2d GetBackgroundBorder() const { return m_data.backgroundBorder; }
  void SetBackgroundBorder(const ZaGePoint2d& v) { m_data.backgroundBorder = v; }
  std::uint32_t GetUnderlineLineStyleID() const { return std::uint32_t(m_data.underlineSymbology.style); }
  void SetUnderlineLineStyleID(std::uint32_t v) {
    m_data.underlineSymbology.style = std::int32_t(v);
    m_data.flags |= ZaDgTextStyleFlags::kUnderlineStyle;
  }
  std::uint32_t GetUnderlineLineWeight() const { return std::uint32_t(m_data.underlineSymbology.weight); }
  void SetUnderlineLineWeight(std::uint32_t v) {
    m_data.underlineSymbology.weight = std::int32_t(v);
    m_data.flags |= ZaDgTextStyleFlags::kUnderlineStyle;
  }
  std::uint32_t GetUnderlineLineColor() const { return std::uint32_t(m_data.underlineSymbology.color); }
  void SetUnderlineLineColor(std::uint32_t v) {
    if (v > 255) return;
    m_data.underlineSymbology.color = std::int32_t(v);
    m_data.flags |= ZaDgTextStyleFlags::kUnderlineStyle;
  }
  std::uint32_t GetOverlineLineStyleID() const { return std::uint32_t(m_data.overlineSymbology.style); }
  void SetOverlineLineStyleID(std::uint32_t v) { m_data.overlineSymbology.style = std::int32_t(v); }
  std::uint32_t GetOverlineLineWeight() const { return std::uint32_t(m_data.overlineSymbology.weight); }
  void SetOverlineLineWeight(std::uint32_t v) {
    m_data.overlineSymbology.weight = std::int32_t(v);
    m_data.flags |= ZaDgTextStyleFlags::kOverlineStyle;
  }
  std::uint32_t GetOverlineLineColor() const { return std::uint32_t(m_data.overlineSymbology.color); }
  void SetOverlineLineColor(std::uint32_t v) {
    if (v <= 255) m_data.overlineSymbology.color = std::int32_t(v);
  }

  /// Lengths times the factor (line spacing not for type 3, intercharacter
  /// spacing not with flag bit 12).
  void Scale(double factor, bool unused = false);
  /// Widths by the X axis length, heights by the Y axis length.
  void transformBy(const ZaGeMatrix3d& matrix);
  void saveStyleData();
  void restoreStyleData();
  /// Copies into the current data every property the style does not
  /// override from its parent chain (whose own inherited values are filled
  /// first), marking each copied property overridden. A chain that comes
  /// back to a style already being updated stops there.
  void updateByParentData();

 private:
  friend class ZaDgTextStyleInheritance;
  ZaRxObject* styleDatabase() const;
  void copyFromParent(const CDGTextStyle& parent);

  std::uint32_t m_entryId = 0;
  std::uint32_t m_referencedStyleEntryId = 0;
  ZaDgTextStyleData m_data;
  ZaString m_name;
  std::string m_nameBytes;
  ZaBinaryData m_padding;
  bool m_paddingRead = false;
  bool m_saved = false;
  bool m_updatePermitted = true;
  ZaDgTextStyleData m_savedData;
};
