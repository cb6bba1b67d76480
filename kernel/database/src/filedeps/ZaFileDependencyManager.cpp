// The drawing's file dependency manager: entries keyed by feature and file
// name in a synchronized dictionary, resolved through the host's file
// search once, checked against the file's time, size and, for referenced
// drawings, the GUIDs of their header.
#include "database/filedeps/ZaFileDependency.h"

#include "runtime/base/ThreadsCounter.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbFiler.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_filedeps {
namespace L = ZaDbFileLiterals::FileDependency;

ZaRxObjectPtr makeInfo() { return zaRxNewObject<ZaFileDependencyInfo>(); }

// Entries are plain records: they are made directly, so that a drawing
// whose host has not registered the class still counts its files.
ZaFileDependencyInfoPtr newInfo() { return ZaRxObjectImpl<ZaFileDependencyInfo>::createObject(); }

// The folder part of a path, up to and including its last "/"; the whole
// text when it has none.
ZaString folderOf(const ZaString& path) {
  // Only "/" separates folders here: "/a/b.dwg" gives "/a/", and nameOf gives "b.dwg", so the two
  // parts join back into the path.
  const int slash = path.reverseFind(L'/');
  return slash < 0 ? path : path.left(slash + 1);
}

ZaString nameOf(const ZaString& path) {
  const int slash = path.reverseFind(L'/');
  return slash < 0 ? path : path.mid(slash + 1);
}

// Dictionary ids of imported entries sit 0x10000 below their indexes.
std::uint32_t idOf(std::uint32_t index) {
  // Index 0x10005 gives id 5, and index 5 stays 5, so callers may pass either kind.
  return index > ZaFileDependencyManager::kImportedBase ? index - ZaFileDependencyManager::kImportedBase : index;
}
}  // namespace zadb_filedeps

ZA_DEFINE_MEMBERS_EX(ZaFileDependencyInfo, ZaRxObject, L"ZaFileDependencyInfo", zadb_filedeps::makeInfo)
ZA_NO_CONS_DEFINE_MEMBERS(ZaFileDependencyManager, ZaRxObject)

void ZaFileDependencyInfo::copyFrom(const ZaRxObject* other) {
  // The cast is unchecked, so the other object must be a ZaFileDependencyInfo. The index is copied
  // as well, and a copy placed in another manager needs a new one.
  const auto* from = static_cast<const ZaFileDependencyInfo*>(other);
  m_FullFileName = from->m_FullFileName;
  m_FileName = from->m_FileName;
  m_FoundPath = from->m_FoundPath;
  m_FingerprintGuid = from->m_FingerprintGuid;
  m_VersionGuid = from->m_VersionGuid;
  m_Feature = from->m_Feature;
  m_bIsModified = from->m_bIsModified;
  m_bAffectsGraphics = from->m_bAffectsGraphics;
  m_nIndex = from->m_nIndex;
  m_nTimeStamp = from->m_nTimeStamp;
  m_nFileSize = from->m_nFileSize;
  m_nReferenceCount = int(from->m_nReferenceCount);
}

// The name to open: the full name as given, unless the search found the file elsewhere. A found
// path "/fonts/" and the name "a.shx" give "/fonts/a.shx".
ZaString ZaFileDependencyInfo::actualFileName() const {
  return m_FoundPath.isEmpty() ? m_FullFileName : m_FoundPath + m_FileName;
}

ZaFileDependencyManagerImpl::ZaFileDependencyManagerImpl(ZaDbDatabase* db)
    : m_entries(zarxCreateSyncRxDictionary()), m_pDb(db) {
  // This takes id 0 with no entry under it, so real entries start above it and iteratorNext can
  // return 0 for the end of the walk.
  m_entries->putAt(ZaString(), nullptr);
  // These hints tell the host what kind of file to look for; a feature without one is searched
  // with the default hint.
  m_searchHints[ZaDbFileLiterals::FileDependency::kXRef] = kXRefDrawing;
  m_searchHints[ZaDbFileLiterals::FileDependency::kText] = kFontFile;
  m_searchHints[ZaDbFileLiterals::FileDependency::kImage] = kEmbeddedImageFile;
  m_nUnresolved = 0;
}

