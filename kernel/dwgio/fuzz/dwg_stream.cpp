// Fuzz target of the DWG bit stream. The first byte is the control byte:
// its low three bits cut that many bits from the end of the data, bit 3
// picks the R2007 text form, the high four bits the coding read first. The
// rest is the data, read coding after coding (in the order of kCodings,
// wrapping round) until a read runs out of bits; the bits left after the
// last read are copied out and written back unchanged. Object ids are not
// read: they are in-process addresses, never outside input.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

using Coding = void (*)(ZaDwgStream&);

const Coding kCodings[] = {
    [](ZaDwgStream& s) { s.rdBool(); },
    [](ZaDwgStream& s) { s.rdInt8(); },
    [](ZaDwgStream& s) { s.rdInt16(); },
    [](ZaDwgStream& s) { s.rdInt32(); },
    [](ZaDwgStream& s) { s.rdInt64(); },
    [](ZaDwgStream& s) { s.rdDouble(); },
    [](ZaDwgStream& s) { s.rdDoubleWithDefault(1.0); },
    [](ZaDwgStream& s) { s.rdRawDouble(); },
    [](ZaDwgStream& s) { s.rdRawUInt16(); },
    [](ZaDwgStream& s) { s.rdRawUInt32(); },
    [](ZaDwgStream& s) { s.rdDbHandle(); },
    [](ZaDwgStream& s) { s.rdString(); },
    [](ZaDwgStream& s) { s.rdThickness(); },
    [](ZaDwgStream& s) { s.rdExtrusion(); },
    [](ZaDwgStream& s) { s.rdPoint2d(); },
    [](ZaDwgStream& s) { s.rdPoint3d(); },
    [](ZaDwgStream& s) { s.rdScale3d(); },
    [](ZaDwgStream& s) {
      ZaGePoint3d first, second;
      s.rdPoint3PairWDef(first, second);
    },
    [](ZaDwgStream& s) {
      char bytes[3];
      s.rdBytes(bytes, 3);
    },
    [](ZaDwgStream& s) { s.rdPointWithDefault(ZaGePoint3d(1, 2, 3)); },
};
constexpr unsigned kCodingCount = sizeof(kCodings) / sizeof(kCodings[0]);

// Reads codings until the bits run out; false when a read failed.
bool readCodings(ZaDwgStream& s, unsigned first) {
  // Every coding takes at least one bit, so this many reads end any input.
  for (std::uint64_t n = 0; n <= s.length(); ++n) {
    const std::int64_t before = s.tell();
    try {
      kCodings[(first + n) % kCodingCount](s);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eDwgObjectImproperlyRead});
      zafuzz::check(s.tell() >= before && std::uint64_t(s.tell()) <= s.length(), "a failed read left the bits");
      return false;
    }
    zafuzz::check(s.tell() > before && std::uint64_t(s.tell()) <= s.length(), "a read did not move within the bits");
    if (s.isEof()) return true;
  }
  zafuzz::fail("a read took no bits");
}

// The bits after the position, written to a new stream, read back the same.
void copyRest(ZaDwgStream& s) {
  ZaBitBinaryData rest;
  const std::uint64_t count = s.rdEndBits(rest);
  zafuzz::check(s.isEof() && rest.getBitSize() == count, "the end bits were not all read");
  ZaBinaryData written;
  ZaStaticRxObject<ZaDwgStream> w;
  w.openW(written);
  zafuzz::check(w.wrEndBits(rest) == count && std::uint64_t(w.tell()) == count, "the end bits were not all written");
  w.close();
  const std::size_t bytes = std::size_t((count + 7) / 8);
  zafuzz::check(written.length() == bytes, "the end bits take other bytes");
  if (bytes == 0) return;
  const std::uint8_t lastMask = std::uint8_t(0xFF00u >> ((count - 1) % 8 + 1));
  const bool same = std::memcmp(written.asArrayPtr(), rest.asArrayPtr(), bytes - 1) == 0 &&
                    ((written.asArrayPtr()[bytes - 1] ^ rest.asArrayPtr()[bytes - 1]) & lastMask) == 0;
  zafuzz::check(same, "the end bits were written back changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  ZaBitBinaryData bits;
  for (std::size_t i = 1; i < size; ++i) bits.append(data[i]);
  const std::uint64_t whole = 8 * std::uint64_t(size - 1);
  bits.setBitSize(whole - std::min<std::uint64_t>(whole, control & 7u));
  ZaStaticRxObject<ZaDwgStream> narrow;
  ZaStaticRxObject<ZaDwgR21Stream> wide;
  ZaDwgStream& s = (control & 8) ? static_cast<ZaDwgStream&>(wide) : narrow;
  s.openR(&bits);
  zafuzz::check(s.length() == bits.getBitSize() && s.tell() == 0, "the stream does not cover the bits");
  if (readCodings(s, control >> 4)) return 0;
  copyRest(s);
  return 0;
}
