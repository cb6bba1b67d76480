// MINIMAL STAND-IN for the module class until the dynamic linker lands.
#include "RxModuleStandIn.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxModule, ZaRxObject)

ZaRxModule* zarxLoadingModule() { return nullptr; }
