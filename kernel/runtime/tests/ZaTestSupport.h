// Helpers shared by the runtime's tests.
#pragma once

#include "ZaError.h"

/// The code of the ZaError that `f` throws, or eOk when it throws none.
template <class F>
ZaResult thrownCode(F f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}
