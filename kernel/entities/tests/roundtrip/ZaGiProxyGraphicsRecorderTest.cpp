// The proxy graphics recorder: what it records plays back into the same
// calls, for the versions whose records differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "gi/clip/GiClipBoundary.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiTextStyle.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"
#include "dwgio/proxy/ZaGiProxyGraphicsTransformer.h"
#include "runtime/gi/GiImageBGRA32.h"

namespace zatest_ZaGiProxyGraphicsRecorderTest {

// The member is built before the constructor body and destroyed after the destructor body, so the
// graphics module starts and stops while the base runtime is alive.
struct GiRuntime {
  ScopedRxRuntime runtime;
  GiRuntime() { zagiInitialize(); }
  ~GiRuntime() { zagiUninitialize(); }
};

/// One of every primitive the recorder writes, with trait changes between.
void drawSample(ZaGiWorldDraw& wd) {
  // Sixteen geometry and clip calls are made here, and the tests below rely on that number and on
  // the six trait records, so a call added or removed here changes both counts.
  ZaGiWorldGeometry& g = wd.geometry();
  ZaGiSubEntityTraits& t = wd.subEntityTraits();
  const ZaGePoint3d pts[3] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 3, 0)};
  const ZaGeVector3d z(0, 0, 1);
  g.circle(ZaGePoint3d(1, 2, 0), 3.0, z);
  t.setColor(1);
  g.circle(pts[0], pts[1], pts[2]);
  g.circularArc(ZaGePoint3d(0, 0, 0), 2.0, z, ZaGeVector3d(1, 0, 0), 1.5, kZaGiArcSimple);
  t.setTrueColor(ZaCmEntityColor(10, 20, 30));
  g.circularArc(pts[0], pts[2], pts[1], kZaGiArcChord);
  g.polyline(3, pts, nullptr, -1);
  g.polyline(2, pts, &z, -1);
  t.setLineWeight(ZaDb::LineWeight(35));
  t.setLineTypeScale(2.0);
  g.polygon(3, pts);
  g.text(ZaGePoint3d(5, 5, 0), z, ZaGeVector3d(1, 0, 0), 2.5, 1.0, 0.0, ZaString(L"abc"));
  // An empty string still has to give a record of its own; it is one of the sixteen.
  g.text(ZaGePoint3d(6, 6, 0), z, ZaGeVector3d(1, 0, 0), 1.0, 1.0, 0.0, ZaString(L""));
  t.setThickness(1.5);
  g.xline(pts[0], pts[1]);
  g.ray(pts[1], pts[2]);
  // The list is a vertex count followed by that many indices into `pts`, so one triangle takes
  // four entries, the length passed to the shell.
  const std::int32_t faceList[] = {3, 0, 1, 2};
  g.shell(3, pts, 4, faceList, nullptr, nullptr, nullptr);
  const ZaGePoint3d grid[4] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 1, 0), ZaGePoint3d(1, 1, 0)};
  g.mesh(2, 2, grid, nullptr, nullptr, nullptr);
  ZaGiTextStyle style;
  g.text(ZaGePoint3d(7, 7, 0), z, ZaGeVector3d(1, 0, 0), L"styled", -1, false, &style);
  ZaGiClipBoundary clip;
  clip.m_Points.append(ZaGePoint2d(0, 0));
  clip.m_Points.append(ZaGePoint2d(2, 2));
  // Push and pop are recorded separately, so the pair adds two to the count.
  g.pushClipBoundary(&clip);
  g.popClipBoundary();
}

// Draws straight into the recorder with no byte stream between, which gives the baseline that
// replayed logs are held against.
std::vector<std::string> directLog() {
  GiDrawRecorder rec;
  drawSample(rec.worldDraw());
  return rec.geometryLines();
}

// Records the sample with the saver as the draw target, then plays the bytes into a fresh
// recorder. The record count goes out through `records`, which must not be null.
std::vector<std::string> replayedLog(ZaDb::DwgVersion version, std::uint32_t* records) {
  ZaStaticRxObject<ZaGrDataSaver> saver;
  saver.init(nullptr, version);
  drawSample(saver);
  *records = saver.numObjects();
  // The player gets a bare pointer and a size, so the bytes are held in a local that lives as long
  // as it does.
  const std::vector<std::uint8_t> bytes = saver.stream();
  GiDrawRecorder rec;
  GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
  player.worldDraw(&rec.worldDraw());
  EXPECT_FALSE(player.damaged());
  return rec.geometryLines();
}

}  // namespace zatest_ZaGiProxyGraphicsRecorderTest
namespace zatest_ZaGiProxyGraphicsRecorderTest {

TEST(ZaGiProxyGraphicsRecorder, RecordedPrimitivesReplayToTheSameCalls) {
  GiRuntime rt;
  const std::vector<std::string> expected = directLog();
  // Checked first, so that a primitive missing from the direct log cannot pass by being missing
  // from the replay as well.
  ASSERT_EQ(expected.size(), 16u);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::uint32_t records = 0;
    EXPECT_EQ(replayedLog(version, &records), expected);
    // 16 geometry and clip records; colour index 1; index and true colour
    // of the RGB colour; lineweight, linetype scale and thickness.
    EXPECT_EQ(records, 16u + 1u + 2u + 3u);
  }
}

