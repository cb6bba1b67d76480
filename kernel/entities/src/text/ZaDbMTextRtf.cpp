// MText as RTF and back: the export writes the laid-out lines as RTF
// paragraphs, the import goes through the RTF converter.
#include "entities/text/ZaDbMTextRtf.h"

#include <list>

#include "ZaDbMTextLines.h"
#include "ZaDbTextFields.h"
#include "ZaDbTextMeasure.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbRtfConverter.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/text/ZaCharMapper.h"

// ----- Tables -----

namespace {
// Gives the position of an equal entry, or appends a new one. Entries are never moved, so a number
// already written into the body stays right: three fragments in fonts A, B, A get 0, 1, 0.
unsigned numberOf(std::vector<ZaString>& table, const ZaString& description) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == description) return unsigned(i);
  table.push_back(description);
  return unsigned(table.size() - 1);
}
}  // namespace

unsigned rtfFontTable::getFont(ZaGiTextStyle style) {
  ZaString description;
  // SHX fonts have no typeface to name, so they share two fixed entries, chosen by whether the
  // style has a big font.
  if (style.isShxFont()) {
    description = style.bigFontFileName().isEmpty() ? L"\\fnil\\fprq2\\fcharset0 Txt;" : L"\\fnil\\fcharset0 System;";
  } else {
    ZaString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style.font(typeface, bold, italic, charset, pitchAndFamily);
    description.format(L"\\fnil\\fprq2\\fcharset%d %ls;", charset, typeface.c_str());
  }
  return numberOf(m_fonts, description);
}

// The position in the table is the number getFont() gave out, so this has to run after the last
// getFont() call or entries would be missing.
ZaString rtfFontTable::getFontTable() const {
  ZaString out(L"{\\fonttbl");
  for (std::size_t i = 0; i < m_fonts.size(); ++i) {
    ZaString entry;
    entry.format(L"{\\f%u", unsigned(i));
    out += entry;
    out += m_fonts[i];
    out += L"}";
  }
  out += L"}\r\n";
  return out;
}

unsigned rtfColorTable::getRTFColor(const ZaCmEntityColor& color) {
  unsigned r = color.red(), g = color.green(), b = color.blue();
  // Colours not held as RGB are looked up by the low byte of their index. A result of 0xFF8000
  // splits into 255, 128 and 0.
  if (color.colorMethod() != ZaCmEntityColor::kByColor) {
    const std::uint32_t rgb = ZaCmEntityColor::lookUpRGB(std::uint8_t(color.colorIndex() & 0xFF));
    r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  }
  ZaString description;
  description.format(L"\\red%d\\green%d\\blue%d;", int(r), int(g), int(b));
  return numberOf(m_colors, description);
}

ZaString rtfColorTable::getColorTable() const {
  ZaString out(L"{\\colortbl");
  // Colour entries have no number of their own: RTF counts them by position from 0, which matches
  // numberOf().
  for (const ZaString& c : m_colors) out += c;
  out += L"}\r\n";
  return out;
}

// ----- Fragments -----

ZaString ZaMTextFragmentData::rtfWord(rtfFontTable& fonts, rtfColorTable& colors, double baseHeight) const {
  ZaString out;
  // Besides writing the numbers, this call adds the font and colour to the tables, so the tables
  // are complete only after the last fragment.
  out.format(L"\\f%d \\cf%d", int(fonts.getFont(style)), int(colors.getRTFColor(color)));
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  if (!style.isShxFont()) style.font(typeface, bold, italic, charset, pitchAndFamily);
  if (bold) out += L"\\b";
  if (italic) out += L"\\i";
  const bool underline = hasUnderline || style.isUnderlined(), strike = hasStrikethrough || style.isStriked();
  // One group is opened even when both marks are on, matching the single closing brace after the
  // text.
  if (underline) out += strike ? L"{\\ul\\strike" : L"{\\ul";
  else if (strike) out += L"{\\strike";
  ZaString size;
  // The size is relative to the MText height, in RTF's half-points: text at the base height gives
  // 48 + 1 = 49, text at half of it 25. Without a positive base height 49 is used, which also
  // avoids a division by zero. The space ends the control word, so the text's first character is
  // not read as part of it.
  size.format(L"\\fs%d ", baseHeight > 0.0 ? int(48 * style.textSize() / baseHeight) + 1 : 49);
  out += size;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t c = text.getAt(i);
    ZaString code;
    if (c == L'\\' || c == L'{' || c == L'}') code = ZaString(L"\\") + ZaString(&c, 1);
    else if (c < 128) code = ZaString(&c, 1);
    else if (c < 256) code.format(L"\\'%02x", unsigned(c));
    else code.format(L"\\u%d?", int(c));
    out += code;
  }
  if (underline || strike) out += L"}";
  // Nothing in a paragraph switches bold or italic off again: a group keeps
  // them to their own fragment.
  if (bold || italic) out = ZaString(L"{") + out + ZaString(L"}");
  return out;
}

