// The DXF reader: the pre-scan of the header, the section loop and the
// records of each section.
#include "dwgio/dxf/ZaDbDxfLoader.h"

#include "database/database/ZaDbDatabaseConvert.h"

#include "dwgio/dxf/ZaDbDxfCompose.h"
#include "dwgio/datastorage/ZaDbDxfDataStorage.h"
#include "dwgio/dxf/ZaDbDxfEvents.h"
#include "dwgio/dxf/ZaDbDxfHeaderVars.h"
#include "dwgio/dwg/ZaDbLoadedEntities.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <strings.h>

#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "dxf/ZaDxfTextCodec.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbDxfLoader, ZaDbFilerControllerImpl)

namespace L = ZaDbFileLiterals::Dxf;

namespace zadxf_loader {

bool sameNoCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

/// The narrow value of the current item (record and section names are
/// plain ASCII).
std::string itemText(ZaDbCommonDxfFilerImpl* filer) {
  ZaDxfRawItems items;
  filer->rdRawItems(items);
  return items.empty() ? std::string() : items.front().value;
}

std::string trimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

constexpr std::uint64_t kLastHandle = ~std::uint64_t(0);
/// Far more handles than the objects of a new drawing take.
constexpr std::uint64_t kNewDrawingHandles = 0x10000;

bool isRecordSection(const std::string& name) {
  return name == L::kTables || name == L::kBlocks || name == L::kEntities || name == L::kObjects;
}

}  // namespace zadxf_loader

using namespace zadxf_loader;

void ZaDbDxfLoader::setFiler(ZaDbCommonDxfFilerImpl* filer) {
  m_resolvers = nullptr;
  m_meterPos = 0;
  m_meterStep = 1;
  if (m_filer.get()) m_filer->setController(nullptr);
  m_filer = filer;
  if (filer) filer->setController(this);
}

void ZaDbDxfLoader::addResolver(DxfLoadResolver* resolver) {
  if (!resolver) return;
  resolver->m_filer = m_filer.get();
  resolver->m_next = m_resolvers;
  m_resolvers = resolver;
}

void ZaDbDxfLoader::processResolvers() {
  while (m_resolvers.get()) {
    ZaSmartPtr<DxfLoadResolver> head = m_resolvers;
    head->resolve();
    m_resolvers = head->m_next;
    head->m_next = nullptr;
  }
}

// The meter counts 100 steps over the stream's length.
void ZaDbDxfLoader::meterStart() {
  m_meterPos = 0;
  std::uint64_t length = stream()->length();
  m_meterStep = length < 100 ? 1 : length / 100;
  if (ZaDbHostAppProgressMeter* meter = progressMeter()) {
    meter->start(ZaString(L"Loading .dxf file..."));
    meter->setLimit(100);
  }
}

void ZaDbDxfLoader::meterStep() {
  ZaDbHostAppProgressMeter* meter = progressMeter();
  if (!meter) return;
  std::uint64_t reached = std::uint64_t(m_filer->tell()) / m_meterStep;
  for (; m_meterPos < 100 && std::uint64_t(m_meterPos) < reached; ++m_meterPos) meter->meterProgress();
}

void ZaDbDxfLoader::warnAt(const char* what) {
  std::string text = std::string(what) + " (line/offset " +
                     std::to_string(m_filer->currentLine() ? m_filer->currentLine() : std::uint64_t(m_filer->tell())) +
                     ")";
  warning(ZaString(text.c_str()));
}

ZaDbDxfLoader::FileInfo ZaDbDxfLoader::getFileInfo() {
  FileInfo info;
  ZaDbCommonDxfFilerImpl* f = m_filer.get();
  for (;;) {
    int code = f->nextItem();
    if (code == 0) {
      if (!sameNoCase(itemText(f), L::kSection) || f->nextItem() != 2 || !sameNoCase(itemText(f), L::kHeader))
        return info;
    } else if (code == 9) {
      std::string name = trimmedRight(itemText(f));
      f->nextItem();
      if (sameNoCase(name, L::kVersionVar)) {
        info.version = ZaDb::DwgVersionFromStr(itemText(f).c_str());
        info.versionRead = true;
      }
      if (sameNoCase(name, L::kHandleSeedVar)) info.handseed = f->rdHandle();
      if (sameNoCase(name, L::kCodePageVar)) info.codePage = itemText(f);
      if (sameNoCase(name, L::kMaintVersionVar)) info.maint = ZaDb::MaintReleaseVer(zadxf::parseInt64(itemText(f).c_str()));
    }
  }
}

