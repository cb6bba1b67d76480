// The process-wide resource font map: which files are read, in which
// order, which font ends up under which number, and the fast font.
#include "dgn/fonts/ZaDgRscFontMap.h"

#include "dgn/fonts/ZaRscFont.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/rx/ZaError.h"

// Keeps one process-wide set of 256 numbered resource font slots, filled from the files the host
// names. Each slot pairs a descriptor with a name, and publish() turns the descriptor into a font.
// init() reads the main resource file, then the symbol files, and then sees to it that the host's
// fast font is offered a slot even if no file was read. Lookups go by number and find nothing
// before the map exists. uninit() drops the map, so pointers from getRscFont() must not be kept
// beyond it.
ZaSmartPtr<ZaDgRscFontMap> ZaDgRscFontMap::s_pRscFontMap;

namespace {
constexpr std::uint32_t kSlots = 256;

ZaRscFontDescriptor defaultFont(const ZaString& name) {
  ZaRscFontDescriptor font;
  ZaRscFontFile::initRscDefaultFont(font);
  font.name = name;
  return font;
}
}  // namespace

ZaDgRscFontMap* ZaDgRscFontMap::map() {
  if (s_pRscFontMap.isNull()) s_pRscFontMap = ZaRxObjectImpl<ZaDgRscFontMap>::createObject();
  return s_pRscFontMap.get();
}

std::vector<ZaString> ZaDgRscFontMap::hostFiles(ZaDgHostAppServices* host) {
  std::vector<ZaString> files{host->getMS_RSRC()};
  ZaArray<ZaString> symbols;
  host->getMS_SYMBRSRC(symbols);
  for (unsigned i = 0; i < symbols.length(); ++i) files.push_back(symbols[i]);
  return files;
}

void ZaDgRscFontMap::init(ZaDgHostAppServices* host) {
  if (isInitialized()) return;
  map()->readRscFonts(host);
}

void ZaDgRscFontMap::uninit() { s_pRscFontMap = ZaSmartPtr<ZaDgRscFontMap>(); }

// While m_nothingLoaded is set the map does not count as initialized, so init() tries the host's
// files again.
bool ZaDgRscFontMap::isInitialized() { return !s_pRscFontMap.isNull() && !s_pRscFontMap->m_nothingLoaded; }

bool ZaDgRscFontMap::isEmpty() { return s_pRscFontMap.isNull(); }

bool ZaDgRscFontMap::needToInitialize(ZaDgHostAppServices* host) {
  if (s_pRscFontMap.isNull() || !host) return true;
  // Compares names asked for, not files found: a missing file is in m_filesRead too and does not
  // force another read.
  for (const ZaString& file : hostFiles(host))
    if (!s_pRscFontMap->m_filesRead.count(file.c_str())) return true;
  return false;
}

ZaString ZaDgRscFontMap::getRscFontName(std::uint32_t number) {
  if (s_pRscFontMap.isNull() || number >= s_pRscFontMap->m_names.size()) return ZaString();
  return s_pRscFontMap->m_names[number];
}

const ZaRscFontDescriptor* ZaDgRscFontMap::getRscFont(std::uint32_t number) {
  if (getRscFontName(number).isEmpty() || number >= s_pRscFontMap->m_descriptors.size()) return nullptr;
  return &s_pRscFontMap->m_descriptors[number];
}

bool ZaDgRscFontMap::readRscFont(const ZaString& fileName, ZaDgHostAppServices* host) {
  ZaDgRscFontMap* m = map();
  m->growSlots();
  return m->readRscFonts(std::vector<ZaString>{fileName}, host);
}

void ZaDgRscFontMap::initDefaultFont(ZaDgHostAppServices* host) { map()->readDefaultFont(host); }

// Changes the name alone; the slot's descriptor and the font made from it stay as they are.
void ZaDgRscFontMap::setRscFont(std::uint32_t number, const ZaString& name) {
  if (s_pRscFontMap.isNull() || number >= s_pRscFontMap->m_names.size()) return;
  s_pRscFontMap->m_names[number] = name;
}

void ZaDgRscFontMap::resetSlots() {
  m_names.assign(kSlots, ZaString());
  m_descriptors.assign(kSlots, ZaRscFontDescriptor());
}

