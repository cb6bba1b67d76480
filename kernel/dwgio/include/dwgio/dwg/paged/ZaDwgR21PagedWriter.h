// Writes the paged container of R2007 files ("AC1021"): Reed-Solomon coded
// data pages, the section map and page map system pages, the coded header
// page and its copy, and the plain metadata block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"
#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgReedSolomon.h"

class ZaDbCrypt;

/// The generator of R2007 filler bytes and random words.
class ZaDwgR21Random {
 public:
  void generate(std::uint64_t seed);
  /// The next random word (the index moves by two).
  std::uint64_t draw();
  /// The 512 filler bytes.
  const std::uint8_t* bytes() const { return m_bytes.data(); }
  std::uint64_t seed() const { return m_seed; }

 private:
  void generate1();
  std::uint64_t m_seed = 0;
  unsigned m_index = 0;
  std::array<std::uint32_t, 624> m_state{};
  std::array<std::uint8_t, 512> m_bytes{};
};

/// Sections are created in the order of the section map, written in any
/// order, and `finish` closes the file. Written files carry a CRC seed of 0.
class ZaDwgR21PagedWriter {
 public:
  /// `randomSeed` seeds the filler bytes and random words (a writer of
  /// drawings takes it from the clock).
  explicit ZaDwgR21PagedWriter(std::uint64_t randomSeed);

  struct SectionSetup {
    std::string name;
    std::uint64_t hash = 0;
    std::uint64_t maxPageSize = 0xF800;
    std::uint64_t encryption = 0;
    std::uint64_t encoding = 4;
    bool compressPages = true;
  };
  void createSection(const SectionSetup& setup);
  /// The crypt service that enciphers the stored bytes of sections with
  /// encryption 1, before their CRC (not owned; null: none, and they are
  /// stored plain).
  void setCrypt(ZaDbCrypt* crypt) { m_crypt = crypt; }
  /// Appends the section's pages; returns the file offset where its first
  /// page starts. Throws ZaError(eInvalidInput) for an unknown section, a
  /// page size of 0 with data, or a section written twice.
  std::uint64_t writeSection(std::string_view name, const std::uint8_t* data, std::size_t size);
  /// Section map, page map, header page and metadata block; returns the file.
  std::vector<std::uint8_t> finish(const ZaDwgR18PlainHeader& metadata);

 private:
  struct SysPageInfo {
    std::uint64_t compressedSize, uncompressedSize, compressedCrc, uncompressedCrc, correction;
  };
  std::uint32_t putPage(const std::vector<std::uint8_t>& bytes);
  void storePage(const ZaDwgR21FileSection& section, ZaDwgR21FileSection::Page& page, const std::uint8_t* data);
  std::vector<std::uint8_t> sysPage(const std::vector<std::uint8_t>& content, std::size_t pageSize, SysPageInfo& info);
  void writeSectionsMap();
  void writePagesMap();
  void writeHeaderPage();

  struct PageEntry {
    std::int64_t id;
    std::uint64_t offset;  ///< from 0x480
    std::uint64_t size;
  };
  std::vector<std::uint8_t> m_out;
  ZaDwgR21Random m_random;
  ZaRSCoder m_systemCoder;
  ZaRSCoder m_dataCoder;
  ZaDwgR21Compressor m_compressor;
  ZaDwgR21FileHeader m_header;
  std::vector<PageEntry> m_pages;
  std::vector<ZaDwgR21FileSection> m_sections;
  std::vector<bool> m_compress;
  std::vector<bool> m_written;
  ZaDbCrypt* m_crypt = nullptr;
};
