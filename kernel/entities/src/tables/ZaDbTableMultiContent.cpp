// A table cell of several contents: each content measured alone, then
// stacked vertically, stacked horizontally or flowed in lines like words,
// and gathered into one anonymous block; and the least room such a cell
// needs.
#include <algorithm>
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zadb_tmulti {
constexpr double kTol = 1e-10;
// Content layouts.
constexpr std::int32_t kFlow = 1, kHorizontal = 2, kVertical = 4;
// The name the anonymous block of the contents is given.
constexpr const wchar_t* kContentsBlockName = L"*U";

bool isZero(double v) { return std::abs(v) <= kTol; }
// Unlike the functions of the same name used for measuring, these accept any number: outside 1 to
// 9 the alignment counts as top left.
int across(int a) { return a >= 1 && a <= 9 ? (a - 1) % 3 : 0; }
int down(int a) { return a >= 1 && a <= 9 ? (a - 1) / 3 : 0; }

/// The scale fitting a content of wk by hk into w by h; a content without
/// extent in one direction is fitted by the other, one without any keeps
/// its size.
double fitOf(double w, double h, double wk, double hk) {
  if (isZero(wk) && isZero(hk)) return 1.0;
  if (isZero(wk)) return h / hk;
  if (isZero(hk)) return w / wk;
  // A content of 4 by 2 in a room of 2 by 2 gives factors 0.5 and 1; the smaller one is used so
  // that neither side overflows.
  return std::min(w / wk, h / hk);
}

/// A block content's cache fitted when the measure left it to the layout.
double fitted(ZaCellCalcCache& c, double w, double h) {
  // The cache is resized in place but its scale field is left at 0. A second call would see the
  // fitted size and return the wrong factor, so a caller that needs the scale again must store the
  // result, as multipleFlow does.
  double s = c.scale;
  if (isZero(s)) {
    s = fitOf(w, h, c.width, c.height);
    c.contentOffset *= s;
    c.height *= s;
    c.width *= s;
  }
  return s;
}

// One line of the flow layout. `count` includes contents that show nothing, and `width` includes
// the spacing after the last content.
struct LineParam {
  unsigned count = 0;
  double width = 0.0, height = 0.0;
};

/// The room of the cell's merge inside its margins.
void innerRoom(const ZaDbTableContent* content, int row, int column, double& w, double& h) {
  const ZaCellRange m = content->contentImpl()->getMergeRange(row, column);
  const int rows = content->contentImpl()->rows(), columns = content->contentImpl()->columns();
  // Only the top left cell of a merge gets the room of the whole range; any other cell gets its
  // own row and column. The range is cut off at the last row and column of the table.
  const bool anchored = m.topRow == row && m.leftColumn == column;
  const int bottom = anchored ? std::min(m.bottomRow, rows - 1) : row;
  const int right = anchored ? std::min(m.rightColumn, columns - 1) : column;
  // The sums start at minus the margins, so two columns of 2 and 3 with margins of 0.06 on either
  // side give 4.88.
  w = -content->margin(row, column, 2) - content->margin(row, column, 8);
  h = -content->margin(row, column, 1) - content->margin(row, column, 4);
  for (int c = column; c <= right; ++c) w += content->columnWidth(c);
  for (int r = row; r <= bottom; ++r) h += content->rowHeight(r);
}

/// Where an entity of the arrangement stands in its anonymous block.
ZaGeVector3d placeOf(const ZaDbEntity* e) {
  if (const ZaDbMText* t = ZaDbMText::cast(e)) return t->location().asVector();
  if (const ZaDbBlockReference* b = ZaDbBlockReference::cast(e)) return b->position().asVector();
  return ZaGeVector3d();
}
}  // namespace zadb_tmulti

