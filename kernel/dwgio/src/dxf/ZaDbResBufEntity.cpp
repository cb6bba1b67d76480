#include "dwgio/dxf/ZaDbResBufEntity.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "dxf/ZaDbDxfChainClasses.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/RxInit.h"

#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/object/ZaDbObject.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaWildcard.h"

namespace zadxf_entget {

constexpr const wchar_t* kPatternCharacters = L"[]*,@#~-.?`";

/// A filer made by its registered class.
ZaSmartPtr<ZaBagFiler> newBagFiler() {
  ZaRxClass* cls = ZaBagFiler::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaBagFiler> filer = ZaBagFiler::cast(cls->create().get());
  if (!filer.get()) throw ZaError(eNotThatKindOfClass);
  return filer;
}

bool isPattern(const ZaString& name) { return name.findOneOf(kPatternCharacters) >= 0; }

ZaString recordNameOf(const ZaDbObject& object) {
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(&object);
  return record ? ZaString(record->recordName().c_str()) : object.isA()->dxfName();
}

/// The blocks of `all` whose application matches `pattern`, copied.
void writeMatching(ZaBagFiler& filer, const ZaSmartPtr<ZaResBuf>& all, const ZaString& pattern) {
  bool matching = false, started = false;
  for (ZaSmartPtr<ZaResBuf> rb = all; rb.get(); rb = rb->next()) {
    if (rb->restype() == 1001) matching = zautWcMatchNoCase(rb->getString().c_str(), pattern.c_str());
    if (!matching) continue;
    if (!started) filer.writeXDataStart();
    started = true;
    filer.writeRb(rb.get());
  }
}

void writeXData(ZaBagFiler& filer, const ZaDbObject& object, const ZaString& appName) {
  if (isPattern(appName)) return writeMatching(filer, object.xData(), appName);
  ZaSmartPtr<ZaResBuf> data = object.xData(appName);
  if (!data.get()) return;
  filer.writeXDataStart();
  filer.getCurrentResBuf()->setNext(data.get());
}

/// The extended data after the fields read: from the item after the one
/// the filer stops on (a -3 sentinel is stepped onto) to the end.
void readXData(ZaBagFiler& filer, ZaDbObject& object) {
  while (!filer.atExtendedData())
    if (filer.nextItem() == -9999) return;
  ZaSmartPtr<ZaResBuf> current = filer.getCurrentResBuf();
  ZaSmartPtr<ZaResBuf> data = current.get() ? current->next() : ZaSmartPtr<ZaResBuf>();
  if (data.get()) object.setXData(data.get());
}

}  // namespace zadxf_entget

ZaSmartPtr<ZaResBuf> zadbEntGet(const ZaDbObject* object, const ZaString& appName) {
  using namespace zadxf_entget;
  if (!object) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(object->database(), ZaDb::kDHL_1032, ZaSmartPtr<ZaResBuf>());
  filer->wrObjectId(-1, object->objectId());
  filer->wrString(0, recordNameOf(*object));
  ZaResult result = object->dxfOutFields(filer.get());
  if (result != eOk) throw ZaError(result);
  if (!appName.isEmpty()) writeXData(*filer, *object, appName);
  return filer->getResBuf();
}

ZaResult zadbEntMod(ZaDbObject* object, const ZaResBuf* chain) {
  using namespace zadxf_entget;
  if (!object) return eNullObjectPointer;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  while (chain && (chain->restype() == 0 || chain->restype() == -1)) chain = chain->next().get();
  filer->init(object->database(), ZaDb::kDHL_1032, ZaSmartPtr<ZaResBuf>(const_cast<ZaResBuf*>(chain)));
  if (filer->atEndOfObject()) filer->nextItem();
  ZaResult result = object->dxfInFields(filer.get());
  if (result == eOk) readXData(*filer, *object);
  return result;
}

// ----- Objects made from chains: the class of the chain's record name reads
// the chain through its DXF field input (the newest form when the chain
// has subclass markers, the R12 form otherwise). -----