// Looks at the raw bytes instead of replaying them, since a replay would not show which opcode was
// chosen.
TEST(ZaGiProxyGraphicsRecorder, VersionDecidesPolylineNormalAndTextEncoding) {
  GiRuntime rt;
  struct Row {
    ZaDb::DwgVersion version;
    std::int32_t polylineOpcode;
    std::int32_t textOpcode;
    std::int32_t textSize;  // 108 + the string's bytes rounded down to 4
  };
  // The four characters of "abcd" take 4 bytes in the first two versions, 108 + 4 = 112, and two
  // bytes each in the last, 108 + 8 = 116.
  const Row rows[] = {{ZaDb::kDHL_1014, 6, 10, 112}, {ZaDb::kDHL_1015, 32, 10, 112}, {ZaDb::kDHL_1021, 32, 36, 116}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    ZaStaticRxObject<ZaGrDataSaver> saver;
    saver.init(nullptr, row.version);
    const ZaGePoint3d pts[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
    const ZaGeVector3d z(0, 0, 1);
    saver.polyline(2, pts, &z, -1);
    saver.text(pts[0], z, ZaGeVector3d(1, 0, 0), 1.0, 1.0, 0.0, ZaString(L"abcd"));
    const std::vector<std::uint8_t> b = saver.stream();
    // Puts four bytes together lowest first, whatever the byte order of the machine.
    auto i32 = [&](std::size_t at) { return std::int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    // The stream opens with its total size, this header included, and then the number of records.
    EXPECT_EQ(i32(0), std::int32_t(b.size()));
    EXPECT_EQ(i32(4), 2);
    EXPECT_EQ(i32(12), row.polylineOpcode);
    // Each record starts with its size, which counts the size and opcode fields too, so adding the
    // first record's size to its start at 8 gives the start of the text record.
    const std::size_t text = 8 + std::size_t(i32(8));
    EXPECT_EQ(i32(text + 4), row.textOpcode);
    EXPECT_EQ(i32(text), row.textSize);
  }
}


// Cuts each line at the " {" that opens its traits; a line without one is kept whole, as `substr`
// takes npos as the full length.
std::vector<std::string> shapesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(l.substr(0, l.find(" {")));
  return out;
}

TEST(ZaGiProxyGraphicsRecorder, EntityGraphicsAndDrawnGraphicsRoundTrip) {
  DxfEntityRuntime entities;
  GiRuntime gi;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(5, 6, 0)), kZaRxObjAttach);
  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::createObject();
  circle->setCenter(ZaGePoint3d(3, 3, 0));
  circle->setRadius(2.0);
  for (const ZaDbEntity* entity : {static_cast<const ZaDbEntity*>(line.get()), static_cast<const ZaDbEntity*>(circle.get())}) {
    GiDrawRecorder direct;
    direct.drawTop(entity);
    // Starts with junk in the buffer: the call must replace what is there, because bytes left in
    // front would be read as the stream's header.
    std::vector<std::uint8_t> data(3, 0xEE);
    zadbCreateGrData(entity, data, ZaDb::kDHL_1032);
    GiDrawRecorder replayed;
    GrDataDrawer(data.data(), data.size(), nullptr).worldDraw(&replayed.worldDraw());
    EXPECT_EQ(shapesOf(replayed.geometryLines()), shapesOf(direct.geometryLines()));
    // Two empty logs would compare equal, so this makes sure something was drawn.
    EXPECT_FALSE(replayed.geometryLines().empty());
  }

  ZaSmartPtr<ZaGiWorldDraw> wd = zadbBeginProxyGraphics(nullptr);
  std::vector<std::uint8_t> empty;
  // Ending before anything is drawn gives the bare header, size 8 and count 0. The same recorder
  // then goes on to take the sample, so ending does not close it, and ending twice gives equal
  // bytes.
  zadbEndProxyGraphics(wd.get(), empty);
  EXPECT_EQ(empty, (std::vector<std::uint8_t>{8, 0, 0, 0, 0, 0, 0, 0}));
  drawSample(*wd);
  std::vector<std::uint8_t> data, again;
  zadbEndProxyGraphics(wd.get(), data);
  zadbEndProxyGraphics(wd.get(), again);
  EXPECT_EQ(data, again);
  GiDrawRecorder replayed;
  GrDataDrawer(data.data(), data.size(), nullptr).worldDraw(&replayed.worldDraw());
  // Whole lines are compared here, traits included, unlike the entity check above.
  EXPECT_EQ(replayed.geometryLines(), directLog());
}

