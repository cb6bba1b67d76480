/*
 * Codes an object type as two selector bits plus one byte for 0-255 and 496-751, or plus a raw
 * 16-bit value for other types.
 */
#include "dwgio/dwg/ZaDwgR24ObjectType.h"

#include "dwgio/dwg/ZaDwgStream.h"

std::uint16_t zaDwgR24RdDwgType(ZaDwgStream& stream) {
  const bool wide = stream.rdBool();
  const bool high = stream.rdBool();
  if (wide) return stream.rdRawUInt16();
  const std::uint16_t value = stream.rdUInt8();
  return std::uint16_t(high ? value + 496 : value);
}

void zaDwgR24WrDwgType(ZaDwgStream& stream, std::uint16_t type) {
  if (type < 256) {
    stream.wrBool(false);
    stream.wrBool(false);
    stream.wrUInt8(std::uint8_t(type));
  } else if (type >= 496 && type <= 751) {
    // Type 500 is stored as byte 4, and the reader adds 496 back.
    stream.wrBool(false);
    stream.wrBool(true);
    stream.wrUInt8(std::uint8_t(type - 496));
  } else {
    stream.wrBool(true);
    stream.wrBool(false);
    stream.wrRawUInt16(type);
  }
}
