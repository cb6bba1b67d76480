// How a graphics device makes filers of its cache state: the creator the
// graphics-system module attaches to the device class while it is loaded.
#pragma once

#include "runtime/gi/GsFiler.h"

/// The creator the module attaches to the device class.
ZaGsFilerCreatorPE& zagsFilerCreator();
