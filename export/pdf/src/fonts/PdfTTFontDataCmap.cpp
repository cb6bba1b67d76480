// Character maps, widths and names of PDFTTFontData.
#include <cmath>
#include <memory>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfTTFontData.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace {
// A bounded reader of table bytes that are re-read in place; values
// outside read as 0.
ZaByteReader cmapBytes(const std::vector<std::uint8_t>& b) { return ZaByteReader(b.data(), b.size()); }
// Windows platform, symbol encoding.
bool isWin30(const pdf_tt_cmap_sub& r) { return r.platformID == 3 && r.encodingID == 0; }
// Unicode platform; encoding 2 and those above 4 are left out, among them 5, which holds variation
// sequences instead of a plain character map.
bool isUnicode0(const pdf_tt_cmap_sub& r) {
  return r.platformID == 0 && (r.encodingID <= 1 || r.encodingID == 3 || r.encodingID == 4);
}
// Windows platform, full Unicode range beyond 16 bits.
bool isWin310(const pdf_tt_cmap_sub& r) { return r.platformID == 3 && r.encodingID == 10; }
bool isWansung(const pdf_tt_cmap_sub& r) { return r.platformID == 3 && r.encodingID == 5; }
}  // namespace

// Offsets outside the subtable read as 0, so a bad offset in the font yields a zero value instead
// of a stray read.
std::uint16_t PDFTTFontData::sub16(std::uint32_t offset) const { return cmapBytes(cmapSubTable).u16beAt(offset); }
std::uint32_t PDFTTFontData::sub32(std::uint32_t offset) const { return cmapBytes(cmapSubTable).u32beAt(offset); }

// Character set 2 (symbol) selects Windows encoding 0, 128 (Shift-JIS) selects 2, and the rest use
// 1, Unicode.
int PDFTTFontData::getEncodingByCharSet() const { return charSet == 2 ? 0 : (charSet == 128 ? 2 : 1); }

bool PDFTTFontData::getCMAP(pdf_tt_cmap& header, pdf_tt_cmap_sub*& records) const {
  std::vector<std::uint8_t> b;
  if (!read(nCMAP, 0, b, 4)) return false;
  ZaByteReader h = cmapBytes(b);
  header.version = h.u16be();
  header.numTables = h.u16be();
  read(nCMAP, 4, b, 8u * header.numTables);
  // The caller takes ownership of the array; at least one element is allocated even when the table
  // lists no records.
  records = new pdf_tt_cmap_sub[header.numTables ? header.numTables : 1];
  ZaByteReader r = cmapBytes(b);
  for (std::uint32_t i = 0; i < header.numTables; ++i) {
    const std::uint16_t platform = r.u16be(), encoding = r.u16be();
    records[i] = {platform, encoding, r.u32be()};
  }
  return true;
}

bool PDFTTFontData::parseRecordsIf(const pdf_tt_cmap_sub* records, std::uint16_t count,
                                   bool (*pick)(const pdf_tt_cmap_sub&)) {
  for (std::uint16_t i = 0; i < count; ++i) {
    // A matching record whose subtable cannot be loaded does not end the search; the next match
    // gets its turn.
    if (pick(records[i]) && parseCmapSubTable(records, i)) return true;
  }
  return false;
}

// Loads the best usable subtable into cmapSubTable and cmapFormat. The Windows encoding for the
// current charSet comes first, then Windows symbol, the Unicode platform, full-range Windows
// Unicode and finally Wansung. charSet must therefore be set before the call, and another call may
// replace the loaded table.
int PDFTTFontData::getCmapSubTable() {
  pdf_tt_cmap header{};
  pdf_tt_cmap_sub* made = nullptr;
  if (!getCMAP(header, made)) return kCmapMissing;
  const std::unique_ptr<pdf_tt_cmap_sub[]> owned(made);
  const pdf_tt_cmap_sub* records = made;
  const std::uint16_t e = std::uint16_t(getEncodingByCharSet());
  bool seen30 = false, seen0 = false, seen310 = false, done = false;
  for (std::uint16_t i = 0; i < header.numTables && !done; ++i) {
    const pdf_tt_cmap_sub& r = records[i];
    if (r.platformID == 3 && r.encodingID == e) {
      done = parseCmapSubTable(records, i);
      continue;
    }
    // These flags note which fallbacks exist, so that the passes below run just where they can
    // find something.
    seen30 = seen30 || isWin30(r);
    seen0 = seen0 || isUnicode0(r);
    seen310 = seen310 || isWin310(r);
  }
  done = done || (seen30 && parseRecordsIf(records, header.numTables, isWin30));
  done = done || (seen0 && parseRecordsIf(records, header.numTables, isUnicode0));
  done = done || (seen310 && parseRecordsIf(records, header.numTables, isWin310));
  // Wansung codes are not Unicode, so success here also sets nonUnicodeTable.
  if (!done && parseRecordsIf(records, header.numTables, isWansung)) done = nonUnicodeTable = true;
  return done ? kCmapLoaded : kCmapMissing;
}

