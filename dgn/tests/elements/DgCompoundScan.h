// A small scan of V8 design files for the tests: reads the compound file's
// directory, finds the element chunks ("$" streams of the element storages)
// and the XAttribute chunks beside them, inflates them and cuts them into
// element records. Only what the tests need; damaged files give no chunks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zatest_DgCompoundScan {
using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t le32(const Bytes& b, std::size_t at) {
  return at + 4 > b.size() ? 0 : std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}
inline std::uint64_t le64(const Bytes& b, std::size_t at) { return le32(b, at) | std::uint64_t(le32(b, at + 4)) << 32; }

struct DgStream {
  std::wstring path;  // storage names joined by '/'
  Bytes bytes;
};

/// The streams of a compound file, each with its storage path.
class DgCompoundFile {
 public:
  explicit DgCompoundFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    m_data.assign(std::istreambuf_iterator<char>(in), {});
    if (m_data.size() < 512 || le32(m_data, 0) != 0xE011CFD0u) return;
    m_sector = 1u << (m_data[30] | m_data[31] << 8);
    m_mini = 1u << (m_data[32] | m_data[33] << 8);
    m_cutoff = le32(m_data, 56);
    if (m_sector < 512 || m_sector > 4096) return;
    readFat();
    Bytes dir = chain(le32(m_data, 48));
    for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) m_entries.push_back(Bytes(dir.begin() + at, dir.begin() + at + 128));
    if (m_entries.empty()) return;
    m_miniStream = chain(le32(m_entries[0], 116));
    Bytes mf = chain(le32(m_data, 60));
    for (std::size_t at = 0; at + 4 <= mf.size(); at += 4) m_miniFat.push_back(le32(mf, at));
    walk(le32(m_entries[0], 76), L"", 0);
  }
  const std::vector<DgStream>& streams() const { return m_streams; }

 private:
  void readFat() {
    std::vector<std::uint32_t> difat;
    for (int i = 0; i < 109; ++i) difat.push_back(le32(m_data, 76 + 4 * i));
    std::uint32_t next = le32(m_data, 68);
    for (int guard = 0; next < 0xFFFFFFFAu && guard < 4096; ++guard) {
      std::size_t off = std::size_t(next + 1) * m_sector;
      for (std::uint32_t i = 0; i + 1 < m_sector / 4; ++i) difat.push_back(le32(m_data, off + 4 * i));
      next = le32(m_data, off + m_sector - 4);
    }
    std::uint32_t fatSectors = le32(m_data, 44);
    for (std::uint32_t i = 0; i < fatSectors && i < difat.size(); ++i) {
      std::size_t off = std::size_t(difat[i] + 1) * m_sector;
      for (std::uint32_t j = 0; j < m_sector / 4; ++j) m_fat.push_back(le32(m_data, off + 4 * j));
    }
  }
  Bytes chain(std::uint32_t s) const {
    Bytes out;
    for (std::size_t guard = 0; s < 0xFFFFFFFAu && s < m_fat.size() && guard < m_fat.size(); ++guard) {
      std::size_t off = std::size_t(s + 1) * m_sector;
      if (off + m_sector > m_data.size()) break;
      out.insert(out.end(), m_data.begin() + off, m_data.begin() + off + m_sector);
      s = m_fat[s];
    }
    return out;
  }
  Bytes miniChain(std::uint32_t s) const {
    Bytes out;
    for (std::size_t guard = 0; s < 0xFFFFFFFAu && s < m_miniFat.size() && guard < m_miniFat.size(); ++guard) {
      std::size_t off = std::size_t(s) * m_mini;
      if (off + m_mini > m_miniStream.size()) break;
      out.insert(out.end(), m_miniStream.begin() + off, m_miniStream.begin() + off + m_mini);
      s = m_miniFat[s];
    }
    return out;
  }
  void walk(std::uint32_t id, const std::wstring& path, int depth) {
    if (id >= m_entries.size() || depth > 64) return;
    const Bytes& e = m_entries[id];
    std::uint32_t nameBytes = e[64] | e[65] << 8;
    std::wstring name;
    for (std::uint32_t i = 0; i + 2 < nameBytes && i < 64; i += 2) name.push_back(wchar_t(e[i] | e[i + 1] << 8));
    walk(le32(e, 68), path, depth + 1);
    std::wstring full = path.empty() ? name : path + L"/" + name;
    if (e[66] == 2) {
      std::uint64_t size = le64(e, 120);
      Bytes bytes = size < m_cutoff ? miniChain(le32(e, 116)) : chain(le32(e, 116));
      if (bytes.size() > size) bytes.resize(std::size_t(size));
      m_streams.push_back({full, std::move(bytes)});
    } else if (e[66] == 1) {
      walk(le32(e, 76), full, depth + 1);
    }
    walk(le32(e, 72), path, depth + 1);
  }

  Bytes m_data, m_miniStream;
  std::uint32_t m_sector = 512, m_mini = 64, m_cutoff = 4096;
  std::vector<std::uint32_t> m_fat, m_miniFat;
  std::vector<Bytes> m_entries;
  std::vector<DgStream> m_streams;
};

/// The 16 header bytes followed by the inflated rest, or nothing.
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
  while (rc == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    if (out.size() > (64u << 20)) rc = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : Bytes{};
}

/// The element chunks of a file: "$" streams of "Dgn^G", "Dgn^C" and "Dgn^Nm".
inline bool isElementChunk(const std::wstring& path) {
  std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos || path[slash + 1] != L'$') return false;
  std::wstring storage = path.substr(0, slash);
  std::size_t up = storage.rfind(L'/');
  std::wstring last = up == std::wstring::npos ? storage : storage.substr(up + 1);
  return last == L"Dgn^G" || last == L"Dgn^C" || last == L"Dgn^Nm";
}

/// The element records of an inflated element chunk: (offset, size) of each,
/// walked by their sizes from offset 16 until the count or a non-zero first
/// word ends them.
inline std::vector<std::pair<std::size_t, std::size_t>> chunkRecords(const Bytes& chunk) {
  std::vector<std::pair<std::size_t, std::size_t>> records;
  std::uint32_t count = le32(chunk, 0);
  std::size_t at = 16;
  for (std::uint32_t i = 0; i < count && at + 36 <= chunk.size(); ++i) {
    if (le32(chunk, at) != 0) break;
    std::size_t size = std::size_t(le32(chunk, at + 8)) * 2 + 4;
    if (at + size > chunk.size()) break;
    records.emplace_back(at, size);
    at += size;
  }
  return records;
}

/// The V8 files of the real-world drawings, by the format column of the
/// manifest.
inline std::vector<std::string> realWorldV8Files(const std::string& root) {
  std::vector<std::string> files;
  std::ifstream manifest(root + "/MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos && line.size() >= 6 && line.compare(line.size() - 6, 6, "DGN-V8") == 0)
      files.push_back(root + "/" + line.substr(0, tab));
  }
  return files;
}
}  // namespace zatest_DgCompoundScan
