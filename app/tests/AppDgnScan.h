// The tests' own small reader of DGN V8 files, apart from the library's:
// the compound file's header, sector tables, mini stream and directory
// (every stream by its storage path), the element chunks inflated with zlib
// and cut into records by their sizes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zatest_AppDgnScan {
using Bytes = std::vector<std::uint8_t>;

// A read past the end gives 0xFFFFFFFF instead of failing. The chain and directory walks treat
// that value as "no sector" or "no entry", so a truncated file ends them without a separate check.
inline std::uint32_t le32(const Bytes& b, std::size_t at) {
  return at + 4 > b.size() ? 0xFFFFFFFFu
                           : std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}

// All the work happens in the constructor, and the accessors only hand out its results. If it
// returns early, ok() stays false and both collections are empty. ok() does not promise complete
// streams: a broken chain just yields fewer bytes.
class DgnScanFile {
 public:
  explicit DgnScanFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
    static const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (m_file.size() < 512 || !std::equal(kSignature, kSignature + 8, m_file.begin())) return;
    // Sector sizes are stored as powers of two: a shift of 9 gives 512 bytes, 12 gives 4096.
    m_sector = std::size_t(1) << (m_file[0x1E] | m_file[0x1F] << 8);
    m_mini = std::size_t(1) << (m_file[0x20] | m_file[0x21] << 8);
    m_cutoff = le32(m_file, 0x38);
    if (m_sector < 512 || m_sector > 65536) return;
    // The header lists the first 109 FAT sectors; larger files continue the list in a chain of
    // extra sectors. The whole FAT must be loaded before the first call to chain(), which follows
    // it.
    for (std::size_t i = 0; i < 109; ++i) addFatSector(le32(m_file, 0x4C + 4 * i));
    std::uint32_t next = le32(m_file, 0x44);
    // The step limit, one per sector the file could hold, ends the loop when the links form a
    // cycle.
    for (std::size_t steps = 0; next < 0xFFFFFFFAu && steps < m_file.size() / m_sector; ++steps) {
      const std::size_t at = std::size_t(next + 1) * m_sector;
      if (at + m_sector > m_file.size()) break;
      // The last word of such a sector links to the next one, so a 512-byte sector holds 127 FAT
      // entries and the link sits at byte 508.
      for (std::size_t i = 0; i + 1 < m_sector / 4; ++i) addFatSector(le32(m_file, at + 4 * i));
      next = le32(m_file, at + m_sector - 4);
    }
    m_directory = chain(le32(m_file, 0x30));
    const Bytes miniFat = chain(le32(m_file, 0x3C));
    for (std::size_t i = 0; i + 4 <= miniFat.size(); i += 4) m_miniFat.push_back(le32(miniFat, i));
    if (m_directory.size() < 128) return;
    // Entry 0 of the directory is the root. Its start sector leads to the mini stream, which must
    // be in place before walk() reads small streams out of it. The walk begins at the root's
    // child, so paths do not carry the root's name.
    m_miniStream = chain(le32(m_directory, 116));
    walk(le32(m_directory, 76), L"", 0);
    m_ok = true;
  }
  bool ok() const { return m_ok; }
  const std::map<std::wstring, Bytes>& streams() const { return m_streams; }
  const std::vector<std::wstring>& storages() const { return m_storages; }

 private:
  void addFatSector(std::uint32_t s) {
    if (s >= 0xFFFFFFFAu) return;
    // The header takes the place of one sector, hence the +1: with 512-byte sectors, sector 0
    // starts at byte 512.
    const std::size_t at = std::size_t(s + 1) * m_sector;
    if (at + m_sector > m_file.size()) return;
    for (std::size_t i = 0; i < m_sector; i += 4) m_fat.push_back(le32(m_file, at + i));
  }
  Bytes chain(std::uint32_t start) const {
    Bytes out;
    // End and free markers are larger than any FAT index, so the bound on start ends the chain.
    // The step limit stops a cyclic one.
    for (std::size_t steps = 0; start < m_fat.size() && steps < m_fat.size(); ++steps) {
      const std::size_t at = std::size_t(start + 1) * m_sector;
      if (at + m_sector > m_file.size()) break;
      out.insert(out.end(), m_file.begin() + std::ptrdiff_t(at), m_file.begin() + std::ptrdiff_t(at + m_sector));
      start = m_fat[start];
    }
    return out;
  }
  Bytes miniChain(std::uint32_t start, std::size_t size) const {
    Bytes out;
    for (std::size_t steps = 0; start < m_miniFat.size() && steps <= m_miniFat.size() && out.size() < size; ++steps) {
      // No +1 here: mini sectors count from the start of the mini stream, which has no header.
      const std::size_t at = std::size_t(start) * m_mini;
      if (at + m_mini > m_miniStream.size()) break;
      out.insert(out.end(), m_miniStream.begin() + std::ptrdiff_t(at), m_miniStream.begin() + std::ptrdiff_t(at + m_mini));
      start = m_miniFat[start];
    }
    return out;
  }
  void walk(std::uint32_t entry, const std::wstring& path, int depth) {
    const std::size_t at = std::size_t(entry) * 128;
    // Depth and total visits are both bounded, so sibling or child links that loop back cannot
    // recurse without end.
    if (entry == 0xFFFFFFFFu || at + 128 > m_directory.size() || depth > 64 || ++m_visits > 100000) return;
    // Siblings form a binary tree within one storage, so left and right keep the same path; only
    // the child link of a storage extends it.
    walk(le32(m_directory, at + 68), path, depth + 1);
    walk(le32(m_directory, at + 72), path, depth + 1);
    const std::size_t nameBytes = std::size_t(m_directory[at + 64] | m_directory[at + 65] << 8);
    std::wstring name;
    // The stored length counts the closing null, which is left out: 10 bytes give 4 characters.
    for (std::size_t i = 0; i + 2 < nameBytes && i < 64; i += 2)
      name += wchar_t(m_directory[at + i] | m_directory[at + i + 1] << 8);
    const std::wstring full = path.empty() ? name : path + L"/" + name;
    const std::uint8_t type = m_directory[at + 66];
    if (type == 1) {
      m_storages.push_back(full);
      walk(le32(m_directory, at + 76), full, depth + 1);
    } else if (type == 2) {
      const std::size_t size = le32(m_directory, at + 120);
      // Streams below the cutoff live in the mini stream, the rest in full sectors. Both come back
      // in whole sectors, so a 100-byte stream in 64-byte mini sectors arrives as 128 bytes and is
      // trimmed to 100.
      Bytes data = size < m_cutoff ? miniChain(le32(m_directory, at + 116), size) : chain(le32(m_directory, at + 116));
      if (data.size() > size) data.resize(size);
      m_streams[full] = std::move(data);
    }
  }

  Bytes m_file;
  std::size_t m_sector = 512, m_mini = 64, m_cutoff = 4096;
  std::vector<std::uint32_t> m_fat, m_miniFat;
  Bytes m_directory, m_miniStream;
  std::map<std::wstring, Bytes> m_streams;
  std::vector<std::wstring> m_storages;
  std::size_t m_visits = 0;
  bool m_ok = false;
};

