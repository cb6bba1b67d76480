// The paged container of R2007 drawing files ("AC1021"): the coded header
// page, the page map and section map system pages, and the named sections
// read page by page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"
#include "dwgio/dwg/paged/ZaDwgReedSolomon.h"

class ZaByteReader;
class ZaDbCrypt;

/// The 34 64-bit fields of the file header record, addressed by their byte
/// offset in the record (0x38 the page map's offset, 0x100 the random seed).
class ZaDwgR21FileHeader {
 public:
  static constexpr unsigned kSize = 0x110;
  std::uint64_t field(unsigned offset) const { return m_fields[offset / 8]; }
  void setField(unsigned offset, std::uint64_t value) { m_fields[offset / 8] = value; }
  void read(const std::uint8_t* record);
  /// The 272 bytes of the record.
  void write(std::uint8_t* record) const;

 private:
  std::array<std::uint64_t, kSize / 8> m_fields{};
};

/// A section as the section map describes it. Unlisted stretches between
/// pages (holes) read as zeros.
class ZaDwgR21FileSection {
 public:
  struct Page {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t pageId = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t checksum = 0;
    std::uint64_t crc = 0;
  };
  /// Reads one record of the section map. Throws ZaError(eEndOfFile) when
  /// the map ends inside it and ZaError(eDwgNeedsRecovery) for pages out
  /// of order or sizes above `maxBytes`.
  void read(ZaByteReader& r, std::uint64_t maxBytes);

  std::string name;  ///< the UTF-16 name's units, all of them below 0x80 in real files
  std::uint64_t length = 0;
  std::uint64_t maxPageSize = 0;
  std::uint64_t encryption = 0;
  std::uint64_t hashCode = 0;
  std::uint64_t reservedField = 0;
  std::uint64_t encoding = 0;  ///< 4: pages Reed-Solomon coded and interleaved
  std::vector<Page> pages;     ///< stored pages only, in section order
};

/// Reads the container out of the file's bytes, which the caller keeps
/// alive. Failures throw ZaError: eDwgCRCError for any CRC or checksum,
/// eDwgNeedsRecovery for pages outside the file and damaged maps,
/// eInvalidIndex for a page id the map lacks, eInvalidInput for a header
/// data size outside its bounds and the decompressor's codes.
class ZaDwgR21FileController {
 public:
  static constexpr std::size_t kPagesStart = 0x480;

  explicit ZaDwgR21FileController(std::span<const std::uint8_t> file);

  /// The header page, the page map and the section map.
  void loadMetadata();
  /// Recovery: a page map or section map that cannot be read is read from
  /// its copy, and page map entries of ids past the highest are passed
  /// over; each counted instead of failing the read.
  void setRecovery(bool on) { m_recovery = on; }
  /// The crypt service that deciphers the pages of sections marked
  /// encrypted, after their CRC is checked (not owned; null: none, and
  /// their pages are taken as stored). Loaders set it for files of a
  /// maintenance release above 1 only.
  void setCrypt(ZaDbCrypt* crypt) { m_crypt = crypt; }
  /// Threads that decode the pages of one section together (1: the
  /// calling thread alone); the bytes and the first error in page order
  /// are those of a read on one thread.
  void setDecodeThreads(unsigned threads) { m_threads = threads ? threads : 1; }
  /// Faults passed over in recovery.
  std::size_t recoveredFaults() const { return m_faults; }
  void loadHeaderPage();
  void loadPagesMap();
  void loadSectionsMap();
  /// The page map and section map from their decoded contents.
  void readPagesMap(const std::vector<std::uint8_t>& content);
  void readSectionsMap(const std::vector<std::uint8_t>& content);
  /// The decoded contents of the page map and of the section map (`copy`:
  /// of their second copies).
  std::vector<std::uint8_t> pagesMapContent(bool copy = false);
  std::vector<std::uint8_t> sectionsMapContent(bool copy = false);
  /// The decoded system page stored at `offset` (from 0x480).
  std::vector<std::uint8_t> loadSysPage(std::uint64_t offset, std::uint64_t compressedSize,
                                        std::uint64_t uncompressedSize, std::uint64_t compressedCrc,
                                        std::uint64_t uncompressedCrc, std::uint64_t correction, std::uint64_t seed);
  /// The section's data, every page decoded and checked.
  void readSection(const ZaDwgR21FileSection& section, std::vector<std::uint8_t>& out);
  bool readSection(std::string_view name, std::vector<std::uint8_t>& out);
  /// The plain bytes of one page into `out` (its data size).
  void loadPage(const ZaDwgR21FileSection& section, const ZaDwgR21FileSection::Page& page,
                std::vector<std::uint8_t>& out);

  const ZaDwgR21FileHeader& header() const { return m_header; }
  const std::vector<ZaDwgR21FileSection>& sections() const { return m_sections; }
  const ZaDwgR21FileSection* findSection(std::string_view name) const;
  /// Upper bound of any decoded page or section: 256 bytes per byte of the
  /// file plus 1 MiB.
  std::uint64_t maxDecodedBytes() const;

 private:
  struct PageEntry {
    std::int64_t id = 0;
    std::uint64_t offset = 0;  ///< from 0x480
    std::uint64_t size = 0;
  };
  const PageEntry& pageById(std::uint64_t id) const;
  std::span<const std::uint8_t> stored(std::uint64_t offset, std::uint64_t size) const;
  /// `loadPage` with a decompressor of the caller's.
  void decodePage(const ZaDwgR21FileSection& section, const ZaDwgR21FileSection::Page& page,
                  std::vector<std::uint8_t>& out, ZaDwgR21Compressor& compressor);

  std::span<const std::uint8_t> m_file;
  ZaRSCoder m_systemCoder;
  ZaRSCoder m_dataCoder;
  ZaDwgR21Compressor m_compressor;
  ZaDbCrypt* m_crypt = nullptr;
  std::mutex m_cryptLock;
  unsigned m_threads = 1;
  ZaDwgR21FileHeader m_header;
  std::map<std::uint64_t, PageEntry> m_pages;
  std::vector<ZaDwgR21FileSection> m_sections;
  bool m_recovery = false;
  std::size_t m_faults = 0;
};

/// The 10-bit value hidden in a random word of the header.
std::uint32_t zaDwgR21UnhideSeed(std::uint64_t word);
/// `word` with the 10-bit `value` hidden in it.
std::uint64_t zaDwgR21HideSeed(std::uint32_t value, std::uint64_t word);
/// Start value of the header data's CRC over `n` bytes.
std::uint64_t zaDwgR21HeaderCrcStart(std::uint64_t n);