// The opened drawings hold copies of the opened-drawings map, which refer
// back to them: their managers go first, so the drawings can close.
ZaFileDependencyManagerImpl::~ZaFileDependencyManagerImpl() {
  m_nestedManager.release();
  m_iterator.release();
  // The map also holds null for drawings that could not be read, hence the test. This manager's
  // own drawing is left alone.
  for (auto& [name, db] : m_openedDrawings)
    if (db && db.get() != m_pDb) ZaDbDatabaseImpl::getImpl(db)->fileDependencyManagerSlot().release();
}

void ZaFileDependencyManagerImpl::setOpenedDrawings(const OpenedDrawings& drawings) { m_openedDrawings = drawings; }

FindFileHint ZaFileDependencyManagerImpl::hintOf(const ZaString& feature) const {
  auto found = m_searchHints.find(feature);
  return found == m_searchHints.end() ? kDefault : found->second;
}

// Gives null for an id whose entry was dropped, so callers that go through the ids must test the
// result.
ZaFileDependencyInfoPtr ZaFileDependencyManagerImpl::entryAt(std::uint32_t id) const {
  ZaRxObjectPtr object = m_entries->getAt(id);
  return ZaFileDependencyInfoPtr(static_cast<ZaFileDependencyInfo*>(object.get()));
}

// Finds or makes the entry of a key. A known key counts one more reference unless noIncrement is
// set, and the affectsGraphics value passed with it is ignored; a new entry starts at one
// reference in either case.
std::uint32_t ZaFileDependencyManagerImpl::makeEntry(const ZaString& feature, const ZaString& fullFileName,
                                                     bool affectsGraphics, bool noIncrement) {
  const ZaString key = keyOf(feature, fullFileName);
  ZaRxObjectPtr found = m_entries->getAt(key);
  if (found) {
    auto* entry = static_cast<ZaFileDependencyInfo*>(found.get());
    if (!noIncrement) ++entry->m_nReferenceCount;
    return entry->m_nIndex;
  }
  ZaFileDependencyInfoPtr entry = zadb_filedeps::newInfo();
  entry->m_Feature = feature;
  entry->m_FullFileName = fullFileName;
  entry->m_bAffectsGraphics = affectsGraphics;
  // A new entry counts as modified until updateEntry has recorded the state of its file.
  entry->m_bIsModified = true;
  entry->m_nReferenceCount = 1;
  std::uint32_t id = 0;
  m_entries->putAt(key, entry.get(), &id);
  // The index is known only after the dictionary has given the id.
  entry->m_nIndex = id;
  // The file is not searched for yet. This count tells countEntries that some entries still wait
  // for their search.
  ++m_nUnresolved;
  return id;
}

// In multi-threaded mode two threads registering one key make one entry:
// the creation runs under the mutex and looks the key up again there.
std::uint32_t ZaFileDependencyManagerImpl::createEntry(const ZaString& feature, const ZaString& fullFileName,
                                                       bool affectsGraphics, bool noIncrement) {
  if (!zaThreadsCounter()) return makeEntry(feature, fullFileName, affectsGraphics, noIncrement);
  ZaMutexPtrAutoLock lock(m_createMutex.get());
  return makeEntry(feature, fullFileName, affectsGraphics, noIncrement);
}

// The key and id stay, with no entry under them, for a later entry of the
// same key.
void ZaFileDependencyManagerImpl::drop(const ZaFileDependencyInfo& entry) {
  const std::uint32_t id = zadb_filedeps::idOf(entry.m_nIndex);
  // The slot is cleared only while it still holds this very entry, so a stale pointer cannot
  // remove a newer entry of the same key.
  if (m_entries->getAt(id).get() == &entry) m_entries->putAt(id, nullptr);
}

// The host's search for the entry's file; a found file gives the entry its
// name and, when found elsewhere than named, its folder.
bool ZaFileDependencyManagerImpl::search(ZaFileDependencyInfo& entry) {
  using namespace zadb_filedeps;
  // Without a drawing or a host there is no search, and the file counts as not found.
  ZaDbBaseHostAppServices* host = m_pDb ? m_pDb->appServices() : nullptr;
  const ZaString found = host ? host->findFile(entry.m_FullFileName, m_pDb, hintOf(entry.m_Feature)) : ZaString();
  if (found.isEmpty()) return false;
  entry.m_FileName = nameOf(found);
  // Asking for "a.shx" and finding "/fonts/a.shx" stores the folder "/fonts/"; the same text back
  // leaves the folder empty, and actualFileName then uses the full name.
  if (found.compare(entry.m_FullFileName) != 0) entry.m_FoundPath = folderOf(found);
  return true;
}

