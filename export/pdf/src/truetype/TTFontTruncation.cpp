// Truncation of an embedded TrueType program to the used glyphs.
#include "truetype/TTFontTruncation.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ZaAnsiString.h"
#include "ZaError.h"
#include "truetype/sft.h"
#include "truetype/ttcr.h"

namespace KV_PDF {

using namespace TrueType;

namespace {

std::uint16_t swapBytes(std::uint16_t g) { return static_cast<std::uint16_t>((g >> 8) | ((g & 0xFF) << 8)); }

}  // namespace

int optimizeTTFontData(const ZaString& fileName, ZaUInt8Array& program, const ZaUInt16Array& codes,
                       ZaUInt16Array& glyphs) {
  ZaAnsiString name;
  name = fileName;
  name.replace('\\', '/');
  TTFont* font = nullptr;
  if (int r = OpenTTFont(name.c_str(), program.getPtr(), program.length(), 0, &font)) return r;
  unsigned n = codes.length();
  if (n == 0) {
    CloseTTFont(font);
    return 4;
  }
  if (glyphs.length() < n) {
    CloseTTFont(font);
    throw ZaError_InvalidIndex();
  }
  // Glyph 0 of the new program is the source's .notdef (under code 0 unless
  // a used code is 0): readers never draw glyph 0, so no used glyph may land there.
  const bool usesCode0 = std::find(codes.getPtr(), codes.getPtr() + n, 0) != codes.getPtr() + n;
  const unsigned lead = usesCode0 ? 0 : 1;
  std::vector<std::uint16_t> codeList(lead, 0), glyphList(lead, 0);
  codeList.insert(codeList.end(), codes.getPtr(), codes.getPtr() + n);
  for (unsigned i = 0; i < n; ++i) glyphList.push_back(swapBytes(glyphs.getPtr()[i]));
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  int r = CreateTTFromTTGlyphs(font, &image, &size, glyphList.data(), codeList.data(), int(glyphList.size()), 0,
                               nullptr, 0);
  CloseTTFont(font);
  if (r != 0) return r;
  if (std::all_of(glyphList.begin() + lead, glyphList.end(), [](std::uint16_t g) { return g == 0xFFFF; })) {
    std::free(image);
    return 4;
  }
  for (unsigned i = 0; i < n; ++i) glyphs[i] = glyphList[lead + i];
  program.resize(size);
  std::copy(image, image + size, program.asArrayPtr());
  std::free(image);
  return 0;
}

int buildTTFontFromTables(const std::vector<TTRawTable>& tables, std::vector<std::uint8_t>& font) {
  TrueTypeCreator* creator = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &creator);
  if (creator == nullptr) return TTCR_UNKNOWN;
  int r = TTCR_OK;
  for (const TTRawTable& t : tables) {
    if (t.second.empty()) continue;
    TrueTypeTable* table = TrueTypeTableNew(t.first, std::uint32_t(t.second.size()), t.second.data());
    if (table == nullptr) r = TTCR_UNKNOWN;
    AddTable(creator, table);
  }
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  if (r == TTCR_OK) r = StreamToMemory(creator, &image, &size);
  TrueTypeCreatorDispose(creator);
  if (r != TTCR_OK) return r;
  font.assign(image, image + size);
  std::free(image);
  return 0;
}

}  // namespace KV_PDF
