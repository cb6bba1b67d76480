// Text-style font loading of the font services: the search order for a
// style's main font and big font (font cache, the host's preferable font,
// the file name, the typeface, the host's substitute, built-in fonts), the
// resolved font paths and the once-per-name substitution warnings.
#include <set>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "database/fonts/ZaDbFontServices.h"
#include "database/fonts/ZaFontTable.h"
#include "database/fonts/ZaShxBigFont.h"
#include "database/fonts/ZaShxFont.h"

namespace {

/// A set of names with a lock: `find` answers whether a name was seen and
/// records it when not.
class MtStringCache {
 public:
  bool find(const ZaString& name) {
    ZaMutexAutoLock lock(m_lock);
    // The insertion tests and records in one step under the lock, so of two threads bringing the
    // same new name just one is told that it is new.
    return !m_names.insert(name).second;
  }
  void clear() {
    ZaMutexAutoLock lock(m_lock);
    m_names.clear();
  }

 private:
  ZaMutex m_lock;
  std::set<ZaString> m_names;
};

// Shared by the substitution warnings and the built-in font warning, so a name reported by one is
// not reported again by the other until the cache is cleared.
MtStringCache s_warnedCases;

// The built-in "ltypeshp" shapes: 7 × {code i16, offset i32}, then 83
// bytes of definitions (name, 0, program).
const unsigned char kLtypeShpBlock[125] = {
    32, 0, 0, 0, 0, 0, 130, 0, 10, 0, 0, 0, 131, 0, 23, 0, 0, 0, 132, 0, 30, 0, 0, 0, 133, 0, 40, 0, 0, 0,
    134, 0, 50, 0, 0, 0, 135, 0, 60, 0, 0, 0,
    // 32: (no name)
    0, 0x02, 0x08, 0x00, 0xDE, 0x0E, 0x08, 0x1E, 0x22, 0x00,
    // 130: TRACK1
    'T', 'R', 'A', 'C', 'K', '1', 0, 0x14, 0x02, 0x1C, 0x01, 0x1C, 0x00,
    // 131: ZIG
    'Z', 'I', 'G', 0, 0x12, 0x1E, 0x00,
    // 132: BOX
    'B', 'O', 'X', 0, 0x14, 0x20, 0x2C, 0x28, 0x14, 0x00,
    // 133: CIRC1
    'C', 'I', 'R', 'C', '1', 0, 0x0A, 0x01, 0xC0, 0x00,
    // 134: BAT
    'B', 'A', 'T', 0, 0x25, 0x0A, 0x02, 0xC4, 0x2B, 0x00,
    // 135: AMZIGZAG
    'A', 'M', 'Z', 'I', 'G', 'Z', 'A', 'G', 0, 0x09, 0x6C, 0x00, 0x0F, 0x38, 0x1E, 0x90, 0x0F, 0x38, 0x6B, 0x00,
    0x00, 0x00, 0x00};

ZaSmartPtr<ZaFont> ltypeShpFont() {
  // A null class description means that the shape font class is not registered yet, so no object
  // of it can be created.
  if (ZaShxFont::desc() == nullptr) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaShxFont> font = ZaShxFont::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream =
      ZaFlatMemStream::createNew(const_cast<unsigned char*>(kLtypeShpBlock), sizeof kLtypeShpBlock, 0);
  // The counts must fit the block: 7 index entries of 6 bytes are 42, and 83 bytes of definitions
  // bring it to the array's 125. Adding a shape means changing the array size and both numbers.
  font->loadFromInitFile(stream.get(), 7, 83, 1, 0, 2, ZaFont::kShapeFile);
  return ZaSmartPtr<ZaFont>(font.get());
}

ZaShxFont* asShx(ZaFont* font) { return dynamic_cast<ZaShxFont*>(font); }
bool isBigFont(ZaFont* font) { return font && (font->getFlags() & ZaFont::kBigFont) != 0; }

void nameFont(ZaFont* font, const ZaString& name) {
  // TrueType fonts carry the name they were opened with; only shape fonts take one.
  if (ZaShxFont* shx = asShx(font)) shx->setFileName(name);
}

bool hasEnding(const ZaString& name, const wchar_t* ending) {
  // `ending` must be exactly four characters long, dot included, because four characters of the
  // name are compared. Case does not matter.
  return name.getLength() >= 4 && name.right(4).iCompare(ending) == 0;
}

bool isGdtName(const ZaString& name, bool withAm) {
  for (const wchar_t* gdt : {L"gdt", L"gdt.shx", L"amgdt", L"amgdt.shx"}) {
    // The two names beginning with "a" count only when `withAm` is set, so "amgdt" passes in
    // useBuiltinAndWarn() but not in a load without a database.
    if (!withAm && gdt[0] == L'a') continue;
    if (name.iCompare(gdt) == 0) return true;
  }
  return false;
}

ZaDbBaseHostAppServices* hostOf(ZaRxObject* db) {
  ZaSmartPtr<ZaDbBaseDatabasePE> pe(db);  // throws ZaError_NotThatKindOfClass
  return pe->appServices(db);
}

ZaString trimmedLeft(ZaString s) { return s.trimLeft(); }

// One host search that skips empty names.
ZaString findFile(ZaDbBaseHostAppServices* host, const ZaString& name, ZaRxObject* db, FindFileHint hint) {
  return (host && !name.isEmpty()) ? host->findFile(name, db, hint) : ZaString();
}

ZaString preferable(ZaDbBaseHostAppServices* host, const ZaString& name, ZaFontType kind) {
  return (host && !name.isEmpty()) ? host->getPreferableFont(name, kind) : ZaString();
}

// Unlike the two helpers above, it passes an empty name on, so the host can still offer a general
// substitute.
ZaString substitute(ZaDbBaseHostAppServices* host, const ZaString& name, ZaFontType kind) {
  return host ? host->getSubstituteFont(name, kind) : ZaString();
}
}  // namespace