// Makes sure the entry's file was found. A file name already set means an earlier search
// succeeded, so the host is not asked again. On failure the entry leaves the dictionary and the
// caller's pointer becomes null, so it must not be used after a false result.
bool ZaFileDependencyManagerImpl::resolve(ZaFileDependencyInfoPtr& entry) {
  if (!entry) return false;
  if (!entry->m_FileName.isEmpty()) return true;
  --m_nUnresolved;
  if (search(*entry)) return true;
  drop(*entry);
  entry.release();
  return false;
}

// The header of a drawing of AC1014 to AC1032 gives its GUIDs; a header
// that does not read leaves them as they were.
bool ZaFileDependencyManagerImpl::checkDrawingGuids(ZaFileDependencyInfo& entry, const ZaString& path) {
  ZaRxSystemServices* system = zarxSystemServices();
  auto* host = dynamic_cast<ZaDbHostAppServices*>(m_pDb ? m_pDb->appServices() : nullptr);
  if (!system || !host || !system->accessFile(path, int(Zav::kFileRead))) return false;
  try {
    ZaSmartPtr<ZaStreamBuf> stream = system->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
    if (!stream) return false;
    ZaSmartPtr<ZaDbFilerController> loader = ZaDbFilerController::createFilerController(stream, true);
    const int version = loader ? int(loader->getDwgVer(nullptr)) : 0;
    // Only versions 21 to 33 go on to the header load; a file without a loader has version 0 and
    // stops here.
    if (version <= 20 || version > 33) return false;
    ZaSmartPtr<ZaDbDatabase> header = loader->loadDbHeader(host);
    if (!header) return false;
    const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(header);
    const ZaString fingerprint = impl->getFINGERPRINTGUID(), version2 = impl->getVERSIONGUID();
    // Both GUIDs must match to count as unchanged; a difference in either one stores both.
    if (fingerprint.compare(entry.m_FingerprintGuid) == 0 && version2.compare(entry.m_VersionGuid) == 0) return false;
    entry.m_FingerprintGuid = fingerprint;
    entry.m_VersionGuid = version2;
    return true;
  } catch (const ZaError&) {
    // A damaged or unreadable drawing must not stop the check of the other files, so the error
    // ends as "no change".
    return false;
  }
}

// The file's time and size, and a referenced drawing's GUIDs; true when
// any of them changed.
bool ZaFileDependencyManagerImpl::checkFile(ZaFileDependencyInfo& entry) {
  const ZaString path = entry.actualFileName();
  ZaRxSystemServices* system = zarxSystemServices();
  // A file that cannot be read here leaves the stored time and size.
  if (!system || !system->accessFile(path, int(Zav::kFileRead))) return false;
  const auto stamp = std::int32_t(system->getFileMTime(path));
  const auto size = std::int32_t(system->getFileSize(path));
  // The comparison comes before the new values are stored, since it needs the old ones. A new
  // entry differs from a real file's time and size at its first check.
  bool changed = stamp != entry.m_nTimeStamp || size != entry.m_nFileSize;
  entry.m_nTimeStamp = stamp;
  entry.m_nFileSize = size;
  if (entry.m_Feature.compare(ZaDbFileLiterals::FileDependency::kXRef) == 0 && checkDrawingGuids(entry, path))
    changed = true;
  return changed;
}

// Shared end of both getEntry forms. Skipping the checks returns the entry as stored, perhaps with
// its file not yet searched for. Otherwise the modified flag can be set but is not cleared here;
// updateEntry clears it.
ZaResult ZaFileDependencyManagerImpl::checkedResult(ZaFileDependencyInfoPtr& entry, bool skipChecks) {
  if (skipChecks) return eOk;
  if (!resolve(entry)) return eKeyNotFound;
  if (checkFile(*entry)) entry->m_bIsModified = true;
  return eOk;
}

