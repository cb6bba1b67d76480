// Block contents of table cells with their attribute values, and the
// emptiness of cells, rows and columns.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltd_blocks {
/// The attribute definitions of a block, in the order of its entities;
/// none when the id names no block with attribute definitions. Open
/// failures propagate.
std::vector<ZaSmartPtr<ZaDbAttributeDefinition>> definitionsOf(const ZaDbObjectId& blockId) {
  std::vector<ZaSmartPtr<ZaDbAttributeDefinition>> out;
  if (blockId.isNull()) return out;
  // The cast gives null for an object that is not a block, which then counts as having no
  // definitions.
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForRead).get());
  if (!block || !block->hasAttributeDefinitions()) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbAttributeDefinition> d = ZaDbAttributeDefinition::cast(it->entity().get())) out.push_back(d);
  return out;
}

// Null covers a missing cell, an index past the contents and a content of another type alike.
// Callers that must tell these apart test for the cell first.
ZaCellContent* blockContent(ZaDbLinkedTableDataImpl* impl, int row, int column, unsigned content) {
  ZaCellData* cell = impl->getCell(row, column);
  if (!cell || content >= cell->contents.length()) return nullptr;
  ZaCellContent& c = cell->contents[content];
  return c.contentType == ZaCellContent::kBlock ? &c : nullptr;
}

/// A value that holds a non-empty text, a number or a date.
bool holdsSomething(const ZaValue& value) {
  ZaString text;
  int number = 0;
  ZaTimeStamp date;
  // Text decides alone once the value can give one, so an empty string is empty and is not tried
  // as a number. For a number only the successful read counts, so 0 is something.
  if (value.get(text)) return !text.isEmpty();
  return value.get(number) || value.get(date);
}
}  // namespace zadb_ltd_blocks

void ZaDbLinkedTableData::setBlockTableRecordId(int row, int column, unsigned content, const ZaDbObjectId& blockId) {
  assertWriteEnabled();
  ZaCellData* cell = tableDataImpl()->getCell(row, column);
  // The cell is looked up before the lock test because isContentEditable also answers false for a
  // missing cell. The content must already exist; unlike the text and value setters, this one does
  // not create it.
  if (!cell || content >= cell->contents.length()) throw ZaError(eInvalidInput);
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  ZaCellContent& c = cell->contents[content];
  c.contentType = ZaCellContent::kBlock;
  c.objectId = blockId;
  c.contentFormat.propertyFlags = 0x8;
  // The old attributes belong to the definitions of the previous block, so they go before the new
  // block's are added.
  c.attributes.clear();
  std::int32_t index = 0;
  for (const auto& d : zadb_ltd_blocks::definitionsOf(blockId)) {
    // Constant attributes cannot vary per cell, so none is stored for them; getBlockAttributeValue
    // reads their text from the definition instead.
    if (d->isConstant()) continue;
    ZaAttrContent a;
    a.value = d->textString();
    a.attDefId = d->objectId();
    a.index = ++index;
    c.attributes.append(a);
  }
}

ZaString ZaDbLinkedTableData::getBlockAttributeValue(int row, int column, unsigned content,
                                                     const ZaDbObjectId& attDefId) const {
  assertReadEnabled();
  const ZaCellContent* c = zadb_ltd_blocks::blockContent(tableDataImpl(), row, column, content);
  if (!c) return ZaString();
  for (const ZaAttrContent& a : c->attributes)
    if (a.attDefId == attDefId) return a.value;
  // Reached when the cell stores no value for this attribute. The block is opened and the
  // definition's default text returned, so an open failure can surface from this getter.
  for (const auto& d : zadb_ltd_blocks::definitionsOf(c->objectId))
    if (d->objectId() == attDefId) return d->textString();
  return ZaString();
}

void ZaDbLinkedTableData::setBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId,
                                                 const ZaString& text) {
  assertWriteEnabled();
  // The errors come in a fixed order: eInvalidInput for a null id or missing cell,
  // eIsWriteProtected for a locked one, and eNotApplicable when the content is absent or is not a
  // block.
  if (attDefId.isNull() || !tableDataImpl()->getCell(row, column)) throw ZaError(eInvalidInput);
  if (!isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  ZaCellContent* c = zadb_ltd_blocks::blockContent(tableDataImpl(), row, column, content);
  if (!c) throw ZaError(eNotApplicable);
  for (ZaAttrContent& a : c->attributes)
    if (a.attDefId == attDefId) {
      a.value = text;
      return;
    }
  ZaAttrContent a;
  a.value = text;
  a.attDefId = attDefId;
  // Numbering starts at 1 and continues from the last entry: after an entry with index 3 the new
  // one gets 4. This relies on the list being in ascending order.
  a.index = c->attributes.isEmpty() ? 1 : c->attributes.last().index + 1;
  c->attributes.append(a);
}

void ZaDbLinkedTableDataImpl::attributeCheck(int row, int column) {
  ZaCellData* cell = getCell(row, column);
  if (!cell) return;
  for (ZaCellContent& c : cell->contents) {
    if (c.contentType != ZaCellContent::kBlock) continue;
    std::vector<ZaSmartPtr<ZaDbAttributeDefinition>> defs;
    try {
      defs = zadb_ltd_blocks::definitionsOf(c.objectId);
    } catch (const ZaError&) {
      // A block that fails to open leaves its attributes as they are, and the cell's other
      // contents are still handled.
      continue;
    }
    for (ZaAttrContent& a : c.attributes)
      if (a.attDefId.isNull() && a.index >= 1 && std::size_t(a.index) <= defs.size())
        a.attDefId = defs[std::size_t(a.index) - 1]->objectId();
  }
}

bool ZaDbLinkedTableDataImpl::isContentEmpty(int row, int column) const {
  const ZaCellData* cell = getCell(row, column);
  if (!cell || cell->contents.isEmpty()) return true;
  // More than one content makes the cell count as filled, whatever the contents hold.
  if (cell->contents.length() > 1) return false;
  const ZaCellContent& c = cell->contents[0];
  if (c.contentType != ZaCellContent::kValue) return true;
  return !zadb_ltd_blocks::holdsSomething(c.value);
}

bool ZaDbLinkedTableDataImpl::isRowEmpty(int row, int startColumn, int endColumn) const {
  // The end is inclusive, and -1 stands for the last column: with 4 columns it becomes 3. A start
  // past the end looks at no cell and gives true. Cells that do not exist count as empty too.
  const int last = endColumn == -1 ? columns() - 1 : endColumn;
  for (int j = startColumn; j <= last; ++j)
    if (!isContentEmpty(row, j)) return false;
  return true;
}

bool ZaDbLinkedTableDataImpl::isColumnEmpty(int column, int startRow, int endRow) const {
  // Works as in isRowEmpty, with -1 standing for the last row.
  const int last = endRow == -1 ? rows() - 1 : endRow;
  for (int i = startRow; i <= last; ++i)
    if (!isContentEmpty(i, column)) return false;
  return true;
}
