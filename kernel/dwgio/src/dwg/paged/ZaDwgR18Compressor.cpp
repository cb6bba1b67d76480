/*
 * Packs bytes into, and unpacks them from, an LZ77 stream in which literal runs alternate with
 * back references and the bytes 11 00 00 end the data. The encoder hashes four bytes at a time to
 * find earlier copies and holds a match back until the length of the run after it is known. The
 * decoder reads opcodes in a loop, with nextByte, copyLiteral and copyMatch checking the bounds.
 * Both directions keep their cursor in the same input members, so one object can serve only one
 * call at a time.
 */
#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"

#include <algorithm>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace zadwgr18lz {
constexpr std::size_t kTableSize = 0x8000;
constexpr std::size_t kShortMaxDistance = 0x400;
constexpr std::size_t kMediumMaxDistance = 0x4000;
// Far distances are stored less 0x4000 in 15 bits, so the largest is 0x4000 + 0x7FFF = 0xBFFF.
constexpr std::size_t kFarMaxDistance = 0xBFFF;
constexpr std::size_t kSearchTail = 19;
constexpr std::uint8_t kTerminator = 0x11;

[[noreturn]] void damaged() { throw ZaError(eDwgObjectImproperlyRead); }
}  // namespace zadwgr18lz


ZaDwgR18Compressor::ZaDwgR18Compressor() : m_table(zadwgr18lz::kTableSize + 0x800, kNoPosition) {}

// ---------------------------------------------------------------- encoder

void ZaDwgR18Compressor::compress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out) {
  out.clear();
  out.reserve(size / 2 + 16);
  m_sink = &out;
  m_in = in;
  m_inSize = size;
  // Positions left from an earlier call would refer to another input.
  std::fill(m_table.begin(), m_table.end(), kNoPosition);
  if (size > 0 && size < 4) {
    // Too short for a length code: a first run counted in the first byte.
    out.push_back(std::uint8_t(zadwgr18lz::kTerminator + size));
    out.insert(out.end(), in, in + size);
  } else {
    std::size_t pendingLength = 0, pendingDistance = 0;
    m_runStart = 0;
    // The first four bytes go out as literals, so the first run exceeds 3 and gets a length code
    // of its own. The tail margin keeps the four bytes that findMatch hashes inside the input.
    for (m_inPos = 4; m_inPos + zadwgr18lz::kSearchTail < size;) {
      std::size_t length = 0, distance = 0;
      if (!findMatch(m_inPos, length, distance)) {
        ++m_inPos;
        continue;
      }
      // A match is written only now because its low two bits carry the length of the run that
      // follows it.
      if (pendingLength) writeMatch(pendingDistance, pendingLength, m_inPos - m_runStart);
      writeLiteral(m_inPos - m_runStart);
      pendingLength = length;
      pendingDistance = distance;
      m_inPos += length;
      m_runStart = m_inPos;
    }
    if (pendingLength) writeMatch(pendingDistance, pendingLength, size - m_runStart);
    writeLiteral(size - m_runStart);
  }
  out.insert(out.end(), {zadwgr18lz::kTerminator, 0, 0});
  m_sink = nullptr;
}

