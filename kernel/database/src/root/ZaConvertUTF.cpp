/*
 * Converts text between UTF-8, UTF-16 and UTF-32 through one shared loop. For each character a
 * decoder reads the source and returns a Step, then the encode overload for the target type writes
 * the value. The caller's two pointers are moved past what was handled, also on an early stop, so
 * a call can be resumed with more input or a new target buffer. The decoders differ in how they
 * treat illegal input, and the strict flag matters only for UTF-16 and UTF-32 sources.
 */
#include "database/root/ZaConvertUTF.h"

namespace {
constexpr UTF32 kReplacement = 0xFFFD;
constexpr UTF32 kMaxLegal = 0x10FFFF;
constexpr UTF32 kHighFirst = 0xD800, kHighLast = 0xDBFF;
constexpr UTF32 kLowFirst = 0xDC00, kLowLast = 0xDFFF;

bool isSurrogate(UTF32 v) { return v >= kHighFirst && v <= kLowLast; }

// What a decoder decided about one source character.
enum class Action { kWrite, kWriteIllegal, kSkipIllegal, kStop };

// The stop code has meaning only with kStop, and the value is ignored for kStop and kSkipIllegal.
struct Step {
  Action action = Action::kWrite;
  ZaConversionResult stop = conversionOK;
  UTF32 value = 0;
  long length = 1;  // source units of the character
};

Step stopWith(ZaConversionResult r) { return {Action::kStop, r, 0, 0}; }

Step decodeUtf8(const UTF8* s, const UTF8* end, int) {
  const int n = trailingBytesForUTF8[*s];
  // Must come before the legality test, which reads all n + 1 bytes. A lead byte 0xE2 needs 2
  // more, so with only 2 bytes left in total the character is reported as cut off.
  if (n >= end - s) return stopWith(sourceExhausted);
  if (!isLegalUTF8(s, n + 1)) return stopWith(sourceIllegal);
  UTF32 v = 0;
  // Adds the bytes with their marker bits still in place; the offset then removes all markers at
  // once. For E2 82 AC the sum is 0xE412C, and minus 0xE2080 that gives 0x20AC.
  for (int i = 0; i <= n; ++i) v = (v << 6) + s[i];
  return {Action::kWrite, conversionOK, v - offsetsFromUTF8[n], n + 1};
}

Step decodeUtf16(const UTF16* s, const UTF16* end, int flags) {
  const UTF32 v = *s;
  const bool strict = flags == kStrictConversion;
  if (v >= kHighFirst && v <= kHighLast) {
    // A high surrogate at the very end counts as cut off in both modes, because its partner may
    // come with the next call.
    if (end - s < 2) return stopWith(sourceExhausted);
    const UTF32 low = s[1];
    // For D83D DE00 this is (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
    if (low >= kLowFirst && low <= kLowLast)
      return {Action::kWrite, conversionOK, ((v - kHighFirst) << 10) + (low - kLowFirst) + 0x10000, 2};
    if (strict) return stopWith(sourceIllegal);
  } else if (v >= kLowFirst && v <= kLowLast && strict) {
    return stopWith(sourceIllegal);
  }
  // Outside strict mode an unpaired surrogate also gets here and passes through unchanged as one
  // unit.
  return {Action::kWrite, conversionOK, v, 1};
}

Step decodeUtf32ForUtf16(const UTF32* s, const UTF32*, int flags) {
  const UTF32 v = *s;
  const bool strict = flags == kStrictConversion;
  if (isSurrogate(v)) return strict ? stopWith(sourceIllegal) : Step{Action::kWrite, conversionOK, kReplacement, 1};
  // In strict mode a surrogate stops the conversion, but a value above the legal maximum is only
  // skipped and the loop goes on.
  if (v > kMaxLegal) return strict ? Step{Action::kSkipIllegal, conversionOK, 0, 1} : Step{Action::kWrite, conversionOK, kReplacement, 1};
  return {Action::kWrite, conversionOK, v, 1};
}

Step decodeUtf32ForUtf8(const UTF32* s, const UTF32*, int flags) {
  const UTF32 v = *s;
  if (isSurrogate(v) && flags == kStrictConversion) return stopWith(sourceIllegal);
  // Written as the replacement character in either mode, and still reported as sourceIllegal.
  if (v > kMaxLegal) return {Action::kWriteIllegal, conversionOK, kReplacement, 1};
  return {Action::kWrite, conversionOK, v, 1};
}

// The encode overloads share one rule: they check room for the whole character first and leave the
// target pointer alone on failure. Partial characters are never written.
bool encode(UTF32 v, UTF32*& t, UTF32* end) {
  if (t >= end) return false;
  *t++ = v;
  return true;
}

bool encode(UTF32 v, UTF16*& t, UTF16* end) {
  if (v <= 0xFFFF) {
    if (t >= end) return false;
    *t++ = UTF16(v);
    return true;
  }
  if (end - t < 2) return false;
  v -= 0x10000;
  *t++ = UTF16(kHighFirst + (v >> 10));
  *t++ = UTF16(kLowFirst + (v & 0x3FF));
  return true;
}

bool encode(UTF32 v, UTF8*& t, UTF8* end) {
  const int n = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
  if (end - t < n) return false;
  // Fills from the last byte backwards, six bits at a time. For 0x20AC, n is 3 and the bytes come
  // out as AC, 82, then 0x02 | 0xE0 = E2.
  for (int i = n - 1; i > 0; --i) {
    t[i] = UTF8(0x80 | (v & 0x3F));
    v >>= 6;
  }
  t[0] = UTF8(v | firstByteMark[n]);
  t += n;
  return true;
}

// The one pass shared by all converters. `checkRoomFirst` stops on a full
// target before the source character is looked at.
template <class S, class T, class Decode>
ZaConversionResult convert(const S** sourceStart, const S* sourceEnd, T** targetStart, T* targetEnd,
                           int flags, Decode decode, bool checkRoomFirst = false) {
  const S* s = *sourceStart;
  T* t = *targetStart;
  ZaConversionResult result = conversionOK;
  while (s < sourceEnd) {
    if (checkRoomFirst && t >= targetEnd) {
      result = targetExhausted;
      break;
    }
    const Step step = decode(s, sourceEnd, flags);
    if (step.action == Action::kStop) {
      result = step.stop;
      break;
    }
    // The source has not advanced yet, so the character that did not fit is read again on the next
    // call.
    if (step.action != Action::kSkipIllegal && !encode(step.value, t, targetEnd)) {
      result = targetExhausted;
      break;
    }
    // Remembers the illegal character without ending the loop. A later stop or a full target
    // overwrites this result.
    if (step.action != Action::kWrite) result = sourceIllegal;
    s += step.length;
  }
  *sourceStart = s;
  *targetStart = t;
  return result;
}
}  // namespace

