// Rebuilding the table block from the content: the grid frame in the
// table's plane, the collector that reuses the block's old entities one for
// one, and the entities (backgrounds, cell texts and blocks, grid lines)
// made from the laid-out block.
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

namespace zadb_trecompute {
// Table value flags after a rebuild.
constexpr std::int32_t kRebuilt = 6, kTopToBottom = 0x10, kTitleSuppressed = 0x20;
// The break option's switch.
constexpr std::int32_t kEnableBreaking = 1;
// The name a new table block is given; the block table numbers it.
constexpr const wchar_t* kTableBlockName = L"*T";

ZaSmartPtr<ZaDbTableStyle> openStyle(const ZaDbObjectId& id) {
  try {
    return ZaDbTableStyle::cast(id.openObject(ZaDb::kForRead).get());
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaDbTableStyle>();
  }
}

/// The table's block opened for write, or a new "*T" block: in the block
/// table for a table in a database, else held by the table.
ZaSmartPtr<ZaDbBlockTableRecord> tableBlock(ZaDbTable* table, ZaDbTableImpl* impl, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> opened;
  if (!table->blockTableRecord().isNull() && !table->blockTableRecord().isErased())
    table->blockTableRecord().openObject(opened, ZaDb::kForWrite, false);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(opened.get());
  if (block) return block;
  if (!table->isDBRO() && impl->heldBlockRecord) return impl->heldBlockRecord;
  block = ZaSmartPtr<ZaDbBlockTableRecord>(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(kTableBlockName);
  if (!table->isDBRO()) return impl->heldBlockRecord = block;
  ZaSmartPtr<ZaDbObject> tableObj = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  auto* blocks = dynamic_cast<ZaDbSymbolTable*>(tableObj.get());
  if (!blocks) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId id = blocks->add(block.get());
  // Kept when unreferenced anonymous blocks are removed.
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubHardReferenced, true);
  table->setBlockTableRecord(id);
  return block;
}

/// A grid line: invisible ones on the Defpoints layer, the others on the
/// table's; the table's linetype where the edge names none.
ZaSmartPtr<ZaDbEntity> makeLine(const ZaDbTable* table, const ZaDbTableImpl::GridData& grid, const ZaTableBlockItem& i) {
  ZaDbTableImpl::GridLineProp prop;
  prop.lineWeight = i.lineWeight;
  prop.color = i.color;
  prop.invisible = i.invisible;
  prop.layerId = i.invisible ? grid.defpointsLayerId : table->layerId();
  prop.linetypeId = i.linetypeId.isNull() ? table->linetypeId() : i.linetypeId;
  return ZaDbTableImpl::createLineWithProp(table, grid.place(i.start), grid.place(i.end), prop);
}

/// A text measured with its cell: placed, coloured and turned with the
/// table; a clone where label rows repeat it.
ZaSmartPtr<ZaDbEntity> placeMeasuredText(const ZaDbTable* table, const ZaDbTableImpl::GridData& grid,
                                         const ZaTableBlockItem& i) {
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(i.entity.get());
  if (!text) throw ZaError(eNotThatKindOfClass);
  if (text->objectId().isValid() || text->ownerId().isValid()) text = ZaDbMText::cast(text->clone().get());
  text->setPropertiesFrom(table, true);
  text->setLocation(grid.place(i.start));
  text->setColor(i.color, true);
  ZaGeVector3d direction = text->direction();
  direction.transformBy(grid.rotation);
  text->setDirection(direction);
  return text;
}

ZaSmartPtr<ZaDbEntity> makeText(const ZaDbTable* table, const ZaDbTableImpl::GridData& grid, const ZaTableBlockItem& i) {
  if (i.entity) return placeMeasuredText(table, grid, i);
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  text->setDatabaseDefaults(table->database() ? table->database() : table->tableStyle().database(), true);
  text->setPropertiesFrom(table, true);
  if (!i.textStyleId.isNull()) text->setTextStyle(i.textStyleId);
  text->setTextHeight(i.height);
  text->setWidth(i.width);
  text->setAttachment(ZaDbMText::AttachmentPoint(i.attachment));
  text->setContents(i.text);
  text->setLocation(grid.place(i.start));
  text->setDirection(grid.horizontal);
  text->setColor(i.color, true);
  return text;
}

/// The anonymous block of a cell's several contents put into the drawing,
/// and the measured reference pointed at it; null outside a drawing.
ZaSmartPtr<ZaDbBlockReference> contentsReference(ZaDbDatabase* db, const ZaTableBlockItem& i) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(i.entity.get());
  if (!ref) throw ZaError(eNotThatKindOfClass);
  if (!db || !i.contentsBlock) return ZaSmartPtr<ZaDbBlockReference>();
  // A label row shown again gets a copy of its own.
  if (ref->objectId().isValid() || ref->ownerId().isValid()) ref = ZaDbBlockReference::cast(ref->clone().get());
  ref->setColor(ZaCmColor(ZaCmEntityColor::kByBlock), false);
  if (!i.contentsBlock->objectId().isValid()) {
    ZaSmartPtr<ZaDbObject> tableObj = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
    auto* blocks = dynamic_cast<ZaDbSymbolTable*>(tableObj.get());
    if (!blocks) throw ZaError(eNotThatKindOfClass);
    // Left unmarked: once a rebuild no longer refers to it, the removal of
    // unreferenced anonymous blocks takes it away.
    blocks->add(i.contentsBlock.get());
  }
  ref->setBlockTableRecord(i.contentsBlock->objectId());
  return ref;
}

