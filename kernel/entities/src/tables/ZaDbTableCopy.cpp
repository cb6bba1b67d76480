// Copying table data into a table: the whole of a grid, a range of a grid or
// a range of another table, through the table's content.
#include "entities/tables/ZaDbTable.h"

#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tcopy {
/// Before a copy: the caches go, since the cells they measured change.
ZaSmartPtr<ZaDbTableContent> prepare(ZaDbTable* table, ZaDbTableImpl* t) {
  ZaSmartPtr<ZaDbTableContent> content = table->content();
  t->clearCache(false);
  return content;
}

/// After a copy: the table's counts follow its content (a copy may have
/// resized it), the block is laid out again and the table is no new one.
void finish(ZaDbTableImpl* t, const ZaDbTableContent* content) {
  t->numRows = std::uint32_t(content->contentImpl()->rows());
  t->numColumns = std::uint32_t(content->contentImpl()->columns());
  t->layoutChanged = true;
  t->setIsNewTable(false);
}
}  // namespace zadb_tcopy

void ZaDbTable::copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbTableContent> content = zadb_tcopy::prepare(this, tableImpl());
  content->copyFrom(source, option);
  zadb_tcopy::finish(tableImpl(), content.get());
}

void ZaDbTable::copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option,
                         const ZaCellRange& sourceRange, const ZaCellRange& targetRange, ZaCellRange* outRange) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbTableContent> content = zadb_tcopy::prepare(this, tableImpl());
  content->copyFrom(source, option, sourceRange, targetRange, outRange);
  zadb_tcopy::finish(tableImpl(), content.get());
}

void ZaDbTable::copyFrom(const ZaDbTable* source, ZaDb::TableCopyOption option, const ZaCellRange& sourceRange,
                         const ZaCellRange& targetRange, ZaCellRange* outRange) {
  assertWriteEnabled();
  if (!source) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbTableContent> content = zadb_tcopy::prepare(this, tableImpl());
  const ZaSmartPtr<ZaDbTableContent> from = source->content();
  content->copyFrom(from.get(), option, sourceRange, targetRange, outRange);
  zadb_tcopy::finish(tableImpl(), content.get());
}