namespace ZaDbTableLayout {
/// One content below the other, each but the first centred or
/// right-aligned against the first one's width.
void multipleVertical(const ZaDbTableContent* content, int row, int column, double width, double height,
                      ZaArray<ZaCellCalcCache>& contents) {
  using namespace zadb_tmulti;
  const int a = content->alignment(row, column);
  const double spacing = content->margin(row, column, 32);
  // p is the top left corner of the next content and moves down. A content that shows nothing is
  // skipped without leaving a gap.
  ZaGePoint3d p;
  double ref = 0.0;
  for (ZaCellCalcCache& c : contents) {
    if (!c.hasContent) continue;
    if (ZaDbMText* text = ZaDbMText::cast(c.entity.get())) {
      ZaGePoint3d l = p;
      // A text is located by its attachment point, so a centred one goes to the middle of the
      // width. With a first content 4 wide and a second 2 wide both are put at x = 2 and share one
      // axis.
      if (across(a) == 1) l.x += isZero(ref) ? c.width / 2 : ref / 2;
      if (across(a) == 2) l.x += isZero(ref) ? c.width : ref;
      if (down(a) == 1) l.y -= c.height / 2;
      if (down(a) == 2) l.y -= c.height;
      text->setLocation(l);
      p.y -= c.height;
    } else if (ZaDbBlockReference* block = ZaDbBlockReference::cast(c.entity.get())) {
      const double s = fitted(c, width, height);
      // The offset holds the lower left corner of the block's box; adding the height makes it the
      // upper left one, which the subtraction from p below brings onto the cursor.
      c.contentOffset.y += c.height;
      // With ref = 4 and a block 2 wide the offset changes by 1 - 2 = -1, which moves the block 1
      // to the right so that it covers 1 to 3.
      if (!isZero(ref) && across(a) == 1) c.contentOffset.x += c.width / 2 - ref / 2;
      if (!isZero(ref) && across(a) == 2) c.contentOffset.x += c.width - ref;
      setBlkRefProperty(block, p - c.contentOffset, s);
      p.y -= c.height;
    }
    // Set after the first content is placed, so that one is aligned to its own width. A content
    // without width leaves the choice to the next one.
    if (isZero(ref)) ref = c.width;
    p.y -= spacing;
  }
}

/// Contents side by side on the line y = 0, each but the first top- or
/// middle-aligned against the first one's height.
void multipleHorizontal(const ZaDbTableContent* content, int row, int column, double width, double height,
                        ZaArray<ZaCellCalcCache>& contents) {
  using namespace zadb_tmulti;
  const int a = content->alignment(row, column);
  const double spacing = content->margin(row, column, 16);
  ZaGePoint3d p;
  double ref = 0.0;
  for (ZaCellCalcCache& c : contents) {
    if (!c.hasContent) continue;
    if (ZaDbMText* text = ZaDbMText::cast(c.entity.get())) {
      ZaGePoint3d l = p;
      if (across(a) == 1) l.x += c.width / 2;
      if (across(a) == 2) l.x += c.width;
      // Here the first content's height is the measure: top-aligned texts hang from it,
      // middle-aligned ones sit at half of it, and bottom-aligned ones stay on y = 0.
      if (down(a) == 0) l.y += isZero(ref) ? c.height : ref;
      if (down(a) == 1) l.y += isZero(ref) ? c.height / 2 : ref / 2;
      text->setLocation(l);
      p.x += c.width;
    } else if (ZaDbBlockReference* block = ZaDbBlockReference::cast(c.entity.get())) {
      const double s = fitted(c, width, height);
      // No height is added first, unlike in the vertical layout, because blocks stand with their
      // lower edge on the line. With ref = 3 and a block 1 high, top alignment changes the offset
      // by -2 and the block covers 2 to 3.
      if (!isZero(ref) && down(a) == 0) c.contentOffset.y += c.height - ref;
      if (!isZero(ref) && down(a) == 1) c.contentOffset.y += c.height / 2 - ref / 2;
      setBlkRefProperty(block, p - c.contentOffset, s);
      p.x += c.width;
    }
    if (isZero(ref)) ref = c.height;
    p.x += spacing;
  }
}

/// Texts wrapped into the rest of a line where the first one has room for
/// two text heights, blocks starting a new line when they do not fit.
void breakFlowLines(double availW, double spacing, ZaArray<ZaCellCalcCache>& contents, ZaArray<zadb_tmulti::LineParam>& lines) {
  ZaGePoint3d p;
  double lineH = 0.0;
  unsigned m = 0, texts = 0;
  // Records the line so far and moves the cursor to the left edge below it. lineH is used for the
  // step down before it is cleared, so the order matters.
  const auto close = [&] {
    lines.append(zadb_tmulti::LineParam{m, p.x, lineH});
    m = 0;
    p.y = p.y - spacing - lineH;
    lineH = 0.0;
    p.x = 0.0;
  };
  for (ZaCellCalcCache& c : contents) {
    if (!c.hasContent) {
      // Counted although nothing is placed, because multipleFlow walks the contents by these
      // counts; leaving it out would shift later contents into the wrong line.
      ++m;
      continue;
    }
    if (ZaDbMText* text = ZaDbMText::cast(c.entity.get())) {
      // While lines are being built the location has to be the top left corner, the same as the
      // cursor. multipleFlow sets the cell's alignment again at the end.
      text->setAttachment(ZaDbMText::kTopLeft);
      if (p.x + c.width > availW) {
        const double rest = availW - p.x, th = text->textHeight();
        // `texts` counts over all lines, not within one. With 10 available, the cursor at 7 and a
        // text height of 0.2, a first text 5 wide has 3 left, more than 0.4, and wraps there; any
        // later text that overflows starts a new line.
        const bool newLine = 2 * th > rest || texts != 0;
        if (newLine) close();
        if (!newLine || texts != 0) {
          // On a new line the text keeps the width it was measured with, in the rest of a line it
          // is narrowed to that rest. Both sizes are read again, as narrowing can add lines and
          // height.
          text->setWidth(newLine ? c.width : rest);
          c.width = text->actualWidth();
          c.height = text->actualHeight();
          text->setWidth(c.width + 0.025 * th);
        }
      }
      ++texts;
      text->setLocation(p);
      c.contentOffset = p.asVector();
    } else if (ZaDbBlockReference* block = ZaDbBlockReference::cast(c.entity.get())) {
      // The tolerance lets a block that fits exactly stay on its line despite rounding.
      if (p.x + c.width - availW > zadb_tmulti::kTol) close();
      c.contentOffset.y += c.height;
      const ZaGePoint3d q = p - c.contentOffset;
      setBlkRefProperty(block, q, c.scale);
      // From here on the offset holds the final position and not the corner of the box, as it does
      // for texts, so multipleFlow can treat both alike.
      c.contentOffset = q.asVector();
    }
    lineH = std::max(lineH, c.height);
    p.x += c.width + spacing;
    ++m;
  }
  // The last line has no content after it to close it, so it is recorded here. Even a list without
  // visible contents yields one line.
  lines.append(zadb_tmulti::LineParam{m, p.x, lineH});
}

/// Contents in lines like words, aligned within their lines.
void multipleFlow(const ZaDbTableContent* content, int row, int column, double lineWidth,
                  ZaArray<ZaCellCalcCache>& contents) {
  using namespace zadb_tmulti;
  const int a = content->alignment(row, column);
  const double spacing = content->margin(row, column, 32);
  double availW = 0.0, availH = 0.0;
  // Lines break at the inner room of the cell or its merge; the lineWidth argument serves only to
  // fit the auto-scaled blocks.
  innerRoom(content, row, column, availW, availH);
  // Must come before the lines are broken, since that needs the final width of each block. Storing
  // the factor keeps a block from being fitted twice.
  for (ZaCellCalcCache& c : contents)
    if (c.hasContent && ZaDbBlockReference::cast(c.entity.get()) && isZero(c.scale)) {
      c.isAutoScale = true;
      c.scale = fitted(c, lineWidth, availH);
    }
  ZaArray<LineParam> lines;
  breakFlowLines(availW, spacing, contents, lines);
  unsigned k = 0;
  for (const LineParam& line : lines) {
    const double slack = availW - line.width;
    for (unsigned i = 0; i < line.count && k < contents.length(); ++i, ++k) {
      ZaCellCalcCache& c = contents[k];
      if (!c.hasContent) continue;
      ZaGePoint3d q = ZaGePoint3d::kOrigin + c.contentOffset;
      const double d = line.height - c.height;
      if (down(a) == 1) q.y -= d / 2;
      if (down(a) == 2) q.y -= d;
      // A single line is not shifted, as getInsertPoint later aligns the whole block in the cell.
      // Several lines need it to align with one another.
      if (lines.length() > 1 && across(a) == 1) q.x += slack / 2;
      if (lines.length() > 1 && across(a) == 2) q.x += slack;
      if (ZaDbMText* text = ZaDbMText::cast(c.entity.get())) {
        text->setLocation(q);
        if (a >= 1 && a <= 9) text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(a));
      } else if (ZaDbBlockReference* block = ZaDbBlockReference::cast(c.entity.get())) {
        block->setPosition(q);
      }
    }
  }
}
}  // namespace ZaDbTableLayout

