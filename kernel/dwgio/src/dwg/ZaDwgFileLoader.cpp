// The loader of R13 to R2000 drawing files: sections, object map, classes,
// header variables and objects.
#include "dwgio/dwg/ZaDwgFileLoader.h"

#include <cstring>
#include <string>
#include <set>
#include <cwchar>
#include <utility>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaAuditInfo.h"
#include "runtime/io/ZaByteReader.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbLoadedEntities.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "database/root/ZaDbStub.h"
#include "database/object/ZaDbStubExt.h"
#include "database/database/ZaDbSummaryInfoR15.h"
#include "database/sysvars/ZaDmUtil.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgR24ObjectType.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "database/filing/ZaDbMTLoading.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgFileLoader, ZaDbFilerControllerImpl)

struct ZaDwgFileLoader::Record {
  std::uint64_t handle = 0;
  std::int16_t type = 0;
  std::vector<std::uint8_t> bytes;
  ZaBitBinaryData buffer;
  std::uint64_t dataBits = 0;
  std::int64_t fieldsAt = 0;
  /// R2010 and later: the bits of the handle part, from the record head.
  std::uint64_t handleBits = 0;
  /// The string data; before R2007 empty at the end of the main data.
  ZaDwgStringData strings;
  /// The graphics of a proxy entity record.
  std::vector<std::uint8_t> graphics;
};

namespace zadwg_loader {

constexpr std::uint16_t kRecordCrcSeed = 0xC0C1;
constexpr std::int16_t kFirstClassNumber = 500;
constexpr std::int16_t kProxyEntity = 498;
constexpr std::int16_t kProxyObject = 499;
/// Parent steps followed when asking whether a fixed slot is an entity.
constexpr int kMaxClassDepth = 16;

const ZaDbDwgClassRow* rowNamed(const wchar_t* name) {
  for (std::uint16_t slot = 0; slot < ZaDbDwgClassMap::kSlots; ++slot) {
    const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(slot);
    if (row && row->className && std::wcscmp(row->className, name) == 0) return row;
  }
  return nullptr;
}

bool isEntitySlot(std::uint16_t slot) {
  const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(slot);
  for (int depth = 0; row && row->parentName && depth < kMaxClassDepth; ++depth) {
    for (const wchar_t* base : ZaDbFileLiterals::kDwgEntityBaseClassNames)
      if (std::wcscmp(row->parentName, base) == 0) return true;
    row = rowNamed(row->parentName);
  }
  return false;
}

ZaRxClass* classNamed(const ZaString& name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull() || name.isEmpty()) return nullptr;
  return ZaRxClass::cast(classes->getAt(name)).get();
}

/// A copy of the record's data into the stream buffer, `bits` long.
void openOn(ZaDwgStream& in, ZaBitBinaryData& buffer, std::uint64_t bits, std::int64_t at) {
  buffer.setBitSize(bits);
  in.openR(&buffer);
  in.seek(at, ZaDb::kSeekFromStart);
}

}  // namespace zadwg_loader


void ZaDwgFileLoader::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  ZaDbFilerControllerImpl::startDbLoading(db, meter);
  if (!db) throw ZaError(eNoDatabase);
  // The host may spare the check sums; without them every record passes.
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  if (host && !host->doFullCRCCheck()) m_checkCrc = false;
  readFile();
  loadStructure();
  // The drawing holds the file's preview from here on.
  ZaDbDatabaseImpl::getImpl(db)->thumbnail() = m_preview;
}

void ZaDwgFileLoader::loadStructure() {
  ZaByteReader file(m_file.data(), m_file.size());
  loadMetadata();
  loadHandles();
  loadClasses();
  loadHeader();
  raiseHandleSeed();
  loadTemplate();
  loadAuxHeader();
  if (m_header.sections.imageSeeker != 0) m_preview = zadwgReadPreview(file, m_header.sections.imageSeeker);
  setObjectRecords(m_file, m_header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap].seeker);
}

void ZaDwgFileLoader::loadMetadata() {
  ZaByteReader file(m_file.data(), m_file.size());
  m_header = zadwgReadFileHeader(file, m_checkCrc);
  setFileVersion(m_header.version, m_header.maintRelease, ZaDb::kDHL_1012, ZaDb::kDHL_1015);
  setFileCodePage(m_header.codePage);
}

void ZaDwgFileLoader::loadHeaderOnly() {
  loadMetadata();
  loadHeader();
}

void ZaDwgFileLoader::loadPagedStructure() {
  // A recovering read takes the sections as they stand: a wrong check sum
  // loses nothing the rest of the read could not catch.
  if (recovering()) m_checkCrc = false;
  setSectionThreads(loadThreads());
  loadPagedSectionsTogether();
  setSectionThreads(1);
  loadSummaryInfo();
  keepFileDepList();
  loadTraceSection();
  loadInfoSections();
}

ZaSmartPtr<ZaDbDatabase> ZaDwgFileLoader::loadDbHeader(ZaDbHostAppServices* host) {
  if (!host) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbDatabase> db = host->createDatabase(false, ZaDb::kEnglish);
  ZaDbFilerControllerImpl::startDbLoading(db.get(), nullptr);
  // The database holds the header alone and goes to the caller: no load
  // waits on this controller, and the controller forgets it.
  struct Detach {
    ZaDbDatabase* db;
    ZaDwgFileLoader* loader;
    ~Detach() {
      ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
      if (impl->filerController() == loader) impl->setFilerController(nullptr);
      loader->setDatabase(nullptr);
    }
  } detach{db.get(), this};
  readFile();
  loadHeaderOnly();
  return db;
}

void ZaDwgFileLoader::getPreviewImg(ZaThumbnailImage* image) {
  if (!image) return;
  if (!database()) {
    readFile();
    loadPreviewOnly();
  }
  *image = m_preview;
}