// A key without an entry and an entry whose file is not found both give eKeyNotFound, and in both
// cases the entry comes back null.
ZaResult ZaFileDependencyManagerImpl::getEntry(const ZaString& feature, const ZaString& fullFileName,
                                               ZaFileDependencyInfoPtr& entry, bool skipChecks) {
  ZaRxObjectPtr found = m_entries->getAt(keyOf(feature, fullFileName));
  entry = static_cast<ZaFileDependencyInfo*>(found.get());
  if (!entry) return eKeyNotFound;
  return checkedResult(entry, skipChecks);
}

// An index with nothing under it gives eInvalidIndex, while an entry whose file cannot be found
// gives eKeyNotFound.
ZaResult ZaFileDependencyManagerImpl::getEntry(std::uint32_t index, ZaFileDependencyInfoPtr& entry, bool skipChecks) {
  entry = entryAt(zadb_filedeps::idOf(index));
  if (!entry) return eInvalidIndex;
  return checkedResult(entry, skipChecks);
}

// Accepts the file's present state as the known one: checkFile stores the time, size and GUIDs,
// its answer is ignored, and the modified flag is cleared.
ZaResult ZaFileDependencyManagerImpl::updateEntry(const ZaString& feature, const ZaString& fullFileName) {
  ZaFileDependencyInfoPtr entry = entryAt(m_entries->idAt(keyOf(feature, fullFileName)));
  if (!resolve(entry)) return eKeyNotFound;
  checkFile(*entry);
  entry->m_bIsModified = false;
  return eOk;
}

ZaResult ZaFileDependencyManagerImpl::updateEntry(std::uint32_t index) {
  ZaFileDependencyInfoPtr entry = entryAt(zadb_filedeps::idOf(index));
  if (!entry) return eInvalidIndex;
  if (!resolve(entry)) return eKeyNotFound;
  checkFile(*entry);
  entry->m_bIsModified = false;
  return eOk;
}

// Each erase takes back one reference, and the entry goes with the last one: two registrations
// need two erases, unless forceRemove drops it at once.
ZaResult ZaFileDependencyManagerImpl::eraseFound(ZaFileDependencyInfoPtr& entry, bool forceRemove) {
  if (--entry->m_nReferenceCount <= 0 || forceRemove) drop(*entry);
  return eOk;
}

ZaResult ZaFileDependencyManagerImpl::eraseEntry(const ZaString& feature, const ZaString& fullFileName,
                                                 bool forceRemove) {
  ZaFileDependencyInfoPtr entry;
  // The checks are skipped so that an entry can be erased even when its file is gone, and without
  // a search.
  const ZaResult found = getEntry(feature, fullFileName, entry, true);
  return found == eOk ? eraseFound(entry, forceRemove) : found;
}

ZaResult ZaFileDependencyManagerImpl::eraseEntry(std::uint32_t index, bool forceRemove) {
  ZaFileDependencyInfoPtr entry;
  const ZaResult found = getEntry(index, entry, true);
  return found == eOk ? eraseFound(entry, forceRemove) : found;
}

// Counting also finishes the pending searches: an entry whose file is not found is dropped by
// resolve and not counted.
std::uint32_t ZaFileDependencyManagerImpl::countEntries() {
  std::uint32_t count = 0;
  const std::uint32_t ids = m_entries->numEntries();
  for (std::uint32_t id = 0; id < ids; ++id) {
    ZaFileDependencyInfoPtr entry = entryAt(id);
    // With the count at zero no search is needed. Resolve sets the pointer to null on failure, so
    // the test after it has to come second.
    if (entry && int(m_nUnresolved) != 0) resolve(entry);
    if (entry) ++count;
  }
  m_nUnresolved = 0;
  return count;
}

// Starts a walk and must come before iteratorNext. An empty feature lets all features through.
// What an earlier walk left behind, its nested manager and imported indexes, is cleared so that it
// cannot affect this one.
void ZaFileDependencyManagerImpl::iteratorInitialize(const ZaString& feature, bool modifiedOnly,
                                                     bool affectsGraphicsOnly, bool walkXRefTree) {
  m_iterator = m_entries->newIterator(ZaRx::kDictIdOrder);
  m_iterFeature = feature;
  m_bModifiedOnly = modifiedOnly;
  m_bAffectsGraphicsOnly = affectsGraphicsOnly;
  m_bWalkXRefTree = walkXRefTree;
  m_nestedManager.release();
  m_importedIndexes.clear();
}

