// Setting up a TrueType font on FreeType: stream and memory callbacks, the
// choice of face and character map, the metrics, and the simple queries.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <new>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/fonts/ZaTrueTypeFont.h"
#include "fonts/ZaFTData.h"

namespace {

// Reads for FreeType from the font's stream. A count of 0 is a seek. No
// exception may cross FreeType, so read failures become short reads.
unsigned long FT_StreamIO(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* source = static_cast<ZaStreamBuf*>(stream->descriptor.pointer);
  // FreeType reads the result in two ways: for a seek (count 0) nonzero means failure, for a read
  // the result is the number of bytes delivered. An offset past the end therefore gives 1 for a
  // seek and 0 for a read. The check also keeps size - offset below from wrapping round.
  if (offset > stream->size) return count == 0 ? 1 : 0;
  try {
    source->seek(std::int64_t(offset), ZaDb::kSeekFromStart);
    if (count == 0) return 0;
    // The request is cut to what is left: size 100, offset 90 and count 20 give n = 10. An offset
    // equal to the size gives 0 and skips the read.
    const unsigned long n = std::min(count, stream->size - offset);
    if (n) source->getBytes(buffer, std::uint32_t(n));
    return n;
  } catch (...) {
    return count == 0 ? 1 : 0;
  }
}

// The font releases its stream itself.
void FT_StreamClose(FT_Stream) {}

// FreeType is C code and takes a null block as out of memory, so a throwing allocation has to
// become null here.
void* FT_AllocFunc(FT_Memory, long size) {
  try {
    return zarxAlloc(std::size_t(size));
  } catch (...) {
    return nullptr;
  }
}

void FT_FreeFunc(FT_Memory, void* block) { zarxFree(block); }

void* FT_ReallocFunc(FT_Memory, long, long newSize, void* block) {
  try {
    return zarxRealloc(block, std::size_t(newSize), 0);
  } catch (...) {
    return nullptr;
  }
}

// The system-code-page text of a FreeType name; empty for null.
ZaString narrowName(const char* name) { return name ? ZaString(name) : ZaString(); }

// Turns "@Arial" into "Arial", so that openFace can compare it with the family names stored in a
// font.
ZaString withoutAt(const ZaString& typeface) {
  const wchar_t* s = typeface.c_str();
  return (s && s[0] == L'@') ? ZaString(s + 1) : typeface;
}

bool beginsWithAt(const ZaString& typeface) { return typeface.c_str() && typeface.c_str()[0] == L'@'; }

// Keeps no state of its own, so all libraries and streams can share it. It needs static storage
// because a library holds the pointer until it is destroyed.
FT_MemoryRec_ g_memory = {nullptr, FT_AllocFunc, FT_FreeFunc, FT_ReallocFunc};

}  // namespace

ZaFTData::~ZaFTData() { closeLibrary(); }

// The order matters: FT_Done_Library also destroys a face that is still open and calls the close
// callback of its stream, so the stream record may be deleted only afterwards. The pointers are
// nulled so that a second call, such as the one from the destructor, finds nothing to release.
void ZaFTData::closeLibrary() {
  if (library) FT_Done_Library(library);
  library = nullptr;
  face = nullptr;
  delete stream;
  stream = nullptr;
}

FT_UInt ZaFTData::glyphIndex(wchar_t ch) const {
  // Adds the offset that readMetrics sets for fonts whose characters sit at 0xF000: 'A' (0x41) is
  // looked up as 0xF041. Codes beyond 0xFFFF, before or after the offset, give 0, the index of the
  // missing glyph.
  const std::uint32_t code = std::uint32_t(ch) + std::uint32_t(charOffset);
  if (!face || std::uint32_t(ch) > 0xFFFFu || code > 0xFFFFu) return 0;
  return FT_Get_Char_Index(face, code);
}

