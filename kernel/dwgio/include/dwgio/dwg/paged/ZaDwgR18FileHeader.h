// The masked 108-byte block of the file header of paged drawing files
// ("AC1018", "AC1024", "AC1027", "AC1032"): where the page map, the section
// map and the gaps are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Fills every byte of `bytes` from the fixed pseudo-random sequence that
/// masks the file header (state 1, state = state * 214013 + 2531011, the
/// byte is bits 16 to 23).
void zaDwgR18GenerateRandom(std::vector<std::uint8_t>& bytes);

/// The fields of the masked block and the mask sequence.
class ZaDwgR18FileHeader {
 public:
  static constexpr unsigned kBlockSize = 0x6C;
  static constexpr unsigned kFileOffset = 0x80;

  ZaDwgR18FileHeader();

  /// XORs the bytes up to the largest multiple of 4 not above `length` with
  /// the mask sequence; masking and unmasking are the same.
  void encode(std::uint8_t* buffer, unsigned length) const;
  /// Fills 108 bytes of `buffer` with the masked block of the fields.
  void write(std::uint8_t* buffer) const;
  /// Unmasks the 108 bytes in place, zeroes the CRC field and sets the
  /// fields. Throws ZaError(eDwgNeedsRecovery), fields unchanged, when the
  /// identification differs, and ZaError(eDwgCRCError), fields set, when the
  /// CRC does.
  void read(std::uint8_t* buffer);

  std::int32_t rootGapId = 0;
  std::int32_t rightGapId = 0;
  std::int32_t leftGapId = 0;
  std::int32_t reservedOne = 1;
  std::int32_t lastPageId = 0;
  std::uint64_t lastPageEnd = 0;
  std::uint64_t headerCopyAddress = 0;
  std::uint32_t gapCount = 0;
  std::uint32_t pageCount = 0;
  std::int32_t pageMapId = 0;
  std::uint64_t pageMapAddress = 0;  ///< absolute file offset
  std::int32_t sectionMapId = 0;
  std::uint32_t maxPageId = 0;
  std::uint32_t gapIdCounter = 0;
  std::vector<std::uint8_t> maskSequence;
};

/// The plain 0x80-byte block at the start of the file.
struct ZaDwgR18PlainHeader {
  static constexpr unsigned kSize = 0x80;
  std::string version = "AC1018";
  std::uint32_t maintenanceVersion = 0;
  std::uint32_t previewAddress = 0;
  std::uint32_t writerVersion = 0x21;
  std::uint32_t writerMaintenance = 0x37;
  std::int16_t codePage = 0;
  std::uint32_t securityFlags = 0;
  std::uint32_t summaryInfoAddress = 0;
  std::uint32_t vbaProjectAddress = 0;
  std::uint32_t appInfoAddress = 0;

  /// Reads the block from the first 0x80 of `size` bytes; for "AC1032" the
  /// 32-bit versions at 0x3C and 0x40 replace the bytes at 0x0B and 0x12.
  /// Throws ZaError(eDwgNeedsRecovery) when the bytes are fewer.
  void read(const std::uint8_t* file, std::size_t size);
  /// Fills 0x80 bytes of `out`.
  void write(std::uint8_t* out) const;
};
