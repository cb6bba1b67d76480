// The process-wide font table: keys, the cache, the built-in fonts and
// the opening of font files by name.
#include "database/fonts/ZaFontTable.h"

#include <cwchar>
#include <iterator>

#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaFileModes.h"
#include "fonts/ZaBuiltinFonts.h"
#include "database/fonts/ZaShxFont.h"
#include "database/fonts/ZaTrueTypeEngine.h"

// The static functions that reach fonts work on this one table and do nothing, or return an empty
// result, until init() has made it.
ZaSmartPtr<ZaFontTable> ZaFontTable::s_FontTable;

namespace {
constexpr std::int32_t kBuiltinAbove = 21, kBuiltinBelow = 6, kBuiltinModes = 2;

ZaSmartPtr<ZaFont> loadBuiltin(const ZaBuiltinFontBlock& b, std::int32_t flags) {
  ZaSmartPtr<ZaShxFont> font = ZaShxFont::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream =
      ZaFlatMemStream::createNew(const_cast<unsigned char*>(b.block), b.blockSize, 0);
  font->loadFromInitFile(stream.get(), b.count, b.dataSize, kBuiltinAbove, kBuiltinBelow, kBuiltinModes, flags);
  return ZaSmartPtr<ZaFont>(font.get());
}

bool endsWith(const ZaString& name, const wchar_t* ending) {
  const int n = int(std::wcslen(ending));
  return name.getLength() >= n && name.right(n).iCompare(ending) == 0;
}

// What of a descriptor shapes the face opened from a path: the character
// set, the styles to synthesize and the rendering mode; the typeface only
// picks a face of a collection or asks for vertical text ("@"). Styles
// whose typefaces are all missing thus share the one fallback face.
ZaString openedKey(const ZaTtfDescriptor& d, const ZaString& path) {
  wchar_t digits[48];
  // A bold, upright style with zero in the other fields gives 10000#0#0#; for arial.ttf the whole
  // key is 10000#0#0##arial.ttf, with no typeface in it.
  std::swprintf(digits, std::size(digits), L"%d%d%03d#%u#%u#", d.isBold() ? 1 : 0, d.isItalic() ? 1 : 0, d.charSet(),
                unsigned(d.renderingMode()), unsigned(d.syntheticStyle()));
  const wchar_t* face = d.typeface().c_str();
  // A .ttf or .otf path is taken as holding one face, so the typeface can't change what is opened;
  // other files, such as collections, need it in the key.
  const bool singleFace = endsWith(path, L".ttf") || endsWith(path, L".otf");
  ZaString key(digits);
  if (!singleFace || (face && face[0] == L'@')) key += d.typeface();
  key += L"#";
  key += path;
  return key;
}

bool hasShxEnding(const ZaString& name) {
  if (name.getLength() < 4) return false;
  ZaString ending(name.c_str() + name.getLength() - 4);
  return ending.makeUpper() == ZaString(L".SHX");
}
}  // namespace

// The three built-in fonts are read through ZaShxFont, so that class must be registered first;
// otherwise the constructor throws before it loads anything.
ZaFontTable::ZaFontTable() {
  if (ZaShxFont::desc() == nullptr) throw ZaError(eNotInitializedYet);
  m_defaultShx = loadBuiltin(kSimplexFont, ZaFont::kUnicodeFont);
  m_defaultGdt = loadBuiltin(kGdtFont, ZaFont::kGdtFont | ZaFont::kUnicodeFont);
  m_defaultShape = loadBuiltin(kShapeFont, ZaFont::kShapeFile);
}

ZaFontTable::~ZaFontTable() = default;

void ZaFontTable::init() {
  if (!s_FontTable) s_FontTable = ZaRxObjectImpl<ZaFontTable>::createObject();
}

void ZaFontTable::uninit() { s_FontTable.release(); }

ZaFontTable* ZaFontTable::fontTable() { return s_FontTable.get(); }

ZaSmartPtr<ZaFont> ZaFontTable::getFont(const ZaString& fileName) {
  return s_FontTable ? s_FontTable->_getFont(fileName) : ZaSmartPtr<ZaFont>();
}

ZaSmartPtr<ZaFont> ZaFontTable::getFont(const ZaTtfDescriptor& descriptor, const ZaString& fileName) {
  return s_FontTable ? s_FontTable->_getFont(descriptor, fileName) : ZaSmartPtr<ZaFont>();
}

// Names a requested style, not an opened face, so unlike openedKey it always holds the typeface,
// and the pitch as well. For arial.ttf, Arial, regular, character set 0, pitch 34 and mode 0 it
// gives _File#arial.ttf#_Font#Arial#0000003400.
ZaString ZaFontTable::getFontKey(const ZaTtfDescriptor& d) {
  wchar_t digits[64];
  std::swprintf(digits, std::size(digits), L"%d%d%03d%03d%02u", d.isBold() ? 1 : 0, d.isItalic() ? 1 : 0,
                d.charSet(), d.pitchAndFamily(), unsigned(d.renderingMode()));
  ZaString key(L"_File#");
  key += d.fileName();
  key += L"#_Font#";
  key += d.typeface();
  key += L"#";
  key += digits;
  return key;
}

ZaSmartPtr<ZaFont> ZaFontTable::getFontByKey(const ZaString& key, ZaString& path) {
  return s_FontTable ? s_FontTable->lookUp(key, path) : ZaSmartPtr<ZaFont>();
}

void ZaFontTable::addFontByKey(const ZaString& key, ZaFont* pFont, const ZaString& path) {
  if (s_FontTable) s_FontTable->addFont(key, pFont, path);
}

ZaSmartPtr<ZaFont> ZaFontTable::getFontAt(unsigned i) {
  return s_FontTable ? s_FontTable->_getFontAt(i) : ZaSmartPtr<ZaFont>();
}

