// A point of a V7 record that is either plain coordinates or an
// association with a spot on another element: the 12 stored bytes and the
// vertex with association data the records give out.
#pragma once

#include <array>
#include <cstdint>

class CIsffStream;

/// A vertex with its association: kind 0 for a plain point; 1 linear, 2
/// and 8 intersection, 3 arc, 4 multiline, 5 B-spline curve, 6 projection,
/// 7 origin.
struct VN_VERTEX_A {
  double x = 0.0, y = 0.0, z = 0.0;
  int kind = 0;
  int assocId = 0;
  int keyPoint = 0;
  /// Radians.
  double angle = 0.0;
  std::uint8_t projectionVertex = 0;
  double fraction = 0.0;
  std::uint16_t linearVertex = 0, numerator = 0, divisor = 0;
  struct Intersection {
    int secondId = 0;
    std::uint8_t index = 0, segment1 = 0, segment2 = 0;
  } intersection, intersection2;
  std::uint16_t multilineFlags = 0;
  double multilineOffset = 0.0;
  double parameter = 0.0;
};

/// The 12 stored bytes: x, y and z as little-endian ints (the high byte of
/// z at byte 11), or the association id, the kind's data in bytes 4 to 10
/// and the kind in byte 11.
class CAssocPoint {
 public:
  CAssocPoint() = default;
  /// From a vertex: its coordinates times `scale`, rounded half away from
  /// zero, or, when `associative`, its association.
  CAssocPoint(const VN_VERTEX_A& vertex, bool associative, double scale);
  /// A native int into bytes 0 to 3, then eight single bytes.
  void read(CIsffStream& in);
  /// The vertex of the bytes: a plain point (coordinates over `scale`) when
  /// byte 11 is 0 or `associative` is false, else the association.
  void Fill_VN_VERTEX_A(VN_VERTEX_A& vertex, bool associative, double scale) const;
  std::array<std::uint8_t, 12> bytes{};

 private:
  std::int32_t int32At(std::size_t at) const;
  std::uint16_t wordAt(std::size_t at) const;
  void setInt32(std::size_t at, std::int32_t v);
  void setWord(std::size_t at, std::uint16_t v);
};
