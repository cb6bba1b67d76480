// Arrays of parameters and of flags used by the curve and surface classes.
#pragma once

#include "runtime/base/ZaArray.h"

using ZaGeDoubleArray = ZaArray<double, ZaMemoryAllocator<double>>;
using ZaGeIntArray = ZaArray<int, ZaMemoryAllocator<int>>;
