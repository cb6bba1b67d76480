// Real drawings: every LINE, ARC, CIRCLE, ELLIPSE, 3DFACE, SOLID, TRACE,
// LWPOLYLINE, TEXT, ATTRIB, ATTDEF, MTEXT and 2D POLYLINE record (with its VERTEX records up to SEQEND)
// of the corpus DXF files reads into its entity (the R13 form behind
// subclass markers, else the R12 form) and draws. The records
// are cut from the text files by a small reader here, standing in for the
// DXF loader: groups become items of the test filer, whole points where the
// file filer gives whole points, angles in radians. An MTEXT record's
// text calls give its contents with the format codes taken out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "ZaDbMTextCorpusCheck.h"
#include "entities/text/ZaDbText.h"
#include "database/object/ZaDxfCode.h"

namespace zatest_EntCorpusTest {

namespace fs = std::filesystem;

struct CorpusGroup {
  int code;
  std::string value;
};

std::string corpusTrim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/// The group pairs of an ASCII DXF file; empty for a binary one.
std::vector<CorpusGroup> corpusGroups(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<CorpusGroup> out;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      out.push_back({std::stoi(corpusTrim(code)), corpusTrim(value)});
    } catch (const std::exception&) {
      return {};
    }
  }
  return out;
}

bool corpusIsPointStart(int code) { return (code >= 10 && code <= 18) || code == 210; }

/// One item of the test filer from groups[i] (and the coordinates after it
/// when `whole`); returns the groups used, 0 for a group left out.
std::size_t corpusAddItem(TestDxfFiler& f, const std::vector<CorpusGroup>& g, std::size_t i, std::size_t end,
                          bool whole) {
  const int code = g[i].code;
  if (whole && corpusIsPointStart(code) && i + 1 < end && g[i + 1].code == code + 10) {
    ZaGePoint3d p(std::stod(g[i].value), std::stod(g[i + 1].value), 0.0);
    std::size_t used = 2;
    if (i + 2 < end && g[i + 2].code == code + 20) p.z = std::stod(g[i + 2].value), used = 3;
    if (code == 210) f.add(code).setVector3d(p.asVector());
    else f.add(code).setPoint3d(p);
    return used;
  }
  if (code == 5 || code == 330 || code == 102 || code >= 1000) return 0;
  const std::string& v = g[i].value;
  switch (ZaDxfCode::_getType(code)) {
    case ZaDxfCode::kKindName:
    case ZaDxfCode::kKindString:
    case ZaDxfCode::kKindLayerName: f.add(code).setString(ZaString(v.c_str())); return 1;
    case ZaDxfCode::kKindBool: f.add(code).setBool(std::stoi(v) != 0); return 1;
    case ZaDxfCode::kKindInt8: f.add(code).setInt8(std::int8_t(std::stoi(v))); return 1;
    case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return 1;
    case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return 1;
    case ZaDxfCode::kKindInt64: f.add(code).setInt64(std::stoll(v)); return 1;
    case ZaDxfCode::kKindReal: f.add(code).setDouble(std::stod(v)); return 1;
    case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v) * kTestPi / 180.0); return 1;
    default: return 0;
  }
}

/// The first value of each geometry group, as a point (doubles in x).
std::map<int, ZaGePoint3d> corpusGeometry(const TestDxfFiler& f) {
  std::map<int, ZaGePoint3d> out;
  for (const auto& rb : f.items) {
    const int c = rb->restype();
    if (out.count(c)) continue;
    if (c >= 10 && c <= 13) out[c] = rb->getPoint3d();
    else if (c == 40 || c == 42 || c == 50 || c == 51) out[c] = ZaGePoint3d(rb->getDouble(), 0, 0);
  }
  return out;
}

/// Written back, the geometry groups carry the values read.
void corpusCheckRoundTrip(const ZaDbEntity* ent, const TestDxfFiler& in) {
  TestDxfFiler out;
  ASSERT_EQ(ent->dxfOutFields(&out), eOk);
  const auto before = corpusGeometry(in), after = corpusGeometry(out);
  for (const auto& [code, v] : before) {
    auto it = after.find(code);
    if (it == after.end()) continue;
    const double tol = 1e-9 * std::max(1.0, v.asVector().length());
    SCOPED_TRACE(code);
    EXPECT_PT_NEAR(it->second, v, tol);
  }
}

