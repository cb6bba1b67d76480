// Binary-to-decimal digit generation for the kernel's locale-free number
// formatting, and the shared big-integer core with its power-of-five table.
#pragma once

#include <cstdint>

/// A little-endian array of 32-bit limbs, 80 of them inline; larger values
/// move to a block from the runtime heap. Only what the power-of-five table
/// needs is offered: construction from a word and multiplication.
class ZaBigInteger {
 public:
  static constexpr int kInlineWords = 80;

  /// Zero.
  ZaBigInteger();
  /// The value `word`.
  explicit ZaBigInteger(std::uint32_t word);
  /// Frees the heap words, if any.
  ~ZaBigInteger();
  ZaBigInteger(const ZaBigInteger&) = delete;
  ZaBigInteger& operator=(const ZaBigInteger&) = delete;

  /// Sets this to a × b; `a` or `b` may be this object. Throws std::bad_alloc
  /// when the heap cannot supply the words.
  void setProduct(const ZaBigInteger& a, const ZaBigInteger& b);

  int wordCount() const { return m_wds; }
  std::uint32_t word(int i) const { return m_x[i]; }
  /// True when the value fits one word and equals `value`.
  bool equals(std::uint32_t value) const { return m_wds == 1 && m_x[0] == value; }

 private:
  void reserve(int words);

  std::int32_t sign = 0;
  std::int32_t m_wds = 1;
  std::int32_t m_maxwds = kInlineWords;
  std::uint32_t* m_x;
  std::uint32_t m_inline[kInlineWords];
};

/// Digit output of ZaGdImpl::dtoa: 80 inline characters, and a heap block for
/// longer digit strings that the buffer frees when it goes away.
class ZaGdtoaBuffer {
 public:
  static constexpr int kInlineChars = 80;

  ZaGdtoaBuffer() = default;
  ~ZaGdtoaBuffer();
  ZaGdtoaBuffer(const ZaGdtoaBuffer&) = delete;
  ZaGdtoaBuffer& operator=(const ZaGdtoaBuffer&) = delete;

  /// Room for `chars` characters; throws std::bad_alloc when the heap fails.
  char* reserve(int chars);

 private:
  char m_inline[kInlineChars] = {};
  char* m_heap = nullptr;
};

/// The digit generator behind zaDToStr and its power-of-five table.
///
/// dtoa(0.375, mode 5, 2 digits) gives "38" with decpt 0 (0.38); mode 2 with
/// 3 digits gives "375" with decpt 0. Infinities give "Infinity" and NaN
/// "NaN" with decpt 9999; zero gives "0" with decpt 1.
class ZaGdImpl {
 public:
  /// Seven big integers, 5^4, 5^8, ..., 5^256, each the square of the one before.
  class ZaPow5Values {
   public:
    static constexpr int kCount = 7;
    ZaPow5Values();
    /// Releases the words of every entry at process exit.
    ~ZaPow5Values() = default;
    const ZaBigInteger& operator[](int i) const { return m_values[i]; }

   private:
    ZaBigInteger m_values[kCount];
  };

  /// Built by a static initialiser before main; read-only afterwards.
  static const ZaPow5Values G_Pow5Values;

  /// Start-up check: throws ZaError(eNotInitializedYet) when the table's first
  /// entry is not 625, that is when the static initialiser has not run.
  static void initPow5Values();

  /// Correctly rounded digits of `value` (ties to even) into `buffer`, ended
  /// by a zero; returns their start and stores their end in `*end` (if given).
  /// Mode 2: the first max(1, ndigits) significant digits. Mode 5: the
  /// shortest digits that read back as `value`, but none beyond `ndigits`
  /// places after the point (possibly no digits at all, decpt = -ndigits).
  /// Trailing zeros are dropped. `*sign` is 1 when the sign bit is set.
  /// Any other mode throws ZaError(eInvalidInput).
  static char* dtoa(ZaGdtoaBuffer& buffer, double value, int mode, int ndigits,
                    int* decpt, int* sign, char** end);
};
