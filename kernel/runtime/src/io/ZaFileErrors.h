// The file errors thrown by the file buffers, in one place: each carries
// its code and the file's name.
#pragma once

#include "runtime/rx/ZaError.h"

[[noreturn]] inline void zaThrowCantOpenFile(const ZaString& path) { throw ZaError_CantOpenFile(path); }
[[noreturn]] inline void zaThrowFileWriteError(const ZaString& path) { throw ZaError_FileWriteError(path); }
[[noreturn]] inline void zaThrowFileException(ZaResult code, const ZaString& path) {
  throw ZaError_FileException(code, path);
}
