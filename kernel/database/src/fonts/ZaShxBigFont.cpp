// Reading big fonts: header words, lead-byte ranges, the index and the
// font record.
#include "database/fonts/ZaShxBigFont.h"

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_CONS_DEFINE_MEMBERS(ZaShxBigFont, ZaShxFont)

ZaResult ZaShxBigFont::initialize(ZaStreamBuf* pStream) {
  m_flags = std::uint32_t(readFontFlags(pStream));
  readBigFontHeaderInfo(pStream);
  createBigIndex(pStream);
  return eOk;
}

void ZaShxBigFont::readBigFontHeaderInfo(ZaStreamBuf* pStream) {
  const std::vector<std::uint8_t> head = readUpTo(pStream, 6);
  ZaByteReader h(head.data(), head.size());
  m_headerWord = h.u16le();
  m_shapeCount = h.i16le();
  const std::uint16_t rangeCount = h.u16le();
  requireStreamBytes(h);
  const std::vector<std::uint8_t> ranges = readUpTo(pStream, 4 * std::uint64_t(rangeCount));
  ZaByteReader r(ranges.data(), ranges.size());
  m_ranges.clear();
  for (std::uint16_t i = 0; i < rangeCount; ++i) {
    const std::uint16_t start = r.u16le();
    const std::uint16_t end = r.u16le();
    requireStreamBytes(r);
    m_ranges.emplace_back(start, end);
  }
}

void ZaShxBigFont::createBigIndex(ZaStreamBuf* pStream) {
  m_indexStart = m_indexStart2 = std::uint32_t(pStream->tell());
  // A negative count reads no entry, and the definitions start at the index.
  const std::int64_t dataStart = std::int64_t(m_indexStart) + 8 * std::int64_t(m_shapeCount < 0 ? 0 : m_shapeCount);
  m_dataStart = std::uint32_t(dataStart);
  const std::vector<std::uint8_t> index = readUpTo(pStream, std::uint64_t(dataStart) - m_indexStart);
  ZaByteReader r(index.data(), index.size());
  for (std::int32_t i = 0; i < m_shapeCount; ++i) {
    const std::uint16_t code = r.u16le();
    r.skip(2);
    const std::int64_t offset = std::int64_t(r.u32le()) - dataStart;
    requireStreamBytes(r);
    // An offset before the definitions stays outside the bytes: running
    // it fails with an index error instead of reading another shape.
    if (!m_table.count(code)) m_table[code].offset = std::uint32_t(offset < 0 ? 0xFFFFFFFFu : offset);
  }
  const std::int64_t length = std::int64_t(pStream->length());
  if (length <= dataStart || length - dataStart > 0xFFFFFFFFll) throw ZaError_InvalidIndex();
  m_data.assign(std::size_t(length - dataStart), 0);
  pStream->seek(dataStart, ZaDb::kSeekFromStart);
  pStream->getBytes(m_data.data(), std::uint32_t(m_data.size()));
  // The font record after its name: height, below, modes, width, unused.
  ZaByteReader record = ZaByteReader(m_data.data(), m_data.size()).sub(nameEnd(0), 5);
  if (record.failed()) throw ZaError_InvalidIndex();
  const std::uint8_t height = record.u8(), below = record.u8(), modes = record.u8(), width = record.u8();
  m_height = height == 0 ? 8 : height;
  m_width = below != 0 ? m_height : width;
  m_modes = modes;
  m_above = m_height;
  m_below = below;
}

bool ZaShxBigFont::isValidLeadByte(std::uint16_t byte) const {
  for (const auto& [start, end] : m_ranges) {
    if (start <= byte && byte <= end) return true;
  }
  return false;
}

ZaResult ZaShxBigFont::processSubShape() { return eNotImplementedYet; }
