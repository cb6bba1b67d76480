// The colour table element, the built-in palettes and the resolution of
// the colour indices of a database.
#include "dgn/colors/ZaDgColorTable.h"

#include "dgn/colors/ZaDgExtendedColorTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

// Keeps a palette of 256 colours as an element of type 5 and level 1, supplies fallback palettes,
// and turns the colour indices of a database into RGB and back. A palette word has red in its low
// byte, then green, then blue. Lookups start at currentPalette, which prefers the database's own
// element and otherwise picks a fallback by the original file format. Indices from 256 lead to the
// extended colour table instead, the position being the index shifted right by 8, less one. The
// default palette is shared by the whole process and can be replaced from a file the host names.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgColorTable, ZaDgElement, 5, 1,
                             (&zadgNewObjectWithImpl<ZaDgColorTable, ZaDgColorTableImpl>))

namespace {
constexpr std::uint32_t kWhite = 0x00FFFFFF;

std::uint32_t word(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}

// Slots 0-7 in full intensity, 8-14 as they stand; from 15 to 253 the
// colours of slots 0-7 fade from 240 down to 30 in steps of 15 every 16
// slots (the orange's green is a third of intensity plus 126).
struct DgnDefaultPalette {
  std::uint32_t words[256] = {};
  DgnDefaultPalette() {
    static const std::uint32_t kFirst[15] = {0xffffff, 0xff0000, 0x00ff00, 0x0000ff, 0x00ffff,
                                             0xff00ff, 0x007fff, 0xffff00, 0x404040, 0xc0c0c0,
                                             0x6000fe, 0x00e0a0, 0xa0fe00, 0xa00080, 0xb0b0b0};
    std::copy(kFirst, kFirst + 15, words);
    // Slot 22 has 22 % 8 = 6 and v = 240, so its green is (240 + 126) / 3 = 122 and the word is
    // 0x007AF0. The loop stops at 253 because the last two slots are set by hand below.
    for (std::uint32_t s = 15; s <= 253; ++s) {
      const std::uint32_t base = kFirst[s % 8];
      const std::uint8_t v = std::uint8_t(240 - 15 * ((s - 15) / 16));
      const std::uint8_t green = s % 8 == 6 ? std::uint8_t((v + 126) / 3) : (base & 0xff00 ? v : 0);
      words[s] = word(base & 0xff ? v : 0, green, base & 0xff0000 ? v : 0);
    }
    words[254] = 0xc0c0c0;
    words[255] = 0x000000;
  }
};

DgnDefaultPalette g_builtIn;
std::uint32_t g_defaultPalette[256];
std::uint32_t g_savedPalette[256];
// True until a palette file has replaced the default. While it is true g_savedPalette has not been
// filled and must not be copied back.
bool g_bInitDefaultPalette = true;
// Fills g_defaultPalette during static initialisation. It has to stand after g_builtIn, since
// objects of one source file are initialised in the order of their definition.
const bool g_defaultReady = (std::copy(g_builtIn.words, g_builtIn.words + 256, g_defaultPalette), true);

const std::uint32_t kZEvuPalette[256] = {
#include "ZaDgZEvuPalette.inc"
};

// Consumes 768 bytes: bytes 0-2 go to slot 255, bytes 3-5 to slot 0 and bytes 765-767 to slot 254.
void readTriples(const std::uint8_t* bytes, std::uint32_t* palette) {
  // The background comes first, then slots 0-254.
  palette[255] = word(bytes[0], bytes[1], bytes[2]);
  for (std::uint32_t s = 0; s < 255; ++s) palette[s] = word(bytes[3 + 3 * s], bytes[4 + 3 * s], bytes[5 + 3 * s]);
}

// Writes red, green, blue, the order in which readTriples takes them.
void writeTriple(ZaDgRecordWriter& out, std::uint32_t w) {
  out.wrUInt8(std::uint8_t(w));
  out.wrUInt8(std::uint8_t(w >> 8));
  out.wrUInt8(std::uint8_t(w >> 16));
}

// Gives null for an object that is not a DGN database, so callers need just one check.
ZaDgHostAppServices* servicesOf(ZaRxObject* database) {
  ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(database);
  return db.isNull() ? nullptr : db->appServices();
}
}  // namespace

// ----- The record -----
ZaDgColorTableImpl::ZaDgColorTableImpl() {
  Dgn8::SElementHeader& head = m_header.header();
  // The same type and level as in the element definition at the top.
  head.type = 5;
  head.level = 1;
}

