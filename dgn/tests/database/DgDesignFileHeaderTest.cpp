// The design-file header element: the defaults of a new header, the
// accessor of every setting against its place in the field block, the
// packed words, the texts and the round trip of the block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

namespace zatest_DgDesignFileHeaderTest {
using Bytes = std::vector<std::uint8_t>;
using Getter = std::function<double(const ZaDgDesignFileHeader&)>;

#define GET(getter) #getter, [](const ZaDgDesignFileHeader& h) { return double(h.getter()); }

/// A header element with its record in one block, on the stack.
struct Header {
  ZaDgObjectWithImpl<ZaDgDesignFileHeader, EFileHeader> object;
  EFileHeader& record = object.m_Impl;
  ZaDgDesignFileHeader& element = object;
};

Bytes blockOf(const EFileHeader& record) {
  ZaDgRecordWriter out;
  record.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

void readBlock(EFileHeader& record, const Bytes& block) {
  record.getElementHeader().header().attributeOffset = std::uint16_t((block.size() - 4) / 2);
  ZaDgRecordReader in(block.data(), std::uint32_t(block.size()));
  ASSERT_EQ(record.dgnInFields(in), eOk);
}

double le(const Bytes& b, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= std::uint64_t(b[at + i]) << (8 * i);
  return double(v);
}

// Catches a default missing from a new header, or put at the wrong place:
// the values are those the format gives a new header.
TEST(DgDesignFileHeader, ANewHeaderHoldsTheDefaultsOfTheBlock) {
  struct Row {
    const char* name;
    Getter get;
    double expected;
  } rows[] = {
      {GET(getMajorVersion), 8},          {GET(getControl1Flags), 70},        {GET(getLockFlags), 0x0410},
      {GET(getExtLockFlags), 0x30200600}, {GET(getAnglernd), 1.0},             {GET(getZActScale), 1.0},
      {GET(getActiveLevelEntryId), 64},   {GET(getActiveColorIndex), 2},      {GET(getFillColorIndex), 0xFFFFFFFF},
      {GET(getActiveProps), 0x0800},      {GET(getTextScaleLock), 1},         {GET(getKeyPointDividend), 2},
      {GET(getDefaultSnapMode), 2},       {GET(getAutoDimFlags), 256},        {GET(getAssocLockMask), 1},
      {GET(getAngleReadoutDirectionMode), 1}, {GET(getActiveTermScale), 1.0}, {GET(getActivePatternAngle), 45.0},
      {GET(getActivePatternAngle2), -45.0}, {GET(getActivePatternRowSpacing), 1000.0},
      {GET(getActivePatternColumnSpacing), 10000.0}, {GET(getStreamDelta), 1000.0},
      {GET(getStreamTolerance), 2000.0},  {GET(getHighlightColorIndex), 5},   {GET(getXorColorIndex), 7},
      {GET(getAxisLockAngle), 90.0},      {GET(getAutochain_tolerance), 10.0}, {GET(getArc_length), 0.0},
      {GET(getSurrev_angle), 30.0},       {GET(getPoint_distance), 10000.0},  {GET(getArray_fillangle), 90.0},
      {GET(getPolygon_edges), 6},         {GET(getPoints_between), 3},        {GET(getArray_numitems), 4},
      {GET(getArray_numcols), 2},         {GET(getBspline_order), 3},         {GET(getDisp_attr_type), 1},
      {GET(getAmbientFlag), 1},           {GET(getSolarFlag), 0},             {GET(getFlashbulbFlag), 1},
      {GET(getSolarShadowsFlag), 0},      {GET(getKeepSolarDirectionFlag), 1}, {GET(getSolarShadowResolution), 512},
      {GET(getSolarTime), 0x66000A01},    {GET(getSolarYear), 2001},          {GET(getMonth), 6},
      {GET(getHour), 10},                 {GET(getDay), 1},                   {GET(getCurrentTimeFlag), 1},
      {GET(getGMTOffset), -5.0},          {GET(getFarDepthDensity), 0.75},    {GET(getShadowTolerance), 0.02},
      {GET(getStrokeTolerance), 0.5},     {GET(getArcMinimum), 7},            {GET(getExactHLineAccuracy), 2000},
      {GET(getSelectionHighlightColor), 5}, {GET(getDesignCenterUnits), 0},   {GET(getRootDictionaryId), 0},
  };
  Header fresh;
  Bytes block = blockOf(fresh.record);
  ASSERT_EQ(block.size(), 10312u);
  Header reread;
  readBlock(reread.record, block);
  for (const Row& row : rows) EXPECT_EQ(row.get(reread.element), row.expected) << row.name;
  const ZaDgDesignFileHeader& h = reread.element;
  EXPECT_EQ(h.getLow().y, -1866.0);
  EXPECT_EQ(h.getLow().z, -1886.0);
  EXPECT_EQ(h.getHigh().x, 100000.0);
  EXPECT_EQ(h.getLatitude().degrees, 39);
  EXPECT_EQ(h.getLatitude().minutes, 56);
  EXPECT_EQ(h.getLongitude().degrees, -75);
  EXPECT_EQ(h.getLongitude().minutes, 9);
  EXPECT_EQ(h.getAmbientIntensity().intensity, 0.3);
  EXPECT_EQ(h.getSolarDirection().z, 1.0);
  EXPECT_EQ(h.getHazeColor().blue, 1.0);
  // The unnamed fields with defaults: the four doubles at 24, the word at
  // 582 and the three groups of four doubles at 5256.
  EXPECT_EQ(le(block, 24 + 4, 4), 0x408F4000);   // 1000.0
  EXPECT_EQ(le(block, 582, 2), 5);
  EXPECT_EQ(le(block, 5256 + 88 + 4, 4), 0x3FF00000);  // 1.0
  // The text style block: font 3, height 5000, line length 255.
  EXPECT_EQ(le(block, 312, 4), 3);
  EXPECT_EQ(h.getDesignCenterUnits(), 0);
  EXPECT_EQ(reread.record.textStyleData().textHeight, 5000.0);
  EXPECT_EQ(reread.record.textStyleData().lineLength, 255);
}

// Catches an accessor that reads or writes the wrong offset or width: each
// setting set through its setter shows in the block at the format's place
// with the format's width, and nowhere else.
TEST(DgDesignFileHeader, EverySetterWritesItsOwnPlaceOfTheBlock) {
  struct Row {
    const char* name;
    std::function<void(ZaDgDesignFileHeader&)> set;
    std::size_t at;
    int width;
  } rows[] = {
#define SET(setter, value) #setter, [](ZaDgDesignFileHeader& h) { h.setter(value); }
      {SET(setMinorVersion, 0xA1B2C3D4), 4, 4},    {SET(setControl, 0xA1B2C3D4), 8, 4},
      {SET(setCntrll, 0xA1B2), 12, 2},             {SET(setFbfdcn, 0xA1B2), 14, 2},
      {SET(setExt_locks, 0xA1B2C3D4), 16, 4},      {SET(setExt_locks2, 0xA1B2C3D4), 20, 4},
      {SET(setActAngle, 12.5), 56, 8},             {SET(setXActScale, 12.5), 72, 8},
      {SET(setYActScale, 12.5), 80, 8},            {SET(setRoundScale, 12.5), 96, 8},
      {SET(setAzimuth, 12.5), 104, 8},             {SET(setActiveLineStyleEntryId, -7), 196, 4},
      {SET(setActiveLineWeight, 0xA1B2C3D4), 200, 4}, {SET(setLineStyleScale, 12.5), 272, 8},
      {SET(setMultiLineFlags, 0xA1B2), 280, 2},    {SET(setTextStyleEntryId, 0xA1B2C3D4), 504, 4},
      {SET(setActiveViewGroupId, 0x1122334455667788ull), 552, 8}, {SET(setActiveModelIndex, 0xA1B2C3D4), 560, 4},
      {SET(setAngleFormat, 0xA1B2), 564, 2},       {SET(setAngleReadoutPrec, 0xA1B2), 566, 2},
      {SET(setTentativeMode, 0xA1B2), 568, 2},     {SET(setTentativeSubMode, 0xA1B2), 570, 2},
      {SET(setSystemClass, 0xA1B2), 576, 2},       {SET(setDMRSFlag, 0xA1), 578, 1},
      {SET(setDMRSLinkageGenerationMode, 0xA1B2), 580, 2}, {SET(setAngleReadoutDirectionMode, 0xA1B2), 704, 4},
      {SET(setAngleReadoutBaseAngle, 12.5), 712, 8}, {SET(setActivePatternScale, 12.5), 3800, 8},
      {SET(setPatternTolerance, 12.5), 3840, 8},   {SET(setActivePointType, 0xA1B2C3D4), 3848, 4},
      {SET(setActivePointSymbol, 0xA1B2), 3852, 2}, {SET(setAreaPatternAngle, 12.5), 4880, 8},
      {SET(setAreaPatternRowSpacing, 12.5), 4888, 8}, {SET(setAreaPatternColumnSpacing, 12.5), 4896, 8},
      {SET(setReservedCell, 12.5), 4904, 8},       {SET(setZRange2dLow, 12.5), 5008, 8},
      {SET(setZRange2dHigh, 12.5), 5016, 8},       {SET(setAngleTolerance, 12.5), 5040, 8},
      {SET(setAreaTolerance, 12.5), 5048, 8},      {SET(setAxisLockOrigin, 12.5), 5096, 8},
      {SET(setChamfer_dist1, 12.5), 5104, 8},      {SET(setChamfer_dist2, 12.5), 5112, 8},
      {SET(setConsline_distance, 12.5), 5128, 8},  {SET(setArc_radius, 12.5), 5136, 8},
      {SET(setCone_radius1, 12.5), 5152, 8},       {SET(setCone_radius2, 12.5), 5160, 8},
      {SET(setPolygon_radius, 12.5), 5168, 8},     {SET(setExtend_distance, 12.5), 5184, 8},
      {SET(setFillet_radius, 12.5), 5192, 8},      {SET(setCoppar_distance, 12.5), 5200, 8},
      {SET(setArray_row_distance, 12.5), 5208, 8}, {SET(setArray_column_distance, 12.5), 5216, 8},
      {SET(setArray_numrows, 0xA1B2), 5246, 2},    {SET(setArray_rotate, 0xA1), 5250, 1},
      {SET(setNearDepthDensity, 12.5), 5656, 8},   {SET(setNearDepthDistance, 12.5), 5672, 8},
      {SET(setMaxPolygonSize, -7), 5720, 2},       {SET(setExactHLineTolerance, 12.5), 5728, 8},
      {SET(setSelectionHighlightOverride, 0xA1B2C3D4), 5896, 4}, {SET(setGridOrientation, 0xA1B2C3D4), 9684, 4},
      {SET(setRootDictionaryId, 0x1122334455667788ull), 9592, 8},
      {SET(setDesignCenterUnits, ZaDg::ZaDgDesignCenterUnits(17)), 9692, 2},
#undef SET
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Header h;
    const Bytes before = blockOf(h.record);
    row.set(h.element);
    Bytes after = blockOf(h.record);
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i < row.at || i >= row.at + std::size_t(row.width)) {
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
      }
    }
    bool changed = false;
    for (int i = 0; i < row.width; ++i) changed |= after[row.at + i] != before[row.at + i];
    EXPECT_TRUE(changed);
    // And the block read into a new header gives the same bytes back.
    Header copy;
    readBlock(copy.record, after);
    EXPECT_EQ(blockOf(copy.record), after);
  }
}

