// Contents of table cells: the content list, values and texts, field and
// block references, and the field list the writers file.
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/text/ZaDbMText.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltd_content {
// The throwing form of getCell, for methods where a missing cell is the caller's error. The
// reference points into the grid's arrays and must be fetched again after anything that may change
// them.
ZaCellData& cellOf(ZaDbLinkedTableDataImpl* impl, int row, int column) {
  ZaCellData* cell = impl->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  return *cell;
}

// The quiet counterpart for getters: null for a missing cell or content, which they turn into an
// empty result.
const ZaCellContent* contentOf(const ZaDbLinkedTableDataImpl* impl, int row, int column, unsigned content) {
  const ZaCellData* cell = impl->getCell(row, column);
  if (!cell || content >= cell->contents.length()) return nullptr;
  return &cell->contents[content];
}

/// The content a change goes to: a cell without contents gets one first;
/// ZaError(eInvalidInput) for a missing cell or content,
/// eIsWriteProtected for a locked one.
ZaCellContent& editableContent(ZaDbLinkedTableData* t, int row, int column, unsigned content) {
  // Fetched before the lock test, because isContentEditable is false for a missing cell as well
  // and the error would then be eIsWriteProtected.
  ZaCellData& cell = cellOf(t->tableDataImpl(), row, column);
  if (!t->isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  if (cell.contents.isEmpty()) cell.contents.append(ZaCellContent());
  // An empty cell has just received content 0, so index 0 passes here while index 1 still throws.
  if (content >= cell.contents.length()) throw ZaError(eInvalidInput);
  return cell.contents[content];
}

void markChanged(ZaDbLinkedTableData* t, int row, int column) {
  // Only linked cells carry this flag, since it tells local edits apart from what the data link
  // last brought in.
  if (t->isLinked(row, column)) cellOf(t->tableDataImpl(), row, column).state |= ZaDb::kCellStateContentModifiedAfterUpdate;
}

/// The field a content names; null for other contents and for ids that
/// open as no field.
ZaSmartPtr<ZaDbField> fieldOf(const ZaCellContent& c) {
  if (c.contentType != ZaCellContent::kField || c.objectId.isNull()) return {};
  return ZaDbField::cast(c.objectId.openObject(ZaDb::kForRead).get());
}

ZaDbDatabase* styleDatabase(const ZaDbLinkedTableDataImpl* impl) {
  return impl->tableStyleId.isNull() ? nullptr : impl->tableStyleId.database();
}

/// The field `text` makes when it holds field codes (the grid has a table
/// style); null otherwise.
ZaDbFieldPtr fieldFor(const ZaDbLinkedTableDataImpl* impl, const ZaString& text) {
  if (text.isEmpty() || impl->tableStyleId.isNull()) return {};
  // The style is opened only to learn which database the new field goes into; a failure to open it
  // propagates to the setter.
  ZaSmartPtr<ZaDbObject> style = impl->tableStyleId.safeOpenObject(ZaDb::kForRead);
  return zadbFieldCreator(text, style->database());
}

/// A value's text without MText format codes, when it has them.
ZaValue plainValue(const ZaValue& value, ZaDbDatabase* db) {
  ZaString text;
  if ((value.dataType() != ZaValue::kString && value.dataType() != ZaValue::kGeneral) || !value.get(text)) return value;
  // MText codes start with a backslash or a brace. Text with neither is returned as it came, which
  // spares building an MText object and keeps the value's type.
  if (text.find(L'\\') < 0 && text.find(L'{') < 0) return value;
  ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::createObject();
  if (db) mtext->setDatabaseDefaults(db);
  mtext->setContents(text);
  return ZaValue(mtext->text());
}

// Turns decimal commas into full stops for use in an expression, so "1,5" becomes "1.5". Every
// comma in the text is replaced, and values that are not text pass unchanged.
ZaValue withFullStops(const ZaValue& value) {
  ZaString text;
  if ((value.dataType() != ZaValue::kString && value.dataType() != ZaValue::kGeneral) || !value.get(text)) return value;
  std::wstring s(text.c_str());
  for (wchar_t& c : s)
    if (c == L',') c = L'.';
  return ZaValue(ZaString(s.c_str()));
}

/// The value a field gives once evaluated: its expression child's value
/// for a formula, else its own; `fallback` when neither is valid.
ZaValue evaluatedValue(const ZaDbField* field, const ZaValue& fallback) {
  // A formula's result sits in its first child field, so that is asked before the field itself.
  ZaDbFieldPtr child = field->childCount() > 0 ? field->getChild(0, ZaDb::kForRead) : ZaDbFieldPtr();
  if (child && (child->evaluationStatus() == ZaDbField::kSuccess || (child->state() & 0x10))) {
    const ZaString code = child->getFieldCode(ZaDbField::kForExpression);
    ZaFieldValue v;
    child->getValue(v);
    const bool number = v.dataType() == ZaValue::kDouble || v.dataType() == ZaValue::kLong;
    // The child's value is taken only if it is a number or the child's code is an AcExpr
    // expression; a child of another kind is just one part of a longer text, and the field's own
    // value is the whole.
    if ((number || code.find(L"\\AcExpr ") == 0) && v.isValid()) return v;
  }
  ZaFieldValue own;
  if (field->getValue(own) == eOk && own.isValid()) return own;
  return fallback;
}
}  // namespace zadb_ltd_content

unsigned ZaDbLinkedTableData::numContents(int row, int column) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  return cell->contents.length();
}

