// The two XAttribute kinds that carry text style data: the text style data
// XAttribute (handler 0x58010001: one style's properties, each stored only
// when it is not zero) and the default text style XAttribute (handler
// 0x586B0001: a whole text style record, the default style of a text style
// table).
//
// Bytes to objects: the payload 07000000 00000008 00000000 8000 0000 is
// style 7 with only its overline style flag set (presence bit 27: the
// format word 0x0080 and a reserved word).
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/xattributes/ZaDgXAttribute.h"

inline constexpr std::uint32_t kZaDgTextStyleDataHandlerId = 0x58010001u;
inline constexpr std::uint32_t kZaDgDefaultTextStyleHandlerId = 0x586B0001u;

// The plain fields of the text style data XAttribute: type, accessor name,
// member.
#define ZA_DG_TEXT_STYLE_XATTR_FIELDS(X)                                  \
  X(std::uint32_t, TextStyleIndex, m_textStyleIndex)                      \
  X(std::uint32_t, FontId, m_fontId)                                      \
  X(std::uint32_t, BigFontId, m_bigFontId)                                \
  X(double, TextWidth, m_textWidth)                                       \
  X(double, TextHeight, m_textHeight)                                     \
  X(double, SlantAngle, m_slantAngle)                                     \
  X(double, LineSpacing, m_lineSpacing)                                   \
  X(double, IntercharSpacing, m_intercharSpacing)                         \
  X(double, UnderlineOffset, m_underlineOffset)                           \
  X(double, OverlineOffset, m_overlineOffset)                             \
  X(std::uint32_t, CodePage, m_codePage)                                  \
  X(ZaGePoint2d, LineOffset, m_lineOffset)                                \
  X(std::uint32_t, TextNodeJustification, m_textNodeJustification)       \
  X(std::uint16_t, LineLength, m_lineLength)                              \
  X(bool, JapaneseFlag, m_japanese)                                       \
  X(bool, VerticalFlag, m_vertical)                                       \
  X(bool, RightToLeftFlag, m_rightToLeft)                                 \
  X(bool, BackwardsFlag, m_backwards)                                     \
  X(bool, UpsideDownFlag, m_upsideDown)                                   \
  X(std::uint32_t, BackgroundLineStyleEntryId, m_backgroundStyle)         \
  X(std::uint32_t, BackgroundLineWeight, m_backgroundWeight)              \
  X(std::uint32_t, BackgroundColorIndex, m_backgroundColor)               \
  X(std::uint32_t, BackgroundFillColorIndex, m_backgroundFillColor)       \
  X(ZaGePoint2d, BackgroundBorder, m_backgroundBorder)                    \
  X(std::uint32_t, UnderlineColorIndex, m_underlineColor)                 \
  X(std::uint32_t, UnderlineLineStyleEntryId, m_underlineStyle)           \
  X(std::uint32_t, UnderlineLineWeight, m_underlineWeight)                \
  X(std::uint32_t, OverlineColorIndex, m_overlineColor)                   \
  X(std::uint32_t, OverlineLineStyleEntryId, m_overlineStyle)             \
  X(std::uint32_t, OverlineLineWeight, m_overlineWeight)                  \
  X(std::uint32_t, TextColorIndex, m_textColor)                           \
  X(bool, UnderlineFlag, m_underline)                                     \
  X(bool, OverlineFlag, m_overline)                                       \
  X(bool, ItalicFlag, m_italic)                                           \
  X(bool, BoldFlag, m_bold)                                               \
  X(bool, BackgroundFlag, m_background)                                   \
  X(bool, OverlineStyleFlag, m_overlineStyleFlag)                         \
  X(bool, UnderlineStyleFlag, m_underlineStyleFlag)                       \
  X(bool, FixedSpacingFlag, m_fixedSpacing)                               \
  X(bool, FractionFlag, m_fraction)                                       \
  X(bool, TextColorFlag, m_textColorFlag)                                 \
  X(bool, ZEvuIntercharSpacingFlag, m_zevu)                               \
  X(bool, FullJustificationFlag, m_fullJustification)                     \
  X(std::uint32_t, LineSpacingType, m_lineSpacingType)

/// The properties of one text style beside an element.
class ZaDgTextStyleDataXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTextStyleDataXAttribute);
  std::uint32_t getHandlerId() const override { return kZaDgTextStyleDataHandlerId; }
