// Real drawings through the DXF loader: every HATCH record of the corpus
// DXF files becomes a hatch, not a stand-in, with the loops and pattern
// lines of its record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"

namespace zatest_ZaDbHatchLoaderTest {
namespace fs = std::filesystem;

// Checks the DXF loader against real drawings. The handles of the HATCH records are picked out of
// the raw text without the loader's help, then looked up in the database the loader built from the
// same bytes, so a hatch that was dropped or read as another class shows up. The runtime registers
// the entity and hatch classes and is declared before the databases, so it outlives them.
struct HatchLoaderRuntime : DxfRuntime {
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbHatch> hatch;
};

/// The handles of the HATCH records of the text.
std::vector<std::wstring> hatchHandles(const std::string& text) {
  std::vector<std::wstring> out;
  std::istringstream in(text);
  std::string code, value, last;
  // DXF text is pairs of lines, a group code and its value, so both reads stay in one condition;
  // one line out of step would swap codes and values for the rest of the file.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const std::size_t b = code.find_first_not_of(' ');
    // Takes group code 5 with blanks or a CR around it, such as "  5", but not 50 or 75, and only
    // when the value just before was HATCH.
    if (b != std::string::npos && code.substr(b, 1) == "5" && code.find_first_not_of(" \r", b + 1) == std::string::npos &&
        last == "HATCH")
      out.emplace_back(value.begin(), value.end());
    last = value;
  }
  return out;
}

TEST(ZaDbHatchLoader, CorpusHatchesReadAsHatches) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  HatchLoaderRuntime rt;
  int hatches = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ZA_CORPUS_DIR)) {
    if (entry.path().extension() != ".dxf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<std::wstring> handles = hatchHandles(bytes);
    if (handles.empty()) continue;
    SCOPED_TRACE(entry.path().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    try {
      readDrawing(db.get(), bytes);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "read failed: " << int(e.code());
      continue;
    }
    for (const std::wstring& handle : handles) {
      ZaSmartPtr<ZaDbObject> object;
      ASSERT_EQ(db->getZaDbObjectId(ZaDbHandle(handle.c_str())).openObject(object, ZaDb::kForRead), eOk);
      ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::cast(object.get());
      ASSERT_TRUE(hatch.get() != nullptr) << "stand-in for HATCH " << std::string(handle.begin(), handle.end());
      ++hatches;
      EXPECT_GT(hatch->numLoops(), 0);
      // A solid fill passes without pattern lines; any other hatch needs at least one.
      EXPECT_GT(hatch->getRawPattern().length() + (hatch->isSolidFill() ? 1u : 0u), 0u);
      // The bound is just above 2 pi: 45 degrees passes as 0.785 but fails if left as 45.
      for (const ZaHatchPatternLine& line : hatch->getRawPattern())
        EXPECT_LE(std::fabs(line.m_dLineAngle), 6.3);  // angles in radians
      double area = 0.0;
      EXPECT_EQ(hatch->getArea(area), eOk);
      EXPECT_GT(area, 0.0);
      // The hexagon of the example drawings (python3-shapely).
      if (entry.path().filename().string().rfind("example_20", 0) == 0) {
        EXPECT_NEAR(area, 122036.49775620295, 1e-6);
      }
    }
  }
  if (hatches == 0) GTEST_SKIP() << "no HATCH records";
}

}  // namespace zatest_ZaDbHatchLoaderTest
