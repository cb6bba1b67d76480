#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>

#include "gi/clip/GiClipBoundary.h"
#include "gi/clipengine/ExClipLog.h"
#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "gi/vectorizer/GiModelToViewProcImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gi/nodes/GiXYProjectorImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiModelToViewProcTest {

// A processor with every node class registered, wired between an entry
// point on its model input and a call log.
class GiModelToViewProcTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXform> xform;
  ScopedRxClass<ZaGiXformOptimizer> optimizer;
  ScopedRxClass<ZaGiTranslationXform> translationClass;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ScopedRxClass<ZaGiModelToViewProc> proc;
  ScopedRxClass<ZaGiSectionGeometryOutput> sectionClass;
  ScopedRxClass<ZaGiCuttedGeometryOutput> cuttingClass;
  std::unique_ptr<ZaStaticRxObject<ZaGiModelToViewProcImpl>> mtv;
  ZaGiConveyorEntryPoint model;
  GiCallLog sink;

  void SetUp() override {
    mtv = std::make_unique<ZaStaticRxObject<ZaGiModelToViewProcImpl>>();
    mtv->modelInput().addSourceNode(model);
    mtv->output().setDestGeometry(sink);
  }
  void TearDown() override {
    mtv->modelInput().removeSourceNode(model);
    mtv.reset();
  }
  ZaGiConveyorGeometry& in() { return model.destGeometry(); }
};

ZaGeMatrix3d translation(double x, double y, double z) { return ZaGeMatrix3d::translation({x, y, z}); }

// Catches a fresh processor that changes geometry, or a model stack that
// does not accumulate.
TEST_F(GiModelToViewProcTest, TransformsAndModelStack) {
  EXPECT_EQ(&in(), &sink);  // identity all the way: nothing in between
  EXPECT_EQ(mtv->worldDeviation().deviation(kZaGiMaxDevForCurve, {0, 0, 0}), 0.0);
  mtv->pushModelTransform(translation(1, 0, 0));
  mtv->pushModelTransform(ZaGeMatrix3d::scaling(2.0));
  EXPECT_TRUE(mtv->modelToWorldTransform().isEqualTo(translation(1, 0, 0) * ZaGeMatrix3d::scaling(2.0)));
  in().circleProc({1, 1, 0}, 1, {0, 0, 1}, nullptr);
  mtv->popModelTransform();
  EXPECT_TRUE(mtv->modelToWorldTransform().isEqualTo(translation(1, 0, 0)));
  mtv->popModelTransform();
  EXPECT_TRUE(mtv->modelToWorldTransform().isEqualTo(ZaGeMatrix3d()));
  EXPECT_ZA_ERROR(mtv->popModelTransform(), eInvalidIndex);
  const ZaGeMatrix3d view = ZaGeMatrix3d::rotation(std::numbers::pi / 2, {0, 0, 1});
  mtv->setWorldToEyeTransform(view);
  EXPECT_TRUE(mtv->eyeToModelTransform().isEqualTo(view.inverse()));
  mtv->setEyeToOutputTransform(translation(0, 0, 5));
  in().circleProc({1, 0, 0}, 1, {0, 0, 1}, nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"circle2 (3,2,0) r2 n(0,0,1) s(1,0,0) e-",
                                                  "circle2 (0,1,5) r1 n(0,0,1) s(0,1,0) e-"}));
}

// Catches clip boundaries that do not link the clipper in and out.
TEST_F(GiModelToViewProcTest, ClipBoundariesLinkTheClipper) {
  ZaGiClipBoundary boundary;
  boundary.m_Points.append(ZaGePoint2d(0, 0));
  boundary.m_Points.append(ZaGePoint2d(10, 10));
  mtv->pushClipBoundary(&boundary);
  EXPECT_TRUE(mtv->isClipping());
  EXPECT_FALSE(mtv->isEmptyClipSet());
  const ZaGePoint3d line[] = {{-5, 5, 0}, {5, 5, 0}};
  mtv->initGeometryClipStatus();
  in().polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(mtv->getGeometryClipStatus(false, true), 1u);
  mtv->popClipBoundary();
  EXPECT_FALSE(mtv->isClipping());
  EXPECT_EQ(&in(), &sink);
  in().polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,5,0)(5,5,0) n- e- m-1",
                                                  "polyline 2 (-5,5,0)(5,5,0) n- e- m-1"}));
  EXPECT_ZA_ERROR(mtv->popClipBoundary(), eNotApplicable);
}