ZaResult ZaDgColorTableImpl::dgnInFields(ZaDgRecordReader& in) {
  // The fields must be read in the order dgnOutFields writes them. This word is stored as it comes
  // and written back unchanged.
  m_leadingWord = in.rdInt16();
  std::uint8_t triples[kPaletteFileSize];
  in.rdBytes(triples, kPaletteFileSize);
  readTriples(triples, m_palette);
  std::int16_t length = in.rdInt16();
  // A negative or too large length is taken as the full kNameSize. That keeps the read inside the
  // buffer and keeps kNameSize - n from wrapping.
  const std::uint32_t n = length < 0 || length > std::int16_t(kNameSize) ? kNameSize : std::uint32_t(length);
  char name[kNameSize];
  in.rdBytes(name, n);
  m_nameBytes.assign(name, n);
  char padding[kNameSize];
  in.rdBytes(padding, kNameSize - n);
  // The bytes behind the name are kept, so a record whose name is not changed is written with the
  // same tail.
  m_namePadding.assign(padding, kNameSize - n);
  return eOk;
}

void ZaDgColorTableImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt16(m_leadingWord);
  writeTriple(out, m_palette[255]);
  for (std::uint32_t s = 0; s < 255; ++s) writeTriple(out, m_palette[s]);
  // A longer name is cut here. Name and padding together fill exactly kNameSize bytes, whatever
  // the length of the name.
  const std::string name = m_nameBytes.substr(0, kNameSize);
  out.wrInt16(std::int16_t(name.size()));
  out.wrBytes(name.data(), std::uint32_t(name.size()));
  std::string padding = m_namePadding;
  // Cuts a tail that is too long and fills a short one with zeros, as after setName, which empties
  // it.
  padding.resize(kNameSize - name.size(), '\0');
  out.wrBytes(padding.data(), std::uint32_t(padding.size()));
}

ZaString ZaDgColorTableImpl::name() const {
  return m_nameBytes.empty() ? ZaString() : ZaString(m_nameBytes.data(), int(m_nameBytes.size()));
}

void ZaDgColorTableImpl::setName(const ZaString& name) {
  const char* bytes = name.isEmpty() ? "" : static_cast<const char*>(name);
  m_nameBytes = bytes ? bytes : "";
  // The old tail belonged to the old name and may have the wrong length for the new one.
  m_namePadding.clear();
}

// Each false result leaves the palette as it was. Only an error from opening the file is turned
// into false; one thrown while reading goes on to the caller.
bool ZaDgColorTableImpl::readPaletteFile(const ZaString& path, std::uint32_t* palette) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || path.isEmpty()) return false;
  ZaSmartPtr<ZaStreamBuf> stream;
  try {
    stream = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (const ZaError&) {
    return false;
  }
  // The exact size is the one test of the format, as the file has no header to check.
  if (stream.isNull() || stream->length() != kPaletteFileSize) return false;
  std::uint8_t bytes[kPaletteFileSize];
  stream->getBytes(bytes, kPaletteFileSize);
  readTriples(bytes, palette);
  return true;
}

bool ZaDgColorTableImpl::loadFromFile(const ZaString& path) {
  ZaRxObject* db = ownDatabase();
  ZaDgHostAppServices* services = servicesOf(db);
  // The table must already belong to a database, because the search for the file goes through that
  // database's host services.
  if (!services) return false;
  const ZaString found = services->findFile(path, db);
  if (found.isEmpty()) return false;
  return readPaletteFile(found, m_palette);
}

void ZaDgColorTableImpl::saveToFile(const ZaString& path) const {
  // An empty path is silently ignored, while missing system services or a missing stream throw.
  if (path.isEmpty()) return;
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaStreamBuf> stream =
      services->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
  if (stream.isNull()) throw ZaError(eFileAccessErr);
  // The whole image is built in memory and written in one call, in the layout that readPaletteFile
  // expects.
  ZaDgRecordWriter out;
  writeTriple(out, m_palette[255]);
  for (std::uint32_t s = 0; s < 255; ++s) writeTriple(out, m_palette[s]);
  stream->putBytes(out.data().getPtr(), out.data().length());
}

const std::uint32_t* ZaDgColorTableImpl::defaultPalette() { return g_defaultPalette; }

const std::uint32_t* ZaDgColorTableImpl::defaultZEvuPalette() { return kZEvuPalette; }

