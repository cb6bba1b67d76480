// The LZ77 variant that packs the pages of paged drawing files (AC1018 and
// later): system pages and the data pages of compressed sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Packs and unpacks one page at a time. One object serves one thread: the
/// hash table and the cursors of the current call are members.
class ZaDwgR18Compressor {
 public:
  ZaDwgR18Compressor();

  /// Replaces `out` with the compressed form of the `size` bytes at `in`.
  void compress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out);
  /// Decodes the `size` bytes at `in` into the `outSize` bytes at `out`;
  /// bytes that the stream does not produce keep their content. Never writes
  /// past `out + outSize`. Throws ZaError(eInvalidInput) for output that
  /// would not fit and ZaError(eDwgObjectImproperlyRead) for a damaged stream.
  void decompress(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t outSize);
  /// The same into `out`, first resized to `expectedSize` zero bytes.
  void decompress(const std::uint8_t* in, std::size_t size, std::vector<std::uint8_t>& out, std::size_t expectedSize);

 private:
  // Encoder.
  bool findMatch(std::size_t pos, std::size_t& length, std::size_t& distance);
  void writeMatch(std::size_t distance, std::size_t length, std::size_t followingRun);
  void writeLiteral(std::size_t runLength);
  void writeLength(std::uint8_t opcodeBits, std::size_t value, std::size_t threshold);
  void writeLongLength(std::size_t value);
  // Decoder.
  std::uint8_t nextByte();
  std::size_t readLongLength();
  std::size_t readLiteralLength(std::uint8_t code);
  void copyLiteral(std::size_t count);
  void copyMatch(std::size_t distance, std::size_t length);
  std::size_t decodeMatch(std::uint8_t opcode, std::size_t& distance);

  static constexpr std::size_t kNoPosition = ~std::size_t(0);
  std::vector<std::size_t> m_table;
  const std::uint8_t* m_in = nullptr;
  std::size_t m_inSize = 0;
  std::size_t m_inPos = 0;
  std::size_t m_runStart = 0;
  std::uint8_t* m_out = nullptr;
  std::size_t m_outSize = 0;
  std::size_t m_outPos = 0;
  std::vector<std::uint8_t>* m_sink = nullptr;
};
