// Table styles: the properties of the data, title and header rows, read by
// one row type and written to a mask of them.
#include <cmath>

#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tablerows {

// Reads and writes the cell properties that a table style keeps for its rows, such as text,
// colours, fill, grid lines and data format. A getter takes one row type, finds its cell style
// through rowStyle or rowLine, and answers with a fixed fallback or an error when rowIndex gives a
// negative index. A setter takes a mask of row types and hands a small lambda to forRows, or to
// forLines when grid lines are involved, which applies it to the chosen rows. Each accessor checks
// the open mode before it touches the shared cellStyles array.
const ZaCellStyle* rowStyle(const ZaDbTableStyleImpl* s, int row) {
  const int i = s->rowIndex(row);
  return i < 0 ? nullptr : &s->cellStyles[unsigned(i)];
}

// Null stands for two cases, an unknown row and a line type that has no grid index. The index is
// tested before gridLines is read, since a negative one would point before the array.
const ZaTableGridLine* rowLine(const ZaDbTableStyleImpl* s, int type, int row) {
  const ZaCellStyle* style = rowStyle(s, row);
  const int i = ZaCellStyle::getGridIndexByType(type);
  return style && i >= 0 ? &style->gridLines[i] : nullptr;
}

/// Runs `set` on the style of each row in the mask, in the order 1, 2, 4.
template <class Set>
void forRows(ZaDbTableStyleImpl* s, int rows, Set set) {
  // 7 is 1 + 2 + 4, all three rows. A mask of 0 passes and changes nothing, while 8 is refused
  // before any row is touched.
  if (rows < 0 || rows > 7) throw ZaError(eInvalidInput);
  for (int row : {1, 2, 4}) {
    // With rows = 5 the test lets 1 and 4 through and skips 2, so the lambda runs twice.
    if (!(rows & row)) continue;
    const int i = s->rowIndex(row);
    // Unlike rowStyle, a row without an index is an error here. Rows handled earlier in the loop
    // keep their new value.
    if (i < 0) throw ZaError_InvalidIndex();
    set(s->cellStyles[unsigned(i)]);
  }
}

template <class Set>
void forLines(ZaDbTableStyleImpl* s, int types, int rows, Set set) {
  // Six lines need six bits, so 63 is the largest mask. This check comes before the one on rows.
  if (types < 0 || types >= 64) throw ZaError(eInvalidInput);
  forRows(s, rows, [&](ZaCellStyle& style) {
    for (int i = 0; i < 6; ++i)
      if (types & (1 << i)) set(style.gridLines[i]);
  });
}

}  // namespace zadb_tablerows

ZaDbObjectId ZaDbTableStyle::textStyle(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  return s ? s->textStyleId : ZaDbObjectId();
}
void ZaDbTableStyle::setTextStyle(const ZaDbObjectId& id, int rows) {
  // The id is refused before the style is checked for writing, so no row can receive a null or
  // invalid text style.
  if (id.isNull() || !id.isValid()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.textStyleId = id; });
}

// A size set in the text style wins over the row's own height. With a text size of 2.5 and a row
// height of 5 the result is 2.5; with a text size of 0 it is 5. A text style that is null, does
// not open or is of another class also leads to the row's height.
double ZaDbTableStyle::textHeight(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  if (!s) return 0.0;
  ZaSmartPtr<ZaDbObject> object;
  if (!s->textStyleId.isNull() && s->textStyleId.openObject(object, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbTextStyleTableRecord> text = ZaDbTextStyleTableRecord::cast(object.get()))
      if (std::fabs(text->textSize()) > 1e-10) return text->textSize();
  return s->textHeight;
}
void ZaDbTableStyle::setTextHeight(double height, int rows) {
  // Written as a negated comparison so that NaN is refused together with zero and negative
  // heights.
  if (!(height > 0.0)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.textHeight = height; });
}

int ZaDbTableStyle::alignment(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  return s ? s->alignment : 1;
}
void ZaDbTableStyle::setAlignment(int alignment, int rows) {
  if (alignment > 9) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.alignment = alignment; });
}

ZaCmColor ZaDbTableStyle::color(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  return s ? s->contentColor : ZaCmColor();
}
void ZaDbTableStyle::setColor(const ZaCmColor& color, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.contentColor = color; });
}

ZaCmColor ZaDbTableStyle::backgroundColor(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  return s ? s->backgroundColor : ZaCmColor();
}
void ZaDbTableStyle::setBackgroundColor(const ZaCmColor& color, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) {
    s.backgroundColor = color;
    // The fill flag follows the colour, so a colour of method kNone also switches the fill off and
    // isBackgroundColorNone then answers true.
    s.backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
  });
}
bool ZaDbTableStyle::isBackgroundColorNone(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  // The answer comes from the fill flag, not from the stored colour, so each setter of the
  // background has to keep the two in step.
  return s ? !s->backgroundFill : false;
}
void ZaDbTableStyle::setBackgroundColorNone(bool none, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) {
    // Flag and colour change together. Passing false puts colour index 7 in place of the colour
    // the row had, and passing true stores a colour of method kNone.
    s.backgroundFill = !none;
    if (s.backgroundFill)
      s.backgroundColor.setColorIndex(7);
    else
      s.backgroundColor = ZaCmColor(ZaCmEntityColor::kNone);
  });
}

std::int32_t ZaDbTableStyle::gridLineWeight(GridLineType type, RowType row) const {
  assertReadEnabled();
  const ZaTableGridLine* line = zadb_tablerows::rowLine(styleImpl(), type, row);
  // -3 is the answer for a row or line that is not found; a caller cannot tell it from a stored
  // weight of -3.
  return line ? line->lineWeight : -3;
}
void ZaDbTableStyle::setGridLineWeight(std::int32_t weight, int types, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forLines(styleImpl(), types, rows, [&](ZaTableGridLine& line) { line.lineWeight = weight; });
}
ZaCmColor ZaDbTableStyle::gridColor(GridLineType type, RowType row) const {
  assertReadEnabled();
  const ZaTableGridLine* line = zadb_tablerows::rowLine(styleImpl(), type, row);
  return line ? line->color : ZaCmColor();
}
void ZaDbTableStyle::setGridColor(const ZaCmColor& color, int types, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forLines(styleImpl(), types, rows, [&](ZaTableGridLine& line) { line.color = color; });
}
int ZaDbTableStyle::gridVisibility(GridLineType type, RowType row) const {
  assertReadEnabled();
  const ZaTableGridLine* line = zadb_tablerows::rowLine(styleImpl(), type, row);
  return line ? line->visibility : 0;
}
void ZaDbTableStyle::setGridVisibility(int visibility, int types, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forLines(styleImpl(), types, rows, [&](ZaTableGridLine& line) { line.visibility = visibility; });
}

void ZaDbTableStyle::getDataType(std::int32_t& type, std::int32_t& unit, RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  // There is no fallback type, so an unknown row throws, and both output arguments keep the values
  // they had.
  if (!s) throw ZaError(eInvalidInput);
  type = s->dataType;
  unit = s->unitType;
}
void ZaDbTableStyle::setDataType(std::int32_t type, std::int32_t unit, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.dataType = type, s.unitType = unit; });
}
ZaString ZaDbTableStyle::format(RowType row) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablerows::rowStyle(styleImpl(), row);
  if (!s) throw ZaError(eInvalidInput);
  return s->format;
}
void ZaDbTableStyle::setFormat(const ZaString& text, int rows) {
  assertWriteEnabled();
  zadb_tablerows::forRows(styleImpl(), rows, [&](ZaCellStyle& s) { s.format = text; });
}
