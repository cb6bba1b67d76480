// Helpers shared by the test suites of every library.
#pragma once

#include <functional>

#include "ZaError.h"

/// The code of the ZaError that `f` throws, or eOk when it throws none.
inline ZaResult thrownCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}
