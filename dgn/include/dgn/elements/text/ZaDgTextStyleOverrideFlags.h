// The style override flags of texts and text nodes: one bit per property
// of a text style that the element overrides, in two 32-bit words of its
// text features (word 1 bits 0 to 31, word 2 bits 0 to 11).
#pragma once

#include <cstdint>

/// The flags in their order: name, word, bit.
#define ZA_DG_TEXT_STYLE_OVERRIDES(X)                                                                        \
  X(FontNumber, 1, 0) X(ShxBigFont, 1, 1) X(Width, 1, 2) X(Height, 1, 3) X(Slant, 1, 4) X(LineSpacing, 1, 5) \
  X(LineCharSpacing, 1, 6) X(UnderlineOffset, 1, 7) X(OverlineOffset, 1, 8) X(Justification, 1, 9)         \
  X(NodeJustification, 1, 10) X(LineLength, 1, 11) X(Direction, 1, 12) X(Underline, 1, 13)                 \
  X(Overline, 1, 14) X(Italics, 1, 15) X(Bold, 1, 16) X(Superscript, 1, 17) X(Subscript, 1, 18)             \
  X(FixedSpacing, 1, 19) X(Background, 1, 20) X(BackgroundStyle, 1, 21) X(BackgroundWeight, 1, 22)         \
  X(BackgroundColor, 1, 23) X(BackgroundFillColor, 1, 24) X(BackgroundBorder, 1, 25)                       \
  X(UnderlineStyle, 1, 26) X(UnderlineWeight, 1, 27) X(UnderlineColor, 1, 28) X(OverlineStyle, 1, 29)      \
  X(OverlineWeight, 1, 30) X(OverlineColor, 1, 31) X(LineOffset, 2, 0) X(Fractions, 2, 1)                  \
  X(OverlineStyleFlag, 2, 2) X(UnderlineStyleFlag, 2, 3) X(Color, 2, 4) X(WidthFactor, 2, 5)               \
  X(ColorFlag, 2, 6) X(FullJustification, 2, 7) X(LineSpacingType, 2, 8) X(Backwards, 2, 9)                \
  X(Upsidedown, 2, 10) X(ZevuInterCharSpacing, 2, 11)

/// One getter and one setter per flag (`getBoldOverrideFlag`,
/// `setBoldOverrideFlag`...). A setter needs write access, changes its bit
/// alone and marks the element as carrying style overrides, whatever the
/// value.
class ZaDgTextStyleOverrideFlags {
 public:
  virtual ~ZaDgTextStyleOverrideFlags() = default;
#define ZA_DG_TEXT_OVERRIDE_ACCESSORS(Name, Word, Bit)                                   \
  virtual bool get##Name##OverrideFlag() const { return overrideBit(Word, Bit); }        \
  virtual void set##Name##OverrideFlag(bool on) { setOverrideBit(Word, Bit, on); }
  ZA_DG_TEXT_STYLE_OVERRIDES(ZA_DG_TEXT_OVERRIDE_ACCESSORS)
#undef ZA_DG_TEXT_OVERRIDE_ACCESSORS

 protected:
  virtual bool overrideBit(int word, int bit) const = 0;
  virtual void setOverrideBit(int word, int bit, bool on) = 0;
};

/// The bit of a word pair; `setOverride` also raises the summary flag.
inline bool zadgOverrideBit(std::uint32_t w1, std::uint32_t w2, int word, int bit) {
  return (((word == 1 ? w1 : w2) >> bit) & 1u) != 0;
}
inline void zadgSetOverride(std::uint32_t& w1, std::uint32_t& w2, bool& summary, int word, int bit, bool on) {
  std::uint32_t& w = word == 1 ? w1 : w2;
  w = on ? w | (1u << bit) : w & ~(1u << bit);
  summary = true;
}
