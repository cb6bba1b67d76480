/*
 * Reads TrueType tables and turns their raw fields into PDF font metrics on a scale of 1000 units
 * per em. The memory source locates tables in a font file or collection held as bytes; the font
 * data class works on whichever source it is bound to and asks for tables by tag. Its getters copy
 * a fixed-size block, zero-filled first, and pick fields at fixed offsets. set must succeed before
 * scaled values are requested, because it loads unitsPerEm, which they divide by.
 */
#include "pdf/fonts/PdfTTFontData.h"

#include <cmath>
#include <cstring>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace {
constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

// Packs the first letter into the lowest byte: "head" becomes 0x64616568.
constexpr std::uint32_t memoryTag(const char (&t)[5]) {
  return std::uint32_t(std::uint8_t(t[0])) | std::uint32_t(std::uint8_t(t[1])) << 8 |
         std::uint32_t(std::uint8_t(t[2])) << 16 | std::uint32_t(std::uint8_t(t[3])) << 24;
}

// A bounded reader of font bytes; values outside read as 0.
ZaByteReader ttfReader(const std::vector<std::uint8_t>& b) { return ZaByteReader(b.data(), b.size()); }

// Converts such a tag to the order a big-endian read gives: 0x64616568 becomes 0x68656164.
std::uint32_t swap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}


/// v rounded half up (-2.5 gives -2).
double roundHalfUp(double v) {
  // From 2^52 up a double has no fractional part left to round.
  if (std::fabs(v) >= 4503599627370496.0) return v;
  double f = std::floor(v);
  return v - f >= 0.5 ? f + 1 : f;
}

/// v rounded half away from zero; ZaError(eArithmeticOverflow) beyond 64 bits.
std::int32_t roundAway(double v) {
  // The cast below cuts towards zero, so the half is added away from it: -2.5 becomes -3.0 and
  // gives -3.
  double r = v >= 0 ? v + 0.5 : v - 0.5;
  // Written as a negated range so that NaN, which fails both comparisons, throws as well.
  if (!(r <= 9223372036854775807.0 && r >= -9223372036854775808.0)) throw ZaError(eArithmeticOverflow);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(r));
}
}  // namespace

const std::uint32_t PDFTTFontData::nHEAD = memoryTag("head");
const std::uint32_t PDFTTFontData::nHHEA = memoryTag("hhea");
const std::uint32_t PDFTTFontData::nHMTX = memoryTag("hmtx");
const std::uint32_t PDFTTFontData::nPOST = memoryTag("post");
const std::uint32_t PDFTTFontData::nPCLT = memoryTag("PCLT");
const std::uint32_t PDFTTFontData::nOS2 = memoryTag("OS/2");
const std::uint32_t PDFTTFontData::nCMAP = memoryTag("cmap");
const std::uint32_t PDFTTFontData::nNAME = memoryTag("name");
const std::uint32_t PDFTTFontData::nGLYF = memoryTag("glyf");

// --- memory table access ----------------------------------------------------------

bool PDFMemoryFontDataSource::faceDirectory(std::size_t& at) const {
  at = 0;
  ZaByteReader r = ttfReader(m_Bytes);
  // Without the collection signature the file holds a single face whose directory starts at 0, so
  // no other face index is valid.
  if (r.u32beAt(0) != 0x74746366u) return m_Face == 0;
  if (m_Face >= r.u32beAt(8)) return false;
  // The face offsets are 4-byte values from byte 12 on; face 2 has its offset at byte 20.
  at = r.u32beAt(12 + 4 * std::size_t(m_Face));
  return at < m_Bytes.size();
}

bool PDFMemoryFontDataSource::findTable(std::uint32_t tag, std::uint32_t& start, std::uint32_t& length) const {
  ZaByteReader r = ttfReader(m_Bytes);
  const bool collection = r.u32beAt(0) == 0x74746366u;
  // Both of these tags stand for the whole file, but ttcf succeeds just for a collection, which
  // lets callers test for one.
  if (tag == 0 || tag == memoryTag("ttcf")) {
    start = 0;
    length = std::uint32_t(m_Bytes.size());
    return tag == 0 || collection;
  }
  std::size_t face = 0;
  if (!faceDirectory(face)) return false;
  std::uint32_t count = r.u16beAt(face + 4);
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    // Directory entries are 16 bytes each after a 12-byte header, so entry 3 starts 60 bytes into
    // the face's directory.
    std::size_t entry = face + 12 + 16 * std::size_t(i);
    if (r.u32beAt(entry) != swap32(tag)) continue;
    // Table offsets count from the start of the file even inside a collection, so the face offset
    // is not added.
    start = r.u32beAt(entry + 8);
    length = r.u32beAt(entry + 12);
    if (r.failed()) return false;
    // The 64-bit sum cannot wrap, so a huge offset with a small length is still rejected.
    return std::uint64_t(start) + length <= m_Bytes.size();
  }
  return false;
}

