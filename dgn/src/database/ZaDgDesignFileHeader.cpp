// The design-file header element: its record with the stored field block.
#include "dgn/database/ZaDgDesignFileHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDesignFileHeader, ZaDgElement, 9, 0,
                             (&zadgNewObjectWithImpl<ZaDgDesignFileHeader, EFileHeader>))

EFileHeader::EFileHeader() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 9;
  head.flags = std::uint16_t(head.flags | 0x0400);
  head.level = 8;
  setU32(0, 8);
  setU32(12, 70u | 0x0410u << 16);
  setU32(16, 0x30200600u);
  setF64(24, 1000.0);
  setF64(40, 1.0);
  setF64(48, 10000.0);
  for (std::uint32_t at : {64u, 72u, 80u, 88u, 96u}) setF64(at, 1.0);
  setF64(152, -1866.0);
  setF64(160, -1886.0);
  for (std::uint32_t at : {168u, 176u, 184u}) setF64(at, 100000.0);
  setU32(192, 64);
  setU32(204, 2);
  setU32(208, 0xFFFFFFFFu);
  setU32(212, 0x0800);
  // The hidden-line symbology records start with line weight 1.
  setU32(9488 + 4 + 12, 1);
  setU32(9488 + 24 + 12, 1);
  setU32(9600 + 12, 1);
  // TODO-INTEGRATION: waits for the field block with its embedded text
  // style; until then the fields without accessor hold 0 in a new header.
}

ZaResult EFileHeader::dgnInFields(ZaDgRecordReader& in) {
  // The block ends with the fixed part; the linkages follow it.
  std::uint64_t fixedEnd = 2ull * std::uint32_t(m_header.header().attributeOffset) + 4;
  std::uint32_t available = in.remaining();
  if (fixedEnd < std::uint64_t(in.tell()) + available) available = std::uint32_t(fixedEnd > in.tell() ? fixedEnd - in.tell() : 0);
  if (available < kBlockSize) {
    in.rdBytes(m_block, available);
    return eEndOfFile;
  }
  in.rdBytes(m_block, kBlockSize);
  return eOk;
}

void EFileHeader::dgnOutFields(ZaDgRecordWriter& out) const { out.wrBytes(m_block, kBlockSize); }

void EFileHeader::setTextStyleData(const ZaDgTextStyleData& data) {
  ZaDgRecordWriter out;
  data.dgnOutFields(out);
  const std::uint32_t size = std::min<std::uint32_t>(ZaDgTextStyleData::kSize, std::uint32_t(out.data().length()));
  std::memcpy(m_block + kTextStyleAt, out.data().getPtr(), size);
}

std::int32_t EFileHeader::SetActiveLevelID(std::uint32_t entryId) {
  setU32(192, entryId);
  return 0;
}

std::uint32_t EFileHeader::u32(std::uint32_t at) const {
  return std::uint32_t(m_block[at] | m_block[at + 1] << 8 | m_block[at + 2] << 16) | std::uint32_t(m_block[at + 3]) << 24;
}

void EFileHeader::setU32(std::uint32_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) m_block[at + i] = std::uint8_t(value >> (8 * i));
}

double EFileHeader::f64(std::uint32_t at) const {
  double d;
  std::memcpy(&d, m_block + at, 8);
  return std::isnormal(d) ? d : 0.0;
}

void EFileHeader::setF64(std::uint32_t at, double value) { std::memcpy(m_block + at, &value, 8); }
