#include "GiTestGeometry.h"
#include "runtime/gi/GiWrappers.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/GiNeutralTraits.h"

#include "GiRecordingGeometry.h"

namespace zatest_GiWrappersTest {

using Lines = std::vector<std::string>;

// Traits that record the calls the wrappers must forward.
class RecordingTraits : public GiNeutralTraits {
 public:
  std::uint16_t m_color = 0;
  std::int64_t m_marker = -1;
  void setColor(std::uint16_t c) override { m_color = c; }
  void setSelectionMarker(std::int64_t m) override { m_marker = m; }
  std::uint16_t color() const override { return m_color; }
  bool fillPlane(ZaGeVector3d& n) override {
    n.z = 1;
    return true;
  }
};

// A world draw context over a recording sink and recording traits.
class RecordingWorldDraw : public ZaStaticRxObject<ZaGiWorldDraw> {
 public:
  mutable RecordingGeometry sink;
  mutable RecordingTraits traits;
  ZaGiRegenType regenType() const override { return kZaGiForExtents; }
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override { return traits; }
  ZaGiGeometry& rawGeometry() const override { return sink; }
  ZaGiWorldGeometry& geometry() const override { return sink; }
  bool isDragging() const override { return true; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d& p) const override { return p.x; }
  std::uint32_t numberOfIsolines() const override { return 9; }
  ZaGiContext* context() const override { return nullptr; }
};

// Records circles itself and still passes them on, as derived stubs do.
class CircleRecordingStub : public ZaGiWorldDraw_Stub {
 public:
  using ZaGiWorldDraw_Stub::ZaGiWorldDraw_Stub;
  using ZaGiWorldDraw_Stub::circle;
  void circle(const ZaGePoint3d& c, double r, const ZaGeVector3d& n) override {
    ++circles;
    ZaGiWorldDraw_Stub::circle(c, r, n);
  }
  int circles = 0;
};

// Catches a stub that hands out the wrapped sink or traits (so overridden
// calls are bypassed), or forwards context queries wrongly.
TEST(GiWrappers, StubRoutesGeometryThroughItself) {
  RecordingWorldDraw wd;
  CircleRecordingStub stub(wd, wd.sink, wd.traits);
  EXPECT_EQ(&stub.rawGeometry(), static_cast<ZaGiGeometry*>(&stub));
  EXPECT_EQ(&stub.geometry(), static_cast<ZaGiWorldGeometry*>(&stub));
  EXPECT_EQ(&stub.subEntityTraits(), static_cast<ZaGiSubEntityTraits*>(&stub));
  EXPECT_EQ(stub.regenType(), kZaGiForExtents);
  EXPECT_TRUE(stub.isDragging());
  EXPECT_EQ(stub.numberOfIsolines(), 9u);
  EXPECT_EQ(stub.deviation(kZaGiMaxDevForCurve, ZaGePoint3d{0.25, 0, 0}), 0.25);

  ZaGiWorldDraw& asDraw = stub;
  asDraw.rawGeometry().circle(ZaGePoint3d{}, 1.0, ZaGeVector3d{0, 0, 1});
  asDraw.geometry().pushClipBoundary(reinterpret_cast<ZaGiClipBoundary*>(8),
                                     reinterpret_cast<ZaGiAbstractClipBoundary*>(16));
  const ZaGePoint3d origin;
  asDraw.geometry().polypoint(1, &origin);
  const ZaGePoint3d box[2] = {{0, 0, 0}, {1, 1, 1}};
  asDraw.geometry().setExtents(box);
  EXPECT_EQ(stub.circles, 1);
  const Lines expected = {"circle", "pushClipBoundary", "polyline 2 (0,0,0) (0,0,0) n=null m=-1",
                          "setExtents 2 (0,0,0) (1,1,1)"};
  EXPECT_EQ(wd.sink.log, expected);
}

// Catches counting on a stack object: a release that deletes it would be
// reported by the address sanitizer.
TEST(GiWrappers, StubIsNotCounted) {
  RecordingWorldDraw wd;
  ZaGiWorldDraw_Stub stub(wd, wd.sink, wd.traits);
  ZaGiWorldDraw& asDraw = stub;
  asDraw.addRef();
  asDraw.release();
  asDraw.release();
  EXPECT_EQ(&asDraw.rawGeometry(), static_cast<ZaGiGeometry*>(&stub));
}

// Catches the full traits wrapper dropping the selection marker or fill
// plane, and the data wrapper forwarding them.
TEST(GiWrappers, TraitsWrappersForwardWhatTheyShould) {
  RecordingTraits target;
  ZaStaticRxObject<ZaGiSubEntityTraitsWrapper<ZaGiSubEntityTraits>> full;
  full.setTraits(&target);
  full.setColor(5);
  full.setSelectionMarker(77);
  ZaGeVector3d n;
  EXPECT_TRUE(full.fillPlane(n));
  EXPECT_EQ(n.z, 1);
  EXPECT_EQ(full.color(), 5);
  EXPECT_EQ(target.m_marker, 77);

  struct DataWrapper : ZaStaticRxObject<ZaGiSubEntityTraitsToDataWrapper<ZaGiSubEntityTraits, RecordingTraits>> {
    explicit DataWrapper(RecordingTraits* t) { m_pTraits = t; }
  } data(&target);
  data.setColor(6);
  data.setSelectionMarker(88);
  ZaGeVector3d untouched;
  EXPECT_FALSE(data.fillPlane(untouched));
  EXPECT_EQ(untouched.z, 0);
  EXPECT_EQ(target.m_color, 6);
  EXPECT_EQ(target.m_marker, 77);
  EXPECT_EQ(data.setupForEntity(), 3u);
}

}  // namespace zatest_GiWrappersTest

// Every forwarding body of the viewport stub must compile against the interfaces.
template class ZaGiViewportDraw_StubT<ZaGiViewportGeometry>;
