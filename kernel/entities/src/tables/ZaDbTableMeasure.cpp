// Measuring one cell or one content of a table: the multiline text or the
// block reference that stands for it in the table block, the room it
// needs and where it sits in its cell.
#include <algorithm>
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tmeasure {
// Used for comparing angles, extents and text heights with zero or with each other.
constexpr double kTol = 1e-10;
constexpr double kHalfPi = 1.5707963267948966, kPi = 3.141592653589793, kThreeHalfPi = 4.71238898038469;
// The scale property of a content format.
constexpr std::int32_t kScaleProperty = 0x8;

bool isZero(double v) { return std::abs(v) <= kTol; }

// A table that is not in a database borrows the one its style belongs to. The result can still be
// null, which is why the callers test it before they set database defaults.
ZaDbDatabase* databaseOf(const ZaDbTable* table, const ZaDbTableContent* content) {
  if (table->database()) return table->database();
  return content->tableStyleId().database();
}

/// The column of an alignment (0 left, 1 centre, 2 right) and its row (0
/// top, 1 middle, 2 bottom).
int across(int a) { return (a - 1) % 3; }
// Alignment 6 gives across 5 % 3 = 2 and down 5 / 3 = 1, right and middle. Neither function checks
// its argument, so a caller must make sure it lies between 1 and 9 before using the result.
int down(int a) { return (a - 1) / 3; }

/// The rotated-text position tables, by attachment and quadrant.
struct Rotated {
  // calcTextCell fills these by position, so their order must not change: left and top margin,
  // cell width and height, the text's actual width and height, then sine and cosine of the angle.
  double mL, mT, w, h, aw, ah, s, c;
  double x(int att, int q) const {
    // The text's width projected on the x axis, with 0.1 of slack on the width. The cosine is
    // negative in quadrants 1 and 2, so subtracting wc there moves right: a width of 2 at cosine
    // -0.5 gives wc = -1.05 and, for attachment 1 in quadrant 1, x = mL + 1.05.
    const double wc = aw * c + 0.1 * c;
    switch (att) {
      case 1: return q == 0 ? mL : q == 1 ? mL - wc : q == 2 ? mL - wc - ah * s : mL - ah * s;
      // In the centre column the quadrants need no separate cases, as the signed sine already
      // turns the half-height correction the right way.
      case 2: return w / 2 - ah * s / 2;
      case 3: return q == 0 ? w - mL - ah * s : q == 1 ? w - mL - ah * s + wc : q == 2 ? w - mL + wc : w - mL;
      case 4:
        return q == 0 ? mL + ah * s / 2 : q == 1 ? mL + ah * s / 2 - wc : q == 2 ? mL - ah * s / 2 - wc : mL - ah * s / 2;
      case 5: return w / 2;
      case 6:
        return q == 0 ? w - mL - ah * s / 2
               : q == 1 ? w - mL - ah * s / 2 + wc
               : q == 2 ? w - mL + ah * s / 2 + wc
                        : w - mL + ah * s / 2;
      case 7: return q == 0 ? mL + ah * s : q == 1 ? mL + ah * s - wc : q == 2 ? mL - wc : mL;
      case 8: return w / 2 + ah * s / 2;
      case 9: return q == 0 ? w - mL : q == 1 ? w - mL + wc : q == 2 ? w - mL + wc + ah * s : w - mL + ah * s;
      default: return 0.0;
    }
  }
  double y(int att, int q) const {
    // ws is the width, with the same 0.1 of slack, projected on the y axis; half is exactly half
    // of it, and hc is the projected height. The results are measured from the top edge of the
    // cell, so y runs from 0 down to -h.
    const double ws = aw * s + 0.1 * s, half = aw * s / 2 + 0.05 * s, hc = ah * c;
    switch (att) {
      case 1: return q == 0 ? -mT - ws : q == 1 ? -mT - ws + hc : q == 2 ? -mT + hc : -mT;
      case 2: return q == 0 ? -mT - half : q == 1 ? -mT - half + hc : q == 2 ? -mT + half + hc : -mT + half;
      case 3: return q == 0 ? -mT : q == 1 ? -mT + hc : q == 2 ? -mT + ws + hc : -mT + ws;
      case 4: return -h / 2 - half;
      case 5: return -h / 2;
      case 6: return -h / 2 + half;
      case 7: return q == 0 ? -h + mT : q == 1 ? -h + mT - hc : q == 2 ? -h + mT - ws - hc : -h + mT - ws;
      case 8:
        return q == 0 ? -h + mT + half : q == 1 ? -h + mT + half - hc : q == 2 ? -h + mT - half - hc : -h + mT - half;
      case 9: return q == 0 ? -h + mT + ws : q == 1 ? -h + mT + ws - hc : q == 2 ? -h + mT - hc : -h + mT;
      default: return 0.0;
    }
  }
};

// A bound belongs to the quadrant above it. Turns of exactly one, two or three quarters do not
// come here from calcTextCell, which sends them to quarterTurn.
int quadrant(double angle) {
  if (angle < kHalfPi) return 0;
  if (angle < kPi) return 1;
  if (angle < kThreeHalfPi) return 2;
  return 3;
}

/// The position of a text turned by whole quarters `r` (1 to 3).
void quarterTurn(int r, int att, double mL, double mT, double w, double h, double aw, double ah, double& x,
                 double& y) {
  // The width with its 0.1 of slack, and half of that. It is the same slack Rotated uses, so a
  // quarter turn and a slightly different angle give nearly the same position.
  const double awp = aw + 0.1, awh = aw / 2 + 0.05;
  const int a = across(att), d = down(att);
  // An attachment outside 1 to 9 leaves x and y as the caller set them, and the values of a and d
  // are not used.
  if (att < 1 || att > 9) return;
  // After one quarter the text's height runs across the cell and its width along the cell's
  // height. For attachment 1 with aw = 2 and mT = 0.06, x stays at mL and y becomes -0.06 - 2.1 =
  // -2.16.
  if (r == 1) {
    x = a == 0 ? mL + (d == 0 ? 0 : d == 1 ? ah / 2 : ah) : a == 1 ? w / 2 + (d - 1) * ah / 2 : w - mL - (d == 0 ? ah : d == 1 ? ah / 2 : 0);
    const double base = d == 0 ? -mT : d == 1 ? -h / 2 : -h + mT;
    y = base + (a == 0 ? (d == 0 ? -awp : d == 1 ? -awh : 0) : a == 1 ? (d == 0 ? -awh : d == 1 ? 0 : awh) : (d == 0 ? 0 : d == 1 ? awh : awp));
  } else if (r == 2) {
    // Upside down, the text runs back from its anchor, so a left-aligned one is moved right by its
    // whole width and a right-aligned one left by it. Centred text needs no shift.
    x = a == 0 ? mL + awp : a == 1 ? w / 2 : w - mL - awp;
    y = d == 0 ? -mT - ah : d == 1 ? -h / 2 : -h + mT + ah;
  } else {
    // The mirror image of the first quarter: the height corrections in x and the width corrections
    // in y change sides.
    x = a == 0 ? mL + (d == 0 ? ah : d == 1 ? ah / 2 : 0) : a == 1 ? w / 2 - (d - 1) * ah / 2 : w - mL - (d == 0 ? 0 : d == 1 ? ah / 2 : ah);
    const double base = d == 0 ? -mT : d == 1 ? -h / 2 : -h + mT;
    y = base + (a == 0 ? (d == 0 ? 0 : d == 1 ? awh : awp) : a == 1 ? (d == 0 ? -awh : d == 1 ? 0 : awh) : (d == 0 ? -awp : d == 1 ? -awh : 0));
  }
}

/// A new text of the content with its formats; `vertical` from its style.
ZaSmartPtr<ZaDbMText> newText(const ZaDbTableContent* content, ZaDbDatabase* db, int row, int column, int k,
                              double angle, double th, bool& vertical) {
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  // The defaults come first so that the content's own style, height and colour set below replace
  // them.
  if (db) text->setDatabaseDefaults(db, true);
  static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(text.get()))->renderData.inTableBlock = 1;
  const ZaDbObjectId style = content->textStyle(row, column, k);
  if (!style.isNull()) text->setTextStyle(style);
  text->setTextHeight(th);
  text->setColor(content->contentColor(row, column, k), true);
  text->setRotation(angle);
  // The cell alignment is used directly as an attachment point, so the two share the numbers 1 to
  // 9. calcTextCell reads the attachment back to place the text.
  text->setAttachment(ZaDbMText::AttachmentPoint(content->alignment(row, column)));
  text->setFlowDirection(ZaDbMText::kByStyle);
  vertical = false;
  if (!style.isNull() && !style.isErased()) {
    // A style that does not open lays the text out as horizontal.
    try {
      ZaSmartPtr<ZaDbObject> opened = style.openObject(ZaDb::kForRead);
      // An object of another class makes the cast yield null, and `vertical` stays false.
      if (auto* record = dynamic_cast<ZaDbTextStyleTableRecord*>(opened.get())) vertical = record->isVertical();
    } catch (const ZaError&) {
      vertical = false;
    }
  }
  return text;
}