std::uint32_t PDFMemoryFontDataSource::getFontData(std::uint32_t tag, std::uint32_t offset, void* buffer,
                                                   std::uint32_t size) const {
  std::uint32_t start = 0, length = 0;
  if (!findTable(tag, start, length)) return kAbsent;
  if (buffer == nullptr) return length;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::memset(out, 0, size);
  std::uint64_t from = std::uint64_t(start) + offset;
  // The copy is bounded by the end of the file; what lies beyond stays zero, and the full size is
  // returned all the same.
  if (from < m_Bytes.size()) {
    std::uint64_t n = std::min<std::uint64_t>(size, m_Bytes.size() - from);
    std::memcpy(out, m_Bytes.data() + from, std::size_t(n));
  }
  return size;
}

// --- binding and metrics --------------------------------------------------------------

bool PDFTTFontData::read(std::uint32_t tag, std::uint32_t offset, std::vector<std::uint8_t>& bytes,
                         std::uint32_t size) const {
  if (font == nullptr) return false;
  bytes.assign(size, 0);
  // A size of 0 passes a null buffer, which turns the read into a test for the table's presence.
  return font->getFontData(tag, offset, size ? bytes.data() : nullptr, size) != kAbsent;
}

std::uint32_t PDFTTFontData::ttfFlags() const { return textStyle ? textStyle->ttfdescriptor().getTtfFlags() : 0; }

void PDFTTFontData::init(const PDFFontDataSource* f, const ZaGiTextStyle* style) {
  font = f;
  textStyle = style;
}

int PDFTTFontData::set(const PDFFontDataSource* f, const ZaGiTextStyle* style) {
  init(f, style);
  pdf_tt_head head{};
  pdf_tt_hhea hhea{};
  // On failure the font and style stay bound, but the metrics keep their former values.
  if (!getHEAD(head) || !getHHEA(hhea)) return eNotImplementedYet;
  unitsPerEm = head.unitsPerEm;
  const std::int16_t box[4] = {head.xMin, head.yMin, head.xMax, head.yMax};
  // The box rounds halves away from zero, unlike ascent and descent: xMin -200 at 2048 units per
  // em is -97.66 and becomes -98.
  for (int i = 0; i < 4; ++i) bbox[i] = roundAway(box[i] / unitsPerEm * 1000.0);
  ascent = roundHalfUp(hhea.ascender / unitsPerEm * 1000.0);
  descent = roundHalfUp(hhea.descender / unitsPerEm * 1000.0);
  stemV = 0.0;
  // The second byte of the flags holds the character set; the lowest holds pitch and family, which
  // FontDescriptorFlags reads.
  charSet = std::int32_t((ttfFlags() >> 8) & 0xFF);
  return eOk;
}

bool PDFTTFontData::getHEAD(pdf_tt_head& out) const {
  std::vector<std::uint8_t> b;
  if (!read(nHEAD, 0, b, 56)) return false;
  ZaByteReader r = ttfReader(b);
  out = {r.u16beAt(18), r.i16beAt(36), r.i16beAt(38), r.i16beAt(40),
         r.i16beAt(42)};
  return true;
}

bool PDFTTFontData::getHHEA(pdf_tt_hhea& out) const {
  std::vector<std::uint8_t> b;
  if (!read(nHHEA, 0, b, 36)) return false;
  ZaByteReader r = ttfReader(b);
  out = {r.i16beAt(4), r.i16beAt(6), r.u16beAt(34)};
  return true;
}

bool PDFTTFontData::getHMTX(pdf_tt_hmtx_elem*& out, std::uint16_t count) const {
  std::vector<std::uint8_t> b;
  if (!read(nHMTX, 0, b, 4u * count)) return false;
  ZaByteReader r = ttfReader(b);
  // The caller owns this array and must release it with delete[]. It is allocated just on success,
  // with at least one element.
  out = new pdf_tt_hmtx_elem[count ? count : 1];
  for (std::uint32_t i = 0; i < count; ++i) out[i] = {r.u16beAt(4 * i), r.i16beAt(4 * i + 2)};
  return true;
}

bool PDFTTFontData::getPOST(pdf_tt_post& out) const {
  std::vector<std::uint8_t> b;
  if (!read(nPOST, 0, b, 32)) return false;
  ZaByteReader r = ttfReader(b);
  out = {r.u32beAt(4)};
  return true;
}