void ZaDgRscFontMap::growSlots() {
  if (m_names.size() < kSlots) m_names.resize(kSlots);
  if (m_descriptors.size() < kSlots) m_descriptors.resize(kSlots);
}

// Registers slot `number`'s font in the process font table under its name.
// A font whose glyph words do not walk is dropped: its slot stays empty.
void ZaDgRscFontMap::publish(std::uint32_t number) {
  try {
    ZaRscFont::createFont(m_descriptors[number]);
    // Stored only once createFont has succeeded, because getRscFontName and getRscFont take a
    // filled name to mean that the slot is in use.
    m_names[number] = m_descriptors[number].name;
  } catch (const ZaError&) {
    m_descriptors[number] = ZaRscFontDescriptor();
    m_names[number] = ZaString();
  }
}

bool ZaDgRscFontMap::readRscFonts(const std::vector<ZaString>& files, ZaDgHostAppServices* host) {
  bool read = false;
  for (const ZaString& file : files) {
    m_filesRead.insert(file.c_str());
    const ZaString path = host ? host->findFile(file, nullptr, kFontFile) : ZaString();
    std::vector<ZaRscFontDescriptor> fonts;
    if (path.isEmpty() || !ZaRscFontFile::loadRscFile(path, fonts)) continue;
    m_nothingLoaded = false;
    read = true;
    growSlots();
    for (const ZaRscFontDescriptor& font : fonts) {
      if (font.number >= kSlots) continue;
      // A later file wins: if two files hold a font 3, the second descriptor replaces the first.
      m_descriptors[font.number] = font;
      publish(font.number);
    }
  }
  return read;
}

void ZaDgRscFontMap::readRscFonts(ZaDgHostAppServices* host) {
  if (!host) return;
  m_filesRead.clear();
  resetSlots();
  const std::vector<ZaString> files = hostFiles(host);
  bool read = readRscFonts(std::vector<ZaString>{files.front()}, host);
  // The call stands to the left of || so that the symbol files are read even when the main file
  // was. begin() + 1 is valid because hostFiles() puts the main file name in first.
  read = readRscFonts(std::vector<ZaString>(files.begin() + 1, files.end()), host) || read;
  const ZaString fastFont = host->getFAST_FONT();
  if (read) {
    addDefaultAfterRead(fastFont);
    return;
  }
  resetSlots();
  const ZaRscFontDescriptor font = defaultFont(fastFont);
  if (font.number >= kSlots) throw ZaError(eInvalidInput);
  m_descriptors[font.number] = font;
  publish(font.number);
}

// After files were read: the fast font goes to its own number, else to the
// lowest free one; with every number taken, font 127 takes the name.
void ZaDgRscFontMap::addDefaultAfterRead(const ZaString& fastFont) {
  bool needed = true;
  std::uint32_t firstFree = kSlots;
  for (std::uint32_t n = 0; n < kSlots; ++n) {
    const ZaString& name = m_descriptors[n].name;
    if (name.isEmpty()) {
      if (firstFree == kSlots) firstFree = n;
      continue;
    }
    // Compared before publish(), which may clear the descriptor that name refers to.
    if (name.compare(fastFont) == 0) needed = false;
    publish(n);
  }
  if (!needed) return;
  const ZaRscFontDescriptor font = defaultFont(fastFont);
  std::uint32_t slot = font.number;
  // If the fast font's own number is taken and 5 is the lowest free slot, it goes to 5. With none
  // free, firstFree is still 256 and the slot stays.
  if (!m_descriptors[slot].name.isEmpty() && firstFree < kSlots) slot = firstFree;
  // With every slot taken only the name changes, so the font there keeps its own glyphs under the
  // fast font's name.
  if (m_descriptors[slot].name.isEmpty()) m_descriptors[slot] = font;
  else m_descriptors[slot].name = fastFont;
  publish(slot);
}

void ZaDgRscFontMap::readDefaultFont(ZaDgHostAppServices* host) {
  if (!host) return;
  growSlots();
  const ZaString fastFont = host->getFAST_FONT();
  // The fast font may already sit in any slot, from a file or an earlier call, and is then not
  // added again.
  for (const ZaRscFontDescriptor& font : m_descriptors)
    if (font.name.compare(fastFont) == 0) return;
  const ZaRscFontDescriptor font = defaultFont(fastFont);
  if (font.number >= kSlots) return;
  m_descriptors[font.number] = font;
  publish(font.number);
}