namespace zadb_tmulti {
/// Each content measured alone with its room by the layout; the sums the
/// arrangement shares the room out by.
struct Measured {
  // The fixed sums hold only blocks with a scale of their own, textH only texts. Auto-fitted
  // blocks are merely counted, because their size depends on the room the others leave.
  double fixedW = 0.0, fixedH = 0.0, textH = 0.0;
  int autoFitted = 0, texts = 0;
};

Measured measureContents(const ZaDbTable* table, const ZaDbTableContent* content, int row, int column, double width,
                         double height, std::int32_t layout, ZaArray<ZaCellCalcCache>& list) {
  namespace l = ZaDbTableLayout;
  Measured m;
  const int n = int(list.length());
  for (int k = 0; k < n; ++k) {
    ZaCellCalcCache& c = list[unsigned(k)];
    if (content->contentType(row, column, unsigned(k)) == ZaCellContent::kBlock) {
      l::calcBlockCell(table, row, column, width, height, c, k);
      if (!c.hasContent) continue;
      // Zero is the mark calcBlockCell sets for a block the layout still has to fit.
      if (isZero(c.scale)) {
        ++m.autoFitted;
      } else {
        m.fixedH += c.height;
        m.fixedW += c.width;
      }
      continue;
    }
    // Texts get equal shares along the direction of the layout: in a horizontal cell 6 wide with
    // three contents each wraps at 2. A flow cell offers each text the full width.
    const double w = layout == kHorizontal ? width / n : width, h = layout == kVertical ? height / n : height;
    l::calcTextCell(table, row, column, w, h, c, k);
    if (!c.hasContent) continue;
    m.textH += c.height;
    ++m.texts;
  }
  return m;
}

void arrange(const ZaDbTableContent* content, int row, int column, double width, double height, std::int32_t layout,
             const Measured& m, ZaArray<ZaCellCalcCache>& list) {
  namespace l = ZaDbTableLayout;
  const int n = int(list.length());
  const double hM = l::horzCellMargin(content, row, column), vM = l::vertCellMargin(content, row, column);
  const double spacing = content->margin(row, column, layout == kVertical ? 32 : 16);
  const double th = content->textHeight(row, column);
  // What is left after gaps, fixed blocks and margins. For width 10, three contents, spacing 0.5,
  // fixed blocks of 2 and margins of 1 that is 6; with one auto-fitted block and one text each
  // share is 3.
  double perW = width - (n - 1) * spacing - m.fixedW - hM;
  if (m.autoFitted > 0) perW /= m.autoFitted + m.texts;
  if (layout == kHorizontal) {
    l::multipleHorizontal(content, row, column, perW, height - vM, list);
  } else if (layout == kVertical) {
    double perH = height - (n - 1) * spacing - m.fixedH - vM;
    // When the texts are higher than one and a half text heights they keep their measured height
    // and the auto-fitted blocks share the rest: (6 - 2) / 2 = 2 for two blocks. Otherwise texts
    // and blocks share equally.
    if (m.autoFitted > 0) perH = m.textH > 1.5 * th ? (perH - m.textH) / m.autoFitted : perH / (m.autoFitted + m.texts);
    l::multipleVertical(content, row, column, width - hM, perH, list);
  } else {
    const double two = 2 * th;
    // A positive share narrower than two text heights is too narrow to flow in, so the contents
    // are stacked instead. With no room left at all they still flow, with two text heights as the
    // width for fitting.
    if (two > perW && perW > 0)
      l::multipleVertical(content, row, column, width - hM, height - (n - 1) * spacing - m.fixedH - vM, list);
    else
      l::multipleFlow(content, row, column, perW > 0 ? perW : two, list);
  }
}
}  // namespace zadb_tmulti

