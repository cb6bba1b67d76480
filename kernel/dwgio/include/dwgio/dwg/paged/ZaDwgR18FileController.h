// The paged container of "AC1018", "AC1024", "AC1027" and "AC1032" files:
// the page map, the section map and the named sections read page by page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"

class ZaByteReader;
class ZaDbCrypt;
namespace IncSaveNamespace {
class IncrementalInfo;
}

/// One entry of the page map: a page (id 0 or more) or a gap (negative id).
struct ZaDwgR18PageEntry {
  std::int32_t id = 0;
  std::uint32_t size = 0;    ///< bytes in the file, page header included
  std::uint64_t offset = 0;  ///< absolute file offset
};

/// A named section as the section map describes it: its size, page size,
/// compression, encryption, id and the pages stored for it. Pages that the
/// map does not list (holes, or the space after the last page) are zeros.
class ZaDwgR18FileSection {
 public:
  struct Page {
    std::int32_t id = 0;
    std::uint32_t dataSize = 0;  ///< stored bytes of the page
    std::uint64_t start = 0;     ///< offset of its first byte in the section
  };

  /// Reads one descriptor from the section map. Throws
  /// ZaError(eDwgNeedsRecovery) for a descriptor that cannot be laid out as
  /// pages: page size 0 with data, start offsets that are not multiples of
  /// the page size or do not increase, a size above `maxBytes`; and
  /// ZaError(eEndOfFile) when the map ends inside the descriptor.
  void read(ZaByteReader& r, std::uint64_t maxBytes);
  /// Bytes of section data that page `page` holds.
  std::uint32_t validBytes(const Page& page) const;

  std::string name;
  std::uint64_t length = 0;
  std::uint32_t pageSize = 0;
  std::uint32_t descriptorValue = 1;
  std::uint32_t compression = 0;  ///< 2: pages compressed
  std::uint32_t sectionId = 0;
  std::uint32_t encryption = 0;   ///< 1: pages enciphered
  std::vector<Page> pages;
};

/// Reads the container out of the file's bytes, which the caller keeps
/// alive. Every failure throws ZaError: eDwgNeedsRecovery for a damaged
/// structure (pages outside the file or overlapping the next one, bad page
/// types, checksums, sizes, ids), eDwgCRCError for the header's CRC, and the
/// decompressor's codes for damaged compressed data. Decoded sizes are
/// bounded by `maxDecodedBytes()`.
class ZaDwgR18FileController {
 public:
  static constexpr std::uint32_t kPageMapType = 0x41630E3B;
  static constexpr std::uint32_t kSectionMapType = 0x4163003B;
  static constexpr std::uint32_t kDataPageType = 0x4163043B;

  explicit ZaDwgR18FileController(std::span<const std::uint8_t> file);

  /// The masked header block, the page map and the section map.
  void loadMetadata();
  void loadFileHeader();
  void loadPagesMap();
  void loadSectionsMap();

