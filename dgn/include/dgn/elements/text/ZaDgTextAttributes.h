// The text attributes of DGN texts and text nodes: the packed attribute
// linkage of primary id 0x80D4 (`CDGAttribText`), its unpacked form
// (`TextExtendedFeatures`) and the annotation scale linkage (0x56F3).
//
// A text attribute linkage with the underline and a 0.5 offset:
//   D4 80 .. ..   header word (primary id 0x80D4, size)
//   04 00         primary flags: underline
//   00 00         reserved word (kept)
//   00 00 00 00   extended flags
//   00 .. E0 3F   underline offset 0.5
//   then zeros up to the size the header states.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgLinkageData.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace ZaDgTextLinkageIds {
constexpr std::uint16_t kTextAttributes = 0x80D4;
constexpr std::uint16_t kAnnotationScale = 0x56F3;
constexpr std::uint16_t kWhiteSpace = 0x56D3;
constexpr std::uint16_t kIndentation = 0x5810;
}  // namespace ZaDgTextLinkageIds

/// The packed text attributes as stored: two flag words and the optional
/// fields each flag enables. Every setter with side effects behaves as its
/// comment says; the plain fields are public for the filers.
class CDGAttribText {
 public:
  enum Primary : std::uint16_t {
    kInterchar = 0x0001,
    kFixedWidth = 0x0002,
    kUnderline = 0x0004,
    kSlant = 0x0008,
    kVertical = 0x0010,
    kRightToLeft = 0x0020,
    kOffset = 0x0100,
    kCodepage = 0x0200,
    kShxBigFont = 0x0400,
    kBackground = 0x0800,
    kSubscript = 0x1000,
    kSuperscript = 0x2000,
    kTextStyle = 0x8000,
  };
  enum Extended : std::uint32_t {
    kOverline = 0x00000001,
    kBold = 0x00008000,
    kUnderlineStyle = 0x00010000,
    kOverlineStyle = 0x00020000,
    kStyleOverrides = 0x00040000,
    kWordWrap = 0x00080000,
    kFullJustification = 0x00100000,
    kColor = 0x00200000,
    kZevuInterchar = 0x00400000,
    kBackwards = 0x02000000,
    kUpsideDown = 0x04000000,
  };

  bool primary(std::uint16_t bit) const { return (m_primary & bit) != 0; }
  bool extended(std::uint32_t bit) const { return (m_extended & bit) != 0; }
  void setPrimary(std::uint16_t bit, bool on) { m_primary = std::uint16_t(on ? m_primary | bit : m_primary & ~bit); }
  void setExtended(std::uint32_t bit, bool on) { m_extended = on ? m_extended | bit : m_extended & ~bit; }

