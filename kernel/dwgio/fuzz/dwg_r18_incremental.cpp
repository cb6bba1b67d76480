// Fuzz target of the incremental save's reading of a container: the input
// is a paged file. When its maps load, the header section is written again
// into it incrementally; the result's maps must load and the section must
// read back as written. Only the documented errors may come out.
#include <cstdint>
#include <vector>

#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  std::vector<std::uint8_t> file(data, data + size);
  ZaDwgR18FileController source(file);
  std::vector<std::uint8_t> saved;
  const std::vector<std::uint8_t> header(3000, 0x5A);
  try {
    source.loadMetadata();
    ZaDwgR18PagedWriter writer(file, source);
    if (!writer.rewriteSection(ZaDbFileLiterals::kDwgSectionHeader)) return 0;
    writer.writeSection(ZaDbFileLiterals::kDwgSectionHeader, header.data(), header.size());
    saved = writer.finish(ZaDwgR18PlainHeader{});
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
  return 0;
}