  /// Recovery: page map entries of ids past the highest, a map cut short
  /// and a map ending elsewhere than the header says are passed over and
  /// counted instead of failing the read.
  void setRecovery(bool on) { m_recovery = on; }
  /// The crypt service that deciphers the pages of sections marked
  /// encrypted (not owned; null: none, and their pages are taken as
  /// stored).
  void setCrypt(ZaDbCrypt* crypt) { m_crypt = crypt; }
  /// Threads that decode the pages of one section together (1: the
  /// calling thread alone). The bytes decoded and the first error, in page
  /// order, are those of a read on one thread.
  void setDecodeThreads(unsigned threads) { m_threads = threads ? threads : 1; }
  /// Faults passed over in recovery.
  std::size_t recoveredFaults() const { return m_faults; }
  /// The file's bytes the container was read from.
  std::span<const std::uint8_t> fileBytes() const { return m_file; }
  /// The decompressed content of the system page of `type` at `offset`.
  std::vector<std::uint8_t> loadSysPage(std::uint32_t type, std::uint64_t offset);
  /// The section's data, every page checked and decoded; unstored pages
  /// read as zeros.
  void readSection(const ZaDwgR18FileSection& section, std::vector<std::uint8_t>& out);
  /// The same for the section called `name`; false when there is none.
  bool readSection(std::string_view name, std::vector<std::uint8_t>& out);
  /// The bytes page `page` stores after its header, as they lie in the
  /// file (compressed, enciphered); the header and its check sum checked as
  /// when the page is read.
  std::span<const std::uint8_t> storedPageData(const ZaDwgR18FileSection::Page& page) const;
  /// The stored data of every page of every named section but `excluded`,
  /// section after section in the order of the section map, each page in
  /// order: what a drawing's signature covers.
  void collectPagesDataBySections(std::string_view excluded,
                                  const std::function<void(std::span<const std::uint8_t>)>& feed) const;
  /// Decodes one stored page into `out` (the section's page size).
  void loadPage(const ZaDwgR18FileSection& section, const ZaDwgR18FileSection::Page& page,
                std::vector<std::uint8_t>& out);

  const ZaDwgR18FileHeader& header() const { return m_header; }
  const std::vector<ZaDwgR18PageEntry>& pageList() const { return m_pageList; }
  /// Page id to its index in `pageList()` (pages only, not gaps).
  const std::map<std::int32_t, std::size_t>& pageIndex() const { return m_pageIndex; }
  /// Sections in the order of the map; a later one of the same name
  /// replaces the earlier in place.
  const std::vector<ZaDwgR18FileSection>& sections() const { return m_sections; }
  const ZaDwgR18FileSection* findSection(std::string_view name) const;
  /// The page list, page index and gap tree of the page map read, for an
  /// incremental save.
  void fillIncrementalInfo(IncSaveNamespace::IncrementalInfo& info) const;
  /// Upper bound of any decoded page, system page or section: 256 bytes per
  /// byte of the file (about what the compression can reach) plus 1 MiB.
  std::uint64_t maxDecodedBytes() const;

 private:
  /// What decoding one page needs of its own: a thread has one.
  struct Scratch {
    ZaDwgR18Compressor compressor;
    std::vector<std::uint8_t> deciphered;
  };
  const ZaDwgR18PageEntry& pageById(std::int32_t id) const;
  void decodePage(const ZaDwgR18FileSection& section, const ZaDwgR18FileSection::Page& page,
                  std::vector<std::uint8_t>& out, Scratch& scratch);
  /// A deciphered copy of a page's stored bytes in `scratch`; the crypt
  /// service is called by one thread at a time.
  /// `position`: the page's section id and its offset in the section.
  const std::uint8_t* decipher(const std::uint8_t* data, std::uint32_t size,
                               std::pair<std::uint64_t, std::uint64_t> position, Scratch& scratch);
  /// The section's stored pages decoded on the decode threads.
  void readPagesTogether(const ZaDwgR18FileSection& section, std::vector<std::uint8_t>& out);
  void readPageEntries(ZaByteReader& r);
  /// A fault of the maps: counted in recovery, else ZaError(eDwgNeedsRecovery).
  void passOver();

  std::span<const std::uint8_t> m_file;
  ZaDwgR18FileHeader m_header;
  std::vector<ZaDwgR18PageEntry> m_pageList;
  std::map<std::int32_t, std::size_t> m_pageIndex;
  std::vector<ZaDwgR18FileSection> m_sections;
  bool m_recovery = false;
  std::size_t m_faults = 0;
  ZaDbCrypt* m_crypt = nullptr;
  std::mutex m_cryptLock;
  Scratch m_scratch;
  unsigned m_threads = 1;
};

class ZaAuditInfo;
/// Reports `faults` faults of a paged file's maps passed over in recovery
/// as one error of the audit (nothing when there are none or no audit).
void zadwgReportMapFaults(ZaAuditInfo* audit, std::size_t faults);
