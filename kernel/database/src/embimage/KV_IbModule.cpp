// The embedded image module: registration and removal of its classes in
// one order.
#include "database/embimage/KV_IbModule.h"

#include "database/embimage/AECIDbEmbeddedImageData.h"
#include "database/embimage/AECIDbEmbeddedRasterImage.h"
#include "filing/ZaDbClassEntries.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(KV_IbModule)

namespace zadb_kvibmodule {
using zadb::entry;

constexpr zadb::ClassEntry kClasses[] = {
    entry<AECIDbEmbeddedRasterImage>(),
    entry<AECIDbEmbeddedRasterImageDef>(),
    entry<AECIDbEmbeddedImageData>(),
};
}  // namespace zadb_kvibmodule

// A failing registration takes back the classes registered before it.
void KV_IbModule::initApp() {
  using zadb_kvibmodule::kClasses;
  std::size_t done = 0;
  try {
    for (; done < std::size(kClasses); ++done) kClasses[done].init();
  } catch (...) {
    while (done-- > 0) kClasses[done].uninit();
    throw;
  }
}

void KV_IbModule::uninitApp() {
  for (const zadb::ClassEntry& entry : zadb_kvibmodule::kClasses) entry.uninit();
}