// ----- The document -----

namespace {
/// The contents parsed and broken into paragraphs of lines as for drawing,
/// in one column.
std::vector<ZaMTextParagraph> rtfParagraphs(const ZaMTextRendererData& data, const ZaGiTextStyle& base,
                                            ZaDbDatabase* db, bool fieldContents, std::list<TextProps>& runs) {
  const ZaString text = ZaCharMapper::convertCIFcoding(zaDbMTextNonBreakSpaces(data.contents));
  std::vector<TextProps> stack(1);
  stack.front().style = base;
  stack.front().style.setTextSize(data.textHeight);
  stack.front().style.setUpsideDown(false);
  stack.front().style.setBackward(false);
  // kNone marks text without a colour of its own; zaDbMTextRtfString() later puts the entity's
  // colour in its place.
  stack.front().color = ZaCmEntityColor(ZaCmEntityColor::kNone);
  std::vector<ZaTextIndent> indents;
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  ZaMTextIterator it(db, text.c_str(), cp, base.getFont(), base.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setProcessField(fieldContents);
  it.setHandleSingleTTFSwitches(data.handleSingleTtfSwitches);
  it.process(runs, stack, indents);
  // Without parsed indents a single one is supplied, with a tab step of four text heights: 10 for
  // a height of 2.5.
  if (indents.empty()) {
    indents.emplace_back();
    indents.back().tabStep = 4 * data.textHeight;
  }
  // Works on a copy, so switching off columns and vertical text does not reach the caller's data.
  // A negative width becomes 0.
  ZaMTextRendererData d = data;
  d.columnLayout = false;
  d.vertical = false;
  d.definedWidth = std::max(0.0, d.definedWidth);
  std::vector<ZaMTextParagraph> paragraphs;
  getParagraphs(db, d, runs, indents, paragraphs);
  return paragraphs;
}
}  // namespace

ZaString zaDbMTextRtfString(const ZaMTextRendererData& data, const ZaGiTextStyle& base, const ZaCmEntityColor& color,
                            ZaDbDatabase* db, bool fieldContents) {
  std::list<TextProps> runs;
  std::vector<ZaMTextParagraph> paragraphs = rtfParagraphs(data, base, db, fieldContents, runs);
  const int a = data.attachment;
  // Attachments run in rows of three: 2, 5 and 8 are centred, 3, 6 and 9 right-aligned, and the
  // rest count as left.
  const bool centred = a == 2 || a == 5 || a == 8, right = a == 3 || a == 6 || a == 9;
  rtfFontTable fonts;
  rtfColorTable colors;
  ZaString body;
  ZaGePoint3d pen = data.location;
  for (ZaMTextParagraph& p : paragraphs) {
    body += L"\\pard\\plain";
    for (std::size_t k = 0; k < p.lines.size(); ++k) {
      std::vector<ZaMTextFragmentData> fragments;
      // The k == 0 argument tells the line that it opens its paragraph.
      p.lines[k].getFragments(pen, centred, right, k == 0, p, data.definedWidth, fragments, data.mergeTabsForExplode);
      ZaString line;
      for (ZaMTextFragmentData& f : fragments) {
        if (f.color.isNone()) f.color = color;
        line += f.tab ? f.getSpaces(f.extentsMax.x, db) : f.rtfWord(fonts, colors, data.textHeight);
      }
      body += line;
      // Each laid-out line ends in \par, so the line breaks of the drawing are kept and not left
      // to the RTF reader's own wrapping.
      body += L"\\par ";
    }
  }
  // The tables stand ahead of the body in the text but must be built after it, since the fragments
  // fill them.
  return ZaString(L"{\\rtf1\\ansi") + fonts.getFontTable() + colors.getColorTable() + body + ZaString(L"}");
}

ZaString ZaDbMTextImpl::getRtfString(ZaDbDatabase* db, const ZaMTextRendererData& data, const ZaCmEntityColor& color,
                                     bool fieldContents) const {
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  return zaDbMTextRtfString(data, base, color, db, fieldContents);
}

// ----- The entity -----

ZaString ZaDbMText::contentsRTF() const {
  assertReadEnabled();
  // A copy, because the field codes below replace the contents for the export alone.
  ZaMTextRendererData data = mtextImpl()->renderData;
  const bool fields = hasFields();
  if (fields) data.contents = ZaDbTextFields::fieldCodeOr(this, 18, data.contents);
  return mtextImpl()->getRtfString(database(), data, entityColor(), fields);
}

// The conversion goes into a local string first. If it fails, its code is returned and the present
// contents stay.
ZaResult ZaDbMText::setContentsRTF(const ZaString& rtf, BaseTextHeightRFT base) {
  ZaString text;
  const int result = zaDbConvertRtfToMText(text, rtf.c_str(), base == 1 ? 4 : 2);
  if (result != 0) return ZaResult(result);
  setContents(text);
  return eOk;
}
