// Builds small compound files for tests, laid out by hand from the published
// format (512-byte sectors, a mini stream for streams below 4096 bytes), and
// records where its tables lie so that a test can damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zatest_CfbTestBuilder {
using Bytes = std::vector<std::uint8_t>;
// kEnd closes a sector chain and doubles as the start of a stream without data. kFree fills unused
// table slots and, in the directory, a link that leads nowhere. kFatSect marks the sectors that
// hold the sector table itself.
constexpr std::uint32_t kEnd = 0xFFFFFFFEu, kFree = 0xFFFFFFFFu, kFatSect = 0xFFFFFFFDu;

inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
// The top byte is widened to unsigned before its shift; as an int, a byte of 0x80 or more would
// shift into the sign bit.
inline std::uint32_t get32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}

// The links are indices into the builder's entries, and build() writes them as they stand, so the
// test has to set them. start and size are filled in by build() for streams and the root.
struct CfbEntry {
  std::u16string name;
  std::uint8_t type = 2;  // 1 storage, 2 stream, 5 root
  std::int32_t left = -1, right = -1, child = -1;
  Bytes data;
  std::uint32_t start = kEnd;
  std::uint64_t size = 0;
};

// Add entries, link them, call build(), and only then ask for offsets. Sectors are laid down as
// large streams, mini stream, mini table, directory, sector table; sector 0 follows the 512-byte
// header, hence the + 1 in the offset methods.
class CfbBuilder {
 public:
  // The root has to be entry 0, because build() stores the mini stream's start and size there.
  CfbBuilder() {
    CfbEntry root;
    root.name = u"Root Entry";
    root.type = 5;
    entries.push_back(root);
  }
  int add(std::u16string name, std::uint8_t type, Bytes data = {}) {
    CfbEntry e;
    e.name = std::move(name);
    e.type = type;
    e.data = std::move(data);
    entries.push_back(std::move(e));
    // The index returned is the value to use in left, right and child; the first added entry gets
    // 1.
    return int(entries.size()) - 1;
  }

  Bytes build() {
    m_sectors.clear();
    m_fat.clear();
    Bytes mini;
    std::vector<std::uint32_t> miniFat;
    for (CfbEntry& e : entries) {
      if (e.type != 2) continue;
      e.size = e.data.size();
      if (e.data.empty()) continue;
      if (e.data.size() >= 4096) {
        e.start = chain(e.data);
        continue;
      }
      e.start = std::uint32_t(miniFat.size());
      std::size_t n = (e.data.size() + 63) / 64;
      // A stream of 100 bytes takes two 64-byte units; starting at unit 3, its table entries are 4
      // and kEnd.
      for (std::size_t i = 0; i < n; ++i) miniFat.push_back(i + 1 < n ? e.start + std::uint32_t(i) + 1 : kEnd);
      Bytes padded = e.data;
      padded.resize(n * 64, 0);
      mini.insert(mini.end(), padded.begin(), padded.end());
    }
    entries[0].size = mini.size();
    entries[0].start = chain(mini);
    Bytes miniFatBytes(miniFat.size() * 4);
    for (std::size_t i = 0; i < miniFat.size(); ++i) put32(miniFatBytes, 4 * i, miniFat[i]);
    miniFatStart = chain(miniFatBytes);
    miniFatSectors = std::uint32_t((miniFatBytes.size() + 511) / 512);
    // The directory copies each start and size, so it can be written only once all streams and the
    // mini stream are placed.
    dirStart = chain(directory());
    // The table also lists its own sectors, so its size depends on itself: 127 sectors plus one
    // table sector fit 128 entries, while 128 sectors need a second one.
    std::uint32_t fatSectors = 1;
    while (m_fat.size() + fatSectors > 128u * fatSectors) ++fatSectors;
    fatStart = std::uint32_t(m_sectors.size());
    for (std::uint32_t i = 0; i < fatSectors; ++i) {
      m_sectors.emplace_back(512, 0);
      m_fat.push_back(kFatSect);
    }
    m_fat.resize(128u * fatSectors, kFree);
    for (std::size_t i = 0; i < m_fat.size(); ++i) put32(m_sectors[fatStart + i / 128], 4 * (i % 128), m_fat[i]);
    Bytes out = header(fatSectors);
    for (const Bytes& s : m_sectors) out.insert(out.end(), s.begin(), s.end());
    return out;
  }

