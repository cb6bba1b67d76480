// A viewport's associations with a model view, a sheet view and a label
// block, kept in the xrecord "ASDK_XREC_VIEWS" of its extension dictionary:
//
//   290 model view set  291 sheet view set  292 label block set
//   330 sheet view  331 label block  102 {AcDbXrefObjectId ... 102 }
#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/viewport/ZaDbXrefObjectId.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

ZaDbObjectId ZaDbXrefObjectId::resolveObjectId() const {
  if (!isXref()) return m_id;
  ZaSmartPtr<ZaDbObject> object;
  if (m_id.openObject(object, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block) return ZaDbObjectId();
  const ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  const bool untouched = !impl->isXrefUnloaded() && !impl->isXrefUnresolved() && !impl->isXrefResolved() &&
                         !impl->isXrefFileNotFound();
  if ((impl->isXRef() || impl->isOverlaid()) && untouched && ZaDbXRefMan::load(block.get()) != eOk)
    return ZaDbObjectId();
  ZaDbDatabase* xref = block->xrefDatabase();
  return xref ? xref->getZaDbObjectId(m_handle, false) : ZaDbObjectId();
}

ZaSmartPtr<ZaResBuf> ZaDbXrefObjectId::serializeToResbuf() const {
  const std::uint64_t reversed = __builtin_bswap64(std::uint64_t(m_handle));
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(ZaDbFileLiterals::kXrefObjectIdOpen);
  ZaSmartPtr<ZaResBuf> id = head->setNext(ZaResBuf::newRb(330).get());
  id->setObjectId(m_id);
  ZaSmartPtr<ZaResBuf> low = id->setNext(ZaResBuf::newRb(90).get());
  low->setInt32(std::int32_t(std::uint32_t(reversed)));
  ZaSmartPtr<ZaResBuf> high = low->setNext(ZaResBuf::newRb(91).get());
  high->setInt32(std::int32_t(std::uint32_t(reversed >> 32)));
  high->setNext(ZaResBuf::newRb(102).get())->setString(L"}");
  return head;
}

ZaSmartPtr<ZaResBuf> ZaDbXrefObjectId::serializeFromResbuf(const ZaResBuf* at, ZaDbDatabase* db) {
  ZaDbObjectId id;
  std::uint64_t reversed = 0;
  for (const ZaResBuf* rb = at; rb; rb = rb->next().get()) {
    switch (rb->restype()) {
      case 90: reversed |= std::uint64_t(std::uint32_t(rb->getInt32())); break;
      case 91: reversed |= std::uint64_t(std::uint32_t(rb->getInt32())) << 32; break;
      case 330: id = rb->getObjectId(db); break;
      case 102:
        if (rb->getString() == L"}") {
          m_id = id;
          m_handle = ZaDbHandle(__builtin_bswap64(reversed));
          return rb->next();
        }
        if (rb->getString() != ZaDbFileLiterals::kXrefObjectIdOpen) throw ZaError(eInvalidResBuf);
        break;
      default: throw ZaError(eInvalidResBuf);
    }
  }
  return ZaSmartPtr<ZaResBuf>();
}

void ZaDbXrefObjectId::seekToResbuf(ZaSmartPtr<ZaResBuf>& cursor, ZaSmartPtr<ZaResBuf>& end) {
  auto opens = [](const ZaResBuf* rb) {
    return rb->restype() == 102 && rb->getString() == ZaDbFileLiterals::kXrefObjectIdOpen;
  };
  while (cursor && !opens(cursor.get())) cursor = cursor->next();
  if (!cursor) return;
  end = cursor->next();
  while (end && !(end->restype() == 102 && end->getString() == L"}")) end = end->next();
}

namespace zadb_vpviews {
using Items = std::vector<ZaSmartPtr<ZaResBuf>>;

Items itemsOf(const ZaSmartPtr<ZaResBuf>& chain) {
  Items items;
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) items.push_back(rb);
  for (const auto& rb : items) rb->setNext(nullptr);
  return items;
}

ZaSmartPtr<ZaResBuf> chainOf(const Items& items) {
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i]->setNext(items[i + 1].get());
  return items.empty() ? ZaSmartPtr<ZaResBuf>() : items.front();
}