bool PDFTTFontData::parseCmapSubTable(const pdf_tt_cmap_sub* records, std::uint32_t index) {
  const std::uint32_t at = records[index].offset;
  const std::uint32_t tableSize = font ? font->getFontData(nCMAP, 0, nullptr, 0) : 0;
  std::vector<std::uint8_t> b;
  if (!read(nCMAP, at, b, 16)) return false;
  ZaByteReader h = cmapBytes(b);
  const std::uint16_t format = h.u16beAt(0);
  // Format 0 has a fixed size: a 6-byte header plus 256 glyph bytes. Format 4 stores a 16-bit
  // length at byte 2, format 12 a 32-bit one at byte 4.
  std::uint32_t length = format == 0 ? 262 : (format == 4 ? h.u16beAt(2) : h.u32beAt(4));
  if (format != 0 && format != 4 && format != 12) {
    // An unsupported format is still recorded, although the bytes loaded earlier stay in place.
    cmapFormat = format;
    return false;
  }
  // A subtable must lie within the cmap table and hold the arrays it declares.
  const std::uint32_t segCount = h.u16beAt(6) / 2;
  bool fits = std::uint64_t(at) + length <= tableSize;
  // Four 2-byte arrays follow a 14-byte header, with 2 padding bytes among them; three segments
  // need at least 40 bytes.
  if (format == 4) fits = fits && segCount > 0 && length >= 16 + 8 * segCount;
  // Dividing the space by the 12-byte group size avoids the overflow that multiplying a huge group
  // count could cause.
  if (format == 12) fits = fits && length >= 16 && (length - 16) / 12 >= h.u32beAt(12);
  if (!fits || !read(nCMAP, at, b, length)) return false;
  // The swap waits until the whole subtable has been read, so a failed attempt leaves the previous
  // bytes intact.
  cmapSubTable.swap(b);
  cmapFormat = format;
  return true;
}

bool PDFTTFontData::getCID2GIDMap(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes) {
  // The map gets one slot for each code from 0 to maxCode; codes without a glyph stay at 0.
  map.resize(std::uint32_t(maxCode) + 1, 0);
  if (cmapFormat == 4) return CID2GIDMap4(maxCode, map, swapBytes);
  if (cmapFormat == 12) return CID2GIDMap12(maxCode, map, swapBytes);
  return false;
}

namespace {
std::uint16_t stored(std::uint32_t glyph, bool swapBytes) {
  // Glyph numbers are cut to 16 bits; with swapBytes, 0x0123 is stored as 0x2301.
  auto g = std::uint16_t(glyph);
  return swapBytes ? std::uint16_t((g >> 8) | (g << 8)) : g;
}
}  // namespace

bool PDFTTFontData::CID2GIDMap4(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes) {
  if (cmapSubTable.empty() || cmapFormat != 4) return false;
  // Byte positions of the parallel segment arrays. The 2 padding bytes after the end codes explain
  // the 16: with three segments, ends start at 14, starts at 22, deltas at 28 and ranges at 34.
  const std::uint32_t segs = sub16(6) / 2, ends = 14, starts = 16 + 2 * segs, deltas = 16 + 4 * segs,
                      ranges = 16 + 6 * segs;
  std::uint32_t seg = 0;
  // Segments are sorted by end code and c only rises, so seg moves forward and one pass covers all
  // codes.
  for (std::uint32_t c = 0; c <= maxCode; ++c) {
    while (c > 0 && seg < segs && sub16(ends + 2 * seg) < c) ++seg;
    std::uint32_t glyph = 0;
    const std::uint16_t start = sub16(starts + 2 * seg), range = sub16(ranges + 2 * seg);
    const std::uint16_t delta = sub16(deltas + 2 * seg);
    // A code past the last segment, in a gap before a segment or in the segment that ends at
    // 0xFFFF has no glyph.
    if (seg >= segs || start > c || sub16(ends + 2 * seg) == 0xFFFF) {
      glyph = 0;
    } else if (range == 0) {
      // The sum wraps at 16 bits, which is how deltas go negative: code 0x41 with delta 0xFFE3
      // gives 0x10024, so glyph 0x24.
      glyph = (c + delta) & 0xFFFF;
    } else {
      // The range offset counts from the position of its own entry. With ranges at 34, segment 1,
      // an offset of 4 and the third code of the segment, the glyph is at 34 + 2 + 4 + 4 = 44.
      std::uint16_t v = sub16(ranges + 2 * seg + range + 2 * (c - start));
      // A zero in the glyph array means no glyph, so the delta must not be added to it.
      glyph = v ? (v + delta) & 0xFFFF : 0;
    }
    map[c] = stored(glyph, swapBytes);
  }
  // A first segment starting this high marks a symbol font, whose characters sit in the private
  // page at 0xF000.
  if (sub16(starts) > 0xF01F) moveSymbolPage(map, swapBytes);
  return true;
}

