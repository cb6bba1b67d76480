// The bit stream core: buffer attachment, position, single bits, bytes and
// raw little-endian values.
#include "dwgio/dwg/ZaDwgStream.h"

#include <cstring>

// Keeps a bit cursor over a byte buffer and moves single bits, bytes and little-endian values
// through it, high bit of each byte first. An open call sets the buffer, the mode, the end in
// m_bitLength and the cursor m_pos, which must not pass that end. Reads call need before they
// touch data, since readBit and readByte check nothing themselves. Writes go through grow, which
// demands write mode and makes room, and then advance, which moves the cursor and the end. A
// written buffer has spare bytes until close trims it.
ZA_CONS_DEFINE_MEMBERS(ZaDwgStream, ZaDbDwgFiler)

namespace {
/// Growth step of a fresh write buffer: 100 per cent of its size.
constexpr int kDoubling = -100;
constexpr std::uint32_t kFirstWriteBytes = 4096;
}  // namespace

ZaDb::DwgVersion ZaDwgStream::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = ZaDb::kMReleaseCurrent;
  return ZaDb::kDHL_1032;
}

// The stream keeps a pointer to the caller's buffer, so the buffer must outlive the writing. Bytes
// already in it stay but count as unwritten, because m_bitLength starts at 0.
void ZaDwgStream::openW(ZaBinaryData& buffer) {
  if (buffer.isEmpty()) {
    buffer.resize(kFirstWriteBytes, std::uint8_t(0));
    buffer.setGrowLength(kDoubling);
  }
  m_pBuffer = &buffer;
  m_writeMode = true;
  m_bitLength = 0;
  m_pos = 0;
}

void ZaDwgStream::openR(const ZaBinaryData* buffer) {
  // Reads never write through the pointer; writes need write mode.
  m_pBuffer = const_cast<ZaBinaryData*>(buffer);
  m_writeMode = false;
  // A null buffer gives a length of 0, so need throws on the first read of a bit or more, before
  // the pointer is used.
  m_bitLength = buffer ? std::uint64_t(buffer->length()) * 8 : 0;
  m_pos = 0;
}

void ZaDwgStream::openR(const ZaBitBinaryData* buffer) {
  // The cast picks the byte buffer overload; without it this method would call itself. The bit
  // size can then only shorten the readable range, as when 19 bits lie in 3 bytes.
  openR(static_cast<const ZaBinaryData*>(buffer));
  if (buffer) m_bitLength = std::min(m_bitLength, buffer->getBitSize());
}

void ZaDwgStream::close() {
  if (!m_writeMode || !m_pBuffer) return;
  // The length comes from the cursor, not from m_bitLength, and a started byte is kept: 17 bits
  // leave 3 bytes. After an earlier part was rewritten, seek to the end before closing.
  m_pBuffer->resize(ZaBinaryData::size_type((m_pos + 7) / 8));
  m_pBuffer = nullptr;
}

void ZaDwgStream::seek(std::int64_t offset, ZaDb::FilerSeekType from) {
  std::int64_t origin = 0;
  if (from == ZaDb::kSeekFromCurrent) origin = std::int64_t(m_pos);
  if (from == ZaDb::kSeekFromEnd) origin = std::int64_t(m_bitLength);
  std::int64_t target = 0;
  // The end itself is a valid target. The sum is checked for overflow before it is compared with
  // the range.
  if (__builtin_add_overflow(origin, offset, &target) || target < 0 ||
      std::uint64_t(target) > m_bitLength)
    throw ZaError(eOutOfRange);
  m_pos = std::uint64_t(target);
  if (m_writeMode) grow(m_pos / 8 + 1);
}

void ZaDwgStream::need(std::uint64_t bits) const {
  // Subtracting keeps the test free of overflow for large requests, but relies on m_pos never
  // exceeding m_bitLength.
  if (m_bitLength - m_pos < bits) throw ZaError_DwgObjectImproperlyRead();
}

