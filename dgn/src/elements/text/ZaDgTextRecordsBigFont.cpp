// The big-font form of stored characters (FF FD): 16-bit codes of the SHX
// big font the text draws with, read as characters and written back. A
// code the big font draws stays as it is; another passes through the big
// font's code page.
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/text/ZaDgTextRecords.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/text/ZaCharMapper.h"

namespace {
/// Closes a converted run with a 0.
void zadgEndWithZero(ZaArray<wchar_t>& out) {
  if (out.length() != 0 && out[out.length() - 1] != 0) out.append(wchar_t(0));
}
}  // namespace

template <int Dim>
bool EText<Dim>::bigFontStyle(bool ownBigFont, ZaGiTextStyle& style, ZaCodePageId& codepage) const {
  ZaRxObject* db = isDBRO() ? elementId().database() : ownDatabase();
  if (!db) return false;
  ZaDgFontTableRecordPtr font = zadgTextFontRecord(db, m_fontId);
  if (font.isNull() || font->getType() != kFontTypeShx) return false;
  ZaDgTextStyleTableRecordPtr textStyle = zadgTextStyleOf(db, m_features, true);
  if (!textStyle.isNull()) textStyle->getGiTextStyle(style);
  if (ownBigFont && m_features.shxBigFont != 0) {
    ZaDgFontTableRecordPtr bigFont = zadgTextFontRecord(db, m_features.shxBigFont);
    if (!bigFont.isNull()) style.setBigFontFileName(bigFont->getName());
  }
  if (style.bigFontFileName().isEmpty()) return false;
  codepage = ZaCharMapper::getCpByBigFont(style.bigFontFileName());
  if (codepage == ZaCodePageId(0)) return false;
  style.loadStyleRec(db);
  return style.getBigFont() != nullptr;
}

template <int Dim>
bool EText<Dim>::convertBigFontDataToWideChar(ZaArray<wchar_t>& out) const {
  out.setLogicalLength(0);
  ZaGiTextStyle style;
  ZaCodePageId codepage = ZaCodePageId(0);
  if (!bigFontStyle(true, style, codepage)) return false;
  const ZaFont* big = style.getBigFont();
  const std::uint8_t* bytes = m_sourceBytes.getPtr();
  for (std::uint32_t i = 2; i + 1 < m_sourceBytes.length(); i += 2) {
    const wchar_t code = wchar_t(bytes[i] | (bytes[i + 1] << 8));
    wchar_t ch = code;
    if (!big->hasCharacter(code) && ZaCharMapper::codepageToUnicode(unsigned(code), codepage, ch) != eOk) ch = code;
    out.append(ch);
  }
  zadgEndWithZero(out);
  return true;
}

template <int Dim>
bool EText<Dim>::convertWideCharToBigFontData(ZaArray<wchar_t>& out) const {
  out.setLogicalLength(0);
  ZaGiTextStyle style;
  ZaCodePageId codepage = ZaCodePageId(0);
  if (!bigFontStyle(false, style, codepage)) return false;
  const ZaFont* big = style.getBigFont();
  const ZaString& text = m_text;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t ch = text.c_str()[i];
    unsigned int code = unsigned(ch);
    if (!big->hasCharacter(ch) && ZaCharMapper::unicodeToCodepage(ch, codepage, code) != eOk) code = unsigned(ch);
    out.append(wchar_t(code));
  }
  zadgEndWithZero(out);
  return true;
}

template bool EText<2>::bigFontStyle(bool, ZaGiTextStyle&, ZaCodePageId&) const;
template bool EText<3>::bigFontStyle(bool, ZaGiTextStyle&, ZaCodePageId&) const;
template bool EText<2>::convertBigFontDataToWideChar(ZaArray<wchar_t>&) const;
template bool EText<3>::convertBigFontDataToWideChar(ZaArray<wchar_t>&) const;
template bool EText<2>::convertWideCharToBigFontData(ZaArray<wchar_t>&) const;
template bool EText<3>::convertWideCharToBigFontData(ZaArray<wchar_t>&) const;
