// Reading big fonts: header words, lead-byte ranges, the index and the
// font record.
#include "fonts/ZaShxBigFont.h"

#include "ZaError.h"
#include "ZaStreamBuf.h"

ZA_CONS_DEFINE_MEMBERS(ZaShxBigFont, ZaShxFont)

namespace {
std::uint16_t readU16(ZaStreamBuf* s) {
  std::uint8_t b[2];
  s->getBytes(b, 2);
  return std::uint16_t(b[0] | (b[1] << 8));
}

std::uint32_t readU32(ZaStreamBuf* s) {
  const std::uint32_t low = readU16(s);
  return low | (std::uint32_t(readU16(s)) << 16);
}
}  // namespace

ZaResult ZaShxBigFont::initialize(ZaStreamBuf* pStream) {
  m_flags = std::uint32_t(readFontFlags(pStream));
  readBigFontHeaderInfo(pStream);
  createBigIndex(pStream);
  return eOk;
}

void ZaShxBigFont::readBigFontHeaderInfo(ZaStreamBuf* pStream) {
  m_headerWord = readU16(pStream);
  m_shapeCount = std::int16_t(readU16(pStream));
  const std::uint16_t rangeCount = readU16(pStream);
  m_ranges.clear();
  for (std::uint16_t i = 0; i < rangeCount; ++i) {
    const std::uint16_t start = readU16(pStream);
    m_ranges.emplace_back(start, readU16(pStream));
  }
}

void ZaShxBigFont::createBigIndex(ZaStreamBuf* pStream) {
  m_indexStart = m_indexStart2 = std::uint32_t(pStream->tell());
  // A negative count reads no entry, and the definitions start at the index.
  const std::int64_t dataStart = std::int64_t(m_indexStart) + 8 * std::int64_t(m_shapeCount < 0 ? 0 : m_shapeCount);
  m_dataStart = std::uint32_t(dataStart);
  for (std::int32_t i = 0; i < m_shapeCount; ++i) {
    const std::uint16_t code = readU16(pStream);
    readU16(pStream);
    const std::int64_t offset = std::int64_t(readU32(pStream)) - dataStart;
    // An offset before the definitions stays outside the bytes: running
    // it fails with an index error instead of reading another shape.
    if (!m_table.count(code)) m_table[code].offset = std::uint32_t(offset < 0 ? 0xFFFFFFFFu : offset);
  }
  const std::int64_t length = std::int64_t(pStream->length());
  if (length <= dataStart || length - dataStart > 0xFFFFFFFFll) throw ZaError_InvalidIndex();
  m_data.assign(std::size_t(length - dataStart), 0);
  pStream->seek(dataStart, ZaDb::kSeekFromStart);
  pStream->getBytes(m_data.data(), std::uint32_t(m_data.size()));
  const std::uint32_t p = nameEnd(0);
  if (std::uint64_t(p) + 5 > m_data.size()) throw ZaError_InvalidIndex();
  const std::uint8_t* b = m_data.data() + p;
  m_height = b[0] == 0 ? 8 : b[0];
  m_width = b[1] != 0 ? m_height : b[3];
  m_modes = b[2];
  m_above = m_height;
  m_below = b[1];
}

bool ZaShxBigFont::isValidLeadByte(std::uint16_t byte) const {
  for (const auto& [start, end] : m_ranges) {
    if (start <= byte && byte <= end) return true;
  }
  return false;
}

ZaResult ZaShxBigFont::processSubShape() { return eNotImplementedYet; }