// Fills a fresh ZaFTData from the descriptor before the stream overload runs, because openFace
// reads the typeface and readMetrics the rendering mode. A character set of 0 leaves the code page
// as it was.
ZaResult ZaTrueTypeFontFT::initialize(const ZaString& path, const ZaTtfDescriptor& descriptor) {
  m_flags = kTrueTypeFont;
  if (descriptor.charSet() != 0) m_codePage = ZaCharMapper::getCodepageByCharset(std::uint16_t(descriptor.charSet()));
  delete m_pData;
  m_pData = new ZaFTData();
  m_pData->ttfFlags = descriptor.getTtfFlags();
  m_pData->fileName = descriptor.fileName();
  m_pData->typeface = descriptor.typeface();
  m_pData->renderingMode = descriptor.renderingMode();
  m_pData->syntheticStyle = descriptor.syntheticStyle();
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) return eInternalFreetypeError;
  ZaSmartPtr<ZaStreamBuf> stream;
  try {
    stream = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (const ZaError&) {
    return eInternalFreetypeError;  // the file went away or cannot be opened
  }
  const ZaResult result = initialize(stream.get());
  if (result != eOk) return result;
  // A style is synthesized only if the descriptor asks for it and the face lacks it, so a face
  // that is already bold is not emboldened again. The face is not null here, since the stream
  // overload returns eOk only after openFace has succeeded.
  if (descriptor.isItalic() && !(m_pData->face->style_flags & FT_STYLE_FLAG_ITALIC)) m_syntheticItalic = true;
  if (descriptor.isBold() && !(m_pData->face->style_flags & FT_STYLE_FLAG_BOLD)) m_syntheticBold = true;
  return eOk;
}

// Needs the ZaFTData that the path overload creates. The steps build on one another: stream
// record, library, modules, face, character map, metrics.
ZaResult ZaTrueTypeFontFT::initialize(ZaStreamBuf* pStream) {
  if (!pStream || !m_pData) return eInternalFreetypeError;
  m_flags = kTrueTypeFont;
  m_pStream = pStream;
  ZaFTData& data = *m_pData;
  data.closeLibrary();
  // Zeroed, so there is no memory base and FreeType goes through the read callback. ZaFTData owns
  // the record, which must outlive the face; closeLibrary deletes it.
  data.stream = new FT_StreamRec{};
  data.stream->size = static_cast<unsigned long>(pStream->length());
  data.stream->descriptor.pointer = pStream;
  data.stream->read = FT_StreamIO;
  data.stream->close = FT_StreamClose;
  data.stream->memory = &g_memory;
  pStream->seek(0, ZaDb::kSeekFromStart);
  data.openArgs.flags = FT_OPEN_STREAM;
  data.openArgs.stream = data.stream;
  // FT_New_Library accepts our memory callbacks but starts without any font drivers, so the
  // default modules must be added before a face can be opened.
  if (FT_New_Library(&g_memory, &data.library)) {
    data.library = nullptr;
    return eInternalFreetypeError;
  }
  FT_Add_Default_Modules(data.library);
  if (openFace(data) != eOk) return eInternalFreetypeError;
  // Sizes are in 1/64 point: 4096 is 64 points, which at 72 dpi is 64 pixels. A width of 0 means
  // the same as the height.
  if (FT_Set_Char_Size(data.face, 0, 4096, 72, 72)) return eInternalFreetypeError;
  FT_Select_Charmap(data.face, FT_ENCODING_UNICODE);
  if (FT_Set_Pixel_Sizes(data.face, 0, 1024)) return eOk;
  // Must come before readMetrics, which looks up its capital letter through the map selected here.
  chooseCharmap(data);
  if (!data.face->charmap) return eInternalFreetypeError;  // no character map at all
  return readMetrics(data);
}

// Face 0, or in a collection the first face whose family is the typeface.
ZaResult ZaTrueTypeFontFT::openFace(ZaFTData& data) {
  // Face 0 is opened first because only an open face tells how many faces the file holds.
  if (FT_Open_Face(data.library, &data.openArgs, 0, &data.face)) {
    data.face = nullptr;
    return eInternalFreetypeError;
  }
  const ZaString wanted = withoutAt(data.typeface);
  // The family is compared with the full typeface, @ included, so "@X" enters the search even when
  // face 0 is X. The loop starts at 1, finds no other X, and the fallback below opens face 0
  // again.
  if (data.face->num_faces > 1 && !data.typeface.isEmpty() &&
      narrowName(data.face->family_name) != data.typeface) {
    const FT_Long count = data.face->num_faces;
    FT_Done_Face(data.face);
    data.face = nullptr;
    for (FT_Long i = 1; i < count && !data.face; ++i) {
      FT_Face candidate = nullptr;
      // Opened into a local so that data.face stays null until a family matches; the loop
      // condition and the fallback both test it.
      if (FT_Open_Face(data.library, &data.openArgs, i, &candidate)) continue;
      if (narrowName(candidate->family_name) == wanted) data.face = candidate;
      else FT_Done_Face(candidate);
    }
    if (!data.face && FT_Open_Face(data.library, &data.openArgs, 0, &data.face)) {
      data.face = nullptr;
      return eInternalFreetypeError;
    }
  }
  // Vertical setting needs both the @ prefix and vertical metrics in the face. placeGlyph reads
  // the flag to decide which characters to turn.
  data.vertical = FT_HAS_VERTICAL(data.face) && beginsWithAt(data.typeface);
  return eOk;
}