void ZaFontTable::removeFontAt(unsigned i) {
  if (s_FontTable) s_FontTable->_removeFontAt(i);
}

void ZaFontTable::setDefaultShxFont(ZaFont* pFont) {
  if (s_FontTable) s_FontTable->_setDefaultShxFont(pFont);
}

void ZaFontTable::setDefaultGdtFont(ZaFont* pFont) {
  if (s_FontTable) s_FontTable->_setDefaultGdtFont(pFont);
}

// Leaves path as it was when the key is unknown, so the caller must test the returned font first.
ZaSmartPtr<ZaFont> ZaFontTable::lookUp(const ZaString& key, ZaString& path) {
  ZaMutexAutoLock lock(*this);
  const auto it = m_fonts.find(key);
  if (it == m_fonts.end()) return {};
  path = it->second.path;
  return it->second.font;
}

void ZaFontTable::addFont(const ZaString& key, ZaFont* pFont, const ZaString& path) {
  ZaMutexAutoLock lock(*this);
  // An existing entry is kept: a second font under the same key is ignored.
  m_fonts.try_emplace(key, ZaFontStore{path, ZaSmartPtr<ZaFont>(pFont)});
}

// Empties both caches, since a face left in m_opened would still be handed out by _getFont. The
// default fonts stay.
void ZaFontTable::clear() {
  ZaMutexAutoLock lock(*this);
  m_fonts.clear();
  m_opened.clear();
}

// The index counts entries in the order of the map, so adding or removing a font may shift the
// others; an index past the end gives an empty pointer.
ZaSmartPtr<ZaFont> ZaFontTable::_getFontAt(unsigned i) {
  if (i >= m_fonts.size()) return {};
  return std::next(m_fonts.begin(), std::ptrdiff_t(i))->second.font;
}

// Drops only the entry at this index; m_opened keeps its own pointer to a face that was opened by
// path.
void ZaFontTable::_removeFontAt(unsigned i) {
  if (i < m_fonts.size()) m_fonts.erase(std::next(m_fonts.begin(), std::ptrdiff_t(i)));
}

void ZaFontTable::_setDefaultShxFont(ZaFont* pFont) {
  ZaMutexAutoLock lock(*this);
  m_defaultShx = pFont;
}

void ZaFontTable::_setDefaultGdtFont(ZaFont* pFont) {
  ZaMutexAutoLock lock(*this);
  m_defaultGdt = pFont;
}

ZaSmartPtr<ZaFont> ZaFontTable::defaultFont() {
  ZaMutexAutoLock lock(*this);
  return m_defaultShx;
}

ZaSmartPtr<ZaFont> ZaFontTable::defaultGdtFont() {
  ZaMutexAutoLock lock(*this);
  return m_defaultGdt;
}

ZaSmartPtr<ZaFont> ZaFontTable::defaultShapeFont() {
  ZaMutexAutoLock lock(*this);
  return m_defaultShape;
}

// The ending alone decides: .shx names go to createShx, which falls back to the default font,
// while others are opened as TrueType with an empty descriptor and give an empty pointer on
// failure.
ZaSmartPtr<ZaFont> ZaFontTable::_getFont(const ZaString& fileName) {
  if (hasShxEnding(fileName)) return createShx(fileName);
  return _getFont(ZaTtfDescriptor(), fileName);
}

ZaSmartPtr<ZaFont> ZaFontTable::_getFont(const ZaTtfDescriptor& descriptor, const ZaString& fileName) {
  const ZaString key = openedKey(descriptor, fileName);
  // Held from the search through the opening, so two threads asking for the same face can't both
  // open it.
  ZaMutexAutoLock lock(*this);
  if (const auto it = m_opened.find(key); it != m_opened.end()) return it->second;
  ZaSmartPtr<ZaFont> font;
  try {
    font = createTtf(fileName, descriptor);
  } catch (...) {
    // A failed opening isn't remembered; the next request for the same key tries again.
    return {};
  }
  if (font) m_opened.emplace(key, font);
  return font;
}

// A missing file, a failed opening or a ZaError while reading yields the default font fetched at
// the start. A font that was read isn't put in m_opened, so each call opens the file anew.
ZaSmartPtr<ZaFont> ZaFontTable::createShx(const ZaString& fileName) {
  ZaSmartPtr<ZaFont> result = defaultFont();
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || !services->accessFile(fileName, int(Zav::kFileRead))) return result;
  try {
    ZaSmartPtr<ZaStreamBuf> stream =
        services->createFile(fileName, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
    if (!stream) return result;
    ZaSmartPtr<ZaShxFont> font = ZaShxFont::createFont(stream.get());
    return ZaSmartPtr<ZaFont>(font.get());
  } catch (const ZaError&) {
    return result;
  }
}

ZaSmartPtr<ZaFont> ZaFontTable::createTtf(const ZaString& fileName, const ZaTtfDescriptor& descriptor) {
  const ZaTtfDescriptor copy(descriptor);
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return {};
  // With no engine registered under this name the result is empty, whereas an object of another
  // class throws, which _getFont turns into an empty result too.
  ZaRxObjectPtr object = registry->getAt(ZaString(L"TT_FONT_ENGINE"));
  if (!object) return {};
  ZaSmartPtr<ZaTrueTypeEngine> engine = ZaTrueTypeEngine::cast(object.get());
  if (!engine) throw ZaError_NotThatKindOfClass(object->isA(), ZaTrueTypeEngine::desc());
  return engine->createFont(fileName, copy);
}

void ZaClearFontTable() {
  if (ZaFontTable* table = ZaFontTable::fontTable()) table->clear();
}