void ZaDwgFileLoader::loadPreviewOnly() {
  ZaByteReader file(m_file.data(), m_file.size());
  const ZaDwgFileHeader header = zadwgReadFileHeader(file, m_checkCrc);
  m_preview = header.sections.imageSeeker != 0 ? zadwgReadPreview(file, header.sections.imageSeeker) : ZaThumbnailImage();
}

void ZaDwgFileLoader::setFileVersion(const char* text, std::uint8_t maint, ZaDb::DwgVersion first,
                                     ZaDb::DwgVersion last) {
  char version[7] = {};
  std::memcpy(version, text, 6);
  ZaDb::DwgVersion parsed = ZaDb::DwgVersionFromStr(version);
  if (parsed < first || parsed > last) throw ZaError(eInvalidFileVersion);
  setDwgVer(parsed, ZaDb::MaintReleaseVer(maint));
  ZaDbDatabaseImpl::getImpl(database())->setOriginalFileVersion(parsed, ZaDb::MaintReleaseVer(maint));
}

void ZaDwgFileLoader::setFileCodePage(std::int32_t page) {
  if (page <= CP_UNDEFINED || page >= CP_CNT) return;
  ZaDbDatabaseImpl::getImpl(database())->setDWGCODEPAGE(page);
}

void ZaDwgFileLoader::setObjectRecords(std::span<const std::uint8_t> records, std::uint32_t limit) {
  m_records = records;
  m_recordLimit = limit;
}

void ZaDwgFileLoader::readFile() {
  ZaStreamBuf* in = stream();
  if (!in) throw ZaError(eNullObjectPointer);
  std::uint64_t length = in->length();
  if (length > std::uint64_t(UINT32_MAX)) throw ZaError(eInvalidInput);
  m_file.resize(std::size_t(length));
  in->seek(0, ZaDb::kSeekFromStart);
  if (length) in->getBytes(m_file.data(), std::uint32_t(length));
}

// The meter counts the map in blocks of 2032 bytes, the most a chunk of
// the map holds.
void ZaDwgFileLoader::loadHandles() {
  ZaByteReader file(m_file.data(), m_file.size());
  const ZaDwgSectionLocator& section = m_header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap];
  startMeter(L"Loading Handles...", int(section.size / 2032) + 1);
  m_map = zadwgReadObjectMap(file, section, m_checkCrc);
  for (std::uint32_t block = 0; block < section.size / 2032; ++block) pmMeterProgress();
  pmStop();
  bindHandles();
}

void ZaDwgFileLoader::startMeter(const ZaString& text, int limit) {
  startProgressMeter(database(), text);
  if (ZaDbHostAppProgressMeter* meter = progressMeter(); meter && limit >= 0) meter->setLimit(limit);
}

/// "Loading from <name> ...", with the drawing's file name without its
/// folders, or "Loading .dwg file..." for a drawing without one.
ZaString ZaDwgFileLoader::objectsMeterText() const {
  std::wstring name = database()->getFilename().c_str();
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  name = name.substr(name.find_last_of(L'/') + 1);
  if (name.empty()) return ZaString(L"Loading .dwg file...");
  return ZaString().format(L"Loading from %ls ...", name.c_str());
}

void ZaDwgFileLoader::bindHandles() {
  ZaDbDatabase* db = database();
  // Each id holds its record's load resolver until the record is read, so
  // that a reference read before the record it names is valid. The ids of
  // a read on several threads take theirs once the threads end.
  const bool resolvers = !loadsTogether();
  for (const auto& [handle, offset] : m_map) {
    if (handle == 0) continue;
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), true);
    m_handleAt.emplace(offset, handle);
    if (resolvers) installResolver(id, offset);
  }
}

void ZaDwgFileLoader::installResolver(const ZaDbObjectId& id, std::uint32_t offset) {
  // An object the database held under the handle gives way to the file's.
  if (auto* previous = dynamic_cast<ZaDbObject*>(static_cast<ZaDbStub*>(id)->getObject()))
    ZaDbSystemInternals::getImpl(previous)->setObjectId(ZaDbObjectId::kNull);
  ZaObjLoadResolver::install(id, offset);
}

void ZaDwgFileLoader::installResolversOfUnread() {
  ZaDbDatabase* db = database();
  for (const auto& [handle, offset] : m_map) {
    ZaDbStub* stub = handle ? db->getZaDbObjectId(ZaDbHandle(handle), false) : nullptr;
    if (stub && !stub->getObject()) installResolver(ZaDbObjectId(stub), offset);
  }
}

void ZaDwgFileLoader::dropResolversOfUnread() {
  ZaDbDatabase* db = database();
  std::set<const ZaDbStub*> unread;
  for (const auto& entry : m_map) {
    ZaDbStub* stub = entry.first ? db->getZaDbObjectId(ZaDbHandle(entry.first), false) : nullptr;
    if (!stub || !stub->hasFlag(ZaDbStub::kStubLeftOnDisk)) continue;
    stub->setObject(nullptr);
    stub->setFlag(ZaDbStub::kStubLeftOnDisk, false);
    unread.insert(stub);
  }
  if (!unread.empty()) repairReferencesToUnread(unread);
}

void ZaDwgFileLoader::repairReferencesToUnread(const std::set<const ZaDbStub*>& unread) {
  // An entity read before a layer or linetype record that gave no object
  // takes layer "0" or the by-layer linetype, as one read after it does.
  ZaDbDatabase* db = database();
  for (std::uint64_t handle : m_loaded) {
    ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle), false);
    auto* entity = stub ? dynamic_cast<ZaDbEntity*>(stub->getObject()) : nullptr;
    if (!entity) continue;
    auto* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity));
    const ZaString name = ZaDbHandle(handle).ascii();
    if (unread.count(static_cast<const ZaDbStub*>(impl->m_layerId))) {
      impl->m_layerId = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
      unreadReference(ZaString().format(L"Entity %ls names a layer whose record could not be read",
                                        static_cast<const wchar_t*>(name)), ZaDbFileLiterals::kLayerZero);
    }
    if (unread.count(static_cast<const ZaDbStub*>(impl->m_linetypeId))) {
      impl->m_linetypeId = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer);
      unreadReference(ZaString().format(L"Entity %ls names a linetype whose record could not be read",
                                        static_cast<const wchar_t*>(name)), ZaDbFileLiterals::kLinetypeByLayer);
    }
  }
}