// Catches a bit setter that disturbs its neighbours or a part of the solar
// time word that takes more bits than its own.
TEST(DgDesignFileHeader, PackedWordsChangeOnlyTheirOwnBits) {
  Header h;
  ZaDgDesignFileHeader& e = h.element;
  e.setPMTimeFlag(false);
  e.setMonth(0x1F);
  EXPECT_EQ(e.getMonth(), 0xF);
  EXPECT_FALSE(e.getPMTimeFlag());
  e.setHour(13);
  EXPECT_EQ(e.getHour(), 13);
  EXPECT_FALSE(e.getPMTimeFlag());
  e.setSolarTime(0x60000000);
  EXPECT_TRUE(e.getCurrentTimeFlag());
  EXPECT_TRUE(e.getDaylightSavingsTimeFlag());
  EXPECT_FALSE(e.getPMTimeFlag());
  EXPECT_EQ(e.getDay() + e.getHour() + e.getMinute() + e.getMonth(), 0);
  e.setSolarTime(0x80000000);
  e.setDay(0xFF);
  e.setMinute(0x3C);
  e.setPMTimeFlag(true);
  EXPECT_EQ(e.getSolarTime(), 0x903C00FFu);  // bit 31 is kept
  const std::uint16_t lights = std::uint16_t(h.record.u32(5480));
  e.setSolarFlag(true);
  EXPECT_EQ(std::uint16_t(h.record.u32(5480)), lights | 2);
  e.setSolarFlag(false);
  EXPECT_EQ(std::uint16_t(h.record.u32(5480)), lights & ~2);
  EXPECT_TRUE(e.getAmbientFlag() && e.getFlashbulbFlag() && e.getKeepSolarDirectionFlag());
  e.setAngleReadoutClockwiseFlag(true);
  EXPECT_TRUE(e.getAngleReadoutClockwiseFlag());
  EXPECT_EQ(h.record.u32(708), 0x10000u);
}