void checkWarnSubstitutedFont(ZaDbBaseHostAppServices* host, const ZaString& name, const ZaString& substitute,
                              const ZaString& path) {
  // The cache lookup must stay last, since it records the name. Placed earlier, it would mark
  // names as reported although no host was there to receive the warning.
  if (name.isEmpty() || !host || s_warnedCases.find(name)) return;
  host->warning("FNTSUBST", zadbHostMessage(host, 906, name.c_str(), substitute.c_str()));
  host->warning("FNTSUBST", zadbHostMessage(host, 907, path.c_str()));
}

void zadbrSubstitutedFontWarnCacheClear() { s_warnedCases.clear(); }

namespace {
/// The state of one style load: the fonts found so far and the name the
/// main font is known by.
struct StyleLoader {
  ZaDbFontServices& services;
  // The reference is const, yet the load records its results through it: file paths, the loaded
  // flags and finally the fonts.
  const ZaGiTextStyle& style;
  ZaRxObject* db;
  ZaFontTable& table;
  // Null in a load without a database; the search helpers then answer with empty strings.
  ZaDbBaseHostAppServices* host;
  // The table key of the main font, made from the style's descriptor before the search. It stays
  // the same when a substitute is found, so the next load of this style hits the table at once.
  ZaString key;
  // Starts as the style's file name and is replaced by the name that led to the font, which
  // finish() then gives to a shape font.
  ZaString name;
  ZaSmartPtr<ZaFont> font;
  ZaSmartPtr<ZaFont> big;

  const ZaTtfDescriptor& descriptor() const { return style.ttfdescriptor(); }
  const ZaString& typeface() const { return descriptor().typeface(); }
  const ZaString& fileName() const { return descriptor().fileName(); }

  // Last resort for a file that exists but did not open as an ordinary font. It needs the user
  // setting and a successful useFontResourse(), which also fills the descriptor for the table.
  ZaSmartPtr<ZaFont> notInstalled(const ZaString& path) {
    if (path.isEmpty() || !services.useNotInstalledFonts()) return {};
    ZaTtfDescriptor d;
    return services.useFontResourse(path, d) ? table._getFont(d, path) : ZaSmartPtr<ZaFont>();
  }
  void cacheMain() { table.addFont(key, font, style.getFontFilePath(db)); }
  bool isBuiltin(ZaFont* f) {
    // Compares objects, not names. These three are shared between styles, so renaming one for a
    // single style would rename it for the others.
    return f == table.defaultFont().get() || f == table.defaultGdtFont().get() || f == table.defaultShapeFont().get();
  }
  // The shared built-in fonts keep their own names.
  void nameLoaded(ZaFont* f, const ZaString& fontName) {
    if (!isBuiltin(f)) nameFont(f, fontName);
  }
  void builtin(bool gdt) {
    font = gdt ? table.defaultGdtFont() : table.defaultFont();
    nameFont(font, gdt ? ZaString(L"buildin_gdt") : ZaString(L"buildin_simple"));
  }