void ZaDwgFileLoader::unreadReference(const ZaString& text, const wchar_t* fix) {
  if (recovering()) auditRow(text, fix, true);
  else cappedWarning(text);
}

void ZaDwgFileLoader::raiseHandleSeed() {
  // New handles never meet the file's, whatever HANDSEED the header gave.
  std::uint64_t highest = m_map.empty() ? 0 : m_map.rbegin()->first;
  if (highest && highest != UINT64_MAX) ZaDbDatabaseImpl::getImpl(database())->raiseHandleSeed(ZaDbHandle(highest + 1));
}

void ZaDwgFileLoader::loadClasses() {
  const ZaDwgSectionLocator& locator = m_header.sections.sections[ZaDwgFileSectionsInfo::kClasses];
  if (locator.size == 0) return;
  ZaByteReader file(m_file.data(), m_file.size());
  m_classes = zadwgReadClasses(zadwgReadFramedSection(file, locator, false));
  indexClasses();
}

void ZaDwgFileLoader::indexClasses() {
  for (std::size_t i = 0; i < m_classes.size(); ++i) {
    const ZaDwgClassRecord& record = m_classes[i];
    if (record.number < zadwg_loader::kFirstClassNumber) continue;
    m_classByNumber[record.number] = i;
    if (ZaRxClass* cls = zadwg_loader::classNamed(record.className)) zaDbAppendClass(database(), record.number, cls);
    else if (ZaSmartPtr<ZaProxyClass> kept = zadbProxyClassOf(record)) zaDbAppendClass(database(), record.number, kept.get());
  }
}

void ZaDwgFileLoader::loadHeader() {
  ZaByteReader file(m_file.data(), m_file.size());
  loadHeaderData(
      zadwgReadFramedSection(file, m_header.sections.sections[ZaDwgFileSectionsInfo::kHeader], m_checkCrc));
}

void ZaDwgFileLoader::loadHeaderData(const std::vector<std::uint8_t>& data) {
  ZaBitBinaryData buffer;
  FieldStreams streams = fieldStreams(0);
  openSection(streams, buffer, data);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(database());
  impl->dwgInFields(streams.in.get(), m_headerInfo);
  impl->dwgInChecksum(streams.in.get());
  // The header keeps the paper-space block it names apart; it is also the
  // current one until layouts say otherwise.
  ZaDbDatabaseIds& ids = impl->dbIds();
  if (ids.paperSpace.isNull()) ids.paperSpace = impl->headerKept().paperSpaceBlock;
}

std::int64_t ZaDwgFileLoader::openSection(FieldStreams& streams, ZaBitBinaryData& buffer,
                                          const std::vector<std::uint8_t>& data) {
  buffer.resize(ZaBinaryData::size_type(data.size()));
  if (!data.empty()) std::memcpy(buffer.asArrayPtr(), data.data(), data.size());
  std::uint64_t all = std::uint64_t(data.size()) * 8;
  ZaDwgFileStream& in = *streams.in;
  zadwg_loader::openOn(in, buffer, all, 0);
  ZaDb::DwgVersion version = getDwgVer(nullptr);
  if (version < ZaDb::kDHL_2100a) return std::int64_t(all) - 8;
  // R2007 and later: the data size in bits, the handle part after it and
  // the texts at the end of the data.
  std::uint64_t dataBits = in.rdRawUInt32();
  ZaDwgStringData strings = zadwgFindStringData(data.data(), data.size(), dataBits, version <= ZaDb::kDHL_1021);
  zadwg_loader::openOn(*streams.ids, buffer, all, std::int64_t(dataBits));
  zadwg_loader::openOn(*streams.strings, buffer, strings.end, std::int64_t(strings.start));
  std::int64_t at = in.tell();
  zadwg_loader::openOn(in, buffer, strings.start, at);
  in.setIdStream(streams.ids.get());
  in.setStringStream(streams.strings.get());
  return std::int64_t(strings.start);
}

void ZaDwgFileLoader::loadClassData(const std::vector<std::uint8_t>& data) {
  if (data.empty()) return;
  ZaBitBinaryData buffer;
  FieldStreams streams = fieldStreams(0);
  std::int64_t end = openSection(streams, buffer, data);
  m_classes = zadwgReadClassesR18(*streams.in, end);
  indexClasses();
}

void ZaDwgFileLoader::loadTemplate() {
  const ZaDwgSectionLocator& locator = m_header.sections.sections[ZaDwgFileSectionsInfo::kTemplate];
  if (locator.seeker == 0 || locator.size == 0) return;
  loadTemplateBytes(ZaByteReader(m_file.data(), m_file.size()).sub(locator.seeker, locator.size).bytes(locator.size));
}

void ZaDwgFileLoader::loadAuxHeader() {
  const ZaDwgSectionLocator& locator = m_header.sections.sections[ZaDwgFileSectionsInfo::kAuxHeader];
  if (locator.seeker == 0 || locator.size == 0) return;
  ZaByteReader file(m_file.data(), m_file.size());
  loadAuxHeaderBytes(file.sub(locator.seeker, locator.size).bytes(locator.size));
}

