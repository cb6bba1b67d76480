// The string data of R2007-and-later object data kept inside the data
// itself, for files whose records have no string stream: the string bits,
// then their length in raw 16-bit words read backwards, then a flag bit.
#pragma once

#include <cstdint>
#include <vector>

/// Appends `stringBits` bits of `strings` and their length trailer to the
/// first `dataBits` bits of `data` (a single 0 bit when there are none);
/// `dataBits` becomes the new end. `version` is the file version whose
/// trailer form is written (27 and below: two words at most). Throws
/// ZaError(eDataTooLarge) for a length the form cannot hold.
void zadwgAppendStrData(std::vector<std::uint8_t>& data, std::uint64_t& dataBits,
                        const std::vector<std::uint8_t>& strings, std::uint64_t stringBits, int version);

/// Splits what zadwgAppendStrData joined: the string bits go to `strings`
/// (`stringBits` their count) and `data` is cut to the data before them.
/// A trailer that does not fit the data throws
/// ZaError_DwgObjectImproperlyRead and leaves every argument unchanged.
void zadwgExtractStrData(std::vector<std::uint8_t>& data, std::uint64_t& dataBits,
                         std::vector<std::uint8_t>& strings, std::uint64_t& stringBits, int version);