/// Whether a measured entity is kept in the cache: always, but not while
/// the table is dragged without a dragged cache.
bool mayKeep(const ZaDbTable* table) {
  const ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table);
  return t->tableCache || !t->isDragging();
}

/// The formula of a field content evaluated and its value stored in the
/// content (a content not editable is opened up for the store); errors
/// leave the value the content holds. The field's format for the text.
void evaluateFormula(ZaDbTableContent* content, ZaDbField* field, int row, int column, int k) {
  // The cell state is remembered only when the cell is locked; for an editable cell it stays at
  // none, which at the end means there is nothing to put back.
  const bool locked = !content->isContentEditable(row, column);
  const ZaDb::CellState state = locked ? content->cellState(row, column) : ZaDb::kCellStateNone;
  if (locked) content->setCellState(row, column, ZaDb::kCellStateNone);
  try {
    ZaArray<ZaDbObjectId> ids;
    ids.append(field->objectId());
    if (zadbEvaluateFields(field->database(), 255, nullptr, &ids, ZaString(), 1, nullptr, nullptr, true) == eOk) {
      ZaFieldValue value;
      // The content is overwritten only when the evaluation and the reading of its result both
      // report eOk. With any other result the old value stands.
      if (field->getValue(value) == eOk) content->setValue(row, column, unsigned(k), value);
    }
  } catch (const ZaError&) {
    // The text shows the value the content already holds.
  }
  // A ZaError is caught above, so this line is reached after a failed evaluation too and the cell
  // does not stay unlocked.
  if (state != ZaDb::kCellStateNone) content->setCellState(row, column, state);
}

