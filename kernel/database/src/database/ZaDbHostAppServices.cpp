#include "database/database/ZaDbHostAppServices.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>

#include "runtime/io/RxSystemServices.h"
#include "filing/ZaDbCodePage.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaFilePath.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaRxEvent.h"
#include "database/fonts/ZaFontMapper.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbHostAppServices, ZaDbBaseHostAppServices)

namespace zadb_hostfind {

constexpr std::uint32_t kThumbSizes[9] = {64, 128, 256, 512, 1024, 1440, 1600, 1920, 2560};

bool readable(const ZaString& path) {
  ZaRxSystemServices* services = zaSystemServices();
  return services && !path.isEmpty() && services->accessFile(path, int(Zav::kFileRead));
}

// The folder part of `path` up to and including its last slash; empty when
// it has none.
ZaString folderOf(ZaString path) {
  path.replace(L'\\', L'/');
  return path.left(path.reverseFind(L'/') + 1);
}

// `folder` joined with `name`, with "/./" and "/../" folded; empty when the
// result would leave the folder.
ZaString within(const ZaString& folder, const ZaString& name) {
  if (folder.isEmpty() || (!name.isEmpty() && name.getAt(0) == L'/')) return ZaString();
  ZaString base = folder;
  if (!Zav::adjustPath(base)) return ZaString();
  ZaString joined = folder + name;
  if (!Zav::adjustPath(joined) || joined.left(base.getLength()) != base) return ZaString();
  return joined;
}

bool tryIn(const ZaString& folder, const ZaString& name, ZaString& found) {
  ZaString candidate = within(folder, name);
  if (!readable(candidate)) return false;
  found = candidate;
  return true;
}

ZaString resolveProgramFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&resolveProgramFolder), &info) || !info.dli_fname) return ZaString();
  char* absolute = ::realpath(info.dli_fname, nullptr);
  if (!absolute) return ZaString();
  ZaString folder = folderOf(ZaString(absolute));
  std::free(absolute);
  return folder;
}

// The program does not move while it runs: resolving its path asks the disk
// once per path component, so it is done once, not per file search.
const ZaString& programFolder() {
  static const ZaString folder = resolveProgramFolder();
  return folder;
}

bool usesDatabaseFolderOnly(int hint) { return hint == 0 || hint == 4 || hint == 5 || (hint >= 9 && hint <= 11); }
bool isFontHint(int hint) { return hint == 1 || hint == 2 || hint == 3 || hint == 6; }

// Steps of the database-folder hints: the full and the bare name in the
// drawing's folder, each also with ".dwg" for referenced drawings.
bool findInDatabaseFolder(const ZaString& dbFolder, const ZaString& full, const ZaString& bare, int hint,
                          ZaString& found) {
  for (const ZaString* name : {&full, &bare}) {
    if (tryIn(dbFolder, *name, found)) return true;
    if (hint == 5 && tryIn(dbFolder, *name + L".dwg", found)) return true;
  }
  return false;
}

// The folders of "ZEVU", then (not for TrueType) the drawing's folder;
// `bare` gets the extension of a font file that has none.
bool findFont(ZaDbHostAppServices& host, const ZaString& dbFolder, ZaString& bare, int hint, ZaString& found) {
  ZaString ext = bare.right(4);
  ext.makeUpper();
  if (ext != L".SHX" && ext != L".PAT" && ext != L".LIN") {
    if (ext == L".TTF" || ext == L".TTC" || ext == L".OTF")
      hint = 3;
    else
      bare += L".shx";
  }
  ZaString list;
  if (host.getEnv(L"ZEVU", list) == eOk && !list.isEmpty()) {
    int start = 0;
    for (int colon = 0; colon >= 0; start = colon + 1) {
      colon = list.find(L':', start);
      ZaString folder = colon < 0 ? list.mid(start) : list.mid(start, colon - start);
      if (folder.isEmpty() || folder.getAt(folder.getLength() - 1) != L'/') folder += L"/";
      if (tryIn(folder, bare, found)) return true;
    }
  }
  return hint != 3 && !dbFolder.isEmpty() && tryIn(dbFolder, bare, found);
}

ZaString bareNameOf(const ZaString& name) { return name.mid(name.reverseFind(L'/') + 1); }

}  // namespace zadb_hostfind

ZaString ZaDbHostAppServices::findFile(const ZaString& fileName, ZaRxObject* pDb, FindFileHint hintValue) {
  using namespace zadb_hostfind;
  const int hint = int(hintValue);
  ZaDbDatabase* db = pDb ? ZaDbDatabase::cast(pDb) : nullptr;
  ZaString name = fileName;
  name.replace(L'\\', L'/');
  if (name.getLength() < 4 || name.getAt(name.getLength() - 4) != L'.') {
    if (hint == 3) name += L".ttf";
    if (hint == 2) name += L".shx";
  }
  if (name.getLength() > 1 && name.getAt(1) == L':') name = name.mid(2);
  if (readable(name)) return name;
  const ZaString full = name;
  ZaString bare = bareNameOf(name);
  if (readable(bare)) return bare;
  // A drawing named without a folder lies in the current one.
  const ZaString dbName = db ? db->getFilename() : ZaString();
  const ZaString dbFolder = dbName.isEmpty() || !folderOf(dbName).isEmpty() ? folderOf(dbName) : ZaString(L"./");
  ZaString found;
  if (usesDatabaseFolderOnly(hint) && db) {
    findInDatabaseFolder(dbFolder, full, bare, hint, found);
    return found;
  }
  if (isFontHint(hint) && findFont(*this, dbFolder, bare, hint, found)) return found;
  tryIn(programFolder(), bare, found);
  return found;
}

