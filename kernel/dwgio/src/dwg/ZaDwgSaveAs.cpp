// Saving any drawing as a DWG file of a chosen version: the plan of the
// save made from the database, handed to the writers of the version.
#include "dwgio/dwg/ZaDwgSaveAs.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDbDxfBlockNames.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbObject.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "database/filing/ZaDbMTLoading.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zadwg_saveas {

/// Item class ids of entity and object classes in the classes section.
constexpr std::int16_t kEntityItemClass = 0x1F2;
constexpr std::int16_t kObjectItemClass = 0x1F3;

/// The registered class named `name`, or null.
const ZaRxClass* registeredClass(const ZaString& name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull() || name.isEmpty()) return nullptr;
  return ZaRxClass::cast(classes->getAt(name)).get();
}

/// The class record of position `index` of the class list; files after R13
/// keep the low fifteen bits of the proxy flags. A class read as a proxy
/// whose class has been registered since is written as that class; the
/// object count is the proxy's, 1 for other classes.
ZaDwgClassRecord classRecord(const ZaRxClass& slot, std::uint32_t index, ZaDb::DwgVersion version) {
  const auto* proxy = dynamic_cast<const ZaProxyClass*>(&slot);
  const ZaRxClass* registered = registeredClass(slot.name());
  const ZaRxClass& cls = registered ? *registered : slot;
  ZaDwgClassRecord record;
  record.number = std::int16_t(ZaDbClassList::kFirstClassNumber + int(index));
  record.proxyFlags = std::int16_t(cls.proxyFlags() & (version <= ZaDb::kDHL_1012 ? 0xFFFF : 0x7FFF));
  record.appName = cls.appName();
  if (AppNameChangeFuncPtr callback = cls.appNameCallbackPtr()) callback(&cls, record.appName, int(version));
  record.className = cls.name();
  record.dxfName = cls.dxfName();
  record.wasZombie = registered == nullptr;
  const auto* own = dynamic_cast<const ZaProxyClass*>(&cls);
  bool entity = own ? own->isAnEntity() : cls.isDerivedFrom(ZaDbEntity::desc());
  record.itemClassId = entity ? kEntityItemClass : kObjectItemClass;
  record.numObjects = proxy ? std::int32_t(proxy->numObjects()) : 1;
  int maint = 0;
  record.classVersion = cls.getClassVersion(&maint);
  record.maintVersion = maint;
  return record;
}

/// Whether a record of class-map slot `slot` takes that number as its type
/// in files of `version`: up to R14 the slots below 77, in R2000 those
/// below 80 (later classes go by their class number), later always.
bool slotUsable(std::uint16_t slot, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1014) return slot < 77;
  if (version <= ZaDb::kDHL_1015) return slot < 80;
  return true;
}

/// The class a record left out stands for: that of the file it was read
/// from for records kept as read.
ZaString recordClassName(ZaRxObject* object) {
  if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object)) return standIn->className();
  if (const ZaDxfRecordData* record = zadbDxfRecordDataOf(dynamic_cast<ZaDbObject*>(object)))
    return ZaString(record->recordName().c_str());
  return object->isA() ? object->isA()->name() : ZaString();
}

}  // namespace zadwg_saveas

bool zadwgVersionWritten(ZaDb::DwgVersion version) {
  switch (version) {
    case ZaDb::kDHL_1009:
    case ZaDb::kDHL_1012:
    case ZaDb::kDHL_1014:
    case ZaDb::kDHL_1015:
    case ZaDb::kDHL_1800:
    case ZaDb::kDHL_1021:
    case ZaDb::kDHL_1024:
    case ZaDb::kDHL_1027:
    case ZaDb::kDHL_1032:
      return true;
    default:
      return false;
  }
}

void ZaDwgSaveController::plan(ZaDbDatabase* db, ZaDb::DwgVersion version, const ZaDwgFileLoader* source) {
  if (!db) throw ZaError(eNoDatabase);
  if (version == ZaDb::kDHL_1009 || !zadwgVersionWritten(version)) throw ZaError(eNotApplicable);
  startDbSaving(db);
  setDwgVer(version, ZaDb::MaintReleaseVer(0));
  m_header = ZaDwgFileHeader();
  m_header.codePage = std::int16_t(db->dwgCodePage());
  if (source) m_preview = source->previewImage();
  // Files up to 2010 hold no PNG image.
  if (version < ZaDb::kDHL_1027) m_preview.png.clear();
  if (!m_preview.hasBmp() && !m_preview.hasWmf() && !m_preview.hasPng()) m_preview = ZaThumbnailImage();
  if (source) m_summaryWords = source->summaryWords();
  planObjects(db);
  planClasses(db);
  m_dsRecords.clear();
  if (version >= ZaDb::kDHL_1027) planDataStorage(db, source);
}