/// The text of a field content: a formula evaluated first when the table
/// is open for write, then a copy of the field (with the content's data
/// format, when there is one) attached as the text's field. The copy stays
/// outside the drawing: the cell's own field would pass to the text's
/// field dictionary when the text joins the table block, and measuring
/// leaves no objects behind.
void attachField(const ZaDbTable* table, ZaDbTableContent* content, ZaDbMText* text, const ZaDbObjectId& fieldId,
                 int row, int column, int k) {
  ZaDbFieldPtr field;
  // A field that does not open ends the work here. The text keeps the plain contents calcTextCell
  // has already given it.
  try {
    field = ZaDbField::cast(fieldId.openObject(ZaDb::kForRead).get());
  } catch (const ZaError&) {
    return;
  }
  if (!field) return;
  ZaString format;
  // Evaluating writes the result into the content, hence the demand that the table is open for
  // write. Otherwise a formula shows the value held so far.
  if (content->hasFormula(row, column, unsigned(k)) && table->isWriteEnabled()) {
    format = content->dataFormat(row, column, unsigned(k));
    evaluateFormula(content, field.get(), row, column, k);
    // The text was filled with the string read before the evaluation, so it is read again here to
    // show the new value.
    text->setContents(content->getText(row, column, unsigned(k)));
  }
  ZaDbFieldPtr copy = copyFieldWithChild(field, false);
  if (!copy) return;
  // The format is non-empty only after the formula branch above. It is set on the first child of
  // the copy, so the cell's own field is not changed.
  if (!format.isEmpty())
    if (ZaDbFieldPtr child = copy->getChild(0, ZaDb::kForWrite)) child->setFormat(format);
  text->setField(L"TEXT", copy.get());
}

