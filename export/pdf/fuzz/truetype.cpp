// Fuzz target of the TrueType reader: open the bytes as a font, then run
// every query (glyphs, outlines, components, metrics, character map,
// kerning, names, global info) and build a subset, which must open again.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/testsupport/ZaFuzzSupport.h"
#include "pdf/truetype/TTHandles.h"

using namespace KV_PDF::TrueType;

namespace {

void glyphQueries(const TTFont* t, std::uint32_t g) {
  GlyphPoint* points = nullptr;
  TTGlyphMetrics metrics{};
  GetTTGlyphOutline(t, g, &points, &metrics, nullptr);
  const MallocPtr<GlyphPoint> ownedPoints(points);
  const ListPtr components(listNewEmpty());
  GetTTGlyphComponents(t, g, components.get());
  const GlyphDataPtr raw(GetTTRawGlyphData(t, g));
}

void fontQueries(const TTFont* t, std::vector<std::uint16_t>& ids) {
  for (std::uint32_t c = 0; t->mapper && c < 0x10000; c += 61) t->mapper(t->cmap, t->cmapLength, std::uint16_t(c));
  std::vector<KernAdjust> kern(ids.size());
  KernGlyphs(t, ids.data(), int(ids.size()), 0, kern.data());
  KernGlyphs(t, ids.data(), int(ids.size()), 1, kern.data());
  TTGlobalFontInfo info;
  GetTTGlobalFontInfo(t, &info);
  NameRecord* names = nullptr;
  // The count first: arguments may be read in either order.
  const int count = GetTTNameRecords(t, &names);
  DisposeNameRecords(names, count);
  const MallocPtr<std::int16_t> boxes(GetTTGlyphBoundingBoxes(t));
  const MallocPtr<TTSimpleGlyphMetrics> horizontal(GetTTSimpleGlyphMetrics(t, ids.data(), int(ids.size()), 0));
  const MallocPtr<TTSimpleGlyphMetrics> vertical(GetTTSimpleGlyphMetrics(t, ids.data(), int(ids.size()), 1));
}

void subset(const TTFont* t, std::vector<std::uint16_t>& ids) {
  std::vector<std::uint16_t> codes(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) codes[i] = std::uint16_t(0x41 + i);
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  if (CreateTTFromTTGlyphs(t, &image, &size, ids.data(), codes.data(), int(ids.size()), 0, nullptr, 2) != kTTSubsetOk)
    return;
  const MallocPtr<std::uint8_t> owned(image);
  TTFont* again = nullptr;
  zafuzz::check(OpenTTFont("subset", image, size, 0, &again) == kTTOk, "a built subset does not open");
  const TTFontPtr reopened(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  // A collection's second face, so member selection is reached too.
  const bool collection = size >= 4 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f';
  TTFont* opened = nullptr;
  const int r = OpenTTFont("fuzz.ttf", data, std::uint32_t(size), collection ? 1 : 0, &opened);
  const TTFontPtr font(opened);
  zafuzz::check(r == kTTOk || r == kTTNoData || r == kTTNotTrueType || r == kTTNoSuchFace, "open result");
  zafuzz::check((r == kTTOk) == (font != nullptr), "font given with a failure");
  if (!font) return 0;
  const TTFont* t = font.get();
  // The first glyphs and one past the last, as a caller with stale ids would.
  std::vector<std::uint16_t> ids;
  for (std::uint32_t g = 0; g <= std::min<std::uint32_t>(t->nglyphs, 48); ++g) {
    glyphQueries(t, g);
    ids.push_back(std::uint16_t(g));
  }
  fontQueries(t, ids);
  subset(t, ids);
  return 0;
}