ZaDb::DwgVersion ZaDbDxfLoader::versionByContent() {
  // Files written by other programs often carry no header at all. The scan
  // ends with the input or at a fault, which the load reports in its place.
  try {
    for (;;)
      if (m_filer->nextItem() == 100) return ZaDb::kDHL_1015;
  } catch (const ZaError&) {
  }
  return ZaDb::kDHL_1009;
}

void ZaDbDxfLoader::applyFileInfo(const FileInfo& info) {
  if (info.version == ZaDb::kDHL_Unknown) throw ZaError(eInvalidFileVersion);
  setDwgVer(info.version, info.maint);
  ZaCodePageId cp = CP_UNDEFINED;
  if (!info.codePage.empty() && ZaCharMapper::codepageDescToId(ZaString(info.codePage.c_str()), cp) == eOk)
    m_filer->setDrawingCodePage(cp);
  ZaDbDatabase* db = database();
  if (!db) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->setOriginalFileVersion(info.version, info.maint);
  // A file without a code page is read, and written again, in the one the
  // filer assumes; its variable (when there is one) overrides this.
  impl->setDWGCODEPAGE(std::int32_t(m_filer->filerCodePage()));
  // New handles (for records that have none) then never meet the file's.
  if (!info.handseed.isNull()) impl->raiseHandleSeed(info.handseed);
}

void ZaDbDxfLoader::endDbLoading() {
  if (!m_filer.get() || !stream()) throw ZaError(eNotApplicable);
  ZaDbDatabaseImpl* impl = database() ? ZaDbDatabaseImpl::getImpl(database()) : nullptr;
  std::optional<ZaDbDxfInEvent> events;
  if (m_firesEvents) events.emplace(database());
  if (impl) impl->setDatabaseLoading(true);
  try {
    loadDrawing();
  } catch (...) {
    if (impl) impl->setDatabaseLoading(false);
    throw;
  }
  if (impl) impl->setDatabaseLoading(false);
  if (events) events->finalize();
}

void ZaDbDxfLoader::loadDrawing() {
  meterStart();
  m_startsEmpty = database() && database()->getBlockTableId().isNull();
  try {
    loadSections();
  } catch (...) {
    if (progressMeter()) progressMeter()->stop();
    throw;
  }
  requireHandleRoom();
  processResolvers();
  completeDatabase();
  zadbComposeForLoad(database(), getDwgVer(nullptr));
  // Complex entities of a DXF file stay as read (completing one would give a
  // polyline of one vertex a second).
  zadbComposeLoadedEntities(*this, ZaDb::kDxf, m_loaded, false);
  if (m_initsVersionVariables && database()) {
    ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
    const ZaDb::DwgVersion version = database()->originalFileVersion(&maint);
    InitVarsSpecifics(database(), version, maint, true);
  }
  zadbConvertAfterLoad(database(), ZaDb::kDxf);
  if (progressMeter()) progressMeter()->stop();
}

void ZaDbDxfLoader::loadSections() {
  std::int64_t start = m_filer->tell();
  std::uint64_t line = m_filer->currentLine();
  FileInfo info;
  try {
    info = getFileInfo();
  } catch (const ZaError& e) {
    // A file that ends inside the header still has its version read so far.
    if (e.code() != eEndOfFile) throw;
  }
  if (!info.versionRead) info.version = versionByContent();
  m_filer->seek(start, ZaDb::kSeekFromStart);
  m_filer->setCurrentLine(line);
  applyFileInfo(info);
  if (m_startsEmpty && info.version <= ZaDb::kDHL_1009) initializeDatabase();
  scanAppIdHandles();
  m_filer->seek(start, ZaDb::kSeekFromStart);
  m_filer->setCurrentLine(line);
  try {
    loadContents();
  } catch (const ZaError& e) {
    if (e.code() != eEndOfFile) throw;
    warnAt("Unexpected end of file; the records read so far are kept");
  }
}