/// The value a block content gives the attribute of each definition, on
/// `ref` turned by `turn`; their extents join `e`.
void addAttributes(const ZaDbTableContent* content, int row, int column, int k, ZaDbBlockReference* ref,
                   const ZaDbBlockTableRecord* block, const ZaGeMatrix3d& turn, ZaGeExtents3d& e) {
  const ZaGeMatrix3d toOrigin = ZaGeMatrix3d::translation(-block->origin().asVector());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::cast(it->entity(ZaDb::kForRead, false).get());
    // A constant one the block draws itself.
    if (!def || def->isConstant()) continue;
    ZaSmartPtr<ZaDbAttribute> attr(new ZaDbAttribute, kZaRxObjAttach);
    attr->setAttributeFromBlock(def.get(), toOrigin);
    // The value is looked up by the definition's id, so each attribute gets the string this cell
    // holds for it and not the text of the definition.
    attr->setTextString(content->getBlockAttributeValue(row, column, unsigned(k), def->objectId()));
    ZaGeExtents3d a;
    // The extents are taken while the attribute is still unturned and the box is turned
    // afterwards. Moving the attribute's own transformBy ahead of this would turn its box twice.
    if (attr->getGeomExtents(a) == eOk && a.isValidExtents()) {
      a.transformBy(turn);
      e.addExt(a);
    }
    // The reference was turned before it got its attributes, so each attribute has to be turned
    // separately to stay with it.
    attr->transformBy(turn);
    ref->appendAttribute(attr.get());
  }
}
}  // namespace zadb_tmeasure

// Left and right margin together, taken as twice the left one.
double ZaDbTableLayout::horzCellMargin(const ZaDbTableContent* content, int row, int column) {
  return 2.0 * content->margin(row, column, 2);
}

double ZaDbTableLayout::vertCellMargin(const ZaDbTableContent* content, int row, int column) {
  return 2.0 * content->margin(row, column, 1);
}

// The number of whole quarter turns, 0 to 3. Zero stands both for no rotation and for a slanted
// angle, so calcTextCell tests the angle itself to tell them apart.
int ZaDbTableLayout::textRotation(const ZaDbTableContent* content, int row, int column, int contentIndex) {
  const double angle = content->rotation(row, column, std::max(0, contentIndex));
  const double quarters = angle / zadb_tmeasure::kHalfPi;
  const double whole = std::round(quarters);
  if (std::abs(quarters - whole) > 1e-10) return 0;
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again. An angle of minus one quarter gives -1, then 3, then 3; five quarters give 1.
  return int(((long long)whole % 4 + 4) % 4);
}

// 3 is a cell of several contents, 2 a single block, 1 anything else.
int ZaDbTableLayout::cellType(const ZaDbTableContent* content, int row, int column) {
  if (content->numContents(row, column) > 1) return 3;
  return content->contentType(row, column, 0) == ZaCellContent::kBlock ? 2 : 1;
}

// The top left cell of a merged range is not covered, as it shows the content for the whole range.
// The first range that contains the cell decides.
bool ZaDbTableLayout::isCovered(const ZaDbTableContent* content, int row, int column) {
  for (const ZaCellRange& m : content->contentImpl()->mergedRanges)
    if (row >= m.topRow && row <= m.bottomRow && column >= m.leftColumn && column <= m.rightColumn)
      return row != m.topRow || column != m.leftColumn;
  return false;
}

