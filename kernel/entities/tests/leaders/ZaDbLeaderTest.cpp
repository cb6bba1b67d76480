// The classic leader: vertex rules, curve queries, drawing (arrow, hook
// line, segments) and the corpus Leader drawings read as leaders with the
// same vertices from DWG and DXF, before and after a DXF write.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/entity/ZaDbSubentId.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/object/ZaResBuf.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "database/symtab/ZaDbSymbolTable.h"

namespace zatest_ZaDbLeaderTest {
namespace fs = std::filesystem;

struct LeaderRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbFcf> fcf;
  ScopedRxClass<ZaDbLeader> leader;
};

ZaSmartPtr<ZaDbLeader> leaderOf(std::initializer_list<ZaGePoint3d> points) {
  ZaSmartPtr<ZaDbLeader> l(new ZaDbLeader, kZaRxObjAttach);
  for (const ZaGePoint3d& p : points) l->appendVertex(p);
  return l;
}

// Catches duplicates stored, off-plane points kept and a missing index check.
TEST(ZaDbLeader, VertexRules) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = leaderOf({{0, 0, 0}, {4, 3, 2}});
  EXPECT_FALSE(l->appendVertex(ZaGePoint3d(4, 3, 7)));  // projects onto the last vertex
  EXPECT_EQ(l->numVertices(), 2);
  EXPECT_EQ(l->vertexAt(1).z, 0.0);
  EXPECT_FALSE(l->setVertexAt(1, ZaGePoint3d(0, 0, 0)));
  EXPECT_THROW(l->vertexAt(2), ZaError);
  EXPECT_THROW(l->vertexAt(-1), ZaError);
  EXPECT_THROW(l->setVertexAt(2, ZaGePoint3d(1, 1, 0)), ZaError);
}

// Values of a three-vertex straight leader, lengths 5 and 2.
TEST(ZaDbLeader, StraightCurveQueries) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = leaderOf({{0, 0, 0}, {3, 4, 0}, {5, 4, 0}});
  double t = 0.0, d = 0.0;
  ZaGePoint3d p;
  ZaGeVector3d v;
  EXPECT_EQ(l->getEndParam(t), eOk);
  EXPECT_EQ(t, 2.0);
  EXPECT_EQ(l->getPointAtParam(1.5, p), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(4, 4, 0)));
  EXPECT_EQ(l->getPointAtParam(2.5, p), eInvalidInput);
  EXPECT_EQ(l->getFirstDeriv(2.0, v), eOk);
  EXPECT_TRUE(v.isEqualTo(ZaGeVector3d(2, 0, 0)));
  EXPECT_EQ(l->getDistAtParam(10.0, d), eOk);
  EXPECT_DOUBLE_EQ(d, 7.0);
  EXPECT_EQ(l->getParamAtDist(7.0, t), eOk);
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_EQ(l->getParamAtDist(7.5, t), eInvalidInput);
  EXPECT_EQ(l->getParamAtPoint(ZaGePoint3d(3, 4, 0), t), eOk);
  EXPECT_DOUBLE_EQ(t, 1.0);
  EXPECT_EQ(l->getParamAtPoint(ZaGePoint3d(9, 9, 0), t), eInvalidInput);
  ZaSmartPtr<ZaDbLeader> one = leaderOf({{1, 1, 0}});
  EXPECT_EQ(one->getEndParam(t), eDegenerateGeometry);
  EXPECT_EQ(one->getStartPoint(p), eOk);
}

std::vector<std::string> drawn(const ZaDbLeader* l) {
  GiDrawRecorder rec;
  rec.drawTop(l);
  return rec.geometryLines();
}

// Golden draw log with the built-in defaults (DIMASZ 0.18, DIMSCALE 1): the
// filled triangle at the tip, the line starting one arrow size in, a hook
// line of one arrow size before the last vertex.
TEST(ZaDbLeader, DrawsArrowSegmentsAndHook) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = leaderOf({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  zaDbSetLeaderHookLine(*l, true);
  const std::vector<std::string> log = drawn(l.get());
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("polygon", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("(0,0,0)"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("(0.18,0,0) (10,0,0)"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("(10,0,0) (10.18,5,0)"), std::string::npos) << log[2];
  EXPECT_NE(log[3].find("(10.18,5,0) (10,5,0)"), std::string::npos) << log[3];
  // A first segment shorter than two arrow sizes draws no arrow.
  ZaSmartPtr<ZaDbLeader> shortOne = leaderOf({{0, 0, 0}, {0.3, 0, 0}});
  const std::vector<std::string> plain = drawn(shortOne.get());
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NE(plain[0].find("(0,0,0) (0.3,0,0)"), std::string::npos) << plain[0];
  EXPECT_FALSE(shortOne->hasArrowHead());
  EXPECT_TRUE(shortOne->isArrowHeadEnabled());
}

// A spline leader: the arrow, then one fitted spline from one arrow size in;
// a hook line becomes a separate straight tail drawn before the spline.
TEST(ZaDbLeader, DrawsSplineWithTail) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = leaderOf({{0, 0, 0}, {4, 3, 0}, {6, 3, 0}});
  l->setToSplineLeader();
  std::vector<std::string> log = drawn(l.get());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("polygon", 0), 0u) << log[0];
  EXPECT_EQ(log[1].rfind("nurbs", 0), 0u) << log[1];
  zaDbSetLeaderHookLine(*l, true);
  log = drawn(l.get());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[1].find("(6.18,3,0) (6,3,0)"), std::string::npos) << log[1];
  EXPECT_EQ(log[2].rfind("nurbs", 0), 0u) << log[2];
}