void ZaDwgFileLoader::loadAuxHeaderBytes(std::span<const std::uint8_t> record) {
  // Releases are longs from 2018 on: the save count follows the first, the
  // educational stamp the last of three.
  const std::size_t wide = getDwgVer(nullptr) >= ZaDb::kDHL_3200a ? 2 : 0;
  ZaByteReader in(record.data(), record.size());
  in.seek(7 + wide);
  const std::uint32_t saves = in.u32le();
  in.seek(83 + 3 * wide);
  const std::uint32_t stamp = in.u32le();
  if (!in.ok()) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(database());
  impl->setNumberOfSaves(saves);
  impl->setAuxHeaderValue(stamp);
  impl->setEducationalStamp(stamp);
}

void ZaDwgFileLoader::loadTemplateBytes(std::span<const std::uint8_t> record) {
  ZaByteReader in(record.data(), record.size());
  if (record.size() > 2) in.skip(record.size() - 2);
  std::int16_t measurement = in.i16le();
  if (in.ok() && measurement == 1) ZaDbDatabaseImpl::getImpl(database())->setMEASUREMENT(ZaDb::kMetric);
}

void ZaDwgFileLoader::endDbLoading() {
  {
    ZaDbDatabaseLoadingScope loading(database());
    if (!isPartiallyOpened()) startMeter(objectsMeterText(), -1);
    loadObjects();
    if (!isPartiallyOpened()) pmStop();
  }
  loadFileDepList();
  ZaAuditInfo* audit = getAuditInfo();
  if (!audit) return;
  audit->printInfo(ZaString().format(L"Total errors found during recover: %d.", audit->numErrors()));
  // The audit info is the caller's: its count is kept for later saves.
  setAuditErrorCount(audit->numErrors());
}

void ZaDwgFileLoader::loadObjects() {
  // Read on demand, the objects come as the steps below open them; the
  // entity lists of files up to R2000 are chains through the entity
  // records, so their entities are read now to join them.
  const bool chained = getDwgVer(nullptr) <= ZaDb::kDHL_1015;
  if (loadsTogether()) loadMapObjectsTogether();
  for (const auto& [handle, offset] : m_map)
    if (!readsOnDemand() || (chained && recordIsEntity(offset))) loadMapObject(handle, offset);
  // Read whole, a record that gave no object leaves its id without one.
  if (!readsOnDemand()) dropResolversOfUnread();
  completeRootObjects();
  resolveSpaceOwners();
  wireBlockTable();
  wireContainers();
  try {
    convertR14ArrowNames();
  } catch (const ZaError&) {
    if (!recovering()) throw;
    auditRow(L"Database header has errors", L"Skip", false);
  }
  const std::map<std::uint64_t, std::uint64_t> liveBefore = liveObjectsRead();
  composeLoadedObjects();
  markObjectsUnchanged(liveBefore);
  resolveDocumentProperties();
  m_wired = true;
  if (readsOnDemand()) completeReadOnDemand();
}

std::map<std::uint64_t, std::uint64_t> ZaDwgFileLoader::liveObjectsRead() const {
  std::map<std::uint64_t, std::uint64_t> live;
  for (const auto& [handle, type] : m_types) {
    ZaDbObjectId id = database()->getZaDbObjectId(ZaDbHandle(handle), false);
    if (id.isNull() || id.isErased()) continue;
    const ZaDbStub* owner = static_cast<ZaDbStub*>(id)->owner();
    live.emplace(handle, owner ? std::uint64_t(owner->handle()) : 0);
  }
  return live;
}

void ZaDwgFileLoader::markObjectsUnchanged(const std::map<std::uint64_t, std::uint64_t>& liveBefore) {
  m_unchanged.clear();
  m_consumed.clear();
  if (recovering()) return;
  for (const auto& [handle, owner] : liveBefore)
    if (owner != 0 && database()->getZaDbObjectId(ZaDbHandle(handle), false).isErased()) m_consumed.emplace(handle, owner);
  for (const auto& [handle, type] : m_types) {
    ZaDbObjectId id = database()->getZaDbObjectId(ZaDbHandle(handle), false);
    ZaDbStub* stub = id.isNull() ? nullptr : static_cast<ZaDbStub*>(id);
    if (!stub || !dynamic_cast<ZaDbObject*>(stub->getObject()) || dynamic_cast<ZaDbDwgStandIn*>(stub->getObject()))
      continue;
    stub->setFlag(ZaDbStub::kStubModified, false);
    // As its record says: it may be dropped and read again from there.
    // Records of R2000 and older files are converted as the whole drawing
    // is read, which a lone read again would not redo.
    if (getDwgVer(nullptr) > ZaDb::kDHL_1015) stub->setFlag(ZaDbStub::kStubSameOnDisk, true);
    m_unchanged.insert(handle);
  }
}

bool ZaDwgFileLoader::keptAsRead(std::uint64_t handle) const {
  // Up the owners of records the completion erased, at most as many steps
  // as there are such records.
  for (std::size_t steps = 0; steps <= m_consumed.size(); ++steps) {
    auto consumed = m_consumed.find(handle);
    if (consumed == m_consumed.end()) break;
    // One taken back into the drawing since goes by its own state.
    if (!database()->getZaDbObjectId(ZaDbHandle(handle), false).isErased()) break;
    if (!m_map.count(handle)) return false;
    handle = consumed->second;
  }
  if (!m_unchanged.count(handle)) return false;
  ZaDbObjectId id = database()->getZaDbObjectId(ZaDbHandle(handle), false);
  if (id.isNull() || static_cast<ZaDbStub*>(id)->hasFlag(ZaDbStub::kStubModified)) return false;
  if (id.isErased() && !m_keptThroughSave.count(handle)) return false;
  // Records up to R2000 link an entity to its neighbours in its owner's
  // list: an owner modified may have changed them.
  ZaDbStub* owner = static_cast<ZaDbStub*>(id)->owner();
  if (getDwgVer(nullptr) <= ZaDb::kDHL_1015 && owner && owner->hasFlag(ZaDbStub::kStubModified) &&
      dynamic_cast<ZaDbEntity*>(static_cast<ZaDbStub*>(id)->getObject()))
    return false;
  return m_map.count(handle) != 0;
}

