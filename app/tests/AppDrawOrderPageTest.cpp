// The draw order on the page: drawings whose draw-order table puts a hatch
// under its text show the text over the fill, and the fill keeps the text's
// box clear where the hatch has a text box loop. The page is rendered with
// pdftoppm and its pixels are read: dark pixels with the fill's magenta on
// both sides are text drawn over the fill (hidden text leaves none; the
// fill's own boundary lines have the fill on one side only), dark pixels
// with white on both sides text in a clear box. Skipped without the
// drawings or pdftoppm.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
bool white(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool dark(const unsigned char* p) { return p[0] < 110 && p[1] < 110 && p[2] < 110; }

/// Dark pixels with a pixel of `ground` within `reach` to their left and to
/// their right on the same row.
int textOn(const Image& image, bool (*ground)(const unsigned char*), int reach = 4) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = reach; x + reach < image.width; ++x) {
      if (!dark(image.at(x, y))) continue;
      bool left = false, right = false;
      for (int d = 1; d <= reach; ++d) {
        left = left || ground(image.at(x - d, y));
        right = right || ground(image.at(x + d, y));
      }
      if (left && right) ++count;
    }
  return count;
}

/// The text box lies inside the fill in the first drawing (the box stays
/// clear: no text over the fill); in the second it reaches into the fill's
/// hole, where the even-odd fill of box and hole paints it, text on top;
/// in the third it lies inside the hole, which stays clear around it (it
/// was filled again there).
struct Drawing {
  const char* file;
  bool textOverFill;
};
const Drawing kFiles[] = {{"ezdxf/examples_dxf/hatch_text_box_in_fill.dxf", false},
                          {"ezdxf/examples_dxf/hatch_text_box_overlapping_fill_and_hole.dxf", true},
                          {"ezdxf/examples_dxf/hatch_text_box_in_hole.dxf", false}};

TEST(AppDrawOrderPage, TextDrawnOverTheFillItsTableOrders) {
  const fs::path realWorld = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  if (!fs::is_directory(realWorld)) GTEST_SKIP() << "no real-world drawings at " << realWorld;
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_draw_order_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  int checked = 0;
  for (const Drawing& drawing : kFiles) {
    SCOPED_TRACE(drawing.file);
    const fs::path input = realWorld / drawing.file;
    if (!fs::is_regular_file(input)) continue;
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, input), 0);
    const std::string render = "cd '" + dir.string() + "' && pdftoppm -r 40 -singlefile out.pdf page";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const Image page = readPpm(dir / "page.ppm");
    ASSERT_GT(page.width, 0);
    if (drawing.textOverFill)
      EXPECT_GT(textOn(page, magenta), 20);
    else
      EXPECT_EQ(textOn(page, magenta), 0);
    EXPECT_GT(textOn(page, white), 20);
    ++checked;
  }
  fs::remove_all(dir);
  if (checked == 0) GTEST_SKIP() << "none of the drawings is in " << realWorld;
}


// Catches a table whose block is rebuilt when the export's field
// evaluation opens it and changes nothing: the rebuild left out the text
// the drawing stores in its first cell ("Aligned = Aligned" and the lines
// after it, from realworld dynblock_r2018.dwg).
TEST(AppDrawOrderPage, TablesKeepTheBlockTheirDrawingStores) {
  const fs::path input = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "librecad" / "librecad" / "src" / "lib" /
                         "filters" / "tests" / "testdata" / "dynblock_r2018.dwg";
  if (!fs::is_regular_file(input)) GTEST_SKIP() << "no " << input;
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_table_block_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  ASSERT_EQ(zatest_support::convertInto(dir, input), 0);
  const std::string text = "cd '" + dir.string() + "' && pdftotext -f 1 -l 1 out.pdf page.txt";
  ASSERT_EQ(std::system(text.c_str()), 0);
  std::ifstream in(dir / "page.txt");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("Aligned = Aligned"), std::string::npos);
  fs::remove_all(dir);
}
}  // namespace zatest_AppDrawOrderPageTest
