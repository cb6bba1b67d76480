// MINIMAL STAND-IN for runtime start-up until it lands: the one slot that
// holds the system services handed to start-up, so that
// `zarxSystemServices` can answer.
#pragma once

class ZaRxSystemServices;

/// Installs `services` (no reference is taken; the host keeps them alive),
/// or clears the slot with null.
void zarxSetSystemServicesStandIn(ZaRxSystemServices* services);
