// Laid-out MText written back as contents: the format codes that turn one
// fragment's format into another's, escaped run text, blanks and indents
// of a measured width, and stacks as stack codes.
#include <cmath>
#include <numbers>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaDToStr.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbTextMeasure.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextWriteBackDetail {
// An absolute tolerance: angles, factors and sizes this close count as equal, so rounding noise
// gives no format code.
constexpr double kTol = 1e-10;
// A blank no wider than this counts as having no width, which keeps getSpaces from looping without
// end and getWSpace from dividing by zero.
constexpr double kSpaceTol = 1e-5;

bool near(double a, double b) { return std::fabs(a - b) <= kTol; }

/// A number in fixed notation with five decimals.
ZaString fixed5(double v) { return zaDToStr(v, 'f', 5, 0); }

/// The pen's end x of `text` in `style`, measured through the database's
/// drawing context.
double endX(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db) {
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  ZaGePoint3d lo, hi, end;
  ctx.textExtentsBox(style, text.c_str(), text.getLength(), 0, lo, hi, &end);
  return end.x;
}

/// A score line's code: on when the style has it and `reference`'s has
/// not; otherwise on or off when the fragment's own line differs from the
/// reference style's flag.
ZaString scoreCode(bool styleFlag, bool hasLine, bool referenceFlag, const wchar_t* on, const wchar_t* off) {
  // With the style flag set, `hasLine` is not looked at. Otherwise it decides: a line where the
  // reference has none gives the on code, no line where the reference has one gives the off code.
  if (styleFlag) return referenceFlag ? ZaString() : ZaString(on);
  if (hasLine == referenceFlag) return ZaString();
  return ZaString(hasLine ? on : off);
}

// A colour set by any other method gives an empty string. Red sits in the low byte: red 10, green
// 20, blue 30 make 30 * 65536 + 20 * 256 + 10 = 1971210.
ZaString colorCode(const ZaCmEntityColor& c) {
  ZaString out;
  if (c.colorMethod() == ZaCmEntityColor::kByACI) out.format(L"%ls%d;", ZaDbMText::colorChange(), int(c.colorIndex()));
  else if (c.colorMethod() == ZaCmEntityColor::kByColor)
    out.format(L"\\c%u;", unsigned(c.blue()) << 16 | unsigned(c.green()) << 8 | unsigned(c.red()));
  return out;
}

/// The text with each backslash doubled and each brace escaped.
ZaString escaped(const ZaString& text) {
  // Building a new string in one pass keeps the added backslashes from being escaped again.
  ZaString out;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t c = text.getAt(i);
    if (c == L'\\') out += L"\\\\";
    else if (c == L'{') out += L"\\{";
    else if (c == L'}') out += L"\\}";
    else out += c;
  }
  return out;
}
}  // namespace ZaDbMTextWriteBackDetail

bool ZaMTextFragmentData::isEqualToProperty(const ZaMTextFragmentData& other, bool compareLines) const {
  using ZaDbMTextWriteBackDetail::near;
  // A stack is equal to nothing, itself included, so it is not merged with a neighbour.
  if (stackTop || stackBottom || other.stackTop || other.stackBottom) return false;
  if (color != other.color || alignment != other.alignment) return false;
  const ZaGiTextStyle &s = style, &t = other.style;
  if (compareLines ? (s.isUnderlined() != t.isUnderlined() || s.isOverlined() != t.isOverlined() ||
                      s.isStriked() != t.isStriked())
                   : (hasUnderline != other.hasUnderline || hasOverline != other.hasOverline ||
                      hasStrikethrough != other.hasStrikethrough))
    return false;
  // Fonts are compared by pointer first; the typeface and file name must match as well.
  return near(s.obliquingAngle(), t.obliquingAngle()) && near(s.trackingPercent(), t.trackingPercent()) &&
         near(s.xScale(), t.xScale()) && near(s.textSize(), t.textSize()) && s.getFont() == t.getFont() &&
         s.getBigFont() == t.getBigFont() && s.ttfdescriptor().typeface() == t.ttfdescriptor().typeface() &&
         s.ttfdescriptor().fileName() == t.ttfdescriptor().fileName();
}

// The name is the typeface, or the file name when there is no typeface; with neither, the result
// is empty and no font code is written.
ZaString ZaMTextFragmentData::getFontPrefix() const {
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  if (typeface.isEmpty()) typeface = style.ttfdescriptor().fileName();
  if (typeface.isEmpty()) return ZaString();
  ZaString out;
  if (style.getFont() && style.getFont()->isShxFont()) out.format(L"\\F%ls;", typeface.c_str());
  else out.format(L"\\f%ls|b%d|i%d|c%d|p%d;", typeface.c_str(), int(bold), int(italic), charset, pitch);
  return out;
}

