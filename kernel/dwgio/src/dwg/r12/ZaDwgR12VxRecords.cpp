// The VX records of R12 drawing files, which tie the paper-space viewport
// entities to the viewport list.
#include <string>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "dwg/r12/ZaDwgR12DxfText.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_r12vx {

using Viewports = std::vector<ZaDwgR12DxfText::ViewportEntity>;

/// One VX record as the file holds it.
struct FileRecord {
  bool on = false;
  std::int32_t address = -1;
  std::int16_t previous = 0;
};

std::vector<FileRecord> fileRecords(std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                                    const ZaDwgR12DxfText::Report& report) {
  std::vector<FileRecord> records;
  try {
    for (const ZaDwgR12TableRecord& r : zadwgR12ReadTable(file, header, kR12VX)) {
      ZaByteReader in(r.body.data(), r.body.size());
      FileRecord f{(r.flags & 0x01) != 0, std::int32_t(in.u32le()), in.i16le()};
      if (in.failed()) throw ZaError(eBadDwgFile);
      records.push_back(f);
    }
  } catch (const ZaError&) {
    if (!report) throw;
    report(L"Table ZiVeVXTableRecord records section has error(s)", ZaString());
    records.clear();
  }
  return records;
}

/// The file address a record names: -1 none; other negative values lie
/// in the extra-entity section.
std::int64_t entityAddress(std::int32_t address, const ZaDwgR12Header& header) {
  if (address == -1) return -1;
  if (address < 0) return std::int64_t(std::uint32_t(address) & 0x7FFFFFFFu) + header.extraStart;
  return address;
}

/// The viewport entities of a space block, in their order.
std::vector<ZaDbObjectId> blockViewports(const ZaDbObjectId& space) {
  std::vector<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.openObject().get());
  if (!block) return ids;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (ZaDbViewport::cast(it->entity().get())) ids.push_back(it->objectId());
  return ids;
}

/// The id of each viewport the text wrote, by position in its space's
/// block; none when a space holds other viewports than those written.
std::vector<ZaDbObjectId> viewportIds(ZaDbDatabase* db, const Viewports& viewports) {
  const std::vector<ZaDbObjectId> paper = blockViewports(db->paperSpaceId());
  const std::vector<ZaDbObjectId> model = blockViewports(db->modelSpaceId());
  std::vector<ZaDbObjectId> ids;
  std::size_t inPaper = 0, inModel = 0;
  for (const auto& vp : viewports) {
    const std::vector<ZaDbObjectId>& space = vp.paperSpace ? paper : model;
    std::size_t& at = vp.paperSpace ? inPaper : inModel;
    if (at >= space.size()) return {};
    ids.push_back(space[at++]);
  }
  if (inPaper != paper.size() || inModel != model.size()) return {};
  return ids;
}

/// A record added without a name check: VX records may share names.
ZaDbObjectId addRecord(ZaDbSymbolTable* table, ZaDbVXTableRecord* record) {
  auto* impl = dynamic_cast<ZaDbSymbolTableImpl*>(ZaDbSystemInternals::getImpl(table));
  if (!impl) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId id = table->database()->addZaDbObject(record, table->objectId());
  impl->push_back(ZaSymbolTableItem(id));
  impl->needSorting();
  return id;
}

/// Ties a record to its viewport entity: the record's name, the viewport
/// switched on or off; true when the viewport is the header's current one.
bool linkViewport(ZaDbVXTableRecord* record, const ZaDbObjectId& viewportId, int number, int current) {
  record->setName(number == 1 ? ZaString(L"1") : ZaString());
  record->setViewportEntityId(viewportId);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(viewportId.openObject(ZaDb::kForWrite).get());
  if (!viewport) return number == current;
  ZaDbViewportImpl::setVxTableRecordId(viewport.get(), record->objectId());
  if (record->isViewportOn()) viewport->setOn();
  else viewport->setOff();
  return number == current;
}

/// The header's current viewport number; 0 when the header lacks it.
int activeVxRecordIdNumber(std::span<const std::uint8_t> file, const ZaDwgR12Header& header) {
  constexpr std::size_t kAt = 0x635;
  if (header.version <= 13 || header.size < kAt + 2 || file.size() < kAt + 2) return 0;
  return std::int16_t(file[kAt] | (file[kAt + 1] << 8));
}

/// The drawing's VX table, made when it has none; null when the class is
/// not registered.
ZaSmartPtr<ZaDbSymbolTable> vxTable(ZaDbDatabase* db) {
  ZaDbObjectId& id = ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable;
  ZaSmartPtr<ZaDbObject> object;
  if (!id.isNull() && id.openObject(object, ZaDb::kForWrite) == eOk) return ZaDbSymbolTable::cast(object.get());
  if (!ZaDbVXTable::desc()) return {};
  ZaSmartPtr<ZaDbVXTable> table(new ZaDbVXTable, kZaRxObjAttach);
  id = db->addZaDbObject(table.get());
  return table;
}

