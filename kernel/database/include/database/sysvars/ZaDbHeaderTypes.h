// Enumerations of drawing-wide settings (measurement, lineweights, units,
// line ends and joins, proxy images) and the lineweight index conversion of
// the DWG header.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"

namespace ZaDb {
/// What loading does with a linetype whose name the table already holds.
enum DuplicateLinetypeLoading : int { kDuplicateLinetypeError = 0, kDuplicateLinetypeIgnore = 1, kDuplicateLinetypeReplace = 2 };
/// The text format of a file; kTextEncodingDefault detects it from the
/// byte-order mark when reading and writes UTF-16 little-endian.
enum TextFileEncoding : int {
  kTextEncodingDefault = 0,
  kTextEncodingAnsi = 1,
  kTextEncodingUtf8 = 11,
  kTextEncodingUtf16 = 21,
  kTextEncodingUtf16LE = 22,
  kTextEncodingUtf16BE = 23,
  kTextEncodingUtf32 = 31,
  kTextEncodingUtf32LE = 32,
  kTextEncodingUtf32BE = 33
};
/// Imperial or metric drawing.
enum MeasurementValue : std::int32_t { kEnglish = 0, kMetric = 1 };

/// Lineweights in hundredths of a millimetre, plus the three special values.
enum LineWeight : std::int32_t {
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3
};

/// Insertion units.
enum UnitsValue : std::int32_t {
  kUnitsUndefined = 0,
  kUnitsInches = 1,
  kUnitsFeet = 2,
  kUnitsMiles = 3,
  kUnitsMillimeters = 4,
  kUnitsCentimeters = 5,
  kUnitsMeters = 6,
  kUnitsKilometers = 7
};

enum EndCaps : std::int32_t { kEndCapNone = 0, kEndCapRound = 1, kEndCapAngle = 2, kEndCapSquare = 3 };
enum JoinStyle : std::int32_t { kJnStylNone = 0, kJnStylRound = 1, kJnStylAngle = 2, kJnStylFlat = 3 };

/// The six orthographic user coordinate systems.
enum OrthographicView : std::int32_t {
  kNonOrthoView = 0,
  kTopView = 1,
  kBottomView = 2,
  kFrontView = 3,
  kBackView = 4,
  kLeftView = 5,
  kRightView = 6
};

/// How a viewport renders.
enum RenderMode : std::int32_t {
  k2DOptimized = 0,
  kWireframe = 1,
  kHiddenLine = 2,
  kFlatShaded = 3,
  kGouraudShaded = 4,
  kFlatShadedWithWireframe = 5,
  kGouraudShadedWithWireframe = 6
};

/// How proxy entities are shown.
enum ProxyImage : std::int32_t { kProxyNotShow = 0, kProxyShow = 1, kProxyBoundingBox = 2 };
/// How lofted surfaces meet their cross sections (LOFTNORMALS); smooth
/// fitting is the default.
enum LoftNormalsType : std::int32_t { kLoftSmooth = 1 };
/// The layers the drawing keeps for its own use: system lights (0) and
/// constraints (1).
enum LayerZodeType : std::int32_t { kLayerZodeSystemLights = 0, kLayerZodeConstraints = 1 };
}  // namespace ZaDb

namespace ZaDbUtils {
/// The first file index (0 to 31) whose weight is `weight` (by layer is
/// 29, 0 is 0); 0xFFFF for a weight not in the table.
std::uint16_t lineWeightIndex(ZaDb::LineWeight weight);
/// The weight of a file index; indexes 24 to 27 read as 0, 28 and 29 as by
/// layer, and an index outside 0 to 31 as by layer.
ZaDb::LineWeight lineWeightByIndex(std::int32_t index);
}  // namespace ZaDbUtils