// Works in two ways. With a negative contentIndex the first content is measured as the whole cell,
// margins included, and its position is worked out. With an index of 0 or more only the bare size
// of that content is returned, and the multi-content layout places it.
void ZaDbTableLayout::calcTextCell(const ZaDbTable* table, int row, int column, double width, double height,
                                   ZaCellCalcCache& cache, int contentIndex) {
  using namespace zadb_tmeasure;
  const ZaSmartPtr<ZaDbTableContent> held = table->content();
  const ZaDbTableContent* content = held.get();
  if (isCovered(content, row, column)) {
    cache.width = cache.height = 0.0;
    cache.hasContent = false;
    return;
  }
  const int k = std::max(0, contentIndex);
  const int r = textRotation(content, row, column, contentIndex);
  const ZaString string = content->getText(row, column, unsigned(k));
  const ZaDbObjectId fieldId = content->getFieldId(row, column, unsigned(k));
  const double angle = content->rotation(row, column, k), th = content->textHeight(row, column, k);
  const double hM = horzCellMargin(content, row, column), vM = vertCellMargin(content, row, column);
  // An empty cell still asks for room for one line: one text height wide and four thirds high,
  // plus margins. With a height of 0.18 and margins of 0.06 that is 0.30 by 0.36; a quarter or
  // three-quarter turn swaps the two text parts.
  if ((string.isEmpty() || string[0] == 0) && fieldId.isNull()) {
    const bool turned = r == 1 || r == 3;
    cache.width = (turned ? 4 * th / 3 : th) + hM;
    cache.height = (turned ? th : 4 * th / 3) + vM;
    cache.hasContent = false;
    return;
  }
  // A text kept from an earlier measure is used again and only its width is set anew. Contents,
  // style and field are not refreshed, so a change to the cell has to drop the cached entity
  // first. The vertical flag is then taken from the cache too.
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(cache.entity.get());
  bool vertical = cache.isVerticalText;
  const bool built = !text;
  if (built) {
    text = newText(content, databaseOf(table, content), row, column, k, angle, th, vertical);
    cache.isVerticalText = vertical;
  }
  double available = width - hM;
  // Turned by one or three quarters, the lines run along the cell's height, so that is the room
  // they wrap in.
  if (r == 1 || r == 3) available = height - vM;
  // Margins larger than the cell would give a negative width, so it is held at zero.
  text->setWidth(std::max(0.0, vertical ? height - vM : available));
  if (built) {
    // A field shows its value as the content holds it, and the field.
    text->setContents(string);
    // The cast allows attachField to store a formula's result; it does so only when the table is
    // open for write.
    if (!fieldId.isNull()) attachField(table, const_cast<ZaDbTableContent*>(content), text.get(), fieldId, row, column, k);
  }
  if (contentIndex >= 0) {
    // This replaces the width set above: a single content gets the full width it was passed,
    // without taking margins off. After measuring, the width is drawn in to the text's actual
    // width plus 0.1.
    text->setWidth(width);
    cache.height = text->actualHeight();
    cache.width = text->actualWidth();
    text->setWidth(cache.width + 0.1);
    if (mayKeep(table)) cache.entity = text;
    cache.hasContent = true;
    return;
  }
  // Measured only now, because wrapping and therefore the height depend on the contents and width
  // set above.
  const double aw = text->actualWidth(), ah = text->actualHeight();
  const bool turned = r == 1 || r == 3;
  // Text can wrap, so along its lines it asks for just one text height, and across them for its
  // real size. With th = 0.2, ah = 0.6 and margins of 0.12 in total, a level text needs 0.32 by
  // 0.72, a quarter-turned one 0.72 by 0.32.
  double W = turned ? ah + hM : th + hM, H = turned ? th + vM : ah + vM;
  const double mL = content->margin(row, column, 2), mT = content->margin(row, column, 1);
  const int att = int(text->attachment());
  double x = 0.0, y = 0.0;
  if (!isZero(angle) && r == 0) {
    const double s = std::sin(angle), c = std::cos(angle);
    // The room of the slanted rectangle. For a text 2 wide and 0.2 high at 30 degrees the height
    // is 1 + 0.173 + 0.05 = 1.223 and the width 1.732 + 0.1 + 0.05 = 1.882, before margins.
    H = aw * s + ah * c + 0.1 * s + vM;
    W = aw * c + ah * s + 0.1 * s + hM;
    const Rotated rt{mL, mT, width, height, aw, ah, s, c};
    x = rt.x(att, quadrant(angle));
    y = rt.y(att, quadrant(angle));
  } else if (r != 0) {
    // Only the position is worked out here; the room needed was already settled by the initial
    // values of W and H.
    quarterTurn(r, att, mL, mT, width, height, aw, ah, x, y);
  } else if (att >= 1 && att <= 9) {
    const int a = across(att), d = down(att);
    // A level text is anchored at its attachment point, so the anchor goes straight to the
    // matching edge or middle of the cell and the text's own size plays no part.
    x = a == 0 ? mL : a == 1 ? width / 2 : width - mL;
    y = d == 0 ? -mT : d == 1 ? -height / 2 : -(height - mT);
  } else {
    // An attachment outside 1 to 9 is placed like top left.
    x = mL;
    y = -mT;
  }
  // The positions above count down from the top edge. With flow direction 1 they have to count up
  // from the bottom edge, so in a cell 1 high -0.06 becomes 0.94.
  if (content->flowDirection() == 1) y += height;
  // A single line asks for a third of its height more.
  if (isZero(angle) && ah - text->textHeight() <= kTol) H += text->textHeight() / 3;
  cache.height = H;
  cache.width = W;
  if (mayKeep(table)) cache.entity = text;
  cache.hasContent = true;
  cache.contentOffset = ZaGeVector3d(x, y, 0.0);
}