bool PDFTTFontData::getPCLT(pdf_tt_pclt& out) const {
  std::vector<std::uint8_t> b;
  if (!read(nPCLT, 0, b, 56)) return false;
  ZaByteReader r = ttfReader(b);
  out = {r.u16beAt(10), r.u16beAt(16)};
  return true;
}

bool PDFTTFontData::getOS2(pdf_tt_os2& out) const {
  std::vector<std::uint8_t> b;
  if (!read(nOS2, 0, b, 88)) return false;
  ZaByteReader r = ttfReader(b);
  out = {r.u16beAt(4), r.u16beAt(6), r.i16beAt(8), r.u8At(33)};
  return true;
}

void PDFTTFontData::getItalicAngle(double& angle) const {
  pdf_tt_post post{};
  angle = 0.0;
  if (!getPOST(post)) return;
  // The angle is 16.16 fixed point with a signed upper half: 0xFFF48000 is -12 + 0.5 = -11.5.
  angle = std::int16_t(post.italicAngle >> 16) + (post.italicAngle & 0xFFFF) / 65536.0;
}

void PDFTTFontData::getCapHeight(double& height) const {
  pdf_tt_pclt pclt{};
  // A font without a PCLT table reports 0 rather than an error, and getXHeight does the same.
  height = getPCLT(pclt) ? pclt.capHeight / unitsPerEm * 1000.0 : 0.0;
}

void PDFTTFontData::getXHeight(double& height) const {
  pdf_tt_pclt pclt{};
  height = getPCLT(pclt) ? pclt.xHeight / unitsPerEm * 1000.0 : 0.0;
}

bool PDFTTFontData::getWidthClass(TFFWidthClass& weight) const {
  pdf_tt_os2 os2{};
  if (!getOS2(os2)) return false;
  weight.value = os2.usWeightClass;
  return true;
}

bool PDFTTFontData::isBold() const {
  TFFWidthClass weight;
  return getWidthClass(weight) && weight.value >= 700;
}

bool PDFTTFontData::isItalic() const {
  pdf_tt_post post{};
  return getPOST(post) && post.italicAngle != 0;
}

ZaAnsiString PDFTTFontData::getFontStretch() const {
  static const char* const kNames[] = {"UltraCondensed", "ExtraCondensed", "Condensed",
                                       "SemiCondensed",  "Normal",         "SemiExpanded",
                                       "Expanded",       "ExtraExpanded",  "UltraExpanded"};
  pdf_tt_os2 os2{};
  // Valid classes run from 1 to 9, so class 5 picks index 4, "Normal"; anything else gives an
  // empty string.
  if (!getOS2(os2) || os2.usWidthClass < 1 || os2.usWidthClass > 9) return ZaAnsiString();
  return ZaAnsiString(kNames[os2.usWidthClass - 1]);
}

std::int32_t PDFTTFontData::getCopyright() const {
  pdf_tt_os2 os2{};
  // With no OS/2 table the result is 255. It has bit 8 set, so fontCanBeEmbedded reports such a
  // font as embeddable and editable.
  return getOS2(os2) ? std::int32_t(os2.fsType) : 255;
}

bool PDFTTFontData::fontCanBeEmbedded(bool& editable) const {
  std::int32_t t = getCopyright();
  editable = false;
  // Restriction applies when 2 stands alone; a value of 6 goes on to the test of bit 4 and may be
  // embedded, but not as editable. Bit 0x200 permits bitmaps only, so outlines are refused.
  if (t == 2 || (t & 0x200)) return false;
  if (t & 8) return editable = true;
  if (t & 4) return true;
  return editable = true;
}

bool PDFTTFontData::FontDescriptorFlags(int& flags) const {
  std::uint32_t pitchAndFamily = ttfFlags() & 0xFF;
  // 32 is the PDF flag for a nonsymbolic font and is set here for every font.
  flags = 32;
  if ((pitchAndFamily & 3) == 2) flags |= 1;
  if ((pitchAndFamily & 0xF0) == 0x40) flags |= 8;
  pdf_tt_os2 os2{};
  bool hasOs2 = getOS2(os2);
  if (hasOs2 && os2.bSerifStyle == 1) flags |= 2;
  pdf_tt_post post{};
  bool hasPost = getPOST(post);
  if (hasPost && post.italicAngle != 0) flags |= 64;
  // The flags are filled in either way; the result tells whether both tables were there to base
  // them on.
  return hasOs2 && hasPost;
}

}  // namespace KV_PDF
