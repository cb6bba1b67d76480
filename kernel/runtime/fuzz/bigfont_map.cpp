// Fuzz target of the big-font list ("name;index" lines) read from a stream,
// then every name looked up again.
#include <cstdint>
#include <vector>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh table, so the registered names do not pile up across inputs.
  zaCleanupCodepageMapper();
  zaInitCodepageMapper();
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes.push_back(0);  // a block even for no bytes; the stream's end excludes it
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), size);
  zafuzz::check(ZaCharMapper::addBigFonts(*stream) == eOk, "addBigFonts is always eOk");
  // Each line's name, as a caller would ask for it afterwards.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n' && data[i] != ';') continue;
    const ZaString name(reinterpret_cast<const char*>(data + start), static_cast<int>(i - start), CP_ANSI_1252);
    const int index = ZaCharMapper::getCpIndexByBigFont(name);
    zafuzz::check(index == -1 || (index >= 1 && index <= 5), "big-font index outside 1..5");
    ZaCharMapper::getCpByBigFont(name);
    start = i + 1;
  }
  return 0;
}
