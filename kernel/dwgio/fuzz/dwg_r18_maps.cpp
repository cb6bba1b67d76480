// Fuzz target of the paged container's maps. A small container with two
// sections is built in memory; the input is a list of 4-byte edits made to
// its maps before they are written and sealed with correct checksums, so
// that every input reaches the map readers and the page reader:
//   byte 0: bit 0 picks the page map (1) or the section map (0), bit 1 a
//           32-bit write of the value (else one byte);
//   bytes 1-2: offset (little-endian) into the section map's content, or
//           into the page map's (id, size) pairs; past the end of the page
//           map a new pair is appended first;
//   byte 3: the value (a 32-bit write repeats it: 0x00, 0x7F, 0x80, 0xFF...).
// The container is then opened and every section read, on one thread and
// on two, and the stored data of its pages collected; only the documented errors may come out, and both reads give the
// same bytes or the same error.
#include <cstdint>

#include "../tests/ZaDwgR18TestContainer.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_r18_maps {
using namespace zatest_dwgr18;

struct Edit {
  bool pageMap;
  bool word;
  std::size_t offset;
  std::uint8_t value;
};

void applyEdit(Bytes& bytes, const Edit& e) {
  const unsigned n = e.word ? 4 : 1;
  for (unsigned i = 0; i < n && e.offset + i < bytes.size(); ++i) bytes[e.offset + i] = e.value;
}

void editPageMap(std::vector<MapEntry>& map, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) {
    if (!e.pageMap) continue;
    if (e.offset >= map.size() * 8 && map.size() < 64) map.push_back({1, 32});
    Bytes raw;
    for (const MapEntry& m : map) {
      putU32(raw, std::uint32_t(m.id));
      putU32(raw, m.size);
    }
    applyEdit(raw, Edit{true, e.word, e.offset % raw.size(), e.value});
    for (std::size_t i = 0; i < map.size(); ++i) {
      map[i].id = std::int32_t(raw[i * 8] | raw[i * 8 + 1] << 8 | raw[i * 8 + 2] << 16 | std::uint32_t(raw[i * 8 + 3]) << 24);
      map[i].size = std::uint32_t(raw[i * 8 + 4] | raw[i * 8 + 5] << 8 | raw[i * 8 + 6] << 16) | std::uint32_t(raw[i * 8 + 7]) << 24;
    }
  }
}

void editSectionMap(Bytes& map, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) {
    if (!e.pageMap && !map.empty()) applyEdit(map, Edit{false, e.word, e.offset % map.size(), e.value});
  }
}

/// Every section read with `threads` decoding threads, then the error code
/// (0 for none).
int readAll(const Bytes& file, unsigned threads, std::vector<Bytes>& sections) {
  try {
    ZaDwgR18FileController c(file);
    c.loadMetadata();
    c.setDecodeThreads(threads);
    for (const ZaDwgR18FileSection& s : c.sections()) {
      sections.emplace_back();
      c.readSection(s, sections.back());
      zafuzz::check(sections.back().size() == s.length, "a section read to another size");
    }
    // What a signature covers: the stored data of every page.
    std::size_t stored = 0;
    c.collectPagesDataBySections("", [&stored](std::span<const std::uint8_t> data) { stored += data.size(); });
    zafuzz::check(stored <= file.size(), "stored page data past the file");
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eEndOfFile, eDwgObjectImproperlyRead, eInvalidInput});
    return int(e.code());
  }
  return 0;
}

const Bytes& pattern(unsigned seed, std::size_t n) {
  static Bytes bytes;
  bytes.resize(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = std::uint8_t((i * seed) >> 3);
  return bytes;
}

}  // namespace zafuzz_dwg_r18_maps

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_dwg_r18_maps;
  zafuzz::runtimeUp();
  std::vector<Edit> edits;
  for (std::size_t i = 0; i + 4 <= size && edits.size() < 64; i += 4)
    edits.push_back({(data[i] & 1) != 0, (data[i] & 2) != 0, std::size_t(data[i + 1] | data[i + 2] << 8), data[i + 3]});
  Hooks hooks;
  hooks.pageMap = [&](std::vector<MapEntry>& m) { editPageMap(m, edits); };
  hooks.sectionMap = [&](Bytes& m) { editSectionMap(m, edits); };
  const Bytes file = buildContainer({{"AcDb:Header", pattern(7, 0x240), 0x100, true, 2, {false, true}},
                                     {"AcDb:AppInfo", pattern(5, 0x90), 0x80, false, 1, {}}},
                                    hooks);
  std::vector<Bytes> one, two;
  const int oneError = readAll(file, 1, one);
  const int twoError = readAll(file, 2, two);
  // A failing read leaves its last section part read: only the error counts.
  zafuzz::check(oneError == twoError && (oneError != 0 || one == two), "two decoding threads read otherwise than one");
  return 0;
}
