// Run-time class boilerplate of the concrete entities of this library: each
// registers with its DXF name, version R13 and the built-in class flags.
#pragma once

#include "RxInit.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbFiler.h"
#include "ZaError.h"

#define ZA_DBENT_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName)                                     \
  ZA_DEFINE_RX_COMMON_MEMBERS(ClassName, ParentName)                                                         \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }      \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                           \
    if (g_p##ClassName##Desc) throw ZaError(eExtendedError);                                                 \
    g_p##ClassName##Desc = newZaRxClass(RegName, ParentName::desc(), &pseudoConstructor, ZaDb::kDHL_1012, 0, \
                                        0, DxfName, ZaString(), appNameChangeFunc,                           \
                                        int(ZaDbFileLiterals::kCustomFlags));                                 \
  }