ZaSmartPtr<ZaDbEntity> makeBlock(const ZaDbTable* table, const ZaDbTableImpl::GridData& grid, const ZaTableBlockItem& i) {
  ZaDbDatabase* db = table->database() ? table->database() : table->tableStyle().database();
  ZaSmartPtr<ZaDbBlockReference> ref = i.entity ? contentsReference(db, i) : i.blockReference;
  if (!ref) return ref;
  const ZaCmColor color = ref->color();
  ref->setPropertiesFrom(table, true);
  ref->setColor(color, true);
  const ZaGeVector3d at = grid.place(i.start).asVector();
  ref->transformBy(ZaGeMatrix3d::translation(at) * ZaGeMatrix3d::scaling(i.scale) * grid.rotation);
  return ref;
}

void addItem(const ZaDbTable* table, const ZaDbTableImpl::GridData& grid, const ZaTableBlockItem& i,
             ZaDbTableImpl::BlockEnts& ents, ZaArray<ZaSmartPtr<ZaDbEntity>>& lines) {
  switch (i.kind) {
    case ZaTableBlockItem::kLine: lines.append(makeLine(table, grid, i)); return;
    case ZaTableBlockItem::kSolid: {
      const ZaGeVector3d u = grid.horizontal * (i.end.x - i.start.x), v = grid.vertical * (i.start.y - i.end.y);
      ents.addSolid(table, i.color, grid.place(i.start), u, v);
      return;
    }
    case ZaTableBlockItem::kText: ents.setEntity(makeText(table, grid, i).get()); return;
    case ZaTableBlockItem::kBlock:
      if (ZaSmartPtr<ZaDbEntity> ref = makeBlock(table, grid, i)) ents.setEntity(ref.get());
      return;
  }
}
}  // namespace zadb_trecompute

ZaDbTableImpl::GridData::GridData(ZaDbDatabase* db, bool bottomToTop, const ZaGeVector3d& direction) {
  if (db) defpointsLayerId = db->getLayerDefpointsId(true);
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  ZaGeVector3d h = direction;
  h.normalize(ZaGeContext::gTol, flag);
  if (flag == ZaGe::kConditionOk) horizontal = h;
  vertical = bottomToTop ? ZaGeVector3d::kZAxis.crossProduct(horizontal) : horizontal.crossProduct(ZaGeVector3d::kZAxis);
  vertical.normalize(ZaGeContext::gTol, flag);
  const ZaGeVector3d n = horizontal.crossProduct(vertical);
  angle = bottomToTop ? ZaGeVector3d::kXAxis.angleTo(horizontal, n) : horizontal.angleTo(ZaGeVector3d::kXAxis, n);
  rotation = ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
}

ZaGePoint3d ZaDbTableImpl::GridData::place(const ZaGePoint3d& p) const {
  return ZaGePoint3d::kOrigin + horizontal * p.x - vertical * p.y;
}

ZaDbTableImpl::BlockEnts::BlockEnts(ZaDbBlockTableRecord* block) : m_block(block) {}

void ZaDbTableImpl::BlockEnts::start() {
  if (!m_iterator) m_iterator = m_block->newIterator(true, true);
}

ZaDbObjectId ZaDbTableImpl::BlockEnts::setEntity(ZaDbEntity* entity) {
  start();
  if (!m_iterator->done()) {
    ZaSmartPtr<ZaDbEntity> old = m_iterator->entity(ZaDb::kForWrite, false);
    m_iterator->step(true, true);
    if (old) {
      old->handOverTo(entity, false, false);
      return entity->objectId();
    }
  }
  return append(entity);
}

ZaDbObjectId ZaDbTableImpl::BlockEnts::append(ZaDbEntity* entity) {
  const ZaDbObjectId id = m_block->appendZaDbEntity(entity);
  if (m_iterator->done()) return id;
  // The iterator sees the appended entity: it is found again past it, as
  // finishing erases what lies ahead of it.
  m_iterator = m_block->newIterator(true, true);
  if (id.isNull() ? m_iterator->seek(entity) : m_iterator->seek(id)) m_iterator->step(true, true);
  return id;
}

