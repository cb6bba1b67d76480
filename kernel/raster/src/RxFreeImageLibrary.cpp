// Opens FreeImage on first use (see RxFreeImageLibrary.h).
#include "RxFreeImageLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

#include "RxRasterFreeImage.h"
#include "runtime/rx/ZaError.h"

namespace rxfreeimage_library {

/// The library by its run-time name, else by the file the build linked
/// against; the handle stays open for the rest of the process.
void* openLibrary() {
  if (void* handle = ::dlopen(ZA_FREEIMAGE_SONAME, RTLD_NOW | RTLD_LOCAL)) return handle;
  return ::dlopen(ZA_FREEIMAGE_PATH, RTLD_NOW | RTLD_LOCAL);
}

template <class F>
bool resolve(void* handle, const char* name, F& pointer) {
  pointer = reinterpret_cast<F>(::dlsym(handle, name));
  return pointer != nullptr;
}

std::unique_ptr<RxFreeImageLibrary> load() {
  void* handle = openLibrary();
  if (handle == nullptr) return nullptr;
  auto library = std::make_unique<RxFreeImageLibrary>();
  bool all = true;
#define ZA_FREEIMAGE_RESOLVE(name) all = resolve(handle, "FreeImage_" #name, library->name) && all;
  ZA_FREEIMAGE_FUNCTIONS(ZA_FREEIMAGE_RESOLVE)
#undef ZA_FREEIMAGE_RESOLVE
  if (!all) return nullptr;
  return library;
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
  s.library->DeInitialise();
  s.initialised = false;
}
