// The Reed-Solomon code of R2007 drawing files ("AC1021"): 255-byte blocks
// over GF(2^8), data first, parity last, and the interleaving that spreads a
// run of bytes over as many blocks as it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// A systematic Reed-Solomon code of block length 255 with 8-bit symbols.
class ZaRSCoder {
 public:
  enum class Decoded { kClean, kCorrected, kUncorrectable };

  /// Builds the field from the coefficient bytes of its polynomial (x^0
  /// first, `m` bytes, the x^m term implied) and the generator of a code
  /// correcting `t` symbols. Throws ZaError(eInvalidInput) unless m is 8 and
  /// t is 1 to 8.
  void generate(const std::uint8_t* fieldPolynomial, unsigned m, unsigned t);
  /// Writes the 2t parity bytes of `dataLength()` data bytes.
  void encode(const std::uint8_t* data, std::uint8_t* parity) const;
  /// Corrects up to t damaged bytes of the 255-byte block in place. A block
  /// with more damage is left as received and reported uncorrectable (or,
  /// as with any such code, turned into another code word).
  Decoded decode(std::uint8_t* block) const;

  unsigned dataLength() const { return m_dataLength; }
  unsigned parityLength() const { return m_parityLength; }
  unsigned errorCapacity() const { return m_errorCapacity; }

 private:
  std::uint8_t mul(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t div(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t alphaPow(int e) const { return std::uint8_t(m_exp[((e % 255) + 255) % 255]); }
  bool syndromes(const std::uint8_t* block, std::uint8_t* s) const;
  unsigned locator(const std::uint8_t* s, std::uint8_t* lambda) const;
  bool correct(std::uint8_t* block, const std::uint8_t* s, const std::uint8_t* lambda, unsigned degree) const;

  unsigned m_dataLength = 0;
  unsigned m_parityLength = 0;
  unsigned m_errorCapacity = 0;
  int m_generator[17] = {};
  int m_exp[256] = {};
  int m_log[256] = {};
};

/// Codes `length` bytes of `data` into ceil(length / k) interleaved blocks
/// (byte i of block j at j + i * blocks) in `out`; `pad` completes the last
/// block (k - 1 bytes at least).
void zaDwgR21RsEncode(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t length,
                      const ZaRSCoder& coder, const std::uint8_t* pad);
/// De-interleaves and corrects `blocks` blocks of `in` (blocks * 255 bytes)
/// and appends their data, `length` bytes in all, to `out`. Returns the
/// number of blocks that could not be corrected.
unsigned zaDwgR21RsDecode(std::vector<std::uint8_t>& out, const std::uint8_t* in, std::size_t length,
                          std::size_t blocks, const ZaRSCoder& coder);
