// The in-memory form of a complex line style as the complex linetyper and its
// applier read it: components (`ZaGiDgLinetypeItem`) made of strokes and
// symbol slots (`ZaGiDgLinetypeDash`), and the linetyper's decoded copy of
// the per-element modifiers (`ZaGiDgLinetypeModifierState`).
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeDoubleArray.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"
#include "runtime/base/ZaArray.h"

class ZaDbStub;

/// One stroke of a component's pattern, or one symbol slot. Plain data.
class ZaGiDgLinetypeDash {
 public:
  enum Flags : std::uint32_t {
    kDash = 0x1,                  // drawn; clear: a gap
    kByPassCorner = 0x2,          // straight from start to end across vertices
    kCanBeScaled = 0x4,           // takes the dash or gap scale
    kInvertInFirstCode = 0x8,
    kInvertInLastCode = 0x10,
    kIncreasingTaper = 0x20,
    kDecreasingTaper = 0x40,
    kPointDash = 0x80,            // a dash of a point component's base pattern, not drawn
  };
  enum SymFlags : std::uint32_t {
    kSymbolAtElementOrigin = 0x1,
    kSymbolAtElementEnd = 0x2,
    kSymbolAtEachVertex = 0x4,
    kMirrorSymbolForReversedLines = 0x8,
    kAbsoluteRotationAngle = 0x10,
    kDoNotScaleElement = 0x20,
    kDoNotClipElement = 0x40,
    kNoPartialStrokes = 0x80,
    kPartialOriginBeyondEnd = 0x100,
    kUseSymbolColor = 0x200,
    kUseSymbolWeight = 0x400,
  };
  enum WidthMode : std::int32_t { kLsNoWidth = 0, kLsWidthLeft = 1, kLsWidthRight = 2, kLsWidthFull = 3 };
  enum CapsType : std::int32_t {
    kLsCapsClosed = 0, kLsCapsOpen = 1, kLsCapsExtended = 2, kLsCapsHexagon = 3,
    kLsCapsOctagon = 4, kLsCapsDecagon = 5, kLsCapsArc = 30
  };
  enum SymbolPos : std::int32_t {
    kLsNoSymbol = 0, kLsAtOriginOfStroke = 1, kLsAtEndOfStroke = 2, kLsAtCenterOfStroke = 3
  };

  std::uint32_t flags = 0;
  double length = 0.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  std::int32_t widthMode = kLsNoWidth;
  std::int32_t capsType = kLsCapsClosed;
  std::uint32_t symFlags = 0;
  ZaDbStub* symbolId = nullptr;
  std::int32_t symbolPos = kLsNoSymbol;
  double symbolOffsetX = 0.0;
  double symbolOffsetY = 0.0;
  double symbolRotation = 0.0;
  double symbolScale = 1.0;

  /// A dash for scaling and symbol placement: drawn or a point-pattern dash.
  bool isDash() const { return (flags & (kDash | kPointDash)) != 0; }
};

/// One component of a complex line style: a stroke pattern, a point component
/// (base pattern and symbols) or a laterally offset copy of either.
class ZaGiDgLinetypeItem {
 public:
  enum Flags : std::uint32_t {
    kAutoPhase = 0x1,
    kIterationLimit = 0x2,
    kSingleSegment = 0x4,
    kCenterStretchPhase = 0x8,
    kStandardLineCode = 0x10,
    kStandardScaleFromViewport = 0x20,
  };

  std::uint32_t flags = 0;
  /// The sum of the stroke lengths; 0 for a component without strokes.
  double length = 0.0;
  double phase = 0.0;
  std::int32_t maxIterations = 0;
  double offset = 0.0;
  ZaArray<ZaGiDgLinetypeDash> dashes;

  /// A standard line code built from signed dash lengths: one stroke per
  /// dash (a dash unless negative), a continuous stroke for an empty list.
  /// Keeps only 0x20 of `baseFlags` and adds 0x10 and 0x1.
  static ZaGiDgLinetypeItem fromDashList(const ZaGeDoubleArray& signedLengths, std::uint32_t baseFlags = 0);
  /// A point component without a base pattern: one zero point dash and the
  /// three symbol slots (element origin, each vertex, element end).
  static ZaGiDgLinetypeItem pointComponent();
};

/// Mode fields packed in `ZaGiDgLinetypeModifiers::flags`.
namespace ZaGiDgLinetypeModifierFlags {
enum : std::uint32_t {
  kDashScaleDefined = 0x1,
  kGapScaleDefined = 0x2,
  kWidthDataDefined = 0x4,
  kWidthMask = 0xC,
  kShiftMask = 0x70,
  kTrueWidth = 0x80,
  kCornersMask = 0x300,
};
enum WidthMode : std::int32_t { kLsNoWidth = 0, kLsWidthConstant = 1, kLsWidthTapered = 2 };
enum ShiftMode : std::int32_t { kLsNoShift = 0, kLsShiftDistance = 1, kLsShiftFraction = 2, kLsShiftCentered = 3 };
enum CornersMode : std::int32_t { kLsCornersFromLS = 0, kLsBreakAtCorners = 1, kLsRunThroughCorners = 2 };

/// Decoders answer 0 for any bit pattern that is not one of the modes.
std::int32_t widthMode(std::uint32_t flags);
std::int32_t shiftMode(std::uint32_t flags);
std::int32_t cornersMode(std::uint32_t flags);
/// Encoders rewrite their field and leave the other bits; an unknown mode clears the field.
void setWidthMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode);
void setShiftMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode);
void setCornersMode(ZaGiDgLinetypeModifiers& m, std::int32_t mode);
}  // namespace ZaGiDgLinetypeModifierFlags

/// The complex linetyper's decoded copy of the modifiers in force, shared by
/// pointer with its applier, which writes `curveLength` and `scale`.
class ZaGiDgLinetypeModifierState {
 public:
  enum StateBits : std::uint16_t { kSet = 0x1, kInForce = 0x2 };

  std::uint16_t state = 0;
  ZaGiDgLinetypeModifiers modifiers;
  std::int32_t widthMode = 0;
  std::int32_t shiftMode = 0;
  std::int32_t cornersMode = 0;
  double curveLength = 0.0;
  double scale = 1.0;

  /// Takes the modifiers when given with flags; otherwise returns to the
  /// defaults if modifiers were in force. `curveLength` and `scale` stay.
  void set(const ZaGiDgLinetypeModifiers* pModifiers);
  void setScale(double s) { scale = s; }
  /// Start and end widths, times `scale` for true widths.
  double width1() const;
  double width2() const;
  /// Width at `distance` along the curve (tapered or constant); widths that
  /// are not true widths are multiplied by `linetypeScale`.
  double widthAt(double distance, double linetypeScale) const;
};