// Catches model deviations that ignore the scale of the model transform.
TEST_F(GiModelToViewProcTest, DeviationsFollowTheModelScale) {
  ZaGeDoubleArray values;
  values.resize(5, 0.5);
  mtv->setWorldDeviation(values);
  mtv->pushModelTransform(ZaGeMatrix3d::scaling(4.0));
  EXPECT_DOUBLE_EQ(mtv->modelDeviation().deviation(kZaGiMaxDevForCircle, {0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(mtv->eyeDeviation().deviation(kZaGiMaxDevForCircle, {0, 0, 0}), 0.5);
  EXPECT_ZA_ERROR(mtv->eyeDeviation().deviation(ZaGiDeviationType(9), {0, 0, 0}), eInvalidIndex);
}

// Catches a chain that loses the exact shape of a circle seen at an angle:
// a world circle under a tilted view, flattened by the XY projector, must
// be the ellipse with radii 1 and cos(tilt).
TEST_F(GiModelToViewProcTest, TiltedViewGivesTheExactEllipseThroughTheChain) {
  ZaStaticRxObject<ZaGiXYProjectorImpl> flat;
  mtv->output().setDestGeometry(flat);
  flat.output().setDestGeometry(sink);
  flat.enable();
  const double tilt = 0.7;
  mtv->setWorldToEyeTransform(ZaGeMatrix3d::rotation(tilt, {1, 0, 0}));
  mtv->setEyeToOutputTransform(ZaGeMatrix3d::translation({3, 4, 0}));
  in().circleProc({0, 0, 0}, 1, {0, 0, 1}, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("ellipse (3,4,0)", 0), 0u) << sink.calls[0];
  const ZaGeEllipArc3d& e = sink.lastEllipse;
  EXPECT_NEAR(e.majorRadius(), 1.0, 1e-9);
  EXPECT_NEAR(e.minorRadius(), std::cos(tilt), 1e-9);
  for (int k = 0; k <= 32; ++k) {
    const ZaGePoint3d p = e.evalPoint(e.startAng() + (e.endAng() - e.startAng()) * k / 32);
    const double u = p.x - 3, v = (p.y - 4) / std::cos(tilt);
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
  }
  mtv->output().setDestGeometry(sink);
}


// A planar boundary keeping x <= 3 with the given outputs.
ZaGiPlanarClipBoundary keepLeftOf3(ZaGiSectionGeometryOutput* pSection, ZaGiCuttedGeometryOutput* pCutting) {
  ZaGiPlanarClipBoundary planar;
  planar.m_clipPlanes.append({ZaGePoint3d(3, 0, 0), ZaGeVector3d(-1, 0, 0)});
  planar.m_pSectionGeometryOutput = pSection;
  planar.m_pCuttedGeometryOutput = pCutting;
  return planar;
}

// Catches cut-away geometry of a planar boundary that is lost, or that
// shows although sectioning is off; and sections not flushed when the
// boundary goes.
TEST_F(GiModelToViewProcTest, PlanarBoundaryOutputsFollowSectioning) {
  ZaStaticRxObject<ZaGiSectionGeometryOutput> section;
  ZaStaticRxObject<ZaGiCuttedGeometryOutput> cutting;
  const ZaGiPlanarClipBoundary planar = keepLeftOf3(&section, &cutting);
  const ZaGiClipBoundary boundary;
  const ZaGePoint3d line[] = {{0, 0, 0}, {5, 0, 0}};
  const ZaGePoint3d square[] = {{0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {0, 2, 0}};
  mtv->pushClipBoundary(&boundary, &planar);
  EXPECT_FALSE(mtv->isSectioningEnabled());
  in().polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 2 (0,0,0)(3,0,0) n- e- m-1"});
  sink.calls.clear();
  mtv->switchSectioning(true);
  EXPECT_TRUE(mtv->isSectioningEnabled());
  in().polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(3,0,0) n- e- m-1",
                                                  "polyline 2 (3,0,0)(5,0,0) n- e- m-1"}));
  sink.calls.clear();
  // A vertical face crossing the plane leaves an open section, flushed as
  // a polyline once the section output asks for open sections too.
  section.setFlags(section.flags() | ZaGiClippedGeometryOutput::kOpenedSections);
  in().polygonProc(4, square, nullptr, nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polygon 4 (0,0,0)(3,0,0)(3,2,0)(0,2,0) n- e-",
                                                  "polygon 4 (3,0,0)(5,0,0)(5,2,0)(3,2,0) n- e-"}));
  sink.calls.clear();
  mtv->popClipBoundary();
  EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 2 (3,0,0)(3,2,0) n- e- m-1"});
  EXPECT_FALSE(mtv->isClipping());
  EXPECT_FALSE(mtv->isSectioningEnabled());
}