// Height and width are written as factors of the reference, whose text size and x scale must not
// be zero; angle and tracking are written as their own values. Text size 5 against 2.5 gives a
// height factor of 2. An empty result tells formatWord that no group is needed.
ZaString ZaMTextFragmentData::getStylePrefix(const ZaMTextFragmentData& reference) const {
  using namespace ZaDbMTextWriteBackDetail;
  const ZaGiTextStyle &s = style, &r = reference.style;
  ZaString out;
  if (alignment != reference.alignment) out += ZaString().format(L"\\A%d;", alignment);
  if (s.getFont() != r.getFont() || s.getBigFont() != r.getBigFont()) out += getFontPrefix();
  if (!near(s.textSize(), r.textSize())) out += ZaString(L"\\H") + fixed5(s.textSize() / r.textSize()) + L"x;";
  if (!near(s.obliquingAngle(), r.obliquingAngle()))
    out += ZaString(L"\\Q") + fixed5(s.obliquingAngle() * 180.0 / std::numbers::pi) + L";";
  if (!near(s.xScale(), r.xScale())) out += ZaString(L"\\W") + fixed5(s.xScale() / r.xScale()) + L"x;";
  if (!near(s.trackingPercent(), r.trackingPercent()))
    out += ZaString(L"\\T") + fixed5(s.trackingPercent()) + L";";
  out += scoreCode(s.isUnderlined(), hasUnderline, r.isUnderlined(), L"\\L", L"\\l");
  out += scoreCode(s.isOverlined(), hasOverline, r.isOverlined(), L"\\O", L"\\o");
  out += scoreCode(s.isStriked(), hasStrikethrough, r.isStriked(), L"\\K", L"\\k");
  if (color != reference.color) out += colorCode(color);
  return out;
}

ZaString ZaMTextFragmentData::getSpaces(double width, ZaDbDatabase* db) const {
  const double w = ZaDbMTextWriteBackDetail::endX(style, ZaString(L" "), db);
  ZaString out;
  if (w <= ZaDbMTextWriteBackDetail::kSpaceTol || width - w / 2 <= ZaDbMTextWriteBackDetail::kSpaceTol) return out;
  // The count is the width in blanks, rounded to the nearest: a blank of 2 and a width of 7.5 stop
  // the sum at 6.5, which gives four blanks; a width of 7 gives three.
  for (double sum = 0.0; sum < width - w / 2; sum += w) out += L' ';
  return out;
}

// Without `asWidthFactor` the width becomes a paragraph indent code; with it, blanks stretched by
// a width factor inside a group of their own, so that the text after them keeps its format.
ZaString ZaMTextFragmentData::getWSpace(double width, ZaDbDatabase* db, bool asWidthFactor) const {
  using namespace ZaDbMTextWriteBackDetail;
  const double w = endX(style, ZaString(L" "), db);
  if (w <= kSpaceTol) return ZaString();
  if (!asWidthFactor) return ZaString(L"\\pi") + fixed5(width) + L";";
  const double r = width / w;
  if (r < 0.1) return ZaString();
  if (r < 10) return ZaString(L"{") + getFontPrefix() + L"\\W" + fixed5(r) + L"; }";
  ZaString blanks;
  // Enough blanks are taken to keep the factor below 10. A width of 25 blanks gives 25 / 10 + 1 =
  // 3 blanks, each stretched about 8.3 times; they are measured together, so the factor fits the
  // whole string.
  for (int n = int(r) / 10 + 1; n > 0; --n) blanks += L' ';
  const double e = endX(style, blanks, db);
  return ZaString(L"{") + getFontPrefix() + L"\\W" + fixed5(width / e) + L";" + blanks + L"}";
}

ZaString StackedText::getContentString() const {
  ZaString out(ZaDbMText::stackStart());
  out += top;
  out += kind;
  out += bottom;
  out += L";";
  return out;
}

// Only the format is carried over, not the text; fields not set here keep the fragment's defaults.
ZaMTextFragmentData TextProps::fragment() const {
  ZaMTextFragmentData f;
  f.style = style;
  f.color = color;
  f.alignment = alignment;
  f.fieldText = fieldText;
  f.tab = tab;
  return f;
}

// `openGroup` is state the caller keeps between words: it points to the run whose format group is
// still open, or is null. The run must therefore outlive the calls, and a group left open by the
// last word is still to be closed.
ZaString TextProps::formatWord(const TextProps*& openGroup, const ZaMTextFragmentData& reference) const {
  const ZaMTextFragmentData self = fragment();
  ZaString out;
  if (openGroup && self.isEqualToProperty(openGroup->fragment(), false))
    return ZaDbMTextWriteBackDetail::escaped(text);
  if (openGroup) {
    out += ZaDbMText::blockEnd();
    openGroup = nullptr;
  }
  // The prefix is taken against the reference and not against the previous run, because closing
  // the group has brought the reference format back.
  const ZaString prefix = self.getStylePrefix(reference);
  if (!prefix.isEmpty()) {
    out += ZaDbMText::blockBegin();
    out += prefix;
    openGroup = this;
  }
  return out + ZaDbMTextWriteBackDetail::escaped(text);
}