/// A 2D polyline whose vertices have all been read: defaults applied, drawn.
void corpusFinish2d(ZaSmartPtr<ZaDb2dPolyline>& p, std::map<std::string, int>& counts) {
  p->postProcessVertices();
  GiDrawRecorder rec;
  rec.drawTop(p.get());
  double length = 0, end = 0;
  if (p->getEndParam(end) == eOk) {
    EXPECT_EQ(p->getDistAtParam(end, length), eOk);
  }
  ++counts["POLYLINE"];
  p = nullptr;
}

ZaSmartPtr<ZaDbEntity> corpusEntityFor(const std::string& name) {
  static const std::map<std::string, ZaRxClass* (*)()> classes = {
      {"LINE", &ZaDbLine::desc},       {"ARC", &ZaDbArc::desc},     {"CIRCLE", &ZaDbCircle::desc},
      {"ELLIPSE", &ZaDbEllipse::desc}, {"3DFACE", &ZaDbFace::desc}, {"SOLID", &ZaDbSolid::desc},
      {"TRACE", &ZaDbTrace::desc},     {"LWPOLYLINE", &ZaDbPolyline::desc}, {"POLYLINE", &ZaDb2dPolyline::desc},
      {"VERTEX", &ZaDb2dVertex::desc}, {"TEXT", &ZaDbText::desc}, {"ATTRIB", &ZaDbAttribute::desc},
      {"ATTDEF", &ZaDbAttributeDefinition::desc}, {"MTEXT", &ZaDbMText::desc}};
  auto it = classes.find(name);
  if (it == classes.end()) return {};
  return ZaDbEntity::cast(it->second()->create().get());
}

TEST(ZaDbEntitiesCorpus, RecordsReadAndDraw) {
  const fs::path root(ZA_CORPUS_DIR);
  if (!fs::exists(root)) GTEST_SKIP() << "no corpus at " << root;
  CurveFixture f;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> attdef;
  ScopedRxClass<ZaDbMText> mtext;
  std::map<std::string, int> counts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".dxf" && entry.path().extension() != ".DXF") continue;
    const std::vector<CorpusGroup> g = corpusGroups(entry.path());
    ZaSmartPtr<ZaDb2dPolyline> open2d;
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (g[i].code != 0) continue;
      if (open2d && g[i].value == "SEQEND") corpusFinish2d(open2d, counts);
      ZaSmartPtr<ZaDbEntity> ent = corpusEntityFor(g[i].value);
      if (!ent) continue;
      std::size_t end = i + 1;
      bool markers = false, solo = true;
      for (; end < g.size() && g[end].code != 0; ++end) {
        markers |= g[end].code == 100;
        if (g[end].code == 70 && g[i].value == "POLYLINE") solo = (std::stoi(g[end].value) & (8 | 16 | 64)) == 0;
      }
      if (g[i].value == "VERTEX" && !open2d) continue;
      if (g[i].value == "POLYLINE" && !solo) continue;
      SCOPED_TRACE(entry.path().filename().string() + " group " + std::to_string(i) + " " + g[i].value);
      TestDxfFiler filer;
      for (std::size_t k = i + 1; k < end;) k += std::max<std::size_t>(1, corpusAddItem(filer, g, k, end, markers));
      try {
        EXPECT_EQ(markers ? ent->dxfInFields(&filer) : ent->dxfInFields_R12(&filer), eOk);
        if (markers) corpusCheckRoundTrip(ent.get(), filer);
        if (ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(ent.get())) {
          open2d->appendVertex(v.get());
          continue;
        }
        if ((open2d = ZaDb2dPolyline::cast(ent.get()))) continue;
        GiDrawRecorder rec;
        rec.drawTop(ent.get());
        rec.drawViewport(ent.get());
        if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(ent.get())) {
          EXPECT_EQ(zatest_ZaDbMTextCorpusCheck::mtextDrawnStrings(rec.geometryLines()),
                    zatest_ZaDbMTextCorpusCheck::mtextStripped(m->contents()));
        }
        ++counts[g[i].value];
      } catch (const ZaError& e) {
        ADD_FAILURE() << "error " << int(e.code());
      }
    }
  }
  EXPECT_GT(counts["LINE"], 0);
  EXPECT_GT(counts["LWPOLYLINE"], 0);
  EXPECT_GT(counts["POLYLINE"], 0);
  for (const auto& [name, n] : counts) RecordProperty(name, n);
}

}  // namespace zatest_EntCorpusTest
