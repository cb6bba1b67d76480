// Reading the directory of a resource (RSC) file.
#include "dgn/fonts/ZaDgRscFile.h"

#include <cstring>

#include "runtime/rx/ZaError.h"

namespace {
// Little-endian words at a position, throwing at the end of the bytes.
class WordReader {
 public:
  // Null data counts as zero bytes, so the first read throws instead of using the pointer.
  WordReader(const std::uint8_t* data, std::uint64_t size) : m_data(data), m_size(data ? size : 0) {}
  void seek(std::uint64_t pos) {
    if (pos > m_size) throw ZaError(eEndOfFile);
    m_pos = pos;
  }
  // Cannot wrap around, because seek and the reads keep m_pos at or below m_size.
  std::uint64_t remaining() const { return m_size - m_pos; }
  std::uint32_t word() {
    if (remaining() < 4) throw ZaError(eEndOfFile);
    const std::uint8_t* p = m_data + m_pos;
    m_pos += 4;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  }
  void bytes(std::uint8_t* out, std::uint32_t count) {
    if (remaining() < count) throw ZaError(eEndOfFile);
    std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
  }

 private:
  const std::uint8_t* m_data;
  std::uint64_t m_size;
  std::uint64_t m_pos = 0;
};

bool acceptedPlatform(std::uint32_t code) { return code == 1 || code == 10 || code == 20; }
}  // namespace

void ZaDgRsc::File::readFile(const std::uint8_t* data, std::uint64_t size) {
  WordReader in(data, size);
  in.bytes(m_header, 64);
  for (std::uint32_t& w : m_words) w = in.word();
  // Other platform codes end the read without an error, and no directory entries are read.
  if (!acceptedPlatform(platformCode())) return;
  in.seek(m_words[3]);
  const std::uint32_t count = m_words[4];
  // Each entry takes 24 bytes, so 240 bytes left allow at most 10. Checking before the resize
  // keeps a damaged count from causing a huge allocation.
  if (count > in.remaining() / 24) throw ZaError(eEndOfFile);
  m_directory.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::uint32_t& w : m_directory[i].words) w = in.word();
    // Type 0 is not indexed. When a type occurs twice, the index keeps the later entry.
    if (m_directory[i].typeCode() != 0) m_types[m_directory[i].typeCode()] = i;
  }
  for (Entry& e : m_directory) {
    in.seek(e.itemTableOffset());
    if (e.itemCount() > in.remaining() / 32) throw ZaError(eEndOfFile);
    e.items.resize(e.itemCount());
    for (Item& item : e.items)
      for (std::uint32_t& w : item.words) w = in.word();
  }
}

// The pointer leads into m_directory, so it holds only until that vector changes or the File goes
// away.
const ZaDgRsc::Entry* ZaDgRsc::File::find(std::uint32_t typeCode) const {
  const auto it = m_types.find(typeCode);
  return it == m_types.end() ? nullptr : &m_directory[it->second];
}