/// Files of R12 and older hold no objects: the drawing starts as a new one
/// (tables, standard records, dictionaries, the model and paper layouts),
/// which the file's header and records then fill.
void ZaDbDxfLoader::initializeDatabase() {
  ZaDbDatabase* db = database();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // The objects made here take handles from the file's seed on, which its
  // records do not use; the code page stays the file's.
  const std::int32_t codePage = impl->getDWGCODEPAGE();
  // The initialisation ends by turning undo recording on; a read leaves it
  // as it was.
  const std::uint64_t first = std::uint64_t(db->handseed());
  requireHandleRoom();
  db->disableUndoRecording(true);
  db->initialize(ZaDb::kEnglish);
  impl->setDWGCODEPAGE(codePage);
  for (std::uint64_t h = first; h < std::uint64_t(db->handseed()); ++h)
    if (!db->getZaDbObjectId(ZaDbHandle(h)).isNull()) m_madeHandles.insert(h);
}

// The objects made together (a new drawing's, the resolvers' and the
// completion's) take the handles above the highest in turn; past the last
// handle the next would wrap to the seed and meet the file's records.
void ZaDbDxfLoader::requireHandleRoom() {
  ZaDbDatabase* db = database();
  if (db && kLastHandle - std::uint64_t(db->handseed()) < kNewDrawingHandles) throw ZaError(eBadDxfFile);
}

/// A record of a file without a handle seed may claim the handle of an
/// object the read made: the object moves to a new handle.
void ZaDbDxfLoader::freeMadeHandle(const ZaDbHandle& handle) {
  if (!m_madeHandles.erase(std::uint64_t(handle))) return;
  ZaDbDatabase* db = database();
  const ZaDbHandle fresh = freeHandle(db);
  db->getZaDbObjectId(fresh, true);
  zadbSwapHandles(ZaDbDatabaseImpl::getImpl(db)->handleTree(), handle, fresh);
}

bool ZaDbDxfLoader::findSectionStart(std::string& name) {
  for (;;) {
    if (m_filer->nextItem() != 0) continue;
    std::string record = itemText(m_filer.get());
    if (sameNoCase(record, L::kEndOfFile)) return false;
    if (!sameNoCase(record, L::kSection)) continue;
    if (m_filer->nextItem() != 2) throw ZaError(eBadDxfSequence);
    name = itemText(m_filer.get());
    return true;
  }
}

void ZaDbDxfLoader::loadContents() {
  std::string name;
  while (findSectionStart(name)) {
    m_contents.sections.push_back({});
    ZaDbDxfContents::Section& section = m_contents.sections.back();
    section.name = name;
    if (name == L::kHeader)
      loadHeader(section);
    else if (isRecordSection(name))
      loadRecords(section);
    else
      loadRawSection(section);
  }
}

bool ZaDbDxfLoader::atSectionEnd() {
  if (m_filer->currentGroupCode() != 0) return false;
  m_filer->nextItem();
  std::string record = itemText(m_filer.get());
  if (sameNoCase(record, L::kEndSection)) return true;
  if (sameNoCase(record, L::kSection) || sameNoCase(record, L::kEndOfFile)) {
    warnAt("Section without ENDSEC");
    m_filer->pushBackItem();
    return true;
  }
  m_filer->pushBackItem();
  return false;
}

void ZaDbDxfLoader::loadHeader(ZaDbDxfContents::Section& section) {
  section.keptRaw = false;
  std::vector<ZaDbDxfContents::HeaderVar>& vars = m_contents.header;
  while (!atSectionEnd()) {
    int code = m_filer->nextItem();
    if (code == 9) {
      vars.push_back({itemText(m_filer.get()), {}});
    } else if (vars.empty()) {
      warnAt("Header value without a variable name skipped");
    } else {
      m_filer->rdRawItems(vars.back().items);
    }
  }
  if (m_sink)
    for (const ZaDbDxfContents::HeaderVar& var : vars) m_sink->headerVariable(var.name, var.items);
  zadbDxfApplyHeader(*this);
}

void ZaDbDxfLoader::loadRawSection(ZaDbDxfContents::Section& section) {
  section.keptRaw = true;
  while (!atSectionEnd()) {
    m_filer->nextItem();
    m_filer->rdRawItems(section.items);
  }
  // The classes join the drawing's class list, which the writer writes,
  // and their records are made through them from here on.
  if (section.name == L::kClasses) mapFileClasses(section.items);
  if (section.name == L::kThumbnailSection) {
    m_contents.thumbnail = zadbDxfThumbnailOf(section.items);
    if (database()) ZaDbDatabaseImpl::getImpl(database())->thumbnail() = m_contents.thumbnail;
  }
  if (section.name == L::kDataStorageSection) loadDataStorage(section);
}