bool ZaDwgFileLoader::unchangedRecord(std::uint64_t handle, std::vector<std::uint8_t>& data,
                                      std::uint64_t& handleBits) const {
  if (!keptAsRead(handle)) return false;
  auto at = m_map.find(handle);
  if (at == m_map.end()) return false;
  ZaByteReader in = ZaByteReader(m_records.data(), m_records.size()).from(at->second);
  std::uint32_t size = zadwgReadModularShort(in);
  handleBits = getDwgVer(nullptr) >= ZaDb::kDHL_2400a ? zadwgReadModularChar(in) : 0;
  if (in.failed() || size > in.remaining()) return false;
  std::span<const std::uint8_t> bytes = in.bytes(size);
  data.assign(bytes.begin(), bytes.end());
  return true;
}

void ZaDwgFileLoader::resolveDocumentProperties() {
  if (getDwgVer(nullptr) > ZaDb::kDHL_1015) return;
  ZaDbDatabase* db = database();
  // A drawing whose named-objects dictionary was not read (recovery) has no
  // entry to take the properties from.
  ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || nod.isErased() || !static_cast<ZaDbStub*>(nod)->getObject()) return;
  try {
    resolveSummaryInfoForR15(db, 0);
  } catch (const ZaError&) {
    if (!recovering()) throw;
    auditRow(ZaDbFileLiterals::kDwgPropsEntry, L"Removed", false);
  }
}

void ZaDwgFileLoader::convertR14ArrowNames() {
  if (getDwgVer(nullptr) > ZaDb::kDHL_1014) return;
  startMeter(L"Pre-Loading R14 .dwg file...", -1);
  m_headerInfo.loadR14Dimblk(database());
  pmStop();
}

void ZaDwgFileLoader::loadMapObject(std::uint64_t handle, std::uint32_t offset) {
  {
    std::lock_guard<std::mutex> lock(m_sharedLock);
    if (m_loaded.count(handle)) return;
  }
  try {
    loadObject(handle, offset);
  } catch (const ZaError& e) {
    // With an audit report a record that cannot be read is skipped.
    if (!recovering()) throw;
    auditRow(ZaString().format(L"Object %ls could not be read (error %d)",
                               static_cast<const wchar_t*>(ZaDbHandle(handle).ascii()), int(e.code())),
             L"Skip", false);
  }
}

void ZaDwgFileLoader::reportUnreadRecord(std::uint64_t handle, const ZaRxClass* cls, ZaResult code) {
  const ZaString text = ZaString().format(L"Record %ls of class %ls kept as read: its fields could not be read (error %d)",
                                          static_cast<const wchar_t*>(ZaDbHandle(handle).ascii()),
                                          cls ? cls->name().c_str() : L"", int(code));
  // Records of a read on several threads report from their threads.
  std::lock_guard<std::mutex> lock(m_sharedLock);
  if (recovering()) auditRow(text, L"Keep", false);
  else cappedWarning(text);
}

void ZaDwgFileLoader::auditRow(const ZaString& value, const wchar_t* defaultValue, bool fixed) {
  ZaAuditInfo* audit = getAuditInfo();
  if (!audit) return;
  audit->errorsFound(1);
  if (fixed) audit->errorsFixed(1);
  audit->printError(L".dwg file", value, ZaString(), defaultValue);
}

bool ZaDwgFileLoader::sliceRecord(std::uint32_t offset, Record& record) {
  if (offset >= m_recordLimit && m_recordLimit != 0) {
    if (recovering()) {
      ZaString handle = ZaDbHandle(record.handle).ascii();
      auditRow(ZaString().format(L"Object %ls has invalid offset %08X", static_cast<const wchar_t*>(handle), offset),
               L"Skip", false);
    } else {
      sharedWarning(L"Object has an offset inside the object map; skipped");
    }
    return false;
  }
  ZaByteReader in = ZaByteReader(m_records.data(), m_records.size()).from(offset);
  if (in.failed()) throw ZaError(eDwgNeedsRecovery);
  std::uint32_t size = zadwgReadModularShort(in);
  if (getDwgVer(nullptr) >= ZaDb::kDHL_2400a) record.handleBits = zadwgReadModularChar(in);
  std::size_t sizeBytes = in.position();
  // A record resized to the rest of the file has no check sum of its own
  // to test; testing one would sum the rest of the file once a record.
  const bool resized = size > in.remaining() || in.remaining() - size < 2;
  if (resized) size = resizedRecord(offset, size, in.remaining());
  std::span<const std::uint8_t> data = in.bytes(size);
  if (m_checkCrc && !resized) checkRecordCrc(offset, sizeBytes + size + 2);
  record.bytes.assign(data.begin(), data.end());
  record.buffer.resize(ZaBinaryData::size_type(size));
  if (size) std::memcpy(record.buffer.asArrayPtr(), data.data(), size);
  return true;
}

std::uint32_t ZaDwgFileLoader::resizedRecord(std::uint32_t offset, std::uint32_t size, std::size_t left) {
  if (!recovering() || left < 2) throw ZaError(eDwgNeedsRecovery);
  auditRow(ZaString().format(L"Object at address %08X has invalid size %d", offset, int(size)), L"Resize", true);
  return std::uint32_t(left - 2);
}

void ZaDwgFileLoader::checkRecordCrc(std::uint32_t offset, std::size_t length) {
  std::span<const std::uint8_t> all = ZaByteReader(m_records.data(), m_records.size()).from(offset).bytes(length);
  if (ZaDwgCrc16::update(zadwg_loader::kRecordCrcSeed, all.data(), all.size()) == 0) return;
  if (!recovering()) throw ZaError(eDwgCRCError);
  // With an audit report the record is still read.
  auditRow(ZaString().format(L"Object at address %08X: CRC does not match", offset), L"Read", false);
}

