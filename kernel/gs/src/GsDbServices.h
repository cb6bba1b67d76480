// The graphics system's services for the drawing database, registered by
// the graphics-system module.
#pragma once

/// Registers the services; the module's start.
void zagsRegisterDbServices();
/// Takes them back; the module's stop.
void zagsUnregisterDbServices();