int find(const Items& items, int code, int from = 0) {
  for (std::size_t i = std::size_t(from); i < items.size(); ++i)
    if (items[i]->restype() == code) return int(i);
  return -1;
}

/// The model view group: its opening and closing positions, or -1.
std::pair<int, int> modelViewBlock(const Items& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->restype() != 102 || items[i]->getString() != ZaDbFileLiterals::kXrefObjectIdOpen) continue;
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (items[j]->restype() == 102 && items[j]->getString() == L"}") return {int(i), int(j)};
  }
  return {-1, -1};
}

/// The sheet view item: the first 330 outside the model view group.
int sheetViewItem(const Items& items) {
  const auto [open, close] = modelViewBlock(items);
  const int at = find(items, 330);
  return at >= 0 && open >= 0 && at > open && at < close ? -1 : at;
}

bool flag(const Items& items, int code) {
  const int at = find(items, code);
  return at >= 0 && items[std::size_t(at)]->getBool();
}

void setFlag(Items& items, int code, bool value) {
  const int at = find(items, code);
  if (at >= 0) items[std::size_t(at)]->setBool(value);
}

ZaSmartPtr<ZaResBuf> boolRb(int code, bool value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setBool(value);
  return rb;
}

/// The associations xrecord opened for read; null without one.
ZaSmartPtr<ZaDbXrecord> existing(const ZaDbViewport* vp, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> dictObj, recObj;
  const ZaDbObjectId dictId = vp->extensionDictionary();
  if (dictId.isNull() || dictId.openObject(dictObj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict || dict->getAt(ZaDbFileLiterals::kXrecViews).openObject(recObj, mode) != eOk) return {};
  return ZaDbXrecord::cast(recObj.get());
}

/// The xrecord made when missing, with its three flags.
ZaSmartPtr<ZaDbXrecord> init(ZaDbViewport* vp, Items& items) {
  ZaSmartPtr<ZaDbXrecord> rec = existing(vp, ZaDb::kForWrite);
  if (!rec) rec = vp->createXrecord(ZaDbFileLiterals::kXrecViews, ZaDb::DuplicateRecordCloning(1));
  items = itemsOf(rec->rbChain(vp->database()));
  bool added = false;
  for (int code : {290, 291, 292}) {
    if (find(items, code) >= 0) continue;
    const int before = find(items, code - 1);
    items.insert(items.begin() + (before < 0 ? 0 : before + 1), boolRb(code, false));
    added = true;
  }
  if (added) rec->setFromRbChain(chainOf(items).get(), vp->database());
  items = itemsOf(rec->rbChain(vp->database()));
  return rec;
}

void write(ZaDbXrecord* rec, const Items& items, ZaDbDatabase* db) {
  rec->upgradeOpen();
  rec->setFromRbChain(chainOf(items).get(), db);
}

ZaDbObjectId idItem(const Items& items, int at, ZaDbDatabase* db) {
  if (at < 0) throw ZaError(eUnableToGetViewAssociation);
  return items[std::size_t(at)]->getObjectId(db);
}

template <class T>
void requireOpenAs(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!id.isValid() || id.openObject(obj, ZaDb::kForRead) != eOk || !T::cast(obj.get())) throw ZaError(eInvalidObjectId);
}
}  // namespace zadb_vpviews

void ZaDbViewport::setModelView(const ZaDbXrefObjectId& view) {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  if (!view.isValid()) throw ZaError(eInvalidObjectId);
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId resolved = view.resolveObjectId();
  if (resolved.isNull() || resolved.openObject(obj, ZaDb::kForRead) != eOk || !ZaDbViewTableRecord::cast(obj.get()))
    throw ZaError(view.isXref() ? eInvalidXrefObjectId : eUnableToSetViewAssociation);
  Items items;
  ZaSmartPtr<ZaDbXrecord> rec = init(this, items);
  setFlag(items, 290, true);
  const auto [open, close] = modelViewBlock(items);
  if (open >= 0) items.erase(items.begin() + open, items.begin() + close + 1);
  Items block = itemsOf(view.serializeToResbuf());
  items.insert(items.end(), block.begin(), block.end());
  write(rec.get(), items, database());
}

