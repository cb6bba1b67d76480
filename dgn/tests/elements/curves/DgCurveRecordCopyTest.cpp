// Whole-record copies and uniform scaling of the line and curve records.
#include <cmath>
#include <cstring>
#include <string>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "elements/curves/DgCurveFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgCurveRecordCopyTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

using DgCurveRecordCopy = DgModuleTest;

CDGElementGeneral* generalOf(const ZaDgElement* e) { return static_cast<CDGElementGeneral*>(e->impl()); }

// Catches a kind whose copy leaves out a field of its own (the written
// record then differs), loses the kept bytes after the fields, or takes a
// record of another kind.
TEST_F(DgCurveRecordCopy, EachKindCopiesEveryFieldOfItsRecord) {
  const Bytes fill = fillColorLinkage(4);
  struct Case {
    const char* name;
    Bytes record;
  } cases[] = {
      {"line 2D", DgRecordBuilder(3, false).ds({1, 2, 3, 4}).u32(0xCAFE).endFields().linkage(fill).bytes()},
      {"line 3D", DgRecordBuilder(3, true).ds({1, 2, 3, 4, 5, 6}).linkage(fill).bytes()},
      {"line string 2D", DgRecordBuilder(4, false).i32(3).i32(77).ds({0, 0, 1, 1, 2, 0}).linkage(fill).bytes()},
      {"shape 3D", DgRecordBuilder(6, true).i32(4).i32(0).ds({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}).bytes()},
      {"curve 2D", DgRecordBuilder(11, false).i32(7).i32(0).ds({0, 0, 1, 1, 2, 0, 3, 1, 4, 0, 5, 1, 6, 0}).bytes()},
      {"conic 2D", DgRecordBuilder(13, false).i32(2).i32(5).ds({0, 0, 1, 1}).bytes()},
      {"point string 2D", DgRecordBuilder(22, false).i32(1).i32(0).ds({5, 6, 0, -1, 1, 0}).bytes()},
      {"point string 3D", DgRecordBuilder(22, true).i32(1).i32(0).ds({5, 6, 7, 0.5, 0.5, 0.5, 0.5}).bytes()},
      {"ellipse 2D", DgRecordBuilder(15, false).ds({3, 2, 0.5, 10, 20}).linkage(fill).bytes()},
      {"ellipse 3D", DgRecordBuilder(15, true).ds({3, 2, 1, 0, 0, 0, 10, 20, 30}).bytes()},
      {"arc 2D", DgRecordBuilder(16, false).ds({0, 1, 2, 2, 0, 5, 5}).bytes()},
      {"arc 3D", DgRecordBuilder(16, true).ds({0.5, -1, 2, 1, 1, 0, 0, 0, 1, 2, 3}).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaDgElementPtr source = elementOf(c.record);
    ASSERT_FALSE(source.isNull());
    ZaDgElementPtr target = ZaDgElement::cast(source->isA()->create());
    ASSERT_FALSE(target.isNull());
    ASSERT_EQ(generalOf(target.get())->directCopyFrom(generalOf(source.get())), eOk);
    EXPECT_EQ(written(target.get()), written(source.get()));
    EXPECT_TRUE(target->elementId().isNull());
  }
  ZaDgElementPtr line = ZaDgLine2d::createObject();
  ZaDgElementPtr arc = elementOf(cases[10].record);
  EXPECT_EQ(generalOf(line.get())->directCopyFrom(generalOf(arc.get())), eWrongObjectType);
  EXPECT_EQ(generalOf(line.get())->directCopyFrom(nullptr), eNullObjectPointer);
}

// Catches a curve copy that loses the fitted curve (the copy would fit
// again) or an ellipse copy that loses its kept geometry ellipse.
TEST_F(DgCurveRecordCopy, ACopyKeepsTheDerivedGeometryOfItsSource) {
  ZaDgElementPtr curve =
      elementOf(DgRecordBuilder(11, false).i32(7).i32(0).ds({0, 0, 1, 1, 2, 0, 3, 1, 4, 0, 5, 1, 6, 0}).bytes());
  const auto* fitted = static_cast<ECurve2D*>(curve->impl());
  ASSERT_NE(fitted->getGeCurvePtr(), nullptr);
  ECurve2D copy;
  ASSERT_EQ(copy.directCopyFrom(fitted), eOk);
  EXPECT_TRUE(copy.nurbValid());
  ASSERT_NE(copy.getGeCurvePtr(), nullptr);
  EXPECT_TRUE(copy.getGeCurvePtr()->isEqualTo(*fitted->getGeCurvePtr()));

  EEllipse2D ellipse;
  ellipse.SetPrimaryAxis(3);
  ellipse.SetSecondaryAxis(2);
  // A kept ellipse that differs from the fields shows where the copy's
  // geometry comes from.
  const ZaGeEllipArc3d kept(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 9, 1);
  ellipse.setGeEllipse(kept);
  EEllipse2D ellipseCopy;
  ASSERT_EQ(ellipseCopy.directCopyFrom(&ellipse), eOk);
  ZaGeEllipArc3d got;
  ASSERT_TRUE(ellipseCopy.getGeEllipse(got));
  EXPECT_EQ(got.majorRadius(), 9.0);
}

// Catches a Scale that leaves a coordinate, an axis or the general record
// (stored scale, thickness) behind, moves a break vertex, or turns angles.
TEST_F(DgCurveRecordCopy, ScaleMultipliesTheGeometryAndStoresTheFactor) {
  ELine3D line;
  line.SetVertex1(ZaGePoint3d(1, 2, 3));
  line.SetVertex2(ZaGePoint3d(-1, 0, 4));
  line.setThickness(1.5);
  EXPECT_EQ(line.Scale(2.0, false), eOk);
  EXPECT_EQ(line.GetVertex1(), ZaGePoint3d(2, 4, 6));
  EXPECT_EQ(line.GetVertex2(), ZaGePoint3d(-2, 0, 8));
  EXPECT_EQ(line.getStoredScale(), 2.0);
  EXPECT_EQ(line.thickness(), 3.0);

  // A 2D record keeps z at 0, also of a break vertex.
  ZaGePoint3d brk = ZaDgCurveFiling::breakPoint();
  brk.z = 0.0;
  ELineString2D string;
  string.AddVertex(ZaGePoint3d(1, 1, 0));
  string.AddVertex(brk);
  string.AddVertex(ZaGePoint3d(2, -3, 0));
  EXPECT_EQ(string.Scale(0.5, false), eOk);
  EXPECT_EQ(string.GetVertex(0), ZaGePoint3d(0.5, 0.5, 0));
  EXPECT_EQ(string.GetVertex(1), brk);
  EXPECT_EQ(string.GetVertex(2), ZaGePoint3d(1, -1.5, 0));
  EXPECT_EQ(string.getStoredScale(), 0.5);

  EArc2D arc;
  arc.SetOrigin(ZaGePoint3d(1, 2, 0));
  arc.SetPrimaryAxis(3);
  arc.SetSecondaryAxis(2);
  arc.SetRotationAngle(0.25);
  arc.SetStartAngle(0.5);
  arc.SetSweepAngle(1.0);
  arc.setGeEllipse(arc.getEllipArc());
  EXPECT_EQ(arc.Scale(3.0, true), eOk);
  EXPECT_EQ(arc.GetOrigin(), ZaGePoint3d(3, 6, 0));
  EXPECT_EQ(arc.GetPrimaryAxis(), 9.0);
  EXPECT_EQ(arc.GetSecondaryAxis(), 6.0);
  EXPECT_EQ(arc.GetRotationAngle(), 0.25);
  EXPECT_EQ(arc.GetStartAngle(), 0.5);
  EXPECT_EQ(arc.GetSweepAngle(), 1.0);
  ZaGeEllipArc3d kept;
  EXPECT_FALSE(arc.getGeEllipse(kept));
  EXPECT_EQ(arc.getStoredScale(), 3.0);

  EEllipse3D ellipse;
  ellipse.SetOrigin(ZaGePoint3d(1, 1, 1));
  ellipse.SetPrimaryAxis(4);
  ellipse.SetSecondaryAxis(1);
  EXPECT_EQ(ellipse.Scale(-2.0, false), eOk);
  EXPECT_EQ(ellipse.GetOrigin(), ZaGePoint3d(-2, -2, -2));
  EXPECT_EQ(ellipse.GetPrimaryAxis(), -8.0);
  EXPECT_EQ(ellipse.getStoredScale(), -2.0);
}
// Catches a 3D line or line string of a thickness that draws without the
// normal its thickness is extruded along, or with the wrong one.
TEST_F(DgCurveRecordCopy, AThickLineDrawsAlongItsThicknessNormal) {
  const double h = std::sqrt(0.5);
  struct Case {
    const char* name;
    double thickness;
    ZaGeVector3d direction;
    ZaGePoint3d start, end;
    bool drawn;
    ZaGeVector3d normal;
  } cases[] = {
      {"no thickness", 5e-11, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, {0, 0, 0}},
      {"direction given", 2, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, true, {0, 1, 0}},
      {"horizontal", 2, {0, 0, 0}, {0, 0, 0}, {3, 0, 0}, true, {0, 0, 1}},
      // Worked by hand: D turned a quarter turn about D x R is unit(D x R) x D.
  // Along z the x axis is the reference; downwards is first reversed.
      {"vertical", 2, {0, 0, 0}, {0, 0, 0}, {0, 0, 2}, true, {1, 0, 0}},
      {"downwards", 2, {0, 0, 0}, {0, 0, 0}, {1, 0, -1}, true, {h, 0, h}},
      {"zero length", 2, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, true, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ELine3D line;
    line.setThickness(c.thickness);
    line.setThicknessDirection(c.direction);
    ZaGeVector3d normal(0, 0, 0);
    EXPECT_EQ(zadgLineThicknessNormal(line, c.start, c.end, normal), c.drawn);
    EXPECT_TRUE(normal.isEqualTo(c.normal, ZaGeTol(1e-12, 1e-12))) << normal.x << " " << normal.y << " " << normal.z;
  }
  ELineString3D string;
  string.setThickness(2);
  ZaGeVector3d normal;
  const std::vector<ZaGePoint3d> square = {{0, 0, 1}, {0, 2, 1}, {0, 2, 3}, {0, 0, 3}};
  ASSERT_TRUE(zadgLineStringThicknessNormal(string, square, normal));
  EXPECT_TRUE(normal.isParallelTo(ZaGeVector3d::kXAxis)) << normal.x << " " << normal.y << " " << normal.z;
  string.setThicknessDirection(ZaGeVector3d(0, 0, 1));
  ASSERT_TRUE(zadgLineStringThicknessNormal(string, square, normal));
  EXPECT_EQ(normal, ZaGeVector3d(0, 0, 1));
  string.setThickness(0);
  EXPECT_FALSE(zadgLineStringThicknessNormal(string, square, normal));

  // The pieces of a 3D line string keep its thickness; 2D pieces do not.
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D pieces" : "2D pieces");
    Bytes record = is3d ? DgRecordBuilder(4, true).i32(3).i32(0).ds({0, 0, 0, 1, 0, 0, 1, 1, 0}).bytes()
                        : DgRecordBuilder(4, false).i32(3).i32(0).ds({0, 0, 1, 0, 1, 1}).bytes();
    ZaDgElementPtr thick = elementOf(record);
    generalOf(thick.get())->setThickness(2.0);
    generalOf(thick.get())->setThicknessDirection(ZaGeVector3d(0, 0, 1));
    ZaArray<ZaRxObjectPtr> pieces;
    const ZaResult exploded = is3d ? ZaDgLineString3d::cast(thick.get())->explode(pieces)
                                   : ZaDgLineString2d::cast(thick.get())->explode(pieces);
    ASSERT_EQ(exploded, eOk);
    ASSERT_EQ(pieces.length(), 2u);
    const auto* piece = generalOf(ZaDgElement::cast(pieces[1].get()).get());
    EXPECT_EQ(piece->thickness(), is3d ? 2.0 : 0.0);
    EXPECT_TRUE(piece->getThicknessDirection().isZeroLength());
  }
}
// Catches a thick 3D arc drawn as a plain elliptical arc (nothing to
// extrude along), a circular one not drawn as a circular arc, or a thin or
// 2D arc that changes how it draws.
TEST_F(DgCurveRecordCopy, AThickArcDrawsAsACircularArcOrItsPoints) {
  struct Case {
    const char* name;
    Bytes record;
    double thickness;
    std::string first;
  } cases[] = {
      {"3D circle piece", DgRecordBuilder(16, true).ds({0, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0}).bytes(), 3, "arc"},
      {"3D circle piece facing down", DgRecordBuilder(16, true).ds({0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 0}).bytes(), 3,
       "arc"},
      {"3D ellipse piece", DgRecordBuilder(16, true).ds({0, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0}).bytes(), 3, "polyline"},
      {"3D thin", DgRecordBuilder(16, true).ds({0, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0}).bytes(), 5e-11, "ellipArc"},
      {"2D thick", DgRecordBuilder(16, false).ds({0, 1, 2, 2, 0, 0, 0}).bytes(), 3, "ellipArc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaDgElementPtr arc = elementOf(c.record);
    ASSERT_FALSE(arc.isNull());
    generalOf(arc.get())->setThickness(c.thickness);
    GiDrawRecorder rec;
    rec.drawTop(arc.get());
    const std::vector<std::string> lines = rec.geometryLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), c.first) << lines[0];
    if (c.first == "arc") {
      EXPECT_NE(lines[0].find("r=2 sweep=1"), std::string::npos) << lines[0];
    }
  }
}
}  // namespace zatest_DgCurveRecordCopyTest