void PDFTTFontData::moveSymbolPage(ZaUInt16Array& map, bool) {
  if (getCmapSubTable() != kCmapLoaded) return;
  for (std::uint32_t c = 0xF020; c <= 0xF0FE; ++c) {
    // Entry 0xF041 moves to 0x41 and its old slot is cleared. Values move as stored, so their byte
    // order does not matter here.
    map.at(c - 0xF000) = map.getAt(c);
    map.at(c) = 0;
  }
}

bool PDFTTFontData::CID2GIDMap12(std::uint16_t maxCode, ZaUInt16Array& map, bool swapBytes) {
  if (cmapSubTable.empty() || cmapFormat != 12) return false;
  const std::uint32_t groups = sub32(12);
  for (std::uint32_t i = 0; i < groups; ++i) {
    // With 64-bit values the loop below also ends for a group whose last code is 0xFFFFFFFF.
    const std::uint64_t first = sub32(16 + 12 * i), last = sub32(20 + 12 * i), glyph = sub32(24 + 12 * i);
    for (std::uint64_t c = first; c <= last; ++c) {
      const std::uint64_t g = glyph + (c - first);
      // Groups are sorted by code, so once one code passes maxCode the remaining groups can add
      // nothing. This also bounds the work for a very wide group.
      if (c > maxCode || g > 0xFFFF) return true;
      map[std::uint32_t(c)] = stored(std::uint32_t(g), swapBytes);
    }
  }
  return true;
}

bool PDFTTFontData::readMetrics(std::vector<pdf_tt_hmtx_elem>& metrics) const {
  pdf_tt_hhea hhea{};
  pdf_tt_hmtx_elem* elems = nullptr;
  if (!getHHEA(hhea) || !getHMTX(elems, hhea.numberOfHMetrics)) return false;
  // Takes over the array that getHMTX allocated, so it is released after the copy.
  const std::unique_ptr<pdf_tt_hmtx_elem[]> owned(elems);
  metrics.assign(elems, elems + hhea.numberOfHMetrics);
  return true;
}

std::int16_t PDFTTFontData::scaledWidth(const pdf_tt_hmtx_elem* metrics, std::uint16_t count,
                                        std::uint16_t glyph) const {
  if (count == 0) return 0;
  // Glyphs past the last metric share its advance: with 3 metrics, glyph 10 uses metrics[2].
  const pdf_tt_hmtx_elem& m = metrics[glyph < count ? glyph : count - 1];
  const double v = m.advanceWidth / unitsPerEm * 1000.0;
  const double f = std::floor(v);
  // Rounds half up, so an advance of 1139 at 2048 units per em, 556.15, becomes 556.
  return static_cast<std::int16_t>(static_cast<std::int32_t>(v - f >= 0.5 ? f + 1 : f));
}

bool PDFTTFontData::getCID2W(std::uint16_t maxCode, ZaInt16Array& widths) {
  // Character set 1 makes the lookup prefer the Windows Unicode subtable; the style's own value is
  // put back once a table is loaded.
  charSet = 1;
  if (getCmapSubTable() != kCmapLoaded) return false;
  charSet = std::int32_t((textStyle ? textStyle->ttfdescriptor().getTtfFlags() : 0) >> 8 & 0xFF);
  ZaUInt16Array map;
  std::vector<pdf_tt_hmtx_elem> metrics;
  if (!getCID2GIDMap(maxCode, map, false) || !readMetrics(metrics)) return false;
  widths.resize(std::uint32_t(maxCode) + 1, 0);
  const auto count = std::uint16_t(metrics.size());
  for (std::uint32_t c = 0; c <= maxCode; ++c) widths[c] = scaledWidth(metrics.data(), count, map[c]);
  return true;
}

