// GP4 (CALS type 1) rasters rewrapped as TIFF files: the 2048-byte text
// header gives the size, the Group 4 data passes through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The TIFF file of a GP4 file's bytes: "II", 42, the directory offset,
/// the image data from offset 2048, then a directory of 11 entries (width
/// and height of the header's "rpelcnt" record, 0 without one; one bit per
/// sample, Group 4, white is zero, one strip). Empty for 2048 bytes or
/// fewer.
std::vector<std::uint8_t> gp4_to_tiff(const std::vector<std::uint8_t>& gp4);

/// Whether the requested name ends in ".gp4" or ".cal", ignoring case.
bool zaAppIsGp4Name(const std::string& fileName);
