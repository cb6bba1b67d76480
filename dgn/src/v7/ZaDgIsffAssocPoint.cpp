// The associated points of V7 records: plain coordinates or an association
// with a spot on another element, in the same 12 bytes.
#include "dgn/v7/ZaDgIsffAssocPoint.h"

#include <cmath>
#include <limits>

#include "dgn/v7/ZaDgIsffStream.h"

namespace {
constexpr double kAssocPi = 3.14159265358979323846;
/// Parameters, fractions and offsets count 1/2147483647.
constexpr double kAssocUnit = 2147483647.0;
constexpr double kAssocArcUnit = 360000.0 * 180.0 / kAssocPi;

/// The nearest 32-bit integer, halves away from zero, within the range.
std::int32_t assocRounded(double v) {
  if (!(std::fabs(v) < 2147483647.0)) return v > 0 ? std::numeric_limits<std::int32_t>::max()
                                                   : std::numeric_limits<std::int32_t>::min();
  return std::int32_t(std::lround(v));
}

std::int32_t assocTruncated(double v) {
  if (!(std::fabs(v) < 2147483647.0)) return v > 0 ? std::numeric_limits<std::int32_t>::max()
                                                   : std::numeric_limits<std::int32_t>::min();
  return std::int32_t(v);
}
}  // namespace

std::int32_t CAssocPoint::int32At(std::size_t at) const {
  return std::int32_t(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                      std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

std::uint16_t CAssocPoint::wordAt(std::size_t at) const { return std::uint16_t(bytes[at] | bytes[at + 1] << 8); }

void CAssocPoint::setInt32(std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

void CAssocPoint::setWord(std::size_t at, std::uint16_t v) {
  bytes[at] = std::uint8_t(v);
  bytes[at + 1] = std::uint8_t(v >> 8);
}

CAssocPoint::CAssocPoint(const VN_VERTEX_A& v, bool associative, double scale) {
  if (!associative) {
    setInt32(0, assocRounded(v.x * scale));
    setInt32(4, assocRounded(v.y * scale));
    setInt32(8, assocRounded(v.z * scale));
    return;
  }
  bytes[11] = std::uint8_t(v.kind);
  setInt32(0, v.assocId);
  switch (v.kind) {
    case 1:
      setWord(4, v.linearVertex);
      setWord(6, v.numerator);
      setWord(8, v.divisor);
      break;
    case 2:
    case 8: {
      const VN_VERTEX_A::Intersection& i = v.kind == 2 ? v.intersection2 : v.intersection;
      setInt32(4, i.secondId);
      bytes[8] = i.index, bytes[9] = i.segment1, bytes[10] = i.segment2;
      break;
    }
    case 3:
      bytes[8] = std::uint8_t(v.keyPoint);
      setInt32(4, assocTruncated(v.keyPoint == 0 ? v.angle * kAssocArcUnit : 0.0));
      break;
    // The offset counts 1/2147483647 both ways.
    case 4:
      setWord(8, std::uint16_t(v.multilineFlags & 0x1FFF));
      setInt32(4, assocTruncated(v.multilineOffset * kAssocUnit));
      break;
    case 5: setInt32(4, assocTruncated(v.parameter * kAssocUnit)); break;
    case 6:
      bytes[8] = std::uint8_t(v.projectionVertex & 0x7F);
      setInt32(4, assocTruncated(v.fraction * kAssocUnit));
      break;
    default: break;
  }
}

void CAssocPoint::read(CIsffStream& in) {
  setInt32(0, in.readNativeInt());
  for (std::size_t i = 4; i < 12; ++i) bytes[i] = in.readByte();
}

void CAssocPoint::Fill_VN_VERTEX_A(VN_VERTEX_A& v, bool associative, double scale) const {
  v.kind = bytes[11];
  if (v.kind == 0 || !associative) {
    v.kind = 0;
    v.x = int32At(0) / scale;
    v.y = int32At(4) / scale;
    v.z = int32At(8) / scale;
    return;
  }
  v.assocId = int32At(0);
  switch (v.kind) {
    case 1:
      v.linearVertex = wordAt(4);
      v.numerator = wordAt(6);
      v.divisor = wordAt(8);
      break;
    case 2: v.intersection2 = {int32At(4), 0, bytes[9], bytes[10]}; break;
    case 8: v.intersection = {int32At(4), bytes[8], bytes[9], bytes[10]}; break;
    case 3:
      v.keyPoint = bytes[8];
      v.angle = v.keyPoint == 0 ? int32At(4) / kAssocArcUnit : 0.0;
      break;
    case 4:
      v.multilineFlags = std::uint16_t((v.multilineFlags & 0xE000) | (wordAt(8) & 0x1FFF));
      v.multilineOffset = int32At(4) / kAssocUnit;
      break;
    case 5: v.parameter = int32At(4) / kAssocUnit; break;
    case 6:
      v.projectionVertex = std::uint8_t(bytes[8] & 0x7F);
      v.fraction = int32At(4) / kAssocUnit;
      break;
    default: break;
  }
}
