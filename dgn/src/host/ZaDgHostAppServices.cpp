// The DGN host services: library information, messages, fonts, the file
// search and the reading of design files.
#include "dgn/host/ZaDgHostAppServices.h"

#include "dgn/fonts/ZaDgRscFontMap.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/module/ZaDgServices.h"

#include "database/fonts/ZaFontMapper.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/fonts/ZaDbFontServices.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Acts as the host for DGN databases: it creates them, reads design files into them, turns file
// names into readable paths, and supplies version strings, messages and resource fonts. readFile
// checks the path, lets createDatabase build an empty database with this host attached, and then
// loads the file into it. findFile tries one place after another, the hint deciding which, and
// returns an empty string when none holds a readable file. loadRscFont relies on that search,
// while the font map itself is kept by ZaDgRscFontMap and reset from here.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgHostAppServices, ZaDbBaseHostAppServices)

namespace {
constexpr int kDgHostReadAccess = int(0x80000000u);

/// A name has an extension when its fourth character from the end is '.'.
bool zadgHostHasExtension(const ZaString& name) {
  int n = name.getLength();
  return n > 3 && name.c_str()[n - 4] == L'.';
}

// The slash stays on the result, so a name can be appended directly. A path without a slash gives
// an empty folder, and the joined name is then relative.
ZaString zadgHostFolderOf(const ZaString& path) {
  int slash = path.reverseFind(L'/');
  return slash < 0 ? ZaString() : path.left(slash + 1);
}

// The folders "/fonts" and "/fonts/" both give "/fonts/a.shx" for the name "a.shx". The empty test
// must come first, since the other one reads the last character.
ZaString zadgHostJoin(const ZaString& folder, const ZaString& name) {
  ZaString candidate = folder;
  if (candidate.isEmpty() || candidate.c_str()[candidate.getLength() - 1] != L'/') candidate += L"/";
  return candidate + name;
}

// The returned pointer is plain and lives no longer than keep, so the caller has to hold keep for
// as long as it uses the result. A database class without this extension raises an exception
// instead of returning null.
ZaDbBaseDatabasePE* zadgHostDatabasePE(ZaRxObject* db, ZaRxObjectPtr& keep) {
  keep = ZaRxObjectPtr(db->queryX(ZaDbBaseDatabasePE::desc()), kZaRxObjAttach);
  if (keep.isNull()) throw ZaError_NotThatKindOfClass(db->isA(), ZaDbBaseDatabasePE::desc());
  keep.get()->release();  // queryX's reference, held again by keep
  return static_cast<ZaDbBaseDatabasePE*>(keep.get());
}
}  // namespace

ZaString ZaDgLibraryInfo::getLibVersion() const {
  // The text is formatted on the first call and kept. %2.2d pads the second number to two digits,
  // so the result is "26.04".
  if (m_version.isEmpty()) m_version.format(L"%d.%2.2d", 26, 4);
  return m_version;
}

ZaDgLibraryInfo* zadgGetLibraryInfo() {
  // One object, built on the first call and shared by all callers, who must not delete it.
  static ZaDgLibraryInfo info;
  return &info;
}

const ZaString ZaDgHostAppServices::program() { return zadgGetLibraryInfo()->getLibName(); }
const ZaString ZaDgHostAppServices::companyName() { return zadgGetLibraryInfo()->getCompanyName(); }
const ZaString ZaDgHostAppServices::releaseMajorMinorString() { return zadgGetLibraryInfo()->getLibVersion(); }
const ZaString ZaDgHostAppServices::versionString() { return zadgGetLibraryInfo()->getLibVersion(); }

