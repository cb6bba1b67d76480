// Fuzz target of visual style filing: the first two bytes choose the filer
// type and file version, the rest is read as a visual style's record (common
// object data, description, type, the fixed property layout of older
// versions or the property list with operations of later ones). Reading
// ends or fails with an error; a record that reads is written and read
// again. Seeds: a default style of each version (first two bytes as above).
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_visualstyle {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbVisualStyle>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};
constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbVisualStyle> read(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbVisualStyle> style(new ZaDbVisualStyle, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(style.get(), bytes, type, version)) return {};
  return style;
}

}  // namespace zafuzz_visualstyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_visualstyle;
  if (size < 2) return 0;
  classesUp();
  const ZaDb::FilerType type = kTypes[data[0] % std::size(kTypes)];
  const ZaDb::DwgVersion version = kVersions[data[1] % std::size(kVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbVisualStyle> style = read(bytes, type, version);
  if (!style || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(style.get(), type, version);
  ZaSmartPtr<ZaDbVisualStyle> back = read(again, type, version);
  zafuzz::check(back != nullptr && back->description() == style->description(),
                "a written visual style does not read back");
  return 0;
}
