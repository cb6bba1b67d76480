// The raster image module: registration of the image classes in order and
// their removal with the common base last.
#include "database/images/ISMModule.h"

#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "filing/ZaDbClassEntries.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ISMModule)

namespace zadb_ismmodule {
using zadb::entry;

constexpr zadb::ClassEntry kClasses[] = {
    entry<ZaDbImage>(),
    entry<ZaDbRasterImage>(),
    entry<ZaDbRasterImageDef>(),
    entry<ZaDbRasterImageDefReactor>(),
    entry<ZaDbRasterImageDefTransReactor>(),
    entry<ZaDbRasterVariables>(),
};
}  // namespace zadb_ismmodule

// A failing registration takes back the classes registered before it, so
// that a later start can succeed.
void ISMModule::initApp() {
  using zadb_ismmodule::kClasses;
  std::size_t done = 0;
  try {
    for (; done < std::size(kClasses); ++done) kClasses[done].init();
  } catch (...) {
    while (done-- > 0) kClasses[done].uninit();
    throw;
  }
}

// The base class goes after every class derived from it.
void ISMModule::uninitApp() {
  using zadb_ismmodule::kClasses;
  for (std::size_t i = 1; i < std::size(kClasses); ++i) kClasses[i].uninit();
  kClasses[0].uninit();
}