/// The leaders of model space by handle, with their vertices.
std::map<std::string, std::vector<ZaGePoint3d>> leadersIn(ZaDbDatabase* db) {
  std::map<std::string, std::vector<ZaGePoint3d>> out;
  ZaSmartPtr<ZaDbObject> space;
  if (db->modelSpaceId().openObject(space, ZaDb::kForRead) != eOk) return out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
  if (!block) return out;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (!e) continue;
    if (ZaString(e->isA()->name()) == L"AcDbLeader") {
      EXPECT_TRUE(ZaDbLeader::cast(e.get())) << "stand-in";
    }
    ZaSmartPtr<ZaDbLeader> l = ZaDbLeader::cast(e.get());
    if (!l) continue;
    std::vector<ZaGePoint3d>& v = out[std::to_string(std::uint64_t(l->objectId().getHandle()))];
    for (int i = 0; i < l->numVertices(); ++i) v.push_back(l->vertexAt(i));
  }
  return out;
}

void expectSame(const std::map<std::string, std::vector<ZaGePoint3d>>& a,
                const std::map<std::string, std::vector<ZaGePoint3d>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [handle, points] : a) {
    ASSERT_TRUE(b.count(handle)) << handle;
    const std::vector<ZaGePoint3d>& other = b.at(handle);
    ASSERT_EQ(points.size(), other.size()) << handle;
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LE(points[i].distanceTo(other[i]), 1e-9) << handle;
  }
}

// Catches LEADER records left as stand-ins, fields read out of order (the
// twins would disagree) and a DXF writer that loses the leaders.
TEST(ZaDbLeaderCorpus, LeadersLoadAndTwinsAgree) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  LeaderRuntime rt;
  for (const char* version : {"2000", "2004", "2007", "2010", "2013", "2018"}) {
    std::map<std::string, std::vector<ZaGePoint3d>> seen[2];
    for (int k = 0; k < 2; ++k) {
      const fs::path path = dir / version / (k == 0 ? "Leader.dwg" : "Leader.dxf");
      SCOPED_TRACE(path.string());
      if (!fs::exists(path)) continue;
      DwgDrawing drawing(dwgFileBytes(path));
      seen[k] = leadersIn(drawing.db.get());
      EXPECT_FALSE(seen[k].empty());
      ZaDbDxfLoader* dxf = drawing.controller->castToDxfLoader();
      if (!dxf) continue;
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      readDrawing(again.get(), writeBack(drawing.db.get(), *dxf, ZaDb::kDxf));
      expectSame(seen[k], leadersIn(again.get()));
    }
    if (!seen[0].empty() && !seen[1].empty()) expectSame(seen[0], seen[1]);
  }
}

// Catches DWG writers that drop or misorder the version-dependent fields:
// the 2018 drawing saved as DWG of each version reads back the same leaders.
TEST(ZaDbLeaderCorpus, DwgSavesReadBack) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  LeaderRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  const auto before = leadersIn(drawing.db.get());
  ASSERT_FALSE(before.empty());
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1027, ZaDb::kDHL_1024, ZaDb::kDHL_1021, ZaDb::kDHL_1800,
                             ZaDb::kDHL_1015, ZaDb::kDHL_1014}) {
    SCOPED_TRACE(int(v));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(drawing.db.get(), v, out);
    DwgDrawing again(std::string(out.begin(), out.end()));
    expectSame(before, leadersIn(again.db.get()));
  }
}