ZaDbXrefObjectId ZaDbViewport::getModelView() const {
  using namespace zadb_vpviews;
  assertReadEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return {};
  Items items = itemsOf(rec->rbChain(database()));
  if (!flag(items, 290)) return {};
  const int open = modelViewBlock(items).first;
  if (open < 0) throw ZaError(eUnableToGetViewAssociation);
  ZaDbXrefObjectId view;
  chainOf(items);
  view.serializeFromResbuf(items[std::size_t(open)].get(), database());
  return view;
}

void ZaDbViewport::removeModelView() {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return;
  Items items = itemsOf(rec->rbChain(database()));
  if (!flag(items, 290)) return;
  setFlag(items, 290, false);
  const auto [open, close] = modelViewBlock(items);
  if (open >= 0) items.erase(items.begin() + open, items.begin() + close + 1);
  write(rec.get(), items, database());
}

ZaResult ZaDbViewport::syncModelView() {
  ZaDbXrefObjectId view;
  try {
    view = getModelView();
  } catch (const ZaError&) {
    return eUnableToSyncModelView;
  }
  if (view.isNull()) return eNoViewAssociation;
  const ZaDbObjectId id = view.resolveObjectId();
  if (!id.isValid()) return eUnableToSyncModelView;
  ZaSmartPtr<ZaDbObject> obj;
  if (id.openObject(obj, ZaDb::kForRead) != eOk || !ZaDbViewTableRecord::cast(obj.get())) return eInvalidView;
  assertWriteEnabled();
  const ZaRxObjectPtr ext(queryX(ZaDbAbstractViewportData::desc()), kZaRxObjAttach);
  const auto* pe = dynamic_cast<const ZaDbAbstractViewportData*>(ext.get());
  if (!pe) return eUnableToSyncModelView;
  pe->setView(this, obj.get());
  pe->setUcs(this, obj.get());
  pe->setProps(this, obj.get());
  return eOk;
}

void ZaDbViewport::setSheetView(const ZaDbObjectId& id) {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  requireOpenAs<ZaDbViewTableRecord>(id);
  Items items;
  ZaSmartPtr<ZaDbXrecord> rec = init(this, items);
  setFlag(items, 291, true);
  const int at = sheetViewItem(items);
  if (at >= 0) {
    items[std::size_t(at)]->setObjectId(id);
  } else {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(330);
    rb->setObjectId(id);
    items.insert(items.begin() + find(items, 292) + 1, rb);
  }
  write(rec.get(), items, database());
}

ZaDbObjectId ZaDbViewport::getSheetView() const {
  using namespace zadb_vpviews;
  assertReadEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return {};
  Items items = itemsOf(rec->rbChain(database()));
  return flag(items, 291) ? idItem(items, sheetViewItem(items), database()) : ZaDbObjectId();
}

void ZaDbViewport::removeSheetView() {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return;
  Items items = itemsOf(rec->rbChain(database()));
  if (!flag(items, 291)) return;
  setFlag(items, 291, false);
  if (const int at = sheetViewItem(items); at >= 0) items.erase(items.begin() + at);
  write(rec.get(), items, database());
}

void ZaDbViewport::setLabelBlock(ZaDbObjectId id) {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  requireOpenAs<ZaDbBlockReference>(id);
  Items items;
  ZaSmartPtr<ZaDbXrecord> rec = init(this, items);
  setFlag(items, 292, true);
  const int at = find(items, 331);
  if (at >= 0) {
    items[std::size_t(at)]->setObjectId(id);
  } else {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(331);
    rb->setObjectId(id);
    const int sheet = sheetViewItem(items);
    items.insert(items.begin() + (sheet >= 0 ? sheet : find(items, 292)) + 1, rb);
  }
  write(rec.get(), items, database());
}

ZaDbObjectId ZaDbViewport::getLabelBlock() const {
  using namespace zadb_vpviews;
  assertReadEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return {};
  Items items = itemsOf(rec->rbChain(database()));
  return flag(items, 292) ? idItem(items, find(items, 331), database()) : ZaDbObjectId();
}

void ZaDbViewport::removeLabelBlock() {
  using namespace zadb_vpviews;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbXrecord> rec = existing(this, ZaDb::kForRead);
  if (!rec) return;
  Items items = itemsOf(rec->rbChain(database()));
  if (!flag(items, 292)) return;
  setFlag(items, 292, false);
  if (const int at = find(items, 331); at >= 0) items.erase(items.begin() + at);
  write(rec.get(), items, database());
}
