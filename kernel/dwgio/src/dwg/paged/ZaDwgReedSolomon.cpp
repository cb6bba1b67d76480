/*
 * Encodes and corrects 255-byte Reed-Solomon blocks over the 256-element field and spreads them
 * through a byte stream. generate has to run first, as it fills the logarithm and power tables and
 * the generator used by the rest of the coder. decode takes a block through syndromes, locator and
 * correct, then computes the syndromes again before it reports a correction. The two free
 * functions cut data into blocks, pad and interleave them, and undo that on reading.
 */
#include "dwgio/dwg/paged/ZaDwgReedSolomon.h"

#include <algorithm>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace zadwgreedsolomon {
constexpr unsigned kBlock = 255;
constexpr unsigned kMaxParity = 16;
}  // namespace zadwgreedsolomon

void ZaRSCoder::generate(const std::uint8_t* fieldPolynomial, unsigned m, unsigned t) {
  // The tables are sized for one-byte symbols and at most 16 parity bytes. With t = 8 a block
  // holds 255 - 16 = 239 data bytes and can have 8 bad bytes repaired.
  if (m != 8 || t < 1 || t > 8) throw ZaError(eInvalidInput);
  m_errorCapacity = t;
  m_parityLength = 2 * t;
  m_dataLength = zadwgreedsolomon::kBlock - 2 * t;
  int top = 0;
  for (unsigned i = 0; i < m; ++i) {
    m_exp[i] = 1 << i;
    m_log[1 << i] = int(i);
    if (fieldPolynomial[i]) top ^= 1 << i;
  }
  m_exp[m] = top;
  m_log[top] = int(m);
  for (unsigned i = m + 1; i < zadwgreedsolomon::kBlock; ++i) {
    m_exp[i] = m_exp[i - 1] >= 0x80 ? top ^ ((m_exp[i - 1] ^ 0x80) << 1) : m_exp[i - 1] << 1;
    m_log[m_exp[i]] = int(i);
  }
  m_exp[255] = 1;
  m_log[0] = -1;
  // g(x) = (x + a^1)(x + a^2)...(x + a^2t), then in logarithm form.
  int g[17] = {2, 1};
  for (unsigned i = 2; i <= 2 * t; ++i) {
    g[i] = 1;
    // Multiplies by (x + a^i) in place. j runs downwards so that g[j - 1] is still the coefficient
    // of the former product; a zero coefficient has no logarithm and takes the short branch.
    for (unsigned j = i - 1; j >= 1; --j) g[j] = g[j] ? g[j - 1] ^ alphaPow(m_log[g[j]] + int(i)) : g[j - 1];
    g[0] = alphaPow(m_log[g[0]] + int(i));
  }
  for (unsigned i = 0; i <= 2 * t; ++i) m_generator[i] = m_log[g[i]];
}

std::uint8_t ZaRSCoder::mul(std::uint8_t a, std::uint8_t b) const {
  return a && b ? alphaPow(m_log[a] + m_log[b]) : 0;
}

std::uint8_t ZaRSCoder::div(std::uint8_t a, std::uint8_t b) const {
  return a && b ? alphaPow(m_log[a] - m_log[b]) : 0;
}

void ZaRSCoder::encode(const std::uint8_t* data, std::uint8_t* parity) const {
  const unsigned n = m_parityLength;
  std::fill(parity, parity + n, 0);
  // Divides the data by the generator, last data byte first, with parity as the shift register. f
  // is -1 when the feedback byte is zero, and the step is then a plain shift.
  for (unsigned i = m_dataLength; i-- > 0;) {
    const int f = m_log[data[i] ^ parity[n - 1]];
    for (unsigned j = n - 1; j >= 1; --j)
      parity[j] = std::uint8_t(parity[j - 1] ^ (f < 0 || m_generator[j] < 0 ? 0 : alphaPow(f + m_generator[j])));
    parity[0] = f < 0 ? 0 : alphaPow(f + m_generator[0]);
  }
}

// S_i = r(a^i), i = 1..2t; true when all are zero.
bool ZaRSCoder::syndromes(const std::uint8_t* block, std::uint8_t* s) const {
  bool clean = true;
  for (unsigned i = 1; i <= m_parityLength; ++i) {
    std::uint8_t v = 0;
    // Byte j counts as the coefficient of x^j, so data sits below the parity although encode
    // treats it as the higher part. Both views agree because a^255 = 1 makes a rotated codeword a
    // codeword too.
    for (unsigned j = 0; j < zadwgreedsolomon::kBlock; ++j) {
      if (block[j]) v ^= alphaPow(m_log[block[j]] + int(i * j));
    }
    s[i - 1] = v;
    clean = clean && v == 0;
  }
  return clean;
}