void ZaFileDependencyManagerImpl::iteratorUnInitialize() {
  m_iterator.release();
  m_nestedManager.release();
}

// The next entry of the referenced drawing being walked that this manager
// lacks, imported under an index above 0x10000; 0 when the walk is over.
std::uint32_t ZaFileDependencyManagerImpl::nextImported() {
  while (m_nestedManager) {
    const std::uint32_t nested = m_nestedManager->iteratorNext();
    if (nested == 0) break;
    ZaFileDependencyInfoPtr entry;
    // Checks are skipped because the nested walk has already resolved the entry it returned.
    m_nestedManager->getEntry(nested, entry, true);
    if (!entry) continue;
    const ZaString key = keyOf(entry->m_Feature, entry->m_FullFileName);
    // A file this drawing already lists is not reported a second time through the referenced
    // drawing.
    if (m_entries->has(key)) continue;
    ZaFileDependencyInfoPtr copy = zadb_filedeps::newInfo();
    copy->copyFrom(entry.get());
    std::uint32_t id = 0;
    m_entries->putAt(key, copy.get(), &id);
    // The copy still carries the index of the other manager, so it gets one from this dictionary:
    // id 7 becomes 0x10007, which marks it as imported.
    copy->m_nIndex = id + kImportedBase;
    m_importedIndexes.insert(copy->m_nIndex);
    return copy->m_nIndex;
  }
  m_nestedManager.release();
  return 0;
}

// Tells whether the walk leaves the entry out. Resolve may drop the entry and null the pointer, so
// its test stands before those that read the flags and the feature.
bool ZaFileDependencyManagerImpl::passedOver(ZaFileDependencyInfoPtr& entry) {
  // Imported entries land in the same dictionary, where this walk's iterator may meet them again;
  // nextImported has already returned them.
  if (m_importedIndexes.count(entry->m_nIndex)) return true;
  if (!resolve(entry)) return true;
  if (m_bModifiedOnly && !entry->m_bIsModified) return true;
  if (m_bAffectsGraphicsOnly && !entry->m_bAffectsGraphics) return true;
  if (!m_iterFeature.isEmpty() && m_iterFeature.compare(entry->m_Feature) != 0) return true;
  // Entries imported by an earlier walk show up only when this walk follows the referenced
  // drawings.
  return !m_bWalkXRefTree && entry->m_nIndex > kImportedBase;
}

// A referenced drawing is read once per manager; its manager's walk then
// runs inside this one, sharing the drawings opened so far.
void ZaFileDependencyManagerImpl::openNested(const ZaFileDependencyInfo& entry) {
  const ZaString path = entry.actualFileName();
  // A path in the map was tried before, even if reading it failed. This also ends the walk when
  // drawings refer to each other in a circle.
  if (m_openedDrawings.count(path)) return;
  auto* host = dynamic_cast<ZaDbHostAppServices*>(m_pDb ? m_pDb->appServices() : nullptr);
  if (!host) return;
  ZaSmartPtr<ZaDbDatabase> db = host->readFile(path, false, true, Zav::kShareDenyNo, ZaString());
  m_openedDrawings[path] = db;
  if (!db) return;
  auto* nested = dynamic_cast<ZaFileDependencyManagerImpl*>(db->fileDependencyManager().get());
  if (!nested) return;
  m_nestedManager = nested;
  nested->iteratorInitialize(m_iterFeature, m_bModifiedOnly, m_bAffectsGraphicsOnly, true);
  // The nested manager gets its copy after this drawing was added to the map, so drawings further
  // down will not open it again.
  nested->setOpenedDrawings(m_openedDrawings);
}

// Returns the index of the next entry, or 0 at the end. A referenced drawing comes first itself,
// then the new entries from its own walk, then the rest of this dictionary.
std::uint32_t ZaFileDependencyManagerImpl::iteratorNext() {
  if (const std::uint32_t imported = nextImported()) return imported;
  if (!m_iterator) return 0;
  for (; !m_iterator->done(); m_iterator->next()) {
    ZaFileDependencyInfoPtr entry = entryAt(m_iterator->id());
    if (!entry || passedOver(entry)) continue;
    // Move on before returning, or the next call would give the same entry again.
    m_iterator->next();
    if (m_bWalkXRefTree && entry->m_Feature.compare(ZaDbFileLiterals::FileDependency::kXRef) == 0)
      openNested(*entry);
    return entry->m_nIndex;
  }
  return 0;
}

