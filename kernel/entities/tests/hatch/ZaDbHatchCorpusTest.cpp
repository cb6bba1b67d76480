// Real drawings: every HATCH record of the corpus DXF files reads into a
// hatch, writes back the same groups and draws its pattern strokes. The
// records are cut from the text files here, standing in for the DXF loader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/object/ZaDxfCode.h"

namespace zatest_ZaDbHatchCorpusTest {

namespace fs = std::filesystem;
using Groups = std::vector<std::pair<int, std::string>>;

struct HatchCorpusFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/// The hatch subclass groups of every HATCH record of the file.
std::vector<Groups> hatchRecords(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Groups all;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      all.emplace_back(std::stoi(trimmed(code)), trimmed(value));
    } catch (const std::exception&) {
      return {};
    }
  }
  std::vector<Groups> out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].first != 0 || all[i].second != "HATCH") continue;
    Groups g;
    bool mine = false;
    for (++i; i < all.size() && all[i].first != 0; ++i) {
      if (all[i].first == 100) mine = all[i].second == "AcDbHatch";
      if (mine) g.push_back(all[i]);
    }
    --i;
    out.push_back(g);
  }
  return out;
}

/// The groups typed by their codes; x, y (and z) joined into points,
/// angles in radians. Source ids read as null (no database here).
void fill(TestDxfFiler& f, const Groups& g) {
  for (std::size_t i = 0; i < g.size(); ++i) {
    const int code = g[i].first;
    const std::string& v = g[i].second;
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindPoint: {
        ZaGePoint3d p(std::stod(v), std::stod(g[i + 1].second), 0.0);
        ++i;
        if (i + 1 < g.size() && g[i + 1].first == code + 20) p.z = std::stod(g[++i].second);
        if (code == 210) f.add(code).setVector3d(p.asVector());
        else f.add(code).setPoint3d(p);
        break;
      }
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); break;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stol(v))); break;
      case ZaDxfCode::kKindReal: f.add(code).setDouble(std::stod(v)); break;
      case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v) * 3.141592653589793 / 180.0); break;
      case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: f.add(code).setString(ZaString(v.c_str())); break;
      default: f.add(code).setHandle(ZaDbHandle()); break;
    }
  }
}

/// The codes of the groups, a point counting once.
std::vector<int> codesOf(const Groups& g) {
  std::vector<int> codes;
  for (const auto& [code, v] : g)
    if (!(code >= 20 && code <= 39) && !(code >= 220 && code <= 239)) codes.push_back(code);
  return codes;
}

TEST(ZaDbHatchCorpus, EveryRecordReadsWritesAndDraws) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  HatchCorpusFixture f;
  int records = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ZA_CORPUS_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".DXF") continue;
    for (const Groups& g : hatchRecords(entry.path())) {
      SCOPED_TRACE(entry.path().string());
      ++records;
      TestDxfFiler in;
      fill(in, g);
      ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
      ASSERT_EQ(h->dxfInFields(&in), eOk);
      TestDxfFiler out;
      h->dxfOutFields(&out);
      std::vector<int> written;
      for (const auto& rb : out.items)
        if (rb->restype() != 100 || written.size() > 0 || rb->getString() == ZaString(L"AcDbHatch"))
          written.push_back(rb->restype());
      EXPECT_EQ(written, codesOf(g));
      GiDrawRecorder rec;
      rec.traits.setSectionable(true);  // pattern strokes as polylines
      rec.drawTop(h.get());
      EXPECT_FALSE(rec.geometryLines().empty());
      for (const std::string& line : rec.geometryLines()) EXPECT_EQ(line.rfind(h->isSolidFill() ? "shell" : "polyline", 0), 0u) << line;
    }
  }
  if (records == 0) GTEST_SKIP() << "no HATCH records";
}

}  // namespace zatest_ZaDbHatchCorpusTest