bool ZaDwgR18Compressor::findMatch(std::size_t pos, std::size_t& length, std::size_t& distance) {
  const std::uint8_t* p = m_in + pos;
  std::size_t h = ((((std::size_t(p[3]) << 6 ^ p[2]) << 5 ^ p[1]) << 5) ^ p[0]);
  h += h >> 5;
  std::size_t slot = h & 0x7FFF;
  std::size_t candidate = m_table[slot];
  bool usable = candidate != kNoPosition && pos - candidate <= zadwgr18lz::kFarMaxDistance;
  // A distance above 0x400 is taken only if the fourth byte agrees too, so such matches are at
  // least 4 long. A far match of length 3 would be written as 0x10 | 1 = 0x11, which the decoder
  // takes for the end of the stream.
  if (usable && pos - candidate > zadwgr18lz::kShortMaxDistance && m_in[candidate + 3] != p[3]) {
    m_table[slot] = pos;  // the first slot was looked at; the second decides
    slot = (h & 0x7FF) ^ 0x401F;
    candidate = m_table[slot];
    usable = candidate != kNoPosition && pos - candidate <= zadwgr18lz::kFarMaxDistance &&
             (pos - candidate <= zadwgr18lz::kShortMaxDistance || m_in[candidate + 3] == p[3]);
  }
  m_table[slot] = pos;
  if (!usable || std::memcmp(m_in + candidate, p, 3) != 0) return false;
  length = 3;
  while (pos + length < m_inSize && m_in[candidate + length] == p[length]) ++length;
  distance = pos - candidate;
  return true;
}

void ZaDwgR18Compressor::writeMatch(std::size_t distance, std::size_t length, std::size_t followingRun) {
  // A run of 1 to 3 literals travels in these bits; 0 means no run, or one with its own length
  // code. In the two-byte form, length 5 at distance 100 before 2 literals gives 0x60 | 0x0C | 2 =
  // 0x6E, then 99 >> 2 = 0x18.
  const std::uint8_t low = followingRun >= 1 && followingRun <= 3 ? std::uint8_t(followingRun) : 0;
  if (length <= 14 && distance <= zadwgr18lz::kShortMaxDistance) {
    m_sink->push_back(std::uint8_t((length + 1) << 4 | ((distance - 1) & 3) << 2 | low));
    m_sink->push_back(std::uint8_t((distance - 1) >> 2));
    return;
  }
  std::size_t o = distance - 1;
  if (distance <= zadwgr18lz::kMediumMaxDistance) {
    writeLength(0x20, length, 33);
  } else {
    o = distance - zadwgr18lz::kMediumMaxDistance;
    writeLength(std::uint8_t(0x10 | ((o >> 14) & 1) << 3), length, 9);
  }
  m_sink->push_back(std::uint8_t((o & 0x3F) << 2 | low));
  m_sink->push_back(std::uint8_t((o >> 6) & 0xFF));
}

void ZaDwgR18Compressor::writeLiteral(std::size_t runLength) {
  if (runLength > 3) {
    if (runLength <= 18) {
      m_sink->push_back(std::uint8_t(runLength - 3));
    } else {
      m_sink->push_back(0);
      writeLongLength(runLength - 18);
    }
  }
  m_sink->insert(m_sink->end(), m_in + m_runStart, m_in + m_runStart + runLength);
}

void ZaDwgR18Compressor::writeLength(std::uint8_t opcodeBits, std::size_t value, std::size_t threshold) {
  if (value <= threshold) {
    m_sink->push_back(std::uint8_t(opcodeBits | (value - 2)));
  } else {
    m_sink->push_back(opcodeBits);
    writeLongLength(value - threshold);
  }
}

// Each zero byte stands for 255 and the closing byte is 1 to 255, so the reader knows where to
// stop: 600 becomes 00 00 5A.
void ZaDwgR18Compressor::writeLongLength(std::size_t value) {
  for (; value > 255; value -= 255) m_sink->push_back(0);
  m_sink->push_back(std::uint8_t(value));
}

// ---------------------------------------------------------------- decoder

void ZaDwgR18Compressor::decompress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out,
                                    std::size_t expectedSize) {
  // A stream may stop short of expectedSize without an error; the rest then reads as zeros.
  out.assign(expectedSize, 0);
  decompress(in, size, out.data(), out.size());
}