/// The records of the drawing's VX table, erased ones left out; false when
/// the drawing has none (nor the VX classes).
bool liveRecords(ZaDbDatabase* db, std::vector<ZaSmartPtr<ZaDbVXTableRecord>>& records) {
  if (!ZaDbVXTable::desc() || !ZaDbVXTableRecord::desc()) return false;
  const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable;
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!table) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbVXTable::desc());
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbVXTableRecord> record = ZaDbVXTableRecord::cast(it->getRecord().get());
    if (!record) throw ZaError_NotThatKindOfClass(it->getRecord()->isA(), ZaDbVXTableRecord::desc());
    records.push_back(record);
  }
  return true;
}

/// A record's place among `records`; their count when it is not there.
std::uint16_t placeOf(const std::vector<ZaSmartPtr<ZaDbVXTableRecord>>& records, const ZaDbObjectId& id) {
  std::size_t at = 0;
  while (at < records.size() && records[at]->objectId() != id) ++at;
  return std::uint16_t(at);
}

std::string narrowName(const ZaString& name) {
  std::string text;
  for (const wchar_t* c = name.c_str(); *c; ++c) text.push_back(*c < 0x80 ? char(*c) : '?');
  return text;
}

/// The handle of the paper-space viewport whose VX record is `current`.
std::uint64_t currentViewport(ZaDbDatabase* db, const ZaDbObjectId& current) {
  if (current.isNull()) return 0;
  for (const ZaDbObjectId& id : blockViewports(db->paperSpaceId())) {
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(id.openObject().get());
    if (viewport && ZaDbViewportImpl::getImpl(viewport.get())->vxTableRecordId() == current)
      return std::uint64_t(id.getHandle());
  }
  return 0;
}

}  // namespace zadwg_r12vx

bool zadwgR12VxPlanOf(ZaDbDatabase* db, ZaDwgR12VxPlan& plan) {
  using namespace zadwg_r12vx;
  std::vector<ZaSmartPtr<ZaDbVXTableRecord>> records;
  if (!db || !liveRecords(db, records)) return false;
  plan = ZaDwgR12VxPlan();
  for (const ZaSmartPtr<ZaDbVXTableRecord>& record : records) {
    ZaDwgR12VxPlan::Record r;
    r.on = record->isViewportOn();
    r.name = narrowName(record->getName());
    const ZaDbObjectId viewport = record->viewportEntityId();
    r.viewport = viewport.isNull() ? 0 : std::uint64_t(viewport.getHandle());
    const ZaDbObjectId previous = record->prevActiveRecordId();
    r.previous = previous.isNull() ? 0 : placeOf(records, previous);
    plan.records.push_back(r);
  }
  plan.current = currentViewport(db, ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId);
  return true;
}

void zadwgR12LoadVxRecords(ZaDbDatabase* db, std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                           const std::vector<ZaDwgR12DxfText::ViewportEntity>& viewports,
                           const ZaDwgR12DxfText::Report& report) {
  using namespace zadwg_r12vx;
  if (header.tables[kR12VX].count == 0) return;
  ZaSmartPtr<ZaDbSymbolTable> table = vxTable(db);
  if (!table) return;
  const std::vector<FileRecord> records = fileRecords(file, header, report);
  const std::vector<ZaDbObjectId> ids = viewportIds(db, viewports);
  const int current = activeVxRecordIdNumber(file, header);
  std::vector<ZaSmartPtr<ZaDbVXTableRecord>> added;
  for (const FileRecord& f : records) {
    added.push_back(ZaDbVXTableRecord::createObject());
    added.back()->setViewportOn(f.on);
    const bool named = f.address != -1 && f.previous != 0;
    added.back()->setName(named ? ZaString(std::to_wstring(f.previous).c_str()) : ZaString());
    addRecord(table.get(), added.back().get());
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::int64_t address = entityAddress(records[i].address, header);
    for (std::size_t v = 0; v < ids.size() && address != -1; ++v) {
      if (viewports[v].start != address) continue;
      const std::int16_t p = records[i].previous;
      if (p > 0 && std::size_t(p) < added.size()) added[i]->setPrevActiveRecordId(added[std::size_t(p)]->objectId());
      if (linkViewport(added[i].get(), ids[v], viewports[v].number, current))
        ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId = added[i]->objectId();
      break;
    }
  }
}