ZaGePoint3d ZaDbTableLayout::getInsertPoint(const ZaDbTable* table, int row, int column, double w, double h,
                                            const ZaGePoint3d& min, const ZaGePoint3d& max) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  const std::int32_t a = content->alignment(row, column);
  // Checked before across and down are called, since those do not guard against such values.
  if (a < 1 || a > 9) return ZaGePoint3d::kOrigin;
  const int across = zadb_tmeasure::across(a), down = zadb_tmeasure::down(a);
  // Subtracting min.x accounts for a box that does not start at zero. In a cell 10 wide, a centred
  // box from 1 to 3 gives (10 - 2) / 2 - 1 = 3, so it ends up between 4 and 6.
  const double x = across == 0   ? content->margin(row, column, 2) - min.x
                   : across == 1 ? (w - (max.x - min.x)) / 2 - min.x
                                 : w - max.x - content->margin(row, column, 8);
  double y = 0.0;
  // With flow direction 1, y is counted up from the bottom edge, otherwise down from the top edge.
  // In the second case a middle-aligned box from 0 to 1 in a cell 4 high gives -(1 + 1.5) = -2.5,
  // which puts its centre at -2.
  if (content->flowDirection() == 1)
    y = down == 0   ? h - (max.y + content->margin(row, column, 1))
        : down == 1 ? (h - (max.y - min.y)) / 2 - min.y
                    : content->margin(row, column, 4) - min.y;
  else
    y = down == 0   ? -max.y - content->margin(row, column, 1)
        : down == 1 ? -(max.y + (h - (max.y - min.y)) / 2)
                    : content->margin(row, column, 4) - min.y - h;
  return ZaGePoint3d(x, y, 0.0);
}

void ZaDbTableLayout::setBlkRefProperty(ZaDbBlockReference* reference, const ZaGePoint3d& position, double scale) {
  reference->setScaleFactors(ZaGeScale3d(scale, scale, scale));
  // The matrix needs the reference's old position, so it has to be built before setPosition. The
  // attributes are scaled on top of their present size while the reference gets its factor set
  // outright, so the two agree only if the reference comes in at scale 1.
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(position - reference->position()) * ZaGeMatrix3d::scaling(scale);
  for (ZaSmartPtr<ZaDbObjectIterator> it = reference->attributeIterator(); !it->done(); it->step(false, true))
    if (ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForWrite, false)) attribute->transformBy(m);
  reference->setPosition(position);
}