void ZaDwgR18Compressor::decompress(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t outSize) {
  m_in = in;
  m_inSize = size;
  m_inPos = 0;
  m_out = out;
  m_outSize = outSize;
  m_outPos = 0;
  if (size == 0) return;
  // A first byte above 0x11 counts the opening run: 0x13 means 2 literals. The 3 added to the run
  // below is the end mark, which must still fit behind it.
  if (in[0] > zadwgr18lz::kTerminator) {
    const std::size_t run = in[0] - zadwgr18lz::kTerminator;
    if (run > outSize) throw ZaError(eInvalidInput);
    if (size - 1 < run + 3) return;
    m_inPos = 1;
    copyLiteral(run);
  } else if (size <= 2) {
    return;
  }
  std::size_t dueRun = 0;
  while (m_inPos < m_inSize) {
    // With no run due from the last match, a byte below 0x10 is a run length code; anything from
    // 0x10 up is already the next opcode.
    if (dueRun == 0 && m_in[m_inPos] < 0x10) dueRun = readLiteralLength(nextByte());
    copyLiteral(dueRun);
    if (m_inPos >= m_inSize) return;
    const std::uint8_t opcode = nextByte();
    if (opcode == zadwgr18lz::kTerminator) return;
    if (m_outPos >= m_outSize) throw ZaError(eInvalidInput);
    std::size_t distance = 0;
    const std::size_t length = decodeMatch(opcode, distance);
    dueRun = m_in[m_inPos - 2] & 3;
    copyMatch(distance, length);
  }
}

std::uint8_t ZaDwgR18Compressor::nextByte() {
  if (m_inPos >= m_inSize) zadwgr18lz::damaged();
  return m_in[m_inPos++];
}

std::size_t ZaDwgR18Compressor::readLongLength() {
  std::size_t value = 0;
  for (std::uint8_t b = nextByte(); b == 0; b = nextByte()) value += 255;
  return value + m_in[m_inPos - 1];
}

std::size_t ZaDwgR18Compressor::readLiteralLength(std::uint8_t code) {
  return code ? code + 3u : readLongLength() + 18;
}

void ZaDwgR18Compressor::copyLiteral(std::size_t count) {
  if (count > m_inSize - m_inPos || count > m_outSize - m_outPos) zadwgr18lz::damaged();
  if (count == 0) return;  // the destination may be empty (null)
  std::memcpy(m_out + m_outPos, m_in + m_inPos, count);
  m_inPos += count;
  m_outPos += count;
}

// Decodes the match that `opcode` starts; the byte holding the following
// run's length is then the second last one read.
std::size_t ZaDwgR18Compressor::decodeMatch(std::uint8_t opcode, std::size_t& distance) {
  if (opcode >= 0x40) {
    const std::uint8_t b = nextByte();
    distance = ((opcode >> 2) & 3) + (std::size_t(b) << 2) + 1;
    return (opcode >> 4) - 1u;
  }
  std::size_t length = 0;
  if (opcode >= 0x21) length = (opcode & 0x1F) + 2u;
  else if (opcode == 0x20) length = 33 + readLongLength();
  else if (opcode == 0x10 || opcode == 0x18) length = 9 + readLongLength();
  else if (opcode >= 0x12) length = (opcode & 7) + 2u;
  else zadwgr18lz::damaged();
  const std::uint8_t b1 = nextByte();
  const std::uint8_t b2 = nextByte();
  distance = (b1 >> 2) + (std::size_t(b2) << 6);
  distance += opcode >= 0x20 ? 1 : ((opcode & 8u) << 11) + 0x4000;
  return length;
}

void ZaDwgR18Compressor::copyMatch(std::size_t distance, std::size_t length) {
  if (distance > m_outPos || length > m_outSize - m_outPos) zadwgr18lz::damaged();
  std::uint8_t* dst = m_out + m_outPos;
  const std::uint8_t* src = dst - distance;
  // When the distance is shorter than the length, the copy reads bytes it has just written, so it
  // must go forward one by one: distance 1 repeats the last byte.
  if (distance >= length) std::memcpy(dst, src, length);
  else for (std::size_t i = 0; i < length; ++i) dst[i] = src[i];
  m_outPos += length;
}
