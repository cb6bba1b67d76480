// Splitting a run of text by the fonts that can show its characters: a
// character its own font lacks is drawn in the typeface offered for it.
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"
#include "database/fonts/ZaAnsiTextIterator.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace ZaMTextFontSplitDetail {
constexpr std::uint32_t kSplittableShx = ZaFont::kUnicodeFont | ZaFont::kShapeFont10;

bool isPlainShx(const ZaFont& font) { return font.isShxFont() && (font.flags() & kSplittableShx) == 0; }

// The code of `c` in `cp`; false when the code page has none.
bool codeIn(wchar_t c, ZaCodePageId cp, unsigned& code) {
  return cp != CP_UNDEFINED && ZaCharMapper::unicodeToCodepage(c, cp, code) == eOk;
}

bool bigFontHas(const TextProps& run, wchar_t c) {
  ZaFont* big = run.style.getBigFont();
  if (!big) return false;
  ZaCodePageId cp = ZaCharMapper::getCpByBigFont(run.style.bigFontFileName());
  if (cp == CP_UNDEFINED) cp = run.style.getCodePage();
  unsigned code = 0;
  return IsMultiByteCodePage(cp) && codeIn(c, cp, code) && big->hasCharacter(wchar_t(code));
}

bool mainFontHas(const TextProps& run, ZaFont& font, wchar_t c) {
  bool special = false;
  const int mapped = checkSpecialSymbol(&font, c, special);
  if (special) return font.hasCharacter(wchar_t(mapped));
  if (!isPlainShx(font) || c <= 0xFE) return font.hasCharacter(c);
  unsigned code = 0;
  return codeIn(c, run.style.getCodePage(), code) && font.hasCharacter(wchar_t(code));
}

ZaString typefaceOf(const ZaFont* font) {
  ZaTtfDescriptor d;
  if (font) font->getDescriptor(d);
  return d.typeface();
}

/// The typeface offered for `c`: by the font itself (a shape font offers
/// none while no piece is open), else by the host services.
ZaString substituteFor(const TextProps& run, wchar_t c, ZaDbDatabase* db, bool askFont, bool pieceOpen) {
  ZaFont* font = run.style.getFont();
  if (!font) return ZaString();
  if (askFont) {
    if (!pieceOpen && font->isShxFont()) return ZaString();
    const auto* trueType = dynamic_cast<const ZaTrueTypeFontBase*>(font);
    return trueType ? trueType->getSubstituteFontByChar(c, nullptr) : ZaString();
  }
  ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr;
  return host ? host->getSubstituteFontByChar(*font, c, db) : ZaString();
}

void loadFonts(const ZaGiTextStyle& style, ZaDbDatabase* db) {
  try {
    style.loadStyleRec(db);
  } catch (const ZaError&) {
    // A typeface that does not load leaves the piece without a font.
  }
}

/// The pieces being made: the split point in the run's text and the piece
/// still open, which takes the characters up to the next split.
struct Splitter {
  const TextProps& run;
  std::vector<TextProps>& pieces;
  ZaDbDatabase* db;
  int split = 0;
  int open = -1;

  TextProps& append() {
    pieces.push_back(run);
    TextProps& p = pieces.back();
    p.formatBreak = true;
    return p;
  }
  void appendDefault() { append(); }
  void appendWithFont(const ZaString& typeface) {
    TextProps& p = append();
    ZaString current;
    bool bold = false, italic = false;
    int charset = 0, family = 0;
    p.style.font(current, bold, italic, charset, family);
    if (charset == 0 && run.style.getFont()) {
      ZaTtfDescriptor d;
      run.style.getFont()->getDescriptor(d);
      charset = d.charSet();
    }
    ZaGiTextStyle substitute = p.style;
    substitute.setFont(typeface, bold, italic, charset, family);
    substitute.setNoPreferableFont(true);
    loadFonts(substitute, db);
    substitute.setNoPreferableFont(false);
    if (substitute.getFont()) p.style = substitute;  // else the piece keeps the run's font
  }
  /// The open piece takes the characters from the split point to `at`.
  void close(int at) {
    TextProps& p = pieces[std::size_t(open)];
    p.text = run.text.mid(split, at - split);
    p.sourceStart = run.sourceStart + split;
    p.sourceLength = at - split;
    split = at;
  }
  /// Closes the open piece at `at` and opens the one appended last.
  void switchTo(int at) {
    close(at);
    open = int(pieces.size()) - 1;
  }
};
}  // namespace ZaMTextFontSplitDetail

bool ZaMTextIterator::fontHasCharacter(const TextProps& run, wchar_t c) {
  using namespace ZaMTextFontSplitDetail;
  ZaFont* font = run.style.getFont();
  return (font && mainFontHas(run, *font, c)) || bigFontHas(run, c);
}

bool ZaMTextIterator::breakWordByFonts(const TextProps& source, std::vector<TextProps>& pieces, ZaDbDatabase* db,
                                       bool askFont) {
  using namespace ZaMTextFontSplitDetail;
  const ZaFont* font = source.style.getFont();
  if (!font || isPlainShx(*font)) return false;
  ZaTtfDescriptor descriptor;
  font->getDescriptor(descriptor);
  TextProps run = source;  // takes the character set of the script met
  int charset = descriptor.charSet();
  const std::size_t first = pieces.size();
  Splitter s{run, pieces, db};
  bool fallback = false;
  for (int i = 0; i < run.text.getLength(); ++i) {
    const wchar_t c = run.text.getAt(i);
    const int script = ZaCharMapper::getReorderCharsetByChar(c);
    if (script != 0 && script != charset) {
      if (run.style.getFont() && !run.style.getFont()->isShxFont() && !descriptor.typeface().isEmpty()) {
        ZaGiTextStyle scripted = run.style;
        scripted.setFont(descriptor.typeface(), descriptor.isBold(), descriptor.isItalic(), script,
                         descriptor.pitchAndFamily());
        loadFonts(scripted, db);
        if (scripted.getFont()) run.style = scripted;
      }
      charset = script;
    }
    if (!fallback && fontHasCharacter(run, c)) {
      if (s.open >= 0) {
        s.appendDefault();
        s.switchTo(i);
        fallback = true;
      }
      continue;
    }
    if (s.open < 0) {
      const ZaString sub = substituteFor(run, c, db, askFont, false);
      if (sub.isEmpty() || sub.iCompare(typefaceOf(run.style.getFont())) == 0) continue;
      if (i > 0) {
        s.appendDefault();
        s.open = int(pieces.size()) - 1;
        s.close(i);
      }
      s.appendWithFont(sub);
      s.open = int(pieces.size()) - 1;
      fallback = false;
      continue;
    }
    if (fontHasCharacter(pieces[std::size_t(s.open)], c)) continue;
    const ZaString sub = substituteFor(run, c, db, askFont, true);
    if (sub.isEmpty()) s.appendDefault();
    else s.appendWithFont(sub);
    s.switchTo(i);
    fallback = sub.isEmpty();
  }
  const bool split = s.open >= 0;
  if (split) s.close(run.text.getLength());
  if (split && !fallback) {
    s.appendDefault();
    pieces.back().text = ZaString();
    pieces.back().sourceStart = run.sourceStart + run.text.getLength();
    pieces.back().sourceLength = 0;
  }
  if (!split) pieces.resize(first);
  return split;
}
