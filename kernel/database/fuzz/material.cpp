// Fuzz target of material filing: the first two bytes choose the filer
// type and file version, the rest is read as a material's record (common
// object data, name, colours, maps with procedural textures and typed
// values, render settings, the advanced block of in-memory filers).
// Reading ends or fails with an error; a record that reads is written and
// read again. Seeds: materials with each texture kind for each filer kind
// and version (first two bytes as above).
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/objects/ZaDbMaterial.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_material {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbMaterial, ZaGiVariant, ZaGiMaterialTexture, ZaGiProceduralTexture,
                               ZaGiWoodTexture, ZaGiMarbleTexture, ZaGiGenericTexture, ZaGiImageFileTexture>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};
constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbMaterial> read(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbMaterial> material(new ZaDbMaterial, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(material.get(), bytes, type, version)) return {};
  return material;
}

}  // namespace zafuzz_material

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_material;
  if (size < 2) return 0;
  classesUp();
  const ZaDb::FilerType type = kTypes[data[0] % std::size(kTypes)];
  const ZaDb::DwgVersion version = kVersions[data[1] % std::size(kVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbMaterial> material = read(bytes, type, version);
  if (!material || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(material.get(), type, version);
  ZaSmartPtr<ZaDbMaterial> back = read(again, type, version);
  zafuzz::check(back != nullptr && back->name() == material->name(),
                "a written material does not read back");
  return 0;
}
