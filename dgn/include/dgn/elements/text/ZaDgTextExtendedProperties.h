// The text format properties that DGN texts and text nodes share (spacing,
// underline and overline with their styles, slant, writing direction,
// background, code page, big font, text style, colour, word wrap, line
// spacing, line breaks), the interface over them and its implementation on
// the unpacked text features of a record.
#pragma once

#include <cstdint>

#include "dgn/elements/text/ZaDgTextAttributes.h"
#include "dgn/elements/text/ZaDgTextEnums.h"
#include "dgn/elements/text/ZaDgTextStyleOverrideFlags.h"
#include "runtime/text/ZaString.h"

class ZaRxObject;

/// The feature flags: accessor name, member of the features, and the style
/// override bit (word, bit) its setter marks; word 0 marks none.
#define ZA_DG_TEXT_FEATURE_FLAGS(X)                                                                             \
  X(InterCharSpacing, interchar, 0, 0) X(FixedWidthSpacing, fixedWidth, 0, 0) X(Underline, underline, 1, 13)    \
  X(Slant, slant, 1, 4) X(Vertical, vertical, 0, 0) X(RightToLeft, rightToLeft, 0, 0)                          \
  X(ReverseMline, reverseMultiline, 0, 0) X(Kerning, kerning, 0, 0) X(Offset, lineOffset, 0, 0)                \
  X(Codepage, codepageFlag, 0, 0) X(ShxBigFont, shxBigFontFlag, 1, 1) X(BgColor, background, 0, 0)              \
  X(Subscript, subscript, 1, 18) X(Superscript, superscript, 1, 17) X(ExText, extendedText, 0, 0)              \
  X(TextStyle, textStyleFlag, 0, 0) X(Overline, overline, 1, 14) X(Bold, bold, 1, 16)                          \
  X(UnderlineStyle, underlineStyle, 1, 26) X(OverlineStyle, overlineStyle, 1, 29)                              \
  X(StyleOverrides, styleOverrides, 0, 0) X(WordWrapTextNode, wordWrapNode, 0, 0)                              \
  X(FullJustification, fullJustification, 2, 7) X(Color, colorFlag, 2, 4)                                      \
  X(ZevuInterCharSpacing, zevuInterchar, 2, 11) X(ZevuFittedText, zevuFitted, 0, 0)

/// The shared text format properties. Every setter needs write access.
class ZaDgTextExtendedProperties {
 public:
  enum ZaDgSpecialSymbol : std::uint32_t { kTab = 0, kParagraph = 1, kNewLine = 2 };
  enum LineSpacingType : std::uint8_t { kExact = 0, kAutomatic = 1, kFromLineTop = 2, kAtLeast = 3 };
  enum Spacing { kNone = 0, kInterCharacter = 1, kFixedWidth = 2, kZevuInterCharacter = 3 };

  virtual ~ZaDgTextExtendedProperties() = default;
#define ZA_DG_TEXT_FLAG_DECLARATION(Name, member, word, bit) \
  virtual bool get##Name##Flag() const = 0;                  \
  virtual void set##Name##Flag(bool on) = 0;
  ZA_DG_TEXT_FEATURE_FLAGS(ZA_DG_TEXT_FLAG_DECLARATION)
#undef ZA_DG_TEXT_FLAG_DECLARATION
  virtual bool getBackwardsFlag() const = 0;
  virtual void setBackwardsFlag(bool on) = 0;
  virtual bool getUpsidedownFlag() const = 0;
  virtual void setUpsidedownFlag(bool on) = 0;

  virtual LineSpacingType getLineSpacingType() const = 0;
  virtual void setLineSpacingType(LineSpacingType type) = 0;
  virtual void getSpacing(double& value, Spacing& mode) const = 0;
  virtual void setSpacing(double value, Spacing mode) = 0;
  virtual double getSlant() const = 0;
  virtual void setSlant(double angle) = 0;
  virtual double getUnderlineSpacing() const = 0;
  virtual void setUnderlineSpacing(double spacing) = 0;
  virtual ZaGePoint2d getLineOffset() const = 0;
  virtual void setLineOffset(const ZaGePoint2d& offset) = 0;
  virtual std::uint32_t getCodePage() const = 0;
  virtual void setCodePage(std::uint32_t codepage) = 0;
  virtual std::uint32_t getShxBigFontEntryId() const = 0;
  virtual void setShxBigFontEntryId(std::uint32_t id) = 0;
  virtual std::uint32_t getBackgroundLineStyleEntryId() const = 0;
  virtual std::uint32_t getBackgroundLineWeight() const = 0;
  virtual std::uint32_t getBackgroundColorIndex() const = 0;
  virtual std::uint32_t getBackgroundFillColorIndex() const = 0;
  virtual ZaGePoint2d getBackgroundBorder() const = 0;
  virtual double getOverlineSpacing() const = 0;
  virtual void setOverlineSpacing(double spacing) = 0;
  virtual std::uint32_t getTextStyleEntryId() const = 0;
  virtual void setTextStyleEntryId(std::uint32_t id) = 0;
  virtual std::uint32_t getUnderlineColorIndex() const = 0;
  virtual std::uint32_t getUnderlineLineStyleEntryId() const = 0;
  virtual std::uint32_t getUnderlineLineWeight() const = 0;
  virtual std::uint32_t getOverlineColorIndex() const = 0;
  virtual std::uint32_t getOverlineLineStyleEntryId() const = 0;
  virtual std::uint32_t getOverlineLineWeight() const = 0;
  virtual double getTextnodeWordWrapLength() const = 0;
  virtual void setTextnodeWordWrapLength(double length) = 0;
  virtual void setOverlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) = 0;
  virtual void setUnderlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) = 0;
  virtual void setBackground(std::uint32_t lineStyle, std::uint32_t weight, std::uint32_t color,
                             std::uint32_t fillColor, const ZaGePoint2d& border) = 0;
  virtual std::uint8_t getCrCount() const = 0;
  virtual void setCrCount(std::uint8_t count) = 0;
  virtual std::uint32_t getColorIndex() const = 0;
  virtual void setColorIndex(std::uint32_t color, bool doSubents = true) = 0;
};