/// The 16 header bytes of an element chunk followed by its inflated rest,
/// or nothing when the rest does not inflate.
inline Bytes inflateChunk(const Bytes& raw) {
  if (raw.size() < 16) return {};
  Bytes out(raw.begin(), raw.begin() + 16);
  if (raw.size() == 16) return out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = const_cast<Bytef*>(raw.data() + 16);
  z.avail_in = uInt(raw.size() - 16);
  std::uint8_t buffer[65536];
  int rc = Z_OK;
  // Truncated input makes inflate report an error once it can make no progress, which ends the
  // loop. Only a completed stream is returned, never a partial one.
  while (rc == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    // Caps the output at 64 MiB; going over it discards the whole result.
    if (out.size() > (64u << 20)) rc = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : Bytes{};
}

/// The records of an inflated element chunk: (offset, size) of each, walked
/// by their sizes from offset 16 until the count or a non-zero first word
/// ends them.
inline std::vector<std::pair<std::size_t, std::size_t>> chunkRecords(const Bytes& chunk) {
  std::vector<std::pair<std::size_t, std::size_t>> records;
  const std::uint32_t count = le32(chunk, 0);
  std::size_t at = 16;
  // An empty chunk reads a count of 0xFFFFFFFF, but the size test stops the loop before the first
  // record.
  for (std::uint32_t i = 0; i < count && at + 36 <= chunk.size(); ++i) {
    if (le32(chunk, at) != 0) break;
    // The size field counts 16-bit words beyond the first four bytes: 16 means 36 bytes. The
    // result is at least 4, so the walk always moves forward.
    const std::size_t size = std::size_t(le32(chunk, at + 8)) * 2 + 4;
    if (at + size > chunk.size()) break;
    records.emplace_back(at, size);
    at += size;
  }
  return records;
}

}  // namespace zatest_AppDgnScan