void ZaDwgStream::grow(std::uint64_t bytes) {
  if (!m_writeMode || !m_pBuffer) throw ZaError(eNotApplicable);
  if (bytes > 0xFFFFFFFFu) throw ZaError(eOutOfMemory);
  // New bytes start cleared so no stale memory reaches a file.
  if (m_pBuffer->length() < bytes) m_pBuffer->resize(ZaBinaryData::size_type(bytes), std::uint8_t(0));
}

void ZaDwgStream::advance(std::uint64_t bits) {
  m_pos += bits;
  // Rewriting bits after a seek backwards leaves the end where it was; only writing past it moves
  // it.
  if (m_writeMode && m_pos > m_bitLength) m_bitLength = m_pos;
}

unsigned ZaDwgStream::readBit() {
  const std::uint8_t* data = static_cast<const ZaBinaryData*>(m_pBuffer)->asArrayPtr();
  unsigned bit = (data[m_pos / 8] >> (7 - m_pos % 8)) & 1u;
  ++m_pos;
  return bit;
}

std::uint8_t ZaDwgStream::readByte() {
  const std::uint8_t* data = static_cast<const ZaBinaryData*>(m_pBuffer)->asArrayPtr();
  std::uint64_t i = m_pos / 8;
  unsigned k = unsigned(m_pos % 8);
  m_pos += 8;
  // An aligned byte must return here, because data[i + 1] may lie past the buffer when this is the
  // last byte.
  if (k == 0) return data[i];
  return std::uint8_t((data[i] << k) | (data[i + 1] >> (8 - k)));
}

void ZaDwgStream::writeBit(bool bit) {
  grow(m_pos / 8 + 1);
  std::uint8_t& b = m_pBuffer->asArrayPtr()[m_pos / 8];
  std::uint8_t mask = std::uint8_t(0x80u >> (m_pos % 8));
  b = bit ? std::uint8_t(b | mask) : std::uint8_t(b & ~mask);
  advance(1);
}

void ZaDwgStream::writeByte(std::uint8_t value) {
  std::uint64_t i = m_pos / 8;
  unsigned k = unsigned(m_pos % 8);
  // An unaligned byte spills into the next one, so two bytes are made available.
  grow(i + 2);
  std::uint8_t* data = m_pBuffer->asArrayPtr();
  if (k == 0) {
    data[i] = value;
  } else {
    // Neighbouring bits on both sides survive. With k = 3 and value 0xB5, keepHigh is 0xE0: the
    // first byte keeps its top 3 bits and takes 0x16, the second takes 0xA0 and keeps its low 5
    // bits.
    std::uint8_t keepHigh = std::uint8_t(0xFFu << (8 - k));
    data[i] = std::uint8_t((data[i] & keepHigh) | (value >> k));
    data[i + 1] = std::uint8_t((data[i + 1] & ~keepHigh) | (value << (8 - k)));
  }
  advance(8);
}

bool ZaDwgStream::rdBool() {
  need(1);
  return readBit() != 0;
}

unsigned ZaDwgStream::rdCode2() {
  need(2);
  // Read in a statement of its own, as the operands of one expression have no fixed order and the
  // high bit comes first.
  unsigned high = readBit();
  return high << 1 | readBit();
}

void ZaDwgStream::wrBool(bool value) { writeBit(value); }

void ZaDwgStream::wrCode2(unsigned code) {
  writeBit((code & 2u) != 0);
  writeBit((code & 1u) != 0);
}

void ZaDwgStream::rdBytes(void* buffer, std::uint32_t count) {
  need(std::uint64_t(count) * 8);
  auto* out = static_cast<std::uint8_t*>(buffer);
  if (m_pos % 8 == 0 && count != 0) {
    const std::uint8_t* data = static_cast<const ZaBinaryData*>(m_pBuffer)->asArrayPtr();
    std::memcpy(out, data + m_pos / 8, count);
    m_pos += std::uint64_t(count) * 8;
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) out[i] = readByte();
}

