// Opens libzip on first use (see DwfZipLibrary.h).
#include "package/DwfZipLibrary.h"

#include <memory>

#include "dwf/package/DwfToolkitError.h"
#include "runtime/base/ZaSharedLibrary.h"

namespace KV_DWF_IMPORT {

// Fills a table of libzip entry points on the first call and returns that same table afterwards; a
// failed load is remembered, so later calls throw without trying again.
const DwfZipLibrary& dwfZipLibrary() {
  static const std::unique_ptr<DwfZipLibrary> library =
      zaLoadSharedLibrary<DwfZipLibrary>(ZA_LIBZIP_SONAME, ZA_LIBZIP_PATH, [](void* handle, DwfZipLibrary& table) {
        bool all = true;
// Resolves before testing all, so one failure does not end the lookups.
#define ZA_DWF_ZIP_RESOLVE(name) all = zaResolveEntry(handle, #name, table.name) && all;
        ZA_DWF_ZIP_FUNCTIONS(ZA_DWF_ZIP_RESOLVE)
#undef ZA_DWF_ZIP_RESOLVE
        return all;
      });
  if (!library) throw DwfToolkitError("the ZIP library (libzip) cannot be opened");
  return *library;
}

}  // namespace KV_DWF_IMPORT
