// The test's own small reader of compound files, apart from the library's:
// header, sector allocation table, mini stream and the directory tree,
// enough to list every stream of a design file under its storage path.
// Chains are followed at most as many steps as the file has sectors.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zatest_DgCfbScan {
using Bytes = std::vector<std::uint8_t>;

class DgCfbFile {
 public:
  /// Reads the file; `ok()` is false when it is no compound file.
  explicit DgCfbFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
    static const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (m_file.size() < 512 || !std::equal(kSignature, kSignature + 8, m_file.begin())) return;
    m_sector = 1u << u16(0x1E);
    m_mini = 1u << u16(0x20);
    m_cutoff = u32(0x38);
    if (m_sector < 512 || m_sector > 65536) return;
    readFat();
    m_directory = chain(u32(0x30));
    Bytes miniFat = chain(u32(0x3C));
    for (std::size_t i = 0; i + 4 <= miniFat.size(); i += 4) m_miniFat.push_back(le32(miniFat, i));
    if (m_directory.size() < 128) return;
    m_miniStream = chain(le32(m_directory, 116));
    m_ok = true;
    walk(le32(m_directory, 76), L"", 0);
  }
  bool ok() const { return m_ok; }
  /// Stream contents by path ("Dgn-Md/#000000/Dgn^G/$1").
  const std::map<std::wstring, Bytes>& streams() const { return m_streams; }
  /// Storage paths.
  const std::vector<std::wstring>& storages() const { return m_storages; }

 private:
  static std::uint32_t le32(const Bytes& b, std::size_t at) {
    return at + 4 > b.size() ? 0xFFFFFFFFu
                             : std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
  }
  std::uint32_t u32(std::size_t at) const { return le32(m_file, at); }
  std::uint16_t u16(std::size_t at) const { return std::uint16_t(m_file[at] | m_file[at + 1] << 8); }
  std::size_t sectorCount() const { return m_file.size() / m_sector; }

  void readFat() {
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(u32(0x4C + 4 * i));
    std::uint32_t next = u32(0x44);
    for (std::size_t steps = 0; next < 0xFFFFFFFAu && steps < sectorCount(); ++steps) {
      std::size_t at = std::size_t(next + 1) * m_sector;
      if (at + m_sector > m_file.size()) break;
      for (std::size_t i = 0; i + 1 < m_sector / 4; ++i) fatSectors.push_back(u32(at + 4 * i));
      next = u32(at + m_sector - 4);
    }
    for (std::uint32_t s : fatSectors) {
      if (s >= 0xFFFFFFFAu) continue;
      std::size_t at = std::size_t(s + 1) * m_sector;
      if (at + m_sector > m_file.size()) continue;
      for (std::size_t i = 0; i < m_sector / 4; ++i) m_fat.push_back(u32(at + 4 * i));
    }
  }

  Bytes chain(std::uint32_t start) const {
    Bytes out;
    for (std::size_t steps = 0; start < m_fat.size() && steps < sectorCount(); ++steps) {
      std::size_t at = std::size_t(start + 1) * m_sector;
      if (at + m_sector > m_file.size()) break;
      out.insert(out.end(), m_file.begin() + at, m_file.begin() + at + m_sector);
      start = m_fat[start];
    }
    return out;
  }

  Bytes miniChain(std::uint32_t start, std::size_t size) const {
    Bytes out;
    for (std::size_t steps = 0; start < m_miniFat.size() && steps <= m_miniFat.size() && out.size() < size; ++steps) {
      std::size_t at = std::size_t(start) * m_mini;
      if (at + m_mini > m_miniStream.size()) break;
      out.insert(out.end(), m_miniStream.begin() + at, m_miniStream.begin() + at + m_mini);
      start = m_miniFat[start];
    }
    return out;
  }

  void walk(std::uint32_t entry, const std::wstring& path, int depth) {
    std::size_t at = std::size_t(entry) * 128;
    if (entry == 0xFFFFFFFFu || at + 128 > m_directory.size() || depth > 64 || ++m_visits > 100000) return;
    walk(le32(m_directory, at + 68), path, depth + 1);
    walk(le32(m_directory, at + 72), path, depth + 1);
    std::size_t nameBytes = std::uint16_t(m_directory[at + 64] | m_directory[at + 65] << 8);
    std::wstring name;
    for (std::size_t i = 0; i + 2 < nameBytes && i < 64; i += 2)
      name += wchar_t(m_directory[at + i] | m_directory[at + i + 1] << 8);
    std::wstring full = path.empty() ? name : path + L"/" + name;
    std::uint8_t type = m_directory[at + 66];
    if (type == 1) {
      m_storages.push_back(full);
      walk(le32(m_directory, at + 76), full, depth + 1);
    } else if (type == 2) {
      std::size_t size = le32(m_directory, at + 120);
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
}  // namespace zatest_DgCfbScan