// An empty name from the host brings back the palette saved before the first replacement. A named
// file that cannot be found or read leaves the current default in place.
void ZaDgColorTableImpl::setDefaultPalette(ZaDgHostAppServices* services) {
  if (!services) return;
  const ZaString name = services->getMS_DEFCTBL();
  if (name.isEmpty()) {
    if (!g_bInitDefaultPalette) std::copy(g_savedPalette, g_savedPalette + 256, g_defaultPalette);
    return;
  }
  const ZaString found = services->findFile(name);
  if (found.isEmpty()) return;
  std::uint32_t read[256];
  if (!readPaletteFile(found, read)) return;
  // The saved copy is made once, from the built-in palette. A second file therefore does not
  // overwrite it with the colours of the first.
  if (g_bInitDefaultPalette) std::copy(g_builtIn.words, g_builtIn.words + 256, g_savedPalette);
  std::copy(read, read + 256, g_defaultPalette);
  g_bInitDefaultPalette = false;
}

// ----- The element -----
void ZaDgColorTable::setPalette(ZaArray<std::uint32_t> palette) {
  assertWriteEnabled();
  // Fewer than 256 entries are refused before a slot is written; entries past 256 are ignored.
  if (palette.length() < 256) throw ZaError(eInvalidInput);
  for (std::uint32_t s = 0; s < 256; ++s) rec().palette()[s] = palette[s];
}

bool ZaDgColorTable::loadFromFile(const ZaString& path) {
  assertWriteEnabled();
  return rec().loadFromFile(path);
}

namespace {
// An id that does not open gives a null pointer, but an element of another class throws.
ZaDgColorTablePtr openColorTable(const ZaDgElementId& id, ZaDg::OpenMode mode, bool openErased) {
  ZaDgElementPtr element = id.openObject(mode, openErased);
  if (element.isNull()) return ZaDgColorTablePtr();
  ZaDgColorTablePtr table = ZaDgColorTable::cast(element.get());
  if (table.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgColorTable::desc());
  return table;
}
}  // namespace

ZaSmartPtr<ZaDgColorTable> ZaDgDatabase::getColorTable(ZaDg::OpenMode mode) {
  ZaDgDatabaseImpl* db = dbImpl();
  // An erased table is opened too, so a second one is not created beside it.
  if (!db->m_colorTableId.isNull()) return openColorTable(db->m_colorTableId, mode, true);
  // Reading does not create a table; currentPalette serves callers that just need colours.
  if (mode != ZaDg::kForWrite) return ZaDgColorTablePtr();
  if (!ZaDgColorTable::desc()) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr created = ZaDgColorTable::desc()->create();
  ZaDgColorTablePtr table = ZaDgColorTable::cast(created.get());
  if (table.isNull()) throw ZaError_NotThatKindOfClass(created.isNull() ? nullptr : created->isA(), ZaDgColorTable::desc());
  // The palette the database shows now, taken before the new table is
  // known to it.
  const std::uint32_t* current = ZaDgColorTable::currentPalette(this);
  ZaArray<std::uint32_t> palette;
  for (int i = 0; i < 256; ++i) palette.append(current[i]);
  const ZaDgElementId id = addZaDgElement(table.get());
  table->setPalette(palette);
  // The creating pointer is let go before the element is opened again through its id.
  table = ZaDgColorTablePtr();
  // From here on currentPalette finds the new element instead of a fallback.
  db->m_colorTableId = id;
  return openColorTable(id, ZaDg::kForWrite, false);
}

// The pointer leads into the element or into a palette of the process, so the caller must not free
// it, and later changes to that palette show through it.
const std::uint32_t* ZaDgColorTable::currentPalette(ZaRxObject* database) {
  ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(database);
  if (db.isNull()) return g_defaultPalette;
  const ZaDgElementId id = db->getColorTableId();
  if (!id.isNull()) {
    // The database owns the element: its palette outlives this pointer.
    ZaDgColorTablePtr table = ZaDgColorTable::cast(id.openObject(ZaDg::kForRead).get());
    if (!table.isNull()) return table->palette();
  }
  const std::uint32_t format = db->getOriginalFormat();
  return format == 3 || format == 4 ? kZEvuPalette : g_defaultPalette;
}

