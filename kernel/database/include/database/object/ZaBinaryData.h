// The byte buffer of binary chunks, extended data and xrecords.
#pragma once

#include <cstdint>

#include "runtime/base/ZaBasicArrays.h"

/// A copy-on-write array of unsigned bytes: copies share one block until
/// one of them writes.
using ZaBinaryData = ZaUInt8Array;