// Catches a name that keeps the tail of a longer earlier name, a buffer
// written past its end, sign extension of code units and the cell file
// name losing its share of the point cell buffer.
TEST(DgDesignFileHeader, NamesEndAtTheirTerminatorAndStayInTheirBuffers) {
  Header h;
  ZaDgDesignFileHeader& e = h.element;
  e.setActiveCell(L"ABCDEF");
  e.setActiveCell(L"XY");
  EXPECT_STREQ(e.getActiveCell().c_str(), L"XY");
  e.setActiveCell(L"");
  EXPECT_STREQ(e.getActiveCell().c_str(), L"");
  const std::wstring long600(600, L'\x4E2D');
  const Bytes before = blockOf(h.record);
  e.setActiveTermCell(long600.c_str());
  EXPECT_EQ(std::wstring(e.getActiveTermCell().c_str()), long600.substr(0, 511));
  const Bytes after = blockOf(h.record);
  EXPECT_TRUE(std::equal(after.begin() + 1744 + 1024, after.end(), before.begin() + 1744 + 1024));
  e.setCellFileName(L"cells.cel");
  EXPECT_STREQ(e.getActivePointCell().c_str(), L"cells.cel");
  e.setActivePointCell(L"POINT");
  EXPECT_STREQ(e.getCellFileName().c_str(), L"POINT");
  e.setActivePatternCell(L"HATCH");
  EXPECT_STREQ(e.getActivePatternCell().c_str(), L"HATCH");
  const std::string long300(300, 'b');
  e.setBackgroundFile(ZaString(long300.c_str()));
  EXPECT_EQ(std::wstring(e.getBackgroundFile().c_str()), std::wstring(255, L'b'));
  EXPECT_EQ(blockOf(h.record)[6160 + 255], 0);
  EXPECT_EQ(blockOf(h.record)[6416], before[6416]);
}

