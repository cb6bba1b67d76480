/*
 * Builds Type 0 fonts with their CIDFontType2 descendants and cuts them down to the characters in
 * use. The composite font hands the work to its descendant, which shortens the CID to glyph map
 * and the widths. When a subset is wanted and a FontFile2 program is embedded, the program is cut
 * first and the map is rewritten with the new glyph numbers. If the program can't be cut,
 * truncation by the first and last CID takes its place.
 */
#include "pdf/fonts/PdfType0Font.h"

#include <cstdlib>
#include <string>

#include "pdf/document/PdfDocument.h"
#include "runtime/rx/ZaError.h"
#include "pdf/truetype/TTFontTruncation.h"
#include "pdf/truetype/sft.h"

namespace KV_PDF {

namespace {
const char kSubsetTag[] = "AAAAAA+";

// Turns a missing entry into an exception, so callers need no test of their own for an absent key.
PDFSmartPtr<PDFObject> required(PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> value = dict.Find(key);
  if (value.isNull()) throw PdfException(6);
  return value;
}

// Works on a copy, so the caller's list keeps its order. Duplicates stay in.
ZaUInt16Array sortedCopy(const ZaUInt16Array& used) {
  ZaUInt16Array sorted(used);
  if (!sorted.isEmpty()) std::qsort(sorted.asArrayPtr(), sorted.length(), sizeof(std::uint16_t), compare);
  return sorted;
}

/// Puts the subset tag before the name under `key` unless it is there.
void tagSubset(PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> value = dict.Find(key);
  if (value.isNull() || value->type() != kPDFName) return;
  std::string text = static_cast<PDFName&>(*value).str().c_str();
  // Searching backwards from position 0 can match only at the very start, so AAAAAA+Name isn't
  // tagged a second time.
  if (text.rfind(kSubsetTag, 0) == 0) return;
  dict.AddItem(key, PDFName::createObject(*dict.document(), (kSubsetTag + text).c_str(), false));
}

/// Reads the map, keeps CIDs 0..last and hands it back.
ZaUInt16Array cutMap(PDFCID2GIDStream& map, std::uint16_t last) {
  ZaUInt16Array table;
  map.getData(table);
  // The entry for last itself is kept: last = 255 leaves 256 entries.
  table.resize(std::uint32_t(last) + 1);
  return table;
}
}  // namespace

// --- PDFType0Font --------------------------------------------------------------------

void PDFType0Font::InitObject() {
  PDFFont::InitObject();
  AddItem("Subtype", PDFName::createObject(*document(), "Type0", false));
}

PDFSmartPtr<PDFObject> PDFType0Font::descendant() {
  auto fonts = PDFSmartPtr<PDFArray>(required(*this, "DescendantFonts"));
  // An empty array gives a null pointer, which both truncateFont overloads turn into false; a
  // missing array throws instead.
  return fonts->isEmpty() ? PDFSmartPtr<PDFObject>() : fonts->first();
}

bool PDFType0Font::truncateFont(std::uint16_t first, std::uint16_t last) {
  PDFSmartPtr<PDFCIDFont> cidFont(descendant());
  return cidFont && cidFont->truncateFont(first, last);
}

bool PDFType0Font::truncateFont(std::uint16_t first, std::uint16_t last, const ZaUInt16Array& used, bool subset) {
  PDFSmartPtr<PDFCIDFont2> cidFont(descendant());
  if (!cidFont) return false;
  ZaUInt16Array sorted = sortedCopy(used);
  if (!subset) return cidFont->truncateFont(first, last, sorted, false);
  auto descriptor = PDFSmartPtr<PDFDictionary>(required(*cidFont, "FontDescriptor"));
  // Without an embedded program there is nothing to cut, so the list of used CIDs is ignored and
  // only the range counts.
  if (!descriptor->HasItem("FontFile2")) return truncateFont(first, last);
  return subsetProgram(*cidFont, first, last, sorted);
}

// The order matters. The old glyph of each used CID is looked up, then the program is cut, and
// only after success are the names tagged, the widths trimmed and the map written. A failed cut
// has changed neither the dictionaries nor the map, so the range truncation can still start from
// the full map.
bool PDFType0Font::subsetProgram(PDFDictionary& cidFontDict, std::uint16_t first, std::uint16_t last,
                                 const ZaUInt16Array& sorted) {
  auto& cidFont = static_cast<PDFCIDFont2&>(cidFontDict);
  auto descriptor = PDFSmartPtr<PDFDictionary>(required(cidFont, "FontDescriptor"));
  auto program = PDFSmartPtr<PDFFontFileStream>(descriptor->Find("FontFile2"));
  auto map = PDFSmartPtr<PDFCID2GIDStream>(required(cidFont, "CIDToGIDMap"));
  ZaUInt16Array full;
  map->getData(full);
  ZaUInt16Array glyphs;
  glyphs.reserve(sorted.length());
  // The entries are raw stream bytes, high byte first, so a little-endian machine sees them
  // exchanged. optimizeTTFontData swaps them before it looks the glyphs up.
  for (std::uint16_t cid : sorted) glyphs.push_back(full.getAt(cid));
  ZaUInt16Array table = cutMap(*map, last);
  if (optimizeTTFont(program, sorted, glyphs) != 0) return truncateFont(first, last);
  // Only a program really cut down carries the subset tag.
  tagSubset(*this, "BaseFont");
  tagSubset(cidFont, "BaseFont");
  tagSubset(*descriptor, "FontName");
  // Passing true makes the descendant leave the map alone and trim only the widths; the map is
  // written below.
  cidFont.truncateFont(first, last, sorted, true);
  // CIDs that aren't used now point to glyph 0, the .notdef of the cut program.
  for (std::uint16_t& entry : table) entry = 0;
  for (std::uint32_t i = 0; i < sorted.length(); ++i) {
    std::uint16_t g = glyphs[i];
    // Map entries are two bytes with the high byte first on every machine: glyph 0x0123 is stored
    // as 01 23.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&table.at(sorted[i]));
    bytes[0] = std::uint8_t(g >> 8);
    bytes[1] = std::uint8_t(g & 0xFF);
  }
  map->fill(table);
  return true;
}

// --- CID fonts -------------------------------------------------------------------------

void PDFCIDFont::InitObject() { AddItem("Type", PDFName::createObject(*document(), "Font", false)); }

void PDFCIDFont2::InitObject() {
  PDFCIDFont::InitObject();
  AddItem("Subtype", PDFName::createObject(*document(), "CIDFontType2", false));
}

// The map is indexed from CID 0, so only its end can be dropped; first matters to the widths
// alone.
bool PDFCIDFont2::truncateFont(std::uint16_t first, std::uint16_t last) {
  auto map = PDFSmartPtr<PDFCID2GIDStream>(required(*this, "CIDToGIDMap"));
  map->fill(cutMap(*map, last));
  auto widths = PDFSmartPtr<PDFCIDFontWidthsArray>(required(*this, "W"));
  return widths->truncate(first, last);
}

bool PDFCIDFont2::truncateFont(std::uint16_t, std::uint16_t last, const ZaUInt16Array& used, bool subset) {
  if (!subset) {
    auto map = PDFSmartPtr<PDFCID2GIDStream>(required(*this, "CIDToGIDMap"));
    map->fill(cutMap(*map, last));
  }
  auto widths = PDFSmartPtr<PDFCIDFontWidthsArray>(required(*this, "W"));
  // A PDF reader assumes 1000 when DW is absent, so DW is written only if truncate settles on
  // another value.
  std::uint32_t defaultWidth = 1000;
  bool done = widths->truncate(used, defaultWidth);
  if (!done) return false;
  if (defaultWidth != 1000) AddInt32("DW", static_cast<std::int32_t>(defaultWidth));
  // With no widths left, the default covers all characters. The reference is removed before the
  // object, so the dictionary never points to a removed object.
  if (widths->isEmpty()) {
    RemoveItem("W");
    document()->RemoveObject(widths);
  }
  return true;
}

// --- program truncation ------------------------------------------------------------------

int optimizeTTFont(const PDFSmartPtr<PDFFontFileStream>& stream, const ZaUInt16Array& codes, ZaUInt16Array& glyphs) {
  // The arrays pair up index by index, so each code needs a glyph.
  if (glyphs.length() < codes.length()) throw ZaError_InvalidIndex();
  if (codes.length() > kMaxSubsetCodes) return TrueType::kTTSubsetTooManyCodes;
  ZaUInt8Array program;
  // The cut is made on a copy. The stream receives it only on success, and putData then also
  // renews the length used for Length1.
  program.resize(stream->getLength(), 0);
  if (!program.isEmpty()) stream->getData(program.asArrayPtr(), program.length());
  int r = optimizeTTFontData(stream->getFontFileName(), program, codes, glyphs);
  if (r == TrueType::kTTSubsetOk) stream->putData(program.getPtr(), program.length());
  return r;
}

}  // namespace KV_PDF
