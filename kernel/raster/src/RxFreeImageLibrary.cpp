// Opens FreeImage on first use (see RxFreeImageLibrary.h).
#include "RxFreeImageLibrary.h"

#include <memory>
#include <mutex>

#include "RxRasterFreeImage.h"
#include "runtime/base/ZaSharedLibrary.h"
#include "runtime/rx/ZaError.h"

namespace rxfreeimage_library {

// Looks up each name of ZA_FREEIMAGE_FUNCTIONS under "FreeImage_" and stores its address in the
// field of the same name; a null result is what rxFreeImage() turns into its error.
std::unique_ptr<RxFreeImageLibrary> load() {
  return zaLoadSharedLibrary<RxFreeImageLibrary>(
      ZA_FREEIMAGE_SONAME, ZA_FREEIMAGE_PATH, [](void* handle, RxFreeImageLibrary& library) {
        bool all = true;
// The lookup stands left of &&, so a missing entry does not keep the later ones from being tried,
// yet one failure leaves `all` false.
#define ZA_FREEIMAGE_RESOLVE(name) all = zaResolveEntry(handle, "FreeImage_" #name, library.name) && all;
        ZA_FREEIMAGE_FUNCTIONS(ZA_FREEIMAGE_RESOLVE)
#undef ZA_FREEIMAGE_RESOLVE
        return all;
      });
}

struct State {
  std::mutex lock;
  std::unique_ptr<RxFreeImageLibrary> library;
  bool tried = false;
  bool initialised = false;
};
State& state() {
  static State s;
  return s;
}

}  // namespace rxfreeimage_library

const RxFreeImageLibrary& rxFreeImage() {
  rxfreeimage_library::State& s = rxfreeimage_library::state();
  std::lock_guard<std::mutex> hold(s.lock);
  // A failed load is remembered too: later calls throw at once and do not search for the library
  // again.
  if (!s.tried) s.library = rxfreeimage_library::load(), s.tried = true;
  if (!s.library) throw ZaError(eNotApplicable);
  if (!s.initialised) {
    s.library->Initialise(FALSE);
    s.library->SetOutputMessage(&FreeImageErrorHandler);
    s.initialised = true;
  }
  return *s.library;
}

void rxFreeImageShutDown() {
  rxfreeimage_library::State& s = rxfreeimage_library::state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.initialised) return;
  // Only the library's own set-up is undone; the table of entry points stays, so references handed
  // out earlier still point to it.
  s.library->DeInitialise();
  s.initialised = false;
}
