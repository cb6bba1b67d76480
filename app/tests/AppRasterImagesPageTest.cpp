// Raster images on the page: realworld images.dxf converted in a scratch
// folder beside picture files of one known colour each, written here under
// the relative names its definitions give (".\image1.jpg" and the rest).
// The pictures of the PDF are taken out with pdfimages and their colours
// read; the definition whose file is left missing is named by the report.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zatest_AppRasterImagesPageTest {
namespace fs = std::filesystem;

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
  return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

/// A PNG of one colour, its rows kept in stored (uncompressed) deflate
/// blocks.
void writePng(const fs::path& path, int w, int h, const unsigned char rgb[3]) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    for (int x = 0; x < w; ++x) raw.append(reinterpret_cast<const char*>(rgb), 3);
  }
  std::string z = "\x78\x01";
  for (std::size_t at = 0; at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z += char(at + n == raw.size() ? 1 : 0);
    z += char(n & 0xFF), z += char(n >> 8), z += char(~n & 0xFF), z += char((~n >> 8) & 0xFF);
    z.append(raw, at, n);
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  z += be32((b << 16) | a);
  std::string ihdr = be32(std::uint32_t(w)) + be32(std::uint32_t(h)) + std::string("\x08\x02\x00\x00\x00", 5);
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n" << chunk("IHDR", ihdr) << chunk("IDAT", z)
                                        << chunk("IEND", "");
}

/// A JPEG of one colour through libjpeg.
void writeJpeg(const fs::path& path, int w, int h, const unsigned char rgb[3]) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(w), info.image_height = JDIMENSION(h);
  info.input_components = 3, info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(w) * 3);
  for (int x = 0; x < w; ++x) std::copy(rgb, rgb + 3, row.begin() + x * 3);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The colour of the middle pixel of a binary PPM.
bool middleOfPpm(const fs::path& p, int rgb[3]) {
  std::istringstream in(slurp(p));
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w <= 0 || h <= 0) return false;
  const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 3;
  if (pixels.size() < at + 3) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<unsigned char>(pixels[at + std::size_t(i)]);
  return true;
}

// Catches pictures not read from the files their definitions name (the
// relative names with backslashes), not handed to the page, or shown
// without their brightness; and a missing file not reported.
TEST(AppRasterImagesPage, PicturesOfTheDefinitionsOnThePage) {
  const fs::path source = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "ezdxf/examples_dxf/image/images.dxf";
  if (!fs::exists(source)) GTEST_SKIP() << "no " << source;
  if (std::system("pdfimages -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfimages";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_images_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  fs::copy_file(source, dir / "images.dxf");
  const unsigned char blue[3] = {0, 0, 255}, red[3] = {255, 0, 0}, green[3] = {0, 160, 0};
  // The sizes the definitions carry, so that the stored clip boundaries
  // stay as the file gives them; image4.jpg is left missing.
  writeJpeg(dir / "image1.jpg", 1000, 667, blue);
  writePng(dir / "image2.png", 1000, 700, red);
  writeJpeg(dir / "image3.jpg", 500, 334, green);
  std::ofstream(dir / "job.json")
      << R"({"Input-options":{"Input-file":"images.dxf","Output-file":"out.pdf","Output-json":"report.json",)"
      << R"("Temp-path":"tmp"},"User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
  const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  ASSERT_TRUE(fs::exists(dir / "out.pdf"));
  const std::string report = slurp(dir / "report.json");
  EXPECT_NE(report.find("image4.jpg"), std::string::npos) << report;
  EXPECT_EQ(report.find("image1.jpg"), std::string::npos) << report;
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && pdfimages out.pdf pic > /dev/null 2>&1").c_str()), 0);
  // Pictures by their dominant channel; a brightness above 50 lifts the
  // other two channels of the blue picture.
  std::map<int, int> byChannel;
  std::vector<std::array<int, 3>> middles;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".ppm") continue;
    int c[3] = {0, 0, 0};
    if (!middleOfPpm(entry.path(), c)) continue;
    const int dominant = c[0] >= c[1] && c[0] >= c[2] ? 0 : c[1] >= c[2] ? 1 : 2;
    ++byChannel[dominant];
    middles.push_back({c[0], c[1], c[2]});
  }
  EXPECT_GT(byChannel[0], 0) << "no picture of image2.png";
  EXPECT_GT(byChannel[1], 0) << "no picture of image3.jpg";
  EXPECT_GT(byChannel[2], 0) << "no picture of image1.jpg";
  // The adjusted images of the drawing (a plain scan of its IMAGE records):
  // image1 (blue) at brightness 75 lifts each channel by (75 - 50) / 50 *
  // 127 = 63.5; image1 and image2 (red) at fade 50 go half way to the
  // page's white; image1 at brightness 100 (contrast and fade 100) is white.
  struct Adjusted {
    const char* what;
    std::array<int, 3> rgb;
  };
  const Adjusted adjusted[] = {{"image1 at brightness 75", {63, 63, 255}},
                               {"image1 at fade 50", {128, 128, 255}},
                               {"image2 at fade 50", {255, 128, 128}},
                               {"image1 at brightness, contrast and fade 100", {255, 255, 255}}};
  for (const Adjusted& a : adjusted) {
    const bool found = std::any_of(middles.begin(), middles.end(), [&](const std::array<int, 3>& c) {
      for (int i = 0; i < 3; ++i)
        if (std::abs(c[std::size_t(i)] - a.rgb[std::size_t(i)]) > 4) return false;
      return true;
    });
    EXPECT_TRUE(found) << "no picture of " << a.what;
  }
  fs::remove_all(dir);
}

}  // namespace zatest_AppRasterImagesPageTest
namespace zatest_AppRasterImagesPageTest {

/// The DXF text without its WIPEOUT records.
std::string withoutWipeouts(const std::string& dxf) {
  std::istringstream in(dxf);
  std::string out, code, value;
  bool skipping = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    std::string c = code, v = value;
    while (!c.empty() && (c.back() == '\r' || c.back() == ' ')) c.pop_back();
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
    if (c.find_first_not_of(' ') != std::string::npos && std::stoi(c) == 0) skipping = v == "WIPEOUT";
    if (!skipping) out += code + "\n" + value + "\n";
  }
  return out;
}

