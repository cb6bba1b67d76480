// The test's own reading of the settings of a design-file header record,
// by the offsets the format gives, held against the header element's
// accessors.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

namespace zatest_DgHeaderSettingsCheck {
using Bytes = std::vector<std::uint8_t>;

enum class Kind { u8, u16, i16, u32, i32, u64, f64 };

/// A value of `record` at field block offset `at` (the block follows the
/// 36-byte element header), as the file stores it.
inline double stored(const Bytes& record, std::size_t at, Kind kind) {
  static const int kWidth[] = {1, 2, 2, 4, 4, 8, 8};
  std::uint64_t v = 0;
  for (int i = 0; i < kWidth[int(kind)]; ++i) v |= std::uint64_t(record[36 + at + i]) << (8 * i);
  double d;
  switch (kind) {
    case Kind::i16: return double(std::int16_t(v));
    case Kind::i32: return double(std::int32_t(v));
    case Kind::f64: std::memcpy(&d, &v, 8); return std::isnormal(d) ? d : 0.0;
    default: return double(v);
  }
}

/// The cell name at `at`: code units up to the first zero.
inline std::wstring storedName(const Bytes& record, std::size_t at) {
  std::wstring text;
  for (std::size_t i = 0; i < 512; ++i) {
    const wchar_t unit = wchar_t(record[36 + at + 2 * i] | record[36 + at + 2 * i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

#define ZATEST_SETTING(getter, at, kind) \
  {#getter, [](const ZaDgDesignFileHeader& h) { return double(h.getter()); }, at, Kind::kind}

/// Checks every row against the record; returns the number of rows whose
/// stored value differs from a new header's, so a run shows how much of
/// the table the files exercise.
inline std::size_t checkHeaderSettings(const Bytes& record, const ZaDgDesignFileHeader& h) {
  struct Row {
    const char* name;
    std::function<double(const ZaDgDesignFileHeader&)> get;
    std::size_t at;
    Kind kind;
  };
  static const Row kRows[] = {
      ZATEST_SETTING(getMajorVersion, 0, u32),         ZATEST_SETTING(getMinorVersion, 4, u32),
      ZATEST_SETTING(getControl, 8, u32),              ZATEST_SETTING(getControl1Flags, 12, u16),
      ZATEST_SETTING(getLockFlags, 14, u16),           ZATEST_SETTING(getExtLockFlags, 16, u32),
      ZATEST_SETTING(getExtLock2Flags, 20, u32),       ZATEST_SETTING(getActAngle, 56, f64),
      ZATEST_SETTING(getAnglernd, 64, f64),            ZATEST_SETTING(getXActScale, 72, f64),
      ZATEST_SETTING(getYActScale, 80, f64),           ZATEST_SETTING(getZActScale, 88, f64),
      ZATEST_SETTING(getRoundScale, 96, f64),          ZATEST_SETTING(getAzimuth, 104, f64),
      ZATEST_SETTING(getActiveLevelEntryId, 192, u32), ZATEST_SETTING(getActiveLineStyleEntryId, 196, i32),
      ZATEST_SETTING(getActiveLineWeight, 200, u32),   ZATEST_SETTING(getActiveColorIndex, 204, u32),
      ZATEST_SETTING(getFillColorIndex, 208, u32),     ZATEST_SETTING(getActiveProps, 212, u16),
      ZATEST_SETTING(getLineStyleScale, 272, f64),     ZATEST_SETTING(getMultiLineFlags, 280, u16),
      ZATEST_SETTING(getTextStyleEntryId, 504, u32),   ZATEST_SETTING(getTextScaleLock, 508, u16),
      ZATEST_SETTING(getActiveViewGroupId, 552, u64),  ZATEST_SETTING(getActiveModelIndex, 560, u32),
      ZATEST_SETTING(getAngleFormat, 564, u16),        ZATEST_SETTING(getAngleReadoutPrec, 566, u16),
      ZATEST_SETTING(getTentativeMode, 568, u16),      ZATEST_SETTING(getTentativeSubMode, 570, u16),
      ZATEST_SETTING(getKeyPointDividend, 572, u16),   ZATEST_SETTING(getDefaultSnapMode, 574, u16),
      ZATEST_SETTING(getSystemClass, 576, u16),        ZATEST_SETTING(getDMRSFlag, 578, u8),
      ZATEST_SETTING(getDMRSLinkageGenerationMode, 580, u16), ZATEST_SETTING(getAutoDimFlags, 584, u16),
      ZATEST_SETTING(getAssocLockMask, 586, u16),      ZATEST_SETTING(getAngleReadoutBaseAngle, 712, f64),
      ZATEST_SETTING(getActiveTermScale, 2768, f64),   ZATEST_SETTING(getActivePatternScale, 3800, f64),
      ZATEST_SETTING(getActivePatternAngle, 3808, f64), ZATEST_SETTING(getActivePatternAngle2, 3816, f64),
      ZATEST_SETTING(getActivePatternRowSpacing, 3824, f64), ZATEST_SETTING(getActivePatternColumnSpacing, 3832, f64),
      ZATEST_SETTING(getPatternTolerance, 3840, f64),  ZATEST_SETTING(getActivePointType, 3848, u32),
      ZATEST_SETTING(getActivePointSymbol, 3852, u16), ZATEST_SETTING(getAreaPatternAngle, 4880, f64),
      ZATEST_SETTING(getAreaPatternRowSpacing, 4888, f64), ZATEST_SETTING(getAreaPatternColumnSpacing, 4896, f64),
      ZATEST_SETTING(getReservedCell, 4904, f64),      ZATEST_SETTING(getZRange2dLow, 5008, f64),
      ZATEST_SETTING(getZRange2dHigh, 5016, f64),      ZATEST_SETTING(getStreamDelta, 5024, f64),
      ZATEST_SETTING(getStreamTolerance, 5032, f64),   ZATEST_SETTING(getAngleTolerance, 5040, f64),
      ZATEST_SETTING(getAreaTolerance, 5048, f64),     ZATEST_SETTING(getHighlightColorIndex, 5080, u32),
      ZATEST_SETTING(getXorColorIndex, 5084, u32),     ZATEST_SETTING(getAxisLockAngle, 5088, f64),
      ZATEST_SETTING(getAxisLockOrigin, 5096, f64),    ZATEST_SETTING(getChamfer_dist1, 5104, f64),
      ZATEST_SETTING(getChamfer_dist2, 5112, f64),     ZATEST_SETTING(getAutochain_tolerance, 5120, f64),
      ZATEST_SETTING(getConsline_distance, 5128, f64), ZATEST_SETTING(getArc_radius, 5136, f64),
      ZATEST_SETTING(getArc_length, 5144, f64),        ZATEST_SETTING(getCone_radius1, 5152, f64),
      ZATEST_SETTING(getCone_radius2, 5160, f64),      ZATEST_SETTING(getPolygon_radius, 5168, f64),
      ZATEST_SETTING(getSurrev_angle, 5176, f64),      ZATEST_SETTING(getExtend_distance, 5184, f64),
      ZATEST_SETTING(getFillet_radius, 5192, f64),     ZATEST_SETTING(getCoppar_distance, 5200, f64),
      ZATEST_SETTING(getArray_row_distance, 5208, f64), ZATEST_SETTING(getArray_column_distance, 5216, f64),
      ZATEST_SETTING(getArray_fillangle, 5224, f64),   ZATEST_SETTING(getPoint_distance, 5232, f64),
      ZATEST_SETTING(getPolygon_edges, 5240, u16),     ZATEST_SETTING(getPoints_between, 5242, u16),
      ZATEST_SETTING(getArray_numitems, 5244, u16),    ZATEST_SETTING(getArray_numrows, 5246, u16),
      ZATEST_SETTING(getArray_numcols, 5248, u16),     ZATEST_SETTING(getArray_rotate, 5250, u8),
      ZATEST_SETTING(getBspline_order, 5251, u8),      ZATEST_SETTING(getDisp_attr_type, 5252, u8),
      ZATEST_SETTING(getSolarShadowResolution, 5484, u16), ZATEST_SETTING(getSolarTime, 5496, u32),
      ZATEST_SETTING(getSolarYear, 5500, u32),         ZATEST_SETTING(getDay, 5496, u8),
      ZATEST_SETTING(getHour, 5497, u8),               ZATEST_SETTING(getMinute, 5498, u8),
      ZATEST_SETTING(getGMTOffset, 5504, f64),         ZATEST_SETTING(getNearDepthDensity, 5656, f64),
      ZATEST_SETTING(getFarDepthDensity, 5664, f64),   ZATEST_SETTING(getNearDepthDistance, 5672, f64),
      ZATEST_SETTING(getShadowTolerance, 5704, f64),   ZATEST_SETTING(getStrokeTolerance, 5712, f64),
      ZATEST_SETTING(getMaxPolygonSize, 5720, i16),    ZATEST_SETTING(getArcMinimum, 5722, i16),
      ZATEST_SETTING(getExactHLineAccuracy, 5724, u32), ZATEST_SETTING(getExactHLineTolerance, 5728, f64),
      ZATEST_SETTING(getSelectionHighlightOverride, 5896, u32), ZATEST_SETTING(getSelectionHighlightColor, 5900, u32),
      ZATEST_SETTING(getRootDictionaryId, 9592, u64),  ZATEST_SETTING(getGridOrientation, 9684, u32),
  };
  static const Bytes kFresh = [] {
    ZaDgObjectWithImpl<ZaDgDesignFileHeader, EFileHeader> fresh;
    ZaDgRecordWriter out;
    fresh.m_Impl.dgnOutFields(out);
    Bytes record(36, 0);
    record.insert(record.end(), out.data().getPtr(), out.data().getPtr() + out.data().length());
    return record;
  }();
  std::size_t differing = 0;
  for (const Row& row : kRows) {
    EXPECT_EQ(row.get(h), stored(record, row.at, row.kind)) << row.name;
    differing += stored(record, row.at, row.kind) != stored(kFresh, row.at, row.kind);
  }
  EXPECT_EQ(std::wstring(h.getActiveCell().c_str()), storedName(record, 720));
  EXPECT_EQ(std::wstring(h.getActivePatternCell().c_str()), storedName(record, 2776));
  EXPECT_EQ(std::wstring(h.getCellFileName().c_str()), storedName(record, 3854));
  EXPECT_EQ(h.getLatitude().degrees, stored(record, 5488, Kind::i16));
  EXPECT_EQ(h.getLongitude().minutes, stored(record, 5494, Kind::u8));
  EXPECT_EQ(h.getLow().z, stored(record, 160, Kind::f64));
  EXPECT_EQ(h.getAmbientIntensity().intensity, stored(record, 5616, Kind::f64));
  EXPECT_EQ(h.getAmbientFlag(), (int(stored(record, 5480, Kind::u16)) & 1) != 0);
  EXPECT_EQ(h.getMonth(), int(stored(record, 5499, Kind::u8)) & 15);
  return differing;
}
#undef ZATEST_SETTING
}  // namespace zatest_DgHeaderSettingsCheck
