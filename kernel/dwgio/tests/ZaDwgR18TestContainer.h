// Builds small paged containers in memory for the tests: sections cut into
// data pages, the section map and the page map as system pages, and the
// masked file header. Hooks let a test damage the maps before they are
// written, with every checksum still right.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18Checksum.h"
#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"

namespace zatest_dwgr18 {
using Bytes = std::vector<std::uint8_t>;

// Pages are cut every pageSize bytes, so it must not be zero when there is data, or the loop in
// buildContainer never ends. The id is written as given; several sections in one container need
// different ones. A skipPage shorter than the page count means the remaining pages are stored.
struct SectionPlan {
  std::string name;
  Bytes data;
  std::uint32_t pageSize = 0x7400;
  bool compressed = true;
  std::uint32_t id = 1;
  std::vector<bool> skipPage;  ///< pages left unstored (read as zeros)
};

// The size is that of the whole stored page, head and padding included. No address is kept: pages
// lie back to back, so a page starts at 0x100 plus the sizes before it.
struct MapEntry {
  std::int32_t id;
  std::uint32_t size;
};

// An empty hook is skipped. They run in the order sectionMap, pageMap, header, and pageMap sees
// the map's own entry with its size still 0.
struct Hooks {
  std::function<void(std::vector<MapEntry>&)> pageMap;    ///< before the page map is written
  std::function<void(Bytes&)> sectionMap;                 ///< the section map's content
  std::function<void(ZaDwgR18FileHeader&)> header;        ///< before the header is masked
};

inline void putU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void putU64(Bytes& b, std::uint64_t v) {
  putU32(b, std::uint32_t(v));
  putU32(b, std::uint32_t(v >> 32));
}
// Padding the whole file also pads the page, since the first page starts at 0x100 and each later
// one on a multiple of 32.
inline void padTo32(Bytes& b) {
  while (b.size() % 32) b.push_back(0);
}

// A literal-only LZ stream: its length depends only on the content's.
inline Bytes literalStream(const Bytes& content) {
  Bytes out;
  const std::size_t n = content.size();
  // From 19 up, the length is a zero byte, one more zero for each 255 taken off n - 18, then a
  // rest of 1 to 255: n = 300 gives 282, written as 0, 0, 27.
  if (n >= 19) {
    out.push_back(0);
    std::size_t v = n - 18;
    for (; v > 255; v -= 255) out.push_back(0);
    out.push_back(std::uint8_t(v));
  } else if (n >= 4) {
    out.push_back(std::uint8_t(n - 3));
  }
  out.insert(out.end(), content.begin(), content.end());
  out.insert(out.end(), {0x11, 0, 0});
  return out;
}

inline void appendSysPage(Bytes& file, std::uint32_t type, const Bytes& content) {
  const Bytes packed = literalStream(content);
  Bytes head;
  for (std::uint32_t v : {type, std::uint32_t(content.size()), std::uint32_t(packed.size()), 2u, 0u}) putU32(head, v);
  // The sum covers all 20 head bytes with its own field still zero, then goes on over the packed
  // bytes. Cutting the head to 16 then drops that zero to make room for the result.
  const std::uint32_t sum = zaDwgR18Checksum(zaDwgR18Checksum(0, head.data(), head.size()), packed.data(), packed.size());
  head.resize(16);
  putU32(head, sum);
  file.insert(file.end(), head.begin(), head.end());
  file.insert(file.end(), packed.begin(), packed.end());
  padTo32(file);
}

inline void appendDataPage(Bytes& file, std::uint32_t sectionId, std::uint64_t start, const Bytes& stored) {
  // 100 stored bytes get 28 of padding, so with the 32-byte head the page takes 160.
  const std::uint32_t padded = std::uint32_t(32 + stored.size() + ((0 - stored.size()) & 31));
  const std::uint32_t dataSum = zaDwgR18Checksum(0, stored.data(), stored.size());
  Bytes head;
  for (std::uint32_t v : {0x4163043Bu, sectionId, std::uint32_t(stored.size()), padded}) putU32(head, v);
  putU64(head, start);
  putU32(head, 0);
  putU32(head, dataSum);
  // Seeded with the data's sum and taken while bytes 24 to 27 are zero. It has to come before the
  // masking, which changes the bytes it covers.
  const std::uint32_t headSum = zaDwgR18Checksum(dataSum, head.data(), head.size());
  for (int i = 0; i < 4; ++i) head[24 + i] = std::uint8_t(headSum >> (8 * i));
  // The mask depends on the page's file offset, so it is taken before the page is appended.
  const std::uint32_t mask = 0x4164536Bu ^ std::uint32_t(file.size());
  for (std::size_t i = 0; i < 32; ++i) head[i] ^= std::uint8_t(mask >> (8 * (i % 4)));
  file.insert(file.end(), head.begin(), head.end());
  file.insert(file.end(), stored.begin(), stored.end());
  padTo32(file);
}

/// The bytes of a container holding `sections`.
inline Bytes buildContainer(const std::vector<SectionPlan>& sections, const Hooks& hooks = {}) {
  Bytes file(0x100, 0);
  const char version[] = "AC1018";
  std::copy(version, version + 6, file.begin());
  std::vector<MapEntry> map;
  Bytes sectionMap;
  for (std::uint32_t v : {std::uint32_t(sections.size()), 2u, 0x7400u, 0u, std::uint32_t(sections.size())})
    putU32(sectionMap, v);
  ZaDwgR18Compressor lz;
  for (const SectionPlan& s : sections) {
    Bytes records;
    std::uint32_t stored = 0;
    // k counts skipped pages too. A section of 0x10000 bytes in pages of 0x7400 has starts 0,
    // 0x7400 and 0xE800.
    for (std::size_t start = 0, k = 0; start < s.data.size(); start += s.pageSize, ++k) {
      // A skipped page gets no id and no record; only the gap between the starts of its neighbours
      // shows it.
      if (k < s.skipPage.size() && s.skipPage[k]) continue;
      Bytes page(s.data.begin() + std::ptrdiff_t(start),
                 s.data.begin() + std::ptrdiff_t(std::min(s.data.size(), start + s.pageSize)));
      if (s.compressed) {
        // The last page is filled up with zeros so that it unpacks to a full pageSize;
        // uncompressed, it stays short.
        page.resize(s.pageSize, 0);
        Bytes packed;
        lz.compress(page.data(), page.size(), packed);
        page = packed;
      }
      const std::size_t before = file.size();
      appendDataPage(file, s.id, start, page);
      // Ids run from 1 in file order, so after this push map.size() is the id the record needs.
      map.push_back({std::int32_t(map.size() + 1), std::uint32_t(file.size() - before)});
      putU32(records, std::uint32_t(map.size()));
      putU32(records, std::uint32_t(page.size()));
      putU64(records, start);
      ++stored;
    }
    putU64(sectionMap, s.data.size());
    for (std::uint32_t v : {stored, s.pageSize, 1u, s.compressed ? 2u : 1u, s.id, 0u}) putU32(sectionMap, v);
    Bytes name(64, 0);
    std::copy(s.name.begin(), s.name.begin() + std::ptrdiff_t(std::min<std::size_t>(64, s.name.size())), name.begin());
    sectionMap.insert(sectionMap.end(), name.begin(), name.end());
    sectionMap.insert(sectionMap.end(), records.begin(), records.end());
  }
  if (hooks.sectionMap) hooks.sectionMap(sectionMap);
  const std::size_t sectionMapAt = file.size();
  appendSysPage(file, 0x4163003B, sectionMap);
  const std::int32_t sectionMapId = std::int32_t(map.size() + 1);
  map.push_back({sectionMapId, std::uint32_t(file.size() - sectionMapAt)});
  // The page map lists itself last; its own size follows from the entry count.
  const std::int32_t pageMapId = std::int32_t(map.size() + 1);
  map.push_back({pageMapId, 0});
  if (hooks.pageMap) hooks.pageMap(map);
  Bytes content;
  for (const MapEntry& e : map) {
    putU32(content, std::uint32_t(e.id));
    putU32(content, e.size);
    if (e.id < 0) content.insert(content.end(), 16, 0);
  }
  const std::size_t pageMapAt = file.size();
  // Three entries make 24 bytes of content and a 29-byte stream; with the 20-byte head that is 49,
  // rounded up to 64.
  const std::uint32_t ownSize = std::uint32_t((20 + literalStream(content).size() + 31) / 32 * 32);
  for (std::size_t i = 0; i < map.size(); ++i) {
    // Only an entry still at size 0 is filled in, so a size set by the pageMap hook stays.
    if (map[i].id == pageMapId && map[i].size == 0) {
      for (int b = 0; b < 4; ++b) content[i * 8 + 4 + std::size_t(b)] = std::uint8_t(ownSize >> (8 * b));
    }
  }
  appendSysPage(file, 0x41630E3B, content);
  ZaDwgR18FileHeader header;
  header.lastPageId = pageMapId;
  header.lastPageEnd = file.size() - 0x100;
  header.pageCount = std::uint32_t(map.size());
  header.pageMapId = pageMapId;
  header.pageMapAddress = pageMapAt;
  header.sectionMapId = sectionMapId;
  header.maxPageId = std::uint32_t(pageMapId);
  if (hooks.header) hooks.header(header);
  header.write(file.data() + 0x80);
  return file;
}

}  // namespace zatest_dwgr18