// Indexed by lead byte. The entries 4 and 5 lead to lengths that isLegalUTF8 rejects.
const char trailingBytesForUTF8[256] = {
#define ZA_ROW(v) v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v
    ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0),
    ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(0), ZA_ROW(1), ZA_ROW(1), ZA_ROW(2),
#undef ZA_ROW
    3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Indexed by the count of trailing bytes; each entry is the sum of the marker bits for that
// length. For one trailing byte it is (0xC0 << 6) + 0x80 = 0x3080.
const UTF32 offsetsFromUTF8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                  0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Indexed by the total byte count, not by the count of trailing bytes.
const UTF8 firstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

bool isLegalUTF8(const UTF8* source, int length) {
  if (length < 1 || length > 4) return false;
  const UTF8 lead = source[0];
  for (int i = length - 1; i >= 2; --i)
    if (source[i] < 0x80 || source[i] > 0xBF) return false;
  if (length >= 2) {
    const UTF8 a = source[1];
    UTF8 lo = 0x80, hi = 0xBF;
    // These four leads narrow the range of the second byte: E0 and F0 exclude overlong forms, ED
    // excludes surrogates, and F4 excludes values above 0x10FFFF.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    if (a < lo || a > hi) return false;
  }
  // Rejects stray continuation bytes, the leads C0 and C1, which could only start overlong forms,
  // and leads above F4.
  return !(lead >= 0x80 && lead < 0xC2) && lead <= 0xF4;
}

// The lead byte is read before the length is tested, so the source must not be empty.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd) {
  const int length = trailingBytesForUTF8[*source] + 1;
  if (length > sourceEnd - source) return false;
  return isLegalUTF8(source, length);
}

ZaConversionResult ConvertUTF32toUTF16_2(const UTF32** sourceStart, const UTF32* sourceEnd,
                                         UTF16** targetStart, UTF16* targetEnd, int flags) {
  // With the early room check, a full target is reported even if the next source value is illegal.
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf32ForUtf16, true);
}

ZaConversionResult ConvertUTF16toUTF32_2(const UTF16** sourceStart, const UTF16* sourceEnd,
                                         UTF32** targetStart, UTF32* targetEnd, int flags) {
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf16);
}

ZaConversionResult ConvertUTF16toUTF8_2(const UTF16** sourceStart, const UTF16* sourceEnd,
                                        UTF8** targetStart, UTF8* targetEnd, int flags) {
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf16);
}

ZaConversionResult ConvertUTF8toUTF16_2(const UTF8** sourceStart, const UTF8* sourceEnd,
                                        UTF16** targetStart, UTF16* targetEnd, int flags) {
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf8);
}

ZaConversionResult ConvertUTF32toUTF8_2(const UTF32** sourceStart, const UTF32* sourceEnd,
                                        UTF8** targetStart, UTF8* targetEnd, int flags) {
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf32ForUtf8);
}

ZaConversionResult ConvertUTF8toUTF32_2(const UTF8** sourceStart, const UTF8* sourceEnd,
                                        UTF32** targetStart, UTF32* targetEnd, int flags) {
  return convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, decodeUtf8);
}