  void loadWithoutDatabase(ZaSmartPtr<ZaFont> cached, const ZaString& storedPath);
  void loadShapeStyle();
  void loadTextStyle();
  bool tryPreferable();
  bool tryFileName(bool& done);
  bool tryTypeface();
  bool tryFileNameAsTypeface();
  bool trySubstitute();
  void useBuiltinAndWarn();
  void finish();
  void loadBigFont();
  bool takeBigFontCandidate(const ZaString& path, const ZaString& bigKey, ZaSmartPtr<ZaFont>& last);
};

// Works without a host, so there is no folder search and no substitute: the table's font, the font
// opened straight from the descriptor, or a built-in one.
void StyleLoader::loadWithoutDatabase(ZaSmartPtr<ZaFont> cached, const ZaString& storedPath) {
  if (cached) {
    font = cached;
    style.setFontFilePath(storedPath);
    if (style.isShape()) style.setShapeLoaded(true);
  } else if (style.isShape()) {
    font = table.defaultShapeFont();
    style.setShapeLoaded(true);
  } else {
    name = fileName();
    if (!typeface().isEmpty()) font = table._getFont(descriptor(), name);
    else if (!name.isEmpty()) font = hasEnding(name, L".shx") ? table._getFont(name) : table._getFont(descriptor(), name);
    // An unreadable ".shx" file opens as the default font: that is no font of the name.
    if (isBuiltin(font)) font.release();
    if (!font) font = notInstalled(name);
    if (font && !name.isEmpty()) {
      table.addFont(key, font, name);
      nameLoaded(font, typeface().isEmpty() ? name : typeface());
    } else {
      // This fallback is not put into the table, in contrast to useBuiltinAndWarn(). A later load
      // of the same style with a database can therefore still search for the real font.
      builtin(isGdtName(name, false));
    }
  }
  style.setPreLoaded(true);
}

void StyleLoader::loadShapeStyle() {
  // Returns with both fonts empty, which makes loadStyleRec() leave the style's present font
  // objects in place.
  if (style.isShapeLoaded()) return;
  // Must come before setShapeLoaded(), because getFontFilePath() follows its shape branch just
  // while that flag is unset.
  ZaString path = services.getFontFilePath(style, db);
  ZaSmartPtr<ZaFont> opened = path.isEmpty() ? ZaSmartPtr<ZaFont>() : table._getFont(path);
  ZaString cachedName = fileName();
  if (opened) {
    font = opened;
    style.setShapeLoaded(true);
  } else {
    path.empty();
    cachedName.makeLower();
    // The line-type shapes exist in memory, so a drawing that uses them loads even when no such
    // file is installed.
    if (cachedName == L"ltypeshp.shx" || cachedName == L"ltypeshp") {
      font = ltypeShpFont();
      style.setShapeLoaded(true);
    } else {
      font = table.defaultShapeFont();
    }
  }
  style.setPreLoaded(true);
  table.addFont(key, font, cachedName);
  nameLoaded(font, path);
}

// Lets the host override the style's font before the style's own file is looked for. The typeface
// is asked about first, then the file name as a shape font.
bool StyleLoader::tryPreferable() {
  if (style.isNoPreferableFont()) return false;
  ZaString preferred = preferable(host, typeface(), kFontTypeTrueType);
  if (preferred.isEmpty()) preferred = preferable(host, name, kFontTypeShx);
  if (preferred.isEmpty()) return false;
  const ZaString found = findFile(host, preferred, db, kFontFile);
  ZaSmartPtr<ZaFont> opened = found.isEmpty() ? ZaSmartPtr<ZaFont>() : table._getFont(found);
  if (opened) {
    // `name` still holds the requested font here. It is replaced by the preferred one further
    // down, after the warning has named both.
    checkWarnSubstitutedFont(host, name, preferred, found);
    style.setFontFilePath(found);
  } else {
    opened = notInstalled(found);
  }
  if (!opened) return false;
  font = opened;
  name = preferred;
  return true;
}

// Opens the file that the style names. `done` is set in one case, when that file is a big font,
// and tells loadTextStyle() that both fonts are settled.
bool StyleLoader::tryFileName(bool& done) {
  const ZaString found = findFile(host, name, db, kFontFile);
  if (found.isEmpty()) return false;
  ZaSmartPtr<ZaFont> opened;
  if (typeface().isEmpty()) {
    opened = table._getFont(found);
    if (isBigFont(opened)) {
      // The file name named a big font: it serves the default text font.
      big = opened;
      style.setBigFontFilePath(found);
      nameLoaded(big, name);
      font = table.defaultFont();
      cacheMain();
      // Stops loadTextStyle() before loadBigFont(), whose first step releases `big` and would drop
      // the font just found.
      done = true;
      return true;
    }
  } else {
    opened = table._getFont(descriptor(), found);
    if (!opened) {
      // The file exists but did not open under the style's typeface, so it is tried again with the
      // typeface blank.
      ZaTtfDescriptor plain(descriptor());
      plain.setTypeFace(ZaString());
      opened = table._getFont(plain, found);
    }
  }
  if (!opened) opened = notInstalled(found);
  if (!opened) return false;
  font = opened;
  style.setFontFilePath(found);
  return true;
}

bool StyleLoader::tryTypeface() {
  if (typeface().isEmpty() || !host) return false;
  ZaString ttfName;
  host->ttfFileNameByDescriptor(descriptor(), ttfName);
  ZaString drawing = ttfName.isEmpty() ? ZaSmartPtr<ZaDbBaseDatabasePE>(db)->getFilename(db) : ZaString();
  if (!drawing.isEmpty()) {
    drawing.replace(L'\\', L'/');
    ZaString folderPattern = drawing.left(drawing.reverseFind(L'/') + 1) + L"*.*";
    // The "*.*" ending asks for the folder to be indexed, and its result says nothing about a
    // match. The question is therefore put a second time below.
    host->ttfFileNameByDescriptor(descriptor(), folderPattern);
    host->ttfFileNameByDescriptor(descriptor(), ttfName);
  }
  const ZaString found = findFile(host, ttfName, db, kTrueTypeFontFile);
  ZaSmartPtr<ZaFont> opened = table._getFont(descriptor(), found);
  if (!opened) opened = notInstalled(found);
  if (!opened) return false;
  font = opened;
  style.setFontFilePath(found);
  name = ttfName;
  return true;
}

// Handles styles that hold a typeface in the file name field, such as "Arial" without an
// extension. Shape file names are excluded.
bool StyleLoader::tryFileNameAsTypeface() {
  if (fileName().isEmpty() || !typeface().isEmpty() || hasEnding(fileName(), L".SHX")) return false;
  const ZaString bigPath = services.getBigFontFilePath(style, db);
  // A style whose big font file opens as a real big font is left to the later steps, since a big
  // font needs a shape font as its main font.
  if (!bigPath.isEmpty() && isBigFont(table._getFont(bigPath))) return false;
  ZaTtfDescriptor copy(descriptor());
  copy.setTypeFace(fileName());
  copy.setFileName(ZaString());
  ZaString path;
  if (host) host->ttfFileNameByDescriptor(copy, path);
  ZaSmartPtr<ZaFont> opened = table._getFont(copy, path);
  if (!opened) return false;
  font = opened;
  name = fileName();
  return true;
}

// Asks the host for a replacement by typeface, or by file name if there is no typeface. A name
// that is no TrueType file gets the shape ending, so "txt" is asked for as "txt.shx".
bool StyleLoader::trySubstitute() {
  ZaString subName;
  ZaFontType kind = kFontTypeUnknown;
  if (!typeface().isEmpty()) {
    subName = typeface();
    kind = kFontTypeTrueType;
  } else if (!name.isEmpty()) {
    subName = name;
    kind = zaIsTrueTypeFileName(name) ? kFontTypeTrueType : kFontTypeShx;
    if (kind == kFontTypeShx && !hasEnding(name, L".shx")) subName += L".shx";
  }
  const ZaString answer = substitute(host, subName, kind);
  const ZaString found = findFile(host, answer, db, kFontFile);
  if (found.isEmpty()) return false;
  checkWarnSubstitutedFont(host, subName, answer, found);
  ZaSmartPtr<ZaFont> opened;
  if (zaIsTrueTypeFileName(found)) {
    ZaTtfDescriptor d;
    // The replacement is opened under its own names and styles, since the requested typeface would
    // not fit that file. The rendering mode alone is carried over from the style.
    services.getTTFParamFromFile(found, d);
    d.setRenderingMode(descriptor().renderingMode());
    opened = table._getFont(d, found);
    if (!opened) opened = notInstalled(found);
  } else {
    opened = table._getFont(found);
  }
  if (!opened) return false;
  font = opened;
  style.setFontFilePath(found);
  name = answer;
  return true;
}

void StyleLoader::useBuiltinAndWarn() {
  const bool gdt = isGdtName(fileName(), true);
  builtin(gdt);
  const ZaString reported = fileName().isEmpty() ? typeface() : fileName();
  if (host && !reported.isEmpty() && !s_warnedCases.find(reported)) {
    host->warning("FNTSUBST", zadbHostMessage(host, gdt ? 909 : 908, reported.c_str()));
  }
  // Kept under the style's key, so later loads of this style take the built-in font from the table
  // without repeating the whole search.
  cacheMain();
}

void StyleLoader::finish() {
  cacheMain();
  nameLoaded(font, name);
}

// Tries the sources in falling order of preference and stops at the first that opens. A step sets
// `font` and `name` only when it succeeds, so the next one starts from the original request.
void StyleLoader::loadTextStyle() {
  name = trimmedLeft(fileName());
  // A shape source name is turned into its compiled form, which is the one that can be loaded:
  // "txt.shp" becomes "txt.shx".
  name.replace(L".shp", L".shx");
  bool done = false;
  if (tryPreferable() || (!name.isEmpty() && tryFileName(done))) {
    if (done) return;
    finish();
  } else if (tryTypeface() || tryFileNameAsTypeface() || trySubstitute()) {
    finish();
  } else {
    useBuiltinAndWarn();
  }
  loadBigFont();
}

// True means that the file opened, not that it is a big font, so the caller stops searching in
// both cases. `last` lets it tell the two apart afterwards.
bool StyleLoader::takeBigFontCandidate(const ZaString& path, const ZaString& bigKey, ZaSmartPtr<ZaFont>& last) {
  if (path.isEmpty()) return false;
  ZaSmartPtr<ZaFont> opened = table._getFont(path);
  if (!opened) return false;
  last = opened;
  if (isBigFont(opened)) {
    big = opened;
    style.setBigFontFilePath(path);
    table.addFont(bigKey, opened, path);
  } else {
    // An ordinary font found under the big font's name takes over as the main font of the style.
    font = opened;
  }
  return true;
}

void StyleLoader::loadBigFont() {
  big.release();
  // Big fonts extend shape fonts, so with a TrueType main font the style's big font name is
  // ignored.
  if (!asShx(font) || style.bigFontFileName().isEmpty()) return;
  ZaString bigName = trimmedLeft(style.bigFontFileName());
  if (bigName.find(L'.') < 0) bigName += L".shx";
  ZaTtfDescriptor bigDescriptor;
  bigDescriptor.setFileName(bigName);
  // The key comes from the file name alone. "gbcbig" is first completed to "gbcbig.shx", so both
  // spellings share one table entry.
  const ZaString bigKey = ZaFontTable::getFontKey(bigDescriptor);
  ZaSmartPtr<ZaFont> last;
  ZaString stored;
  ZaSmartPtr<ZaFont> cached = table.lookUp(bigKey, stored);
  // A big font holds a link to its base font, so the table's copy is reused as it is only when
  // that base is this style's main font. Otherwise the search runs again and the link is set
  // below.
  if (isBigFont(cached) && asShx(cached)->baseFont() == asShx(font)) {
    big = last = cached;
    style.setBigFontFilePath(stored);
    // Keeps what follows the last separator of either kind. With no separator both searches give
    // -1, and adding 1 keeps the whole text.
    bigName = stored.mid(std::max(stored.reverseFind(L'\\'), stored.reverseFind(L'/')) + 1);
  } else {
    const ZaString preferred = preferable(host, bigName, kFontTypeBig);
    const ZaString found = findFile(host, preferred, db, kCompiledShapeFile);
    ZaSmartPtr<ZaFont> opened = found.isEmpty() ? ZaSmartPtr<ZaFont>() : table._getFont(found);
    // The host's preferred file is accepted only if it really is a big font. After that come the
    // style's own name and the host's substitute, where an ordinary font is accepted too.
    if (isBigFont(opened)) {
      big = last = opened;
      style.setBigFontFilePath(found);
      table.addFont(bigKey, opened, found);
      bigName = preferred;
    } else if (!takeBigFontCandidate(findFile(host, bigName, db, kCompiledShapeFile), bigKey, last)) {
      const ZaString answer = host ? host->getSubstituteFont(bigName, kFontTypeBig) : ZaString();
      if (takeBigFontCandidate(findFile(host, answer, db, kFontFile), bigKey, last)) bigName = answer;
    }
  }
  if (big && isBigFont(last)) {
    nameLoaded(big, bigName);
    if (ZaShxFont* base = asShx(font)) asShx(big)->setBaseFont(base);
  }
}
}  // namespace