// A Unicode map that knows "e", else the first Unicode map, else the first
// map (or the second when the first defines no code at all).
void ZaTrueTypeFontFT::chooseCharmap(ZaFTData& data) {
  FT_Face face = data.face;
  FT_CharMap firstUnicode = nullptr;
  bool found = false;
  for (FT_Int i = 0; i < face->num_charmaps && !found; ++i) {
    FT_CharMap map = face->charmaps[i];
    if (map->encoding != FT_ENCODING_UNICODE) continue;
    FT_Set_Charmap(face, map);
    data.encoding = map->encoding;
    if (!firstUnicode) firstUnicode = map;
    found = FT_Get_Char_Index(face, 0x65) != 0;
  }
  // The loop leaves the last Unicode map it tried selected, so the first one has to be selected
  // again.
  if (!found && firstUnicode) FT_Set_Charmap(face, firstUnicode);
  if (data.encoding != 0 || face->num_charmaps < 1) return;
  FT_Set_Charmap(face, face->charmaps[0]);
  data.encoding = face->charmaps[0]->encoding;
  ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
  // Only the count matters here; the collected codes are dropped. The call probes all 65536 codes
  // through the map just selected, a cost met only by fonts without a Unicode map.
  if (getAvailableChars(codes) == 0 && face->num_charmaps > 1) {
    FT_Set_Charmap(face, face->charmaps[1]);
    data.encoding = face->charmaps[1]->encoding;
  }
}

ZaResult ZaTrueTypeFontFT::readMetrics(ZaFTData& data) {
  // The table belongs to the face and must not be freed. A font without an OS/2 table is refused.
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(data.face, FT_SFNT_OS2));
  const ZaString format = narrowName(FT_Get_X11_Font_Format(data.face));
  if (!os2 || format.isEmpty()) return eInternalFreetypeError;
  const wchar_t capital = data.renderingMode == 1 ? L'M' : L'A';
  FT_UInt index = FT_Get_Char_Index(data.face, capital);
  // Symbol fonts often place their characters at 0xF000 and up. If only 0xF041 finds the 'A', the
  // offset is kept and glyphIndex applies it to each later lookup.
  if (index == 0) {
    index = FT_Get_Char_Index(data.face, capital + 0xF000);
    if (index != 0) data.charOffset = 0xF000;
  }
  const double units = double(os2->usWinAscent) + double(os2->usWinDescent);
  double h = units;
  // h is the height of the capital above the baseline in font units. It is 1000 if the glyph will
  // not load, ascender plus descender if the height is zero, and the full cell height if the font
  // has no such capital.
  if (index != 0) {
    if (FT_Load_Glyph(data.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) h = 1000.0;
    else h = double(data.face->glyph->metrics.horiBearingY);
    if (std::fabs(h) <= 1e-10) h = double(data.face->ascender) + double(data.face->descender);
  }
  // A face whose heights cannot give a finite positive scale is unusable.
  if (units <= 0.0 || !(h > 0.0)) return eInternalFreetypeError;
  // Makes the capital about 1000 high and the cell height a whole number. Ascent 1600, descent 400
  // and a capital of 1400 give trunc(1428.57) = 1428 and a scale of 1428 / 2000 = 0.714; the
  // capital comes out at 999.6.
  const double scale = std::trunc(1000.0 * (units / h)) / units;
  if (!(scale > 0.0) || !std::isfinite(scale)) return eInternalFreetypeError;
  data.scale = scale;
  m_height = units * scale;
  m_averageWidth = double(os2->xAvgCharWidth) * scale;
  m_below = -double(os2->usWinDescent) * scale;
  m_ascent = double(os2->usWinAscent) * scale;
  m_internalLeading = (units - double(data.face->units_per_EM)) * scale;
  m_nonTrueTypeOutline = format != ZaString(L"TrueType");
  // Comes after the scale is stored because it builds a glyph, and buildGlyph multiplies by
  // data.scale.
  initAbove(data.renderingMode);
  return eOk;
}

