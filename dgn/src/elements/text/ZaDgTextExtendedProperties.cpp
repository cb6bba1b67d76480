// The shared text format properties on the features of a text or text node
// record: what each setter marks besides its value.
#include "dgn/elements/text/ZaDgTextExtendedProperties.h"

#include <cmath>

#include "dgn/elements/text/ZaDgTextResources.h"

namespace {
/// An angle within this of zero is no slant.
constexpr double kNoSlant = 1e-10;
}  // namespace

// Stores the type as one byte, marks bit 8 of override word 2, then calls layoutChanged. That call
// comes last so that it sees the new value and the mark; setTextnodeWordWrapLength is the other
// setter here that makes it.
template <class I>
void ZaDgTextFeatureAccess<I>::setLineSpacingType(Props::LineSpacingType type) {
  featuresForWrite().lineSpacingType = std::uint8_t(type);
  this->setOverrideBit(2, 8, true);
  layoutChanged();
}

// The three mode flags are tested in order, so if a record has several set, interchar wins over
// fixedWidth and fixedWidth over zevuInterchar. The value is handed out even when the mode is
// kNone.
template <class I>
void ZaDgTextFeatureAccess<I>::getSpacing(double& value, Props::Spacing& mode) const {
  const TextExtendedFeatures& f = textFeatures();
  value = f.charSpacing;
  mode = f.interchar        ? Props::kInterCharacter
         : f.fixedWidth    ? Props::kFixedWidth
         : f.zevuInterchar ? Props::kZevuInterCharacter
                           : Props::kNone;
}

template <class I>
void ZaDgTextFeatureAccess<I>::setSpacing(double value, Props::Spacing mode) {
  TextExtendedFeatures& f = featuresForWrite();
  f.charSpacing = value;
  // A mode outside the enumerators leaves the flags alone, though the new value is already stored.
  // The test relies on kNone being the lowest enumerator and kZevuInterCharacter the highest.
  if (mode < Props::kNone || mode > Props::kZevuInterCharacter) return;
  f.interchar = mode == Props::kInterCharacter;
  f.fixedWidth = mode == Props::kFixedWidth;
  f.zevuInterchar = mode == Props::kZevuInterCharacter;
  // kNone has cleared all three flags by now and leaves the override bits as they were.
  if (mode == Props::kNone) return;
  // The text's own spacing mode: the style's spacing values stop applying.
  this->setOverrideBit(1, 6, false);
  this->setOverrideBit(1, 19, false);
  this->setOverrideBit(2, 11, false);
}

template <class I>
void ZaDgTextFeatureAccess<I>::setSlant(double angle) {
  TextExtendedFeatures& f = featuresForWrite();
  f.slantAngle = angle;
  // fabs lets negative angles count as a slant. An angle within the tolerance is stored but does
  // not touch the flag; setItalics is the setter that can clear it.
  if (std::fabs(angle) > kNoSlant) f.slant = true;
  this->setOverrideBit(1, 4, true);
}

// Giving a spacing also turns the underline on, even for a spacing of 0, and marks two override
// bits. setOverlineSpacing does the same with its own flag and bits.
template <class I>
void ZaDgTextFeatureAccess<I>::setUnderlineSpacing(double spacing) {
  TextExtendedFeatures& f = featuresForWrite();
  f.underlineSpacing = spacing;
  f.underline = true;
  this->setOverrideBit(1, 7, true);
  this->setOverrideBit(1, 13, true);
}

template <class I>
void ZaDgTextFeatureAccess<I>::setOverlineSpacing(double spacing) {
  TextExtendedFeatures& f = featuresForWrite();
  f.overlineSpacing = spacing;
  f.overline = true;
  this->setOverrideBit(1, 8, true);
  this->setOverrideBit(1, 14, true);
}

// The flag is set for any offset, so (0, 0) counts as an explicit offset and not as none.
template <class I>
void ZaDgTextFeatureAccess<I>::setLineOffset(const ZaGePoint2d& offset) {
  TextExtendedFeatures& f = featuresForWrite();
  f.offset = offset;
  f.lineOffset = true;
  this->setOverrideBit(2, 0, true);
}

// Sets only the value and its presence flag; no override bit is marked here.
template <class I>
void ZaDgTextFeatureAccess<I>::setCodePage(std::uint32_t codepage) {
  TextExtendedFeatures& f = featuresForWrite();
  f.codepage = codepage;
  f.codepageFlag = true;
}