ZaString ZaDgHostAppServices::formatMessage(unsigned int code, va_list* args) {
  ZaString text;
  // Codes up to 949 belong to the system services, 950 to 952 to the table below, and higher ones
  // get the unknown text. Code 951 takes entry 951 - 950 = 1, "Auditing...".
  if (code <= 949) {
    ZaRxSystemServices* services = zarxSystemServices();
    return services ? services->formatMessage(code, args) : text;
  }
  static const wchar_t* const kDgnMessages[] = {L"Saving to %ls ... ", L"Auditing...", L"Loading DGN file..."};
  if (code <= 952) {
    if (args) {
      va_list copy;
      // Formatting consumes an argument list, so it works on a copy and the caller's list stays
      // usable.
      va_copy(copy, *args);
      text.formatV(kDgnMessages[code - 950], copy);
      va_end(copy);
    } else {
      text = kDgnMessages[code - 950];
    }
    return text;
  }
  return text.format(L"Unknown message (code: %d)", int(code));
}

ZaString ZaDgHostAppServices::getPreferableFont(const ZaString& fontName, ZaFontType fontType) {
  if (fontType == kFontTypeShape) return ZaString();
  return ZaFontMapper::getName(fontName, *this, true);
}

bool ZaDgHostAppServices::readable(const ZaString& path) const {
  ZaRxSystemServices* services = zarxSystemServices();
  return services && !path.isEmpty() && services->accessFile(path, kDgHostReadAccess);
}

ZaString ZaDgHostAppServices::searchFontFolders(const ZaString& name) {
  ZaArray<ZaString> folders;
  getMS_FONTPATH(folders);
  if (folders.isEmpty()) return ZaString();
  ZaSmartPtr<ZaDbFontServices> fonts;
  if (ZaRxDictionary* registry = zarxSysRegistry()) fonts = registry->getAt(strFONTSERV);
  for (const ZaString& folder : folders) {
    // The font service is asked before the folder itself, and the folder is tried only when the
    // service gives nothing. Without configured folders the function has already returned, and the
    // service is not asked.
    ZaString candidate = fonts.isNull() ? ZaString() : fonts->iFindFile(name, this);
    if (candidate.isEmpty()) candidate = folder + L"/" + name;
    if (readable(candidate)) return candidate;
  }
  return ZaString();
}

ZaString ZaDgHostAppServices::searchBesideDatabase(ZaRxObject* db, const ZaString& name, const ZaString& fullPath,
                                                   FindFileHint hint) {
  ZaRxObjectPtr keep;
  ZaString file = zadgHostDatabasePE(db, keep)->getFilename(db);
  file.replace(L'\\', L'/');
  ZaString folder = zadgHostFolderOf(file);
  // The bare name is tried before the path as given. With the database in "/proj/" and the
  // reference "refs/site", the candidates are "/proj/site", "/proj/site.dgn", "/proj/refs/site"
  // and "/proj/refs/site.dgn"; the ".dgn" ones apply to reference drawings.
  for (const ZaString& base : {name, fullPath}) {
    if (readable(folder + base)) return folder + base;
    if (hint == kXRefDrawing && readable(folder + base + L".dgn")) return folder + base + L".dgn";
  }
  return ZaString();
}

