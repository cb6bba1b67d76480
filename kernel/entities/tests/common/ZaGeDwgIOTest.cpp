// DWG records of geometry objects: round trips by version, the reserved
// arc value of newer files, and records the readers reject.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "entities/common/ZaGeDwgIO.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_ZaGeDwgIOTest {

/// Writes with `write`, then reads back with `read` over the file stream.
template <class Write, class Read>
ZaResult geRoundTrip(ZaDb::DwgVersion version, Write write, Read read) {
  // `data` is declared before both streams, so it outlives them. The writer has to be closed
  // before the reader opens the same buffer, and both take the same version so that a field that
  // depends on it is written and read by one rule. The result returned is the reader's alone: a
  // mistake in `write` shows only there or in the values the caller compares.
  ZaBinaryData data;
  FileStream w;
  w.version = version;
  w.openW(data);
  write(&w);
  w.close();
  FileStream r;
  r.version = version;
  r.openR(&data);
  return read(&r);
}

TEST(ZaGeDwgIO, CurveRecordsRoundTrip) {
  CurveFixture f;
  // The reserved double at the end of an arc record matters for kDHL_1027, so a writer and reader
  // that disagree about it fail there while the older versions still pass.
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1027}) {
    SCOPED_TRACE(int(v));
    ZaGeCircArc3d arc(ZaGePoint3d(1, 2, 3), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0.5, 2.5);
    // `out` starts null, so the loader has to create the curve itself.
    ZaSharedPtr<ZaGeCurve3d> in(new ZaGeCircArc3d(arc)), out;
    ASSERT_EQ(geRoundTrip(v, [&](ZaDbDwgFiler* fl) { ZaGeDwgIO::writeGeCurve3d(fl, in); },
                          [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::loadGeCurve3d(fl, out); }),
              eOk);
    // Has to stop the test, since the next lines dereference `out`. The cast below is unchecked
    // and relies on the record bringing back a circular arc.
    ASSERT_FALSE(out.isNull());
    const auto& back = static_cast<const ZaGeCircArc3d&>(*out);
    EXPECT_EQ(back.radius(), 2.0);
    EXPECT_EQ(back.endAng(), 2.5);
    EXPECT_EQ(back.center(), ZaGePoint3d(1, 2, 3));

    // The ellipse and the line go through the overloads for their own type, which fill an object
    // the caller already has.
    ZaGeEllipArc3d ellipse;
    ellipse.set(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3, 1, 0, 3);
    ZaGeEllipArc3d ellipseBack;
    ASSERT_EQ(geRoundTrip(v, [&](ZaDbDwgFiler* fl) { ZaGeDwgIO::outFields(fl, ellipse); },
                          [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, ellipseBack); }),
              eOk);
    EXPECT_EQ(ellipseBack.majorRadius(), 3.0);
    EXPECT_EQ(ellipseBack.endAng(), 3.0);

    ZaGeLine3d line(ZaGePoint3d(1, 0, 0), ZaGeVector3d(0, 2, 0)), lineBack;
    geRoundTrip(v, [&](ZaDbDwgFiler* fl) { ZaGeDwgIO::outFields(fl, line); },
                [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, lineBack); });
    EXPECT_EQ(lineBack.pointOnLine(), ZaGePoint3d(1, 0, 0));
  }
  // `back` starts out holding a segment, so the null checked below proves that reading an absent
  // curve clears the target. With a null start, a reader that did nothing would pass too.
  ZaSharedPtr<ZaGeCurve3d> none, back(new ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1)));
  EXPECT_EQ(geRoundTrip(ZaDb::kDHL_1015, [&](ZaDbDwgFiler* fl) { ZaGeDwgIO::writeGeCurve3d(fl, none); },
                        [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::loadGeCurve3d(fl, back); }),
            eOk);
  EXPECT_TRUE(back.isNull());
  // The matrix in row order: a translation by (5, 6, 7).
  ZaGeMatrix3d m;
  geRoundTrip(ZaDb::kDHL_1015,
              [&](ZaDbDwgFiler* fl) {
                // Written by hand, not by a matching writer, so a shared mistake in the order
                // can't cancel out. The 5, 6 and 7 end the first three rows; read by columns they
                // would land in the bottom row, and the origin would no longer map to (5, 6, 7).
                for (double d : {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1}) fl->wrDouble(d);
              },
              [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, m); });
  EXPECT_EQ(m * ZaGePoint3d(0, 0, 0), ZaGePoint3d(5, 6, 7));
}

