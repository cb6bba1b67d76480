// The 0x5710 linkage of level masks: its cells, read from and written to
// the element's raw linkages.
#include <cstring>
#include <vector>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "runtime/rx/ZaError.h"

// Moves the linkage between raw bytes and its mask cells, which are packed eight to a 16-bit word,
// two bits each. Reading and writing share one field order, so a change to one needs the same
// change in the other. A missing linkage gives eKeyNotFound, and a cut one gives the stream's
// error code with the fields read so far already changed.
ZaResult DgLevelMaskLinkageData::readLinkageData(const ZaDgLinkageData& linkages) {
  const auto it = linkages.items().find(kLinkageId);
  if (it == linkages.items().end()) return eKeyNotFound;
  const ZaBinaryData& bytes = it->second.data;
  try {
    ZaDgRecordReader in(bytes.getPtr(), std::uint32_t(bytes.length()));
    m_header.setLinkageHeaderValue(in.rdUInt32());
    m_value1 = in.rdInt16();
    m_value2 = in.rdInt16();
    m_value3 = in.rdInt32();
    m_highestIndex = in.rdUInt32();
    m_wordCount = in.rdUInt32();
    // The words must lie inside the linkage: a larger count is a cut
    // record, not a reason to allocate.
    if (m_wordCount > in.remaining() / 2) throw ZaError(eEndOfFile);
    m_words.resize(0);
    m_words.resize(m_wordCount, 0);
    for (std::uint32_t i = 0; i < m_wordCount; ++i) m_words[i] = in.rdUInt16();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

void DgLevelMaskLinkageData::writeLinkageData(ZaDgLinkageData& linkages) {
  if (m_wordCount > m_words.length()) throw ZaError(eInvalidIndex);
  linkages.items().erase(kLinkageId);
  ZaDgRecordWriter body;
  body.wrInt16(m_value1);
  body.wrInt16(m_value2);
  body.wrInt32(m_value3);
  body.wrUInt32(m_highestIndex);
  body.wrUInt32(m_wordCount);
  for (std::uint32_t i = 0; i < m_wordCount; ++i) body.wrUInt16(m_words[i]);
  const ZaBinaryData& data = body.data();
  m_header.setPrimaryId(kLinkageId);
  // The size includes the 4-byte header word: three mask words make a body of 22 bytes, so 26 is
  // set.
  m_header.setLinkageDataSize(std::uint32_t(4 + data.length()));
  std::vector<std::uint8_t> record(m_header.getLinkageDataSize(), 0);
  const std::uint32_t word = m_header.getLinkageHeaderValue();
  for (int i = 0; i < 4; ++i) record[std::size_t(i)] = std::uint8_t(word >> (8 * i));
  if (data.length()) std::memcpy(record.data() + 4, data.getPtr(), data.length());
  linkages.addItem(record.data(), std::uint32_t(record.size()));
}

// Cells count from 1. Cell 10 lies in word 1 at shift 2, so visible puts 1 into bits 2 and 3, and
// hidden leaves them 0. The word must already exist; growWords provides it.
void DgLevelMaskLinkageData::setCell(std::uint32_t m, bool visible) {
  const unsigned shift = 2 * ((m - 1) & 7);
  std::uint16_t& w = m_words[(m - 1) >> 3];
  w = std::uint16_t(w & ~(3u << shift));
  if (visible) w = std::uint16_t(w | (1u << shift));
}

// Only ever lengthens the array, and existing cells keep their state. m_wordCount is not touched
// here, although it decides how many words are written.
void DgLevelMaskLinkageData::growWords(std::uint32_t count) {
  if (count <= m_words.length()) return;
  if (count > kMaxWords) throw ZaError(eInvalidInput);
  m_words.resize(count, kFreshWord);
}
