// The MText of a dimension's text: its look from the effective style and
// the dimension, its contents from the measurement formatting.
#include "annotation/recompute/ZaDimRecomputor.h"

#include <cwchar>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaDbMText.h"

namespace za_dim_text_entity {
/// The text style to use and its fixed height: DIMTXSTY, else (or when
/// that opens no text style) the drawing's standard style.
ZaDbObjectId textStyle(ZaDbDatabase* db, ZaDbObjectId id, double& fixedHeight) {
  // Height 0 is what the caller gets if no style opens, and setTextProperty reads it as a height
  // left open by the style.
  fixedHeight = 0.0;
  const ZaDbObjectId standard = db ? db->getTextStyleStandardId() : ZaDbObjectId();
  if (id.isNull()) id = standard;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (!rec) {
    id = standard;
    rec = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  }
  if (rec) fixedHeight = rec->textSize();
  return id;
}

/// Underline and overline codes of the user's text as MText codes.
ZaString lineCodes(const ZaString& s) {
  // Each code toggles its line on or off, so "%%uAB%%u" becomes "\LAB\l". Other percent codes such
  // as "%%p" are copied character by character.
  std::wstring out;
  bool under = false, over = false;
  const std::wstring in = s.c_str();
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Three characters must be left for a code; a lone "%%" at the end is copied as text.
    const bool code = in[i] == L'%' && i + 2 < in.size() && in[i + 1] == L'%';
    const wchar_t c = code ? wchar_t(std::towlower(in[i + 2])) : 0;
    if (c == L'u') {
      out += under ? L"\\l" : L"\\L";
      under = !under;
      // Together with the loop's own step this passes all three characters of the code.
      i += 2;
    } else if (c == L'o') {
      out += over ? L"\\o" : L"\\O";
      over = !over;
      i += 2;
    } else {
      out += in[i];
    }
  }
  return ZaString(out.c_str());
}
}  // namespace za_dim_text_entity

// Replaces whatever text held with a new MText and gives it its look; contents and location are
// set by createTextEntityForDimGraphic afterwards.
void ZaDimRecomputor::setTextProperty(ZaSmartPtr<ZaDbMText>& text, ZaDbDimStyleTableRecord* style) {
  namespace t = za_dim_text_entity;
  if (!ZaDbMText::desc()) throw ZaError(ZaString(L"ZaDbZaDbMTextis not loaded"));
  text = ZaDbMText::createObject();
  if (!text) throw ZaError(eNotThatKindOfClass);
  text->setDatabaseDefaults(m_database, false);
  double fixed = 0.0;
  const ZaDbObjectId textStyle = t::textStyle(m_database, getDimtxsty(style), fixed);
  if (!textStyle.isNull()) text->setTextStyle(textStyle);
  text->setWidth(0.0);
  text->setColor(getDimclrt(style), true);
  text->setTransparency(m_transparency, true);
  double h = fixed;
  // A text style with a fixed height overrides the height of the dimension style. With context
  // data that fixed height is also scaled: 2.5 at scale 2 gives 5.
  if (std::fabs(h) <= 1e-10) h = getDimtxt(style);
  else if (m_hasContextData) h *= getDimscale(style);
  // A height that is zero, negative or not finite leaves the default height in place.
  if (h > 0 && std::isfinite(h)) text->setTextHeight(h);
  // The layout and buildBoundaryBox treat the location as the center of the text, so this
  // attachment has to stay until appendTexts sets the user's one.
  text->setAttachment(ZaDbMText::kMiddleCenter);
  text->setLineSpacingStyle(m_textLineSpacingStyle == 2 ? ZaDb::kExactly : ZaDb::kAtLeast);
  const double f = m_textLineSpacingFactor;
  // Factors outside 0.25 to 4 fall back to 1. NaN passes both comparisons and needs the finiteness
  // test.
  text->setLineSpacingFactor(f < 0.25 || f > 4.0 || !std::isfinite(f) ? 1.0 : f);
  text->setLineWeight(m_lineWeight, true);
  if (m_bgrndTxtFlags != 0) {
    // Any flag switches the fill on; bit 1 takes the background color and bit 2 sets an explicit
    // one.
    text->setBackgroundFill(true);
    if (m_bgrndTxtFlags & 1) text->setUseBackgroundColor(true);
    const bool metric = m_database && ZaDbDatabaseImpl::getImpl(m_database)->getMEASUREMENT() != ZaDb::kEnglish;
    text->setBackgroundScaleFactor(metric ? 1.1 : 1.25);
    if (m_bgrndTxtFlags & 2) text->setBackgroundFillColor(m_bgrndTxtColor);
  }
  // Width 0 from above means no wrapping; just a usable width set by the user replaces it.
  if (m_textDefinedWidth > 0 && std::isfinite(m_textDefinedWidth)) text->setWidth(m_textDefinedWidth);
}

ZaSmartPtr<ZaDbMText> ZaDimRecomputor::createTextEntityForDimGraphic(ZaDbDimStyleTableRecord* style) {
  namespace t = za_dim_text_entity;
  // A single blank is the user's way to hide the text. The null result is legal, and the block
  // building tests for it.
  if (m_dimensionText == L" ") return ZaSmartPtr<ZaDbMText>();
  ZaSmartPtr<ZaDbMText> text;
  setTextProperty(text, style);
  text->setLocation(ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0));
  ZaString s;
  formatMeasurement(s, style);
  // Just text the user has typed is converted.
  if (!m_dimensionText.isEmpty() && s.find(L"%%") >= 0) s = t::lineCodes(s);
  text->setContents(s);
  return text;
}

// The part after "\X" is an entity of its own, so the alignment code at the front of the full text
// does not reach it and is added here again.
void ZaDimRecomputor::alignLowerText(ZaDbMText* lower, ZaDbDimStyleTableRecord* style) const {
  const int tolj = getDimtolj(style);
  if (!lower || tolj == 0) return;
  // Sixteen characters hold the code with the longest int: 2 for the prefix, 11 for the number,
  // the semicolon and the terminator make 15.
  wchar_t code[16];
  std::swprintf(code, 16, L"\\A%i;", tolj);
  lower->setContents(ZaString(code) + lower->contents());
}
