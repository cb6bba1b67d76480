#include <gtest/gtest.h>

#include "GiMultiGeometryClipConnector.h"
#include "GiOrthoClipperExImpl.h"
#include "GiTestSupport.h"
#include "RxTestRuntime.h"

namespace zatest_GiOrthoClipperSectionTest {

// A staged clipper between an entry point and a call log, with a second
// log for what it cuts away.
class GiOrthoClipperSection : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink, ghosts;

  void SetUp() override {
    clip = ZaGiOrthoClipperEx::createObject();
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(sink);
  }
  void TearDown() override { clip->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  // One stage keeping x <= 3.
  void keepLeftOf3(std::uint32_t flags) {
    const ZaGePoint3d origin(3, 0, 0);
    const ZaGeVector3d normal(-1, 0, 0);
    clip->pushClipStage(0, nullptr, 0, nullptr, flags, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin,
                        &normal);
  }
};

// Records which stage outputs a selector was told about.
class SelectorLog : public ZaGiMultipleClippedOutputExt {
 public:
  std::vector<std::int32_t> selected;
  void selectClipOutput(std::int32_t nStage) override { selected.push_back(nStage); }
};

// Catches removed pieces that are lost although a cutting stage and an
// attached cutting output ask for them, or that leak when either is missing.
TEST_F(GiOrthoClipperSection, RemovedGeometryGoesToTheCuttingOutput) {
  const ZaGePoint3d line[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  const ZaGePoint3d far[] = {{5, 0, 0}, {6, 0, 0}};
  struct Row {
    const char* name;
    std::uint32_t flags;
    bool attach;
    std::vector<std::string> ghosts;
  } rows[] = {
      {"cutting stage, output attached",
       ZaGiOrthoClipperEx::kCSCutting,
       true,
       {"polyline 2 (3,0,0)(4,0,0) n- e- m8", "polyline 2 (5,0,0)(6,0,0) n- e- m1"}},
      {"cutting stage, output detached", ZaGiOrthoClipperEx::kCSCutting, false, {}},
      {"plain stage, output attached", 0, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clip->clearClipping(true);
    sink.calls.clear(), ghosts.calls.clear();
    clip->cuttingOutput(nullptr).setDestGeometry(r.attach ? static_cast<ZaGiConveyorGeometry&>(ghosts)
                                                          : ZaGiEmptyGeometry::kVoid);
    keepLeftOf3(r.flags);
    in().polylineProc(3, line, nullptr, nullptr, 7);
    in().polylineProc(2, far, nullptr, nullptr, 1);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 3 (0,0,0)(2,0,0)(3,0,0) n- e- m7"});
    EXPECT_EQ(ghosts.calls, r.ghosts);
  }
}

// Catches a cut-away piece that a non-cutting stage removes as well.
TEST_F(GiOrthoClipperSection, OnlyCuttingStagesProduceGhosts) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  const ZaGePoint2d box[] = {{-10, -1}, {10, 1}};
  const std::int32_t count = 2;
  clip->pushClipStage(1, &count, 2, box, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d line[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  in().polylineProc(3, line, nullptr, nullptr, -1);
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polyline 3 (3,0,0)(5,0,0)(5,1,0) n- e- m-1"});
}

// Catches auxiliary stages that do not follow the latest switch of either
// endpoint.
TEST_F(GiOrthoClipperSection, AuxiliaryStagesFollowTheOutputs) {
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting | ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);  // not auxiliary alone
  EXPECT_FALSE(clip->isClipStageEnabled(0));
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  EXPECT_TRUE(clip->isClipStageEnabled(0));
  EXPECT_FALSE(clip->isClipStageEnabled(1));
  clip->cuttingOutput(nullptr).setDestGeometry(ZaGiEmptyGeometry::kVoid);
  EXPECT_FALSE(clip->isClipStageEnabled(0));
}

ZaGiOrthoClipperExImpl::ClosedSection square(double x, bool hole, std::int32_t index) {
  ZaGiOrthoClipperExImpl::ClosedSection s;
  s.points = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
  s.hole = hole;
  s.outputIndex = index;
  return s;
}

// Catches groups split or merged wrongly, holes written with a positive
// count, and normal lists that skip holes.
TEST_F(GiOrthoClipperSection, ClosedSectionsAreShellsPerOutput) {
  SelectorLog selector;
  struct Row {
    const char* name;
    bool withSelector;
    std::vector<std::int32_t> selected;
    std::vector<std::string> shells;
  } rows[] = {
      {"selector",
       true,
       {0, 1},
       {"shell 8 (0,0,0)(1,0,0)(1,1,0)(0,1,0)(4,0,0)(5,0,0)(5,1,0)(4,1,0) [4 0 1 2 3 -4 4 5 6 7] fn(0,0,1)",
        "shell 4 (8,0,0)(9,0,0)(9,1,0)(8,1,0) [4 0 1 2 3] fn(0,0,1)"}},
      {"no selector",
       false,
       {},
       {"shell 12 (0,0,0)(1,0,0)(1,1,0)(0,1,0)(4,0,0)(5,0,0)(5,1,0)(4,1,0)(8,0,0)(9,0,0)(9,1,0)(8,1,0) "
        "[4 0 1 2 3 -4 4 5 6 7 4 8 9 10 11] fn(0,0,1)"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sink.calls.clear(), selector.selected.clear();
    std::vector<ZaGiOrthoClipperExImpl::ClosedSection> chains{square(0, false, 0), square(4, true, 0),
                                                              square(8, false, 1)};
    ZaGiOrthoClipperExImpl::processClosedSectionsOutput(&sink, r.withSelector ? &selector : nullptr, chains);
    EXPECT_EQ(sink.calls, r.shells);
    EXPECT_EQ(selector.selected, r.selected);
    EXPECT_TRUE(chains[1].hasNormal);
  }
  std::vector<ZaGiOrthoClipperExImpl::ClosedSection> none{square(0, false, 0)};
  ZaGiOrthoClipperExImpl::processClosedSectionsOutput(nullptr, nullptr, none);  // a null destination: nothing
}

// Catches open sections whose visible runs lose their cut ends or the
// vertices between them.
TEST_F(GiOrthoClipperSection, OpenSectionRunsEndAtTheirParameters) {
  ZaGiOrthoClipperExImpl::OpenSection s;
  s.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  ZaGiOrthoClipperExImpl::OpenSection whole = s;
  s.intervals.push_back({2, 0.25, 4, 0.5});
  ZaGiOrthoClipperExImpl::processOpenedSectionsOutput(&sink, nullptr, {whole, s});
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "polyline 7 (0,0,0)(1,0,0)(2,0,0)(3,0,0)(4,0,0)(5,0,0)(6,0,0) n- e- m-1",
                            "polyline 4 (2.25,0,0)(3,0,0)(4,0,0)(4.5,0,0) n- e- m-1",
                        }));
}

// Catches sections emitted, or kept for later, with no section output
// attached.
TEST_F(GiOrthoClipperSection, FlushEmitsOnlyToAnAttachedOutput) {
  auto& impl = static_cast<ZaGiOrthoClipperExImpl&>(*clip);
  impl.pendingClosedSections().push_back(square(0, false, 0));
  clip->flushSection(true, true, true);
  EXPECT_TRUE(impl.pendingClosedSections().empty());
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  impl.pendingClosedSections().push_back(square(0, false, 0));
  clip->flushSection(true, true, true);
  EXPECT_EQ(ghosts.calls.size(), 1u);
  EXPECT_TRUE(impl.pendingClosedSections().empty());
}

}  // namespace zatest_GiOrthoClipperSectionTest
using namespace zatest_GiOrthoClipperSectionTest;
