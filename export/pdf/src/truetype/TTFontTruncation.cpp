// Truncation of an embedded TrueType program to the used glyphs.
#include "pdf/truetype/TTFontTruncation.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/rx/ZaError.h"
#include "pdf/truetype/TTHandles.h"

namespace KV_PDF {

using namespace TrueType;

namespace {

// Exchanges the two bytes: 0x1234 becomes 0x3412.
std::uint16_t swapBytes(std::uint16_t g) { return static_cast<std::uint16_t>((g >> 8) | ((g & 0xFF) << 8)); }

}  // namespace

// Cuts the program to the given glyphs and replaces each glyph number with its new one, still
// paired with its code. An error code leaves program and glyphs as they came, since both are
// written only at the end.
int optimizeTTFontData(const ZaString& fileName, ZaUInt8Array& program, const ZaUInt16Array& codes,
                       ZaUInt16Array& glyphs) {
  ZaAnsiString name;
  name = fileName;
  name.replace('\\', '/');
  TTFont* opened = nullptr;
  if (int r = OpenTTFont(name.c_str(), program.getPtr(), program.length(), 0, &opened)) return r;
  TTFontPtr font(opened);
  unsigned n = codes.length();
  if (n == 0) return kTTSubsetNothingTaken;
  if (glyphs.length() < n) throw ZaError_InvalidIndex();
  // Glyph 0 of the new program is the source's .notdef (under code 0 unless
  // a used code is 0): readers never draw glyph 0, so no used glyph may land there.
  const bool usesCode0 = std::find(codes.getPtr(), codes.getPtr() + n, 0) != codes.getPtr() + n;
  // Codes 5 and 9 give the list 0, 5, 9, with the used glyphs starting at index 1. Codes 0 and 5
  // need no extra entry.
  const unsigned lead = usesCode0 ? 0 : 1;
  std::vector<std::uint16_t> codeList(lead, 0), glyphList(lead, 0);
  codeList.insert(codeList.end(), codes.getPtr(), codes.getPtr() + n);
  for (unsigned i = 0; i < n; ++i) glyphList.push_back(swapBytes(glyphs.getPtr()[i]));
  std::uint8_t* made = nullptr;
  std::uint32_t size = 0;
  int r = CreateTTFromTTGlyphs(font.get(), &made, &size, glyphList.data(), codeList.data(), int(glyphList.size()), 0,
                               nullptr, 0);
  if (r != kTTSubsetOk) return r;
  const MallocPtr<std::uint8_t> image(made);
  // The font was opened on the program's own buffer, so it is closed before the resize below can
  // move that buffer.
  font.reset();
  if (std::all_of(glyphList.begin() + lead, glyphList.end(), [](std::uint16_t g) { return g == 0xFFFF; }))
    return kTTSubsetNothingTaken;
  // The list now holds the new glyph numbers; lead steps over the extra .notdef entry.
  for (unsigned i = 0; i < n; ++i) glyphs[i] = glyphList[lead + i];
  program.resize(size);
  std::copy(image.get(), image.get() + size, program.asArrayPtr());
  return kTTSubsetOk;
}

// Assembles a font file from pairs of tag and bytes. The output is assigned only on success, so a
// failure leaves its old content.
int buildTTFontFromTables(const std::vector<TTRawTable>& tables, std::vector<std::uint8_t>& font) {
  TrueTypeCreator* made = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &made);
  const TrueTypeCreatorPtr creator(made);
  if (!creator) return TTCR_UNKNOWN;
  int r = TTCR_OK;
  for (const TTRawTable& t : tables) {
    // Empty tables are left out, not written with length zero.
    if (t.second.empty()) continue;
    TrueTypeTable* table = TrueTypeTableNew(t.first, std::uint32_t(t.second.size()), t.second.data());
    if (table == nullptr) r = TTCR_UNKNOWN;
    AddTable(creator.get(), table);
  }
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  // One table that couldn't be made is enough to skip the writing.
  if (r == TTCR_OK) r = StreamToMemory(creator.get(), &image, &size);
  if (r != TTCR_OK) return r;
  // The owner releases the image even if assign throws.
  const MallocPtr<std::uint8_t> owned(image);
  font.assign(image, image + size);
  return TTCR_OK;
}

}  // namespace KV_PDF