void ZaDwgSaveController::planDataStorage(ZaDbDatabase* db, const ZaDwgFileLoader* source) {
  try {
    // The records the drawing holds, else those of the file it was read from.
    m_dsRecords = ZaDs::liveRecords(db);
    if (m_dsRecords.empty() && source) m_dsRecords = ZaDs::recordsOfSource(db, *source);
    // Records of objects left out of the save would belong to nothing.
    std::erase_if(m_dsRecords, [this](const ZaDs::StoredRecord& r) { return !m_map.count(r.handle); });
  } catch (const ZaError&) {
    cappedWarning(L"Data storage of the drawing read left out of the save: it cannot be read");
  }
}

void ZaDwgSaveController::planClasses(ZaDbDatabase* db) {
  m_classes.clear();
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db)->classList();
  for (std::uint32_t i = 0; i < list.numEntries(); ++i) {
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(list.getAt(i).get());
    if (cls.get()) m_classes.push_back(zadwg_saveas::classRecord(*cls, i, getDwgVer(nullptr)));
  }
}

void ZaDwgSaveController::planObjects(ZaDbDatabase* db) {
  m_map.clear();
  m_leftOut = 0;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    ZaRxObject* object = stub ? stub->getObject() : nullptr;
    if (!object || ZaDbObjectId(stub).isErased()) continue;
    std::int16_t type = typeOf(db, object);
    std::uint64_t handle = std::uint64_t(stub->handle());
    if (type == 0) {
      ++m_leftOut;
      ZaString name = zadwg_saveas::recordClassName(object);
      cappedWarning(ZaString().format(L"Record left out of the save: %ls %llX", name.c_str(),
                                      static_cast<unsigned long long>(handle)));
      continue;
    }
    m_map[handle] = 0;
    noteRecordType(handle, type);
  }
}

std::int16_t ZaDwgSaveController::typeOf(ZaDbDatabase* db, ZaRxObject* object) {
  return zadwgRecordTypeFor(db, object, getDwgVer(nullptr));
}

std::int16_t zadwgRecordTypeFor(ZaDbDatabase* db, ZaRxObject* object, ZaDb::DwgVersion version) {
  auto* dbObject = dynamic_cast<ZaDbObject*>(object);
  // Records kept as read from another file have no form but their own.
  if (!dbObject || dynamic_cast<ZaDbDwgStandIn*>(object) || zadbDxfRecordDataOf(dbObject)) return 0;
  if (zadbProxyStuffOf(dbObject))
    return dynamic_cast<ZaDbEntity*>(dbObject) ? zadwg_saveas::kEntityItemClass : zadwg_saveas::kObjectItemClass;
  std::uint16_t slot = zaDbDwgClassMap()->dwgType(object->isA());
  if (slot && zadwg_saveas::slotUsable(slot, version)) return std::int16_t(slot);
  // A built-in class the version has no fixed number for joins the list.
  if (slot) zaDbAppendClass(db, object->isA(), false);
  else zaDbTrackClass(db, dbObject);
  return std::int16_t(ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(object->isA()->name()));
}

namespace zadwg_saveas {

/// A custom class number the source's classes section lists.
bool listed(const std::vector<ZaDwgClassRecord>& classes, std::int16_t type) {
  if (type < ZaDbClassList::kFirstClassNumber) return true;
  for (const ZaDwgClassRecord& c : classes)
    if (c.number == type) return true;
  return false;
}

}  // namespace zadwg_saveas

namespace zadwg_saveas {

/// The record of the file's class `read` as the class list now has it
/// (a proxy registered since written as its class, with the proxy's
/// count); as read when its slot holds another class or none.
ZaDwgClassRecord listedRecord(const ZaDbClassList& list, const ZaDwgClassRecord& read, ZaDb::DwgVersion version) {
  const std::uint32_t index = std::uint32_t(read.number - ZaDbClassList::kFirstClassNumber);
  ZaSmartPtr<ZaRxClass> cls = read.number >= ZaDbClassList::kFirstClassNumber && index < list.numEntries()
                                  ? ZaRxClass::cast(list.getAt(index).get())
                                  : ZaSmartPtr<ZaRxClass>();
  if (!cls || cls->name().iCompare(read.className) != 0) return read;
  return classRecord(*cls, index, version);
}

}  // namespace zadwg_saveas

std::vector<ZaDwgClassRecord> zadwgClassesToWrite(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  const ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db)->classList();
  std::vector<ZaDwgClassRecord> all;
  std::set<int> numbers;
  for (const ZaDwgClassRecord& c : source.classes()) {
    all.push_back(zadwg_saveas::listedRecord(list, c, source.getDwgVer(nullptr)));
    numbers.insert(c.number);
  }
  for (std::uint32_t i = 0; i < list.numEntries(); ++i) {
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(list.getAt(i).get());
    const int number = cls ? list.classNumber(cls->name()) : 0;
    if (number < ZaDbClassList::kFirstClassNumber || !numbers.insert(number).second) continue;
    all.push_back(zadwg_saveas::classRecord(*cls, i, source.getDwgVer(nullptr)));
    all.back().number = std::int16_t(number);
  }
  return all;
}