void ZaDwgFileLoader::loadObject(std::uint64_t handle, std::uint32_t offset) {
  Record record;
  record.handle = handle;
  if (!sliceRecord(offset, record)) return;
  ZaSmartPtr<ZaDwgFileStream> in = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  in->setFileController(this);
  zadwg_loader::openOn(*in, record.buffer, std::uint64_t(record.bytes.size()) * 8, 0);
  std::uint64_t own = readHead(*in, record);
  ZaDbObjectId id = database()->getZaDbObjectId(ZaDbHandle(own), false);
  if (own == 0 || id.isNull()) {
    if (recovering()) auditRow(L"Null object Id", L"Skip", true);
    else sharedWarning(L"Null object Id");
    return;
  }
  if (own != handle && recovering()) {
    // The record is read under its own handle, which the map also binds.
    ZaString mapHandle = ZaDbHandle(handle).ascii(), ownHandle = ZaDbHandle(own).ascii();
    auditRow(ZaString().format(L"Object %ls has handle different from ObjectMap Handle %ls",
                               static_cast<const wchar_t*>(ownHandle), static_cast<const wchar_t*>(mapHandle)),
             L"Read", false);
  }
  // Two map entries at one record (a damaged map) read it once. An object
  // the database had before the load under the handle gives way to the
  // file's.
  ZaDbStub* stub = id;
  // An object the pager let go is read again from its record.
  const bool reread = readsOnDemand() && !stub->getObject() && stub->hasFlag(ZaDbStub::kStubLoading);
  if (!noteLoaded(own, record.type) && !reread) {
    sharedWarning(L"Object record read twice; the second is skipped");
    return;
  }
  if (auto* previous = dynamic_cast<ZaDbObject*>(stub->getObject()))
    ZaDbSystemInternals::getImpl(previous)->setObjectId(ZaDbObjectId::kNull);
  // A record read before it is opened takes the place of its resolver.
  if (stub->hasFlag(ZaDbStub::kStubLeftOnDisk)) {
    stub->setObject(nullptr);
    stub->setFlag(ZaDbStub::kStubLeftOnDisk, false);
  }
  record.handle = own;
  bool entity = false;
  ZaString className, dxfName;
  ZaRxClass* cls = classOf(record.type, entity, className, dxfName);
  ZaRxObjectPtr made = cls ? cls->create() : ZaRxObjectPtr();
  ZaDbObject* object = dynamic_cast<ZaDbObject*>(made.get());
  if (object && readReal(object, record, entity)) ++m_real;
  else bindStandIn(record, entity, className, dxfName);
  // Read on several threads, the id was marked as still to be read.
  if (isMTMode()) stub->setFlag(ZaDbStub::kStubLoading, false);
  // A drawing opened partially may keep where each object came from, so
  // that one let go can be read again.
  if (readsOnDemand()) ZaDbDatabaseImpl::getImpl(database())->attachUnloadingData(id, offset);
}

bool ZaDwgFileLoader::noteLoaded(std::uint64_t handle, std::int16_t type) {
  std::lock_guard<std::mutex> lock(m_sharedLock);
  if (!m_loaded.insert(handle).second) return false;
  m_types[handle] = type;
  return true;
}

void ZaDwgFileLoader::sharedWarning(const ZaString& text) {
  std::lock_guard<std::mutex> lock(m_sharedLock);
  warning(text);
}

std::int16_t ZaDwgFileLoader::recordTypeAt(std::uint32_t offset) {
  try {
    Record record;
    if (!sliceRecord(offset, record)) return 0;
    ZaSmartPtr<ZaDwgFileStream> in = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    in->setFileController(this);
    zadwg_loader::openOn(*in, record.buffer, std::uint64_t(record.bytes.size()) * 8, 0);
    readHead(*in, record);
    return record.type;
  } catch (const ZaError&) {
    return 0;
  }
}

bool ZaDwgFileLoader::recordIsEntity(std::uint32_t offset) {
  // A record that cannot be told is read now, where its fault shows as in
  // a whole read.
  const std::int16_t type = recordTypeAt(offset);
  if (type == 0) return true;
  try {
    bool entity = false;
    ZaString className, dxfName;
    classOf(type, entity, className, dxfName);
    return entity;
  } catch (const ZaError&) {
    return true;
  }
}

ZaRxClass* ZaDwgFileLoader::classOf(std::int16_t type, bool& entity, ZaString& className, ZaString& dxfName) const {
  if (type >= zadwg_loader::kFirstClassNumber) {
    auto found = m_classByNumber.find(type);
    if (found == m_classByNumber.end()) throw ZaError(eDwgNeedsRecovery);
    const ZaDwgClassRecord& record = m_classes[found->second];
    entity = record.isEntity();
    className = record.className;
    dxfName = record.dxfName;
    ZaRxClass* cls = zadwg_loader::classNamed(className);
    // A class the program lacks makes a proxy through its class record.
    return cls ? cls : zaDbClassAt(database(), type).get();
  }
  if (type == zadwg_loader::kProxyEntity || type == zadwg_loader::kProxyObject) {
    entity = type == zadwg_loader::kProxyEntity;
    return entity ? ZaDbProxyEntity::desc() : ZaDbProxyObject::desc();
  }
  if (type <= 0 || type > ZaDbDwgClassMap::kLastTypeNumber) throw ZaError(type == 0 ? eInvalidInput : eDwgNeedsRecovery);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = getDwgVer(&maint);
  if (ZaRxClass* unlisted = zadbDwgUnlistedRecordClass(type, version, int(maint))) {
    className = unlisted->name();
    dxfName = unlisted->dxfName();
    return unlisted;
  }
  const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(std::uint16_t(type));
  entity = zadwg_loader::isEntitySlot(std::uint16_t(type));
  if (row && row->className) className = row->className;
  if (row && row->dxfName) dxfName = row->dxfName;
  // A class not in its slot yet may still be registered under its name.
  ZaRxClass* slotClass = zaDbDwgClassMap()->getClass(std::uint16_t(type));
  if (slotClass && !slotClass->create().isNull()) return slotClass;
  return zadwg_loader::classNamed(className);
}

