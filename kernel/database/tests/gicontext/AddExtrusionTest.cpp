// The extrusion node of the text conveyor: linking of sources past a
// disabled node, extrusion replacement by an enabled one.
#include "database/gicontext/AddExtrusion.h"

#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"

namespace zatest_AddExtrusionTest {

// Records the extrusion of every polyline and circle it receives.
class ExtrusionRecorder : public RecordingConveyor {
 public:
  std::vector<const ZaGeVector3d*> extrusions;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* e,
                    std::int64_t m) override {
    extrusions.push_back(e);
    RecordingConveyor::polylineProc(n, p, nrm, e, m);
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d* e) override {
    extrusions.push_back(e);
    RecordingConveyor::circleProc(c, r, n, e);
  }
  using RecordingConveyor::circleProc;
};

// Catches a disabled extrusion node that still swallows or alters the
// geometry, an enabled one that keeps the incoming extrusion, and a removed
// or destroyed node that leaves its source pointing at it.
TEST(AddExtrusion, EnabledOnlyWithAVector) {
  const ZaGeVector3d up(0, 0, 5), other(1, 0, 0);
  for (const ZaGeVector3d* own : {&up, static_cast<const ZaGeVector3d*>(nullptr)}) {
    SCOPED_TRACE(own ? "enabled" : "disabled");
    ExtrusionRecorder sink;
    ZaGiConveyorEntryPoint entry;
    {
      ZaStaticRxObject<AddExtrusion> node(own);
      node.input().addSourceNode(entry);
      node.output().setDestGeometry(sink);
      EXPECT_EQ(&entry.destGeometry(), own ? static_cast<ZaGiConveyorGeometry*>(&node) : &sink);
      const ZaGePoint3d line[2] = {ZaGePoint3d::kOrigin, ZaGePoint3d(1, 0, 0)};
      entry.destGeometry().polylineProc(2, line, nullptr, &other, -1);
      entry.destGeometry().circleProc2(ZaGePoint3d::kOrigin, 1.0, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis,
                                       &other);
      const ZaGeVector3d* expected = own ? own : &other;
      EXPECT_EQ(sink.extrusions, (std::vector<const ZaGeVector3d*>{expected, expected}));
      EXPECT_EQ(sink.log.size(), 2u);
    }
    EXPECT_EQ(&entry.destGeometry(), &ZaGiEmptyGeometry::kVoid);
  }
}

}  // namespace zatest_AddExtrusionTest