// Catches a multi-boundary whose members are not all pushed, or not all
// popped by one pop; null members are skipped.
TEST_F(GiModelToViewProcTest, MultiBoundaryPushesItsMembersAsOne) {
  const ZaGiPlanarClipBoundary a = keepLeftOf3(nullptr, nullptr), b = keepLeftOf3(nullptr, nullptr);
  ZaGiInvertedClipBoundary c;
  c.m_invBoundary.append(ZaGePoint2d(1, -1));
  c.m_invBoundary.append(ZaGePoint2d(2, 1));
  ZaGiMultiClipBoundary multi;
  multi.m_clipBoundaries.append(&a);
  multi.m_clipBoundaries.append(nullptr);
  multi.m_clipBoundaries.append(&b);
  multi.m_clipBoundaries.append(&c);
  const ZaGiClipBoundary boundary;
  mtv->pushClipBoundary(&boundary, &multi);
  const ZaGePoint3d line[] = {{0, 0, 0}, {5, 0, 0}};
  in().polylineProc(2, line, nullptr, nullptr, -1);
  // Left of 3 and outside the inverted rectangle 1..2.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(1,0,0) n- e- m-1",
                                                  "polyline 2 (2,0,0)(3,0,0) n- e- m-1"}));
  mtv->popClipBoundary();
  EXPECT_FALSE(mtv->isClipping());
}

// Catches a debug log that is not written through the clipper's engine,
// a second log that replaces the first, and a log left without its end.
TEST_F(GiModelToViewProcTest, ClippingDebugLogIsAReadableClipLog) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("zagi_cliplog_" + std::to_string(::getpid()) + ".log");
  EXPECT_FALSE(mtv->isClippingDebugLogEnabled());
  mtv->enableClippingDebugLog(ZaString(path.string().c_str()));
  ASSERT_TRUE(mtv->isClippingDebugLogEnabled());
  const fs::path other = path.string() + ".other";
  mtv->enableClippingDebugLog(ZaString(other.string().c_str()));
  EXPECT_FALSE(fs::exists(other));
  ZaGiClipBoundary boundary;
  boundary.m_Points.append(ZaGePoint2d(0, 0));
  boundary.m_Points.append(ZaGePoint2d(10, 10));
  mtv->pushClipBoundary(&boundary);
  mtv->popClipBoundary();
  mtv->disableClippingDebugLog();
  EXPECT_FALSE(mtv->isClippingDebugLogEnabled());
  ZaSmartPtr<ZaStreamBuf> stream = zarxSystemServices()->createFile(
      ZaString(path.string().c_str()), Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  ExClip::ClipSpace replayed;
  ExClip::ClipLogReader reader;
  EXPECT_TRUE(reader.read(stream.get(), &replayed));
  EXPECT_GT(fs::file_size(path), 8u);
  stream.release();
  fs::remove(path);
}
}  // namespace zatest_GiModelToViewProcTest