std::uint64_t ZaDwgFileLoader::readHead(ZaDwgFileStream& in, Record& record) {
  ZaDb::DwgVersion version = getDwgVer(nullptr);
  if (version >= ZaDb::kDHL_2400a) {
    // The handle part's size comes with the record; the type has its own code.
    std::uint64_t bits = std::uint64_t(record.bytes.size()) * 8;
    if (record.handleBits > bits) throw ZaError_DwgObjectImproperlyRead();
    record.dataBits = bits - record.handleBits;
    record.type = std::int16_t(zaDwgR24RdDwgType(in));
  } else {
    record.type = in.rdInt16();
    // R2000 to R2007 records give the data size in bits before the handle.
    if (version > ZaDb::kDHL_1014) record.dataBits = in.rdRawUInt32();
  }
  return std::uint64_t(in.rdDbHandle());
}

void ZaDwgFileLoader::readPrefix(ZaDwgFileStream& in, Record& record, bool entity) {
  ZaDb::DwgVersion version = getDwgVer(nullptr);
  if (entity && in.rdBool()) {
    std::uint64_t size = version >= ZaDb::kDHL_2400a ? std::uint64_t(in.rdInt64()) : in.rdRawUInt32();
    if (size > in.bytesLeft()) throw ZaError_DwgObjectImproperlyRead();
    if (record.type == zadwg_loader::kProxyEntity || record.type >= zadwg_loader::kFirstClassNumber)
      record.graphics.resize(std::size_t(size));
    if (!record.graphics.empty()) in.rdBytes(record.graphics.data(), std::uint32_t(size));
    else in.seek(std::int64_t(size) * 8, ZaDb::kSeekFromCurrent);
  }
  if (version <= ZaDb::kDHL_1014) record.dataBits = in.rdRawUInt32();
  record.fieldsAt = in.tell();
  if (record.dataBits > std::uint64_t(record.bytes.size()) * 8 || std::int64_t(record.dataBits) < record.fieldsAt) {
    throw ZaError_DwgObjectImproperlyRead();
  }
  record.strings = {record.dataBits, record.dataBits};
  if (version >= ZaDb::kDHL_2100a) {
    record.strings = zadwgFindStringData(record.bytes.data(), record.bytes.size(), record.dataBits,
                                         version <= ZaDb::kDHL_1021);
  }
  if (std::int64_t(record.strings.start) < record.fieldsAt) throw ZaError_DwgObjectImproperlyRead();
}

void ZaDwgFileLoader::openFields(FieldStreams& streams, Record& record) {
  std::uint64_t all = std::uint64_t(record.bytes.size()) * 8;
  zadwg_loader::openOn(*streams.ids, record.buffer, all, std::int64_t(record.dataBits));
  streams.in->setStringStream(nullptr);
  if (getDwgVer(nullptr) >= ZaDb::kDHL_2100a) {
    zadwg_loader::openOn(*streams.strings, record.buffer, record.strings.end, std::int64_t(record.strings.start));
    streams.in->setStringStream(streams.strings.get());
  }
  zadwg_loader::openOn(*streams.in, record.buffer, record.strings.start, record.fieldsAt);
  streams.in->setIdStream(streams.ids.get());
}

ZaDwgFileLoader::FieldStreams ZaDwgFileLoader::fieldStreams(std::uint64_t handle) {
  FieldStreams streams;
  streams.in = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  streams.ids = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  streams.strings = ZaRxObjectImpl<ZaDwgR21Stream>::createObject();
  streams.in->setFileController(this);
  streams.ids->setFileController(this);
  streams.in->setCurrentHandle(handle);
  streams.ids->setCurrentHandle(handle);
  return streams;
}

bool ZaDwgFileLoader::readReal(ZaDbObject* object, Record& record, bool entity) {
  ZaDbDatabase* db = database();
  ZaDbStubExt* stub = static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(db->getZaDbObjectId(ZaDbHandle(record.handle))));
  stub->bindObject(object);
  FieldStreams streams = fieldStreams(record.handle);
  ZaResult result = eOk;
  try {
    ZaDwgFileStream& in = *streams.in;
    zadwg_loader::openOn(in, record.buffer, std::uint64_t(record.bytes.size()) * 8, 0);
    readHead(in, record);
    ZaDbSystemInternals::getImpl(object)->dwgInXData(&in);
    readPrefix(in, record, entity);
    openFields(streams, record);
    result = object->dwgInFields(&in);
    if (result == eOk && dynamic_cast<ZaDbLinetypeTable*>(object)) {
      std::lock_guard<std::mutex> lock(m_sharedLock);
      wireLinetypeTable(object);
    }
    if (result == eOk) zadbDwgSetProxyGraphics(object, record.graphics);
    if (result == eOk) return true;
    // A record that dropped itself is erased for good.
    if (result == eWasErased && stub->hasFlag(ZaDbStub::kStubPermanentlyErased)) return true;
  } catch (const ZaError& e) {
    result = e.code();
  }
  ZaDbSystemInternals::getImpl(object)->setObjectId(ZaDbObjectId::kNull);
  stub->bindObject(nullptr);
  if (result == eMakeMeProxy && record.type >= zadwg_loader::kFirstClassNumber) return readAsProxy(record, entity);
  // Kept as a stand-in, with the record unchanged.
  reportUnreadRecord(record.handle, object->isA(), result);
  return false;
}