// Berlekamp-Massey: the error locator lambda (lambda[0] = 1) and its degree.
unsigned ZaRSCoder::locator(const std::uint8_t* s, std::uint8_t* lambda) const {
  std::uint8_t b[zadwgreedsolomon::kMaxParity + 1] = {1};
  std::fill(lambda, lambda + zadwgreedsolomon::kMaxParity + 1, 0);
  lambda[0] = 1;
  unsigned degree = 0, shift = 1;
  std::uint8_t lastDiscrepancy = 1;
  for (unsigned n = 0; n < m_parityLength; ++n, ++shift) {
    std::uint8_t d = s[n];
    for (unsigned i = 1; i <= degree; ++i) d ^= mul(lambda[i], s[n - i]);
    if (d == 0) continue;
    std::uint8_t previous[zadwgreedsolomon::kMaxParity + 1];
    std::copy(lambda, lambda + zadwgreedsolomon::kMaxParity + 1, previous);
    const std::uint8_t scale = div(d, lastDiscrepancy);
    for (unsigned i = 0; i + shift <= zadwgreedsolomon::kMaxParity; ++i) lambda[i + shift] ^= mul(scale, b[i]);
    // The old lambda becomes the correction polynomial b when the degree grows. The zero set in
    // shift turns into 1 at the loop's increment. One bad byte at p with error e gives s[0] =
    // e*a^p and s[1] = e*a^2p, and two rounds leave lambda[1] = s[1] / s[0] = a^p.
    if (2 * degree <= n) {
      degree = n + 1 - degree;
      std::copy(previous, previous + zadwgreedsolomon::kMaxParity + 1, b);
      lastDiscrepancy = d;
      shift = 0;
    }
  }
  return degree;
}

// Chien search and Forney's values; false when the roots do not match.
bool ZaRSCoder::correct(std::uint8_t* block, const std::uint8_t* s, const std::uint8_t* lambda, unsigned degree) const {
  std::uint8_t omega[zadwgreedsolomon::kMaxParity] = {};
  for (unsigned i = 0; i < m_parityLength; ++i) {
    for (unsigned j = 0; j <= std::min(i, degree); ++j) omega[i] ^= mul(s[i - j], lambda[j]);
  }
  unsigned roots = 0;
  for (unsigned r = 1; r <= zadwgreedsolomon::kBlock && roots <= degree; ++r) {
    std::uint8_t v = 0;
    for (unsigned j = 0; j <= degree; ++j) v ^= mul(lambda[j], alphaPow(int(j * r)));
    if (v != 0) continue;
    ++roots;
    const unsigned position = (zadwgreedsolomon::kBlock - r) % zadwgreedsolomon::kBlock;
    std::uint8_t num = 0, den = 0;
    for (unsigned j = 0; j < m_parityLength; ++j) num ^= mul(omega[j], alphaPow(int(j * r)));
    // In this field the derivative of lambda keeps only the odd terms, hence the step of 2.
    for (unsigned j = 1; j <= degree; j += 2) den ^= mul(lambda[j], alphaPow(int((j - 1) * r)));
    if (den == 0) return false;
    block[position] ^= div(num, den);
  }
  return roots == degree;
}

ZaRSCoder::Decoded ZaRSCoder::decode(std::uint8_t* block) const {
  std::uint8_t s[zadwgreedsolomon::kMaxParity];
  if (syndromes(block, s)) return Decoded::kClean;
  std::uint8_t lambda[zadwgreedsolomon::kMaxParity + 1];
  const unsigned degree = locator(s, lambda);
  std::uint8_t received[zadwgreedsolomon::kBlock];
  std::memcpy(received, block, sizeof received);
  std::uint8_t check[zadwgreedsolomon::kMaxParity];
  if (degree <= m_errorCapacity && correct(block, s, lambda, degree) && syndromes(block, check))
    return Decoded::kCorrected;
  std::memcpy(block, received, sizeof received);
  return Decoded::kUncorrectable;
}

void zaDwgR21RsEncode(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t length,
                      const ZaRSCoder& coder, const std::uint8_t* pad) {
  const std::size_t k = coder.dataLength();
  // Rounds up: 500 bytes with k = 239 make 3 blocks, the last with 22 data bytes and 217 from pad.
  // pad must hold that many; a zero length makes no block.
  const std::size_t blocks = (length + k - 1) / k;
  out.assign(blocks * zadwgreedsolomon::kBlock, 0);
  std::uint8_t block[zadwgreedsolomon::kBlock];
  for (std::size_t j = 0; j < blocks; ++j) {
    const std::size_t n = std::min(k, length - j * k);
    std::memcpy(block, data + j * k, n);
    std::memcpy(block + n, pad, k - n);
    coder.encode(block, block + k);
    for (std::size_t i = 0; i < zadwgreedsolomon::kBlock; ++i) out[j + i * blocks] = block[i];
  }
}

unsigned zaDwgR21RsDecode(std::vector<std::uint8_t>& out, const std::uint8_t* in, std::size_t length,
                          std::size_t blocks, const ZaRSCoder& coder) {
  const std::size_t k = coder.dataLength();
  unsigned failed = 0;
  std::uint8_t block[zadwgreedsolomon::kBlock];
  // length counts the data bytes wanted, and in must hold blocks * 255 bytes. The data is added to
  // what out holds already; a block past repair is counted and its bytes go in as received.
  for (std::size_t j = 0; j < blocks && length > 0; ++j) {
    for (std::size_t i = 0; i < zadwgreedsolomon::kBlock; ++i) block[i] = in[j + i * blocks];
    if (coder.decode(block) == ZaRSCoder::Decoded::kUncorrectable) ++failed;
    const std::size_t n = std::min(k, length);
    out.insert(out.end(), block, block + n);
    length -= n;
  }
  return failed;
}