void ZaDbDxfLoader::loadDataStorage(const ZaDbDxfContents::Section& section) {
  try {
    m_contents.dataStorage = zadbDxfReadDataStorage(section.items).records;
    m_contents.dataStorageRead = true;
  } catch (const ZaError&) {
    // The drawing does not depend on it: the section is kept as read.
    m_contents.dataStorage.clear();
    warnAt("Data-storage section could not be read; it is kept as read");
  }
}

ZaThumbnailImage zadbDxfThumbnailOf(const ZaDxfRawItems& items) {
  static const std::uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> chunk;
  for (const ZaDxfRawItem& item : items) {
    if (item.code != 310) continue;
    zadxf::hexDecode(item.value, chunk);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  ZaThumbnailImage image;
  const bool png = bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin());
  (png ? image.png : image.bmp) = std::move(bytes);
  return image;
}

void ZaDbDxfLoader::loadRecords(ZaDbDxfContents::Section& section) {
  // A block, table or chain left open by the section before ends here.
  endChain();
  m_table = m_tableFrame = m_block = ZaDbObjectId();
  while (!atSectionEnd()) {
    if (m_filer->nextItem() != 0) {
      warnAt("Group code between records skipped");
      continue;
    }
    loadRecord(section, ZaString(itemText(m_filer.get()).c_str()));
    meterStep();
  }
  endChain();
}

void ZaDbDxfLoader::loadRecord(ZaDbDxfContents::Section& section, const ZaString&) {
  ZaSmartPtr<ZaDbDxfStandIn> record(new ZaDbDxfStandIn, kZaRxObjAttach);
  record->setRecordName(itemText(m_filer.get()));
  ZaResult result = record->dxfIn(m_filer.get());
  if (result != eOk) throw ZaError(result);
  bool listed = true;
  ZaDbObjectId id = placeRecord(section.name, *record, listed);
  if (id.isNull()) return;  // framing that the writer makes again
  if (listed) section.records.push_back(id);
  m_loaded.push_back(id);
  if (m_sink) m_sink->recordLoaded(section.name, id);
}

ZaDbHandle ZaDbDxfLoader::freeHandle(ZaDbDatabase* db) {
  // Records of the file, and references to records, may use handles at or
  // above the seed: the new handle is the first the database has no id
  // for, and the seed moves there.
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbHandle handle = db->handseed();
  while (!handle.isNull() && std::uint64_t(handle) != kLastHandle && !db->getZaDbObjectId(handle).isNull())
    handle = ZaDbHandle(std::uint64_t(handle) + 1);
  // The last handle would leave no next one; a drawing that has used up
  // its handles cannot take another record.
  if (handle.isNull() || std::uint64_t(handle) == kLastHandle) throw ZaError(eBadDxfFile);
  impl->raiseHandleSeed(handle);
  return handle;
}

ZaDbObjectId ZaDbDxfLoader::bindRecord(ZaDbObject* record, ZaDbHandle handle, const ZaDbHandle& owner) {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  if (!handle.isNull()) freeMadeHandle(handle);
  ZaDbObjectId existing = handle.isNull() ? ZaDbObjectId() : db->getZaDbObjectId(handle);
  if (!existing.isNull() && existing->getObject()) {
    warnAt("Duplicate handle; the record gets a new one");
    handle = ZaDbHandle();
  }
  // The last handle would leave no next one: new handles would wrap to 0
  // and then land on records already read.
  if (std::uint64_t(handle) == kLastHandle) {
    warnAt("Handle out of range; the record gets a new one");
    handle = ZaDbHandle();
  }
  if (handle.isNull()) handle = freeHandle(db);
  if (handle.isNull() || std::uint64_t(handle) == kLastHandle) throw ZaError(eBadDxfFile);
  zaDbMakeDBR(db, record, handle);
  ZaDbObjectId id = db->getZaDbObjectId(handle);
  if (std::uint64_t(owner) == kLastHandle) {
    // As for a record: a stub at the last handle leaves no handle above it.
    warnAt("Owner handle out of range; the record keeps no owner");
  } else if (!owner.isNull() && owner != handle) {
    id->setOwner(db->getZaDbObjectId(owner, true));
  }
  return id;
}
