// MINIMAL STAND-IN for the module interface, until the dynamic linker
// lands: just the class (a counted run-time object) and the loading-module
// query that class registration needs.
#pragma once

#include "RxClass.h"

/// A component module (minimal: no operations beyond those of every
/// run-time object yet).
class ZaRxModule : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxModule);
};

using ZaRxModulePtr = ZaSmartPtr<ZaRxModule>;

/// The module whose initApp runs now. Minimal: always null until module
/// loading exists.
ZaRxModule* zarxLoadingModule();