std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsAddedSince(ZaDbDatabase* db,
                                                                          const ZaDwgFileLoader& source) {
  std::vector<std::pair<std::uint64_t, std::int16_t>> added;
  auto& loader = const_cast<ZaDwgFileLoader&>(source);
  const std::vector<ZaDwgClassRecord> classes = zadwgClassesToWrite(db, source);
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    ZaRxObject* object = stub ? stub->getObject() : nullptr;
    std::uint64_t handle = std::uint64_t(stub ? stub->handle() : ZaDbHandle());
    if (!object || source.objectMap().count(handle) || ZaDbObjectId(stub).isErased()) continue;
    std::int16_t type = zadwgRecordTypeFor(db, object, source.getDwgVer(nullptr));
    if (type != 0 && zadwg_saveas::listed(classes, type)) {
      added.emplace_back(handle, type);
      continue;
    }
    loader.cappedWarning(ZaString().format(L"Record left out of the save: %ls %llX",
                                           zadwg_saveas::recordClassName(object).c_str(),
                                           static_cast<unsigned long long>(handle)));
  }
  return added;
}

namespace zadwg_saveas {

/// Whether the file made leads to `handle`, one of `added`: up its owners
/// through objects also added, the first owner the file read must not be
/// written as read (its record knows nothing of what was added).
bool reachable(ZaDbDatabase* db, std::uint64_t handle, const std::set<std::uint64_t>& added,
               const ZaDwgFileLoader& source) {
  const ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle), false);
  // An ownership loop among added objects ends the walk after as many steps.
  for (std::size_t steps = 0; stub && steps <= added.size(); ++steps) {
    const ZaDbStub* owner = stub->owner();
    if (!owner) return true;
    const std::uint64_t ownerHandle = std::uint64_t(owner->handle());
    if (!added.count(ownerHandle)) return !source.keptAsRead(ownerHandle);
    stub = owner;
  }
  return true;
}

}  // namespace zadwg_saveas

std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsToAppend(ZaDbDatabase* db,
                                                                        const ZaDwgFileLoader& source) {
  std::vector<std::pair<std::uint64_t, std::int16_t>> added = zadwgObjectsAddedSince(db, source);
  std::set<std::uint64_t> handles;
  for (const auto& entry : added) handles.insert(entry.first);
  std::erase_if(added, [&](const std::pair<std::uint64_t, std::int16_t>& entry) {
    return !zadwg_saveas::reachable(db, entry.first, handles, source);
  });
  return added;
}

namespace zadwg_saveas {

/// For a save of the file's own version: the records the file held that
/// are written as read while the save's conversion runs, even where it
/// erases them (scales of R13/R14 files, VX records), so that the file
/// made keeps every object of the file read under its handle.
class KeptThroughSave {
 public:
  explicit KeptThroughSave(const ZaDwgFileLoader* source) : m_source(source) {
    if (!source) return;
    std::set<std::uint64_t> kept;
    for (const auto& entry : source->objectMap())
      if (source->keptAsRead(entry.first)) kept.insert(entry.first);
    source->keepThroughSave(std::move(kept));
  }
  ~KeptThroughSave() {
    if (m_source) m_source->keepThroughSave({});
  }
  KeptThroughSave(const KeptThroughSave&) = delete;
  KeptThroughSave& operator=(const KeptThroughSave&) = delete;

 private:
  const ZaDwgFileLoader* m_source;
};

void writeAs(ZaDbDatabase* db, ZaDb::DwgVersion version, std::vector<std::uint8_t>& out,
             const ZaDwgFileLoader* source, std::uint64_t randomSeed, std::vector<ZaString>* leftOut,
             const ZaThumbnailImage* preview) {
  // Numbered before the conversion, whose undo would give the old names back.
  zadbDxfNumberAnonymousBlocks(db);
  const bool same =
      source && !dynamic_cast<const ZaDwgSaveController*>(source) && source->getDwgVer(nullptr) == version;
  KeptThroughSave kept(same ? source : nullptr);
  ZaDs::SaveRecordsScope records(db);
  ZaDbDatabaseImpl::getImpl(db)->setUseDsDecomposedData(false);
  ZaDbSaveConversion conversion(db, version, ZaDb::kDwg);
  if (version == ZaDb::kDHL_1009) return zadwgSaveAsR12(db, nullptr, out, leftOut);
  ZaDs::DecomposeScope decomposed(db, version);
  if (same && version <= ZaDb::kDHL_1015) return zadwgWriteR13To2000(db, *source, out, preview);
  if (same && version > ZaDb::kDHL_1015) return zadwgWritePaged(db, *source, out, randomSeed, preview);
  // Up to R2000 the document properties are an object of the drawing,
  // which the plan must hold.
  std::optional<ZaDwgR15PropertiesScope> properties;
  if (version <= ZaDb::kDHL_1015) properties.emplace(db);
  ZaSmartPtr<ZaDwgSaveController> plan = ZaRxObjectImpl<ZaDwgSaveController>::createObject();
  plan->plan(db, version, source);
  if (leftOut) *leftOut = plan->warnings();
  if (version <= ZaDb::kDHL_1015) zadwgWriteR13To2000(db, *plan, out, preview);
  else zadwgWritePaged(db, *plan, out, randomSeed, preview);
}

}  // namespace zadwg_saveas

