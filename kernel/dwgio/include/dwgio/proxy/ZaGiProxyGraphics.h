// Proxy graphics: the byte stream of drawing records that an entity keeps
// so that it can be drawn without the code of its class, and its player.
//
//   stream  = int32 total size, int32 record count, records back to back
//   record  = int32 size (head included), int32 opcode, payload
//
//   GrDataDrawer player(bytes, size, db);
//   player.worldDraw(wd);   // each record becomes a geometry or traits call
#pragma once

#include <cstddef>
#include <cstdint>

class ZaDbDatabase;
class ZaGiWorldDraw;

/// Record kinds of the stream.
namespace ZaGiProxyGraphics {
enum Opcode : std::int32_t {
  kUnknown = 0,
  kExtents = 1,
  kCircle = 2,
  kCircle3pt = 3,
  kCircArc = 4,
  kCircArc3pt = 5,
  kPolyline = 6,
  kPolygon = 7,
  kMesh = 8,
  kShell = 9,
  kText = 10,
  kText2 = 11,
  kXline = 12,
  kRay = 13,
  kSubentColor = 14,
  kSubentLayer = 16,
  kSubentLinetype = 18,
  kSubentMarker = 19,
  kSubentFillon = 20,
  kUnknown21 = 21,
  kSubentTruecolor = 22,
  kSubentLnweight = 23,
  kSubentLtscale = 24,
  kSubentThickness = 25,
  kSubentPlstName = 26,
  kPushClip = 27,
  kPopClip = 28,
  kPushModelTransform = 29,
  kPushModelTransform2 = 30,
  kPopModelTransform = 31,
  kPolylineWithNormal = 32,
  kPline = 33,
  kSubentMaterial = 34,
  kSubentMapper = 35,
  kUnicodeText = 36,
  kUnicodeText2 = 38,
  kPushPositionXform2d = 39,
  kPushScaleXform2d = 40,
  kPushOrientXform = 41,
  kBgra32Image = 42,
  kRowOfDots = 43,
  kEllipticalArc = 44,
  kPushPositionXform3d = 46,
  kPushScaleXform3d = 47,
  kPolyPolygon = 48,
  kPolyline2 = 49,
  kPolyPolyline = 50,
  kSubentTransparency = 51,
  kLastOpcode = 51
};
/// Size of the stream header and of a record head.
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kRecordHeadSize = 8;
/// The dots all rows of dots of one stream may draw together: a row is 36
/// bytes whatever its count, so the count alone could make a few bytes
/// draw without end.
inline constexpr std::int64_t kMaxDotsPerStream = 16384;
}  // namespace ZaGiProxyGraphics

/// Plays a proxy graphics stream into a world draw. The stream is borrowed
/// and never trusted: every size and count is checked against the bytes
/// left, a damaged record is skipped by its size, a broken stream ends the
/// playback quietly, and model transforms left pushed by a damaged stream
/// are popped. A row of dots past kMaxDotsPerStream is a damaged record.
class GrDataDrawer {
 public:
  /// `db` serves the layer, linetype, material and code page lookups; when
  /// null the world draw's context gives the drawing.
  GrDataDrawer(const std::uint8_t* data, std::size_t length, ZaDbDatabase* db);
  ~GrDataDrawer();
  GrDataDrawer(const GrDataDrawer&) = delete;
  GrDataDrawer& operator=(const GrDataDrawer&) = delete;

  /// Plays the whole stream; always true.
  bool worldDraw(ZaGiWorldDraw* wd);

  /// The number of model transforms pushed and not popped by the records
  /// played so far (negative after more pops than pushes).
  std::int32_t pushedTransforms() const { return m_pushed; }
  /// True when a record was skipped or failed.
  bool damaged() const { return m_damaged; }

  struct Impl;

 private:
  void playRecords(ZaGiWorldDraw* wd);
  void popLeftTransforms(ZaGiWorldDraw* wd);

  const std::uint8_t* m_data;
  std::size_t m_length;
  ZaDbDatabase* m_db;
  std::int32_t m_pushed = 0;
  std::int64_t m_dotsLeft = ZaGiProxyGraphics::kMaxDotsPerStream;
  bool m_damaged = false;
};
