// Digit generation on top of the standard library's exact conversions, and
// the big-integer core with the power-of-five table.
#include "runtime/text/ZaGdtoa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMemory.h"

// ---------------------------------------------------------------------------
// ZaBigInteger

ZaBigInteger::ZaBigInteger() : m_x(m_inline) { m_inline[0] = 0; }

ZaBigInteger::ZaBigInteger(std::uint32_t word) : m_x(m_inline) { m_inline[0] = word; }

ZaBigInteger::~ZaBigInteger() {
  if (m_x != m_inline) zarxFree(m_x);
}

void ZaBigInteger::reserve(int words) {
  if (words <= m_maxwds) return;
  // Grow by at least 80 words so that a run of products reallocates rarely.
  int cap = std::max(words, m_maxwds + kInlineWords);
  std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(cap);
  void* block = m_x == m_inline ? zarxAlloc(bytes)
                                : zarxRealloc(m_x, bytes, sizeof(std::uint32_t) * m_maxwds);
  if (!block) throw std::bad_alloc();
  if (m_x == m_inline) std::memcpy(block, m_inline, sizeof(std::uint32_t) * m_wds);
  m_x = static_cast<std::uint32_t*>(block);
  m_maxwds = cap;
}

void ZaBigInteger::setProduct(const ZaBigInteger& a, const ZaBigInteger& b) {
  // Schoolbook product into a scratch vector: a or b may alias this object.
  int n = a.m_wds + b.m_wds;
  std::uint32_t scratch[2 * kInlineWords];
  std::uint32_t* z = n <= 2 * kInlineWords ? scratch
                                           : static_cast<std::uint32_t*>(zaHeapAllocOrThrow(4u * n));
  std::fill(z, z + n, 0u);
  for (int i = 0; i < a.m_wds; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < b.m_wds; ++j) {
      carry += std::uint64_t(a.m_x[i]) * b.m_x[j] + z[i + j];
      z[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    z[i + b.m_wds] = static_cast<std::uint32_t>(carry);
  }
  while (n > 1 && z[n - 1] == 0) --n;
  sign = a.sign ^ b.sign;
  reserve(n);
  std::copy(z, z + n, m_x);
  m_wds = n;
  if (z != scratch) zarxFree(z);
}

// ---------------------------------------------------------------------------
// ZaGdtoaBuffer

ZaGdtoaBuffer::~ZaGdtoaBuffer() { zarxFree(m_heap); }

char* ZaGdtoaBuffer::reserve(int chars) {
  if (chars <= kInlineChars) return m_inline;
  zarxFree(m_heap);
  m_heap = nullptr;
  m_heap = static_cast<char*>(zaHeapAllocOrThrow(static_cast<std::size_t>(chars)));
  return m_heap;
}

// ---------------------------------------------------------------------------
// Power-of-five table

ZaGdImpl::ZaPow5Values::ZaPow5Values() {
  m_values[0].setProduct(ZaBigInteger(25), ZaBigInteger(25));
  for (int i = 1; i < kCount; ++i) m_values[i].setProduct(m_values[i - 1], m_values[i - 1]);
}

const ZaGdImpl::ZaPow5Values ZaGdImpl::G_Pow5Values;

void ZaGdImpl::initPow5Values() {
  if (!G_Pow5Values[0].equals(625)) throw ZaError(eNotInitializedYet);
}

// ---------------------------------------------------------------------------
// dtoa

namespace {

// The exact decimal expansion of a double has at most 767 significant digits;
// asking for more only adds zeros, which are dropped anyway.
constexpr int kMaxSignificant = 780;

// A digit string without sign, point or exponent.
struct DigitRun {
  char text[kMaxSignificant + 40];
  int count = 0;
};

// Copies the digits of a to_chars result, skipping '-' and '.', up to the
// exponent letter; returns where the copy stopped.
const char* collectDigits(const char* p, const char* end, DigitRun& run) {
  for (; p != end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') run.text[run.count++] = *p;
  return p;
}

// Exponent of a "d.ddde+XX" text.
int exponentOf(const char* e, const char* end) {
  int exp = 0;
  if (e != end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp);
  return exp;
}

char* emit(ZaGdtoaBuffer& buffer, const char* digits, int count, char** end) {
  char* out = buffer.reserve(count + 1);
  std::memcpy(out, digits, static_cast<std::size_t>(count));
  out[count] = '\0';
  if (end) *end = out + count;
  return out;
}

int dropTrailingZeros(const char* digits, int count) {
  while (count > 0 && digits[count - 1] == '0') --count;
  return count;
}

// Scientific digits: `precision` digits after the first, or the shortest
// round-trip digits when precision is negative. Returns decpt.
int scientificDigits(double value, int precision, DigitRun& run) {
  char text[sizeof run.text + 16];
  auto r = precision < 0 ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
                         : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                         precision);
  const char* e = collectDigits(text, r.ptr, run);
  run.count = dropTrailingZeros(run.text, run.count);
  return exponentOf(e, r.ptr) + 1;
}

// `value` correctly rounded to `places` digits after the point. Returns decpt;
// a value that rounds to zero gives no digits and decpt = -places.
int fixedDigits(double value, int places, DigitRun& run) {
  // Only called when the shortest form needs more than `places` places, so
  // |value| < 1e17 and places < 17 + 324: the text stays within the buffer.
  char text[sizeof run.text + 16];
  auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
  DigitRun all;
  collectDigits(text, r.ptr, all);
  int lead = 0;
  while (lead < all.count && all.text[lead] == '0') ++lead;
  run.count = dropTrailingZeros(all.text + lead, all.count - lead);
  std::memcpy(run.text, all.text + lead, static_cast<std::size_t>(run.count));
  return run.count == 0 ? -places : all.count - lead - places;
}

int modeTwo(double value, int ndigits, DigitRun& run) {
  int significant = std::clamp(ndigits, 1, kMaxSignificant);
  return scientificDigits(value, significant - 1, run);
}

int modeFive(double value, int ndigits, DigitRun& run) {
  int places = std::max(ndigits, 0);
  int decpt = scientificDigits(value, -1, run);
  if (run.count - decpt <= places) return decpt;
  run.count = 0;
  return fixedDigits(value, places, run);
}

}  // namespace

char* ZaGdImpl::dtoa(ZaGdtoaBuffer& buffer, double value, int mode, int ndigits, int* decpt,
                     int* sign, char** end) {
  if (mode != 2 && mode != 5) throw ZaError(eInvalidInput);
  *sign = std::signbit(value) ? 1 : 0;
  if (std::isinf(value) || std::isnan(value)) {
    *decpt = 9999;
    return std::isinf(value) ? emit(buffer, "Infinity", 8, end) : emit(buffer, "NaN", 3, end);
  }
  if (value == 0) {
    *decpt = 1;
    return emit(buffer, "0", 1, end);
  }
  DigitRun run;
  *decpt = mode == 2 ? modeTwo(std::fabs(value), ndigits, run) : modeFive(std::fabs(value), ndigits, run);
  return emit(buffer, run.text, run.count, end);
}