namespace zadxf_entmake {

namespace R = ZaDbFileLiterals::DxfReal;

/// Records whose object is made from several chains (a head and what
/// follows it), which are not made here.
const char* const kChainedRecords[] = {R::kPolyline,
                                       R::kVertex,
                                       R::kSequenceEnd,
                                       ZaDbFileLiterals::Dxf::kBlockBegin,
                                       ZaDbFileLiterals::Dxf::kBlockEnd,
                                       R::kAttribute};

/// The table a made record joins, by the record's class.
struct EntMakeTable {
  ZaRxClass* (*recordClass)();
  ZaDbObjectId (ZaDbDatabase::*id)() const;
};

const EntMakeTable kEntMakeTables[] = {
    {&ZaDbLayerTableRecord::desc, &ZaDbDatabase::getLayerTableId},
    {&ZaDbTextStyleTableRecord::desc, &ZaDbDatabase::getTextStyleTableId},
    {&ZaDbLinetypeTableRecord::desc, &ZaDbDatabase::getLinetypeTableId},
    {&ZaDbViewTableRecord::desc, &ZaDbDatabase::getViewTableId},
    {&ZaDbUCSTableRecord::desc, &ZaDbDatabase::getUCSTableId},
    {&ZaDbRegAppTableRecord::desc, &ZaDbDatabase::getRegAppTableId},
    {&ZaDbDimStyleTableRecord::desc, &ZaDbDatabase::getDimStyleTableId},
};

/// Adds `record` to the table the getter names; the table's refusals
/// (a name it holds already, an empty name) are the result.
ZaResult addSymbolTableRecord(ZaDbDatabase* db, ZaDbObjectId (ZaDbDatabase::*tableId)() const,
                              ZaDbSymbolTableRecord* record) {
  try {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast((db->*tableId)().openObject(ZaDb::kForWrite).get());
    if (!table) return eNotThatKindOfClass;
    table->add(record);
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

/// Stores `object` under its own name in the dictionary the getter names,
/// made when the drawing has none yet.
template <class TObject>
ZaResult addDictionaryEntry(ZaDbDatabase* db, ZaDbObjectId (ZaDbDatabase::*dictionaryId)(bool), TObject* object) {
  try {
    ZaSmartPtr<ZaDbDictionary> dictionary =
        ZaDbDictionary::cast((db->*dictionaryId)(true).openObject(ZaDb::kForWrite).get());
    if (!dictionary) return eNotThatKindOfClass;
    dictionary->setAt(object->name(), object);
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

/// Gives a made object that is no entity its owner: the table of a table
/// record, the dictionary of a multiline style or a material. Any other
/// object stays as it was made.
ZaResult addToOwner(ZaDbDatabase* db, ZaDbObject* made) {
  if (!made->ownerId().isNull()) return eOk;
  if (ZaDbSymbolTableRecord* record = ZaDbSymbolTableRecord::cast(made)) {
    for (const EntMakeTable& table : kEntMakeTables)
      if (made->isKindOf(table.recordClass())) return addSymbolTableRecord(db, table.id, record);
    return eOk;
  }
  if (ZaDbMlineStyle* style = ZaDbMlineStyle::cast(made))
    return addDictionaryEntry(db, &ZaDbDatabase::getMLStyleDictionaryId, style);
  if (ZaDbMaterial* material = ZaDbMaterial::cast(made))
    return addDictionaryEntry(db, &ZaDbDatabase::getMaterialDictionaryId, material);
  return eOk;
}

bool hasSubclassMarkers(const ZaResBuf* chain) {
  for (; chain; chain = chain->next().get())
    if (chain->restype() == 100) return true;
  return false;
}

/// The registered object class of that DXF record name, or null.
ZaRxClass* classOfRecord(const ZaString& name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (!classes.get() || name.isEmpty()) return nullptr;
  for (ZaRxDictionaryIteratorPtr it = classes->newIterator(); !it->done(); it->next()) {
    ZaRxClass* cls = ZaRxClass::cast(it->object().get()).get();
    if (cls && cls->dxfName().iCompare(name) == 0 && cls->isDerivedFrom(ZaDbObject::desc())) return cls;
  }
  return nullptr;
}

bool isChained(const ZaString& name) {
  return std::any_of(std::begin(kChainedRecords), std::end(kChainedRecords),
                     [&](const char* chained) { return name.iCompare(ZaString(chained)) == 0; });
}

/// A copy of the items from `from` on, up to the next record (group 0)
/// when `recordOnly`.
ZaSmartPtr<ZaResBuf> copiedItems(const ZaResBuf* from, bool recordOnly) {
  ZaSmartPtr<ZaResBuf> head, last;
  for (; from && !(recordOnly && from->restype() == 0); from = from->next().get()) {
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(from->restype());
    item->copyFrom(from);
    item->setNext(ZaSmartPtr<ZaResBuf>());
    last = last.get() ? last->setNext(item.get()) : (head = item);
  }
  return head;
}

/// Reads the fields of `record` into the object; `xdata` gets the chain's
/// extended data (from the first 1001 item on), which the fields leave.
ZaResult readChain(ZaDbDatabase* db, ZaDbObject& object, const ZaResBuf* record, bool newest,
                   ZaSmartPtr<ZaResBuf>& xdata) {
  ZaRxClass* cls = ZaBagFiler::desc();
  ZaSmartPtr<ZaBagFiler> filer = cls ? ZaBagFiler::cast(cls->create().get()) : ZaSmartPtr<ZaBagFiler>();
  if (!filer.get()) throw ZaError(eNotInitializedYet);
  // The filer stands on the record name; the object reads what follows.
  filer->init(db, newest ? ZaDb::kDHL_1032 : ZaDb::kDHL_1009, ZaSmartPtr<ZaResBuf>(const_cast<ZaResBuf*>(record)));
  filer->nextItem();
  const ZaResult result = newest ? object.dxfInFields(filer.get()) : object.dxfInFields_R12(filer.get());
  if (result != eOk) return result;
  while (!filer->atExtendedData())
    if (filer->nextItem() == -9999) return eOk;
  ZaSmartPtr<ZaResBuf> current = filer->getCurrentResBuf();
  // The record's extended data ends where the next record of a sequence
  // starts.
  if (current.get()) xdata = copiedItems(current->next().get(), true);
  return eOk;
}

/// Adds the object read to the database with its extended data; an
/// extended data the database refuses (an application it does not know)
/// takes the object out again.
ZaResult addMade(ZaDbDatabase* db, ZaDbObject* made, const ZaSmartPtr<ZaResBuf>& xdata) {
  db->addZaDbObject(made);
  if (!xdata.get()) return eOk;
  try {
    made->setXData(xdata.get());
  } catch (const ZaError& e) {
    made->erase();
    return e.code();
  }
  return eOk;
}

}  // namespace zadxf_entmake

namespace zadxf_entmake {

/// The chains of a polyline given so far to the make of one database; it
/// forgets them when the database goes.
class EntMakePendingReactor : public ZaDbDatabaseReactor {
 public:
  void goodbye(const ZaDbDatabase*) override {
    alive = false;
    chain = ZaSmartPtr<ZaResBuf>();
  }
  ZaSmartPtr<ZaResBuf> chain;
  bool alive = true;
};

std::map<const ZaDbDatabase*, ZaSmartPtr<EntMakePendingReactor>>& pendingMakes() {
  static std::map<const ZaDbDatabase*, ZaSmartPtr<EntMakePendingReactor>> pending;
  return pending;
}

/// The pending chain of `db`, null when there is none.
ZaResBuf* pendingChain(ZaDbDatabase* db) {
  auto found = pendingMakes().find(db);
  return found != pendingMakes().end() && found->second->alive ? found->second->chain.get() : nullptr;
}

void dropPending(ZaDbDatabase* db) {
  auto found = pendingMakes().find(db);
  if (found == pendingMakes().end()) return;
  if (found->second->alive) ZaDbDatabaseImpl::getImpl(db)->removeReactor(found->second.get());
  pendingMakes().erase(found);
}

void startPending(ZaDbDatabase* db, ZaSmartPtr<ZaResBuf> chain) {
  dropPending(db);
  ZaSmartPtr<EntMakePendingReactor> reactor = ZaRxObjectImpl<EntMakePendingReactor>::createObject();
  reactor->chain = chain;
  ZaDbDatabaseImpl::getImpl(db)->addReactor(reactor.get());
  pendingMakes()[db] = reactor;
}

ZaSmartPtr<ZaResBuf> copiedChain(const ZaResBuf* from) { return copiedItems(from, false); }

bool sameName(const ZaString& name, const char* literal) { return name.iCompare(ZaString(literal)) == 0; }

/// The groups 70 and 100 of one record (up to the next group 0) as raw
/// items, for the class choice of the loader.
ZaDxfRawItems classItemsOf(const ZaResBuf* record) {
  ZaDxfRawItems items;
  for (const ZaResBuf* rb = record->next().get(); rb && rb->restype() != 0; rb = rb->next().get()) {
    if (rb->restype() == 100) items.push_back({100, std::string((const char*)rb->getString())});
    if (rb->restype() == 70) items.push_back({70, std::to_string(rb->getInt16())});
  }
  return items;
}

/// The record heads (group 0 items) of a sequence.
std::vector<const ZaResBuf*> recordsOf(const ZaResBuf* chain) {
  std::vector<const ZaResBuf*> records;
  for (; chain; chain = chain->next().get())
    if (chain->restype() == 0) records.push_back(chain);
  return records;
}

/// Reads one record of a sequence into a new object of `cls`, made
/// resident; null with `result` set when it fails.
ZaSmartPtr<ZaDbEntity> makeSequenceEntity(ZaDbDatabase* db, ZaRxClass* cls, const ZaResBuf* record, bool newest,
                                          ZaResult& result) {
  ZaSmartPtr<ZaDbEntity> entity = cls ? ZaDbEntity::cast(cls->create().get()) : ZaSmartPtr<ZaDbEntity>();
  if (!entity.get()) {
    result = eInvalidResBuf;
    return entity;
  }
  entity->setDatabaseDefaults(db);
  ZaSmartPtr<ZaResBuf> xdata;
  result = readChain(db, *entity, record, newest, xdata);
  if (result == eOk) result = addMade(db, entity.get(), xdata);
  return result == eOk ? entity : ZaSmartPtr<ZaDbEntity>();
}

/// A polyline from its POLYLINE, VERTEX and SEQEND chains: the classes by
/// subclass markers, or in the R12 form by the flags.
ZaResult makePolyline(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object) {
  using namespace zadxf_real;
  const bool newest = hasSubclassMarkers(chain);
  const std::vector<const ZaResBuf*> records = recordsOf(chain);
  const ZaDxfRawItems headItems = classItemsOf(records.front());
  const int headFlags = r12Flags(headItems);
  ZaResult result = eOk;
  ZaSmartPtr<ZaDbEntity> head = makeSequenceEntity(
      db, newest ? classOfMarkers(headItems) : r12ClassNamed(r12PolylineClass(headFlags)), records.front(), newest,
      result);
  if (!head.get()) return result;
  auto* container = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(head.get()));
  for (std::size_t i = 1; container && result == eOk && i < records.size(); ++i) {
    if (!sameName(records[i]->getString(), R::kVertex)) continue;
    const ZaDxfRawItems items = classItemsOf(records[i]);
    const wchar_t* r12Class = r12VertexClassAfter(headFlags);
    ZaRxClass* cls = newest ? classOfMarkers(items) : r12ClassNamed(r12Class ? r12Class : r12VertexClass(r12Flags(items)));
    ZaSmartPtr<ZaDbEntity> vertex = makeSequenceEntity(db, cls, records[i], newest, result);
    if (vertex.get()) container->append(vertex.get());
  }
  if (!container || result != eOk) {
    head->erase();
    return container ? result : eInvalidResBuf;
  }
  container->addSeqEndIfNotPresent();
  container->postProcessVertices();
  object = head;
  return eOk;
}

/// A block reference from its INSERT chain (group 66 1), the ATTRIB chains
/// that follow and its SEQEND chain: the attributes join the reference.
ZaResult makeInsert(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object) {
  const bool newest = hasSubclassMarkers(chain);
  const std::vector<const ZaResBuf*> records = recordsOf(chain);
  ZaResult result = eOk;
  ZaSmartPtr<ZaDbEntity> head =
      makeSequenceEntity(db, classOfRecord(records.front()->getString()), records.front(), newest, result);
  if (!head.get()) return result;
  auto* container = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(head.get()));
  for (std::size_t i = 1; container && result == eOk && i < records.size(); ++i) {
    if (!sameName(records[i]->getString(), R::kAttribute)) continue;
    ZaSmartPtr<ZaDbEntity> attribute = makeSequenceEntity(db, classOfRecord(records[i]->getString()), records[i], newest, result);
    if (attribute.get()) container->append(attribute.get());
  }
  if (!container || result != eOk) {
    head->erase();
    return container ? result : eInvalidResBuf;
  }
  container->addSeqEndIfNotPresent();
  object = head;
  return eOk;
}

/// An INSERT chain that says attributes follow (group 66 not 0).
bool startsAttributes(const ZaResBuf* head) {
  for (const ZaResBuf* rb = head->next().get(); rb && rb->restype() != 0; rb = rb->next().get())
    if (rb->restype() == 66) return rb->getInt16() != 0;
  return false;
}

/// An entity of a block's sequence made from its record alone.
ZaResult makeBlockEntity(ZaDbDatabase* db, const ZaResBuf* record, bool newest, ZaDbBlockTableRecord* block) {
  ZaRxClass* cls = classOfRecord(record->getString());
  if (!cls || !cls->isDerivedFrom(ZaDbEntity::desc())) return eInvalidResBuf;
  ZaResult result = eOk;
  ZaSmartPtr<ZaDbEntity> entity = makeSequenceEntity(db, cls, record, newest, result);
  if (!entity.get()) return result;
  try {
    block->appendZaDbEntity(entity.get());  // refuses vertices, attributes, ends
  } catch (const ZaError& e) {
    entity->erase();
    return e.code();
  }
  return result;
}

/// A block from its BLOCK chain (name 2, base point 10, description 4),
/// the chains of its entities and its ENDBLK chain: a new record of the
/// block table.
ZaResult makeBlock(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object) {
  const bool newest = hasSubclassMarkers(chain);
  const std::vector<const ZaResBuf*> records = recordsOf(chain);
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  for (const ZaResBuf* rb = records.front()->next().get(); rb && rb->restype() != 0; rb = rb->next().get()) {
    if (rb->restype() == 2) block->setName(rb->getString());
    if (rb->restype() == 10) block->setOrigin(rb->getPoint3d());
    if (rb->restype() == 4) block->setComments(rb->getString());
  }
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
  if (!table) return eNoDatabase;
  table->add(block.get());
  ZaResult result = eOk;
  for (std::size_t i = 1; result == eOk && i + 1 < records.size(); ++i)
    result = makeBlockEntity(db, records[i], newest, block.get());
  if (result != eOk) {
    block->erase();
    return result;
  }
  object = block;
  return eOk;
}

/// The make of one chain while a polyline's chains are collected: the
/// chain joins them; its sequence end makes the polyline.
ZaResult continuePending(ZaDbDatabase* db, ZaResBuf* pending, const ZaResBuf* head, const ZaString& name,
                         ZaSmartPtr<ZaDbObject>& object) {
  ZaResBuf* last = pending;
  while (last->next().get()) last = last->next().get();
  last->setNext(copiedChain(head).get());
  if (!sameName(name, R::kSequenceEnd) && !sameName(name, ZaDbFileLiterals::Dxf::kBlockEnd)) return eOk;
  ZaSmartPtr<ZaResBuf> whole(pending);
  dropPending(db);
  const ZaString first = whole->getString();
  try {
    if (sameName(first, R::kPolyline)) return makePolyline(db, whole.get(), object);
    if (sameName(first, R::kInsert)) return makeInsert(db, whole.get(), object);
    return makeBlock(db, whole.get(), object);
  } catch (const ZaError& e) {
    return e.code();
  }
}

}  // namespace zadxf_entmake

ZaResult zadbEntMakeX(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object) {
  using namespace zadxf_entmake;
  if (!chain) {
    if (db) dropPending(db);
    return eInvalidInput;
  }
  if (!db) return eNoDatabase;
  const ZaResBuf* head = chain;
  while (head && head->restype() == -1) head = head->next().get();
  if (!head || head->restype() != 0) return eBadDxfSequence;
  const ZaString name = head->getString();
  // A polyline, a block and a block reference with attributes come in
  // several chains, made when the sequence ends.
  if (sameName(name, R::kPolyline) || sameName(name, ZaDbFileLiterals::Dxf::kBlockBegin) ||
      (sameName(name, R::kInsert) && startsAttributes(head))) {
    startPending(db, copiedChain(head));
    return eOk;
  }
  if (ZaResBuf* pending = pendingChain(db)) return continuePending(db, pending, head, name, object);
  if (isChained(name)) return eNotImplementedYet;
  ZaRxClass* cls = classOfRecord(name);
  if (!cls) return eInvalidResBuf;
  ZaSmartPtr<ZaDbObject> made = ZaDbObject::cast(cls->create().get());
  if (!made.get()) return eNotThatKindOfClass;
  if (ZaDbEntity* entity = ZaDbEntity::cast(made.get())) entity->setDatabaseDefaults(db);
  ZaSmartPtr<ZaResBuf> xdata;
  ZaResult result = readChain(db, *made, head, hasSubclassMarkers(chain), xdata);
  if (result == eOk) result = addMade(db, made.get(), xdata);
  if (result != eOk) return result;
  object = made;
  return eOk;
}

ZaResult zadbEntMake(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object) {
  using namespace zadxf_entmake;
  ZaSmartPtr<ZaDbObject> made;
  const ZaResult result = zadbEntMakeX(db, chain, made);
  if (result != eOk || !made.get()) return result;
  object = made;
  ZaDbEntity* entity = ZaDbEntity::cast(made.get());
  if (!entity) return addToOwner(db, made.get());
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject(ZaDb::kForWrite).get());
  if (!space) return eNoDatabase;
  space->appendZaDbEntity(entity);
  return eOk;
}