// Inserts before `index` and returns where the content ended up. -1 and any index at or past the
// end append: in a cell with 2 contents, index 7 returns 2. Other negative indexes throw.
unsigned ZaDbLinkedTableData::createContent(int row, int column, int index) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  if (index == -1 || (index >= 0 && unsigned(index) >= cell.contents.length()))
    return cell.contents.append(ZaCellContent());
  if (index < 0) throw ZaError(eInvalidIndex);
  cell.contents.insertAt(unsigned(index), ZaCellContent());
  return unsigned(index);
}

void ZaDbLinkedTableData::moveContent(int row, int column, int from, int to) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  const int count = int(cell.contents.length());
  if (from < 0 || to < 0 || from == to || from >= count || to >= count) throw ZaError(eInvalidInput);
  // Copied out first, as removeAt destroys the original. `to` is the position in the finished
  // list: moving 0 to 2 in A, B, C leaves B, C after the removal and gives B, C, A.
  ZaCellContent moved = cell.contents[unsigned(from)];
  cell.contents.removeAt(unsigned(from));
  cell.contents.insertAt(unsigned(to), moved);
}

void ZaDbLinkedTableData::deleteContent(int row, int column, unsigned content) {
  assertWriteEnabled();
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  // An index past the end is ignored, so deleting twice does no harm to the call.
  if (content < cell.contents.length()) cell.contents.removeAt(content);
}

void ZaDbLinkedTableData::deleteContent(int row, int column) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  cell.contents.clear();
}

void ZaDbLinkedTableData::deleteContent(const ZaCellRange& range) {
  assertWriteEnabled();
  for (int i = range.topRow; i <= range.bottomRow; ++i)
    for (int j = range.leftColumn; j <= range.rightColumn; ++j) {
      ZaCellData* cell = tableDataImpl()->getCell(i, j);
      // Locked and missing cells are skipped without an error, unlike in the single-cell forms, so
      // part of the range may keep its contents.
      if (cell && isContentEditable(i, j)) cell->contents.clear();
    }
}

std::uint32_t ZaDbLinkedTableData::contentType(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell) return 0;
  // An empty cell reports content 0 as a value, matching the setters, which create that content on
  // the first write. Higher indexes give 0.
  if (content >= cell->contents.length()) return content == 0 ? std::uint32_t(ZaCellContent::kValue) : 0u;
  return cell->contents[content].contentType;
}

