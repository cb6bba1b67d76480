// Writes the paged container of "AC1018" to "AC1032" files in a full save:
// the sections' data pages, the section map, the page map and the file
// header with its copy at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"

class ZaDbCrypt;
namespace IncSaveNamespace {
class IncrementalInfo;
}

/// Sections are created first (their order fixes their ids: the first keeps
/// 0, the others get n - 1 down to 1), then written in any order, then the
/// maps and the header close the file.
class ZaDwgR18PagedWriter {
 public:
  /// The output starts with the 256 bytes of the mask sequence, which the
  /// file header replaces at the end.
  ZaDwgR18PagedWriter();
  /// An incremental save into `file`, whose container `source` read: every
  /// section keeps its pages until `rewriteSection` or `dropSection`; new
  /// pages and the section map go into free gaps that hold them, or after
  /// the last page; the page map goes after the last page. Throws
  /// ZaError(eNotApplicable) for a page map with a page off the 32-byte
  /// grid (a damaged map, not saved into).
  ZaDwgR18PagedWriter(std::vector<std::uint8_t> file, const ZaDwgR18FileController& source);
  ~ZaDwgR18PagedWriter();
  /// Incremental save: the section's pages become gaps and it can be
  /// written again (with the same settings); false when there is none.
  bool rewriteSection(std::string_view name);
  /// Incremental save: the section grows to `whole`, its bytes as read
  /// followed by new ones. Its full pages keep their place; a last page
  /// partly filled becomes a gap and is stored again with what follows it.
  /// False when there is no such section. Throws ZaError(eInvalidInput)
  /// for `whole` shorter than the section.
  bool appendToSection(std::string_view name, const std::vector<std::uint8_t>& whole);
  /// Incremental save: the section's pages become gaps and it leaves the
  /// map; false when there is none.
  bool dropSection(std::string_view name);
  /// Incremental save: the section is written again in one plain page of
  /// `pageSize` (a multiple of 32) bytes, whose bytes `bytesAt` makes for
  /// the file offset of its first data byte (for sections that place data
  /// by file offset); that offset, or 0 when there is no such section.
  /// Throws ZaError(eInvalidInput) for bytes that do not fit the page.
  std::uint64_t rewriteInOnePage(std::string_view name, std::uint32_t pageSize,
                                 const std::function<std::vector<std::uint8_t>(std::uint64_t)>& bytesAt);

  /// The crypt service that enciphers the pages of sections created with
  /// encryption 1 (not owned; without one such pages are
  /// ZaError(eDecryptionError)).
  void setCrypt(ZaDbCrypt* crypt) { m_crypt = crypt; }
  void createSection(const std::string& name, std::uint32_t maxPageSize, std::uint32_t compression,
                     std::uint32_t encryption);
  /// Cuts `size` bytes into pages of the section's page size and appends
  /// them; a last partial page of zeros only is not stored. Returns the file
  /// offset of the section's first data byte (the addresses of the plain
  /// header are such offsets). Throws ZaError(eInvalidInput) for an unknown
  /// section, a page size of 0 with data, or a section written twice.
  std::uint64_t writeSection(std::string_view name, const std::uint8_t* data, std::size_t size);
  /// The file offset a full save's next `writeSection` gives its first
  /// data byte.
  std::uint64_t nextSectionAddress() const { return (m_out.size() + 31) / 32 * 32 + 32; }
  /// Writes the section map, the page map and the header; returns the file.
  std::vector<std::uint8_t> finish(const ZaDwgR18PlainHeader& plain);

  const std::vector<ZaDwgR18FileSection>& sections() const { return m_sections; }
  const ZaDwgR18FileHeader& header() const { return m_header; }

 private:
  void assignIds();
  void align();
  /// Stores one page; its file offset.
  std::uint64_t putPage(ZaDwgR18FileSection& section, const std::uint8_t* page, std::uint64_t start);
  /// The system page's bytes: header, compressed content, header again.
  std::vector<std::uint8_t> sysPage(std::uint32_t type, const std::vector<std::uint8_t>& content);
  void putSysPage(std::uint32_t type, const std::vector<std::uint8_t>& content);
  /// Incremental save: `bytes` (a multiple of 32 long) of page `id` written
  /// into a gap that holds them or after the last page; their offset.
  std::uint64_t placePage(std::int32_t id, const std::vector<std::uint8_t>& bytes);
  /// Incremental save: the offset `placePage` gives a page of `size` bytes
  /// stored next.
  std::uint64_t nextPageOffset(std::uint32_t size);
  /// Incremental save: gives every page of `section` back as a gap.
  void freePages(ZaDwgR18FileSection& section);
  std::vector<std::uint8_t> finishIncremental(const ZaDwgR18PlainHeader& plain);
  void writeHeaderBlocks(const ZaDwgR18PlainHeader& plain);
  std::vector<std::uint8_t> sectionMapContent() const;

  std::vector<std::uint8_t> m_out;
  ZaDwgR18FileHeader m_header;
  ZaDwgR18Compressor m_compressor;
  std::vector<ZaDwgR18FileSection> m_sections;
  std::vector<bool> m_written;
  std::vector<ZaDwgR18PageEntry> m_pageList;
  bool m_idsAssigned = false;
  std::unique_ptr<IncSaveNamespace::IncrementalInfo> m_incremental;
  bool m_trimmed = false;
  ZaDbCrypt* m_crypt = nullptr;
};