  // The flags by name: getters answer the bit, setters switch it alone
  // (those that reset what their flag guards are declared below).
#define ZA_DG_ATTRIB_FLAG(Get, Set, Word, Upper, Bit)                                              \
  bool Get() const { return Word(Bit); }                                                           \
  ZaResult Set(bool on) {                                                                          \
    set##Upper(Bit, on);                                                                           \
    return eOk;                                                                                    \
  }
#define ZA_DG_ATTRIB_FLAGS(X)                                                                      \
  X(IsInterchar, SetInterchar, primary, Primary, kInterchar)                                       \
  X(IsFixedWidthSpacing, SetFixedWidthSpacing, primary, Primary, kFixedWidth)                      \
  X(IsSlant, SetSlantFlag, primary, Primary, kSlant)                                               \
  X(IsVertical, SetVertical, primary, Primary, kVertical)                                          \
  X(IsRightToLeft, SetRightToLeft, primary, Primary, kRightToLeft)                                 \
  X(IsSubscript, SetSubscript, primary, Primary, kSubscript)                                       \
  X(IsSuperscript, SetSuperscript, primary, Primary, kSuperscript)                                 \
  X(HasTextStyle, setTextStyle, primary, Primary, kTextStyle)                                      \
  X(HasShxBigFont, SetShxBigFontOn, primary, Primary, kShxBigFont)                                 \
  X(HasOffset, SetOffsetOn, primary, Primary, kOffset)                                             \
  X(IsBold, SetBold, extended, Extended, kBold)                                                    \
  X(IsWordWrapTextNode, SetWordWrapTextNode, extended, Extended, kWordWrap)                        \
  X(IsFullJustification, SetFullJustification, extended, Extended, kFullJustification)             \
  X(HasColor, SetColorOn, extended, Extended, kColor)                                              \
  X(IsZevuIntercharSpacing, SetZevuIntercharSpacing, extended, Extended, kZevuInterchar)           \
  X(IsBackwards, SetBackwards, extended, Extended, kBackwards)                                     \
  X(IsUpsidedown, SetUpsidedown, extended, Extended, kUpsideDown)                                  \
  X(IsStyleOverrides, SetStyleOverrides, extended, Extended, kStyleOverrides)
  ZA_DG_ATTRIB_FLAGS(ZA_DG_ATTRIB_FLAG)
#undef ZA_DG_ATTRIB_FLAG
  bool IsUnderlined() const { return primary(kUnderline); }
  bool IsOverlined() const { return extended(kOverline); }
  bool IsCodepagePresented() const { return primary(kCodepage); }
  bool IsBackgroundPresented() const { return primary(kBackground); }
  bool HasUnderlineStyle() const { return extended(kUnderlineStyle); }
  bool HasOverlineStyle() const { return extended(kOverlineStyle); }

  // The values by name: stored as given, no flag touched.
#define ZA_DG_ATTRIB_VALUE(Type, Get, Set, member)                                                 \
  Type Get() const { return member; }                                                              \
  ZaResult Set(Type v) {                                                                           \
    member = v;                                                                                    \
    return eOk;                                                                                    \
  }
#define ZA_DG_ATTRIB_VALUES(X)                                                                     \
  X(double, GetUnderlineOffset, SetUnderlineOffset, m_underlineOffset)                             \
  X(double, GetOverlineOffset, SetOverlineOffset, m_overlineOffset)                                \
  X(double, GetSlantAngle, SetSlantAngle, m_slant)                                                 \
  X(std::uint32_t, GetBackgroundFillColor, SetBackgroundFillColor, m_bgFill)                       \
  X(std::uint32_t, GetBackgroundBorderColor, SetBackgroundBorderColor, m_bgColor)                  \
  X(std::uint32_t, GetBackgroundBorderStyle, SetBackgroundBorderStyle, m_bgStyle)                  \
  X(std::uint32_t, GetBackgroundBorderWeight, SetBackgroundBorderWeight, m_bgWeight)               \
  X(double, GetBackgroundBorderX, SetBackgroundBorderX, m_bgBorderX)                               \
  X(double, GetBackgroundBorderY, SetBackgroundBorderY, m_bgBorderY)                               \
  X(std::uint32_t, GetTextStyle, SetTextStyle, m_textStyle)                                        \
  X(std::uint32_t, GetUnderlineColor, SetUnderlineColor, m_ulColor)                                \
  X(std::uint32_t, GetUnderlineStyle, SetUnderlineStyle, m_ulStyle)                                \
  X(std::uint32_t, GetUnderlineWeight, SetUnderlineWeight, m_ulWeight)                             \
  X(std::uint32_t, GetOverlineColor, SetOverlineColor, m_olColor)                                  \
  X(std::uint32_t, GetOverlineStyle, SetOverlineStyle, m_olStyle)                                  \
  X(std::uint32_t, GetOverlineWeight, SetOverlineWeight, m_olWeight)                               \
  X(std::uint32_t, GetColor, SetColor, m_color)                                                    \
  X(std::uint32_t, GetStyleOverridesLow, SetStyleOverridesLow, m_overridesLow)                     \
  X(std::uint32_t, GetStyleOverridesHi, SetStyleOverridesHi, m_overridesHi)                        \
  X(std::uint32_t, getShxBigFontEntryId, setShxBigFontEntryId, m_shxBigFont)                       \
  X(ZaGePoint2d, getOffset, setOffset, m_offset)
  ZA_DG_ATTRIB_VALUES(ZA_DG_ATTRIB_VALUE)
#undef ZA_DG_ATTRIB_VALUE
  double GetIntercharSpacing() const { return m_interchar; }
  double getWordWrapTextNodeLength() const { return m_wordWrap; }
  void setWordWrapTextNodeLength(double length) { m_wordWrap = length; }

