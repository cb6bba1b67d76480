// GP4 rasters: the TIFF a GP4 file becomes, and the converter's file search
// handing the kernel a TIFF copy in the job's temporary folder that loads
// with the pixels of the Group 4 data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CVXCadCommon.h"
#include "app/ZaAppGp4.h"
#include "raster/RxRasterServicesModule.h"
#include "raster/testsupport/RasterTestImages.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_AppGp4Test {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// A GP4 file: the header records (each padded with spaces to 128 bytes,
/// the rest of the 2048 bytes spaces), then `data`.
Bytes gp4(const std::vector<std::string>& records, const Bytes& data) {
  Bytes b(2048, ' ');
  for (std::size_t i = 0; i < records.size(); ++i) std::copy(records[i].begin(), records[i].end(), b.begin() + std::ptrdiff_t(128 * i));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}
std::uint32_t le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n; i-- > 0;) v = v << 8 | b[at + std::size_t(i)];
  return v;
}
/// The value of the directory entry with `tag`; -1 without one.
long tagValue(const Bytes& tiff, std::uint16_t tag) {
  const std::uint32_t ifd = le(tiff, 4, 4);
  for (std::uint32_t i = 0; i < le(tiff, ifd, 2); ++i) {
    const std::size_t e = ifd + 2 + 12 * i;
    if (le(tiff, e, 2) == tag) return long(le(tiff, e + 8, le(tiff, e + 2, 2) == 3 ? 2 : 4));
  }
  return -1;
}

const std::vector<std::string> kRows = {"1001001001001001", "0010010010010011", "0100100100100101",
                                        "1001001001001001"};
}  // namespace zatest_AppGp4Test
namespace zatest_AppGp4Test {

// Catches a size read from the wrong record, a directory entry missing or
// misplaced, and data not passed through: the Part's 2049-byte example.
TEST(AppGp4, RewrappedAsTiff) {
  const Bytes tiff = gp4_to_tiff(gp4({"srcdocid: plan 7", "no keyword here", "rpelcnt: 000010,000020"}, {0xAB}));
  ASSERT_EQ(tiff.size(), 147u);
  EXPECT_EQ(le(tiff, 0, 4), 0x002A4949u);
  EXPECT_EQ(le(tiff, 4, 4), 9u);
  EXPECT_EQ(tiff[8], 0xAB);
  EXPECT_EQ(le(tiff, 9, 2), 11u);
  const struct {
    std::uint16_t tag;
    long value;
  } entries[] = {{256, 10}, {257, 20}, {258, 1}, {259, 4}, {262, 0}, {273, 8},
                 {274, 1},  {277, 1},  {278, 20}, {279, 1}, {284, 1}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.tag);
    EXPECT_EQ(tagValue(tiff, e.tag), e.value);
  }
  EXPECT_EQ(le(tiff, 143, 4), 0u);
  EXPECT_TRUE(gp4_to_tiff(Bytes(2048, ' ')).empty());
  EXPECT_EQ(tagValue(gp4_to_tiff(gp4({"rtype: 1"}, {1})), 256), 0);
  EXPECT_TRUE(zaAppIsGp4Name("scan.GP4"));
  EXPECT_TRUE(zaAppIsGp4Name("a.cal"));
  EXPECT_FALSE(zaAppIsGp4Name("gp4"));
  EXPECT_FALSE(zaAppIsGp4Name("scan.tif"));
}

// Catches the kernel handed the GP4 file itself, a copy outside the
// temporary folder or left behind, and Group 4 data changed on the way:
// the search answers a TIFF in the temporary folder whose pixels, read by
// the raster services, are those written.
TEST(AppGp4, FileSearchHandsOverATiffCopy) {
  CVXPdfExport services;
  ScopedRxRuntime runtime{&services};
  const fs::path folder = fs::temp_directory_path() / ("zatest_gp4_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path scan = folder / "scan.gp4";
  const Bytes file = gp4({"rpelcnt: 000016,000004"}, zatest_raster_images::group4(kRows));
  std::ofstream(scan, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  services.tempPath = folder.string() + "/";
  const std::string found = services.findFile(scan.string());
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.rfind(services.tempPath, 0), 0u);
  EXPECT_TRUE(found.ends_with(".tiff"));
  ASSERT_EQ(services.tempFilesToDelete.size(), 1u);
  EXPECT_EQ(services.tempFilesToDelete[0], found);
  ZaRxStaticModule<ExRasterModule> raster(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaGiRasterImage> image = raster.loadRasterImage(ZaString(found.c_str()), nullptr);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->pixelWidth(), 16u);
  ASSERT_EQ(image->pixelHeight(), 4u);
  for (std::uint32_t y = 0; y < 4; ++y) {
    std::vector<std::uint8_t> line(image->scanLineSize());
    image->scanLines(line.data(), 3 - y, 1);
    for (std::uint32_t x = 0; x < 16; ++x) {
      const std::uint32_t index = (line[x / 8] >> (7 - x % 8)) & 1;
      EXPECT_EQ(image->color(index) & 0xFFFFFF, kRows[y][x] == '1' ? 0u : 0xFFFFFFu) << x << "," << y;
    }
  }
  fs::remove_all(folder);
}

}  // namespace zatest_AppGp4Test