template <class I>
void ZaDgTextFeatureAccess<I>::setShxBigFontEntryId(std::uint32_t id) {
  TextExtendedFeatures& f = featuresForWrite();
  // Id 0 means no big font and skips the database check; it then clears both the flag and the
  // override bit below. A refused id leaves the stored font, flag and bit unchanged.
  if (id != 0 && !zadgFontNumberAccepted(textDatabase(), id, false)) return;
  f.shxBigFont = id;
  f.shxBigFontFlag = id != 0;
  this->setOverrideBit(1, 1, id != 0);
}

template <class I>
void ZaDgTextFeatureAccess<I>::setTextStyleEntryId(std::uint32_t id) {
  TextExtendedFeatures& f = featuresForWrite();
  // Unlike the big font setter there is no exception for 0: every id has to pass this check, and a
  // refused one changes neither the style nor its flag.
  if (!zadgTextStyleAccepted(textDatabase(), id)) return;
  f.textStyle = id;
  f.textStyleFlag = true;
}

template <class I>
void ZaDgTextFeatureAccess<I>::setTextnodeWordWrapLength(double length) {
  TextExtendedFeatures& f = featuresForWrite();
  f.wordWrapLength = length;
  f.wordWrapNode = true;
  layoutChanged();
}

// One flag covers colour, line style and weight together, so callers must supply all three. The
// numbers 29 to 31 follow on from 26 to 28 in setUnderlineStyle and 20 to 25 in setBackground;
// keep these ranges apart.
template <class I>
void ZaDgTextFeatureAccess<I>::setOverlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) {
  TextExtendedFeatures& f = featuresForWrite();
  f.olColor = color;
  f.olStyle = lineStyle;
  f.olWeight = weight;
  f.overlineStyle = true;
  markOverrides(1, 29, 31);
}

template <class I>
void ZaDgTextFeatureAccess<I>::setUnderlineStyle(std::uint32_t color, std::uint32_t lineStyle, std::uint32_t weight) {
  TextExtendedFeatures& f = featuresForWrite();
  f.ulColor = color;
  f.ulStyle = lineStyle;
  f.ulWeight = weight;
  f.underlineStyle = true;
  markOverrides(1, 26, 28);
}

// The order here is line style, weight, colour, while the overline and underline setters take
// colour first. All are plain 32-bit integers, so the compiler will not catch a swap.
template <class I>
void ZaDgTextFeatureAccess<I>::setBackground(std::uint32_t lineStyle, std::uint32_t weight, std::uint32_t color,
                                             std::uint32_t fillColor, const ZaGePoint2d& border) {
  TextExtendedFeatures& f = featuresForWrite();
  f.bgStyle = lineStyle;
  f.bgWeight = weight;
  f.bgColor = color;
  f.bgFill = fillColor;
  f.bgBorder = border;
  f.background = true;
  markOverrides(1, 20, 25);
}

template <class I>
std::uint32_t ZaDgTextFeatureAccess<I>::getColorIndex() const {
  return getColorFlag() ? textFeatures().color : elementColor();
}

// Writes the colour both to the features and to the element, so getColorIndex gives the same
// colour from either source. doSubents only affects the element part.
template <class I>
void ZaDgTextFeatureAccess<I>::setColorIndex(std::uint32_t color, bool doSubents) {
  TextExtendedFeatures& f = featuresForWrite();
  f.color = color;
  f.colorFlag = true;
  this->setOverrideBit(2, 4, true);
  setElementColor(color, doSubents);
}

// With the override flag set the record's own slant flag decides. Otherwise the text style does,
// and a missing style counts as not italic.
template <class I>
bool ZaDgTextFeatureAccess<I>::getItalics() const {
  if (this->getItalicsOverrideFlag()) return textFeatures().slant;
  ZaDgTextStyleTableRecordPtr style = zadgTextStyleOf(textDatabase(), textFeatures(), true);
  return !style.isNull() && style->getItalicsFlag();
}

// Changes only the flag; the stored slant angle stays, so switching italics off and on again keeps
// it.
template <class I>
void ZaDgTextFeatureAccess<I>::setItalics(bool on) {
  featuresForWrite().slant = on;
  this->setOverrideBit(1, 15, true);
}

template class ZaDgTextFeatureAccess<ZaDgTextExtended>;
template class ZaDgTextFeatureAccess<ZaDgTextNodeInterfaces>;
