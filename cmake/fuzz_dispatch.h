// Entry of the fuzz targets into the program their library's targets share
// (cmake/fuzz_dispatch.cpp); the build writes one entering file per target.
#pragma once

#include <cstddef>
#include <cstdint>

using ZaFuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Enters a target under the name its link carries; returns true, so a
// namespace-scope constant can call it before main.
bool zaRegisterFuzzTarget(const char* name, ZaFuzzEntry entry);