  /// Byte offsets into the built file.
  std::size_t fatEntryAt(std::uint32_t i) const { return std::size_t(fatStart + 1 + i / 128) * 512 + 4 * (i % 128); }
  std::size_t entryAt(int i) const { return std::size_t(dirStart + 1) * 512 + 128 * std::size_t(i); }

  std::vector<CfbEntry> entries;
  std::uint32_t fatStart = 0, dirStart = 0, miniFatStart = kEnd, miniFatSectors = 0;

 private:
  // Appends data as consecutive sectors and links them in m_fat, which grows in step with
  // m_sectors so that one index serves both. With 4 sectors present, 1000 bytes become sectors 4
  // and 5, with table entries 5 and kEnd.
  std::uint32_t chain(const Bytes& data) {
    if (data.empty()) return kEnd;
    std::uint32_t first = std::uint32_t(m_sectors.size());
    std::size_t n = (data.size() + 511) / 512;
    for (std::size_t i = 0; i < n; ++i) {
      Bytes s(512, 0);
      std::memcpy(s.data(), data.data() + 512 * i, std::min<std::size_t>(512, data.size() - 512 * i));
      m_sectors.push_back(std::move(s));
      m_fat.push_back(i + 1 < n ? first + std::uint32_t(i) + 1 : kEnd);
    }
    return first;
  }

  Bytes directory() const {
    // Four 128-byte entries fill a sector, so 5 entries are padded to 8.
    std::size_t count = (entries.size() + 3) / 4 * 4;
    Bytes d(count * 128, 0);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t at = 128 * i;
      // Set before the skip below, so that padding entries carry no links either.
      put32(d, at + 68, kFree);
      put32(d, at + 72, kFree);
      put32(d, at + 76, kFree);
      if (i >= entries.size()) continue;
      const CfbEntry& e = entries[i];
      for (std::size_t c = 0; c < e.name.size() && c < 31; ++c) d[at + 2 * c] = std::uint8_t(e.name[c]), d[at + 2 * c + 1] = std::uint8_t(e.name[c] >> 8);
      // The length is in bytes and counts the terminator: "Root Entry" gives 2 * 11 = 22.
      d[at + 64] = std::uint8_t(2 * (e.name.size() + 1));
      d[at + 66] = e.type;
      d[at + 67] = 1;
      // A link of -1 turns into 0xFFFFFFFF, the same value as kFree.
      put32(d, at + 68, std::uint32_t(e.left));
      put32(d, at + 72, std::uint32_t(e.right));
      put32(d, at + 76, std::uint32_t(e.child));
      put32(d, at + 116, e.start);
      put32(d, at + 120, std::uint32_t(e.size));
    }
    return d;
  }

  Bytes header(std::uint32_t fatSectors) const {
    Bytes h(512, 0);
    const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h.data(), sig, 8);
    h[24] = 0x3E, h[26] = 3, h[28] = 0xFE, h[29] = 0xFF, h[30] = 9, h[32] = 6;
    put32(h, 44, fatSectors);
    put32(h, 48, dirStart);
    // Has to match the limit in build() that decides between full sectors and the mini stream.
    put32(h, 56, 4096);
    put32(h, 60, miniFatStart);
    put32(h, 64, miniFatSectors);
    put32(h, 68, kEnd);
    // The table's sectors are consecutive, so their numbers follow from fatStart; the slots left
    // over are free.
    for (int i = 0; i < 109; ++i) put32(h, 76 + 4 * i, std::uint32_t(i) < fatSectors ? fatStart + std::uint32_t(i) : kFree);
    return h;
  }

  std::vector<Bytes> m_sectors;
  std::vector<std::uint32_t> m_fat;
};
}  // namespace zatest_CfbTestBuilder
