// The module "KV_RasterExport": registers the commands "bmpout" and
// "bmpoutbg" while it is loaded. Nothing loads it by name; a host that
// does runs the commands through the registered command stack.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"

ZaRxModule* zarxCreateModuleObject_For_RasterExportModule(const ZaString& moduleName);
