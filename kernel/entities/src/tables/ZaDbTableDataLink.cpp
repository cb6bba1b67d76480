// The table's data links: the content's operations, with the table entered
// in (and taken out of) the target lists of the links its cells use.
#include "entities/tables/ZaDbDataLink.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_table_links {
/// The table's sizes taken over from the content after a link change.
void takeSizes(ZaDbTableImpl* t, const ZaDbTableContent* c) {
  // The table keeps its own counts beside the content's, so they have to be read again here: a
  // link operation may have added or dropped rows or columns.
  t->numRows = std::uint32_t(c->contentImpl()->rows());
  t->numColumns = std::uint32_t(c->contentImpl()->columns());
  t->layoutChanged = true;
  t->clearCache(false);
}

// A cell counts only while its link flags are set; an id left in a cell with zero flags is no use
// of the link. The scan stops at the first hit.
bool usesLink(const ZaDbTableContent* c, const ZaDbObjectId& linkId) {
  for (const ZaRowData& row : c->contentImpl()->rowArray)
    for (const ZaCellData& cell : row.cells)
      if (cell.linkFlags != 0 && cell.dataLinkId == linkId) return true;
  return false;
}

/// Enters the table in the link's targets, or takes it out; nothing for a
/// table outside a drawing or a link that does not open.
void setTarget(const ZaDbTable* table, const ZaDbObjectId& linkId, bool add) {
  if (linkId.isNull()) return;
  // A table without an id cannot stand in a target list. An add is noted for
  // enterPendingLinkTargets; a removal needs no note, because that method reads the links from the
  // content afresh.
  if (table->objectId().isNull()) {
    // Entered at the table's first close in a drawing.
    if (add) ZaDbTableImpl::getImpl(table)->dataLinkTargetsPending = true;
    return;
  }
  // The link is opened for writing because its target list changes. If it does not open, the list
  // stays as it was and the caller is not told.
  ZaSmartPtr<ZaDbObject> object;
  if (linkId.openObject(object, ZaDb::kForWrite) != eOk) return;
  const ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(object.get());
  if (!link) return;
  if (add) link->linkImpl()->addTarget(table->objectId());
  else link->linkImpl()->removeTarget(table->objectId());
}

/// The links the content's anchors use.
ZaArray<ZaDbObjectId> linksOf(const ZaDbTableContent* c) {
  // Each id is listed once, however many cells share the link, so a caller makes one target change
  // per link.
  ZaArray<ZaDbObjectId> ids;
  for (const ZaRowData& row : c->contentImpl()->rowArray)
    for (const ZaCellData& cell : row.cells)
      if (cell.linkFlags != 0 && !cell.dataLinkId.isNull() && !ids.contains(cell.dataLinkId)) ids.append(cell.dataLinkId);
  return ids;
}
}  // namespace zadb_table_links

void ZaDbTableImpl::enterPendingLinkTargets(const ZaDbTable* table) {
  // Without an id the flag stays set, so a later call can still do the work. A link set and
  // removed again before that is no longer in the content and is not entered.
  if (!dataLinkTargetsPending || table->objectId().isNull()) return;
  for (const ZaDbObjectId& id : zadb_table_links::linksOf(table->content().get()))
    zadb_table_links::setTarget(table, id, true);
  dataLinkTargetsPending = false;
}

void ZaDbTable::setDataLink(int row, int column, const ZaDbObjectId& linkId, bool update) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->setDataLink(row, column, linkId, update);
  zadb_table_links::takeSizes(tableImpl(), c.get());
  // The content is asked after the change, so the table becomes a target only if some cell really
  // holds the link now.
  if (zadb_table_links::usesLink(c.get(), linkId)) zadb_table_links::setTarget(this, linkId, true);
}

void ZaDbTable::setDataLink(const ZaCellRange& range, const ZaDbObjectId& linkId, bool update) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->setDataLink(range, linkId, update);
  zadb_table_links::takeSizes(tableImpl(), c.get());
  if (zadb_table_links::usesLink(c.get(), linkId)) zadb_table_links::setTarget(this, linkId, true);
}

ZaDbObjectId ZaDbTable::getDataLink(int row, int column) const { return content()->getDataLink(row, column); }

ZaCellRange ZaDbTable::getDataLinkRange(int row, int column) const {
  return content()->getDataLinkRange(row, column);
}

void ZaDbTable::removeDataLink(int row, int column) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // The id must be read before the removal, since afterwards this cell no longer leads to it.
  const ZaDbObjectId linkId = c->getDataLink(row, column);
  c->removeDataLink(row, column);
  tableImpl()->layoutChanged = true;
  // Other cells may use the same link. With two ranges on one link, removing the first leaves the
  // table among the targets; removing the second takes it out.
  if (!zadb_table_links::usesLink(c.get(), linkId)) zadb_table_links::setTarget(this, linkId, false);
}

void ZaDbTable::removeDataLink() {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  // Listed before the removal, which takes away the anchors that linksOf searches.
  const ZaArray<ZaDbObjectId> links = zadb_table_links::linksOf(c.get());
  c->removeDataLink();
  tableImpl()->layoutChanged = true;
  for (const ZaDbObjectId& id : links) zadb_table_links::setTarget(this, id, false);
}

void ZaDbTable::updateDataLink(int row, int column, ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->updateDataLink(row, column, direction, options);
  zadb_table_links::takeSizes(tableImpl(), c.get());
}

void ZaDbTable::updateDataLink(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) {
  assertWriteEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->updateDataLink(direction, options);
  zadb_table_links::takeSizes(tableImpl(), c.get());
}
