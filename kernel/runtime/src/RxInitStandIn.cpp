// MINIMAL STAND-IN: the installed system services until runtime start-up lands.
#include "RxInitStandIn.h"

#include <atomic>

#include "RxSystemServices.h"

namespace {
std::atomic<ZaRxSystemServices*> g_pServices{nullptr};
}

void zarxSetSystemServicesStandIn(ZaRxSystemServices* services) { g_pServices = services; }

ZaRxSystemServices* zarxSystemServices() { return g_pServices; }
