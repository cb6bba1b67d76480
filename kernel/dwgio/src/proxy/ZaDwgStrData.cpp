// String data joined to object data and split off again.
#include "dwgio/proxy/ZaDwgStrData.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_strdata {

/// The last version whose trailer takes its second word whole.
constexpr int kLastTwoWordTrailer = 27;
constexpr std::uint64_t kMaxTwoWordBits = 0x7FFFFFFFu;
constexpr std::uint64_t kMaxLongBits = 0x1FFFFFFFFFFFFFFFull;

/// Bits written one by one, most significant bit of each byte first.
class BitWriter {
 public:
  BitWriter(std::vector<std::uint8_t>& bytes, std::uint64_t at) : m_bytes(bytes), m_pos(at) {}
  void bit(bool on) {
    if (m_pos / 8 >= m_bytes.size()) m_bytes.push_back(0);
    const std::uint8_t mask = std::uint8_t(0x80u >> (m_pos % 8));
    m_bytes[m_pos / 8] = std::uint8_t(on ? m_bytes[m_pos / 8] | mask : m_bytes[m_pos / 8] & ~mask);
    ++m_pos;
  }
  /// A raw 16-bit word: its low byte first.
  void word(std::uint16_t value) {
    for (int i = 7; i >= 0; --i) bit((value >> i) & 1);
    for (int i = 15; i >= 8; --i) bit((value >> i) & 1);
  }
  std::uint64_t position() const { return m_pos; }

 private:
  std::vector<std::uint8_t>& m_bytes;
  std::uint64_t m_pos;
};

bool bitOf(const std::vector<std::uint8_t>& bytes, std::uint64_t at) { return (bytes[at / 8] >> (7 - at % 8)) & 1; }

void writeLength(BitWriter& out, std::uint64_t bits, int version) {
  if (version <= kLastTwoWordTrailer) {
    if (bits >> 15) out.word(std::uint16_t(bits >> 15));
    out.word(std::uint16_t((bits & 0x7FFF) | ((bits >> 15) ? 0x8000 : 0)));
    return;
  }
  bool written = false;
  if (bits >> 45) {
    out.word(std::uint16_t(bits >> 45));
    written = true;
  }
  for (int shift = 30; shift >= 0; shift -= 15) {
    const std::uint16_t group = std::uint16_t((bits >> shift) & 0x7FFF);
    if (!written && group == 0 && shift > 0) continue;
    out.word(std::uint16_t(group | (written ? 0x8000 : 0)));
    written = true;
  }
}

}  // namespace zadwg_strdata

void zadwgAppendStrData(std::vector<std::uint8_t>& data, std::uint64_t& dataBits,
                        const std::vector<std::uint8_t>& strings, std::uint64_t stringBits, int version) {
  using namespace zadwg_strdata;
  const std::uint64_t limit = version < 28 ? kMaxTwoWordBits : kMaxLongBits;
  if (stringBits > limit || stringBits > std::uint64_t(strings.size()) * 8) throw ZaError(eDataTooLarge);
  data.resize(std::size_t((dataBits + 7) / 8));
  BitWriter out(data, dataBits);
  if (stringBits == 0) {
    out.bit(false);
  } else {
    for (std::uint64_t i = 0; i < stringBits; ++i) out.bit(bitOf(strings, i));
    writeLength(out, stringBits, version);
    out.bit(true);
  }
  dataBits = out.position();
  data.resize(std::size_t((dataBits + 7) / 8));
}

void zadwgExtractStrData(std::vector<std::uint8_t>& data, std::uint64_t& dataBits,
                         std::vector<std::uint8_t>& strings, std::uint64_t& stringBits, int version) {
  using namespace zadwg_strdata;
  if (dataBits > std::uint64_t(data.size()) * 8) throw ZaError_DwgObjectImproperlyRead();
  const ZaDwgStringData found =
      zadwgFindStringData(data.data(), data.size(), dataBits, version <= kLastTwoWordTrailer);
  std::vector<std::uint8_t> text(std::size_t((found.end - found.start + 7) / 8), 0);
  BitWriter out(text, 0);
  for (std::uint64_t i = found.start; i < found.end; ++i) out.bit(bitOf(data, i));
  strings = std::move(text);
  stringBits = found.end - found.start;
  dataBits = found.start;
  data.resize(std::size_t((dataBits + 7) / 8));
  // The bits past the data's end in its last byte are zero.
  if (dataBits % 8) data.back() = std::uint8_t(data.back() & (0xFF00u >> (dataBits % 8)));
}
