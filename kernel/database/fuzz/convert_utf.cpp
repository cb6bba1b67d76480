// Fuzz target of the UTF converters: every direction on arbitrary units,
// strict and lenient, into targets of every size down to none.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/root/ZaConvertUTF.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// Converts all of `source` into a target of `room` units and checks the
// documented positions: both pointers stay within their buffers.
template <class From, class To, class Fn>
void convert(Fn fn, const std::vector<From>& source, std::size_t room, int flags) {
  // The spare unit keeps the pointer valid when room is 0; the converter is still told to stop at
  // room.
  std::vector<To> target(room + 1);
  const From* s = source.data();
  To* t = target.data();
  const ZaConversionResult r = fn(&s, source.data() + source.size(), &t, target.data() + room, flags);
  // The range check relies on the result codes running from conversionOK up to sourceIllegal.
  zafuzz::check(r >= conversionOK && r <= sourceIllegal, "unknown result");
  zafuzz::check(s >= source.data() && s <= source.data() + source.size(), "source pointer outside");
  zafuzz::check(t >= target.data() && t <= target.data() + room, "target pointer outside");
  zafuzz::check(r != conversionOK || s == source.data() + source.size(), "ok but source left");
}

// A strict conversion that succeeds converts back to the same units.
template <class A, class B, class There, class Back>
void roundTrip(There there, Back back, const std::vector<A>& source) {
  // Four units for each source unit cover the worst case of any UTF pair, and the extra one keeps
  // the buffer non-empty for an empty source.
  std::vector<B> middle(4 * source.size() + 1);
  const A* s = source.data();
  B* m = middle.data();
  // Illegal or cut-off input is not a failure here; it just has no round trip to check.
  if (there(&s, source.data() + source.size(), &m, middle.data() + middle.size(), kStrictConversion) != conversionOK)
    return;
  // The spare unit lets a result one unit too long show up as a wrong end position.
  std::vector<A> again(source.size() + 1);
  const B* ms = middle.data();
  A* a = again.data();
  // The first call moved m to the end of what it wrote, so only those units are converted back.
  const ZaConversionResult r = back(&ms, m, &a, again.data() + again.size(), kStrictConversion);
  zafuzz::check(r == conversionOK && a == again.data() + source.size() &&
                    std::equal(source.begin(), source.end(), again.begin()),
                "strict conversion does not convert back");
}

template <class T>
std::vector<T> unitsOf(const std::uint8_t* data, std::size_t size) {
  // Trailing bytes that fill no whole unit are dropped: 7 bytes give 3 UTF16 units or 1 UTF32
  // unit.
  std::vector<T> v(size / sizeof(T));
  if (!v.empty()) std::memcpy(v.data(), data, v.size() * sizeof(T));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The lowest bit picks the flags and the other seven the room: 0x0B gives flags 1 and room 5.
  const int flags = data[0] & 1 ? 1 : kStrictConversion;
  const std::size_t room = data[0] >> 1;  // 0..127 units
  ++data, --size;
  const auto u8 = unitsOf<UTF8>(data, size);
  const auto u16 = unitsOf<UTF16>(data, size);
  const auto u32 = unitsOf<UTF32>(data, size);
  // The first size can stop a converter part way; the second, 44 units for 10 bytes, has space for
  // the whole output.
  for (std::size_t n : {room, 4 * size + 4}) {
    convert<UTF8, UTF16>(ConvertUTF8toUTF16_2, u8, n, flags);
    convert<UTF8, UTF32>(ConvertUTF8toUTF32_2, u8, n, flags);
    convert<UTF16, UTF8>(ConvertUTF16toUTF8_2, u16, n, flags);
    convert<UTF16, UTF32>(ConvertUTF16toUTF32_2, u16, n, flags);
    convert<UTF32, UTF8>(ConvertUTF32toUTF8_2, u32, n, flags);
    convert<UTF32, UTF16>(ConvertUTF32toUTF16_2, u32, n, flags);
  }
  roundTrip<UTF8, UTF32>(ConvertUTF8toUTF32_2, ConvertUTF32toUTF8_2, u8);
  roundTrip<UTF8, UTF16>(ConvertUTF8toUTF16_2, ConvertUTF16toUTF8_2, u8);
  roundTrip<UTF16, UTF32>(ConvertUTF16toUTF32_2, ConvertUTF32toUTF16_2, u16);
  roundTrip<UTF32, UTF16>(ConvertUTF32toUTF16_2, ConvertUTF16toUTF32_2, u32);
  // Lengths reach 5, one past the longest legal sequence, but never beyond the input. The results
  // are ignored, as only the reading is exercised.
  for (int len = 0; len <= 5 && len <= int(size); ++len) isLegalUTF8(u8.data(), len);
  if (!u8.empty()) isLegalUTF8Sequence(u8.data(), u8.data() + u8.size());
  return 0;
}