#define ZA_DG_DECLARE_FIELD(Type, Name, member) \
  virtual Type get##Name() const = 0;          \
  virtual void set##Name(const Type& value) = 0;
  ZA_DG_TEXT_STYLE_XATTR_FIELDS(ZA_DG_DECLARE_FIELD)
#undef ZA_DG_DECLARE_FIELD
  /// The justification; setting it sets the margin flag for 3-5 and 9-11.
  virtual std::uint32_t getTextJustification() const = 0;
  virtual void setTextJustification(const std::uint32_t& value) = 0;
  /// Setting the margin flag maps the justification to or from its margin
  /// form (0-2 and 3-5, 12-14 and 9-11).
  virtual bool getMarginJustificationFlag() const = 0;
  virtual void setMarginJustificationFlag(bool on) = 0;
  /// Turning one of them on turns the other off.
  virtual bool getSuperScriptFlag() const = 0;
  virtual void setSuperScriptFlag(bool on) = 0;
  virtual bool getSubScriptFlag() const = 0;
  virtual void setSubScriptFlag(bool on) = 0;
  /// Copies the record's effective values (code page and full
  /// justification excepted); nothing for a null record.
  virtual void initFromTextStyle(const ZaDgTextStyleTableRecordPtr& style) = 0;
};

class ZaDgTextStyleDataXAttributeImpl : public ZaDgTextStyleDataXAttribute {
 public:
  /// The presence word: one bit per stored field, in stored order.
  enum ZaDgTextStyleXAttrDataFlags : std::uint32_t {
    kFontId = 0x00000001,
    kBigFontId = 0x00000002,
    kTextWidth = 0x00000004,
    kTextHeight = 0x00000008,
    kSlantAngle = 0x00000010,
    kLineSpacing = 0x00000020,
    kIntercharSpacing = 0x00000040,
    kUnderlineOffset = 0x00000080,
    kOverlineOffset = 0x00000100,
    kCodePage = 0x00000200,
    kLineOffset = 0x00000400,
    kTextNodeJustification = 0x00000800,
    kTextJustification = 0x00001000,
    kLineLength = 0x00002000,
    kTextDirection = 0x00004000,
    kBackgroundLineStyle = 0x00008000,
    kBackgroundLineWeight = 0x00010000,
    kBackgroundColor = 0x00020000,
    kBackgroundFillColor = 0x00040000,
    kBackgroundBorder = 0x00080000,
    kUnderlineLineStyle = 0x00100000,
    kUnderlineLineWeight = 0x00200000,
    kUnderlineColor = 0x00400000,
    kOverlineLineStyle = 0x00800000,
    kOverlineLineWeight = 0x01000000,
    kOverlineColor = 0x02000000,
    kTextFormat = 0x08000000,
    kTextColor = 0x20000000
  };
  /// The text format word: the fourteen format flags and, in bits 14-15,
  /// the line spacing type.
  enum ZaDgTextFormatXAttrFlags : std::uint16_t {
    kUnderline = 0x0001,
    kOverline = 0x0002,
    kItalic = 0x0004,
    kBold = 0x0008,
    kSuperscript = 0x0010,
    kSubscript = 0x0020,
    kBackground = 0x0040,
    kOverlineStyle = 0x0080,
    kUnderlineStyle = 0x0100,
    kFixedSpacing = 0x0200,
    kFraction = 0x0400,
    kTextColorFlag = 0x0800,
    kZEvuIntercharSpacing = 0x1000,
    kFullJustification = 0x2000,
    kLineSpacingTypeBits = 0xC000
  };
  /// Whether any bit of `flag` is set in `word`.
  static bool getStyleFlagBit(std::uint32_t word, ZaDgTextStyleXAttrDataFlags flag) { return (word & flag) != 0; }
  static void setStyleFlagBit(std::uint32_t& word, ZaDgTextStyleXAttrDataFlags flag, bool on) {
    word = on ? (word | flag) : (word & ~std::uint32_t(flag));
  }
  static bool getFormatFlagBit(std::uint16_t word, ZaDgTextFormatXAttrFlags flag) { return (word & flag) != 0; }
  static void setFormatFlagBit(std::uint16_t& word, ZaDgTextFormatXAttrFlags flag, bool on) {
    word = std::uint16_t(on ? (word | flag) : (word & ~flag));
  }
  /// The line spacing type of a format word (bits 14-15).
  static std::uint32_t getLineSpacingTypeData(std::uint16_t word) { return (word >> 14) & 3u; }
  /// Stores the low two bits of `type` in bits 14-15, keeping bits 0-13.
  static void setLineSpacingTypeData(std::uint16_t& word, const std::uint32_t& type) {
    word = std::uint16_t((word & 0x3FFFu) | ((type & 3u) << 14));
  }

  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  /// A payload shorter than its presence word demands throws
  /// ZaError(eEndOfFile); the fields read before stay.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
#define ZA_DG_DEFINE_FIELD(Type, Name, member)                 \
  Type get##Name() const override { return member; }           \
  void set##Name(const Type& value) override { member = value; }
  ZA_DG_TEXT_STYLE_XATTR_FIELDS(ZA_DG_DEFINE_FIELD)
#undef ZA_DG_DEFINE_FIELD
  std::uint32_t getTextJustification() const override { return m_textJustification; }
  void setTextJustification(const std::uint32_t& value) override;
  bool getMarginJustificationFlag() const override { return m_margin; }
  void setMarginJustificationFlag(bool on) override;
  bool getSuperScriptFlag() const override { return m_superscript; }
  void setSuperScriptFlag(bool on) override;
  bool getSubScriptFlag() const override { return m_subscript; }
  void setSubScriptFlag(bool on) override;
  void initFromTextStyle(const ZaDgTextStyleTableRecordPtr& style) override;

