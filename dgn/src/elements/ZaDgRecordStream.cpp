// The bounded little-endian reader and the growing writer of element records.
#include "dgn/elements/ZaDgRecordStream.h"

#include "runtime/rx/ZaError.h"

// Moves element record fields between raw bytes and typed values at a moving position. The
// reader's calls check the bytes left through need before they touch the data, so a short record
// ends in eEndOfFile with the position unchanged. The writer overwrites from its position and
// grows the buffer once a write passes the end, which lets a caller seek back and patch an earlier
// field.
void ZaDgRecordReader::need(std::uint32_t count) const {
  // Subtracting avoids overflow while m_pos stays within m_size, as seek and the reads ensure: at
  // position 10 of 12, a count of 0xFFFFFFFF still exceeds 2.
  if (count > m_size - m_pos) throw ZaError(eEndOfFile);
}

void ZaDgRecordReader::seek(std::uint32_t pos) {
  if (pos > m_size) throw ZaError(eEndOfFile);
  m_pos = pos;
}

std::uint8_t ZaDgRecordReader::rdUInt8() {
  need(1);
  return m_data[m_pos++];
}

std::uint16_t ZaDgRecordReader::rdUInt16() {
  need(2);
  std::uint16_t v = zadgLoad16(m_data + m_pos);
  m_pos += 2;
  return v;
}

std::uint32_t ZaDgRecordReader::rdUInt32() {
  need(4);
  std::uint32_t v = zadgLoad32(m_data + m_pos);
  m_pos += 4;
  return v;
}

std::uint64_t ZaDgRecordReader::rdUInt64() {
  need(8);
  std::uint64_t v = zadgLoad64(m_data + m_pos);
  m_pos += 8;
  return v;
}

double ZaDgRecordReader::rdDouble() {
  std::uint64_t bits = rdUInt64();
  std::uint64_t exponent = (bits >> 52) & 0x7FF;
  // Zeros, denormals, infinities and NaN all come back as 0.0; the eight bytes are consumed either
  // way.
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void ZaDgRecordReader::rdBytes(void* out, std::uint32_t count) {
  need(count);
  if (count) std::memcpy(out, m_data + m_pos, count);
  m_pos += count;
}

void ZaDgRecordWriter::seek(std::uint32_t pos) {
  if (pos > m_bytes.length()) throw ZaError(eInvalidInput);
  m_pos = pos;
}

void ZaDgRecordWriter::wrBytes(const void* bytes, std::uint32_t count) {
  if (m_pos + count > m_bytes.length()) m_bytes.resize(m_pos + count);
  if (count) std::memcpy(m_bytes.asArrayPtr() + m_pos, bytes, count);
  m_pos += count;
}

void ZaDgRecordWriter::wrUInt16(std::uint16_t v) {
  std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  wrBytes(b, 2);
}

void ZaDgRecordWriter::wrUInt32(std::uint32_t v) {
  std::uint8_t b[4];
  zadgStore32(b, v);
  wrBytes(b, 4);
}

void ZaDgRecordWriter::wrUInt64(std::uint64_t v) {
  wrUInt32(std::uint32_t(v));
  wrUInt32(std::uint32_t(v >> 32));
}

void ZaDgRecordWriter::wrDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  wrUInt64(bits);
}