// Collects each feature once, as a key with no value. Files are not searched for, so entries still
// waiting for their search count too.
ZaResult ZaFileDependencyManagerImpl::getFeatures(ZaRxDictionaryPtr& features) {
  features = zarxCreateRxDictionary();
  const std::uint32_t ids = m_entries->numEntries();
  for (std::uint32_t id = 0; id < ids; ++id) {
    ZaFileDependencyInfoPtr entry = entryAt(id);
    if (entry && !features->has(entry->m_Feature)) features->putAt(entry->m_Feature, nullptr);
  }
  return eOk;
}

// Removes the entries that walks imported, known by their index above the base. Dropping clears a
// slot but keeps its id, so the loop may drop while it counts up.
void ZaFileDependencyManagerImpl::clearXRefEntries() {
  const std::uint32_t ids = m_entries->numEntries();
  for (std::uint32_t id = 0; id < ids; ++id) {
    ZaFileDependencyInfoPtr entry = entryAt(id);
    if (entry && entry->m_nIndex > kImportedBase) drop(*entry);
  }
}

// Imported entries go first, since they belong to the referenced drawings. Unlike resolve, this
// keeps an entry whose file is not found, so a missing file is still saved.
void ZaFileDependencyManagerImpl::entriesToSave(std::vector<ZaFileDependencyInfoPtr>& entries) {
  clearXRefEntries();
  const std::uint32_t ids = m_entries->numEntries();
  for (std::uint32_t id = 0; id < ids; ++id) {
    ZaFileDependencyInfoPtr entry = entryAt(id);
    if (!entry) continue;
    const bool found = !entry->m_FileName.isEmpty() || search(*entry);
    if (found && checkFile(*entry)) entry->m_bIsModified = true;
    entries.push_back(entry);
  }
}

ZaFileDependencyManagerPtr zadbCreateFileDependencyManager(ZaDbDatabase* db) {
  return ZaRxObjectImpl<ZaFileDependencyManagerImpl, ZaFileDependencyManager>::createObject(db);
}

namespace ZaDb {

// Changes the name and moves the registration with it: the old name gives up one reference and the
// new one gains one. With updateManager false the manager is not touched and the name counts as
// registered.
void FileDependency::setFileName(const ZaString& name, ZaDbDatabase* db, bool updateManager) {
  if (name.isEmpty() && m_fileName.isEmpty()) return;
  if (!updateManager) {
    m_bRegistered = true;
  } else if (ZaFileDependencyManagerPtr manager = db ? db->fileDependencyManager() : ZaFileDependencyManagerPtr()) {
    if (!m_fileName.isEmpty()) manager->eraseEntry(m_feature, m_fileName, false);
    if (!name.isEmpty()) manager->createEntry(m_feature, name, false, false);
    m_bRegistered = true;
  }
  m_fileName = name;
}

// Registers a name that setFileName could not. The flag makes this happen once, so closing again
// adds no further reference.
void FileDependency::subClose(ZaDbDatabase* db) {
  if (m_bRegistered || m_fileName.isEmpty()) return;
  ZaFileDependencyManagerPtr manager = db ? db->fileDependencyManager() : ZaFileDependencyManagerPtr();
  if (!manager) return;
  manager->createEntry(m_feature, m_fileName, false, false);
  m_bRegistered = true;
}

// Erasing gives back the reference and undoing the erase takes it again. The name is kept in
// between, because the second step needs it.
void FileDependency::subErase(bool erasing, ZaDbDatabase* db) {
  ZaFileDependencyManagerPtr manager = db ? db->fileDependencyManager() : ZaFileDependencyManagerPtr();
  if (!manager || m_fileName.isEmpty()) return;
  if (erasing) {
    manager->eraseEntry(m_feature, m_fileName, false);
  } else {
    manager->createEntry(m_feature, m_fileName, false, false);
  }
  m_bRegistered = !erasing;
}

}  // namespace ZaDb