/// The two interfaces a text node answers, in their order.
class ZaDgTextNodeInterfaces : public ZaDgTextExtendedProperties, public ZaDgTextStyleOverrideFlags {};

/// The format properties on the features of a record. The element gives
/// the features (`featuresForWrite` checks write access) and its own
/// colour.
template <class Interfaces>
class ZaDgTextFeatureAccess : public Interfaces {
 public:
  using Props = ZaDgTextExtendedProperties;
#define ZA_DG_TEXT_FLAG_ACCESSORS(Name, member, word, bit)                          \
  bool get##Name##Flag() const override { return textFeatures().member; }           \
  void set##Name##Flag(bool on) override {                                          \
    featuresForWrite().member = on;                                                 \
    if (word != 0) this->setOverrideBit(word, bit, true);                           \
    if (changesLayout(&TextExtendedFeatures::member)) layoutChanged();              \
  }
  ZA_DG_TEXT_FEATURE_FLAGS(ZA_DG_TEXT_FLAG_ACCESSORS)
#undef ZA_DG_TEXT_FLAG_ACCESSORS

  Props::LineSpacingType getLineSpacingType() const override {
    return Props::LineSpacingType(textFeatures().lineSpacingType);
  }
  void setLineSpacingType(Props::LineSpacingType type) override;
  /// The first set flag of inter-character, fixed-width and AutoCAD-style
  /// spacing gives the mode.
  void getSpacing(double& value, Props::Spacing& mode) const override;
  /// The mode's flag alone set; a mode other than none also clears the
  /// spacing override bits. An unknown mode stores the value alone.
  void setSpacing(double value, Props::Spacing mode) override;
  double getSlant() const override { return textFeatures().slantAngle; }
  /// A non-zero angle sets the slant flag (never cleared here).
  void setSlant(double angle) override;
  double getUnderlineSpacing() const override { return textFeatures().underlineSpacing; }
  void setUnderlineSpacing(double spacing) override;
  ZaGePoint2d getLineOffset() const override { return textFeatures().offset; }
  void setLineOffset(const ZaGePoint2d& offset) override;
  std::uint32_t getCodePage() const override { return textFeatures().codepage; }
  void setCodePage(std::uint32_t codepage) override;
  std::uint32_t getShxBigFontEntryId() const override { return textFeatures().shxBigFont; }
  /// 0 clears the big font and its override bit; a number the font table
  /// of the element's database does not hold changes nothing.
  void setShxBigFontEntryId(std::uint32_t id) override;
  std::uint32_t getBackgroundLineStyleEntryId() const override { return textFeatures().bgStyle; }
  std::uint32_t getBackgroundLineWeight() const override { return textFeatures().bgWeight; }
  std::uint32_t getBackgroundColorIndex() const override { return textFeatures().bgColor; }
  std::uint32_t getBackgroundFillColorIndex() const override { return textFeatures().bgFill; }
  ZaGePoint2d getBackgroundBorder() const override { return textFeatures().bgBorder; }
  double getOverlineSpacing() const override { return textFeatures().overlineSpacing; }
  void setOverlineSpacing(double spacing) override;
  std::uint32_t getTextStyleEntryId() const override { return textFeatures().textStyle; }
  /// Stores the number and sets the text style flag; the style's values
  /// are not applied. An entry id the text style table of the element's
  /// database does not answer changes nothing.
  void setTextStyleEntryId(std::uint32_t id) override;
  std::uint32_t getUnderlineColorIndex() const override { return textFeatures().ulColor; }
  std::uint32_t getUnderlineLineStyleEntryId() const override { return textFeatures().ulStyle; }
  std::uint32_t getUnderlineLineWeight() const override { return textFeatures().ulWeight; }
  std::uint32_t getOverlineColorIndex() const override { return textFeatures().olColor; }
  std::uint32_t getOverlineLineStyleEntryId() const override { return textFeatures().olStyle; }
  std::uint32_t getOverlineLineWeight() const override { return textFeatures().olWeight; }
  double getTextnodeWordWrapLength() const override { return textFeatures().wordWrapLength; }
  void setTextnodeWordWrapLength(double length) override;
  void setOverlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) override;
  void setUnderlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) override;
  void setBackground(std::uint32_t lineStyle, std::uint32_t weight, std::uint32_t color, std::uint32_t fillColor,
                     const ZaGePoint2d& border) override;
  std::uint8_t getCrCount() const override { return textFeatures().lineBreakCount; }
  void setCrCount(std::uint8_t count) override { featuresForWrite().lineBreakCount = count; }
  /// The colour of the features when their colour flag is set, else the
  /// element's own.
  std::uint32_t getColorIndex() const override;
  /// The features' colour with its flag and override, and the element's.
  void setColorIndex(std::uint32_t color, bool doSubents = true) override;

  std::uint8_t getStackedFractionAlign() const { return textFeatures().fractionAlignment; }
  void setStackedFractionAlign(std::uint8_t v) { featuresForWrite().fractionAlignment = v; }
  std::uint8_t getStackedFractionSection() const { return textFeatures().fractionSection; }
  void setStackedFractionSection(std::uint8_t v) { featuresForWrite().fractionSection = v; }
  std::uint8_t getStackedFractionType() const { return textFeatures().fractionType; }
  void setStackedFractionType(std::uint8_t v) { featuresForWrite().fractionType = v; }
  /// The element's own slant flag when it overrides the italics of its
  /// text style, else the italics of its text style, or of the default
  /// style when the table lacks it (false without database or style).
  bool getItalics() const;
  /// Stores the slant flag and marks the italics override.
  void setItalics(bool on);

 protected:
  virtual const TextExtendedFeatures& textFeatures() const = 0;
  virtual TextExtendedFeatures& featuresForWrite() = 0;
  virtual std::uint32_t elementColor() const = 0;
  /// The database whose tables the element's numbers refer to; may be null.
  virtual ZaRxObject* textDatabase() const = 0;
  virtual void setElementColor(std::uint32_t color, bool doSubents) = 0;
  /// After a change of what lays the lines out: a text node asks for its
  /// recalculation.
  virtual void layoutChanged() {}
  /// The flags that lay a text node's lines out: vertical, right to left,
  /// word wrap and fitted text.
  static bool changesLayout(bool TextExtendedFeatures::*member) {
    return member == &TextExtendedFeatures::vertical || member == &TextExtendedFeatures::rightToLeft ||
           member == &TextExtendedFeatures::wordWrapNode || member == &TextExtendedFeatures::zevuFitted;
  }
  void markOverrides(int word, int firstBit, int lastBit) {
    for (int bit = firstBit; bit <= lastBit; ++bit) this->setOverrideBit(word, bit, true);
  }
};