ZaCmEntityColor ZaDgColorTable::toTrueColor(std::uint32_t rgb) {
  return ZaCmEntityColor(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
}

std::uint32_t ZaDgColorTable::toPaletteWord(const ZaCmEntityColor& color) {
  return word(color.red(), color.green(), color.blue());
}

namespace {
// The extended colour position of an index from 256; its low 8 bits are
// ignored.
std::uint32_t extendedPosition(std::uint32_t index) { return (index >> 8) - 1; }
}  // namespace

// Index 768 is 0x0300 and leads to extended position 2, as does 0x0305.
ZaCmEntityColor ZaDgColorTable::lookupTrueColor(ZaRxObject* database, std::uint32_t index) {
  if (index < 256) return toTrueColor(currentPalette(database)[index]);
  ZaDgCmColor color;
  if (getExtendedColor(database, index, color)) {
    ZaCmEntityColor packed;
    // Only the colour word is passed on; colour and book names are dropped.
    packed.setColor(color.color());
    return packed;
  }
  return ZaCmEntityColor();  // no such extended colour: black
}

std::uint32_t ZaDgColorTable::lookupRGB(ZaRxObject* database, std::uint32_t index) {
  return toPaletteWord(lookupTrueColor(database, index));
}

namespace {
// With equal slots the lowest one wins. The index is written only on a match.
bool paletteSlot(const std::uint32_t* palette, std::uint32_t rgb, std::uint32_t& index) {
  for (std::uint32_t s = 0; s < 256; ++s) {
    if (palette[s] != rgb) continue;
    index = s;
    return true;
  }
  return false;
}

// The extended table finds colours by their full packed word, so a plain RGB word must first be
// made into a colour by RGB.
ZaDgCmColor extendedOf(std::uint32_t rgb) {
  ZaDgCmColor color(ZaCmEntityColor::kByColor);
  color.setRGB(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
  return color;
}
}  // namespace

// Searches without adding, and leaves index alone when it returns false. Palette slots are
// compared as whole words, so the top byte of rgb has to be zero.
bool ZaDgColorTable::hasRGBColor(ZaRxObject* database, std::uint32_t rgb, std::uint32_t& index) {
  if (paletteSlot(currentPalette(database), rgb, index)) return true;
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  std::uint32_t position = 0;
  if (!extended || !extended->getIndexByColor(extendedOf(rgb), true, false, position)) return false;
  index = (position + 1) << 8;
  return true;
}

// Unlike hasRGBColor this adds a missing colour to the extended table, so a lookup can change the
// database. The result 0 means either slot 0 or that there is no extended table.
std::uint32_t ZaDgColorTable::getColorIndexByRGB(ZaRxObject* database, std::uint32_t rgb) {
  std::uint32_t index = 0;
  if (paletteSlot(currentPalette(database), rgb, index)) return index;
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  std::uint32_t position = 0;
  if (!extended || !extended->getIndexByColor(extendedOf(rgb), false, true, position)) return 0;
  // Position 0 becomes index 256 and position 2 becomes 768, the reverse of extendedPosition.
  return (position + 1) << 8;
}

bool ZaDgColorTable::isCorrectIndex(ZaRxObject* database, std::uint32_t index) {
  if (index <= 255) return true;
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  // With one extended colour 256 is valid, and 512 is not, since its position 1 equals the count.
  return extended && extendedPosition(index) < extended->count();
}

std::uint32_t ZaDgColorTable::getExtendedColorCount(ZaRxObject* database) {
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  return extended ? extended->count() : 0;
}

std::uint32_t ZaDgColorTable::getExtendedColorIndex(ZaRxObject* database, std::uint32_t position) {
  // Extended indices start at 256, so 0 can stand for a position out of range.
  return position < getExtendedColorCount(database) ? (position + 1) << 8 : 0;
}

bool ZaDgColorTable::getExtendedColor(ZaRxObject* database, std::uint32_t index, ZaDgCmColor& color) {
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  // The test for 256 comes first because a smaller index would make extendedPosition wrap to
  // 0xFFFFFFFF.
  return extended && index >= 256 && extended->getColorByIndex(extendedPosition(index), color);
}

// Also false when the colour already stands at another position.
bool ZaDgColorTable::setExtendedColor(ZaRxObject* database, std::uint32_t index, const ZaDgCmColor& color) {
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  return extended && index >= 256 && extended->setColor(extendedPosition(index), color);
}

std::uint32_t ZaDgColorTable::addExtendedColor(ZaRxObject* database, const ZaDgCmColor& color) {
  ZaDgExtendedColorTable* extended = zadgExtendedColorTable(database);
  std::uint32_t position = 0;
  if (!extended) return 0;
  // With adding allowed the call always succeeds and sets position, so its result needs no check.
  extended->getIndexByColor(color, false, true, position);
  return (position + 1) << 8;
}

// Acts only on a white background in slot 255. White slots turn black so that they stay visible,
// and the background stays white. True tells that the background was white, even if no slot
// changed.
bool ZaDgColorTable::correctPaletteForWhiteBackground(std::uint32_t* palette) {
  if (!palette || palette[255] != kWhite) return false;
  for (std::uint32_t s = 0; s < 255; ++s)
    if (palette[s] == kWhite) palette[s] = 0;
  return true;
}