// As with text, a negative contentIndex measures and places the block as the whole cell, while 0
// or more returns only the bare size of one content and ignores the width and height passed in.
void ZaDbTableLayout::calcBlockCell(const ZaDbTable* table, int row, int column, double width, double height,
                                    ZaCellCalcCache& cache, int contentIndex) {
  using namespace zadb_tmeasure;
  const ZaSmartPtr<ZaDbTableContent> held = table->content();
  const ZaDbTableContent* content = held.get();
  const int k = std::max(0, contentIndex);
  const ZaDbObjectId blockId = content->getBlockTableRecordId(row, column, unsigned(k));
  // A block that is gone or does not open shows nothing, as no block: the
  // rest of the table is still laid out.
  ZaSmartPtr<ZaDbBlockTableRecord> block;
  if (!blockId.isNull() && !blockId.isErased()) {
    try {
      block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
    } catch (const ZaError&) {
      block = ZaSmartPtr<ZaDbBlockTableRecord>();
    }
  }
  if (!block) {
    cache.width = cache.height = 0.0;
    return;
  }
  ZaDbDatabase* db = databaseOf(table, content);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  if (db) ref->setDatabaseDefaults(db, true);
  ref->setBlockTableRecord(blockId);
  if (db) ref->setDatabaseDefaults(db, true);
  ref->setColor(content->contentColor(row, column, k), true);
  ZaGeExtents3d e;
  // A failed measure resets the box to an invalid one, so that the tests below skip it and a
  // half-filled result is not used.
  if (ref->getGeomExtents(e) != eOk) e = ZaGeExtents3d();
  const ZaGeMatrix3d turn = ZaGeMatrix3d::rotation(content->rotation(row, column, k), ZaGeVector3d::kZAxis, block->origin());
  // The box is turned and boxed again, so for a slanted block it can be larger than the drawing it
  // encloses.
  if (e.isValidExtents()) e.transformBy(turn);
  ref->transformBy(turn);
  if (block->hasAttributeDefinitions()) addAttributes(content, row, column, k, ref.get(), block.get(), turn, e);
  // A block with nothing to measure becomes a zero-size box at the origin; the fit below then uses
  // a factor of 1.
  if (!e.isValidExtents()) e = ZaGeExtents3d(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin);
  double s = content->scale(row, column, k);
  const bool fit = content->isAutoScale(row, column, k);
  cache.isAutoScale = fit;
  const double ex = e.maxPoint().x - e.minPoint().x, ey = e.maxPoint().y - e.minPoint().y;
  if (mayKeep(table)) cache.entity = ref;
  cache.hasContent = true;
  // A content that is to be fitted is returned at its natural size with a scale of 0, which tells
  // `fitted` in the layout to choose the factor. A block of 4 by 2 with a fixed scale of 0.5
  // returns 2 by 1 and 0.5; an auto-scaled one returns 4 by 2 and 0.
  if (contentIndex >= 0) {
    const double f = fit ? 1.0 : s;
    cache.height = ey * f;
    cache.width = ex * f;
    cache.contentOffset = e.minPoint().asVector() * f;
    cache.scale = fit ? 0.0 : s;
    return;
  }
  const double hM = horzCellMargin(content, row, column), vM = vertCellMargin(content, row, column);
  if (fit) {
    const double sx = isZero(ex) ? 1.0 : (width - hM) / ex, sy = isZero(ey) ? 1.0 : (height - vM) / ey;
    // The smaller factor keeps the block inside in both directions. With inner room of 4 by 2 and
    // a block of 8 by 2 the factors are 0.5 and 1, so 0.5 is used.
    s = std::min(sx, sy);
    ZaCellData* cell = content->contentImpl()->getCell(row, column);
    // The factor is written back to the first content, the one measured here, but only when the
    // content is open for write; otherwise it lives in the cache alone.
    if (content->isWriteEnabled() && cell && !cell->contents.isEmpty()) {
      cell->contents[0].contentFormat.scale = s;
      cell->contents[0].contentFormat.propertyFlags |= kScaleProperty;
      cell->contents[0].contentFormat.hasFormatData = 1;
    }
  }
  // Scaled before placing, because getInsertPoint compares the box with the cell and needs both at
  // the same size.
  e.transformBy(ZaGeMatrix3d::scaling(s));
  const ZaGePoint3d p = getInsertPoint(table, row, column, width, height, e.minPoint(), e.maxPoint());
  // A fitted block takes its size from the cell, so it asks only for the room of one text line.
  // Asking for its present size would keep the cell from shrinking again.
  if (fit) {
    const double th = content->textHeight(row, column, k);
    cache.width = th + hM;
    cache.height = 4 * th / 3 + vM;
  } else {
    cache.height = (e.maxPoint().y - e.minPoint().y) + vM;
    cache.width = (e.maxPoint().x - e.minPoint().x) + hM;
  }
  cache.scale = s;
  cache.contentOffset = ZaGeVector3d(p.x, p.y, 0.0);
}
