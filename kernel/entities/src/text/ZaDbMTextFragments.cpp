// The MText's laid-out fragments handed to a caller one by one, and the
// indents and tab stops of its paragraphs.
#include <list>

#include "ZaDbTextMeasure.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaMTextIterator.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/text/ZaCharMapper.h"

namespace {
/// The fragment's characters with the signs the text engine draws for
/// "%%" codes turned back into those codes.
ZaString withSignCodes(const ZaString& text) {
  // Works character by character: "45" followed by 0x00B0 becomes "45%%D". Both 0x00D8 and 0x2205
  // give "%%C", so the result no longer tells which of them the fragment held.
  ZaString out;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t c = text.getAt(i);
    if (c == 0x00B0) out += L"%%D";
    else if (c == 0x00B1) out += L"%%P";
    else if (c == 0x00D8 || c == 0x2205) out += L"%%C";
    else out += c;
  }
  return out;
}

// Shape fonts fill the file names, other fonts the typeface with bold and italic; each kind falls
// back on the other name when its own is empty. The character set is filled for both.
void fillFont(const ZaGiTextStyle& style, ZaDbMTextFragment& out) {
  ZaString typeface;
  bool bold = false, italic = false;
  int pitchAndFamily = 0;
  style.font(typeface, bold, italic, out.charset, pitchAndFamily);
  const ZaString& file = style.ttfdescriptor().fileName();
  if (style.isShxFont()) {
    out.fontFile = file.isEmpty() ? typeface : file;
    out.bigFontFile = style.bigFontFileName();
  } else {
    out.typeface = typeface.isEmpty() ? file : typeface;
    out.isBold = bold, out.isItalic = italic;
  }
}

ZaDbMTextFragment recordOf(ZaMTextFragmentData& f, ZaDbDatabase* db) {
  f.calculateExtents(db);
  ZaDbMTextFragment r;
  r.position = f.location;
  r.text = f.tab ? ZaString(L"\t") : withSignCodes(f.text);
  r.isUnderlined = f.hasUnderline, r.isOverlined = f.hasOverline, r.isStrikethrough = f.hasStrikethrough;
  r.underlinePoints[0] = f.underlineStart, r.underlinePoints[1] = f.underlineEnd;
  r.overlinePoints[0] = f.overlineStart, r.overlinePoints[1] = f.overlineEnd;
  r.strikethroughPoints[0] = f.strikeStart, r.strikethroughPoints[1] = f.strikeEnd;
  r.isStackTop = f.stackTop, r.isStackBottom = f.stackBottom;
  r.color = f.color;
  r.obliqueAngle = f.style.obliquingAngle(), r.widthFactor = f.style.xScale();
  r.tracking = f.style.trackingPercent(), r.height = f.style.textSize();
  const bool stack = f.stackTop || f.stackBottom;
  // The width of ordinary text is the larger of its advance and its measured size, so an advance
  // of 5 over a size of 4.2 gives 5; stacked parts use the measured size alone.
  r.extents = stack ? f.size : ZaGePoint2d(std::max(f.advance, f.size.x), f.size.y);
  r.isVertical = f.style.isVertical();
  fillFont(f.style, r);
  r.isLineBreak = f.lineBreak, r.isParagraphEnd = f.paragraphBreak;
  return r;
}

bool sameFonts(const ZaGiTextStyle& a, const ZaGiTextStyle& b) {
  return a.getFont() == b.getFont() && a.getBigFont() == b.getBigFont();
}
}  // namespace

void ZaDbMText::explodeFragments(ZaDbMTextEnum callback, void* userData, ZaGiWorldDraw*) const {
  assertReadEnabled();
  if (!callback) return;
  ZaDbDatabase* db = database();
  // A copy: the callback may change the entity and with it the cache.
  std::vector<ZaMTextFragmentData> fragments = mtextImpl()->makeFragments(db).fragments;
  if (fragments.empty()) return;
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(textStyle(), db), base);
  base.setUpsideDown(false);
  base.setBackward(false);
  // Location and axes go into the matrix once, before the loop, so a callback that moves the
  // entity does not shift the fragments still to come.
  const ZaMTextRendererData& d = mtextImpl()->renderData;
  ZaGeVector3d x, y, z;
  d.getUnitVectors(x, y, z);
  ZaGeMatrix3d toWorld;
  toWorld.setCoordSystem(d.location, x, y, z);
  const ZaGiTextStyle* reference = &base;
  for (ZaMTextFragmentData& f : fragments) {
    // Has to come before recordOf, which copies the points out of the fragment.
    f.tranformBy(toWorld);
    ZaDbMTextFragment r = recordOf(f, db);
    // 0 means the same fonts as the fragment before, 1 a return to the MText's own style, 2 a
    // change to others; the first fragment is compared with the base. With base font A, fragments
    // in A, B, B, A give 0, 2, 0, 1.
    r.fontChange = sameFonts(f.style, *reference) ? 0 : sameFonts(f.style, base) ? 1 : 2;
    if (!callback(&r, userData)) return;
    // Points into the local vector, which must not grow or shrink during the loop, or this pointer
    // would dangle.
    reference = &f.style;
  }
}

// Needs no layout: the iterator parses the contents and fills `paragraphs`, the only result used
// here. `runs` is dropped, and `stack` starts with one entry that holds the text style at the
// MText's own height.
void ZaDbMText::getParagraphsIndent(ZaArray<ZaDbMTextIndent>& indents) const {
  assertReadEnabled();
  ZaDbDatabase* db = database();
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(textStyle(), db), style);
  const ZaMTextRendererData& d = mtextImpl()->renderData;
  if (isVerticalText(style.isVertical(), d.flowDirection)) return;
  style.setUpsideDown(false);
  style.setBackward(false);
  style.setTextSize(d.textHeight);
  std::list<TextProps> runs;
  std::vector<TextProps> stack(1);
  stack.front().style = style;
  std::vector<ZaTextIndent> paragraphs;
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  ZaMTextIterator it(db, d.contents.c_str(), cp, style.getFont(), style.getBigFont());
  it.setDoParsePercentPercent(false);
  it.process(runs, stack, paragraphs);
  indents.clear();
  for (const ZaTextIndent& p : paragraphs) {
    ZaDbMTextIndent out;
    out.paragraphIndent = p.paragraphIndentation;
    out.firstLineIndent = p.firstLineIndentation;
    for (const ZaTabulation& t : p.getTabulations()) out.tabStops.append(t.position);
    indents.append(out);
  }
}