// Resolves the fonts of a style and hands them over in one call at the end. A table hit spares the
// main font's search, but for text styles the big font is still worked out, since it depends on
// the style and not on the key.
void ZaDbFontServices::loadStyleRec(const ZaGiTextStyle& style, ZaRxObject* pDb) const {
  ZaFontTable* table = ZaFontTable::fontTable();
  if (!table) return;
  // Held for the whole load, so looking up the key, opening the file and adding the font are not
  // interleaved with another load.
  ZaMutexAutoLock lock(*table);
  // The values follow the field order of StyleLoader, so fields must not be reordered without
  // changing this list. `name`, `font` and `big` start empty.
  StyleLoader loader{const_cast<ZaDbFontServices&>(*this), style, pDb, *table, nullptr,
                     ZaFontTable::getFontKey(style.ttfdescriptor()), {}, {}, {}};
  ZaString storedPath;
  ZaSmartPtr<ZaFont> cached = table->lookUp(loader.key, storedPath);
  if (!pDb) {
    loader.loadWithoutDatabase(cached, storedPath);
  } else {
    loader.host = hostOf(pDb);
    if (cached) {
      loader.font = cached;
      style.setFontFilePath(storedPath);
      if (style.isShape()) style.setShapeLoaded(true);
      else loader.loadBigFont();
    } else if (style.isShape()) {
      loader.loadShapeStyle();
    } else {
      loader.loadTextStyle();
    }
  }
  if (loader.font || loader.big) style.setFontObjects(loader.font, loader.big);
}