void ZaDbLinkedTableData::getDataType(int row, int column, unsigned content, ZaValue::DataType& type,
                                      ZaValue::UnitType& unit) const {
  assertReadEnabled();
  const ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  // Both outputs get defined values before the index check, so a missing content reads as general
  // and unitless.
  type = ZaValue::kGeneral;
  unit = ZaValue::kUnitless;
  if (content >= cell.contents.length()) return;
  type = ZaValue::DataType(cell.contents[content].contentFormat.dataType);
  unit = ZaValue::UnitType(cell.contents[content].contentFormat.unitType);
}

void ZaDbLinkedTableData::setDataType(int row, int column, unsigned content, ZaValue::DataType type,
                                      ZaValue::UnitType unit) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  if (cell.contents.isEmpty()) cell.contents.append(ZaCellContent());
  if (content >= cell.contents.length()) return;
  // A formula's result determines its type, so the call leaves such a content alone and reports
  // nothing.
  if (tableDataImpl()->hasFormula(&cell, content)) return;
  ZaCellContent& c = cell.contents[content];
  // An existing value is converted where possible. If it is invalid or cannot be converted it is
  // reset to the new type, and the old data is lost.
  if (!c.value.isValid() || !c.value.convertTo(type, unit)) {
    c.value.reset(type);
    c.value.setUnitType(unit);
  }
  ZaCellStyle& f = c.contentFormat;
  f.hasFormatData = 1;
  f.unitType = unit;
  f.dataType = type;
  // Bit 0x1 marks that a data type or unit is set on this content. Setting both back to 0 clears
  // that bit and leaves the others.
  f.propertyFlags = type != 0 || unit != 0 ? f.propertyFlags | 0x1 : f.propertyFlags & ~0x1;
}

ZaString ZaDbLinkedTableData::dataFormat(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  return c ? c->contentFormat.format : ZaString();
}

void ZaDbLinkedTableData::setDataFormat(int row, int column, unsigned content, const ZaString& format) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  // Passing true also marks a linked cell's format as changed after its update, so no separate
  // marking is needed here.
  if (!tableDataImpl()->isFormatEditable(row, column, true)) throw ZaError(eIsWriteProtected);
  if (cell.contents.isEmpty()) cell.contents.append(ZaCellContent());
  if (content >= cell.contents.length()) throw ZaError(eInvalidInput);
  ZaCellContent& c = cell.contents[content];
  c.contentFormat.format = format;
  // A plain value carries its own copy of the format and has to follow; for fields and blocks only
  // the content's format changes.
  if (c.contentType == ZaCellContent::kValue) c.value.setFormat(format);
}

// Reads a field's last result without evaluating it. The stored value is the fallback when the
// field cannot be opened or has no valid result.
ZaValue ZaDbLinkedTableData::getValue(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  if (!c) return ZaValue();
  if (ZaSmartPtr<ZaDbField> field = zadb_ltd_content::fieldOf(*c)) {
    ZaFieldValue value;
    if (field->getValue(value) == eOk && value.isValid()) return value;
  }
  return c->value;
}

