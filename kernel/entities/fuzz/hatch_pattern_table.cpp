// Fuzz target of the pattern readers: the first byte picks the reader. 0:
// the binary pattern table; 1: ".pat" text. Either reader hands out
// patterns or stops with a documented error; the patterns it hands out are
// then stroked over a small square under a small density limit.
#include <cstdint>
#include <string>
#include <vector>

#include "entities/hatch/ZaDbHatchPatternManager.h"
#include "entities/hatch/ZaDbHatchPatternTables.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void strokeSquare(const ZaArray<ZaHatchPatternLine>& lines) {
  ZaDbHatchRings::Ring r;
  r.points = {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)};
  ZaArray<ZaGePoint2d> starts, ends;
  ZaDbHatchRings::strokes({r}, lines, 1000, starts, ends);
  zafuzz::check(starts.length() == ends.length() && starts.length() <= 1000, "strokes past the density limit");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto take = [](const ZaString&, const ZaArray<ZaHatchPatternLine>& lines) { strokeSquare(lines); };
  try {
    if (data[0] == 0) {
      const ZaResult r = zaDbHatchReadPatTable(data + 1, size - 1, take);
      zafuzz::check(r == eOk || r == eInvalidInput, "binary table: undocumented result");
    } else if (data[0] == 1) {
      zaDbHatchReadPatText(std::string(reinterpret_cast<const char*>(data + 1), size - 1), take);
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidInput});
  }
  return 0;
}
