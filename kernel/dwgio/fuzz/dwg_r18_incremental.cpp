// Fuzz target of the incremental save's reading of a container: the input
// is a paged file. When its maps load, the header section is written again
// into it incrementally, and the preview section as the incremental save
// rewrites it (the file's own preview, else a small image cut from the
// input, placed by file offset in one plain page); the result's maps must
// load, the header must read back as written, and the preview section must
// hold the images at the address the plain header gives. Only the
// documented errors may come out.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/database/ZaThumbnailImage.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileHeader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

/// The preview to write: the one the file holds, else a header and a
/// bitmap cut from the input.
ZaThumbnailImage previewToWrite(ZaDwgR18FileController& source, const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> section;
  ZaThumbnailImage image;
  if (source.readSection(ZaDbFileLiterals::kDwgSectionPreview, section)) image = zadwgReadPagedPreview(section);
  if (image.getNumEntries() != 0) return image;
  const std::size_t cut = std::min<std::size_t>(file.size(), 120);
  image.header.assign(file.begin(), file.begin() + std::ptrdiff_t(cut / 3));
  image.bmp.assign(file.begin() + std::ptrdiff_t(cut / 3), file.begin() + std::ptrdiff_t(cut));
  return image;
}

/// The preview section of `saved` holds the images as placed for
/// `address`, the plain header's preview address; its bytes after them
/// are the page's zeros.
void checkPreview(ZaDwgR18FileController& back, const ZaThumbnailImage& image, std::uint64_t address) {
  std::vector<std::uint8_t> written, read;
  zadwgPutPreview(written, image, address);
  zafuzz::check(back.readSection(ZaDbFileLiterals::kDwgSectionPreview, read) && read.size() >= written.size() &&
                    std::equal(written.begin(), written.end(), read.begin()) &&
                    std::all_of(read.begin() + std::ptrdiff_t(written.size()), read.end(),
                                [](std::uint8_t b) { return b == 0; }),
                "the preview written incrementally does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  std::vector<std::uint8_t> file(data, data + size);
  ZaDwgR18FileController source(file);
  std::vector<std::uint8_t> saved;
  const std::vector<std::uint8_t> header(3000, 0x5A);
  ZaThumbnailImage image;
  std::uint64_t previewAddress = 0;
  try {
    source.loadMetadata();
    image = previewToWrite(source, file);
    ZaDwgR18PagedWriter writer(file, source);
    if (!writer.rewriteSection(ZaDbFileLiterals::kDwgSectionHeader)) return 0;
    writer.writeSection(ZaDbFileLiterals::kDwgSectionHeader, header.data(), header.size());
    ZaDwgR18PlainHeader plain{};
    previewAddress = zadwgRewritePagedPreview(writer, plain, image);
    zafuzz::check(previewAddress == 0 || plain.previewAddress == previewAddress,
                  "the plain header does not take the preview's address");
    saved = writer.finish(plain);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eDwgCRCError, eEndOfFile, eInvalidInput, eNotApplicable,
                           eDwgObjectImproperlyRead, eInvalidIndex});
    return 0;
  }
  ZaDwgR18FileController back(saved);
  back.loadMetadata();
  std::vector<std::uint8_t> read;
  zafuzz::check(back.readSection(ZaDbFileLiterals::kDwgSectionHeader, read) && read == header,
                "the section written incrementally does not read back");
  if (previewAddress != 0) checkPreview(back, image, previewAddress);
  return 0;
}
