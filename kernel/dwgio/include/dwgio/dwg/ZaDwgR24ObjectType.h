// The object type code of object records in "AC1024", "AC1027" and
// "AC1032" files: a 2-bit prefix, then 8 or 16 bits.
#pragma once

#include <cstdint>

class ZaDwgStream;

/// Reads the type code at the stream's bit position: prefix 0,0 then the
/// byte; 0,1 then the byte plus 496; 1,x then 16 bits, low byte first.
/// Throws ZaError(eDwgObjectImproperlyRead) when the bits run out.
std::uint16_t zaDwgR24RdDwgType(ZaDwgStream& stream);
/// Writes `type` in the shortest of those forms (the prefix 1,1 never).
void zaDwgR24WrDwgType(ZaDwgStream& stream, std::uint16_t type);
