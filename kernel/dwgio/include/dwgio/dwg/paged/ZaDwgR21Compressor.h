// The LZ77 variant of R2007 drawing files ("AC1021"): data pages, system
// pages and the header data. The stream has no terminator; both lengths are
// known to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Packs and unpacks the R2007 stream. One object serves one thread.
class ZaDwgR21Compressor {
 public:
  /// Replaces `out` with the compressed form of the `size` bytes at `in`.
  void compress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out);
  /// Expands `size` bytes at `in` into at most `capacity` bytes at `out`
  /// and returns how many were produced (a stream that ends early leaves
  /// the rest untouched). Throws ZaError(eInvalidInput) for output beyond
  /// the capacity and ZaError(eDwgObjectImproperlyRead) for a stream that
  /// ends inside a code or reaches back before the output's start.
  std::size_t decompress(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t capacity);
  /// The same into `out`, first resized to `length` zero bytes.
  void decompress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out, std::size_t length);

  /// The literal shuffle: `count` stored bytes at `src` in output order.
  static void readLiteralData(std::uint8_t* dst, const std::uint8_t* src, std::size_t count);
  /// Its inverse: `count` bytes at `src` in stored order.
  static void writeLiteralData(std::uint8_t* dst, const std::uint8_t* src, std::size_t count);

 private:
  // Encoder.
  std::size_t findMatch(std::size_t pos, std::size_t& offset);
  void writeLiterals(std::size_t end, std::size_t count);
  void writeMatch(std::size_t length, std::size_t offset, bool afterLiterals);
  // Decoder.
  std::uint8_t next();
  std::size_t literalLength(std::uint8_t code);
  void copyLiterals(std::size_t count);
  /// Decodes the match that `op` starts (`afterMatch`: rule of a match
  /// right after another); returns the literal count in its last byte.
  unsigned match(std::uint8_t op, bool afterMatch);
  void copyMatch(std::size_t offset, std::size_t length);

  std::vector<std::size_t> m_table;
  std::vector<std::uint8_t>* m_sink = nullptr;
  const std::uint8_t* m_in = nullptr;
  std::size_t m_size = 0;
  std::size_t m_pos = 0;
  std::uint8_t* m_out = nullptr;
  std::size_t m_capacity = 0;
  std::size_t m_outPos = 0;
};