void zadwgCheckNoneOpenForWrite(ZaDbDatabase* db) {
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    auto* object = dynamic_cast<ZaDbObject*>(stub ? stub->getObject() : nullptr);
    // Changed in an opening not closed yet (held beside its id's own
    // reference): its record would be half made.
    if (!object || ZaDbObjectId(stub).isErased() || !object->isModified() || object->numRefs() < 2) continue;
    throw ZaError_WithId(eWasOpenForWrite, stub, object->isA()->name());
  }
}

void zadwgCheckRecordSize(ZaDbDatabase* db, std::uint64_t handle, std::size_t size, ZaDb::DwgVersion version,
                          bool incremental) {
  constexpr std::size_t kSizeWords = 0x3FFFFFFF;
  constexpr std::size_t kBefore2010 = 0x0FFFFFFF;
  const std::size_t most = incremental || version >= ZaDb::kDHL_2400a ? kSizeWords : kBefore2010;
  if (size <= most) return;
  ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle));
  ZaRxObject* object = stub ? stub->getObject() : nullptr;
  const ZaString className = object ? ZaString(object->isA()->name()) : ZaString();
  throw ZaError_WithId(incremental ? eOutOfMemory : eDataTooLarge, stub, className);
}

void zadwgTrackSave(ZaDbDatabase* db, ZaDb::DwgVersion version, const std::function<void()>& save) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  try {
    save();
  } catch (...) {
    impl->setLastSaveFailed(true);
    throw;
  }
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  impl->currentVersion(&maint);
  impl->setLastSavedAsVersion(version, maint);
}

void zadwgSaveAs(ZaDbDatabase* db, ZaDb::DwgVersion version, std::vector<std::uint8_t>& out,
                 const ZaDwgFileLoader* source, std::uint64_t randomSeed, std::vector<ZaString>* leftOut,
                 const ZaThumbnailImage* preview) {
  if (!db) throw ZaError(eNoDatabase);
  zadbReadObjectsLeftOnDisk(db);
  zadwgTrackSave(db, version, [&] {
    zadwgCheckNoneOpenForWrite(db);
    zadwg_saveas::writeAs(db, version, out, source, randomSeed, leftOut, preview);
  });
  // A full save starts afresh.
  ZaDbDatabaseImpl::getImpl(db)->setLastSaveFailed(false);
}

namespace zadwg_ownorder {

std::uint64_t ownerHandle(ZaDbDatabase* db, std::uint64_t handle) {
  const ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle), false);
  const ZaDbStub* owner = stub ? stub->owner() : nullptr;
  return owner ? std::uint64_t(owner->handle()) : 0;
}

}  // namespace zadwg_ownorder

std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgOwnershipOrder(
    ZaDbDatabase* db, std::vector<std::pair<std::uint64_t, std::int16_t>> objects) {
  std::sort(objects.begin(), objects.end());
  const std::size_t n = objects.size();
  std::map<std::uint64_t, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) index.emplace(objects[i].first, i);
  std::vector<std::vector<std::size_t>> owned(n);
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t owner = zadwg_ownorder::ownerHandle(db, objects[i].first);
    auto at = owner && owner != objects[i].first ? index.find(owner) : index.end();
    if (at == index.end()) queue.push_back(i);
    else owned[at->second].push_back(i);
  }
  std::vector<bool> placed(n, false);
  std::vector<std::pair<std::uint64_t, std::int16_t>> order;
  order.reserve(n);
  for (std::size_t next = 0;; queue.push_back(next)) {
    for (; !queue.empty(); queue.pop_front()) {
      const std::size_t i = queue.front();
      if (placed[i]) continue;
      placed[i] = true;
      order.push_back(objects[i]);
      queue.insert(queue.end(), owned[i].begin(), owned[i].end());
    }
    while (next < n && placed[next]) ++next;
    if (next == n) break;
  }
  return order;
}
