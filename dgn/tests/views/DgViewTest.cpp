// Views and view groups: the stored fields with their defaults, the flag
// words, the view box, the camera and orthographic forms, the display
// order of a group, the tables, and the view groups and views of the
// real-world V8 files against the test's own reading of their records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "elements/DgCompoundScan.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/testsupport/GiNeutralTraits.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgViewTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
// A build can name the directory of the drawings; without that the path is relative to the working
// directory. The real-world test skips itself when no V8 file is found there, so a wrong path
// shows up as a skipped test, not as a failed one.
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

// Runs the element's own dgnOut into a local writer and copies the bytes out, because the writer
// ends with this function. Nearly every layout check below works on this copy, so all offsets
// count from the start of the record.
Bytes written(const ZaDgElement& element) {
  ZaDgRecordWriter out;
  element.dgnOut(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

// Copies the eight bytes instead of casting the pointer, since the doubles of a record are not
// aligned: the rotation starts at 40 + 4 = 44, which is no multiple of 8. The caller must make
// sure that at + 8 lies within the record.
double f64(const Bytes& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// The low byte comes first: the bytes 0x0B, 0x10 give 0x100B. The shift binds tighter than the or,
// so no further brackets are needed. The caller keeps at + 1 inside the record.
std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

/// The linkage records of a record's linkage area, sorted.
std::vector<Bytes> linkageRecords(const Bytes& r) {
  std::vector<Bytes> found;
  // The word at offset 12 counts 16-bit units after the first four bytes and so gives the start of
  // the linkage area. A value of 152 leads to 2 * 152 + 4 = 308, the end of a view's 40 + 268
  // fixed bytes.
  std::size_t at = 2 * std::size_t(le32(r, 12)) + 4;
  while (at + 4 <= r.size()) {
    // The first byte of a linkage counts the 16-bit words that follow the first one: 0x0B gives
    // (11 + 1) * 2 = 24 bytes. The smallest result is 2, so the loop moves on even over zero
    // bytes.
    const std::size_t size = (std::size_t(r[at]) + 1) * 2;
    // A linkage that claims more bytes than are left ends the walk and is not collected.
    // firstDifference also compares the total sizes.
    if (at + size > r.size()) break;
    found.emplace_back(r.begin() + std::ptrdiff_t(at), r.begin() + std::ptrdiff_t(at + size));
    at += size;
  }
  // Sorting by content makes two areas with the same linkages in a different order compare equal,
  // while a missing or doubled linkage still shows.
  std::sort(found.begin(), found.end());
  return found;
}

/// The first offset where the fixed parts of two records differ, -1 when
/// they are equal, -2 when only their linkages differ (the linkage area
/// keeps its records by linkage id, so their order is not compared).
long firstDifference(const Bytes& a, const Bytes& b) {
  // The length of the fixed part comes from the second record, so callers pass the stored or
  // expected one there. Limiting it by both sizes keeps the loop inside the shorter record when
  // one of them is cut.
  const std::size_t fixed = std::min<std::size_t>({2 * std::size_t(le32(b, 12)) + 4, a.size(), b.size()});
  for (std::size_t i = 0; i < fixed; ++i)
    if (a[i] != b[i]) return long(i);
  // The size test is needed besides the linkages: bytes at the end that form no whole linkage are
  // not collected by linkageRecords and would otherwise go unnoticed. Such records give -2 too, as
  // do records of unequal length whose fixed parts agree.
  return linkageRecords(a) == linkageRecords(b) && a.size() == b.size() ? -1 : -2;
}

// Takes the way a stored record takes into an element. The result is a plain element pointer, so
// the tests cast it and check for null before they use it.
ZaDgElementPtr fromRecord(const Bytes& record) {
  return zadgElementFromRecord(record.data(), std::uint32_t(record.size()));
}

// Creates the view through its class descriptor, without adding it to a database. A test that
// needs an element id, or ids that resolve to other elements, has to add it to one first.
ZaDgViewPtr newView() { return ZaDgView::cast(ZaDgView::desc()->create().get()); }
ZaDgViewGroupPtr newGroup() { return ZaDgViewGroup::cast(ZaDgViewGroup::desc()->create().get()); }

using DgView = DgModuleTest;

// The fields of a view start after the header (36 bytes) and the count of
// its descendants (4 bytes).
constexpr std::size_t kFields = 40;

// Catches a default, an offset or a width of the stored view that differs
// from the record's layout.
TEST_F(DgView, NewViewWritesTheDefaultRecord) {
  Bytes b = written(*newView());
  // This must hold before the offsets below are read, as the helpers do not check their bounds;
  // hence an ASSERT and not an EXPECT.
  ASSERT_EQ(b.size(), kFields + 268);
  EXPECT_EQ(b[4], 98);
  // The mask keeps bits 6 to 14, so the test makes no claim on the six low bits and the top bit.
  // Of the bits kept, 6, 10, 11, 13 and 14 must be set, and 7, 8, 9 and 12 must be clear.
  EXPECT_EQ(le16(b, 6) & 0x7FC0, 0x0040 | 0x0400 | 0x0800 | 0x2000 | 0x4000);
  EXPECT_EQ(le32(b, 16), 1u) << "level 1";
  // The nine doubles are a 3 by 3 rotation stored from offset 4 to 76. The diagonal lies at i = 0,
  // 4 and 8, which is what i % 4 == 0 picks, so the default is the identity.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f64(b, kFields + 4 + 8 * i), i % 4 == 0 ? 1.0 : 0.0) << i;
  const double window[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f64(b, kFields + 76 + 8 * i), window[i]);
  // Offsets 132, 140 and 148 hold the three extents: ten million wide and high and without depth.
  // The origin takes the 24 bytes before them, from 108.
  EXPECT_EQ(f64(b, kFields + 132), 10000000.0);
  EXPECT_EQ(f64(b, kFields + 140), 10000000.0);
  EXPECT_EQ(f64(b, kFields + 148), 0.0);
  // The focal length is 1 and the active depth after it 100000. The lens angle is stored just
  // before them, at 180.
  EXPECT_EQ(f64(b, kFields + 188), 1.0);
  EXPECT_EQ(f64(b, kFields + 196), 100000.0);
  const std::uint16_t rect[] = {0, 0, 1024, 768};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(le16(b, kFields + 204 + 2 * i), rect[i]);
  // Bits 3, 4, 5, 6, 9, 12, 13, 15, 16 and 18 are set. Line weights (3), defined (15), fills (16)
  // and the axis triad (18) are therefore on in a new view, and visible (7) and the camera (22)
  // are off.
  EXPECT_EQ(le32(b, kFields + 212), 0x0005B278u);
  // Bits 18 and 19 are set, and both are stored inverted, so front and back clipping are off. Tags
  // (12) and the clip volume (20) are inverted as well, and their clear bits mean on.
  EXPECT_EQ(le32(b, kFields + 216), 0x000C0000u);
  // The rest of the record is zero, which includes the index at 228 and the model entry id at 232.
  // The four bytes from 236 are left out of the check.
  for (std::size_t at = kFields + 220; at < kFields + 268; ++at)
    if (at < kFields + 236 || at >= kFields + 240) {
      EXPECT_EQ(b[at], 0) << at;
    }
  // Reading the default record and writing it again must give the same bytes, so reader and writer
  // agree on every offset and not just on those checked above.
  ZaDgViewPtr reread = ZaDgView::cast(fromRecord(b).get());
  ASSERT_FALSE(reread.isNull());
  EXPECT_EQ(written(*reread), b);
}

// Catches reserved words or unnamed flag bits that do not survive a read
// and a write.
TEST_F(DgView, ReservedFieldsAndUnnamedBitsWriteBackAsRead) {
  Bytes b = written(*newView());
  const std::size_t reserved[] = {0, 220, 224, 230, 240, 244, 264};
  // Gives each place a value that is not zero, so a field that is dropped and written as 0 shows:
  // offset 220 becomes 0xAC and offset 264 becomes 0xA8.
  for (std::size_t at : reserved) b[kFields + at] = std::uint8_t(0xA0 + at % 16);
  b[kFields + 212 + 1] |= 0x01;  // bit 8 of the first word
  // The words are little-endian, so bit 21 = 2 * 8 + 5 is the bit 0x20 of the third byte. In the
  // same way bits 30 and 31 of the second word are 0xC0 in its fourth byte.
  b[kFields + 212 + 2] |= 0x20;  // bit 21
  b[kFields + 216] |= 0x04;      // bit 2 of the second word
  b[kFields + 216 + 3] |= 0xC0;  // bits 30, 31
  ZaDgViewPtr view = ZaDgView::cast(fromRecord(b).get());
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(written(*view), b);
}

// One row per flag: the accessor pair as member pointers and the place where the bit is stored.
// This lets one loop run the same checks on every flag; a new flag only needs a new row.
struct FlagCase {
  const char* name;
  bool (ZaDgView::*get)() const;
  void (ZaDgView::*set)(bool);
  int word;  // 1 or 2
  int bit;
  // An inverted flag is stored the other way round: a set bit means that the getter returns false.
  bool inverted;
  bool byDefault;
};

// Catches an accessor on the wrong bit, an inverted bit read straight, or
// a wrong default.
TEST_F(DgView, FlagAccessorsReadAndWriteTheirBits) {
  const FlagCase cases[] = {
      {"fast curve", &ZaDgView::getFastCurveFlag, &ZaDgView::setFastCurveFlag, 1, 0, false, false},
      {"line weights", &ZaDgView::getShowLineWeightsFlag, &ZaDgView::setShowLineWeightsFlag, 1, 3, false, true},
      {"visible", &ZaDgView::getVisibleFlag, &ZaDgView::setVisibleFlag, 1, 7, false, false},
      {"level symbology", &ZaDgView::getShowLevelSymbologyFlag, &ZaDgView::setShowLevelSymbologyFlag, 1, 10, false,
       false},
      {"defined", &ZaDgView::getDefinedFlag, &ZaDgView::setDefinedFlag, 1, 15, false, true},
      {"fills", &ZaDgView::getShowFillsFlag, &ZaDgView::setShowFillsFlag, 1, 16, false, true},
      {"axis triad", &ZaDgView::getShowAxisTriadFlag, &ZaDgView::setShowAxisTriadFlag, 1, 18, false, true},
      {"camera", &ZaDgView::getUseCameraFlag, &ZaDgView::setUseCameraFlag, 1, 22, false, false},
      {"background", &ZaDgView::getShowBackgroundFlag, &ZaDgView::setShowBackgroundFlag, 1, 29, false, false},
      {"fast boundary clip", &ZaDgView::getFastBoundaryClipFlag, &ZaDgView::setFastBoundaryClipFlag, 1, 31, false,
       false},
      {"depth cue", &ZaDgView::getUseDepthCueFlag, &ZaDgView::setUseDepthCueFlag, 2, 0, false, false},
      {"ignore line styles", &ZaDgView::getIgnoreLineStylesFlag, &ZaDgView::setIgnoreLineStylesFlag, 2, 8, false,
       false},
      {"tags", &ZaDgView::getShowTagsFlag, &ZaDgView::setShowTagsFlag, 2, 12, true, true},
      {"named", &ZaDgView::getNamedFlag, &ZaDgView::setNamedFlag, 2, 15, false, false},
      {"override background", &ZaDgView::getOverrideBackgroundFlag, &ZaDgView::setOverrideBackgroundFlag, 2, 17,
       false, false},
      {"clip front", &ZaDgView::getShowClipFrontFlag, &ZaDgView::setShowClipFrontFlag, 2, 18, true, false},
      {"clip back", &ZaDgView::getShowClipBackFlag, &ZaDgView::setShowClipBackFlag, 2, 19, true, false},
      {"clip volume", &ZaDgView::getShowClipVolumeFlag, &ZaDgView::setShowClipVolumeFlag, 2, 20, true, true},
      {"display set", &ZaDgView::getUseDisplaySetFlag, &ZaDgView::setUseDisplaySetFlag, 2, 21, false, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new view, so a bit changed by an earlier setter cannot hide in the
    // comparison of the words.
    ZaDgViewPtr view = newView();
    EXPECT_EQ(((*view).*c.get)(), c.byDefault);
    // The raw word is read before and after the setter, since a getter and a setter that share the
    // same wrong bit would agree with each other.
    const std::uint32_t before = c.word == 1 ? view->rec().data().viewFlags : view->rec().data().viewFlags2;
    ((*view).*c.set)(!c.byDefault);
    EXPECT_EQ(((*view).*c.get)(), !c.byDefault);
    const std::uint32_t after = c.word == 1 ? view->rec().data().viewFlags : view->rec().data().viewFlags2;
    // The exclusive or leaves just the bits that changed. It must be the one bit of the case,
    // which also proves that the setter leaves its neighbours alone, and it holds for inverted
    // flags too.
    EXPECT_EQ(before ^ after, 1u << c.bit);
    // The flag now has the opposite of its default. Line weights go from on to off, so bit 3 must
    // be 0; tags also go from on to off, but are inverted, so bit 12 must be 1.
    EXPECT_EQ(((after >> c.bit) & 1) != 0, c.inverted ? c.byDefault : !c.byDefault);
  }
  ZaDgViewPtr view = newView();
  view->setVisibleFlag(true);
  // Visibility is stored twice, as bit 7 of the first word and in a field of its own, and the
  // setter has to keep both in step.
  EXPECT_EQ(view->rec().data().visibleCopy, 1);
  view->setDisplayMode(ZaDgView::kSmoothShade);
  EXPECT_EQ(view->getDisplayMode(), ZaDgView::kSmoothShade);
  // The display mode takes six bits, 23 to 28, between the camera bit 22 and the background bit
  // 29. Smooth shading is stored as 6.
  EXPECT_EQ((view->rec().data().viewFlags >> 23) & 0x3F, 6u);
  EXPECT_TRUE(view->getShowLineWeightsFlag()) << "the mode leaves the other bits";
}

// Catches the checks of the index, the view window, the active depth and
// the scale factor, and the mapping of the screen rectangle.
TEST_F(DgView, SettersCheckTheirValues) {
  ZaDgViewPtr view = newView();
  // An index is 0 to 7 or the special value 0xFFFF; 8 is the first one refused.
  EXPECT_THROW(view->setIndex(8), ZaError);
  view->setIndex(0xFFFF);
  EXPECT_EQ(view->getIndex(), 0xFFFF);
  view->setIndex(7);
  EXPECT_EQ(view->getIndex(), 7);
  CDGView& rec = view->rec();
  // The corners are x0, y0, x1, y1. The cases are an empty width (0.5 to 0.5), a right edge beyond
  // 1, a left edge below 0, and a lower edge of 0.6 above an upper one of 0.4.
  const CDGViewWindow bad[] = {{0.5, 0, 0.5, 1}, {0, 0, 1.1, 1}, {-0.1, 0, 1, 1}, {0, 0.6, 1, 0.4}};
  // The record's setters report a bad value through their return code, whereas the setters of the
  // view throw. A refused window must also leave the old one in place, which the next check sees
  // from x1.
  for (const CDGViewWindow& w : bad) EXPECT_EQ(rec.SetViewWindow(w), eInvalidInput);
  EXPECT_EQ(rec.GetViewWindow().x1, 1.0);
  EXPECT_EQ(rec.SetViewWindow({0.5, 0.5, 1, 1}), eOk);
  EXPECT_EQ(rec.GetViewWindow().x0, 0.5);
  // A depth has to be greater than zero, so zero itself is refused along with negative values, and
  // the default of 100000 stays.
  EXPECT_EQ(rec.SetActiveDepth(0.0), eInvalidInput);
  EXPECT_EQ(rec.SetActiveDepth(-1.0), eInvalidInput);
  EXPECT_EQ(rec.GetActiveDepth(), 100000.0);

  // The vertical edges change places: the rectangle's minimum y carries the record's bottom (768)
  // and its maximum y the top (0). The setter has to undo this, so a minimum y of 500 and a
  // maximum y of 20 end as bottom 500 and top 20.
  ZaGsDCRect r = view->getViewRectangle();
  EXPECT_EQ(r.m_minX, 0);
  EXPECT_EQ(r.m_minY, 768);
  EXPECT_EQ(r.m_maxX, 1024);
  EXPECT_EQ(r.m_maxY, 0);
  r = {10, 500, 600, 20};
  view->setViewRectangle(r);
  EXPECT_EQ(rec.GetViewRect().top, 20);
  EXPECT_EQ(rec.GetViewRect().bottom, 500);

  rec.SetOrigin({1, 2, 3});
  rec.SetCameraPosition({4, 5, 6});
  rec.SetCameraAngle(0.75);
  // A factor of zero is refused before anything is changed, as the untouched origin on the next
  // line shows.
  EXPECT_EQ(rec.Scale(0.0), eInvalidInput);
  EXPECT_EQ(rec.GetOrigin(), ZaGePoint3d(1, 2, 3));
  // Scaling multiplies every length of the view: origin, camera position, extents, focal length (1
  // to 2) and active depth (100000 to 200000). The lens angle is not a length and stays at 0.75.
  EXPECT_EQ(rec.Scale(2.0), eOk);
  EXPECT_EQ(rec.GetOrigin(), ZaGePoint3d(2, 4, 6));
  EXPECT_EQ(rec.GetCameraPosition(), ZaGePoint3d(8, 10, 12));
  EXPECT_EQ(rec.GetExtents().x, 20000000.0);
  EXPECT_EQ(rec.data().focalLength, 2.0);
  EXPECT_EQ(rec.GetActiveDepth(), 200000.0);
  EXPECT_EQ(rec.GetCameraAngle(), 0.75);
}

// Catches the clip settings defaults: display, snap and locate on and the
// view's own display style; cut and outside are created hidden.
TEST_F(DgView, VolumeClipSettingsDefaults) {
  ZaDgVolumeClipSettings s;
  EXPECT_TRUE(s.getDisplayFlag() && s.getSnapFlag() && s.getLocateFlag());
  // An entry id with all bits set stands for the display style of the view itself, the same value
  // that getDisplayStyleFromView returns.
  EXPECT_EQ(s.getDisplayStyleEntryId(), 0xFFFFFFFFu);
  EXPECT_EQ(ZaDgVolumeClipSettings::getDisplayStyleFromView(), 0xFFFFFFFFu);
  ZaDgViewPtr view = newView();
  EXPECT_TRUE(view->getForwardVolumeClipSettings().getDisplayFlag());
  EXPECT_TRUE(view->getBackVolumeClipSettings().getDisplayFlag());
  EXPECT_FALSE(view->getCutVolumeClipSettings().getDisplayFlag());
  EXPECT_FALSE(view->getOutsideVolumeClipSettings().getDisplayFlag());
  // The four regions have their settings even while the view applies no clip volume; the flag and
  // the settings are independent of each other.
  EXPECT_FALSE(view->getApplyVolumeClipFlag());
  EXPECT_TRUE(view->isLevelVisible(ZaDgElementId()));
}

// A view looking down -z from (0, 0, 50) at a box below it.
void cameraView(CDGView& rec) {
  // Turning about z keeps the view direction along -z but makes the rotation differ from its
  // transpose, so a conversion that uses the wrong one of the two moves the box.
  ZaGeMatrix3d rotation = ZaGeMatrix3d::rotation(0.3, ZaGeVector3d(0, 0, 1));
  rec.SetRotation(rotation);
  rec.SetCameraPosition({3, 4, 50});
  // The box in view axes: (-10, -5, -40) .. (+10, +5, -10) from the eye.
  const ZaGeVector3d lowInView(-10, -5, -40);
  // The record wants the box's lower corner in world axes. The rotation leads from world to view
  // axes, so its transpose leads back, and the turned offset is added to the eye.
  ZaGePoint3d origin = rec.GetCameraPosition();
  const ZaGeMatrix3d back = rotation.transpose();
  origin.x += back[0][0] * lowInView.x + back[0][1] * lowInView.y + back[0][2] * lowInView.z;
  origin.y += back[1][0] * lowInView.x + back[1][1] * lowInView.y + back[1][2] * lowInView.z;
  origin.z += back[2][0] * lowInView.x + back[2][1] * lowInView.y + back[2][2] * lowInView.z;
  rec.SetOrigin(origin);
  // From the lower corner (-10, -5, -40) these extents reach (10, 5, -10). Seen from the eye the
  // box therefore starts at a distance of 10 and ends at 40, the clipping distances that the
  // camera test expects.
  rec.SetExtents({20, 10, 30});
  rec.SetCameraAngle(0.8);
  rec.data().focalLength = 40.0;
}

// Catches a conversion between the record and the camera parameters that
// does not give the record back.
TEST_F(DgView, CameraSwitchedOnAndOffGivesTheRecordBack) {
  ZaDgViewPtr view = newView();
  CDGView& rec = view->rec();
  cameraView(rec);
  // This has to be a copy: the calls that follow change the record, and a reference would compare
  // it with itself.
  const ZaDgViewData before = rec.data();
  rec.SetCamera(true);
  // Switching the camera on turns the box into distances from the eye: its far side at z = -40
  // becomes the back clipping of 40, and its near side at -10 the front clipping of 10.
  EXPECT_NEAR(rec.cameraParameters().backClipping, 40.0, 1e-9);
  EXPECT_NEAR(rec.cameraParameters().frontClipping, 10.0, 1e-9);
  EXPECT_NEAR(rec.cameraParameters().visibleRectangle.minPoint().x, -10.0, 1e-9);
  rec.SetCamera(false);
  const ZaDgViewData& after = rec.data();
  EXPECT_NEAR(after.origin.distanceTo(before.origin), 0.0, 1e-9);
  EXPECT_NEAR((after.extents - before.extents).length(), 0.0, 1e-9);
  // Position, angle and focal length must come back exactly, while origin and extents pass through
  // the rotation and back and are only compared within 1e-9.
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.cameraAngle, before.cameraAngle);
  EXPECT_EQ(after.focalLength, before.focalLength);
  EXPECT_TRUE(after.rotation.isEqualTo(before.rotation));

  // A record written while the camera is on follows the camera once it moved.
  Bytes off = written(*view);
  rec.SetCamera(true);
  // Bit 22 of the first flag word is the camera flag, 0x40 in its third byte. It has to be the one
  // difference between the records written with the camera off and on.
  off[kFields + 212 + 2] |= 0x40;
  EXPECT_EQ(written(*view), off) << "an unmoved camera keeps the stored numbers";
  // Moves the eye by 10 along z. The box is kept as distances from the eye, so it has to move
  // along and keep its depth of 40 - 10 = 30.
  view->setCameraPosition({3, 4, 60});
  ZaDgViewPtr moved = ZaDgView::cast(fromRecord(written(*view)).get());
  ASSERT_FALSE(moved.isNull());
  EXPECT_EQ(moved->rec().GetCameraPosition(), ZaGePoint3d(3, 4, 60));
  EXPECT_NEAR(moved->rec().GetExtents().z, 30.0, 1e-9);

  // A record read with the camera on and focal length 0 takes it from the lens.
  Bytes stored = written(*newView());
  const double noFocalLength = 0.0, lens = 0.5;
  std::memcpy(stored.data() + kFields + 188, &noFocalLength, 8);
  std::memcpy(stored.data() + kFields + 180, &lens, 8);
  stored[kFields + 212 + 2] |= 0x40;  // bit 22: the camera is on
  ZaDgViewPtr reread = ZaDgView::cast(fromRecord(stored).get());
  ASSERT_FALSE(reread.isNull());
  // With no focal length stored, it is 5.8 / tan(lens / 2). The lens angle of 0.5 gives 5.8 /
  // tan(0.25), about 22.7.
  EXPECT_NEAR(reread->getCameraFocalLength(), 5.8 / std::tan(0.25), 1e-12);
}

// Catches camera and orthographic operations that do not refuse the wrong
// camera state, and checks that are missing.
TEST_F(DgView, CameraAndOrthographyRefuseTheWrongState) {
  ZaDgViewPtr view = newView();
  ZaGePoint3d p;
  // Reading the camera position needs the camera on; the same call succeeds after the flag is set
  // below. The orthographic box goes the other way and is refused from then on.
  EXPECT_THROW(view->getCameraPosition(p), ZaError);
  EXPECT_EQ(view->getCameraFocalLength(), 1.0) << "the record's while the camera is off";
  EXPECT_THROW(view->setCameraLensAngle(1e-11), ZaError);
  view->setUseCameraFlag(true);
  EXPECT_NO_THROW(view->getCameraPosition(p));
  ZaGeExtents3d box;
  EXPECT_THROW(view->getOrthographyVisibleBox(box), ZaError);
  ZaGeMatrix3d singular;
  // Clearing the last diagonal entry of the identity flattens the z axis, so the matrix has no
  // inverse and cannot serve as a rotation.
  singular[2][2] = 0.0;
  EXPECT_THROW(view->setCameraRotation(singular), ZaError);
  // The corners are crossed in x: the minimum of 1 lies beyond the maximum of 0.
  EXPECT_THROW(view->setCameraVisibleRectangle(ZaGeExtents2d(ZaGePoint2d(1, 0), ZaGePoint2d(0, 1))), ZaError);
}

// Catches an orthographic rotation that moves the box, and front clipping
// that passes the back of the box.
TEST_F(DgView, OrthographicBoxStaysUnderRotationAndClipping) {
  ZaDgViewPtr view = newView();
  CDGView& rec = view->rec();
  rec.SetOrigin({1, 2, -5});
  rec.SetExtents({10, 20, 30});
  rec.SetCameraPosition({0, 0, 100});
  ZaGeExtents3d box;
  view->getOrthographyVisibleBox(box);
  // Without a rotation the visible box runs from the origin to origin plus extents: (1, 2, -5) +
  // (10, 20, 30) = (11, 22, 25).
  EXPECT_EQ(box.minPoint(), ZaGePoint3d(1, 2, -5));
  EXPECT_EQ(box.maxPoint(), ZaGePoint3d(11, 22, 25));
  // The axis lies between x and y, so the turn mixes all three coordinates. The setter must adapt
  // the stored origin to the new rotation, or the box read back below would have moved.
  view->setOrthographyRotation(ZaGeMatrix3d::rotation(0.7, ZaGeVector3d(1, 1, 0).normal()));
  ZaGeExtents3d turned;
  view->getOrthographyVisibleBox(turned);
  EXPECT_NEAR(turned.minPoint().distanceTo(box.minPoint()), 0.0, 1e-9);
  EXPECT_NEAR(turned.maxPoint().distanceTo(box.maxPoint()), 0.0, 1e-9);

  ZaDgViewPtr plain = newView();
  plain->rec().SetOrigin({0, 0, -10});
  plain->rec().SetExtents({1, 1, 20});
  plain->rec().SetCameraPosition({0, 0, 50});
  // The distances count down from the camera at z = 50. The box reaches from z = -10 to 10, so its
  // front is 50 - 10 = 40 away and its back 50 + 10 = 60.
  EXPECT_DOUBLE_EQ(plain->getOrthographyFrontClippingDistance(), 40.0);
  EXPECT_DOUBLE_EQ(plain->getOrthographyBackClippingDistance(), 60.0);
  // A front distance of 100 would lie behind the back at 60. It is held there instead, which
  // leaves a box without depth at z = -10.
  plain->setOrthographyFrontClippingDistance(100.0);
  ZaGeExtents3d clipped;
  plain->getOrthographyVisibleBox(clipped);
  EXPECT_DOUBLE_EQ(clipped.maxPoint().z, clipped.minPoint().z) << "clamped to the back";
  // The front is now 60 away, so a back distance of 45 would lie before it, at z = 5. It is held
  // at the front, and the lower side stays at z = -10.
  plain->setOrthographyBackClippingDistance(45.0);
  plain->getOrthographyVisibleBox(clipped);
  EXPECT_DOUBLE_EQ(clipped.minPoint().z, -10.0) << "not in front of the front";
}

ZaBinaryData payload(const Bytes& bytes) {
  ZaBinaryData data;
  data.resize(std::uint32_t(bytes.size()));
  // An empty vector may return a null data pointer, which must not be given to memcpy even for
  // zero bytes.
  if (!bytes.empty()) std::memcpy(data.asArrayPtr(), bytes.data(), bytes.size());
  return data;
}

// Catches view state lost from its XAttributes: the display style number,
// the clip regions (displayed, snapping and locating off as negative bits)
// and the single-string discipline and purpose; a short payload is passed
// over.
TEST_F(DgView, StateComesFromTheXAttributes) {
  ZaDgViewPtr view = newView();
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  // Two blocks of the same handler, with the ids 0 and 1. The view takes the style 3 of the first
  // and not the 9 of the second.
  set->addXAttributeData(ZaDgXAttributeData(0x586A0000u, 0, payload({3, 0, 0, 0})));
  set->addXAttributeData(ZaDgXAttributeData(0x586A0000u, 1, payload({9, 0, 0, 0})));
  // The payload has nine 32-bit words: a leading 0, then flags and style number for forward, back,
  // cut and outside in this order. Flag bit 0 means displayed, while bits 1 and 2 switch snapping
  // and locating off. Forward has 1, back 1 with style 5, cut 0, so it is hidden but still snaps,
  // and outside 6, so it is hidden and neither snaps nor locates.
  set->addXAttributeData(ZaDgXAttributeData(
      0x58620000u, 0, payload({0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,
                                0xFF, 0xFF, 0xFF, 0xFF, 6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})));
  // A text block starts with a 16-bit 1 and goes on with 16-bit characters. The first one ends
  // with a zero character and the second, "G", just ends, and both must be read.
  set->addXAttributeData(ZaDgXAttributeData(0x58F50000u, 0, payload({1, 0, 'P', 0, 'l', 0, 'a', 0, 'n', 0, 0, 0})));
  set->addXAttributeData(ZaDgXAttributeData(0x58F40000u, 0, payload({1, 0, 'G', 0})));
  view->impl()->setXAttributeSet(set.get());
  // The set has to be attached before this call, which takes the view's state from it. Reading
  // must not mark the style as changed.
  view->rec().dgnInXAttributes();
  EXPECT_EQ(view->getDisplayStyleEntryId(), 3);
  EXPECT_FALSE(view->rec().getDisplayStyleChangedFlag());
  EXPECT_TRUE(view->getApplyVolumeClipFlag());
  EXPECT_EQ(view->getBackVolumeClipSettings().getDisplayStyleEntryId(), 5u);
  EXPECT_FALSE(view->getCutVolumeClipSettings().getDisplayFlag());
  EXPECT_TRUE(view->getCutVolumeClipSettings().getSnapFlag());
  const ZaDgVolumeClipSettings outside = view->getOutsideVolumeClipSettings();
  EXPECT_FALSE(outside.getDisplayFlag() || outside.getSnapFlag() || outside.getLocateFlag());
  EXPECT_STREQ(view->getViewPurpose().c_str(), L"Plan");
  EXPECT_STREQ(view->getViewDiscipline().c_str(), L"G");

  ZaDgViewPtr shortOnes = newView();
  ZaSmartPtr<ZaDgXAttributeSet> cut = ZaDgXAttributeSet::createObject();
  cut->addXAttributeData(ZaDgXAttributeData(0x586A0000u, 0, payload({3, 0})));
  cut->addXAttributeData(ZaDgXAttributeData(0x58620000u, 0, payload({0, 0, 0, 0, 0})));
  cut->addXAttributeData(ZaDgXAttributeData(0x58F50000u, 0, payload({1})));
  shortOnes->impl()->setXAttributeSet(cut.get());
  shortOnes->rec().dgnInXAttributes();
  // Two bytes are not enough for a 32-bit style number, so the view keeps -1, the value for no
  // style of its own.
  EXPECT_EQ(shortOnes->getDisplayStyleEntryId(), -1);
  EXPECT_TRUE(shortOnes->getApplyVolumeClipFlag()) << "stored, if unreadable";
  EXPECT_TRUE(shortOnes->getForwardVolumeClipSettings().getDisplayFlag());
  EXPECT_TRUE(shortOnes->getViewPurpose().isEmpty());
}

/// An ACS record: type, view independence word, origin (1, 2, 3), scale
/// 1, a rotation of 90 degrees about z, handle 0x77, then `extra` bytes.
Bytes acsRecord(std::uint32_t type, std::uint32_t independent, std::size_t extra) {
  // Three words, 13 doubles and a 64-bit handle make 12 + 104 + 8 = 124 bytes before the extra
  // ones. The origin starts at 12 and the handle at 116, the same offsets that
  // expectXAttributeState reads.
  ZaDgRecordWriter out;
  out.wrUInt32(0);
  out.wrUInt32(type);
  out.wrUInt32(independent);
  // The values are the origin, the scale and then the rotation row by row: (0, -1, 0), (1, 0, 0),
  // (0, 0, 1).
  for (double v : {1.0, 2.0, 3.0, 1.0, 0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}) out.wrDouble(v);
  out.wrUInt64(0x77);
  for (std::size_t i = 0; i < extra; ++i) out.wrUInt8(std::uint8_t(i));
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

// Builds the view the way a file would: the record goes into an attribute set, the set to the
// view, and then the view reads it. The tests see parsed state and not values given through
// setters.
ZaDgViewPtr viewWithAcs(const Bytes& record) {
  ZaDgViewPtr view = newView();
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  set->addXAttributeData(ZaDgXAttributeData(0x57170001u, 0, payload(record)));
  view->impl()->setXAttributeSet(set.get());
  view->rec().dgnInXAttributes();
  return view;
}

// Catches an ACS record read off its layout: the military grid prefix,
// the extra bytes that make it geographic, a short tail and a cut record.
TEST_F(DgView, AcsComesFromItsXAttribute) {
  ZaDgViewPtr plain = viewWithAcs(acsRecord(2, 2, 30));
  const CDGView& rec = plain->rec();
  EXPECT_TRUE(rec.getAcsInitializedFlag());
  EXPECT_EQ(rec.getAcsType(), 2u);
  // The independence word is more than a test for non-zero: 2 counts as view independent here,
  // while 0xFFFFFFFF in the geographic case below does not.
  EXPECT_TRUE(rec.getAcsViewIndependentFlag());
  EXPECT_EQ(rec.getAcsOrigin(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(rec.getAcsRotation()[0][1], -1.0);
  // The record stores only nine values, so the reader has to complete the matrix to 4 by 4 with a
  // 1 in the last corner.
  EXPECT_EQ(rec.getAcsRotation()[3][3], 1.0);
  EXPECT_EQ(rec.getAcsHandle(), 0x77u);
  EXPECT_EQ(rec.getAcsExtraData().length(), 0u) << "30 bytes left are not extra data";
  // Scaling the view also scales the origin of its ACS, from (1, 2, 3) to (2, 4, 6).
  EXPECT_EQ(plain->rec().Scale(2.0), eOk);
  EXPECT_EQ(rec.getAcsOrigin(), ZaGePoint3d(2, 4, 6));

  ZaDgViewPtr geographic = viewWithAcs(acsRecord(1, 0xFFFFFFFF, 40));
  // With 40 bytes left after the handle the record counts as geographic: its stored type 1 is
  // replaced by 0 and the 40 bytes are kept. The case above shows that 30 bytes are too few for
  // this.
  EXPECT_EQ(geographic->rec().getAcsType(), 0u);
  EXPECT_FALSE(geographic->rec().getAcsViewIndependentFlag());
  EXPECT_EQ(geographic->rec().getAcsExtraData().length(), 40u);

  // The first four bytes read 0x03271957 in little-endian order, the prefix that marks a military
  // grid. Such a record gives type 5 whatever follows, and no origin.
  ZaDgViewPtr grid = viewWithAcs({0x57, 0x19, 0x27, 0x03, 0x00, 0x01, 0, 0});
  EXPECT_EQ(grid->rec().getAcsType(), 5u);
  EXPECT_EQ(grid->rec().getAcsOrigin(), ZaGePoint3d(0, 0, 0));

  Bytes cut = acsRecord(3, 0, 0);
  // The cut falls inside the origin: type (4 to 7), independence word (8 to 11), x (12 to 19) and
  // y (20 to 27) are whole, but z has just two of its bytes. So x is 1 and the handle, never
  // reached, stays 0.
  cut.resize(30);
  ZaDgViewPtr partial = viewWithAcs(cut);
  EXPECT_EQ(partial->rec().getAcsType(), 3u) << "what was read before the end stays";
  EXPECT_EQ(partial->rec().getAcsOrigin().x, 1.0);
  EXPECT_EQ(partial->rec().getAcsHandle(), 0u);
  // A record that ends after its first word leaves the type at 1, rectangular, the same as a view
  // without any ACS record.
  EXPECT_EQ(viewWithAcs({1, 0, 0, 0})->rec().getAcsType(), 1u);
}

// ----- View groups -----
// A database with one group of the given views (index, visible).
struct GroupFixture {
  // The database is declared before the group, so the group's pointer is released first when the
  // fixture ends.
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgViewGroupPtr group = newGroup();
  explicit GroupFixture(std::initializer_list<std::pair<std::uint16_t, bool>> views) {
    db->addZaDgElement(group.get());
    for (const auto& [index, visible] : views) {
      ZaDgViewPtr view = newView();
      view->setIndex(index);
      view->setVisibleFlag(visible);
      // Adds the view through the record with the index set above. ZaDgViewGroup::add, which may
      // give a view another index, has its own test further down.
      group->rec().add(view.get());
    }
  }
};

// Catches an ACS setter that detaches the view from its ACS element for an
// equal value, one that keeps the element for a new value, and a reset
// that does not go back to the model's ACS.
TEST_F(DgView, AcsSettersDetachOnlyOnAChange) {
  ZaDgViewPtr fresh = newView();
  EXPECT_FALSE(fresh->rec().getAcsInitializedFlag());
  EXPECT_EQ(fresh->getAcsType(), 1u) << "rectangular until the model says otherwise";
  // The getter before this line is what fills the ACS: until something asks for it the view holds
  // no values, as the first check shows. The order of these three lines matters.
  EXPECT_TRUE(fresh->rec().getAcsInitializedFlag()) << "filled on first use";

  ZaDgViewPtr view = viewWithAcs(acsRecord(2, 0, 0));
  CDGView& rec = view->rec();
  // The new z differs by 1e-12, which is within the tolerance and counts as equal. Nothing is
  // changed then, so the handle of the ACS element and the changed flag stay as they were.
  rec.setAcsOrigin(ZaGePoint3d(1, 2, 3 + 1e-12));
  rec.setAcsType(2);
  rec.setAcsRotation(rec.getAcsRotation());
  EXPECT_EQ(rec.getAcsHandle(), 0x77u) << "equal values keep the element";
  EXPECT_FALSE(rec.getAcsChangedFlag());
  // Independence belongs to the view, so changing it marks the ACS as changed, to be written
  // again, but keeps the tie to the element.
  rec.setAcsViewIndependentFlag(true);
  EXPECT_EQ(rec.getAcsHandle(), 0x77u) << "view independence is not the element's";
  EXPECT_TRUE(rec.getAcsChangedFlag());

  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*change)(CDGView&);
  };
  const Case cases[] = {
      {"origin", [](CDGView& v) { v.setAcsOrigin(ZaGePoint3d(1, 2, 4)); }},
      {"rotation", [](CDGView& v) { v.setAcsRotation(ZaGeMatrix3d()); }},
      {"type", [](CDGView& v) { v.setAcsType(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own view, since the first change already sets the handle to 0 and would
    // hide what a later setter does.
    ZaDgViewPtr changed = viewWithAcs(acsRecord(2, 0, 0));
    c.change(changed->rec());
    EXPECT_EQ(changed->rec().getAcsHandle(), 0u);
    EXPECT_TRUE(changed->rec().getAcsChangedFlag());
  }

  // A null id asks for the ACS of the model. The handle is dropped in any case, but this view has
  // no model to take values from, so type 2 remains.
  rec.applyAcs(ZaDgElementId());
  EXPECT_EQ(rec.getAcsHandle(), 0u);
  EXPECT_EQ(rec.getAcsType(), 2u) << "a view without a model keeps its values";
  EXPECT_TRUE(rec.getAcsChangedFlag());
  EXPECT_TRUE(view->getAcsId().isNull());
}

// Catches view state that is lost when the view writes its XAttributes:
// what a view writes, another view reads back the same.
TEST_F(DgView, XAttributesWrittenReadBack) {
  ZaDgViewPtr view = viewWithAcs(acsRecord(3, 1, 0));
  CDGView& rec = view->rec();
  rec.setDisplayStyleEntryId(7);
  // The new origin differs from the stored (1, 2, 3), so this also drops the handle 0x77. The copy
  // below must read back 0.
  rec.setAcsOrigin(ZaGePoint3d(4, 5, 6));
  rec.setApplyVolumeClipFlag(true);
  ZaDgVolumeClipSettings back;
  back.setSnapFlag(false);
  back.setDisplayStyleEntryId(12);
  // Region 1 is the back one, counted in the order forward, back, cut, outside in which the
  // payload stores them.
  rec.setClipSettings(1, back);
  rec.setViewPurpose(L"Plan");
  rec.setViewDiscipline(L"Civil");
  // Writing fills the view's attribute set and clears the changed flags, so a second write would
  // not see old changes as new.
  rec.dgnOutXAttributes();
  EXPECT_FALSE(rec.getDisplayStyleChangedFlag());
  EXPECT_FALSE(rec.getAcsChangedFlag());

  const ZaDgXAttributeSet* set = rec.xAttributeSet();
  ASSERT_NE(set, nullptr);
  // One block each for the display style, the ACS, the clip volume, the purpose and the
  // discipline.
  EXPECT_EQ(set->blocks().length(), 5u) << "one of each kind";
  ZaDgViewPtr copy = newView();
  // The cast is there because the setter takes a pointer to a set that is not const. The copy gets
  // its state from this set alone, so whatever the first view failed to write is missing below.
  copy->impl()->setXAttributeSet(const_cast<ZaDgXAttributeSet*>(set));
  copy->rec().dgnInXAttributes();
  EXPECT_EQ(copy->getDisplayStyleEntryId(), 7);
  EXPECT_EQ(copy->getAcsType(), 3u);
  EXPECT_TRUE(copy->getAcsViewIndependentFlag());
  EXPECT_EQ(copy->getAcsOrigin(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(copy->getAcsRotation()[0][1], -1.0);
  EXPECT_EQ(copy->rec().getAcsHandle(), 0u) << "the moved origin left the element";
  EXPECT_TRUE(copy->getApplyVolumeClipFlag());
  EXPECT_FALSE(copy->getBackVolumeClipSettings().getSnapFlag());
  EXPECT_TRUE(copy->getBackVolumeClipSettings().getLocateFlag());
  EXPECT_EQ(copy->getBackVolumeClipSettings().getDisplayStyleEntryId(), 12u);
  EXPECT_FALSE(copy->getCutVolumeClipSettings().getDisplayFlag());
  EXPECT_STREQ(copy->getViewPurpose().c_str(), L"Plan");
  EXPECT_STREQ(copy->getViewDiscipline().c_str(), L"Civil");

  // Without a style, a clip volume or texts, nothing of theirs is written.
  rec.setDisplayStyleEntryId(-1);
  rec.setApplyVolumeClipFlag(false);
  rec.setViewPurpose(L"");
  rec.setViewDiscipline(L"");
  // This second write must also remove the four blocks that the first one left. The check uses the
  // pointer fetched before it, so the view has to change its set in place and not put a new one
  // there.
  rec.dgnOutXAttributes();
  ASSERT_EQ(set->blocks().length(), 1u);
  EXPECT_EQ(set->blocks()[0].m_handlerId, 0x57170001u);
}

// Catches a clip element id that is not found again from the view's
// linkages, or a setter that leaves the old linkage behind.
TEST_F(DgView, VolumeClipElementsLiveInDependencyLinkages) {
  // The linkages refer to elements by id, which resolve within a database, so the view, its target
  // and later the reread view are all added to the same one.
  GroupFixture fx({{0, true}});
  ZaDgViewPtr view = fx.group->rec().views()[0];
  ZaDgElementPtr target = newView();
  fx.db->addZaDgElement(target.get());
  EXPECT_TRUE(view->getVolumeClipElementId().isNull());
  EXPECT_TRUE(newView()->getVolumeClipElementId().isNull()) << "no database";

  view->setVolumeClipElementId(fx.group->elementId());
  // The second call replaces the first: after three calls there are two linkages, one for the clip
  // element and one for the mask.
  view->setVolumeClipElementId(target->elementId());
  view->setVolumeClipMaskElementId(fx.group->elementId());
  EXPECT_EQ(view->impl()->linkages().items().count(22224), 2u) << "one per element";

  ZaDgViewPtr reread = ZaDgView::cast(fromRecord(written(*view)).get());
  ASSERT_FALSE(reread.isNull());
  // The reread view carries the linkages from its record, but it can turn them into element ids
  // only once it belongs to the database of the targets.
  fx.db->addZaDgElement(reread.get());
  EXPECT_EQ(reread->getVolumeClipElementId(), target->elementId());
  EXPECT_EQ(reread->getVolumeClipMaskElementId(), fx.group->elementId());

  // A null id removes the linkage of the clip element. Both linkages have the same number, so the
  // setter has to tell them apart and leave the mask's one.
  view->setVolumeClipElementId(ZaDgElementId());
  EXPECT_EQ(view->impl()->linkages().items().count(22224), 1u);
  EXPECT_TRUE(view->getVolumeClipElementId().isNull());
  EXPECT_EQ(view->getVolumeClipMaskElementId(), fx.group->elementId());
}

/// A database with a model that holds one 3D line from the origin to `to`,
/// and a view of that model.
struct FitFixture {
  // The database comes first among the members, so the model and the view are released before it.
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  ZaDgViewPtr view = newView();
  explicit FitFixture(const ZaGePoint3d& to) {
    model->setModelIs3dFlag(true);
    db->addZaDgElement(model.get());
    ZaSmartPtr<ZaDgLine3d> line = ZaDgLine3d::cast(ZaDgLine3d::desc()->create().get());
    line->setEndPoint(to);
    // The line has to be in the database first, because the model keeps only its element id. With
    // the line listed, the model has extents that the view can be fitted to.
    zadgModelImpl(model.get())->addGraphicsElementId(db->addZaDgElement(line.get()));
    db->addZaDgElement(view.get());
    view->rec().bindToModel(model.get());
  }
};

// Catches a fitted view box off the model's extents: the rotation into view
// axes, the depth of half the box diagonal either side, the aspect of the
// view rectangle and the 1 % margin (numpy from the fitting formulas).
TEST_F(DgView, FitToViewBoxesTheModel) {
  struct Case {
    const char* what;
    ZaGePoint3d to;
    double rotation[9];
    CDGViewRect rect;
    // Depth is the diagonal L of the model's box in view axes plus that box's own depth, then the
    // margin. For "top" it is 111.803 + 0 + 2, and for "empty rectangle" 113.578 + 20 without a
    // margin.
    double extents[3];
    double lowCorner[2];  // the lower corner in view axes
  };
  // Cosine and sine of 30 degrees, for a view turned about the x axis.
  const double c30 = 0.8660254037844386, s30 = 0.4999999999999999;
  // In "top" the width stays 100 and the height grows from 50 to 100 * 768 / 1024 = 75 to fit the
  // rectangle. One per cent of 100 on either side then gives 102 by 77, and around the centre (50,
  // 25) the lower corner is (-1, -13.5). An empty rectangle has no aspect, so the box stays 100 by
  // 50 with no margin.
  const Case cases[] = {
      {"top", {100, 50, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 1024, 768}, {102.0, 77.0, 113.80339887498948},
       {-1.0, -13.5}},
      {"oblique", {100, 50, 20}, {1, 0, 0, 0, c30, -s30, 0, s30, c30}, {99, 82, 540, 342},
       {102.0, 60.956916099773245, 165.28352228899647}, {-1.0, -13.827822955275655}},
      {"empty rectangle", {100, 50, 20}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {100, 0, 100, 768},
       {100.0, 50.0, 133.57816691600547}, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FitFixture fx(c.to);
    ZaGeMatrix3d r;
    // The nine values are given row by row: i / 3 is the row and i % 3 the column.
    for (int i = 0; i < 9; ++i) r[i / 3][i % 3] = c.rotation[i];
    fx.view->rec().SetRotation(r);
    fx.view->rec().SetViewRect(c.rect);
    // Cleared first, so that the last check of the loop can only pass when fitToView sets the flag
    // itself.
    fx.view->rec().setRecalculateAbstractViewFlag(false);
    fx.view->rec().fitToView();
    const ZaGeVector3d e = fx.view->getExtents();
    EXPECT_NEAR(e.x, c.extents[0], 1e-9);
    EXPECT_NEAR(e.y, c.extents[1], 1e-9);
    EXPECT_NEAR(e.z, c.extents[2], 1e-9);
    const ZaGePoint3d o = fx.view->getOrigin();
    // The origin is stored in world axes. Multiplying it by the rows of the rotation brings it
    // into view axes, where the expected corner is given.
    EXPECT_NEAR(r[0][0] * o.x + r[0][1] * o.y + r[0][2] * o.z, c.lowCorner[0], 1e-9);
    EXPECT_NEAR(r[1][0] * o.x + r[1][1] * o.y + r[1][2] * o.z, c.lowCorner[1], 1e-9);
    // Fitting leaves an active depth of 0, a value that SetActiveDepth itself refuses.
    EXPECT_EQ(fx.view->getActiveDepth(), 0.0);
    EXPECT_TRUE(fx.view->rec().getRecalculateAbstractViewFlag());
  }
  // The top view's box sits at depth -L/2 - 1 (L = |(100, 50, 0)|).
  FitFixture top({100, 50, 0});
  top.view->rec().fitToView();
  EXPECT_NEAR(top.view->getOrigin().z, -56.90169943749474, 1e-9);

  // Without a model nothing moves.
  ZaDgViewPtr alone = newView();
  // An entry id of -1 names no model, whereas a new view starts with 0. The extents below are the
  // defaults of a new view.
  alone->rec().setModelEntryId(-1);
  alone->rec().fitToView();
  EXPECT_EQ(alone->getExtents(), ZaGeVector3d(10000000.0, 10000000.0, 0.0));
}

/// Viewport traits that keep the visual style and ambient colour given.
class ViewTraits : public GiNeutralTraitsOf<ZaGiViewportTraits> {
 public:
  // Starts as a pointer that is not null, so a call that sets a null style can be told from no
  // call at all. It is only compared and never followed.
  ZaDbStub* style = reinterpret_cast<ZaDbStub*>(1);
  std::uint32_t ambient = 0;
  void setVisualStyle(ZaDbStub* id) override { style = id; }
  void addLight(ZaDbStub*) override {}
  bool isDefaultLightingOn() const override { return false; }
  void setDefaultLightingOn(bool) override {}
  DefaultLightingType defaultLightingType() const override { return DefaultLightingType(0); }
  void setDefaultLightingType(DefaultLightingType) override {}
  ZaGeVector3d userDefinedLightDirection() const override { return {}; }
  void setUserDefinedLightDirection(const ZaGeVector3d&) override {}
  double defaultLightingIntensity() const override { return 1; }
  void setDefaultLightingIntensity(double) override {}
  ZaCmEntityColor defaultLightingColor() const override { return {}; }
  void setDefaultLightingColor(const ZaCmEntityColor&) override {}
  void defaultLightingShadowParameters(ZaGiShadowParameters&) const override {}
  void setDefaultLightingShadowParameters(const ZaGiShadowParameters&) override {}
  // Keeps the packed colour word, so one comparison covers the colour method and the three
  // channels. Apart from this and setVisualStyle, the setters here drop what they are given.
  void setAmbientLightColor(const ZaCmEntityColor& c) override { ambient = c.color(); }
  ZaCmEntityColor ambientLightColor() const override { return {}; }
  void setContrast(double) override {}
  double contrast() const override { return 0; }
  void setBrightness(double) override {}
  double brightness() const override { return 0; }
  void setBackground(ZaDbStub*) override {}
  ZaDbStub* background() const override { return nullptr; }
  void setRenderEnvironment(ZaDbStub*) override {}
  ZaDbStub* renderEnvironment() const override { return nullptr; }
  void setRenderSettings(ZaDbStub*) override {}
  ZaDbStub* renderSettings() const override { return nullptr; }
  void setToneOperatorParameters(const ZaGiToneOperatorParameters&) override {}
  void toneOperatorParameters(ZaGiToneOperatorParameters&) const override {}
};

// Catches a view that draws as graphics, leaves the viewport's visual style
// in place, or lights it with the ambient channels unscaled or uncapped.
TEST_F(DgView, ViewSetsTheViewportStyleAndAmbientLight) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgElementPtr header = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
  // The view takes the ambient light from the design file header, so the database must have one
  // registered before attributes are asked for.
  db->dbImpl()->m_designFileHeaderId = db->addZaDgElement(header.get());
  ZaDgViewPtr view = newView();
  db->addZaDgElement(view.get());
  ZaDgDesignFileHeaderPtr settings = db->dbImpl()->getFileHeader(ZaDg::kForWrite);
  settings->setAmbientFlag(false);
  ViewTraits traits;
  // Only bit 1 of the returned flags is checked, so other bits may change freely.
  EXPECT_EQ(view->subSetAttributes(&traits) & 2u, 2u);
  EXPECT_EQ(traits.style, nullptr) << "no display style: no visual style";
  EXPECT_EQ(traits.ambient, 0u) << "ambient light off";

  settings->setAmbientFlag(true);
  settings->setAmbientIntensity({1.0, 0.5, 2.0, 0.8});
  view->subSetAttributes(&traits);
  // Each channel is its intensity times the fourth value times 255: 1.0 * 0.8 * 255 = 204 (0xCC),
  // 0.5 gives 102 (0x66), and 2.0 gives 408, capped at 0xFF. The top byte is the colour method.
  EXPECT_EQ(traits.ambient, 0xC2CC66FFu) << "204, 102 and 408 capped at 255";
  // These traits are not viewport traits. The view has to accept them, set nothing of a viewport
  // and return the same bit.
  GiNeutralTraits plain;
  EXPECT_EQ(view->subSetAttributes(&plain) & 2u, 2u);
}

// Catches a view that asks a mask it does not have, or makes a second mask
// when it already has one.
TEST_F(DgView, LevelVisibilityGoesThroughTheFirstMask) {
  GroupFixture fx({{0, true}});
  ZaDgViewPtr view = ZaDgView::cast(fx.group->rec().views()[0]->elementId().openObject(ZaDg::kForWrite).get());
  ASSERT_FALSE(view.isNull());
  EXPECT_FALSE(view->getLevelIsVisible(5)) << "no mask";
  // The view has no mask yet, so this call creates one. Level 6, which nobody set, must then be
  // visible in it.
  view->setLevelIsVisible(5, false);
  EXPECT_FALSE(view->getLevelIsVisible(5));
  EXPECT_TRUE(view->getLevelIsVisible(6));
  view->setLevelIsVisible(5, true);
  EXPECT_TRUE(view->getLevelIsVisible(5));
  std::size_t children = 0;
  // Counts the children of the view: one mask after two calls means that the second call used the
  // mask made by the first.
  for (ZaDgElementIteratorPtr it = view->createIterator(); !it->done(); it->step()) ++children;
  EXPECT_EQ(children, 1u);
}

// Catches group defaults that differ from the record's.
TEST_F(DgView, NewGroupDefaults) {
  ZaDgViewGroupPtr group = newGroup();
  EXPECT_EQ(group->getViewDisplayOrder(), (std::vector<std::uint8_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(group->getActiveLevelEntryId(), 64u);
  EXPECT_EQ(group->getActiveLineStyleId(), 0x7FFFFFFFu);
  EXPECT_EQ(group->getActiveLineWeight(), 0xFFFFFFFFu);
  EXPECT_EQ(group->getActiveColor(), 0xFFFFFFFFu);
  Bytes b = written(*group);
  // The header and descendant count (40), the group's fields (132) and one linkage of 24 bytes
  // make 196.
  EXPECT_EQ(b.size(), 40u + 132u + 24u) << "the fields and the display-order linkage of no visible view";
  EXPECT_EQ(b[4], 97);
  EXPECT_EQ(le32(b, 44), 64u);
  // An order has to name each of 0 to 7 once. The cases are a missing entry, a number that is too
  // high, a 6 in place of the 7, and a ninth entry.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6, 8}, {0, 1, 2, 3, 4, 5, 6, 6}, {0, 1, 2, 3, 4, 5, 6, 7, 0}};
  for (const auto& order : bad) EXPECT_EQ(group->setViewDisplayOrder(order), eInvalidInput);
  // A refused order must leave the old one whole, so the first entry is still the default 7.
  EXPECT_EQ(group->getViewDisplayOrder()[0], 7);
  EXPECT_EQ(group->setViewDisplayOrder({0, 1, 2, 3, 4, 5, 6, 7}), eOk);
  EXPECT_EQ(group->getViewDisplayOrder()[0], 0);
}

// Catches a display order that is not rebuilt from the linkage as the
// record's rule says, or not written back from the views' visibility.
TEST_F(DgView, DisplayOrderReadsFromAndWritesToItsLinkage) {
  // Views 0 and 2 are visible, 1 and 3 are hidden, and 4 to 7 do not exist in the group. Both
  // directions of the conversion depend on this.
  GroupFixture f({{0, true}, {1, false}, {2, true}, {3, false}});
  CDGViewGroup& rec = f.group->rec();
  // The first byte 0x0B gives a length of 24. The 32-bit 8 at offset 8 is followed by the eight
  // order bytes 3, 1 and six zeros, and four more zeros fill the linkage.
  const std::uint8_t record[] = {0x0B, 0x10, 0x51, 0x57, 0x06, 0x58, 0, 0, 8, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rec.linkages().addItem(record, sizeof record);
  rec.updateLinkageBasedData(CDGViewGroup::kDisplayOrderLinkage, false);
  // The visible views 2 and 0 end up at the back of the order, with the hidden and absent ones
  // before them.
  EXPECT_EQ(rec.getViewDisplayOrder(), (std::vector<std::uint8_t>{1, 3, 4, 5, 6, 7, 2, 0}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(rec.displayOrderBytes(bytes));
  // The list made from the order holds just the two leading bytes; the zeros behind them appear
  // only in the written linkage.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{3, 1}));
  Bytes b = written(*f.group);
  const Bytes expected = {0x0B, 0x10, 0x51, 0x57, 0x06, 0x58, 0, 0, 8, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_GE(b.size(), expected.size());
  // The display-order linkage is the last part of the record, so its 24 bytes are compared from
  // the end.
  EXPECT_EQ(Bytes(b.end() - std::ptrdiff_t(expected.size()), b.end()), expected);
}

// Catches the index a view gets when it joins a group.
TEST_F(DgView, AddingAViewNumbersIt) {
  GroupFixture f({{0, true}, {3, true}});
  ZaDgViewPtr five = newView();
  five->setIndex(5);
  f.group->add(five.get());
  // Index 5 is free in a group with 0 and 3, so the view keeps it.
  EXPECT_EQ(five->getIndex(), 5);
  ZaDgViewPtr next = newView();
  f.group->add(next.get());
  // A new view has index 0, which is taken here. It gets one more than the highest index in use, 5
  // + 1 = 6, and not the lowest free number, 1. In an empty group the 0 is free and stays.
  EXPECT_EQ(next->getIndex(), 6);
  // getAt looks for the index of a view and not for its position: index 3 belongs to the second
  // view, item 1.
  EXPECT_EQ(f.group->getAt(3), ZaDgElementId(f.group->rec().getItem(1, true)));
  EXPECT_TRUE(f.group->getAt(4).isNull());
  ZaDgViewGroupPtr empty = newGroup();
  f.db->addZaDgElement(empty.get());
  ZaDgViewPtr first = newView();
  empty->add(first.get());
  EXPECT_EQ(first->getIndex(), 0);
  EXPECT_THROW(f.group->add(newGroup().get()), ZaError);
}

// Catches a table lookup that minds case, and a table that takes another
// class.
TEST_F(DgView, TablesFindByNameIgnoringCase) {
  GroupFixture f({{0, true}});
  f.group->setName(L"Default");
  ZaDgViewGroupTablePtr groups = zadgViewGroupTable(f.db.get());
  ASSERT_FALSE(groups.isNull());
  groups->add(f.group.get());
  EXPECT_EQ(groups->getAt(L"default"), f.group->elementId());
  EXPECT_TRUE(groups->getAt(L"other").isNull());
  EXPECT_THROW(groups->add(newView().get()), ZaError);
  ZaDgNamedViewTablePtr named = zadgNamedViewTable(f.db.get());
  ZaDgViewPtr view = newView();
  view->setName(L"Plan");
  named->add(view.get());
  EXPECT_EQ(named->getAt(L"PLAN"), view->elementId());
  EXPECT_EQ(zadgViewGroupTable(nullptr), ZaDgViewGroupTablePtr());
}

// Catches a default group for a model with the wrong name, visibility,
// layout or binding, and a group view rebound past its group.
TEST_F(DgView, DefaultGroupsForModels) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgViewGroupTablePtr table = zadgViewGroupTable(db.get());
  // Both rounds use the same database and the same model name, so the two groups end up with equal
  // names and the table must still hold both, as the count of 2 at the end shows.
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D" : "2D");
    ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    model->setName(L"Plan");
    model->setModelIs3dFlag(is3d);
    db->addZaDgElement(model.get());
    ZaDgViewGroupPtr group = ZaDgViewGroup::cast(table->createViewGroupForModel(model.get()).openObject().get());
    ASSERT_FALSE(group.isNull());
    EXPECT_STREQ(group->getName().c_str(), L"Default for Plan");
    std::vector<ZaSmartPtr<ZaDgView>> views = group->rec().views();
    ASSERT_EQ(views.size(), 8u);
    for (std::uint16_t i = 0; i < 8; ++i) {
      EXPECT_EQ(views[i]->getIndex(), i);
      // A 3D model shows the first four of its eight views, a 2D model just the first one.
      EXPECT_EQ(views[i]->getVisibleFlag(), i < (is3d ? 4 : 1)) << i;
      EXPECT_EQ(views[i]->getModelId(), model->elementId());
    }
    EXPECT_EQ(group->getModelId(), model->elementId());
    EXPECT_FALSE(group->isMultiModelGroup());
    ZaDgElementIteratorPtr listed = model->createViewGroupsIterator();
    ASSERT_FALSE(listed->done());
    EXPECT_EQ(listed->item(), group->elementId());
    listed->step();
    EXPECT_TRUE(listed->done()) << "listed once";
    for (const ZaSmartPtr<ZaDgView>& view : views) {
      ZaDgElementIteratorPtr children = view->createIterator();
      ASSERT_FALSE(children->done());
      // The first child of each view has to be the level mask, with levels 1 and 64 visible; 64 is
      // also the active level of a new group.
      ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(children->item().openObject().get());
      ASSERT_FALSE(mask.isNull()) << "each view has a level mask";
      EXPECT_TRUE(mask->rec().getLevelIsVisible(1, true));
      EXPECT_TRUE(mask->rec().getLevelIsVisible(64, true));
    }
    if (is3d) {
      EXPECT_EQ(views[1]->rec().GetViewRect().left, 563);
      EXPECT_EQ(views[1]->rec().GetViewRect().top, 82);
      EXPECT_EQ(views[3]->getViewWindow().x0, 0.5);
      // View 2 looks at the front: the rotation about -X by a right angle.
      const ZaGeMatrix3d& front = views[2]->rec().GetRotation();
      // The rows of the rotation are the view axes in world coordinates. Row 1 is +z, so up on the
      // screen is world z, and row 2 is -y, so the viewer stands on the negative y side.
      EXPECT_NEAR(front[1][2], 1.0, 1e-12);
      EXPECT_NEAR(front[2][1], -1.0, 1e-12);
    }
    // A view inside a group may not change its model by itself, since the group decides for all of
    // its views.
    EXPECT_THROW(views[0]->setModelId(model->elementId()), ZaError) << "the group decides";
  }
  EXPECT_THROW(table->createViewGroupForModel(nullptr), ZaError);
  EXPECT_EQ(table->count(), 2u);
}

// Catches a group or named view left on the list of the model it showed
// before, listed twice, or listed by a model it does not show.
TEST_F(DgView, ModelsListTheGroupsAndNamedViewsThatShowThem) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgModelPtr models[2];
  for (int i = 0; i < 2; ++i) {
    models[i] = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    db->getModelTable()->list()->add(models[i].get());
    // The entry ids are set by hand to 5 and 6, because views name their model by this number and
    // the two models must differ in it.
    zadgModelImpl(models[i].get())->m_entryId = std::uint32_t(5 + i);
  }
  // Walks the iterator to its end, so every call needs a newly created one.
  auto listed = [](const ZaDgElementIteratorPtr& it) {
    std::vector<ZaDgElementId> ids;
    for (; !it->done(); it->step()) ids.push_back(it->item());
    return ids;
  };
  using Ids = std::vector<ZaDgElementId>;
  ZaDgViewGroupTablePtr groups = zadgViewGroupTable(db.get());
  ZaDgViewGroupPtr group =
      ZaDgViewGroup::cast(groups->createViewGroupForModel(models[0].get()).openObject(ZaDg::kForWrite).get());
  // Showing another model must do two things: take the group off the list of the old model and put
  // it on that of the new one.
  group->setModelId(models[1]->elementId());
  EXPECT_EQ(listed(models[0]->createViewGroupsIterator()), Ids{}) << "moved off the old model";
  EXPECT_EQ(listed(models[1]->createViewGroupsIterator()), Ids{group->elementId()});

  ZaDgViewPtr view = newView();
  zadgNamedViewTable(db.get())->add(view.get());
  view->setModelId(models[0]->elementId());
  // The second call sets the model the view already shows and must not list the view again.
  view->setModelId(models[0]->elementId());
  EXPECT_EQ(listed(models[0]->createNamedViewsIterator()), Ids{view->elementId()}) << "listed once";
  view->setModelId(models[1]->elementId());
  EXPECT_EQ(listed(models[0]->createNamedViewsIterator()), Ids{});
  EXPECT_EQ(listed(models[1]->createNamedViewsIterator()), Ids{view->elementId()});
  EXPECT_THROW(zadgModelImpl(models[0].get())->addNamedView(view->elementId()), ZaError) << "another model's view";
  // Passes the id of a named view, which is not on the list of groups; the one group listed there
  // has to stay.
  zadgModelImpl(models[1].get())->deleteViewGroup(view->elementId());
  EXPECT_EQ(listed(models[1]->createViewGroupsIterator()).size(), 1u) << "deleting an absent id changes nothing";
}

// ----- The real-world files -----
/// The text of string linkage 1 of a record.
std::wstring storedName(const Bytes& r) {
  std::size_t at = 2 * std::size_t(le32(r, 12)) + 4;
  while (at + 4 <= r.size()) {
    const std::size_t size = (std::size_t(r[at]) + 1) * 2;
    if (at + size > r.size()) break;
    // A string linkage has the number 0x56D2 at offset 2, the string's own id at 4, the length in
    // bytes at 8 and the text from 12. Linkages shorter than these 12 bytes are passed over.
    if (le16(r, at + 2) == 0x56D2 && size >= 12 && le32(r, at + 4) == 1) {
      // The stored length is limited to what the linkage holds, so the loops below stay inside the
      // record.
      std::size_t length = std::min<std::size_t>(le32(r, at + 8), size - 12);
      const std::uint8_t* p = r.data() + at + 12;
      std::wstring text;
      // The bytes 0xFF, a byte above 0xF0, 1 and 0 announce one byte per character from offset 4.
      // This test has to come first, because such a text also meets the next condition, which
      // reads two bytes per character.
      if (length >= 5 && p[0] == 0xFF && p[1] > 0xF0 && p[2] == 1 && p[3] == 0) {
        for (std::size_t i = 4; i < length; ++i) text.push_back(wchar_t(p[i]));
      } else if (length >= 2 && p[0] == 0xFF && p[1] > 0xF0) {
        // The marker takes two bytes here. Testing i + 1 leaves out an odd byte at the end.
        for (std::size_t i = 2; i + 1 < length; i += 2) text.push_back(wchar_t(p[i] | p[i + 1] << 8));
      } else {
        for (std::size_t i = 0; i < length; ++i) text.push_back(wchar_t(p[i]));
      }
      while (!text.empty() && text.back() == 0) text.pop_back();
      return text;
    }
    at += size;
  }
  return L"";
}

// The fields that the test reads from the record by itself, without the reader under test,
// together with the whole record for the comparison after writing.
struct StoredView {
  std::uint16_t index;
  std::uint32_t flags, flags2;
  std::int32_t modelEntryId;
  double originX, activeDepth;
  std::wstring name;
  Bytes record;
};

struct StoredGroup {
  std::wstring name;
  std::uint32_t activeLevel;
  std::vector<StoredView> views;
  Bytes record;
};

struct StoredViews {
  std::vector<StoredGroup> groups;
  std::vector<StoredView> named;
};

StoredView storedView(const Bytes& r) {
  // The values must stand in the order of the members of StoredView. The entry id is read unsigned
  // and cast, so 0xFFFFFFFF becomes -1 as in the view.
  return {le16(r, kFields + 228), le32(r, kFields + 212), le32(r, kFields + 216),
          std::int32_t(le32(r, kFields + 232)), f64(r, kFields + 108), f64(r, kFields + 196), storedName(r), r};
}

/// The view groups (type 97) of "Dgn^Nm" with the views their counts take,
/// and the views (type 98) that stand alone.
StoredViews storedViews(const DgCfbFile& cfb) {
  StoredViews found;
  // Sorted by number, because the order of the chunks matters: as text "$10" would come before
  // "$2", and the groups would take the wrong records as their views.
  std::map<long, const Bytes*> chunks;
  for (const auto& [path, bytes] : cfb.streams())
    if (path.compare(0, 8, L"Dgn^Nm/$") == 0) chunks[std::wcstol(path.c_str() + 8, nullptr, 10)] = &bytes;
  // Counts the records still owed to the current group. It lives outside the chunk loop, so a
  // group may go on in the next chunk.
  std::size_t inGroup = 0;
  for (const auto& [number, bytes] : chunks) {
    Bytes raw = inflateChunk(*bytes);
    for (const auto& [at, size] : chunkRecords(raw)) {
      Bytes r(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
      // Taken before the count goes down, so the last record of a group still belongs to it.
      const bool component = inGroup > 0;
      if (component) --inGroup;
      if (r[4] == 97 && r[5] == 0 && size >= kFields + 132 && !component) {
        found.groups.push_back({storedName(r), le32(r, 44), {}, r});
        // The word at 36 counts all descendants of the group and not just its views. A child of a
        // view, such as a level mask, uses up one of the count without being stored.
        inGroup = le32(r, 36);
      } else if (r[4] == 98 && r[5] == 0 && size >= kFields + 268) {
        (component && !found.groups.empty() ? found.groups.back().views : found.named).push_back(storedView(r));
      }
    }
  }
  return found;
}

// Totals over all files, raised in expectXAttributeState and printed at the end of the real-world
// test, to show how much of the data took these paths.
std::size_t g_styledViews = 0, g_clippedViews = 0, g_acsViews = 0;

/// The display style number and the forward clip region as the test reads
/// the payloads of the view's XAttributes.
void expectXAttributeState(const ZaDgViewPtr& view) {
  const ZaDgXAttributeSet* set = view->impl()->xAttributeSet();
  bool styled = false, clipped = false, acs = false;
  // A view without attributes has no set, so the null test must come before the length is asked
  // for.
  for (std::uint32_t i = 0; set && i < set->blocks().length(); ++i) {
    const ZaDgXAttributeData& x = set->blocks()[i];
    const Bytes p(x.m_data.getPtr(), x.m_data.getPtr() + x.m_data.length());
    // Only the first full block of each kind is compared, as the view takes the first too. Records
    // with the military grid prefix have another layout and are left out; 124 bytes is the length
    // up to the end of the handle.
    if (x.m_handlerId == 0x57170001u && !acs && p.size() >= 124 && le32(p, 0) != 0x03271957u) {
      acs = true;
      EXPECT_EQ(view->rec().getAcsOrigin().x, f64(p, 12));
      // The 64-bit handle is put together from two halves. The upper one is widened before the
      // shift, as shifting a 32-bit value by 32 is undefined.
      EXPECT_EQ(view->rec().getAcsHandle(), le32(p, 116) | std::uint64_t(le32(p, 120)) << 32);
      // 124 + 40 = 164 bytes or more make the record geographic, and the view then reports type 0
      // whatever is stored.
      EXPECT_EQ(view->rec().getAcsType(), p.size() >= 164 ? 0u : le32(p, 4));
    }
    if (x.m_handlerId == 0x586A0000u && !styled && p.size() >= 4) {
      styled = true;
      EXPECT_EQ(view->getDisplayStyleEntryId(), std::int32_t(le32(p, 0)));
    }
    if (x.m_handlerId == 0x58620000u && !clipped && p.size() >= 36) {
      clipped = true;
      // The flags of a region stand at 4 + 8 * region and its style four bytes later: forward 4,
      // outside 28, and the style of cut at 20 + 4 = 24.
      EXPECT_EQ(view->getForwardVolumeClipSettings().getDisplayFlag(), (le32(p, 4) & 1) != 0);
      EXPECT_EQ(view->getOutsideVolumeClipSettings().getLocateFlag(), (le32(p, 28) & 4) == 0);
      EXPECT_EQ(view->getCutVolumeClipSettings().getDisplayStyleEntryId(), le32(p, 24));
    }
  }
  if (!styled) {
    EXPECT_EQ(view->getDisplayStyleEntryId(), -1);
  }
  EXPECT_EQ(view->getApplyVolumeClipFlag(), clipped);
  g_acsViews += acs;
  g_styledViews += styled;
  g_clippedViews += clipped;
}

void expectView(const ZaDgViewPtr& view, const StoredView& s) {
  // A failed ASSERT leaves only this function, so the caller goes on with the next view.
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(view->getIndex(), s.index);
  EXPECT_EQ(view->rec().data().viewFlags, s.flags);
  EXPECT_EQ(view->rec().data().viewFlags2, s.flags2);
  EXPECT_EQ(view->getModelEntryId(), s.modelEntryId);
  EXPECT_STREQ(view->getName().c_str(), s.name.c_str());
  // With the camera on the origin is worked out again from the camera and may differ by rounding,
  // so the exact comparison is left out.
  if (!view->getUseCameraFlag()) {
    EXPECT_EQ(view->getOrigin().x, s.originX);
  }
  EXPECT_EQ(view->getActiveDepth(), s.activeDepth);
  expectXAttributeState(view);
  Bytes out = written(*view);
  if (view->getUseCameraFlag() && out.size() == s.record.size()) {
    // With the camera on the stored box is rebuilt from the camera: equal
    // up to rounding.
    for (std::size_t at = kFields + 4; at < kFields + 204; at += 8) {
      // The 25 doubles from offset 4 to 204 are compared with a tolerance that grows with the
      // value: an extent of ten million may differ by about 10, a value of 0 by 1e-6.
      EXPECT_NEAR(f64(out, at), f64(s.record, at), 1e-6 * (1.0 + std::fabs(f64(s.record, at)))) << at;
      // Puts the stored number over the rebuilt one, so that the byte comparison below still
      // covers all the rest of the record.
      std::memcpy(out.data() + at, s.record.data() + at, 8);
    }
  }
  EXPECT_EQ(firstDifference(out, s.record), -1) << "written back as stored";
}

// Catches view groups or views the reader loses or misreads, against the
// test's own reading of the stored records.
TEST_F(DgView, RealWorldViewGroupsAndViewsMatchTheStoredRecords) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t loaded = 0, groups = 0, views = 0, named = 0, active = 0, withModel = 0, listedGroups = 0,
              listedNamed = 0;
  for (const std::string& path : files) {
    // Files ending in ".i.dgn" are left out and not counted as loaded.
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    const StoredViews stored = storedViews(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ++loaded;
    ZaDgViewGroupTablePtr table = zadgViewGroupTable(database.get());
    // Has to be an ASSERT, because the loop below uses its counter as an index into the stored
    // groups. It also relies on the table keeping the order of the file.
    ASSERT_EQ(table->count(), stored.groups.size());
    // The totals run over all files; their values before this file allow the number of listings
    // per file to be worked out below.
    const std::size_t groupsBefore = listedGroups, namedBefore = listedNamed;
    std::size_t g = 0;
    for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step(), ++g) {
      ZaDgViewGroupPtr group = ZaDgViewGroup::cast(it->item().openObject().get());
      ASSERT_FALSE(group.isNull());
      const StoredGroup& s = stored.groups[g];
      EXPECT_STREQ(group->getName().c_str(), s.name.c_str());
      EXPECT_EQ(group->getActiveLevelEntryId(), s.activeLevel);
      EXPECT_EQ(firstDifference(written(*group), s.record), -1) << "written back as stored";
      std::vector<ZaSmartPtr<ZaDgView>> read = group->rec().views();
      ASSERT_EQ(read.size(), s.views.size()) << "group " << g;
      for (std::size_t v = 0; v < read.size(); ++v) expectView(read[v], s.views[v]);
      if (!group->getModelId().isNull()) ++withModel;
      // A group may name a model that is not in the model table, so the id is looked up there
      // before it is opened.
      if (database->getModelTable()->has(group->getModelId())) {
        ZaDgModelPtr model = ZaDgModel::cast(group->getModelId().openObject().get());
        EXPECT_TRUE(model->createViewGroupsIterator()->seek(it->item())) << "the group's model lists it, group " << g;
        ++listedGroups;
      }
      views += read.size();
      ++groups;
    }
    ZaDgNamedViewTablePtr namedTable = zadgNamedViewTable(database.get());
    ASSERT_EQ(namedTable->count(), stored.named.size());
    std::size_t v = 0;
    for (ZaDgElementIteratorPtr it = namedTable->createIterator(); !it->done(); it->step(), ++v, ++named) {
      ZaDgViewPtr view = ZaDgView::cast(it->item().openObject().get());
      expectView(view, stored.named[v]);
      ZaDgModelPtr model = ZaDgModel::cast(
          database->getModelTable()->getAt(std::uint32_t(view->getModelEntryId())).openObject().get());
      if (!model.isNull()) {
        EXPECT_TRUE(model->createNamedViewsIterator()->seek(it->item())) << "named view " << v;
        ++listedNamed;
      }
    }
    // Counts what the models list, as the check from the other side: each group and view was found
    // on its own model, so equal totals leave no room for an extra or a doubled entry.
    std::size_t onModels[2] = {0, 0};
    for (ZaDgElementIteratorPtr it = database->getModelTable()->createIterator(); !it->done(); it->step()) {
      ZaDgModelPtr model = ZaDgModel::cast(it->item().openObject().get());
      for (ZaDgElementIteratorPtr l = model->createViewGroupsIterator(); !l->done(); l->step()) ++onModels[0];
      for (ZaDgElementIteratorPtr l = model->createNamedViewsIterator(); !l->done(); l->step()) ++onModels[1];
    }
    EXPECT_EQ(onModels[0], listedGroups - groupsBefore) << "the models list no other group, nor one twice";
    EXPECT_EQ(onModels[1], listedNamed - namedBefore) << "the models list no other named view, nor one twice";
    const ZaDgElementId activeGroup = zadgActiveViewGroupId(database.get());
    // A drawing need not have an active group; if it has one, it must be in the table.
    if (!activeGroup.isNull()) {
      EXPECT_TRUE(table->has(activeGroup));
      ++active;
    }
  }
  std::printf("views: %zu files, %zu view groups (%zu with a model) of %zu views, %zu named views, %zu active groups\n",
              loaded, groups, withModel, views, named, active);
  std::printf("views: %zu with a display style, %zu with clip volume settings, %zu with an ACS\n", g_styledViews,
              g_clippedViews, g_acsViews);
  // These stop the test from passing without having compared anything, as when files load but hold
  // no views. The clip volume and ACS totals are only printed.
  EXPECT_GT(views, 0u);
  EXPECT_GT(listedGroups, 0u);
  EXPECT_GT(listedNamed, 0u);
  EXPECT_GT(active, 0u);
  EXPECT_GT(g_styledViews, 0u);
}
}  // namespace zatest_DgViewTest
