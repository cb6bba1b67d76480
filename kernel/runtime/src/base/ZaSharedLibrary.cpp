#include "runtime/base/ZaSharedLibrary.h"

#include <dlfcn.h>

void* zaOpenSharedLibrary(const char* soname, const char* path) {
  if (void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) return handle;
  return path ? ::dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* zaSharedLibrarySymbol(void* handle, const char* name) { return handle ? ::dlsym(handle, name) : nullptr; }
