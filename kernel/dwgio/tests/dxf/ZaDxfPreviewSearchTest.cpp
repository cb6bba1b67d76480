// The preview of a DXF file found without loading it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfPreviewSearchTest {

/// A text DXF of `version` with a comment padding it to about `padding`
/// bytes, then a preview section of `bytes` (one hex chunk), with line
/// ends `eol`.
std::string fileWithPreview(const char* version, std::size_t padding, const std::vector<std::uint8_t>& bytes,
                            const std::string& eol) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : bytes) hex += {kDigits[b >> 4], kDigits[b & 15]};
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) + "\n0\nENDSEC\n";
  for (std::size_t size = 0; size < padding; size += 70) text += "999\n" + std::string(64, 'x') + "\n";
  text += "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n" + std::to_string(bytes.size()) + "\n310\n" + hex +
          "\n0\nENDSEC\n0\nEOF\n";
  std::string out;
  for (char c : text) out += c == '\n' ? eol : std::string(1, c);
  return out;
}

}  // namespace zatest_ZaDxfPreviewSearchTest
namespace zatest_ZaDxfPreviewSearchTest {

// The section is found from the end with either line end, also where its
// SECTION line falls near a window's start; PNG bytes fill the PNG data.
// R14 files and short files give none.
TEST(DxfPreviewSearch, FoundFromTheEnd) {
  DxfRuntime rt;
  const std::vector<std::uint8_t> bmp = {40, 0, 0, 0, 1, 2, 3};
  const std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10, 9};
  struct Row {
    const char* name;
    const char* version;
    std::size_t padding;
    bool png;
    const char* eol;
    bool found;
  };
  const Row rows[] = {{"LF", "AC1015", 3000, false, "\n", true},    {"CRLF", "AC1018", 3000, false, "\r\n", true},
                      {"PNG", "AC1032", 1500, true, "\n", true},    {"R14", "AC1014", 3000, false, "\n", false},
                      {"short", "AC1015", 0, false, "\n", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::uint8_t>& bytes = row.png ? png : bmp;
    DxfReader r(fileWithPreview(row.version, row.padding, bytes, row.eol), ZaDb::kDHL_1015);
    ZaThumbnailImage image;
    image.bmp = {7};
    r.loader->getPreviewImg(&image);
    if (!row.found) {
      EXPECT_EQ(image.bmp, std::vector<std::uint8_t>{7});
      continue;
    }
    EXPECT_EQ(row.png ? image.png : image.bmp, bytes);
    if (row.png) {
      EXPECT_EQ(image.bmp, std::vector<std::uint8_t>{7});
    }
  }
}

// Wherever the SECTION line falls relative to the 1024-byte windows, the
// preview is found; a later section ends the search without one.
TEST(DxfPreviewSearch, EveryWindowPositionAndLaterSection) {
  DxfRuntime rt;
  const std::vector<std::uint8_t> bmp = {40, 0, 0, 0};
  for (std::size_t shift = 0; shift < 600; ++shift) {
    SCOPED_TRACE(shift);
    // A longer preview moves the section's head across the window edges.
    const std::vector<std::uint8_t> longer(bmp.size() + shift, 1);
    DxfReader r(fileWithPreview("AC1015", 2000, longer, "\n"), ZaDb::kDHL_1015);
    ZaThumbnailImage image;
    r.loader->getPreviewImg(&image);
    EXPECT_EQ(image.bmp, longer);
  }
  std::string later = fileWithPreview("AC1015", 2000, bmp, "\n");
  later.insert(later.rfind("0\nEOF"), "0\nSECTION\n2\nACDSDATA\n0\nENDSEC\n");
  // Far enough apart that the later section's head has a window of its own.
  later.insert(later.find("0\nSECTION\n2\nACDSDATA"), "999\n" + std::string(1200, 'y') + "\n");
  DxfReader r(later, ZaDb::kDHL_1015);
  ZaThumbnailImage image;
  r.loader->getPreviewImg(&image);
  EXPECT_TRUE(image.bmp.empty());
}

}  // namespace zatest_ZaDxfPreviewSearchTest