ZaString ZaDgHostAppServices::findFile(const ZaString& fileName, ZaRxObject* pDb, FindFileHint hint) {
  if (fileName.isEmpty()) return ZaString();
  ZaRxObject* db = nullptr;
  // Only a DGN database refers files; any other object is ignored.
  if (pDb && pDb->isA() && pDb->isA()->name() == ZaString(L"ZaDgDatabase")) db = pDb;
  ZaString path = fileName;
  path.replace(L'\\', L'/');
  // The extension is added before any search, so all later steps look for the same name: "simplex"
  // with kFontFile becomes "simplex.shx".
  if (!zadgHostHasExtension(path)) {
    if (hint == kTrueTypeFontFile) path += L".ttf";
    if (hint == kFontFile || hint == kCompiledShapeFile) path += L".shx";
  }
  // A drive letter is dropped, so "C:/fonts/a.shx" is looked up as "/fonts/a.shx".
  if (path.getLength() > 1 && path.c_str()[1] == L':') path = path.mid(2);
  if (readable(path)) return path;
  ZaString fullPath = path;
  int slash = path.reverseFind(L'/');
  ZaString name = slash < 0 ? path : path.mid(slash + 1);
  if (readable(name)) return name;
  // For images and reference drawings of a database the search ends here; the ZAV_DG folders are
  // not tried for them.
  if (db && (hint == kEmbeddedImageFile || hint == kXRefDrawing)) return searchBesideDatabase(db, name, fullPath, hint);
  ZaString folders;
  // ZAV_DG holds folders separated by colons. For "/a:/b" the loop tests "/a", moves past the
  // colon, then tests "/b", and finding no further colon it stops after that last piece.
  if (getEnv(L"ZAV_DG", folders) == eOk) {
    int start = 0;
    for (;;) {
      int colon = folders.find(L':', start);
      ZaString piece = colon < 0 ? folders.mid(start) : folders.mid(start, colon - start);
      if (readable(zadgHostJoin(piece, name))) return zadgHostJoin(piece, name);
      if (colon < 0) break;
      start = colon + 1;
    }
  }
  if (hint == kTrueTypeFontFile) return searchFontFolders(name);
  if (db) {
    ZaRxObjectPtr keep;
    ZaString candidate = zadgHostFolderOf(zadgHostDatabasePE(db, keep)->getFilename(db)) + name;
    if (readable(candidate)) return candidate;
  }
  if (hint == kFontFile && name.getLength() > 3) {
    ZaString tail = name.right(4);
    if (tail.makeUpper() == ZaString(L".SHX")) return searchFontFolders(name);
  }
  return ZaString();
}

void ZaDgHostAppServices::reloadRscFonts() {
  // The old map is dropped first, so the fonts are read again from the start. cleanupRscFontMap
  // begins the same way but brings back just the default font.
  ZaDgRscFontMap::uninit();
  ZaDgRscFontMap::init(this);
}

void ZaDgHostAppServices::cleanupRscFontMap() {
  ZaDgRscFontMap::uninit();
  ZaDgRscFontMap::initDefaultFont(this);
}

void ZaDgHostAppServices::loadRscFont(const ZaString& fileName) {
  // The default hint adds no extension, so the caller must give the full file name. A file that is
  // not found is passed over without an error.
  const ZaString path = findFile(fileName, nullptr, kDefault);
  if (!path.isEmpty()) ZaDgRscFontMap::readRscFont(path, this);
}

ZaRxClass* ZaDgHostAppServices::databaseClass() const { return ZaDgDatabase::desc(); }

ZaSmartPtr<ZaDgDatabase> ZaDgHostAppServices::createDatabase(DatabaseDefaultContent content) {
  ZaRxClass* cls = databaseClass();
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = cls->create();
  ZaDgDatabasePtr database = ZaDgDatabase::cast(made.get());
  // databaseClass decides what is created, so the object is checked here: a class that yields
  // something other than a ZaDgDatabase raises an exception.
  if (database.isNull()) throw ZaError_NotThatKindOfClass(made.isNull() ? cls : made->isA(), ZaDgDatabase::desc());
  database->setAppServices(this);
  if (content > kNoDefaultContent) {
    database->initialize(true);
    database->dbImpl()->setWorkingUnit(ZaDgModel::kWuMasterUnit);
  }
  if (ZaDgRscFontMap::needToInitialize(this)) ZaDgRscFontMap::init(this);
  ZaDgColorTableImpl::setDefaultPalette(this);
  // Listeners are told last, when the host, the font map and the palette are already in place for
  // the new database.
  if (ZaSmartPtr<ZaDgRxEventImpl> events = zadgRxEventImpl()) events->fire_databaseConstructed(database.get());
  return database;
}

ZaRxObjectPtr ZaDgHostAppServices::readFile(const ZaString& fileName, int shareMode, bool partialLoad) {
  // The check comes before the database is created, so a missing file costs no set-up and fires no
  // construction event.
  if (!readable(fileName)) throw ZaError_FileNotFound(fileName);
  // No default content is asked for, because the file supplies it.
  ZaDgDatabasePtr database = createDatabase(kNoDefaultContent);
  database->setMultiThreadedMode((getMtMode() & 1) ? 1 : 0);
  database->readFile(fileName, shareMode, partialLoad);
  return ZaRxObjectPtr(database.get());
}