  /// The direction word (bits 1-5) and the format word (bits 0-13, the line
  /// spacing type in bits 14-15) of the flags, ORed into `word`.
  void formTextDirectionFlags(std::uint16_t& word) const;
  void formTextFormatFlags(std::uint16_t& word) const;
  /// The presence word: a bit per field that is not zero.
  void formXAttrDataFlags(std::uint32_t& word, std::uint16_t direction, std::uint16_t format) const;

 private:
  void setDirection(std::uint16_t word);
  void setFormat(std::uint16_t word);

  std::uint32_t m_xAttrId = 0;
  std::uint32_t m_textStyleIndex = 0, m_fontId = 0, m_bigFontId = 0, m_codePage = 0;
  double m_textWidth = 0, m_textHeight = 0, m_slantAngle = 0, m_lineSpacing = 0, m_intercharSpacing = 0;
  double m_underlineOffset = 0, m_overlineOffset = 0;
  ZaGePoint2d m_lineOffset;
  std::uint32_t m_textNodeJustification = 0, m_textJustification = 0;
  bool m_margin = false;
  std::uint16_t m_lineLength = 0;
  bool m_japanese = false, m_vertical = false, m_rightToLeft = false, m_backwards = false, m_upsideDown = false;
  std::uint32_t m_backgroundStyle = 0, m_backgroundWeight = 0, m_backgroundColor = 0, m_backgroundFillColor = 0;
  ZaGePoint2d m_backgroundBorder;
  std::uint32_t m_underlineColor = 0, m_underlineStyle = 0, m_underlineWeight = 0;
  std::uint32_t m_overlineColor = 0, m_overlineStyle = 0, m_overlineWeight = 0;
  std::uint32_t m_textColor = 0;
  bool m_underline = false, m_overline = false, m_italic = false, m_bold = false, m_superscript = false;
  bool m_subscript = false, m_background = false, m_overlineStyleFlag = false, m_underlineStyleFlag = false;
  bool m_fixedSpacing = false, m_fraction = false, m_textColorFlag = false, m_zevu = false;
  bool m_fullJustification = false;
  std::uint32_t m_lineSpacingType = 0;
};

/// A whole text style record: a private copy, never the database's own.
class ZaDgDefaultTextStyleXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDefaultTextStyleXAttribute);
  std::uint32_t getHandlerId() const override { return kZaDgDefaultTextStyleHandlerId; }
  virtual ZaDgTextStyleTableRecordPtr getDefaultTextStyle() const = 0;
  /// Holds a copy; a null record clears the held one.
  virtual void setDefaultTextStyle(const ZaDgTextStyleTableRecordPtr& style) = 0;
};

class ZaDgDefaultTextStyleXAttributeImpl : public ZaDgDefaultTextStyleXAttribute {
 public:
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  /// The record stored without its first 4 bytes; a payload that does not
  /// read as a text style leaves the held record as it was.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  /// Without a record the caller's array is left as it is.
  void writeData(ZaBinaryData& payload) const override;
  ZaDgTextStyleTableRecordPtr getDefaultTextStyle() const override { return m_style; }
  void setDefaultTextStyle(const ZaDgTextStyleTableRecordPtr& style) override;

 private:
  std::uint32_t m_xAttrId = 0;
  ZaDgTextStyleTableRecordPtr m_style;
};