// Unlike the form without an option, this one evaluates a field content before reading it. It can
// therefore change calcState and the list of running fields although it is const.
ZaValue ZaDbLinkedTableData::getValue(int row, int column, unsigned content, ZaValue::FormatOption option) const {
  assertReadEnabled();
  ZaDbLinkedTableDataImpl* impl = tableDataImpl();
  ZaCellData* cell = impl->getCell(row, column);
  if (!cell || content >= cell->contents.length()) return ZaValue();
  ZaValue result = cell->contents[content].value;
  const ZaDbFieldPtr field = zadb_ltd_content::fieldOf(cell->contents[content]);
  if (field) {
    const ZaDbObjectId id = field->objectId();
    // A field met again while it is evaluated refers to itself.
    if (cell->calcState == 3 || impl->evaluatingFieldIds.contains(id)) {
      cell->calcState = cell->calcState == 3 ? 0 : 3;
      return ZaValue(ZaString(L"####"));
    }
    // The id is listed while the evaluation runs. If the evaluation comes back to this cell for
    // the same field, the inner call finds the id, sets calcState to 3 and returns "####"; the
    // outer call then sees the 3 below and returns "####" as well, which ends the cycle.
    impl->evaluatingFieldIds.append(id);
    ZaArray<ZaDbObjectId> ids;
    ids.append(id);
    zadbEvaluateFields(database(), 255, nullptr, &ids, ZaString(), 1, nullptr, nullptr, true);
    impl->evaluatingFieldIds.remove(id);
    // Fetched again because the evaluation may have changed the grid and moved its records.
    cell = impl->getCell(row, column);
    if (cell->calcState == 3) return ZaValue(ZaString(L"####"));
    cell->calcState = 0;
    result = zadb_ltd_content::evaluatedValue(field.get(), result);
  }
  // Without this option bit the result goes back as it is; the replacement of commas below is thus
  // reached only when both bits are set.
  if (!(option & ZaValue::kIgnoreMtextFormat)) return result;
  result = zadb_ltd_content::plainValue(result, database());
  return (option & ZaValue::kForExpression) ? zadb_ltd_content::withFullStops(result) : result;
}

void ZaDbLinkedTableData::setValue(int row, int column, unsigned content, const ZaValue& value) {
  assertWriteEnabled();
  // Checks the cell and gives an empty one its content first.
  (void)zadb_ltd_content::editableContent(this, row, column, content);
  ZaString text;
  // Only a string can hold field codes. When it does, the content becomes a field and setFieldId
  // marks the change, so nothing below runs.
  if (value.dataType() == ZaValue::kString && value.get(text))
    if (ZaDbFieldPtr field = zadb_ltd_content::fieldFor(tableDataImpl(), text))
      return setFieldId(row, column, content, field->objectId());
  // Looked up again: posting a field may have moved the grid's records.
  ZaCellContent& c = zadb_ltd_content::editableContent(this, row, column, content);
  c.value = value;
  // A content that already names a field stays one and merely takes the new value as its stored
  // result. Anything else becomes a plain value.
  if (c.contentType != ZaCellContent::kField || c.objectId.isNull()) c.contentType = ZaCellContent::kValue;
  zadb_ltd_content::markChanged(this, row, column);
}

ZaString ZaDbLinkedTableData::getText(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  // Blocks have no text of their own here; their attribute texts come from getBlockAttributeValue.
  if (!c || c->contentType == ZaCellContent::kBlock) return ZaString();
  ZaDbDatabase* db = zadb_ltd_content::styleDatabase(tableDataImpl());
  ZaValue value = c->value;
  if (ZaSmartPtr<ZaDbField> field = zadb_ltd_content::fieldOf(*c)) {
    ZaFieldValue fieldValue;
    if (field->getValue(fieldValue) == eOk && fieldValue.isValid()) value = fieldValue;
  }
  return value.format(db);
}

ZaString ZaDbLinkedTableData::getText(int row, int column, unsigned content, ZaValue::FormatOption option) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  if (!c) return ZaString();
  ZaString text;
  if (c->contentType == ZaCellContent::kValue) {
    // With either of these bits the option steers the formatting. Otherwise a copy is formatted
    // with the style's database, so the stored value is left untouched by this const method.
    text = (option & (1 | ZaValue::kForExpression))
               ? c->value.format(ZaString(), option, nullptr)
               : ZaValue(c->value).format(zadb_ltd_content::styleDatabase(tableDataImpl()));
  } else if (ZaSmartPtr<ZaDbField> field = zadb_ltd_content::fieldOf(*c)) {
    ZaFieldValue fieldValue;
    ZaValue shown = field->getValue(fieldValue) == eOk && fieldValue.isValid() ? ZaValue(fieldValue) : ZaValue();
    // Three sources in turn: the field's last result, a fresh evaluation through getValue, and the
    // value stored in the cell. The evaluation is kept for fields with no valid result because it
    // costs more and has side effects.
    if (!shown.isValid()) shown = getValue(row, column, content, ZaValue::kForExpression);
    if (!shown.isValid()) shown = c->value;
    text = shown.format(zadb_ltd_content::styleDatabase(tableDataImpl()));
  } else {
    return ZaString();
  }
  // Codes are removed only if this is the sole option set, and only from text that contains a
  // backslash or a brace.
  if (option != ZaValue::kIgnoreMtextFormat || (text.find(L'\\') < 0 && text.find(L'{') < 0)) return text;
  ZaString plain;
  zadb_ltd_content::plainValue(ZaValue(text), database()).get(plain);
  return plain;
}

