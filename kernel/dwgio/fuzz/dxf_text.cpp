// Fuzz target of the text DXF filer: every item of any input is read with
// each kind of value reader; only the end of the input or a broken
// group-code line may stop it.
#include "DxfFilerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zadxffuzz::run<ZaDbAsciiDxfFilerImpl>(data, size, [](ZaDbAsciiDxfFilerImpl&) {},
                                                {eEndOfFile, eInvalidGroupCode, eBadDxfFile});
}
