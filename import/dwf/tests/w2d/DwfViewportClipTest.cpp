// Viewports of 2D streams: the decoder hands the outline of the current
// viewport with every shape, and chains, areas and boxes are cut to it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dwf/w2d/DwfViewportClip.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfViewportClipTest {

using namespace KV_DWF_IMPORT;

/// The outline each polyline of a stream was drawn in, as its box, or
/// "none".
class OutlineRecorder : public W2dSink {
 public:
  void polyline(const std::vector<W2dPoint>&, const W2dRendition& s) override {
    if (!s.viewport) return outlines.push_back("none");
    W2dBox box;
    for (const auto& c : *s.viewport)
      for (const W2dPoint& p : c) box.add(p);
    outlines.push_back(std::to_string(int(box.x0)) + "," + std::to_string(int(box.y0)) + " " +
                       std::to_string(int(box.x1)) + "," + std::to_string(int(box.y1)));
  }
  void polygon(const std::vector<std::vector<W2dPoint>>&, const W2dRendition&) override {}
  void triangles(const std::vector<W2dPoint>&, const W2dRendition&) override {}
  void ellipse(const W2dPoint&, double, double, double, double, double, const W2dRendition&) override {}
  void text(const W2dPoint&, const std::wstring&, const W2dRendition&) override {}
  std::vector<std::string> outlines;
};

// Catches a viewport whose contour is drawn instead of kept, nested units
// that end the opcode early, and a cleared viewport that still clips.
TEST(DwfViewportClip, TheStreamsViewportReachesItsShapes) {
  const std::string s =
      "(W2D V06.00)L 1,1 2,2\r\n(Viewport '' \r\n (Contour 1 4 0,0 10,0 10,10 0,10) \r\n (Units 'feet' \r\n"
      " ((2 0 0 0)\r\n (0 2 0 0)\r\n (0 0 1 0)\r\n (5 6 0 1))))L 3,3 4,4\r\n(Viewport 'b' )L 5,5 6,6(EndOfDWF)";
  OutlineRecorder r;
  decodeW2d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
  EXPECT_EQ(r.outlines, (std::vector<std::string>{"none", "0,0 10,10", "none"}));
}

/// Whose outline the stream's one polyline was cut to.
class EdgeCounter : public OutlineRecorder {
 public:
  void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
    OutlineRecorder::polyline(p, s);
    for (const auto& c : *s.viewport) edges += c.size();
  }
  std::size_t edges = 0;
};

// Catches an outline of many edges kept whole: every cut piece is tested
// against each of them; past 64 the outline's box clips instead.
TEST(DwfViewportClip, OutlinesOfManyEdgesClipByTheirBox) {
  // A square whose left side is 67 short edges.
  std::string contour = " 0,0 100,0 100,100 0,100";
  for (int y = 99; y > 33; --y) contour += " 0," + std::to_string(y);
  const std::string s = "(W2D V06.00)(Viewport '' (Contour 1 70" + contour + "))L 1,1 2,2(EndOfDWF)";
  EdgeCounter r;
  decodeW2d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
  EXPECT_EQ(r.edges, 4u);
  EXPECT_EQ(r.outlines, (std::vector<std::string>{"0,0 100,100"}));
}

std::string text(const std::vector<std::vector<W2dPoint>>& pieces) {
  std::string out;
  for (const auto& piece : pieces) {
    out += out.empty() ? "" : " | ";
    for (const W2dPoint& p : piece) out += std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + " ";
  }
  return out;
}

const W2dContours kSquare = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
// A square with a square hole (even-odd).
const W2dContours kFrame = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}};

// Catches pieces that keep their outside part, a chain that leaves and
// comes back as one piece, and the hole of an outline taken as inside.
TEST(DwfViewportClip, ChainsKeepTheirPiecesInside) {
  const struct {
    const char* what;
    const W2dContours* outline;
    std::vector<W2dPoint> chain;
    std::string pieces;
  } cases[] = {
      {"wholly inside", &kSquare, {{1, 1}, {9, 9}}, "1,1 9,9 "},
      {"wholly outside", &kSquare, {{20, 20}, {30, 20}}, ""},
      {"leaving", &kSquare, {{5, 5}, {20, 5}}, "5,5 10,5 "},
      {"across", &kSquare, {{-5, 5}, {15, 5}}, "0,5 10,5 "},
      {"out and back in", &kSquare, {{5, 5}, {15, 5}, {15, 8}, {5, 8}}, "5,5 10,5  | 10,8 5,8 "},
      {"through the hole", &kFrame, {{1, 5}, {9, 5}}, "1,5 3,5  | 7,5 9,5 "},
      {"a corner kept", &kSquare, {{5, 5}, {5, 15}, {-5, 15}}, "5,5 5,10 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text(dwfClipChain(c.chain, *c.outline)), c.pieces);
  }
}

double area(const W2dContours& contours) {
  double sum = 0;
  for (const auto& c : contours) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const W2dPoint& p = c[i];
      const W2dPoint& q = c[(i + 1) % c.size()];
      a += p.x * q.y - q.x * p.y;
    }
    sum += std::fabs(a) / 2;
  }
  return sum;
}

// Catches an area clipped to its box instead of the outline, and boxes
// judged by their corners alone (an outline inside a box crosses it).
TEST(DwfViewportClip, AreasAndBoxesAgainstTheOutline) {
  // A 10 x 4 band over the square's right edge: half of it stays.
  EXPECT_NEAR(area(dwfClipArea({{{5, 3}, {15, 3}, {15, 7}, {5, 7}}}, kSquare)), 20.0, 1e-9);
  // The frame's hole takes 16 of the square's 100.
  const W2dContours inFrame = dwfClipArea(kSquare, kFrame);
  ASSERT_EQ(inFrame.size(), 2u);
  EXPECT_NEAR(std::fabs(area({inFrame[0]}) - area({inFrame[1]})), 84.0, 1e-9);
  const struct {
    const char* what;
    W2dBox box;
    DwfClipCase expected;
  } cases[] = {
      {"inside", {1, 1, 2, 2}, DwfClipCase::kInside},
      {"beside", {11, 1, 12, 2}, DwfClipCase::kOutside},
      {"over an edge", {9, 1, 12, 2}, DwfClipCase::kCrossing},
      {"around the outline", {-1, -1, 11, 11}, DwfClipCase::kCrossing},
      {"in the hole", {4, 4, 6, 6}, DwfClipCase::kOutside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dwfClassifyBox(c.box, c.what == std::string("in the hole") ? kFrame : kSquare), c.expected);
  }
}

}  // namespace zatest_DwfViewportClipTest