TEST(ZaGeDwgIO, NurbsRecordAndRejections) {
  CurveFixture f;
  ZaGeKnotVector knots(1e-9);
  // Degree 2 with 3 control points needs 3 + 2 + 1 = 6 knots. The threefold knots at 0 and 1 make
  // the curve start and end on its outer control points.
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  ZaGePoint3dArray pts;
  for (int i = 0; i < 3; ++i) pts.append(ZaGePoint3d(i, i * i, 0));
  ZaGeNurbCurve3d curve(2, knots, pts), back;
  ASSERT_EQ(geRoundTrip(ZaDb::kDHL_1015, [&](ZaDbDwgFiler* fl) { ZaGeDwgIO::outFields(fl, curve); },
                        [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, back); }),
            eOk);
  EXPECT_FALSE(back.isRational());
  EXPECT_EQ(back.numControlPoints(), 3);
  // The points are (0,0,0), (1,1,0) and (2,4,0), weighted 0.25, 0.5 and 0.25 at the middle, so
  // both curves should give about (1, 1.5, 0).
  EXPECT_PT_NEAR(back.evalPoint(0.5), curve.evalPoint(0.5), 1e-12);

  // Hand-written NURBS heads: (count, length, growth) of knots, weights and
  // points, the rest empty.
  struct Row {
    const char* name;
    // Entries 0 to 2 belong to the knots, 3 to 5 to the weights, 6 to 8 to the points. Each growth
    // is 8 except in the row that tests it.
    std::int32_t heads[9];
    ZaResult result;
  } rows[] = {
      {"knot count above its length", {2, 1, 8, 0, 0, 8, 0, 0, 8}, eMakeMeProxy},
      {"negative count", {-1, 4, 8, 0, 0, 8, 0, 0, 8}, eMakeMeProxy},
      {"weight growth differs", {0, 0, 8, 0, 0, 4, 0, 0, 8}, eMakeMeProxy},
      {"point growth differs", {0, 0, 8, 0, 0, 8, 0, 0, 7}, eMakeMeProxy},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeNurbCurve3d target;
    EXPECT_EQ(geRoundTrip(ZaDb::kDHL_1015,
                          [&](ZaDbDwgFiler* fl) {
                            // Four fields come before the heads; the 2 and the 1e-9 match the
                            // degree and knot tolerance of the curve above.
                            fl->wrBool(false);
                            fl->wrBool(false);
                            fl->wrInt32(2);
                            fl->wrDouble(1e-9);
                            for (int i = 0; i < 9; ++i) {
                              fl->wrInt32(row.heads[i]);
                              // Knot values sit between the knot head and the weight head, so they
                              // are written right after the third integer. A count of 2 writes two
                              // doubles, a count of -1 none. Weights and points have count 0 and
                              // need no values.
                              if (i == 2)
                                for (int k = 0; k < std::max(0, row.heads[0]); ++k) fl->wrDouble(0);
                            }
                          },
                          [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, target); }),
              row.result);
  }
  // A radius of 0, and a reserved value of 2e-10 in an R2013 file.
  for (double reserved : {0.0, 2e-10}) {
    SCOPED_TRACE(reserved);
    ZaGeCircArc3d target;
    // Radius 1 and angles 0 to 1 make a valid arc, so the last double alone decides the result: 0
    // is accepted, while 2e-10 is already too far from it.
    const ZaResult r = geRoundTrip(ZaDb::kDHL_1027,
                                   [&](ZaDbDwgFiler* fl) {
                                     fl->wrPoint3d(ZaGePoint3d());
                                     fl->wrVector3d(ZaGeVector3d::kZAxis);
                                     fl->wrVector3d(ZaGeVector3d::kXAxis);
                                     fl->wrDouble(1);
                                     fl->wrDouble(0);
                                     fl->wrDouble(1);
                                     fl->wrDouble(reserved);
                                   },
                                   [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, target); });
    EXPECT_EQ(r, reserved == 0.0 ? eOk : eMakeMeProxy);
  }
  ZaGeCircArc3d flat;
  EXPECT_EQ(geRoundTrip(ZaDb::kDHL_1015,
                        [&](ZaDbDwgFiler* fl) {
                          // This record ends at its radius of 0, with no angles after it.
                          fl->wrPoint3d(ZaGePoint3d());
                          fl->wrVector3d(ZaGeVector3d::kZAxis);
                          fl->wrVector3d(ZaGeVector3d::kXAxis);
                          fl->wrDouble(0);
                        },
                        [&](ZaDbDwgFiler* fl) { return ZaGeDwgIO::inFields(fl, flat); }),
            eMakeMeProxy);
  ZaSharedPtr<ZaGeCurve3d> line(new ZaGeLine3d(ZaGePoint3d(), ZaGeVector3d::kXAxis));
  ZaBinaryData data;
  FileStream w;
  w.openW(data);
  // The error is expected from the write itself, so nothing is read back. A line has its own
  // outFields overload, yet it is not a kind that writeGeCurve3d accepts.
  EXPECT_ZA_ERROR(ZaGeDwgIO::writeGeCurve3d(&w, line), eNotImplementedYet);
}

}  // namespace zatest_ZaGeDwgIOTest