// Catches an R14 file that loses a leader's arrow: the file keeps it by
// name in the overrides, and reading it back gives the block again.
TEST(ZaDbLeaderCorpus, R14KeepsTheArrowByName) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  LeaderRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  const auto before = leadersIn(drawing.db.get());
  ASSERT_FALSE(before.empty());
  const ZaDbHandle handle(std::stoull(before.begin()->first));
  const ZaDbObjectId id = drawing.db->getZaDbObjectId(handle);
  ASSERT_FALSE(id.isNull());
  {
    // The arrow block made by hand: this runtime has no classes for the
    // built-in head's entities.
    ZaSmartPtr<ZaDbBlockTable> blocks =
        ZaDbBlockTable::cast(drawing.db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> dot(new ZaDbBlockTableRecord, kZaRxObjAttach);
    dot->setName(L"_Dot");
    blocks->add(dot.get());
    ZaSmartPtr<ZaDbLeader> l = ZaDbLeader::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    l->setDimldrblk(ZaDmUtil::getArrowId(L"Dot", drawing.db.get()));
  }
  std::vector<std::uint8_t> out;
  zadwgSaveAs(drawing.db.get(), ZaDb::kDHL_1014, out);
  DwgDrawing again(std::string(out.begin(), out.end()));
  const ZaDbObjectId back = again.db->getZaDbObjectId(handle);
  ASSERT_FALSE(back.isNull());
  ZaSmartPtr<ZaDbLeader> l = ZaDbLeader::cast(back.safeOpenObject().get());
  ASSERT_TRUE(l);
  // R14 keeps the name under DIMBLK's group, and block names upper case.
  ZaSmartPtr<ZaResBuf> name = getDimVar(l.get(), 5);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getString(), ZaString(L"DOT"));
  EXPECT_EQ(ZaDmUtil::arrowName(l->dimldrblk()).iCompare(L"Dot"), 0);
}

/// The leaders of every block.
int leadersInBlocks(ZaDbDatabase* db) {
  int n = 0;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto t = table->newIterator(); !t->done(); t->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(t->getRecord().get());
    if (!block) continue;
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbEntity> e = it->entity();
      if (e && ZaDbLeader::cast(e.get())) ++n;
    }
  }
  return n;
}

// Real drawings of other programs: every LEADER record with a vertex
// (counted by a plain scan of the file's "0 / LEADER" records and their
// 10 groups) reads as a leader. Records without any vertex (two in
// dim_sample.dxf, one each in polygon_arcs.dxf and thermal_pads.dxf) are
// degenerate to the reader and stay as read.
TEST(ZaDbLeaderCorpus, RealWorldLeadersReadAsLeaders) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no real-world drawings";
  LeaderRuntime rt;
  const struct {
    const char* path;
    int leaders;
  } files[] = {
      {"librecad/librecad/res/dxf/dim_sample.dxf", 0},
      {"qcad/support/data/tests/leader/leader000.dxf", 1},
      {"qcad/support/data/tests/leader/leader002.dxf", 1},
      {"gvsig-siga/libFMap/src-test/com/iver/cit/gvsig/fmap/featureiterators/testdata/adaptorflange.dxf", 3},
      {"librepcb/dev/graphics/polygon_arcs.dxf", 8},
      {"librepcb/dev/graphics/symbol_pins.dxf", 2},
      {"librepcb/dev/graphics/thermal_pads.dxf", 2},
      {"openscad/tests/data/scad/misc/dim-all.dxf", 1},
      {"qcad/examples/example01.dxf", 1},
      {"qcad/libraries/default/Hydraulics/3-2valve.dxf", 4},
  };
  for (const auto& f : files) {
    const fs::path path = dir / f.path;
    SCOPED_TRACE(path.string());
    if (!fs::exists(path)) continue;
    DwgDrawing drawing(dwgFileBytes(path));
    EXPECT_EQ(leadersInBlocks(drawing.db.get()), f.leaders);
  }
}

// The selection markers of the drawing map to subentities of type 5.
TEST(ZaDbLeader, SubentityMarkers) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = leaderOf({{0, 0, 0}, {3, 4, 0}, {5, 4, 0}});
  const ZaDb::SubentType part = ZaDb::SubentType(5);
  ZaDbFullSubentPathArray paths;
  EXPECT_EQ(l->subGetSubentPathsAtGsMarker(part, 3, {}, {}, paths, nullptr), eOk);
  EXPECT_EQ(l->subGetSubentPathsAtGsMarker(part, 7, {}, {}, paths, nullptr), eOk);  // beyond: no path
  EXPECT_EQ(paths.length(), 1u);
  EXPECT_EQ(l->subGetSubentPathsAtGsMarker(ZaDb::kEdgeSubentType, 4, {}, {}, paths, nullptr), eWrongSubentityType);
  l->disableArrowHead();
  EXPECT_EQ(l->subGetSubentPathsAtGsMarker(part, 3, {}, {}, paths, nullptr), eInvalidInput);
  l->setToSplineLeader();
  ZaArray<ZaGsMarker> markers;
  EXPECT_EQ(l->subGetGsMarkersAtSubentPath(ZaDbFullSubentPath(ZaDbObjectId(), part, 5), markers), eOk);
  EXPECT_EQ(l->subGetGsMarkersAtSubentPath(ZaDbFullSubentPath(ZaDbObjectId(), part, 6), markers), eInvalidInput);
  EXPECT_EQ(markers.length(), 1u);
}

}  // namespace zatest_ZaDbLeaderTest
