// Fuzz target of the R2007 container's maps. A small R2007 file is written
// in memory; its page map and section map are decoded, and the input, a
// list of 4-byte edits (byte 0 bit 0: the page map (1) or the section map
// (0), bit 1: a 64-bit write of the value; bytes 1-2: the offset, taken
// modulo the content's size; byte 3: the value), changes their contents
// before they are read again. Every section is then read; only the
// documented errors may come out.
#include <cstdint>

#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_r21_maps {
using Bytes = std::vector<std::uint8_t>;

const Bytes& container() {
  static const Bytes file = [] {
    ZaDwgR21PagedWriter w(1);
    w.createSection({"AcDb:AppInfo", 0x3FA0043E, 0x80, 0, 1, false});
    w.createSection({"AcDb:Header", 0x32B803D9, 0x100, 0, 4, true});
    Bytes info(0x90), header(0x250);
    for (std::size_t i = 0; i < info.size(); ++i) info[i] = std::uint8_t(i * 5);
    for (std::size_t i = 0; i < header.size(); ++i) header[i] = std::uint8_t((i * 7) >> 3);
    w.writeSection("AcDb:AppInfo", info.data(), info.size());
    w.writeSection("AcDb:Header", header.data(), header.size());
    return w.finish(ZaDwgR18PlainHeader{});
  }();
  return file;
}

void edit(Bytes& content, std::size_t offset, std::uint8_t value, bool wide) {
  if (content.empty()) return;
  offset %= content.size();
  for (std::size_t i = 0; i < (wide ? 8u : 1u) && offset + i < content.size(); ++i) content[offset + i] = value;
}
}  // namespace zafuzz_dwg_r21_maps

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_dwg_r21_maps;
  zafuzz::runtimeUp();
  ZaDwgR21FileController c(container());
  c.loadHeaderPage();
  Bytes pageMap = c.pagesMapContent();
  c.readPagesMap(pageMap);
  Bytes sectionMap = c.sectionsMapContent();
  for (std::size_t i = 0; i + 4 <= size && i < 256; i += 4) {
    const std::size_t offset = std::size_t(data[i + 1] | data[i + 2] << 8);
    edit((data[i] & 1) ? pageMap : sectionMap, offset, data[i + 3], (data[i] & 2) != 0);
  }
  try {
    c.readPagesMap(pageMap);
    c.readSectionsMap(sectionMap);
    Bytes section;
    for (const ZaDwgR21FileSection& s : c.sections()) {
      c.readSection(s, section);
      zafuzz::check(section.size() == s.length, "a section read to another size");
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eEndOfFile, eDwgObjectImproperlyRead, eInvalidInput, eInvalidIndex,
                           eDwgCRCError});
  }
  return 0;
}
