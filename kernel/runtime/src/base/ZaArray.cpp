// The shared empty array buffer and the array's error paths.
#include "runtime/base/ZaArray.h"

#include "runtime/rx/ZaError.h"

// Constant-initialised, so it is ready before any static array is built.
alignas(16) ZaArrayBuffer ZaArrayBuffer::g_empty_array_buffer = {10000, -200, 0, 0};

void zaArrayRaiseError(ZaResult code) { throw ZaError(code); }

void zaArrayRaiseInvalidIndex() { throw ZaError_InvalidIndex(); }