  /// The lengths by `s`: the spacing (unless AutoCAD-style, a factor),
  /// the border, both line offsets, the offset and the word-wrap length.
  /// eInvalidInput (nothing changed) at or below 0.
  ZaResult Scale(double s) { return Scale(s, s); }
  /// `sx` along the baseline (spacing, border x, offset x), `sy` across
  /// (border y, line offsets, offset y, word-wrap length); eInvalidInput
  /// (nothing changed) when either is at or below 0.
  ZaResult Scale(double sx, double sy);

  /// eInvalidInput (nothing changed) below 0; 0 clears the flag and keeps
  /// the stored value; another value sets both.
  ZaResult SetIntercharSpacing(double spacing);
  /// Both reset the offset, either way.
  void SetUnderlined(bool on);
  void SetOverlined(bool on);
  /// Resets the six background values, either way.
  void SetBackgroundPresented(bool on);
  /// Reset that line's colour, style and weight, either way.
  void SetUnderlineStyleOn(bool on);
  void SetOverlineStyleOn(bool on);
  /// 0 clears the flag and stores 1251.
  void SetCodepage(std::uint32_t codepage);
  std::uint32_t GetCodepage() const { return primary(kCodepage) ? m_codepage : 0; }
  std::uint8_t GetLineBreakCount() const { return std::uint8_t((m_extended >> 7) & 0xFF); }
  void SetLineBreakCount(std::uint8_t count) { m_extended = (m_extended & ~0x7F80u) | (std::uint32_t(count) << 7); }
  std::uint8_t getLineSpacingType() const { return std::uint8_t((m_extended >> 23) & 3); }
  void setLineSpacingType(std::uint8_t type) { m_extended = (m_extended & ~0x01800000u) | ((type & 3u) << 23); }
  /// The stacked fraction fields of the extended word (two bits each).
  std::uint8_t fractionBits(int shift) const { return std::uint8_t((m_extended >> shift) & 3); }
  void setFractionBits(int shift, std::uint8_t v) { m_extended = (m_extended & ~(3u << shift)) | ((v & 3u) << shift); }

  /// Reads a whole stored record (header word included). The fields read
  /// before the data ran out keep their new values, later ones their old;
  /// eEndOfFile then. Fewer than 4 bytes: eEndOfFile, nothing changed.
  ZaResult read(const std::uint8_t* data, std::uint32_t size);
  /// The whole record: header word, fields, the bytes read after them,
  /// zeros to the size the header can state.
  void write(ZaBinaryData& out) const;
  /// `read` of the first 0x80D4 record; eKeyNotFound without one.
  ZaResult readLinkageData(const ZaDgLinkageData& linkages);
  /// Replaces (or adds) the first 0x80D4 record; with both flag words 0
  /// removes it instead.
  void writeLinkageData(ZaDgLinkageData& linkages) const;