void ZaDbLinkedTableData::setText(int row, int column, unsigned content, const ZaString& text) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  // An index past the end does not throw but appends, and `content` is moved to the new place: 5
  // in a cell with one content becomes 1. The later steps all use the corrected index.
  if (content >= cell.contents.length()) content = cell.contents.append(ZaCellContent());
  if (ZaDbFieldPtr field = zadb_ltd_content::fieldFor(tableDataImpl(), text))
    return setFieldId(row, column, content, field->objectId());
  // Looked up afresh, since fieldFor may have posted a field and moved the records that `cell`
  // refers to.
  ZaCellContent& c = tableDataImpl()->getCell(row, column)->contents[content];
  c.contentFormat.format = ZaString();
  c.value.set(text);
  // Through the virtual setter, as a formula content keeps its types.
  setDataType(row, column, content, ZaValue::kString, ZaValue::kUnitless);
  c.value.format(zadb_ltd_content::styleDatabase(tableDataImpl()));
  c.contentType = ZaCellContent::kValue;
  // The id of a former field or block is dropped, so getFieldId no longer returns it for what is
  // now plain text.
  c.objectId = ZaDbObjectId();
  zadb_ltd_content::markChanged(this, row, column);
}

ZaDbObjectId ZaDbLinkedTableData::getFieldId(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  return c && c->contentType != ZaCellContent::kBlock ? c->objectId : ZaDbObjectId();
}

// Turns an existing content into a field reference; it creates none, so setValue and setText make
// sure of one before they call it. The stored value is left in place and serves the getters while
// the field has no valid result.
void ZaDbLinkedTableData::setFieldId(int row, int column, unsigned content, const ZaDbObjectId& fieldId) {
  assertWriteEnabled();
  ZaCellData& cell = zadb_ltd_content::cellOf(tableDataImpl(), row, column);
  if (content >= cell.contents.length()) throw ZaError(eInvalidInput);
  if (row != -1 && column != -1 && !isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  cell.contents[content].contentType = ZaCellContent::kField;
  cell.contents[content].objectId = fieldId;
  zadb_ltd_content::markChanged(this, row, column);
}

ZaDbObjectId ZaDbLinkedTableData::getBlockTableRecordId(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_content::contentOf(tableDataImpl(), row, column, content);
  return c && c->contentType == ZaCellContent::kBlock ? c->objectId : ZaDbObjectId();
}

void ZaDbLinkedTableDataImpl::collectFields() {
  // Cleared first because the list is rebuilt from the cells on each call; otherwise repeated
  // saves would file the same ids again.
  fieldIdArray.clear();
  const int n = columns();
  // Goes row by row and left to right, limited by both the column count and the row's own cells. A
  // field used in two cells is listed twice, and a field content without an id adds a null one, so
  // the list follows the contents one for one.
  for (const ZaRowData& row : rowArray)
    for (int j = 0; j < n && unsigned(j) < row.cells.length(); ++j)
      for (const ZaCellContent& c : row.cells[unsigned(j)].contents)
        if (c.contentType == ZaCellContent::kField) fieldIdArray.append(c.objectId);
}
