// Opens libcrypto on first use (see ZaDwgCryptoLibrary.h).
#include "dwg/paged/ZaDwgCryptoLibrary.h"

#include <memory>

#include "runtime/base/ZaSharedLibrary.h"

// Loads the library inside a function-local static, so concurrent first callers wait for a single
// load.
const ZaDwgCryptoLibrary* zadwgCryptoLibrary() {
  static const std::unique_ptr<ZaDwgCryptoLibrary> library = zaLoadSharedLibrary<ZaDwgCryptoLibrary>(
      ZA_CRYPTO_SONAME, ZA_CRYPTO_PATH, [](void* handle, ZaDwgCryptoLibrary& table) {
        bool all = true;
// The lookup stands left of && so that each name is still tried after an earlier one has failed.
#define ZA_DWG_CRYPTO_RESOLVE(name) all = zaResolveEntry(handle, #name, table.name) && all;
        ZA_DWG_CRYPTO_FUNCTIONS(ZA_DWG_CRYPTO_RESOLVE)
#undef ZA_DWG_CRYPTO_RESOLVE
        return all;
      });
  return library.get();
}