// Takes the top of the capital's box, going through getBBox and so leaving that glyph in the
// cache. The value stays 1000 if the capital is missing, cannot be built or has a top of zero. The
// choice of capital has to match readMetrics.
void ZaTrueTypeFontFT::initAbove(std::uint32_t renderingMode) {
  m_above = 1000.0;
  const wchar_t capital = renderingMode == 1 ? L'M' : L'A';
  if (!hasCharacter(capital)) return;
  ZaGeBoundBlock3d box;
  ZaGePoint2d advance;
  if (getBBox(capital, box, advance, false) != eOk) return;
  const double top = std::fabs(box.maxPoint().y);
  if (top > 0.0) m_above = top;
}

bool ZaTrueTypeFontFT::hasCharacter(wchar_t ch) const { return m_pData && m_pData->glyphIndex(ch) != 0; }

// Appends to codes without clearing it and returns how many were added. Codes are probed without
// charOffset, so a symbol font reports 0xF041 rather than 0x41.
int ZaTrueTypeFontFT::getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>& codes) {
  if (!m_pData || !m_pData->face) return 0;
  int count = 0;
  for (FT_ULong code = 0; code <= 0xFFFF; ++code) {
    if (FT_Get_Char_Index(m_pData->face, code) == 0) continue;
    codes.push_back(wchar_t(code));
    ++count;
  }
  return count;
}

unsigned ZaTrueTypeFontFT::getFontData(unsigned table, unsigned offset, void* buffer, unsigned length) const {
  if (!m_pData || !m_pData->face) return 0xFFFFFFFFu;
  ZaMutexAutoLock lock(m_cacheLock);  // the stream is shared with glyph loading
  // Reverses the bytes, since callers pass the tag with its first letter in the lowest byte:
  // "head" arrives as 0x64616568 and becomes 0x68656164.
  const FT_ULong tag = ((table & 0xFFu) << 24) | ((table & 0xFF00u) << 8) | ((table >> 8) & 0xFF00u) | (table >> 24);
  FT_ULong size = 0;
  // A null buffer with size 0 makes FreeType report the table's length, which is also the answer
  // when the caller passes no buffer.
  if (FT_Load_Sfnt_Table(m_pData->face, tag, 0, nullptr, &size)) return 0xFFFFFFFFu;
  if (!buffer) return unsigned(size);
  if (offset >= size) return 0;
  // Cut to the rest of the table: size 54, offset 50 and length 10 give 4 bytes.
  FT_ULong count = std::min<FT_ULong>(length, size - offset);
  if (FT_Load_Sfnt_Table(m_pData->face, tag, long(offset), static_cast<FT_Byte*>(buffer), &count)) return 0;
  return unsigned(count);
}

void ZaTrueTypeFontFT::getDescriptor(ZaTtfDescriptor& descriptor) const {
  if (!m_pData || !m_pData->face) return;
  const FT_Face face = m_pData->face;
  descriptor.setTypeFace(narrowName(face->family_name));
  descriptor.setBold((face->style_flags & FT_STYLE_FLAG_BOLD) != 0);
  descriptor.setItalic((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
  // Bit 1 is synthetic italic and bit 2 synthetic bold; other bits survive. With style 5 and only
  // bold synthesized, 5 becomes 7 and then 6.
  std::uint16_t style = descriptor.syntheticStyle();
  style = std::uint16_t(m_syntheticBold ? (style | 2u) : (style & ~2u));
  style = std::uint16_t(m_syntheticItalic ? (style | 1u) : (style & ~1u));
  descriptor.setSyntheticStyle(style);
}

void ZaTrueTypeFontFT::getGlyphIndexes(const std::vector<wchar_t>& chars, std::vector<std::uint32_t>& glyphs,
                                       std::vector<int>* clusters, void* flags, void* offsets) {
  ZaTrueTypeFontBase::getGlyphIndexes(chars, glyphs, clusters, flags, offsets);
}
