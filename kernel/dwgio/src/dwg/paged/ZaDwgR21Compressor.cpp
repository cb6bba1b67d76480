/*
 * Encodes and decodes a byte stream made of literal runs and of matches that copy earlier output.
 * The encoder looks up each position in a table of earlier ones, collects unmatched bytes and
 * writes them before the next match. The decoder reads the same codes back and checks each read
 * and copy against its buffers. Literal bytes are stored in a changed order, and both directions
 * use the same table for it. A call keeps its buffers and positions in members, so one object can
 * run only one call at a time.
 */
#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"

#include <algorithm>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace zadwgr21lz {
// For a remainder of r literal bytes: the stored index of each output byte.
constexpr unsigned char kRemainder[32][31] = {
    {},
    {0},
    {1, 0},
    {2, 1, 0},
    {0, 1, 2, 3},
    {4, 0, 1, 2, 3},
    {5, 1, 2, 3, 4, 0},
    {6, 5, 1, 2, 3, 4, 0},
    {0, 1, 2, 3, 4, 5, 6, 7},
    {8, 0, 1, 2, 3, 4, 5, 6, 7},
    {9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {10, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
    {12, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
    {13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {14, 13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {9, 10, 11, 12, 13, 14, 15, 16, 8, 0, 1, 2, 3, 4, 5, 6, 7},
    {17, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {18, 17, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {22, 21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {26, 25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {29, 28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {30, 26, 27, 28, 29, 18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0},
};

// For input that ends too early or refers to output not yet written; an output buffer that is too
// small gives eInvalidInput instead.
[[noreturn]] void damaged() { throw ZaError(eDwgObjectImproperlyRead); }

// 0x20000 keys of 17 bits with four positions each.
constexpr std::size_t kSlots = 0x80000;
// Zero can't mark a free slot, because position 0 is a real entry.
constexpr std::size_t kEmpty = ~std::size_t(0);
// The largest offset that fits in the two offset bytes of a match code.
constexpr std::size_t kMaxDistance = 65535;
// 256 + 65535: the longest match code holds the length less 256 in 16 bits.
constexpr std::size_t kMaxLength = 65791;
}  // namespace zadwgr21lz

// Full blocks of 32 bytes have their four groups of 8 stored in reverse order, the rest goes by
// the table: three bytes a b c become c b a. The buffers must not overlap.
void ZaDwgR21Compressor::writeLiteralData(std::uint8_t* dst, const std::uint8_t* src, std::size_t count) {
  for (; count >= 32; count -= 32, src += 32, dst += 32) {
    for (int g = 0; g < 4; ++g) std::memcpy(dst + 24 - 8 * g, src + 8 * g, 8);
  }
  for (std::size_t i = 0; i < count; ++i) dst[zadwgr21lz::kRemainder[count][i]] = src[i];
}

// ---------------------------------------------------------------- encoder

void ZaDwgR21Compressor::compress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out) {
  out.clear();
  out.reserve(size);
  if (size == 0) return;
  m_sink = &out;
  m_in = in;
  m_size = size;
  m_table.assign(zadwgr21lz::kSlots, zadwgr21lz::kEmpty);
  // The loop starts at 1, so position 0 is entered here, with zeros for bytes that a very short
  // input lacks.
  m_table[4 * ((in[0] | (size > 1 ? in[1] << 8 : 0) | (size > 2 ? in[2] << 16 : 0)) & 0x1FFFF)] = 0;
  // The first byte has nothing before it to match and is a literal from the outset.
  std::size_t pos = 1, pending = 1;
  // findMatch reads three bytes at pos. The one or two bytes that may remain join the last
  // literals.
  while (size - pos >= 3) {
    std::size_t offset = 0;
    const std::size_t length = findMatch(pos, offset);
    if (length == 0) {
      ++pos;
      ++pending;
      continue;
    }
    if (pending) writeLiterals(pos, pending);
    writeMatch(length, offset, pending > 0);
    pos += length;
    pending = 0;
  }
  pending += size - pos;
  if (pending) writeLiterals(size, pending);
  m_sink = nullptr;
}

// Returns the longest match found among up to four earlier positions with the same key, or 0, and
// enters pos in the table. Positions inside a match are never looked up and so never entered.
std::size_t ZaDwgR21Compressor::findMatch(std::size_t pos, std::size_t& offset) {
  using namespace zadwgr21lz;
  const std::uint8_t* p = m_in + pos;
  // Only the lowest bit of the third byte is in the key, so equal keys don't prove equal bytes and
  // the comparison below is needed.
  std::size_t* slot = &m_table[4 * ((p[0] | p[1] << 8 | p[2] << 16) & 0x1FFFF)];
  if (slot[0] == kEmpty) {
    slot[0] = pos;
    return 0;
  }
  std::size_t best = 0, i = 0;
  for (; i < 4 && slot[i] != kEmpty && best <= 15; ++i) {
    const std::size_t c = slot[i], d = pos - c;
    if (d > kMaxDistance || std::memcmp(m_in + c, p, 3) != 0) continue;
    // Beyond 8192 a match takes at least four bytes of code, so one of just three bytes is
    // refused.
    if (d > 8192 && (m_size - pos <= 3 || m_in[c + 3] != p[3])) continue;
    // The match may run past pos into the bytes it describes; copyMatch handles such an overlap.
    const std::size_t limit = std::min(m_size - pos, kMaxLength);
    std::size_t n = 3;
    while (n < limit && p[n] == m_in[c + n]) ++n;
    if (n > best) best = n, offset = d;
  }
  // A free slot is used if nothing matched; otherwise the new position goes in front and the
  // fourth one drops out.
  if (best == 0 && i < 4 && slot[i] == kEmpty) {
    slot[i] = pos;
  } else {
    std::copy_backward(slot, slot + 3, slot + 4);
    slot[0] = pos;
  }
  return best;
}

void ZaDwgR21Compressor::writeLiterals(std::size_t end, std::size_t count) {
  std::vector<std::uint8_t>& out = *m_sink;
  // Up to 7 literals need no code of their own: the count goes into the low three bits of the
  // preceding match's last byte, which writeMatch leaves 0. At the start of the stream a four-byte
  // opening stands in: five literals begin with 20 00 00 05.
  if (count <= 7) {
    if (out.empty()) out.insert(out.end(), {0x20, 0, 0, 0});
    out.back() |= std::uint8_t(count);
  } else if (count <= 22) {
    out.push_back(std::uint8_t(count - 8));
  } else if (count <= 277) {
    out.insert(out.end(), {0x0F, std::uint8_t(count - 23)});
  } else {
    // A count of 70000 leaves r = 69722, written as FF FF and then 4187 as 5B 10. A remainder of
    // exactly 0xFFFF is followed by a zero word, since a full word means that more follows.
    out.insert(out.end(), {0x0F, 0xFF});
    std::size_t r = count - 278;
    for (; r >= 0xFFFF; r -= 0xFFFF) out.insert(out.end(), {0xFF, 0xFF});
    out.insert(out.end(), {std::uint8_t(r & 0xFF), std::uint8_t(r >> 8)});
  }
  const std::size_t at = out.size();
  out.resize(at + count);
  writeLiteralData(out.data() + at, m_in + end - count, count);
}

void ZaDwgR21Compressor::writeMatch(std::size_t length, std::size_t offset, bool afterLiterals) {
  std::vector<std::uint8_t>& out = *m_sink;
  const std::size_t o = offset - 1;
  // Length 15 would give a first nibble of 15, which right after a match marks the form for 19 to
  // 50, so it is allowed only after literals. Length 5 at offset 100 becomes 53 30.
  if ((length <= 14 || (length == 15 && afterLiterals)) && offset <= 512) {
    out.insert(out.end(), {std::uint8_t(length << 4 | (o & 0x0F)), std::uint8_t((o >> 1) & 0xF8)});
  } else if (length <= 18 && offset <= 8192) {
    out.insert(out.end(), {std::uint8_t(0x10 | (length - 3)), std::uint8_t(o & 0xFF), std::uint8_t((o >> 5) & 0xF8)});
  } else if (length >= 19 && length <= 50 && offset <= 4096) {
    const std::size_t l = length - 19;
    // After a match a first nibble of 0 would be read as a literal count, so 0xF takes its place.
    // After literals, length 40 at offset 300 becomes 05 2B 88.
    out.insert(out.end(), {std::uint8_t((afterLiterals ? 0 : 0xF0) | (l & 0x0F)), std::uint8_t(o & 0xFF),
                           std::uint8_t(((l & 0x10) << 3) | ((o >> 5) & 0x78))});
  } else if (length >= 256) {
    const std::size_t l = length - 256;
    // Bit 3 of the first byte tells this form from the one below, which stores the offset itself
    // and not offset - 1.
    out.insert(out.end(), {std::uint8_t(0x28 | (length & 7)), std::uint8_t(o & 0xFF), std::uint8_t(o >> 8),
                           std::uint8_t((l >> 3) & 0xFF), std::uint8_t((l >> 8) & 0xF8)});
  } else {
    out.insert(out.end(), {std::uint8_t(0x20 | (length & 7)), std::uint8_t(offset & 0xFF), std::uint8_t(offset >> 8),
                           std::uint8_t(length & 0xF8)});
  }
}

// ---------------------------------------------------------------- decoder

void ZaDwgR21Compressor::readLiteralData(std::uint8_t* dst, const std::uint8_t* src, std::size_t count) {
  for (; count >= 32; count -= 32, src += 32, dst += 32) {
    for (int g = 0; g < 4; ++g) std::memcpy(dst + 8 * g, src + 24 - 8 * g, 8);
  }
  for (std::size_t i = 0; i < count; ++i) dst[i] = src[zadwgr21lz::kRemainder[count][i]];
}

void ZaDwgR21Compressor::decompress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out,
                                    std::size_t length) {
  // The result has exactly this length: a stream that gives less leaves zeros at the end, one that
  // gives more throws.
  out.assign(length, 0);
  decompress(in, size, out.data(), out.size());
}

// Returns the number of bytes written, which may be below capacity. Empty input gives 0.
std::size_t ZaDwgR21Compressor::decompress(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                                           std::size_t capacity) {
  m_in = in;
  m_size = size;
  m_pos = 0;
  m_out = out;
  m_capacity = capacity;
  m_outPos = 0;
  if (size == 0) return 0;
  std::uint8_t op = next();
  std::size_t literals = 0;
  bool counted = false;
  // The opening that writeLiterals makes for a short first run; the count is in the fourth byte.
  if (op >= 0x20 && op <= 0x2F) {
    next();
    next();
    literals = next() & 7u;
    counted = true;
  }
  for (;;) {
    copyLiterals(counted ? literals : literalLength(op));
    // A stream may end right after literals, or below after a match that announces none.
    if (m_pos >= m_size) break;
    bool literalCode = false;
    unsigned following = match(next(), false);
    // With no literals announced, the next byte is either a literal code, known by its zero high
    // nibble, or another match.
    while (following == 0 && m_pos < m_size) {
      const std::uint8_t t = next();
      if (t >> 4 == 0) {
        op = t;
        literalCode = true;
        break;
      }
      following = match(t, true);
    }
    if (literalCode) {
      counted = false;
      continue;
    }
    if (following == 0) break;
    literals = following;
    counted = true;
  }
  return m_outPos;
}

std::uint8_t ZaDwgR21Compressor::next() {
  if (m_pos >= m_size) zadwgr21lz::damaged();
  return m_in[m_pos++];
}

std::size_t ZaDwgR21Compressor::literalLength(std::uint8_t code) {
  if (code != 0x0F) return code + 8u;
  const std::uint8_t c = next();
  if (c != 0xFF) return c + 23u;
  // The smallest count that needs 16-bit words; shorter ones were settled by one or two bytes
  // above.
  std::size_t n = 278;
  for (;;) {
    const std::size_t word = next() | std::size_t(next()) << 8;
    n += word;
    if (word != 0xFFFF) return n;
  }
}

void ZaDwgR21Compressor::copyLiterals(std::size_t count) {
  // Compared with the room left, since a sum with a huge count could overflow.
  if (count > m_capacity - m_outPos) throw ZaError(eInvalidInput);
  if (count > m_size - m_pos) zadwgr21lz::damaged();
  readLiteralData(m_out + m_outPos, m_in + m_pos, count);
  m_pos += count;
  m_outPos += count;
}

// Carries out one match and returns the count of literals after it, 0 to 7, from the low bits of
// the code's last byte.
unsigned ZaDwgR21Compressor::match(std::uint8_t op, bool afterMatch) {
  const unsigned nibble = op >> 4;
  std::size_t length = 0, offset = 0;
  std::uint8_t last = 0;
  // The form for lengths 19 to 50 has a different nibble after a match, as chosen in writeMatch.
  if (nibble == (afterMatch ? 0xFu : 0u)) {
    const std::uint8_t b1 = next();
    last = next();
    length = (op & 0x0Fu) + 19 + ((last >> 3) & 0x10u);
    offset = ((last & 0x78u) << 5) + b1 + 1;
  } else if (nibble == 1) {
    const std::uint8_t b1 = next();
    last = next();
    length = (op & 0x0Fu) + 3;
    offset = ((last & 0xF8u) << 5) + b1 + 1;
  } else if (nibble == 2) {
    const std::uint8_t b1 = next(), b2 = next(), b3 = next();
    offset = (std::size_t(b2) << 8) + b1;
    if (op & 8) {
      last = next();
      // Length 1000 has low bits 0 and b3 = 93: 744 + 256 = 1000.
      length = (op & 7u) + 8u * b3 + ((last & 0xF8u) << 8) + 256;
      offset += 1;
    } else {
      last = b3;
      length = (b3 & 0xF8u) + (op & 7u);
    }
  } else {
    last = next();
    length = nibble;
    offset = (op & 0x0Fu) + ((last & 0xF8u) << 1) + 1;
  }
  copyMatch(offset, length);
  return last & 7u;
}

void ZaDwgR21Compressor::copyMatch(std::size_t offset, std::size_t length) {
  if (length > m_capacity - m_outPos) throw ZaError(eInvalidInput);
  if (length == 0) return;
  // The source must lie within the output written so far.
  if (offset == 0 || offset > m_outPos) zadwgr21lz::damaged();
  std::uint8_t* dst = m_out + m_outPos;
  const std::uint8_t* src = dst - offset;
  // When source and target overlap, the copy has to go byte by byte, so that new bytes are read
  // again: offset 1 repeats the last byte length times.
  if (offset >= length) std::memcpy(dst, src, length);
  else for (std::size_t i = 0; i < length; ++i) dst[i] = src[i];
  m_outPos += length;
}