/// Answers its getters with its own values, not the stored ones.
class DgDoubledLineStyle : public ZaDgLineStyleInfo {
 public:
  double getScale() const override { return 2 * ZaDgLineStyleInfo::getScale(); }
};

// Catches the haze colour storing an intensity, the light colours losing
// theirs, the line style read around its overriding getters, and design
// centre units past 20 read as themselves.
TEST(DgDesignFileHeader, ValueTypesStoreWhatTheirFieldsHold) {
  Header h;
  ZaDgDesignFileHeader& e = h.element;
  e.setHazeColor(ZaDgLightColor{0.1, 0.2, 0.3, 0.7});
  e.setSolarIntensity(ZaDgLightColor{0.1, 0.2, 0.3, 0.7});
  EXPECT_EQ(e.getHazeColor().intensity, 0.0);
  EXPECT_EQ(e.getHazeColor().green, 0.2);
  EXPECT_EQ(e.getSolarIntensity().intensity, 0.7);
  EXPECT_EQ(h.record.f64(5704), 0.02);  // the shadow tolerance after the haze
  DgDoubledLineStyle style;
  style.setModifiers(0x81);
  style.setScale(1.5);
  style.setShift(2.5);
  style.setStartWidth(3.5);
  style.setEndWidth(4.5);
  e.setLineStyle(style);
  ZaDgLineStyleInfo back = e.getLineStyle();
  EXPECT_EQ(back.getModifiers(), 0x81u);
  EXPECT_EQ(back.getScale(), 3.0);
  EXPECT_EQ(back.getShift(), 2.5);
  EXPECT_EQ(back.getStartWidth(), 3.5);
  EXPECT_EQ(back.getEndWidth(), 4.5);
  EXPECT_EQ(h.record.f64(264), 4.5);
  e.setLatitude(ZaAngleCoordinate{-12, 30, 36});
  EXPECT_EQ(e.getLatitude().degrees, -12);
  EXPECT_DOUBLE_EQ(e.getLatitude().toDegrees(), -12 + 0.5 + 0.01);
  for (auto [stored, read] : {std::pair{20, 20}, std::pair{21, 0}, std::pair{0xFFFF, 0}}) {
    e.setDesignCenterUnits(ZaDg::ZaDgDesignCenterUnits(stored));
    EXPECT_EQ(int(e.getDesignCenterUnits()), read) << stored;
  }
  e.setSolarVectorOverride(ZaGePoint3d(3, 4, 12));
  EXPECT_EQ(e.getSolarVectorOverride().z, 12.0);  // not normalised
}
}  // namespace zatest_DgDesignFileHeaderTest
