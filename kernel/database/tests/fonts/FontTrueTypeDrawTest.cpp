// Drawing TrueType characters: what reaches a conveyor or a draw context
// for each flag, the score lines and the tracked advance.
#include "fonts/FontTrueTypeSupport.h"

namespace zatest_FontTrueTypeDrawTest {

// DejaVu Sans, from fontTools: scale 1596 / 2384, average width 1038,
// Windows descent 483 and ascent 1901, "A" top 1493, "H" advance 1540.
constexpr double kScale = 1596.0 / 2384.0;
constexpr double kAverage = 1038 * kScale;
constexpr double kBelow = -483 * kScale;
constexpr double kAscent = 1901 * kScale;
constexpr double kAbove = 1493 * kScale;
constexpr double kAdvanceH = 1540 * kScale;

std::string line(double x0, double y0, double x1, double y1) {
  const ZaGePoint3d p[2] = {{x0, y0, 0}, {x1, y1, 0}};
  return "polyline " + pts(p, 2);
}

ZaTextProperties propsWith(std::uint16_t flags, double tracking = 1.0, std::uint16_t quality = 50) {
  ZaTextProperties props;
  props.m_flags = flags;
  props.m_trackingPercent = tracking;
  props.m_textQuality = quality;
  return props;
}

// Catches control characters drawn or advanced.
TEST(FontTrueTypeDraw, ControlCharactersDrawNothing) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  ASSERT_TRUE(font);
  ShellConveyor out;
  for (wchar_t ch : {L'\t', L'\n'}) {
    ZaGePoint2d advance(7, 8);
    auto props = propsWith(ZaTextProperties::kUnderline);
    EXPECT_EQ(font->drawCharacter(ch, advance, static_cast<ZaGiConveyorGeometry*>(&out), props), eOk);
    EXPECT_TRUE(advance.isEqualTo(ZaGePoint2d(7, 8)));
  }
  EXPECT_TRUE(out.log.empty());
}

// Catches tracking or score lines measured wrongly: tracking 1.5 adds half
// the average width; the conveyor's lines run to the tracked advance at
// below, ascent and half the capital, the draw context's to the untracked one.
TEST(FontTrueTypeDraw, TrackingAndScoreLines) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  ASSERT_TRUE(font);
  const std::uint16_t all = ZaTextProperties::kUnderline | ZaTextProperties::kOverline | ZaTextProperties::kStrikethrough;
  auto props = propsWith(all | ZaTextProperties::kZeroNormals, 1.5);
  ShellConveyor out;
  ZaGePoint2d advance;
  ASSERT_EQ(font->drawCharacter(L'H', advance, static_cast<ZaGiConveyorGeometry*>(&out), props), eOk);
  const double tracked = kAdvanceH + 0.5 * kAverage;
  EXPECT_NEAR(advance.x, tracked, 1e-9);
  ASSERT_EQ(out.log.size(), 4u);
  EXPECT_EQ(out.log[0], "shell");
  EXPECT_EQ(out.log[1], line(0, kBelow, tracked, kBelow));
  EXPECT_EQ(out.log[2], line(0, kAscent, tracked, kAscent));
  EXPECT_EQ(out.log[3], line(0, kAbove / 2, tracked, kAbove / 2));
  RecordingDraw draw(kZaGiStandardDisplay);
  auto under = propsWith(ZaTextProperties::kUnderline, 1.5);
  ASSERT_EQ(font->drawCharacter(L'H', advance, static_cast<ZaGiCommonDraw*>(&draw), under), eOk);
  EXPECT_NEAR(advance.x, tracked, 1e-9);
  ASSERT_EQ(draw.geometry.log.size(), 2u);  // the outline of "H", then the underline
  EXPECT_EQ(draw.geometry.log[1], line(0, kBelow, kAdvanceH, kBelow));
  ZaGePoint3d over[2], underline[2];
  font->getScore(L'H', advance, over, underline, under);
  EXPECT_NEAR(advance.x, tracked, 1e-9);
  EXPECT_EQ(pts(underline, 2), pts(std::vector<ZaGePoint3d>{{0, kBelow, 0}, {tracked, kBelow, 0}}.data(), 2));
  EXPECT_EQ(pts(over, 2), pts(std::vector<ZaGePoint3d>{{0, kAscent, 0}, {tracked, kAscent, 0}}.data(), 2));
}

// Catches the wrong primitive for a flag combination: faces with +Z
// normals, the triangle cache with edge visibilities, the bare face list
// without normals; synthetic bold adds the outline after the fill.
TEST(FontTrueTypeDraw, FilledGlyphForEachFlag) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  auto bold = rt.open(kDejaVuSans, L"", true);
  ASSERT_TRUE(font && bold);
  const struct {
    std::uint16_t flags;
    bool boldFont;
    std::vector<std::string> log;
    bool normals, edges, triangles;
  } cases[] = {
      {0, false, {"shell"}, true, false, false},
      {ZaTextProperties::kTtfTriangleCache, false, {"shell"}, false, true, true},
      {ZaTextProperties::kZeroNormals, false, {"shell"}, false, false, false},
      {ZaTextProperties::kZeroNormals | ZaTextProperties::kTtfTriangleCache, false, {"shell"}, false, true, true},
      {0, true, {"shell", "polyline", "polyline"}, true, false, false},
  };
  for (const auto& c : cases) {
    ShellConveyor out;
    ZaGePoint2d advance;
    auto props = propsWith(c.flags);
    (c.boldFont ? bold : font)->drawCharacter(L'O', advance, static_cast<ZaGiConveyorGeometry*>(&out), props);
    std::vector<std::string> kinds;
    for (const std::string& s : out.log) kinds.push_back(s.substr(0, s.find(' ')));
    EXPECT_EQ(kinds, c.log) << c.flags;
    ASSERT_FALSE(out.shells.empty());
    const auto& shell = out.shells[0];
    EXPECT_EQ(shell.normals, c.normals) << c.flags;
    EXPECT_EQ(!shell.edges.empty(), c.edges) << c.flags;
    EXPECT_EQ(shell.faces.at(0) == 3, c.triangles) << c.flags;
    if (!c.triangles) {
      EXPECT_LT(shell.faces.at(std::size_t(shell.faces.at(0)) + 1), 0) << "one face with a hole";
    }
  }
}

// Catches geometry in an extents pass that asked for the advance only, and
// a missing extents line otherwise.
TEST(FontTrueTypeDraw, ExtentsPass) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  ASSERT_TRUE(font);
  RecordingDraw draw(kZaGiForExtents);
  ZaGePoint2d advance;
  auto boundary = propsWith(ZaTextProperties::kBoundaryOnly);
  EXPECT_EQ(font->drawCharacter(L'H', advance, static_cast<ZaGiCommonDraw*>(&draw), boundary), eOk);
  EXPECT_TRUE(draw.geometry.log.empty());
  EXPECT_NEAR(advance.x, kAdvanceH, 1e-9);
  auto plain = propsWith(0);
  font->drawCharacter(L'H', advance, static_cast<ZaGiCommonDraw*>(&draw), plain);
  ASSERT_EQ(draw.geometry.log.size(), 1u);
  EXPECT_EQ(draw.geometry.log[0], line(201 * kScale, 0, 1339 * kScale, kAbove));  // the box of "H" (fontTools)
}

}  // namespace zatest_FontTrueTypeDrawTest
