// Shared libraries opened on their first use instead of at every start: a
// library few drawings need (image codecs, PDF post-processing, charset
// detection, cryptography) costs its loading and relocation only in the
// runs that call it.
#pragma once

#include <memory>

/// Opens the library by its run-time name, else by the file the build
/// linked against; the handle stays open for the rest of the process. Null
/// when neither opens.
void* zaOpenSharedLibrary(const char* soname, const char* path);

/// The address of `name` in the library, or null.
void* zaSharedLibrarySymbol(void* handle, const char* name);

/// Sets `pointer` to the entry point `name`; false when it is missing.
template <class F>
bool zaResolveEntry(void* handle, const char* name, F& pointer) {
  pointer = reinterpret_cast<F>(zaSharedLibrarySymbol(handle, name));
  return pointer != nullptr;
}

/// A table of entry points (a struct of function pointers) filled from the
/// library: `resolveAll(handle, table)` resolves each and answers whether
/// all were found. Null when the library does not open or lacks one.
template <class Table, class ResolveAll>
std::unique_ptr<Table> zaLoadSharedLibrary(const char* soname, const char* path, ResolveAll resolveAll) {
  void* handle = zaOpenSharedLibrary(soname, path);
  if (handle == nullptr) return nullptr;
  auto table = std::make_unique<Table>();
  if (!resolveAll(handle, *table)) return nullptr;
  return table;
}
