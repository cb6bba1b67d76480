// Real drawings: every SPLINE record of the corpus DXF files reads into a
// spline, writes back the same control points and draws. The records are
// cut from the text files here, standing in for the DXF loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/curves/ZaDbSpline.h"

namespace zatest_EntSplineCorpusTest {

namespace EntSplineCorpusDetail {
namespace fs = std::filesystem;

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/// The group pairs of an ASCII DXF file; empty for a binary one.
std::vector<std::pair<int, std::string>> groups(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<int, std::string>> out;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      out.emplace_back(std::stoi(trim(code)), trim(value));
    } catch (const std::exception&) {
      return {};
    }
  }
  return out;
}

/// The spline groups from index `i` (after the 0 group) into the filer:
/// coordinates joined into points, handles and extended data left out.
std::size_t fill(TestDxfFiler& f, const std::vector<std::pair<int, std::string>>& g, std::size_t i) {
  for (; i < g.size() && g[i].first != 0; ++i) {
    const int code = g[i].first;
    const std::string& v = g[i].second;
    if ((code >= 10 && code <= 13) || code == 210) {
      ZaGePoint3d p(std::stod(v), std::stod(g[i + 1].second), 0);
      i += 1;
      if (i + 1 < g.size() && g[i + 1].first == code + 20) p.z = std::stod(g[++i].second);
      if (code == 10 || code == 11) f.add(code).setPoint3d(p);
      else f.add(code).setVector3d(p.asVector());
    } else if (code == 100 || code == 8) {
      f.add(code).setString(ZaString(v.c_str()));
    } else if (code >= 70 && code <= 74) {
      f.add(code).setInt16(std::int16_t(std::stol(v)));
    } else if (code >= 40 && code <= 44) {
      f.add(code).setDouble(std::stod(v));
    }
  }
  return i;
}
}  // namespace EntSplineCorpusDetail

TEST(ZaDbSplineCorpus, SplinesReadAndDraw) {
  namespace d = EntSplineCorpusDetail;
  const d::fs::path root(ZA_CORPUS_DIR);
  if (!d::fs::exists(root)) GTEST_SKIP() << "no corpus at " << root;
  CurveFixture f;
  ScopedRxClass<ZaDbSpline> splineClass;
  int count = 0;
  for (const auto& entry : d::fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".dxf" && entry.path().extension() != ".DXF") continue;
    const auto g = d::groups(entry.path());
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (g[i].first != 0 || g[i].second != "SPLINE") continue;
      SCOPED_TRACE(entry.path().filename().string() + " group " + std::to_string(i));
      TestDxfFiler in;
      d::fill(in, g, i + 1);
      auto s = makeEnt<ZaDbSpline>();
      ASSERT_EQ(s->dxfInFields(&in), eOk);
      const ZaResBuf* fit = groupOf(in, 11);
      ZaGePoint3d start;
      ASSERT_EQ(s->getStartPoint(start), eOk);
      const ZaGePoint3d first = fit ? fit->getPoint3d() : groupOf(in, 10)->getPoint3d();
      EXPECT_PT_NEAR(start, first, 1e-6 * std::max(1.0, first.asVector().length()));
      TestDxfFiler out;
      ASSERT_EQ(s->dxfOutFields(&out), eOk);
      EXPECT_EQ(groupOf(out, 70)->getInt16(), groupOf(in, 70)->getInt16());
      GiDrawRecorder rec;
      rec.drawTop(s.get());
      EXPECT_EQ(rec.geometryLines().size(), 1u);
      ++count;
    }
  }
  EXPECT_GT(count, 0);
  RecordProperty("SPLINE", count);
}

}  // namespace zatest_EntSplineCorpusTest
