// The built-in pattern sets of the pattern manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/gi/GiFill.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

using ZaDbHatchPatternSink = std::function<void(const ZaString&, const ZaArray<ZaHatchPatternLine>&)>;

/// Hands every built-in pattern of the English (inch) or metric set to
/// `take`, in the set's order, with its lines in definition form.
void zaDbHatchBuiltInPatterns(bool metric, const ZaDbHatchPatternSink& take);

/// A built-in set in its binary table form, made once from the definitions.
/// All values little-endian:
///
///   int32 byte length (of what follows), int32 pattern count, then per
///   pattern: uint8 name length, the name's bytes, int32 line count, then
///   per line: float64 angle (radians), base x, base y, offset x, offset y,
///   int32 dash count, the dashes as float64.
///
/// So "*LINE / 0, 0,0, 0,.125" is 1 pattern: 04 'LINE' 01000000, then
/// five doubles (0, 0, 0, 0, 0.125) and 00000000.
const std::vector<std::uint8_t>& zaDbHatchBuiltInTable(bool metric);
/// Hands every pattern of a binary table to `take`. eInvalidInput, after
/// the patterns read so far, when a count or length runs past the bytes
/// given; nothing is read past them.
ZaResult zaDbHatchReadPatTable(const std::uint8_t* bytes, std::size_t size, const ZaDbHatchPatternSink& take);
