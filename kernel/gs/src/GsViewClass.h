// The run-time class of the graphics system's own view, registered by the
// graphics-system module under the name "ZaGsViewImpl", so that libraries
// below this one (the database's selection) can make a view by name.
#pragma once

/// Registers the class; the module's start.
void zagsRegisterViewClass();
/// Takes it back; the module's stop.
void zagsUnregisterViewClass();
