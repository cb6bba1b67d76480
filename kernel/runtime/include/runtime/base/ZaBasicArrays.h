// Array types of the basic scalar values, shared by the variant and the text
// routines.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"

using ZaBoolArray = ZaArray<bool, ZaMemoryAllocator<bool>>;
using ZaInt8Array = ZaArray<std::int8_t, ZaMemoryAllocator<std::int8_t>>;
using ZaInt16Array = ZaArray<std::int16_t, ZaMemoryAllocator<std::int16_t>>;
using ZaInt32Array = ZaArray<std::int32_t, ZaMemoryAllocator<std::int32_t>>;
using ZaInt64Array = ZaArray<std::int64_t, ZaMemoryAllocator<std::int64_t>>;
using ZaUInt8Array = ZaArray<std::uint8_t, ZaMemoryAllocator<std::uint8_t>>;
using ZaUInt16Array = ZaArray<std::uint16_t, ZaMemoryAllocator<std::uint16_t>>;
using ZaUInt32Array = ZaArray<std::uint32_t, ZaMemoryAllocator<std::uint32_t>>;
using ZaUInt64Array = ZaArray<std::uint64_t, ZaMemoryAllocator<std::uint64_t>>;
using ZaDoubleArray = ZaArray<double, ZaMemoryAllocator<double>>;
