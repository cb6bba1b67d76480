// MText contents for older files: the text laid out, then written back
// paragraph by paragraph and line by line, so that what those files lack
// (tabs, and before R2004 the paragraph settings) shows as blanks.
#include <algorithm>
#include <cmath>
#include <list>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextLowVersionDetail {
using ZaDbMTextLayoutDetail::Line;
using ZaDbMTextLayoutDetail::Piece;
// Widths no larger than this count as zero, meaning no reference width; the checksum and column
// height tests use the same margin.
constexpr double kTol = 1e-10;

/// The parsed contents and their lines.
struct Parsed {
  // The lines refer to these runs by pointer, so the runs must live as long as the lines and must
  // not be replaced once the lines are broken.
  std::list<TextProps> runs;
  std::vector<ZaTextIndent> paragraphs;
  std::vector<Line> lines;
};

// Guarantees at least one paragraph in the result, which getLowVersionString relies on when it
// clamps an index to size() - 1.
void parse(const ZaMTextRendererData& data, const TextProps& start, ZaDbDatabase* db, Parsed& out) {
  const ZaString contents = zaDbMTextNonBreakSpaces(data.contents);
  std::vector<TextProps> stack(1, start);
  ZaMTextIterator it(db, contents.c_str(), db ? db->dwgCodePage() : CP_UNDEFINED, start.style.getFont(),
                     start.style.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setHandleSingleTTFSwitches(data.handleSingleTtfSwitches);
  it.process(out.runs, stack, out.paragraphs);
  // Contents that yield no paragraph get a default one with a tab step of four text heights, so
  // height 2.5 gives a step of 10.
  if (out.paragraphs.empty()) {
    out.paragraphs.emplace_back();
    out.paragraphs.back().tabStep = 4 * data.textHeight;
  }
  out.lines = ZaDbMTextLayoutDetail::breakLines(out.runs, out.paragraphs, std::max(0.0, data.definedWidth),
                                                data.textHeight, data.inTableBlock == 1, db);
}

// Attachments run 1 to 9 in rows of three, so 6 gives (6 - 1) % 3 = 2, the right column. Values
// outside that range count as left.
int attachmentColumn(const ZaMTextRendererData& d) {
  return d.attachment >= 1 && d.attachment <= 9 ? (d.attachment - 1) % 3 : 0;
}

/// Where a line's text starts right of the text's left edge: the indent,
/// or the paragraph's alignment (else the attachment's) inside the
/// reference width, against the laid-out width `width`.
double lineOffset(const Line& line, const ZaTextIndent& ind, const ZaMTextRendererData& d, double width) {
  using namespace ZaDbMTextLayoutDetail;
  const double w = std::max(0.0, d.definedWidth);
  // Indents count only inside a reference width; without one both sides are 0.
  const double i = w > kTol ? (line.firstOfParagraph ? firstIndent(ind) : leftIndent(ind)) : 0.0;
  const double r = w > kTol ? ind.paragraphRightIndentation : 0.0;
  const int col = attachmentColumn(d);
  // Paragraph alignments 1 to 3 become modes 0 to 2 (left, centre, right); an unset or other
  // alignment falls back to the attachment column.
  const int mode = ind.alignmentSet && ind.alignment >= 1 && ind.alignment <= 3 ? ind.alignment - 1 : col;
  const double tw = trimmedWidth(line);
  // With w = 100, i = 10, r = 0 and tw = 20, centred text starts at 50 + 5 - 10 = 45 and
  // right-aligned text at 100 - 0 - 20 = 80.
  const double x = mode == 0 ? i : mode == 1 ? w / 2 + (i - r) / 2 - tw / 2 : w - r - tw;
  // Moves x from the reference box to the laid-out box, both hung on the same attachment column.
  // For column 1, x = 45, w = 100 and width = 60 this gives 45 - 50 + 30 = 25.
  return x - (w > kTol ? w : 0.0) * col / 2 + width * col / 2;
}

/// A line as MText: its words in format groups against `reference`, tabs
/// as blanks of their widths, a column break as "\N" at its end, in the
/// group of the run it breaks.
ZaString getContentString(const Line& line, const ZaMTextFragmentData& reference, ZaDbDatabase* db) {
  // A list keeps its elements in place as words are added; a vector could move them and leave the
  // open pointer dangling.
  std::list<TextProps> words;  // the open group points into them
  const TextProps* open = nullptr;
  ZaString out;
  for (const Piece& p : line.pieces) {
    if (p.kind == Piece::kTab) {
      out += p.run->fragment().getSpaces(p.width, db);
    } else if (p.kind == Piece::kStack) {
      // A stack gets a block of its own, with its prefix counted from the reference, so its
      // settings end with the stack.
      out += ZaDbMText::blockBegin();
      out += p.run->fragment().getStylePrefix(reference);
      out += p.run->stack.getContentString();
      out += ZaDbMText::blockEnd();
    } else if (p.kind == Piece::kText) {
      // Works on a copy that carries just this piece's text, because one run can be spread over
      // several pieces and must stay whole.
      words.push_back(*p.run);
      words.back().text = p.text;
      out += words.back().formatWord(open, reference);
    }
  }
  if (line.columnBreakAfter) {
    // An empty word in the breaking run's format makes formatWord switch groups before the "\N" is
    // written.
    if (line.endRun && line.endRun->columnBreak) {
      words.push_back(*line.endRun);
      words.back().text = ZaString();
      out += words.back().formatWord(open, reference);
    }
    out += L"\\N";
  }
  // Closing the group here lets the caller put paragraph breaks and settings between lines without
  // landing inside a group.
  if (open) out += ZaDbMText::blockEnd();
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

// Also an output through data: the sizes, ascent, descent and column state are overwritten with
// those of this single-column layout. A null base means the style is read from the text style
// record.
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
  // The largest index marks that no paragraph has begun, so the first one gets its settings
  // without a break before it.
  std::size_t paragraph = std::size_t(-1);
  for (const Line& line : parsed.lines) {
    const ZaTextIndent& ind = parsed.paragraphs[std::min(line.paragraph, parsed.paragraphs.size() - 1)];
    if (line.paragraph != paragraph) {
      if (paragraph != std::size_t(-1)) {
        // Must be read before code is overwritten below, as it tells whether the paragraph just
        // finished wrote settings.
        previousHadCode = !code.isEmpty();
        separator = ZaDbMText::paragraphBreak();
      }
      paragraph = line.paragraph;
      code = r15 ? ZaString() : ind.getParamAsString(true);
      out += separator + code;
    }
    const double offset = lineOffset(line, ind, data, lay.actualWidth);
    // Blanks stand for the offset only where no settings were written, and only above a tenth of
    // the text height: at height 2.5 an offset of 0.2 is dropped. Failing that, "\pi0;" cancels a
    // first-line indent carried over from a preceding paragraph with settings.
    if (code.isEmpty() && offset > data.textHeight / 10 && !line.pieces.empty())
      out += line.pieces.front().run->fragment().getWSpace(offset, db, r15);
    else if (!r15 && code.isEmpty() && previousHadCode)
      out += L"\\pi0;";
    out += getContentString(line, reference, db);
  }
  return out;
}

namespace ZaDbMTextLowVersionDetail {
using ZaDbMTextLayoutDetail::linesOf;

/// How far column text may flow: the first column's height (negative:
/// none) and the number of breaks the columns allow.
void splitLimits(const ZaMTextRendererData& r, const ZaColumnsData& c, double& height, std::uint32_t& breaks) {
  // The defaults hold for types other than 2: three columns allow two breaks, one or none allow no
  // break.
  height = r.definedHeight;
  breaks = std::uint32_t(std::max(0, c.count - 1));
  if (c.type != 2) return;
  if (c.autoHeight) {
    breaks = 0xFFFF;
  } else if (!c.heights.isEmpty()) {
    // A first height under a fifth of the text height means no limit, so at text height 2.5 a
    // height of 0.4 becomes -1.
    height = c.heights[0] < r.textHeight / 5 ? -1.0 : c.heights[0];
    if (c.count <= 1) breaks = 0xFFFF;
  } else {
    breaks = 0;
  }
}

/// The text cut into its columns, one string each, as the lines of the
/// column layout fall.
struct ColumnSplit {
  // Keeps references to data and cols, which must outlive it. The settings, limit and breaks have
  // to be filled in before run is called.
  ColumnSplit(const ZaMTextRendererData& data, ZaColumnsData& cols, ZaDbDatabase* database, ZaMTextFragmentData ref)
      : d(data), c(cols), db(database), reference(std::move(ref)) {}
  const ZaMTextRendererData& d;
  ZaColumnsData& c;
  ZaDbDatabase* db;
  ZaMTextFragmentData reference;
  bool settings = false, oldForm = false;
  double limit = 0.0, y = 0.0;
  std::uint32_t breaks = 0, column = 0;
  bool forced = false;
  // Holds the column being filled; finished columns move to pieceContents, and the caller appends
  // the last one.
  ZaString text;

  ZaString settingsOf(const ZaTextIndent& p, bool old) const { return settings ? p.getParamAsString(old) : ZaString(); }
  bool breaksBefore(const ZaMTextLine& l, bool veryFirst) const {
    if (c.type == 0) return false;
    // With y = 8, pitch 2, lowest ink -0.5 and limit 10 the line overshoots by 0.5 and moves on. A
    // negative limit switches this test off, zero does not.
    const double over = y + l.linePitch - l.lowestInk - limit;
    return forced || (limit > -kTol && over > -kTol && column < breaks && !veryFirst);
  }
  void startColumn(ZaMTextLine& l, const ZaMTextLine* prev, const ZaMTextParagraph& p, Line& rec) {
    c.pieceContents.append(text);
    ++column;
    // Read before the flag is overwritten. From here on a set flag means that the line starts a
    // column, no longer that a break follows it.
    forced = l.columnBreak;
    l.columnBreak = true;
    l.calcLineParam(true, d, prev, p, false);
    y = l.linePitch;
    // The paragraph's settings are repeated because each column string has to stand by itself.
    text = settingsOf(p, false) + getContentString(rec, reference, db);
    if (c.type == 2 && !c.autoHeight && column < c.heights.length()) limit = c.heights[int(column)];
  }
  void run(std::vector<ZaMTextParagraph>& paragraphs) {
    // Taken before the loop rewrites the columnBreak flags; k then walks these records in step
    // with the lines of all paragraphs.
    std::vector<Line> records = linesOf(paragraphs);
    std::size_t k = 0;
    ZaString prefix;
    const ZaMTextLine* prev = nullptr;
    for (ZaMTextParagraph& p : paragraphs) {
      prefix += settingsOf(p, oldForm);
      text += prefix;
      y += p.spaceBeforeValue();
      for (ZaMTextLine& l : p.lines) {
        Line& rec = records[k++];
        const bool veryFirst = !prev;
        l.calcLineParam(veryFirst, d, prev, p, true);
        // For type 1 an explicit break cannot go past the last column: with three columns, a
        // further break in the third is dropped and the text runs on there.
        if (forced && c.type == 1 && column >= breaks) forced = false;
        if (breaksBefore(l, veryFirst)) {
          startColumn(l, prev, p, rec);
        } else {
          y += l.linePitch;
          forced = l.columnBreak;
          l.columnBreak = false;
          text += getContentString(rec, reference, db);
        }
        prev = &l;
      }
      // After a column break no paragraph break is added. Otherwise it waits in prefix for the
      // next paragraph, so the text does not end with one.
      prefix = forced ? ZaString() : ZaString(ZaDbMText::paragraphBreak());
      y += p.spaceAfterValue();
    }
  }
};
}  // namespace ZaDbMTextLowVersionDetail

ZaString ZaDbMTextImpl::decomposeMText(ZaDbDatabase* db, ZaMTextRendererData& data, ZaColumnsData& cols,
                                       int version) const {
  using namespace ZaDbMTextLowVersionDetail;
  // If the checksum still matches the contents, the pieces at hand are reused and neither data nor
  // cols is changed.
  if (!cols.pieceContents.isEmpty() &&
      std::fabs(ZaCharMapper::getCheckSumUnicode(data.contents) - data.contentsChecksum) <= kTol)
    return cols.pieceContents[0];
  ZaGiTextStyle recordStyle;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), recordStyle);
  const TextProps start = startState(recordStyle, data, m_color);
  if (cols.type == 2 && !cols.autoHeight && std::fabs(cols.width) <= kTol) data.definedWidth = data.textHeight;
  else if (cols.width > kTol) data.definedWidth = cols.width;
  data.columnLayout = true;
  std::list<TextProps> runs;
  std::vector<TextProps> stack(1, start);
  std::vector<ZaTextIndent> indents;
  const ZaString contents = zaDbMTextNonBreakSpaces(data.contents);
  ZaMTextIterator it(db, contents.c_str(), db ? db->dwgCodePage() : CP_UNDEFINED, start.style.getFont(),
                     start.style.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setProcessField(data.fieldContents);
  it.process(runs, stack, indents);
  if (indents.empty()) indents.emplace_back(), indents.back().tabStep = 4 * data.textHeight;
  std::vector<ZaMTextParagraph> paragraphs;
  getParagraphs(db, data, runs, indents, paragraphs);
  ColumnSplit split(data, cols, db, start.fragment());
  // Versions up to kDHL_1015 get no paragraph settings, later ones up to kDHL_1021 the old form,
  // and those after it the new form.
  split.settings = version > ZaDb::kDHL_1015;
  split.oldForm = version <= ZaDb::kDHL_1021;
  splitLimits(data, cols, split.limit, split.breaks);
  // Copied before run, which moves the limit on from column to column; without a height limit this
  // is -1.
  data.actualHeight = split.limit;
  cols.pieceContents.setLogicalLength(0);
  split.run(paragraphs);
  // The column index counts from zero, so ending in column 1 of 3 lowers the count to 2. The count
  // is never raised here.
  if (cols.type == 2 && !cols.autoHeight && int(split.column) + 1 < cols.count) cols.count = int(split.column) + 1;
  // For column type 0 nothing is appended, and the method returns an empty string.
  if (!split.text.isEmpty() && cols.type != 0) cols.pieceContents.append(split.text);
  return cols.pieceContents.isEmpty() ? ZaString() : cols.pieceContents[0];
}
