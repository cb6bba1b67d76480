// MText contents for older files: the text laid out, then written back
// paragraph by paragraph and line by line, so that what those files lack
// (tabs, and before R2004 the paragraph settings) shows as blanks.
#include <algorithm>
#include <cmath>
#include <list>

#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextLowVersionDetail {
using ZaDbMTextLayoutDetail::Line;
using ZaDbMTextLayoutDetail::Piece;
constexpr double kTol = 1e-10;

/// The parsed contents and their lines.
struct Parsed {
  std::list<TextProps> runs;
  std::vector<ZaTextIndent> paragraphs;
  std::vector<Line> lines;
};

void parse(const ZaMTextRendererData& data, const TextProps& start, ZaDbDatabase* db, Parsed& out) {
  const ZaString contents = zaDbMTextNonBreakSpaces(data.contents);
  std::vector<TextProps> stack(1, start);
  ZaMTextIterator it(db, contents.c_str(), db ? db->dwgCodePage() : CP_UNDEFINED, start.style.getFont(),
                     start.style.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setHandleSingleTTFSwitches(data.handleSingleTtfSwitches);
  it.process(out.runs, stack, out.paragraphs);
  if (out.paragraphs.empty()) {
    out.paragraphs.emplace_back();
    out.paragraphs.back().tabStep = 4 * data.textHeight;
  }
  out.lines = ZaDbMTextLayoutDetail::breakLines(out.runs, out.paragraphs, std::max(0.0, data.definedWidth),
                                                data.textHeight, data.inTableBlock == 1, db);
}

int attachmentColumn(const ZaMTextRendererData& d) {
  return d.attachment >= 1 && d.attachment <= 9 ? (d.attachment - 1) % 3 : 0;
}

/// Where a line's text starts right of the text's left edge: the indent,
/// or the paragraph's alignment (else the attachment's) inside the
/// reference width, against the laid-out width `width`.
double lineOffset(const Line& line, const ZaTextIndent& ind, const ZaMTextRendererData& d, double width) {
  using namespace ZaDbMTextLayoutDetail;
  const double w = std::max(0.0, d.definedWidth);
  const double i = w > kTol ? (line.firstOfParagraph ? firstIndent(ind) : leftIndent(ind)) : 0.0;
  const double r = w > kTol ? ind.paragraphRightIndentation : 0.0;
  const int col = attachmentColumn(d);
  const int mode = ind.alignmentSet && ind.alignment >= 1 && ind.alignment <= 3 ? ind.alignment - 1 : col;
  const double tw = trimmedWidth(line);
  const double x = mode == 0 ? i : mode == 1 ? w / 2 + (i - r) / 2 - tw / 2 : w - r - tw;
  return x - (w > kTol ? w : 0.0) * col / 2 + width * col / 2;
}

/// A line as MText: its words in format groups against `reference`, tabs
/// as blanks of their widths, a column break as "\N" at its end.
ZaString getContentString(const Line& line, const ZaMTextFragmentData& reference, ZaDbDatabase* db) {
  std::list<TextProps> words;  // the open group points into them
  const TextProps* open = nullptr;
  ZaString out;
  for (const Piece& p : line.pieces) {
    if (p.kind == Piece::kTab) {
      out += p.run->fragment().getSpaces(p.width, db);
    } else if (p.kind == Piece::kStack) {
      out += ZaDbMText::blockBegin();
      out += p.run->fragment().getStylePrefix(reference);
      out += p.run->stack.getContentString();
      out += ZaDbMText::blockEnd();
    } else if (p.kind == Piece::kText) {
      words.push_back(*p.run);
      words.back().text = p.text;
      out += words.back().formatWord(open, reference);
    }
  }
  if (open) out += ZaDbMText::blockEnd();
  if (line.columnBreakAfter) out += L"\\N";
  return out;
}

/// The start state: the text style at the text height in the entity's
/// colour, neither upside down nor backward.
TextProps startState(const ZaGiTextStyle& base, const ZaMTextRendererData& data, const ZaCmEntityColor& color) {
  TextProps start;
  start.style = base;
  start.style.setTextSize(data.textHeight);
  start.style.setUpsideDown(false);
  start.style.setBackward(false);
  start.color = color;
  return start;
}
}  // namespace ZaDbMTextLowVersionDetail

ZaString ZaDbMTextImpl::getLowVersionString(ZaDbDatabase* db, ZaMTextRendererData& data, bool r15,
                                            const ZaGiTextStyle* base) const {
  using namespace ZaDbMTextLowVersionDetail;
  ZaGiTextStyle recordStyle;
  if (!base) ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), recordStyle);
  const TextProps start = startState(base ? *base : recordStyle, data, m_color);
  const ZaMTextFragmentData reference = start.fragment();
  Parsed parsed;
  data.columnLayout = false;
  parse(data, start, db, parsed);
  const ZaDbMTextLayoutResult lay = zaDbMTextLayout(data, ZaColumnsData(), start.style, db);
  data.actualWidth = lay.actualWidth;
  data.actualHeight = lay.actualHeight;
  data.lastColumn = 1;
  data.ascent = parsed.lines.empty() ? 0.0 : lineAscent(parsed.lines.front());
  data.descent = parsed.lines.empty() ? 0.0 : std::fabs(lineLowestInk(parsed.lines.back()));
  ZaString out, separator, code;
  bool previousHadCode = false;
  std::size_t paragraph = std::size_t(-1);
  for (const Line& line : parsed.lines) {
    const ZaTextIndent& ind = parsed.paragraphs[std::min(line.paragraph, parsed.paragraphs.size() - 1)];
    if (line.paragraph != paragraph) {
      if (paragraph != std::size_t(-1)) {
        previousHadCode = !code.isEmpty();
        separator = ZaDbMText::paragraphBreak();
      }
      paragraph = line.paragraph;
      code = r15 ? ZaString() : ind.getParamAsString(true);
      out += separator + code;
    }
    const double offset = lineOffset(line, ind, data, lay.actualWidth);
    if (code.isEmpty() && offset > data.textHeight / 10 && !line.pieces.empty())
      out += line.pieces.front().run->fragment().getWSpace(offset, db, r15);
    else if (!r15 && code.isEmpty() && previousHadCode)
      out += L"\\pi0;";
    out += getContentString(line, reference, db);
  }
  return out;
}