/// Which pixels of the first page, rendered by pdftoppm, are dark.
std::vector<bool> darkPixels(const fs::path& dir, const std::string& pdf) {
  std::vector<bool> dark;
  const std::string run = "cd '" + dir.string() + "' && pdftoppm -r 50 -f 1 -l 1 " + pdf + " page > /dev/null 2>&1";
  if (std::system(run.c_str()) != 0) return dark;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".ppm" || entry.path().filename().string().rfind("page", 0) != 0) continue;
    std::istringstream in(slurp(entry.path()));
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
      dark.push_back(static_cast<unsigned char>(pixels[i]) + static_cast<unsigned char>(pixels[i + 1]) +
                         static_cast<unsigned char>(pixels[i + 2]) < 600);
    fs::remove(entry.path());
    break;
  }
  return dark;
}

// Catches wipeouts that draw nothing, or a mask not in the page's white:
// linework that the same drawing without its wipeouts shows is hidden on
// the page with them (the pages have the same extents: the wipeouts lie
// inside the walls they cover).
TEST(AppRasterImagesPage, WipeoutsHideTheLineworkBehindThem) {
  const fs::path source = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "ezdxf/examples_dxf/wipeout_door.dxf";
  if (!fs::exists(source)) GTEST_SKIP() << "no " << source;
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_wipeouts_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  const std::string dxf = slurp(source);
  std::ofstream(dir / "with.dxf", std::ios::binary) << dxf;
  std::ofstream(dir / "without.dxf", std::ios::binary) << withoutWipeouts(dxf);
  for (const char* name : {"with", "without"}) {
    std::ofstream(dir / (std::string(name) + ".json"))
        << R"({"Input-options":{"Input-file":")" << name << R"(.dxf","Output-file":")" << name
        << R"(.pdf","Output-json":"report.json","Temp-path":"tmp"},"User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
    const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' " + name + ".json > /dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << name;
  }
  const std::vector<bool> with = darkPixels(dir, "with.pdf"), without = darkPixels(dir, "without.pdf");
  ASSERT_FALSE(with.empty());
  ASSERT_EQ(with.size(), without.size());
  long hidden = 0;
  for (std::size_t i = 0; i < with.size(); ++i) hidden += without[i] && !with[i];
  EXPECT_GT(hidden, 50) << "linework behind the wipeouts still shows";
  fs::remove_all(dir);
}

}  // namespace zatest_AppRasterImagesPageTest
namespace zatest_AppRasterImagesPageTest {

// Catches a missing picture file that is not reported, or an image that
// then draws nothing: the corpus Leader drawing names "your name.jpeg",
// which is nowhere here; the report names it and the page carries the
// name, drawn in the frames of its images.
TEST(AppRasterImagesPage, MissingFileReportedAndNamedInItsFrames) {
  const fs::path source = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dwg";
  if (!fs::exists(source)) GTEST_SKIP() << "no " << source;
  if (std::system("pdftotext -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_leader_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  fs::copy_file(source, dir / "Leader.dwg");
  std::ofstream(dir / "job.json")
      << R"({"Input-options":{"Input-file":"Leader.dwg","Output-file":"out.pdf","Output-json":"report.json",)"
      << R"("Temp-path":"tmp"},"User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
  const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1" +
                          " && pdftotext out.pdf out.txt > /dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_NE(slurp(dir / "report.json").find("your name.jpeg"), std::string::npos);
  const std::string text = slurp(dir / "out.txt");
  std::size_t names = 0;
  for (std::size_t at = text.find("your name.jpeg"); at != std::string::npos; at = text.find("your name.jpeg", at + 1))
    ++names;
  EXPECT_EQ(names, 5u) << text;
  fs::remove_all(dir);
}

}  // namespace zatest_AppRasterImagesPageTest