  std::uint32_t m_header = 0;
  std::uint16_t m_primary = 0;
  std::uint16_t m_reserved = 0;
  std::uint32_t m_extended = 0;
  double m_interchar = 0.0;
  double m_slant = 0.0;
  std::uint32_t m_codepage = 1251;
  std::uint32_t m_textStyle = 0xFFFFFFFFu;
  std::uint32_t m_bgFill = 0, m_bgColor = 0, m_bgStyle = 0, m_bgWeight = 0;
  double m_bgBorderX = 0.0, m_bgBorderY = 0.0;
  double m_wordWrap = 0.0;
  double m_underlineOffset = 0.0;
  std::uint32_t m_ulColor = 0, m_ulStyle = 0, m_ulWeight = 0;
  double m_overlineOffset = 0.0;
  std::uint32_t m_olColor = 0, m_olStyle = 0, m_olWeight = 0;
  std::uint32_t m_color = 0;
  std::uint32_t m_overridesHi = 0, m_overridesLow = 0;
  std::uint32_t m_shxBigFont = 0;
  ZaGePoint2d m_offset{0.0, 0.0};
  /// The bytes stored after the fields, within the size the header states
  /// (padding, or data of writers that store more).
  ZaBinaryData m_trailing;
};

/// The unpacked text properties every accessor of a text or text node
/// works on; all false or 0 except the text style (0xFFFFFFFF).
struct TextExtendedFeatures {
  bool interchar = false, fixedWidth = false, underline = false, slant = false, vertical = false;
  bool rightToLeft = false, reverseMultiline = false, kerning = false, lineOffset = false;
  bool codepageFlag = false, shxBigFontFlag = false, background = false, subscript = false;
  bool superscript = false, extendedText = false, textStyleFlag = false, overline = false, bold = false;
  bool underlineStyle = false, overlineStyle = false, styleOverrides = false, wordWrapNode = false;
  bool fullJustification = false, colorFlag = false, zevuInterchar = false, backwards = false;
  bool upsideDown = false, zevuFitted = false;
  std::uint8_t fractionAlignment = 0, fractionSection = 0, fractionType = 0, lineSpacingType = 0;
  double charSpacing = 0.0, slantAngle = 0.0, underlineSpacing = 0.0;
  ZaGePoint2d offset{0.0, 0.0};
  std::uint32_t codepage = 0, shxBigFont = 0;
  std::uint32_t bgColor = 0, bgStyle = 0, bgWeight = 0;
  ZaGePoint2d bgBorder{0.0, 0.0};
  std::uint32_t bgFill = 0;
  double overlineSpacing = 0.0;
  std::uint32_t textStyle = 0xFFFFFFFFu;
  std::uint32_t ulColor = 0, ulStyle = 0, ulWeight = 0;
  std::uint32_t olColor = 0, olStyle = 0, olWeight = 0;
  double wordWrapLength = 0.0;
  std::uint32_t overrides1 = 0, overrides2 = 0;
  std::uint32_t color = 0;
  std::uint8_t lineBreakCount = 0;
};

/// Attributes to features: every value with a stored place; the flags that
/// have none (reverse multiline, kerning, extended text, fitted) keep
/// theirs, and the word-wrap length unless `node` (a text node's own).
void zadgFeaturesFromAttributes(const CDGAttribText& a, TextExtendedFeatures& f, bool node = false);
/// Features to attributes, each flag switched before the values it resets.
/// A text node's inter-character flag follows its spacing alone, and its
/// word-wrap length is written last.
void zadgAttributesFromFeatures(const TextExtendedFeatures& f, CDGAttribText& a, bool node = false);

/// The length-valued features by `along` (spacing, background border x,
/// line offset x) and `across` the baseline (underline and overline
/// spacing, border y, offset y, word-wrap length). AutoCAD-style spacing
/// is a factor and stays; no factor above 0 changes nothing, as the stored
/// attributes refuse it.
void zadgScaleTextFeatures(TextExtendedFeatures& f, double along, double across);

/// The annotation scale of the first 0x56F3 linkage; false (nothing set)
/// without one or when it is shorter than 24 bytes.
bool zadgReadAnnotationScale(const ZaDgLinkageData& linkages, double& scale);
/// Removes every 0x56F3 linkage and, with `use`, adds one holding `scale`
/// (the first one's other fields kept); ZaError(eNotInitializedYet) when a
/// new one is needed while its class is not registered.
void zadgWriteAnnotationScale(ZaDgLinkageData& linkages, bool use, double scale);