const ZaString ZaDbHostAppServices::program() { return zadbGetLibraryInfo()->getLibName(); }
const ZaString ZaDbHostAppServices::product() { return program(); }
const ZaString ZaDbHostAppServices::companyName() { return zadbGetLibraryInfo()->getCompanyName(); }
ZaString ZaDbHostAppServices::getAlternateFontName() const { return getFONTALT(); }
ZaString ZaDbHostAppServices::getFontMapFileName() const { return ZaString(); }

ZaString ZaDbHostAppServices::getPreferableFont(const ZaString& fontName, ZaFontType fontType) {
  if (fontType == kFontTypeShape) return ZaString();
  return ZaFontMapper::getName(fontName, *this, true);
}

ZaString ZaDbHostAppServices::getSubstituteFont(const ZaString& fontName, ZaFontType fontType) {
  if (fontType == kFontTypeShape || fontType == kFontTypeBig) return ZaString();
  if (fontType == kFontTypeShx && (fontName.iCompare(L"gdt") == 0 || fontName.iCompare(L"gdt.shx") == 0))
    return ZaString();
  return getAlternateFontName();
}

ZaString ZaDbHostAppServices::fileDialog(int, const ZaString&, const ZaString&, const ZaString&, const ZaString&) {
  return ZaString(L"*unsupported*");
}

ZaRxClass* ZaDbHostAppServices::databaseClass() const { return ZaDbDatabase::desc(); }

// The process's event source hears of the new database once it is set up.
ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::createDatabase(bool defaultContents,
                                                             ZaDb::MeasurementValue measurement) {
  ZaRxClass* cls = databaseClass();
  ZaSmartPtr<ZaDbDatabase> db = cls ? ZaDbDatabase::cast(cls->create().get()) : ZaSmartPtr<ZaDbDatabase>();
  if (db.isNull()) throw ZaError(eNotThatKindOfClass);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(this);
  ZaDbDatabaseImpl::getImpl(db.get())->setEducationalStamp(educationalPlotStamp() ? 1u : 0u);
  if (defaultContents) {
    db->initialize(measurement);
  } else {
    ZaDbDatabaseImpl::getImpl(db.get())->setDWGCODEPAGE(std::int32_t(zaDbSystemCodePage()));
  }
  if (ZaSmartPtr<ZaRxEventImpl> events = ZaRxEventImpl::cast(zarxEvent().get()))
    events->fire_databaseConstructed(db.get());
  return db;
}

bool ZaDbHostAppServices::getPassword(const ZaString&, bool, ZaString&) { return false; }

ZaPwdCache* ZaDbHostAppServices::getPasswordCache() {
  std::lock_guard<std::mutex> lock(m_passwordCacheLock);
  if (!m_passwordCache) m_passwordCache = ZaPwdCacheImpl::createObject();
  return m_passwordCache.get();
}

namespace zadb_patternslot {
std::atomic<ZaDbPatternManagerMaker> g_maker{nullptr};
}  // namespace zadb_patternslot

void zadbSetPatternManagerMaker(ZaDbPatternManagerMaker maker) { zadb_patternslot::g_maker.store(maker); }

ZaHatchPatternManager* ZaDbHostAppServices::patternManager() {
  using zadb_patternslot::g_maker;
  std::lock_guard<std::recursive_mutex> lock(m_patternManagerLock);
  if (m_patternManager) return m_patternManager;
  // The hatch library fills the slot when its module starts.
  if (!g_maker.load()) zarxLoadApp(L"KV_DbEntities");
  const ZaDbPatternManagerMaker maker = g_maker.load();
  if (!maker) throw ZaError(ZaString(L"ZaHatchPatternManager class was not found"));
  ZaRxObjectPtr holder;
  ZaHatchPatternManager* made = maker(this, holder);
  m_patternManagerHolder = holder;
  m_patternManager = made;
  return made;
}

void ZaDbHostAppServices::getThumbSize(std::uint32_t& width, std::uint32_t& height) const {
  std::uint32_t index = std::uint32_t(std::int32_t(getTHUMBSIZE()));
  if (index > 8) index = 8;
  width = height = zadb_hostfind::kThumbSizes[index];
}

void ZaDbHostAppServices::warning(ZaResult code, const ZaDbObjectId& id) { warning(nullptr, code, id); }

void ZaDbHostAppServices::warning(const char* warnVisGroup, ZaResult code, const ZaDbObjectId& id) {
  ZaString text = getErrorDescription(code);
  if (!id.isNull()) {
    ZaSmartPtr<ZaDbObject> object;
    const bool opened = id.openObject(object, ZaDb::kForRead, true) == eOk && object;
    text += L"\n";
    text += opened ? zaDbGetObjectName(object.get()) : zaDbGetObjectIdName(id);
  }
  ZaDbBaseHostAppServices::warning(warnVisGroup, text);
}

void ZaDbHostAppServices::warning(const ZaError& error) { warning(nullptr, error); }

void ZaDbHostAppServices::warning(const char* warnVisGroup, const ZaError& error) {
  ZaDbBaseHostAppServices::warning(warnVisGroup, error.description());
}

ZaString ZaDbHostAppServices::fixName(const ZaDbObjectId& recordId) { return zaDbGenerateName(recordId, this); }
