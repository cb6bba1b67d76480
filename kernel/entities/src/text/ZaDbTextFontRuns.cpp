// Single-line text in a plot with a TrueType font: the character set of
// the script the text is written in, and runs split by the fonts that
// have their characters, each drawn after the one before.
#include "entities/text/ZaDbTextFontRuns.h"

#include <vector>

#include "runtime/gi/GiGeometry.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"

void ZaDbTextFontRuns::useScriptCharset(ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db) {
  const ZaFont* font = style.getFont();
  if (text.isEmpty() || !db || !font || (font->flags() & ZaFont::kTrueTypeFont) == 0) return;
  ZaTtfDescriptor d;
  font->getDescriptor(d);
  if (d.typeface().isEmpty()) return;  // a font named by its file keeps it
  for (int i = 0; i < text.getLength(); ++i) {
    const int charset = ZaCharMapper::getReorderCharsetByChar(text.getAt(i));
    if (charset == 0 || charset == d.charSet()) continue;
    ZaGiTextStyle scripted = style;
    scripted.setFont(d.typeface(), d.isBold(), d.isItalic(), charset, d.pitchAndFamily());
    try {
      scripted.loadStyleRec(db);
    } catch (const ZaError&) {
      return;  // the typeface does not load in that character set: drawn as it comes
    }
    if (scripted.getFont()) style = scripted;
    return;
  }
}

void ZaDbTextFontRuns::Marks::after(const ZaString& s) {
  underline = overline = strike = false;
  const int n = s.getLength();
  for (int i = 0; i + 1 < n; ++i) {
    if (s.getAt(i) != L'%' || s.getAt(i + 1) != L'%' || i + 2 >= n) continue;
    switch (s.getAt(i + 2)) {
      case L'%': i += 2; break;  // an escaped percent sign, no code
      case L'U': case L'u': underline = !underline, i += 2; break;
      case L'O': case L'o': overline = !overline, i += 2; break;
      case L'K': case L'k': strike = !strike, i += 2; break;
      default: break;
    }
  }
}

ZaString ZaDbTextFontRuns::Marks::prefixed(const ZaString& s) const {
  ZaString out = s;
  if (underline) out = ZaString(L"%%U") + out;
  if (overline) out = ZaString(L"%%O") + out;
  if (strike) out = ZaString(L"%%K") + out;
  return out;
}

bool ZaDbTextFontRuns::draw(ZaGiGeometry& geometry, const ZaGePoint3d& position, const ZaGeVector3d& normal,
                            const ZaGeVector3d& direction, const ZaString& shown, const ZaGiTextStyle& style,
                            ZaDbDatabase* db) {
  if (style.isBackward() || style.isUpsideDown() || style.isVertical()) return false;
  TextProps whole;
  whole.style = style;
  whole.text = shown;
  whole.sourceLength = shown.getLength();
  std::vector<TextProps> runs;
  if (!ZaMTextIterator::breakWordByFonts(whole, runs, db, true) || runs.empty()) return false;
  Marks marks;
  ZaGePoint3d at = position;
  for (const TextProps& run : runs) {
    if (run.text.isEmpty()) continue;
    const ZaString s = marks.prefixed(run.text);
    geometry.text(at, normal, direction, s.c_str(), s.getLength(), false, &run.style);
    at += direction * zaDbMTextAdvance(run.style, run.text, false);
    marks.after(s);
  }
  return true;
}