void ZaDbTableImpl::calcMultipleContentCell(const ZaDbTable* table, int row, int column, double width, double height,
                                            ZaCellCalcCache& cache, ZaArray<ZaCellCalcCache>* contents) {
  using namespace zadb_tmulti;
  const ZaSmartPtr<ZaDbTableContent> held = table->content();
  const ZaDbTableContent* content = held.get();
  const std::int32_t layout = content->contentLayout(row, column);
  ZaArray<ZaCellCalcCache> list;
  list.resize(content->numContents(row, column));
  // The order is fixed: measuring fills the caches and sums, arranging places the entities, and
  // only then do the extents below describe the finished cell.
  const Measured m = measureContents(table, content, row, column, width, height, layout, list);
  arrange(content, row, column, width, height, layout, m, list);
  // The block stays outside the drawing: the table block that shows the
  // cell takes its entities in.
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(kContentsBlockName);
  ZaGeExtents3d e;
  for (const ZaCellCalcCache& c : list) {
    if (!c.hasContent || !c.entity) continue;
    ZaGeExtents3d x;
    if (c.entity->getGeomExtents(x) == eOk && x.isValidExtents()) e.addExt(x);
    block->appendZaDbEntity(c.entity.get());
  }
  // With nothing visible the box is zero-sized at the origin, so the insert point and size below
  // stay defined.
  if (!e.isValidExtents()) e = ZaGeExtents3d(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  if (table->database()) ref->setDatabaseDefaults(table->database(), true);
  // The contents were arranged around their own origin; this offset moves the whole group to the
  // cell's alignment.
  const ZaGePoint3d p = ZaDbTableLayout::getInsertPoint(table, row, column, width, height, e.minPoint(), e.maxPoint());
  cache.height = e.maxPoint().y - e.minPoint().y;
  cache.width = e.maxPoint().x - e.minPoint().x;
  cache.entity = ref;
  // The block is handed on beside the reference, which is not itself given a block here.
  cache.contentsBlock = block;
  cache.hasContent = true;
  // The contents already carry their own scales, so the group as a whole is not scaled again.
  cache.scale = 1.0;
  cache.contentOffset = ZaGeVector3d(p.x, p.y, 0.0);
  // Null means that only the size is wanted, as when calcMultipleContentCellMin calls this.
  if (!contents) return;
  for (const ZaCellCalcCache& c : list) {
    ZaCellCalcCache copy = c;
    // The offset from measuring means different things for texts and blocks, so the copy gets the
    // entity's actual place in the anonymous block. Empty contents are copied as well, which keeps
    // the order and number of the cell's contents.
    copy.contentOffset = placeOf(c.entity.get());
    contents->append(copy);
  }
}

void ZaDbTableImpl::calcMultipleContentCellMin(const ZaDbTable* table, int row, int column, double width, double height,
                                               ZaCellCalcCache& cache) {
  using namespace zadb_tmulti;
  namespace l = ZaDbTableLayout;
  const ZaSmartPtr<ZaDbTableContent> held = table->content();
  const ZaDbTableContent* content = held.get();
  const int n = int(content->numContents(row, column));
  const std::int32_t layout = content->contentLayout(row, column);
  const double spacing = content->margin(row, column, layout == kVertical ? 32 : 16);
  const double hM = l::horzCellMargin(content, row, column), vM = l::vertCellMargin(content, row, column);
  const double cellTh = content->textHeight(row, column, -1);
  double H = 0.0, W = 0.0;
  for (int k = 0; k < n; ++k) {
    ZaCellCalcCache c;
    const double th = content->textHeight(row, column, k);
    if (content->contentType(row, column, unsigned(k)) == ZaCellContent::kBlock) {
      // The zero sizes do no harm, since a block measured by index returns before the cell's room
      // is used.
      l::calcBlockCell(table, row, column, 0.0, 0.0, c, k);
      if (!c.hasContent) continue;
      const bool fit = content->isAutoScale(row, column, k);
      // An auto-scaled block is still at natural size here and could shrink, so it counts as one
      // text line: one text height wide and four thirds high.
      if (fit && layout != kFlow) c.width = cellTh, c.height = 4 * cellTh / 3;
      if (layout == kHorizontal) {
        // Along the layout the sizes add up, across it the largest one counts; the vertical branch
        // does the same with the two directions swapped.
        W += c.width;
        H = std::max(H, c.height);
      } else if (layout == kVertical) {
        H += c.height;
        W = std::max(W, c.width);
      } else {
        c.height = fit ? 4 * th / 3 + hM : c.height + hM;
        c.width = fit ? th + vM : c.width + vM;
        H = std::max(H, c.height);
        W = std::max(W, c.width);
      }
      continue;
    }
    if (layout == kHorizontal) {
      l::calcTextCell(table, row, column, width / n, height, c, k);
      H = std::max(H, c.height);
      // A text can wrap, so it adds just one text height to the least width, while its height is
      // the one measured at its share of the cell.
      W += th;
    } else if (layout == kVertical) {
      // The height may be 0 because a text measured by index is wrapped by its width alone.
      l::calcTextCell(table, row, column, width, 0.0, c, k);
      H += c.height;
      W = std::max(W, cellTh);
    } else {
      l::calcTextCell(table, row, column, width, height, c, k);
      H = std::max(H, c.height + hM);
      W = std::max(W, cellTh + vM);
    }
  }
  if (layout == kFlow) {
    ZaCellCalcCache laidOut;
    // The tallest content says nothing about how many lines there will be, so the cell is laid out
    // for real and the least height is raised if the lines together need more.
    calcMultipleContentCell(table, row, column, width, height, laidOut, nullptr);
    if (laidOut.height - (H - hM) > kTol) H = laidOut.height + hM;
  } else if (layout == kVertical) {
    // n contents have n - 1 gaps between them, so three contents add the spacing twice.
    H += (n - 1) * spacing + hM;
    W += vM;
  } else if (layout == kHorizontal) {
    W += (n - 1) * spacing + vM;
    H += hM;
  }
  cache.height = H;
  cache.width = W;
}