void ZaDwgStream::wrBytes(const void* buffer, std::uint32_t count) {
  auto* in = static_cast<const std::uint8_t*>(buffer);
  // One growth covers the whole run, including the spill of an unaligned last byte, so the growth
  // calls in writeByte find room already.
  if (count != 0) grow((m_pos + std::uint64_t(count) * 8) / 8 + 1);
  for (std::uint32_t i = 0; i < count; ++i) writeByte(in[i]);
}

std::int8_t ZaDwgStream::rdInt8() { return std::int8_t(rdUInt8()); }

std::uint8_t ZaDwgStream::rdUInt8() {
  need(8);
  return readByte();
}

void ZaDwgStream::wrInt8(std::int8_t value) { writeByte(std::uint8_t(value)); }
void ZaDwgStream::wrUInt8(std::uint8_t value) { writeByte(value); }

std::uint64_t ZaDwgStream::rdRawBytesLE(unsigned count) {
  need(std::uint64_t(count) * 8);
  std::uint64_t value = 0;
  // The lowest byte comes first: 0x34, 0x12 gives 0x1234. Widening before the shift lets count go
  // up to 8.
  for (unsigned i = 0; i < count; ++i) value |= std::uint64_t(readByte()) << (8 * i);
  return value;
}

void ZaDwgStream::wrRawBytesLE(std::uint64_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) writeByte(std::uint8_t(value >> (8 * i)));
}

std::uint16_t ZaDwgStream::rdRawUInt16() { return std::uint16_t(rdRawBytesLE(2)); }
std::uint32_t ZaDwgStream::rdRawUInt32() { return std::uint32_t(rdRawBytesLE(4)); }
void ZaDwgStream::wrRawUInt16(std::uint16_t value) { wrRawBytesLE(value, 2); }
void ZaDwgStream::wrRawUInt32(std::uint32_t value) { wrRawBytesLE(value, 4); }

// Takes everything from the cursor to the end. With 19 bits left, two whole bytes are copied and
// the last 3 bits fill the top of a third byte, whose other bits are 0.
std::uint64_t ZaDwgStream::rdEndBits(ZaBitBinaryData& bits) {
  std::uint64_t count = m_bitLength - m_pos;
  if (count / 8 > 0xFFFFFFFFu) throw ZaError_DwgObjectImproperlyRead();
  bits.resize(ZaBinaryData::size_type((count + 7) / 8));
  bits.setBitSize(count);
  std::uint32_t whole = std::uint32_t(count / 8);
  rdBytes(bits.asArrayPtr(), whole);
  unsigned rest = unsigned(count % 8);
  if (rest == 0) return count;
  std::uint8_t last = 0;
  for (unsigned i = 0; i < rest; ++i) last = std::uint8_t(last | readBit() << (7 - i));
  bits.asArrayPtr()[whole] = last;
  return count;
}

std::uint64_t ZaDwgStream::wrEndBits(const ZaBitBinaryData& bits) {
  // The stated bit size is capped by the bytes really held, so the copy cannot run past the array.
  std::uint64_t count = std::min(bits.getBitSize(), std::uint64_t(bits.length()) * 8);
  std::uint32_t whole = std::uint32_t(count / 8);
  wrBytes(bits.asArrayPtr(), whole);
  unsigned rest = unsigned(count % 8);
  for (unsigned i = 0; i < rest; ++i) writeBit((bits.asArrayPtr()[whole] >> (7 - i)) & 1u);
  return count;
}

std::uint64_t zaDwgReadEndBits(ZaDbDwgFiler* filer, ZaBitBinaryData& bits) {
  auto* stream = dynamic_cast<ZaDwgStream*>(filer);
  // A null filer ends here too, since the cast of null yields null.
  if (!stream) throw ZaError(eNotThatKindOfClass);
  return stream->rdEndBits(bits);
}

std::uint64_t zaDwgWriteEndBits(ZaDbDwgFiler* filer, const ZaBitBinaryData& bits) {
  auto* stream = dynamic_cast<ZaDwgStream*>(filer);
  if (!stream) throw ZaError(eNotThatKindOfClass);
  return stream->wrEndBits(bits);
}
