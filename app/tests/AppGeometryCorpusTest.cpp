// Real drawings whose geometry the converter once left off the page: each
// converted by the program and its page rendered (pdftoppm) must carry ink.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppGeometryCorpusTest {

namespace fs = std::filesystem;

/// Dark pixels of the binary PGM at `path`; -1 when it is no such file.
long darkPixels(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0) return -1;
  long dark = 0;
  for (char c; in.get(c);) dark += static_cast<unsigned char>(c) < 128;
  return dark;
}

struct CorpusRow {
  const char* file;  // under the real-world drawings' folder
  const char* why;
};

// Pages that came out blank: drawings made only of 3DFACE records, and
// files whose header says R10 holding only LWPOLYLINE or SPLINE records.
const CorpusRow kRows[] = {
    {"assimp/test/models-nonbsd/DXF/rifle.dxf", "3DFACE only"},
    {"assimp/test/models/DXF/PinkEggFromLW.dxf", "3DFACE only"},
    {"openscad/tests/data/dxf/far-out-shape.dxf", "LWPOLYLINE in an AC1006 file"},
    {"trimesh/models/2D/spline_1.dxf", "LWPOLYLINE in an AC1006 file"},
    {"trimesh/models/2D/cycloidal.dxf", "SPLINE in an AC1006 file"},
};

TEST(AppGeometryCorpus, PagesOfDrawingsWithGeometryAreNotBlank) {
  const fs::path realWorld = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  if (!fs::is_directory(realWorld)) GTEST_SKIP() << "no real-world drawings at " << realWorld;
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_geometry_corpus_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  for (const CorpusRow& row : kRows) {
    SCOPED_TRACE(tableRow(kRows, row));
    const fs::path input = realWorld / row.file;
    if (!fs::is_regular_file(input)) continue;
    fs::remove(dir / "out.pdf");
    std::ofstream(dir / "job.json", std::ios::binary)
        << R"({"Input-options":{"Input-file":")" << input.string()
        << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp"},)"
        << R"("User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
    const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << row.why;
    const std::string render = "cd '" + dir.string() + "' && pdftoppm -r 36 -gray -singlefile out.pdf page";
    ASSERT_EQ(std::system(render.c_str()), 0) << row.why;
    EXPECT_GT(darkPixels(dir / "page.pgm"), 100) << row.why;
  }
  fs::remove_all(dir);
}

}  // namespace zatest_AppGeometryCorpusTest