/// An enter-data field of a text: the 1-based position of its first
/// character, its number of characters and the justification of the data.
struct ZaDgTextEditField {
  std::uint8_t StartPosition = 0;
  std::uint8_t Length = 0;
  std::uint8_t Justification = 0;
  bool operator==(const ZaDgTextEditField&) const = default;
};

/// The format properties and style overrides of a text with its basic
/// properties.
class ZaDgTextExtended : public ZaDgTextExtendedProperties, public ZaDgTextStyleOverrideFlags {
 public:
  virtual ZaString getText() const = 0;
  virtual void setText(const ZaString& text) = 0;
  virtual std::uint32_t getFontEntryId() const = 0;
  virtual void setFontEntryId(std::uint32_t id) = 0;
  virtual ZaDg::TextJustification getJustification() const = 0;
  virtual void setJustification(ZaDg::TextJustification justification) = 0;
  virtual double getLength() const = 0;
  virtual void setLength(double length) = 0;
  virtual double getHeight() const = 0;
  virtual void setHeight(double height) = 0;
  virtual double getLengthMultiplier() const = 0;
  virtual void setLengthMultiplier(double width) = 0;
  virtual double getHeightMultiplier() const = 0;
  virtual void setHeightMultiplier(double height) = 0;
  virtual std::uint16_t getTextEditFieldCount() const = 0;
  /// A field of zeros for an index out of range.
  virtual ZaDgTextEditField getTextEditFieldAt(std::int16_t index) const = 0;
  /// An index out of range changes nothing.
  virtual void setTextEditFieldAt(std::int16_t index, const ZaDgTextEditField& field) = 0;
  virtual void addTextEditField(const ZaDgTextEditField& field) = 0;
  virtual void removeTextEditFieldAt(std::int16_t index) = 0;
};