/// A 2 x 1 picture at (1,2,0), 2 wide and 1 high, transparency mode 1,
/// recorded by `saver`.
std::vector<std::uint8_t> recordImage(ZaGrDataSaver& saver) {
  ZaGiPixelBGRA32 pixels[2] = {ZaGiPixelBGRA32(1, 2, 3, 4), ZaGiPixelBGRA32(5, 6, 7, 8)};
  const ZaGiImageBGRA32 img(2, 1, pixels);
  // The saver is initialised here, so callers pass one they have only constructed.
  saver.init(nullptr, ZaDb::kDHL_1032);
  saver.image(img, ZaGePoint3d(1, 2, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 1, 0), 1);
  return saver.stream();
}

TEST(ZaGiProxyGraphicsRecorder, ImagesPlayAsTheRegenerationTypeWants) {
  GiRuntime rt;
  ZaStaticRxObject<ZaGrDataSaver> saver;
  const std::vector<std::uint8_t> bytes = recordImage(saver);
  ASSERT_EQ(bytes.size(), 8u + 100u);  // 8 + 8 + 4 x 2 pixels + 76
  // The 108 bytes less the 8 of the stream header leave 100 for the record; reading one byte is
  // enough as the value is below 256.
  EXPECT_EQ(bytes[8], 100);
  EXPECT_EQ(bytes[12], ZaGiProxyGraphics::kBgra32Image);
  // Pixel (1,2,3,4) is stored as 3,2,1,4: the constructor takes red first, the stream holds blue
  // first.
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 24, bytes.begin() + 32)),
            (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));  // blue, green, red, alpha

  // Recording what the player hands on gives the same bytes again.
  ZaStaticRxObject<ZaGrDataSaver> again;
  // The same version as in `recordImage`, as the bytes written can depend on it.
  again.init(nullptr, ZaDb::kDHL_1032);
  GrDataDrawer(bytes.data(), bytes.size(), nullptr).worldDraw(&again);
  EXPECT_EQ(again.stream(), bytes);

  const struct {
    ZaGiRegenType regen;
    const char* line;
  } rows[] = {
      {kZaGiStandardDisplay, "rasterImageDc (1,2,0) u=(1,0,0) v=(0,1,0) 2x1 transparent"},
      {kZaGiForExtents, "polyline (1,2,0) (3,2,0) (3,3,0) (1,3,0)"},
      {kZaGiSaveWorldDrawForProxy, "image (1,2,0)"},
  };
  // The recorded vectors span the whole picture, while the display call gets them per pixel: u is
  // (2,0,0) over 2 pixels, (1,0,0). For extents only the outline is drawn, from (1,2,0) to
  // (3,3,0).
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    GiDrawRecorder rec;
    // Set before playing, because it decides which call the player makes for the image.
    rec.regenType = row.regen;
    GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
    player.worldDraw(&rec.worldDraw());
    EXPECT_FALSE(player.damaged());
    EXPECT_EQ(shapesOf(rec.geometryLines()), std::vector<std::string>{row.line});
  }

  // The transforming recorder moves the placement with its matrix.
  ZaStaticRxObject<ZaGrDataTransformer> moved(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)));
  const std::vector<std::uint8_t> movedBytes = recordImage(moved);
  GiDrawRecorder rec;
  GrDataDrawer(movedBytes.data(), movedBytes.size(), nullptr).worldDraw(&rec.worldDraw());
  // Only the origin moves, x from 1 to 1 + 10 = 11; a translation leaves the u and v directions
  // alone.
  EXPECT_EQ(shapesOf(rec.geometryLines()),
            std::vector<std::string>{"rasterImageDc (11,2,0) u=(1,0,0) v=(0,1,0) 2x1 transparent"});
}

}  // namespace zatest_ZaGiProxyGraphicsRecorderTest