ZaDbObjectId ZaDbTableImpl::BlockEnts::addSolid(const ZaDbEntity* source, const ZaCmColor& color, const ZaGePoint3d& corner,
                                                const ZaGeVector3d& u, const ZaGeVector3d& v) {
  ZaSmartPtr<ZaDbSolid> solid(new ZaDbSolid, kZaRxObjAttach);
  solid->setPropertiesFrom(source, true);
  solid->setColor(color, true);
  // The order the blocks of real drawings keep: the far side first.
  solid->setPointAt(0, corner + v);
  solid->setPointAt(1, corner + u + v);
  solid->setPointAt(2, corner);
  solid->setPointAt(3, corner + u);
  return setEntity(solid.get());
}

void ZaDbTableImpl::BlockEnts::finish(const ZaGeMatrix3d& m) {
  start();
  for (; !m_iterator->done(); m_iterator->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> old = m_iterator->entity(ZaDb::kForWrite, false)) old->erase(true);
  if (m.isEqualTo(ZaGeMatrix3d())) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = m_block->newIterator(true, true); !it->done(); it->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForWrite, false)) e->transformBy(m);
}

ZaResult ZaDbTable::recomputeTableBlock(bool forceUpdate) {
  ZaDbTableImpl* t = tableImpl();
  if (!forceUpdate && (isRegenerateTableSuppressed() || !t->hasFlag(ZaDbObjectImpl::kModifiedGraphics))) return eOk;
  t->tableStyleId = content()->contentImpl()->tableStyleId;
  if (t->tableStyleId.isNull() && isNewObject()) return eOk;
  if (!t->tableStyleId.isValid()) return eInvalidInput;
  ZaDbDatabase* db = database() ? database() : t->tableStyleId.database();
  if (!db) return eInvalidInput;
  assertWriteEnabled();
  return t->recomputeTableBlock(this, db, forceUpdate);
}

ZaResult ZaDbTableImpl::recomputeTableBlock(ZaDbTable* table, ZaDbDatabase* db, bool) {
  namespace r = zadb_trecompute;
  ZaSmartPtr<ZaDbTableContent> laidOut = table->content();
  // The format look-ups of the whole rebuild find the style held.
  const ZaDbLinkedTableDataImpl::ScopedTableStyle held(laidOut.get());
  ZaSmartPtr<ZaDbTableStyle> style = r::openStyle(laidOut->tableStyleId());
  // Rows and columns grown to what their cells need.
  // A dragged table keeps its layout cache from one rebuild to the next.
  ZaTableCache own;
  ZaTableCache& cache = tableCache ? *tableCache : own;
  ZaDbTableLayout::sizeTable(table, cache);
  // The legacy grid keeps the sizes the content grew to, so that the saves
  // of either model agree.
  for (unsigned i = 0; i < rowHeights.length() && i < laidOut->contentImpl()->rowArray.length(); ++i)
    rowHeights[i] = laidOut->contentImpl()->rowArray[i].height;
  for (unsigned j = 0; j < columnWidths.length() && j < laidOut->contentImpl()->columnArray.length(); ++j)
    columnWidths[j] = laidOut->contentImpl()->columnArray[j].width;
  const bool bottomToTop = table->flowsBottomToTop();
  tableValueFlags = r::kRebuilt | (isTitleSuppressed() ? r::kTitleSuppressed : 0) | (bottomToTop ? 0 : r::kTopToBottom);
  ZaSmartPtr<ZaDbBlockTableRecord> block = r::tableBlock(table, this, db);
  BlockEnts ents(block.get());
  ZaGeVector3d inPlane = direction;
  inPlane.transformBy(ZaGeMatrix3d::worldToPlane(table->normal()));
  const GridData grid(db, bottomToTop, inPlane);
  ZaTableBlockBuilder builder(laidOut.get(), style.get());
  builder.setCache(&cache);
  builder.setDragging(isDragging());
  if (breakData.breakOption & r::kEnableBreaking) {
    calcBreakData(table);
    int top = 0, bottom = 0;
    getTopBottomLabels(table, top, bottom);
    builder.setBreaks(breakData, top, bottom);
  }
  ZaArray<ZaSmartPtr<ZaDbEntity>> lines;
  for (const ZaTableBlockItem& i : builder.build()) r::addItem(table, grid, i, ents, lines);
  for (const ZaSmartPtr<ZaDbEntity>& line : lines) ents.setEntity(line.get());
  const ZaGeMatrix3d placed = ZaGeMatrix3d::scaling(table->scaleFactors()) *
                              ZaGeMatrix3d::rotation(table->rotation(), ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
  ents.finish(placed.inverse());
  setFlag(kModifiedGraphics, false);
  return eOk;
}

ZaResult ZaDbTable::generateLayout() { return eOk; }

ZaResult ZaDbTableImpl::generateLayout() {
  cells.clear();
  cells.resize(numRows);
  for (ZaArray<ZaCell>& row : cells) row.resize(numColumns);
  rowHeights.resize(numRows, 0.0);
  columnWidths.resize(numColumns, 0.0);
  return eOk;
}