bool PDFTTFontData::getWidthsByCharSet(ZaInt32Array& widths, std::uint8_t first, std::uint8_t last) {
  if (textStyle == nullptr || getCmapSubTable() != kCmapLoaded || first > last) return false;
  ZaUInt16Array map;
  // The map spans all 16-bit codes even though at most 256 are needed, because moveSymbolPage
  // reads slots up to 0xF0FE.
  if (cmapFormat == 4) getCID2GIDMap(0xFFFF, map, false);
  std::vector<pdf_tt_hmtx_elem> metrics;
  if ((cmapFormat != 4 && cmapFormat != 0) || !readMetrics(metrics)) return false;
  widths.resize(std::uint32_t(last - first) + 1);
  const auto count = std::uint16_t(metrics.size());
  for (std::uint32_t k = 0; k <= std::uint32_t(last - first); ++k) {
    // Format 0 keeps one glyph byte per code after its 6-byte header, so code 65 is at byte 71.
    std::uint16_t glyph = cmapFormat == 4 ? map[first + k] : cmapSubTable[6 + first + k];
    widths[k] = scaledWidth(metrics.data(), count, glyph);
  }
  return true;
}

// --- names ----------------------------------------------------------------------------

bool PDFTTFontData::fontNameFromRecord(ZaAnsiString& name, const pdf_tt_name& header,
                                       const pdf_tt_nameRecord& record) const {
  std::vector<std::uint8_t> b;
  if (!read(nNAME, std::uint32_t(header.stringOffset) + record.offset, b, record.length)) return false;
  for (std::size_t i = 0; i < b.size();) {
    // Names are narrowed to one byte per character. A zero byte is the upper half of a two-byte
    // character, so 00 41 00 72 gives "Ar". A nonzero byte counts as a character by itself on the
    // Macintosh platform; elsewhere it means a character that does not fit, and the name is
    // rejected.
    if (b[i] != 0) {
      if (record.platformID != 1) {
        name.empty();
        return false;
      }
      name += char(b[i++]);
      continue;
    }
    // A zero as the last byte has no lower half to go with it.
    if (i + 1 >= b.size()) throw ZaError_InvalidIndex();
    name += char(b[i + 1]);
    i += 2;
  }
  return !name.isEmpty();
}

bool PDFTTFontData::getFontNameFromNameTable(ZaAnsiString& name, std::uint16_t nameID) const {
  std::vector<std::uint8_t> b;
  if (!read(nNAME, 0, b, 6)) return false;
  ZaByteReader h = cmapBytes(b);
  const std::uint16_t format = h.u16be(), count = h.u16be();
  const pdf_tt_name header{format, count, h.u16be()};
  // The records follow the 6-byte header directly and take 12 bytes each: six 16-bit values.
  if (!read(nNAME, 6, b, 12u * header.count)) return false;
  ZaByteReader r = cmapBytes(b);
  std::vector<pdf_tt_nameRecord> records;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    std::uint16_t v[6];
    for (std::uint16_t& field : v) field = r.u16be();
    records.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  const std::uint16_t e = std::uint16_t(getEncodingByCharSet());
  auto tryAll = [&](auto pick) {
    for (const pdf_tt_nameRecord& r : records) {
      // A record whose text cannot be converted is passed over and the search goes on.
      if (r.nameID == nameID && pick(r) && fontNameFromRecord(name, header, r)) return true;
    }
    return false;
  };
  // US English (0x409) is required on the Windows platform, first in the encoding for charSet and
  // then in the symbol encoding; a Macintosh English name is the last resort.
  if (tryAll([e](const pdf_tt_nameRecord& r) { return r.platformID == 3 && r.languageID == 0x409 && r.encodingID == e; }))
    return true;
  if (e != 0 && tryAll([](const pdf_tt_nameRecord& r) { return r.platformID == 3 && r.encodingID == 0 && r.languageID == 0x409; }))
    return true;
  if (name.isEmpty()) tryAll([](const pdf_tt_nameRecord& r) { return r.platformID == 1 && r.languageID == 0; });
  return !name.isEmpty();
}

bool PDFTTFontData::getFontName(ZaAnsiString& name) const {
  // Name 6 is the PostScript name and 4 the full name. When both are missing, family and subfamily
  // are joined, as in "Arial,Bold"; without a family the subfamily stands alone, with no comma.
  if (getFontNameFromNameTable(name, 6) || getFontNameFromNameTable(name, 4)) return true;
  ZaAnsiString family, subfamily;
  getFontNameFromNameTable(family, 1);
  getFontNameFromNameTable(subfamily, 2);
  if (!family.isEmpty()) {
    name = family;
    name += ",";
  }
  name += subfamily;
  return !name.isEmpty();
}

}  // namespace KV_PDF