ZaSmartPtr<ZaFont> ZaDbFontServices::defaultFont() const {
  ZaFontTable* table = ZaFontTable::fontTable();
  return table ? table->defaultFont() : ZaSmartPtr<ZaFont>();
}

// Repeats the search order of the load as a pure path lookup: it opens no font, stores nothing in
// the style and gives no substitution warning. The order is the host's preferred font, the style's
// own file, the typeface index and the substitute. An empty result means that no file was found.
ZaString ZaDbFontServices::getFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const {
  if (!pDb) return ZaString();
  ZaDbBaseHostAppServices* host = hostOf(pDb);
  const ZaString name = trimmedLeft(style.ttfdescriptor().fileName());
  const ZaString& typeface = style.ttfdescriptor().typeface();
  // A shape style that is not loaded yet is looked for among compiled shape files alone; the
  // typeface plays no part.
  if (style.isShape() && !style.isShapeLoaded()) {
    ZaString found = findFile(host, preferable(host, name, kFontTypeShape), pDb, kCompiledShapeFile);
    if (found.isEmpty()) found = findFile(host, name, pDb, kCompiledShapeFile);
    if (found.isEmpty()) found = findFile(host, substitute(host, name, kFontTypeShape), pDb, kCompiledShapeFile);
    return found;
  }
  const ZaString preferred = name.isEmpty() ? preferable(host, typeface, kFontTypeTrueType)
                                            : preferable(host, name, kFontTypeShx);
  ZaString found = findFile(host, preferred, pDb, kFontFile);
  if (found.isEmpty()) found = findFile(host, name, pDb, kFontFile);
  if (!found.isEmpty()) return found;
  if (typeface.isEmpty()) {
    return findFile(host, substitute(host, name, name.isEmpty() ? kFontTypeUnknown : kFontTypeShx), pDb, kFontFile);
  }
  ZaString ttfName;
  if (host) host->ttfFileNameByDescriptor(style.ttfdescriptor(), ttfName);
  found = findFile(host, ttfName, pDb, kTrueTypeFontFile);
  return found.isEmpty() ? findFile(host, substitute(host, typeface, kFontTypeTrueType), pDb, kFontFile) : found;
}

// Uses the name as the style holds it, whereas loadBigFont() first adds ".shx" to a name without a
// dot. Preferred font, own name and substitute are tried in that order.
ZaString ZaDbFontServices::getBigFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const {
  if (!pDb) return ZaString();
  ZaDbBaseHostAppServices* host = hostOf(pDb);
  const ZaString name = trimmedLeft(style.bigFontFileName());
  if (name.isEmpty()) return ZaString();
  ZaString found = findFile(host, preferable(host, name, kFontTypeBig), pDb, kFontFile);
  if (found.isEmpty()) found = findFile(host, name, pDb, kCompiledShapeFile);
  if (found.isEmpty()) found = findFile(host, substitute(host, name, kFontTypeBig), pDb, kFontFile);
  return found;
}