bool ZaDwgFileLoader::readAsProxy(Record& record, bool entity) {
  // The proxy keeps the class as the file names it, so that the record is
  // written back under it.
  ZaSmartPtr<ZaRxClass> original = zaDbClassAt(database(), record.type);
  ZaSmartPtr<ZaDbObject> proxy;
  if (!(entity ? ZaDbProxyEntity::desc() : ZaDbProxyObject::desc())) {
    // Without the proxy classes the record is kept as read.
  } else if (entity) {
    ZaSmartPtr<ZaDbProxyEntity> made = ZaDbProxyEntity::createObject();
    if (made) made->proxyStuff().m_pClass = original;
    proxy = made.get();
  } else {
    ZaSmartPtr<ZaDbProxyObject> made = ZaDbProxyObject::createObject();
    if (made) made->proxyStuff().m_pClass = original;
    proxy = made.get();
  }
  if (!proxy || !original) {
    reportUnreadRecord(record.handle, original.get(), eMakeMeProxy);
    return false;
  }
  return readReal(proxy.get(), record, entity);
}

namespace zadwg_loader {

/// Skips the extended data blocks: size, application handle, bytes.
void skipXData(ZaDwgFileStream& in) {
  for (;;) {
    std::int16_t size = in.rdInt16();
    if (size == 0) return;
    in.rdDbHandle();
    if (size < 0 || std::uint64_t(size) > in.bytesLeft()) throw ZaError_DwgObjectImproperlyRead();
    in.seek(std::int64_t(size) * 8, ZaDb::kSeekFromCurrent);
  }
}

}  // namespace zadwg_loader

ZaDwgFileLoader::StandInLinks ZaDwgFileLoader::standInLinks(Record& record, bool entity) {
  FieldStreams streams = fieldStreams(record.handle);
  ZaDwgFileStream& in = *streams.in;
  zadwg_loader::openOn(in, record.buffer, std::uint64_t(record.bytes.size()) * 8, 0);
  readHead(in, record);
  zadwg_loader::skipXData(in);
  readPrefix(in, record, entity);
  openFields(streams, record);
  ZaDwgFileStream& ids = *streams.ids;
  StandInLinks links;
  if (!entity) {
    links.owner = ids.rdReferenceHandle();
    return links;
  }
  int mode = (in.rdBool() ? 2 : 0) | (in.rdBool() ? 1 : 0);
  if (mode != 0) {
    std::lock_guard<std::mutex> lock(m_sharedLock);
    m_spaceOwned.emplace_back(record.handle, mode);
  }
  else links.owner = ids.rdReferenceHandle();
  links.layer = entityLayer(in, ids);
  return links;
}

std::uint64_t ZaDwgFileLoader::entityLayer(ZaDwgFileStream& in, ZaDwgFileStream& ids) {
  std::int32_t reactors = in.rdInt32();
  // Each reference takes at least one byte of the handle part.
  if (reactors < 0 || std::uint64_t(reactors) > ids.bytesLeft()) throw ZaError_DwgObjectImproperlyRead();
  ZaDb::DwgVersion version = getDwgVer(nullptr);
  bool r2000 = version > ZaDb::kDHL_1014;
  // From R2004 on a bit tells that there is no extension dictionary, and
  // the entity list links are gone; from R2013 on a bit of data storage.
  bool paged = version > ZaDb::kDHL_1015;
  bool dictionary = !paged || !in.rdBool();
  if (version > ZaDb::kDHL_1024) in.rdBool();
  if (!r2000) in.rdBool();  // linetype by layer
  bool noLinks = paged || in.rdBool();
  for (std::int32_t i = 0; i < reactors; ++i) ids.rdReferenceHandle();
  if (dictionary) ids.rdReferenceHandle();
  if (r2000 && !noLinks) {
    ids.rdReferenceHandle();
    ids.rdReferenceHandle();
  }
  return ids.rdReferenceHandle();
}

void ZaDwgFileLoader::bindStandIn(Record& record, bool entity, const ZaString& className, const ZaString& dxfName) {
  StandInLinks links;
  try {
    links = standInLinks(record, entity);
  } catch (const ZaError&) {
    ++m_ownerless;
  }
  std::uint64_t owner = links.owner;
  ZaSmartPtr<ZaDbDwgStandIn> standIn(new ZaDbDwgStandIn, kZaRxObjAttach);
  standIn->setRecord(record.type, className, dxfName, entity, std::move(record.bytes));
  standIn->setLayerHandle(ZaDbHandle(links.layer));
  ZaDbDatabase* db = database();
  ZaDbHandle handle(record.handle);
  {
    std::lock_guard<std::mutex> lock(m_sharedLock);
    zaDbMakeDBR(db, standIn.get(), handle);
  }
  ZaDbObjectId id = db->getZaDbObjectId(handle);
  if (owner != 0 && owner != record.handle) {
    ZaDbObjectId ownerId = db->getZaDbObjectId(ZaDbHandle(owner), false);
    if (!ownerId.isNull()) id->setOwner(ownerId);
  }
  ++m_standIns;
}

void ZaDwgFileLoader::resolveSpaceOwners() {
  ZaDbDatabase* db = database();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const ZaDbDatabaseIds& ids = impl->dbIds();
  for (const auto& [handle, mode] : m_spaceOwned) {
    ZaDbObjectId space = mode == 2 ? ids.modelSpace : ids.paperSpace;
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), false);
    if (!id.isNull() && !space.isNull()) id->setOwner(space);
  }
  m_spaceOwned.clear();
}

std::int16_t ZaDwgFileLoader::recordType(std::uint64_t handle) const {
  auto found = m_types.find(handle);
  return found == m_types.end() ? 0 : found->second;
}
