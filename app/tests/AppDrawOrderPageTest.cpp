// The draw order on the page: drawings whose draw-order table puts a hatch
// under its text show the text over the fill. The page is rendered with
// pdftoppm and its pixels are read: dark pixels with the fill's magenta on
// both sides are text drawn over the fill (hidden text leaves none; the
// fill's own boundary lines have the fill on one side only). Skipped
// without the drawings or pdftoppm.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppJobFixture.h"

namespace zatest_AppDrawOrderPageTest {
namespace fs = std::filesystem;

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]; }
};

/// A binary PPM ("P6", maximum 255) as pdftoppm writes it.
Image readPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Image image;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return {};
  image.rgb.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
  return image;
}

bool magenta(const unsigned char* p) { return p[0] > 200 && p[1] < 80 && p[2] > 200; }
bool dark(const unsigned char* p) { return p[0] < 110 && p[1] < 110 && p[2] < 110; }

/// Dark pixels with a magenta pixel within `reach` to their left and to
/// their right on the same row.
int textOverFill(const Image& image, int reach = 4) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = reach; x + reach < image.width; ++x) {
      if (!dark(image.at(x, y))) continue;
      bool left = false, right = false;
      for (int d = 1; d <= reach; ++d) {
        left = left || magenta(image.at(x - d, y));
        right = right || magenta(image.at(x + d, y));
      }
      if (left && right) ++count;
    }
  return count;
}

const char* const kFiles[] = {"ezdxf/examples_dxf/hatch_text_box_in_fill.dxf",
                              "ezdxf/examples_dxf/hatch_text_box_overlapping_fill_and_hole.dxf"};

TEST(AppDrawOrderPage, TextDrawnOverTheFillItsTableOrders) {
  const fs::path realWorld = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  if (!fs::is_directory(realWorld)) GTEST_SKIP() << "no real-world drawings at " << realWorld;
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_draw_order_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  int checked = 0;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const fs::path input = realWorld / file;
    if (!fs::is_regular_file(input)) continue;
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, input), 0);
    const std::string render = "cd '" + dir.string() + "' && pdftoppm -r 40 -singlefile out.pdf page";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const Image page = readPpm(dir / "page.ppm");
    ASSERT_GT(page.width, 0);
    EXPECT_GT(textOverFill(page), 20);
    ++checked;
  }
  fs::remove_all(dir);
  if (checked == 0) GTEST_SKIP() << "none of the drawings is in " << realWorld;
}

}  // namespace zatest_AppDrawOrderPageTest
