// Wide polylines turned into pieces: bodies, caps and corner pieces with
// the coordinates the rules give, recorded by a test client.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "raster/ExExtendedLineWeightStyleClient.h"

namespace zatest_ExExtendedLineWeightStyleClientTest {
/// One emitted piece: "P" with its corners, or "C" with centre and radius.
struct Piece {
  char kind;
  std::vector<ZaGePoint3d> points;
  std::vector<std::uint32_t> indices;
  double radius = 0.0;
};

class Recorder : public ZaExExtendedLineWeightStyleClient {
 public:
  std::vector<Piece> pieces;
  int refuseAt = -1;
  Recorder(double half, ZaPs::LineEndStyle end, ZaPs::LineJoinStyle join) {
    m_halfLineweight = half, m_lineweight = 2 * half, m_endStyle = end, m_joinStyle = join;
  }
  bool elsPolygonOut(const ZaGePoint3d* points, std::uint32_t n) override {
    pieces.push_back({'P', std::vector<ZaGePoint3d>(points, points + n),
                      std::vector<std::uint32_t>(m_outIndices, m_outIndices + n)});
    return int(pieces.size()) != refuseAt;
  }
  bool elsCircleOut(const ZaGePoint3d& centre, const ZaGeVector3d&, double radius) override {
    pieces.push_back({'C', {centre}, {m_outIndices[0]}, radius});
    return int(pieces.size()) != refuseAt;
  }
  std::string kinds() const {
    std::string k;
    for (const Piece& p : pieces) k += p.kind;
    return k;
  }
};

std::vector<ZaGePoint3d> pts(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<ZaGePoint3d> out;
  for (auto [x, y] : xy) out.emplace_back(x, y, 0.0);
  return out;
}
void expectPoints(const Piece& piece, std::initializer_list<std::pair<double, double>> xy) {
  ASSERT_EQ(piece.points.size(), xy.size());
  std::size_t i = 0;
  for (auto [x, y] : xy) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(piece.points[i].x, x, 1e-9);
    EXPECT_NEAR(piece.points[i].y, y, 1e-9);
    ++i;
  }
}
}  // namespace zatest_ExExtendedLineWeightStyleClientTest
namespace zatest_ExExtendedLineWeightStyleClientTest {

// Catches a body off-centre or of the wrong width, caps not beyond the
// ends, discs in the wrong order: two points with each end style.
TEST(ExtendedLineweight, EndsOfOneSegment) {
  const auto line = pts({{0, 0}, {10, 0}});
  Recorder butt(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(butt.process(line.data(), 2));
  ASSERT_EQ(butt.kinds(), "P");
  expectPoints(butt.pieces[0], {{0, 1}, {10, 1}, {10, -1}, {0, -1}});
  EXPECT_EQ(butt.pieces[0].indices, (std::vector<std::uint32_t>{0, 1, 1, 0}));
  Recorder square(1, ZaPs::kLesSquare, ZaPs::kLjsMiter);
  ASSERT_TRUE(square.process(line.data(), 2));
  ASSERT_EQ(square.kinds(), "PPP");
  expectPoints(square.pieces[0], {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}});
  expectPoints(square.pieces[2], {{11, 1}, {10, 1}, {10, -1}, {11, -1}});
  Recorder round(1, ZaPs::kLesRound, ZaPs::kLjsMiter);
  ASSERT_TRUE(round.process(line.data(), 2));
  ASSERT_EQ(round.kinds(), "CPC");
  EXPECT_EQ(round.pieces[2].indices[0], 1u);
  EXPECT_EQ(round.pieces[2].radius, 1.0);
  Recorder diamond(1, ZaPs::kLesDiamond, ZaPs::kLjsMiter);
  ASSERT_TRUE(diamond.process(line.data(), 2));
  expectPoints(diamond.pieces[0], {{-1, 0}, {0, -1}, {0, 1}});
  Recorder other(1, ZaPs::LineEndStyle(7), ZaPs::kLjsMiter);
  ASSERT_TRUE(other.process(line.data(), 2));
  EXPECT_EQ(other.kinds(), "P");
}

// Catches the corner on the inner side, a miter tip at the wrong distance,
// a join for collinear segments: the Part's right angle (tip at h sqrt 2),
// a bevel, and a straight run without a corner piece.
TEST(ExtendedLineweight, Joins) {
  const auto corner = pts({{0, 0}, {10, 0}, {10, 10}});
  Recorder miter(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(miter.process(corner.data(), 3));
  ASSERT_EQ(miter.kinds(), "PPP");
  expectPoints(miter.pieces[1], {{10, 0}, {10, -1}, {11, -1}, {11, 0}});
  EXPECT_EQ(miter.pieces[1].indices, (std::vector<std::uint32_t>{1, 1, 1, 1}));
  Recorder bevel(1, ZaPs::kLesButt, ZaPs::kLjsBevel);
  ASSERT_TRUE(bevel.process(corner.data(), 3));
  expectPoints(bevel.pieces[1], {{10, 0}, {10, -1}, {11, 0}});
  Recorder diamond(1, ZaPs::kLesButt, ZaPs::kLjsDiamond);
  ASSERT_TRUE(diamond.process(corner.data(), 3));
  const double r = std::sqrt(0.5);
  expectPoints(diamond.pieces[1], {{10, 0}, {10, -1}, {10 + r, -r}, {11, 0}});
  const auto right = pts({{0, 0}, {10, 0}, {10, -10}});  // a right turn: outer side on the left
  Recorder turn(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(turn.process(right.data(), 3));
  expectPoints(turn.pieces[1], {{10, 0}, {10, 1}, {11, 1}, {11, 0}});
  const auto straight = pts({{0, 0}, {5, 0}, {10, 0}});
  Recorder line(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(line.process(straight.data(), 3));
  EXPECT_EQ(line.kinds(), "PP");
  Recorder roundJoin(1, ZaPs::kLesButt, ZaPs::kLjsRound);
  ASSERT_TRUE(roundJoin.process(corner.data(), 3));
  ASSERT_EQ(roundJoin.kinds(), "PCP");
  EXPECT_EQ(roundJoin.pieces[1].indices[0], 1u);
}

// Catches a closed outline capped, its first corner missing or built from
// the wrong segment, repeated points drawn, a near reversal's tip limited,
// and a refused piece not stopping the walk.
TEST(ExtendedLineweight, ClosedRepeatedAndRefused) {
  const auto square = pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  Recorder closed(1, ZaPs::kLesSquare, ZaPs::kLjsBevel);
  ASSERT_TRUE(closed.process(square.data(), 5));
  ASSERT_EQ(closed.kinds(), "PPPPPPPP");
  expectPoints(closed.pieces[0], {{0, 0}, {-1, 0}, {0, -1}});  // at P[0], from the last segment
  const auto triangle = pts({{0, 0}, {10, 0}, {0, 0}});  // three points: open, with caps
  Recorder open(1, ZaPs::kLesRound, ZaPs::LineJoinStyle(9));
  ASSERT_TRUE(open.process(triangle.data(), 3));
  EXPECT_EQ(open.kinds(), "CPPC");
  const auto repeated = pts({{0, 0}, {10, 0}, {10, 0}, {10, 10}});
  Recorder skip(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(skip.process(repeated.data(), 4));
  ASSERT_EQ(skip.kinds(), "PPP");
  expectPoints(skip.pieces[1], {{10, 0}, {10, -1}, {11, -1}, {11, 0}});
  const auto reversal = pts({{0, 0}, {10, 0}, {0, 0.001}});
  Recorder sharp(1, ZaPs::kLesButt, ZaPs::kLjsMiter);
  ASSERT_TRUE(sharp.process(reversal.data(), 3));
  EXPECT_GT(sharp.pieces[1].points[2].distanceTo(ZaGePoint3d(10, 0, 0)), 1000.0);
  Recorder refused(1, ZaPs::kLesRound, ZaPs::kLjsMiter);
  refused.refuseAt = 2;
  EXPECT_FALSE(refused.process(square.data() + 1, 3));
  EXPECT_EQ(refused.kinds(), "CP");
  EXPECT_FALSE(refused.process(nullptr, 3));
  EXPECT_FALSE(refused.process(square.data(), 1));
}

}  // namespace zatest_ExExtendedLineWeightStyleClientTest
