// Devices that pass MuPDF's drawing calls on to another device: the import
// device while it records a pattern cell, and a draw device that leaves out
// tiling patterns too dense to paint.
#pragma once

#include "ZaPdfLibraryInternal.h"

/// A device that passes every call to `target`; the forwarding entries find
/// the target right after the device's own fields.
struct ZaPdfForwardingDevice {
  fz_device super;
  fz_device* target;
};

/// Points every drawing entry of `dev`, a ZaPdfForwardingDevice, at its
/// target (closing and dropping stay the device's own).
void zaPdfForwardAll(fz_device* dev);

/// A draw device onto `dest` that leaves out tiling patterns whose cells
/// would take unbounded time to paint (steps tiny against the filled area or
/// the cell); everything else draws as MuPDF's draw device draws it.
fz_device* zaPdfNewDrawDevice(fz_context* ctx, fz_pixmap* dest);
