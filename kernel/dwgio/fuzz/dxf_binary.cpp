// Fuzz target of the binary DXF filer: every item of any input is read with
// each kind of value reader; only the end of the input may stop it.
#include "DxfFilerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zadxffuzz::run<ZaDbBinaryDxfFilerImpl>(
      data, size, [size](ZaDbBinaryDxfFilerImpl& filer) { filer.setGroupCodeWidth(size % 3 ? 2 : 1); },
      {eEndOfFile, eBadDxfFile});
}
