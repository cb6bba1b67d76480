// The file errors thrown by the file buffers and system services, in one
// place. TODO-INTEGRATION: throw ZaError_CantOpenFile(path),
// ZaError_FileWriteError(path) and ZaError_FileException(code, path, "")
// once the full error classes are in; until then only the code is carried.
#pragma once

#include "ZaError.h"

[[noreturn]] inline void zaThrowCantOpenFile(const ZaString&) { throw ZaError(eCantOpenFile); }
[[noreturn]] inline void zaThrowFileWriteError(const ZaString&) { throw ZaError(eFileWriteError); }
[[noreturn]] inline void zaThrowFileException(ZaResult code, const ZaString&) { throw ZaError(code); }
