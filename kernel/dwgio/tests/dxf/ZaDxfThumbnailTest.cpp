// The preview section of DXF files: read into the preview, written from it.
#include <gtest/gtest.h>

#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfThumbnailTest {

std::string hexOf(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = from; i < from + count; ++i) text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
  return text;
}

/// An R2000 drawing whose preview section holds `bytes` in chunks of
/// `chunk` bytes.
std::string drawingWithPreview(const std::vector<std::uint8_t>& bytes, std::size_t chunk) {
  std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n" +
                     std::to_string(bytes.size()) + "\n";
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    file += "310\n" + hexOf(bytes, at, std::min(chunk, bytes.size() - at)) + "\n";
  return file + "0\nENDSEC\n0\nEOF\n";
}

/// The values of groups 90 and 310 of the written preview section.
std::vector<std::string> previewGroups(const std::string& file) {
  std::vector<std::string> groups;
  std::istringstream in(file.substr(file.find("THUMBNAILIMAGE")));
  std::string code, value;
  std::getline(in, code);
  while (std::getline(in, code) && std::getline(in, value)) {
    while (!value.empty() && value.back() == '\r') value.pop_back();
    value.erase(0, value.find_first_not_of(' '));
    const int c = std::stoi(code);
    if (c == 0) break;
    groups.push_back(std::to_string(c) + "=" + (c == 310 ? std::to_string(value.size() / 2) : value));
  }
  return groups;
}

}  // namespace zatest_ZaDxfThumbnailTest
namespace zatest_ZaDxfThumbnailTest {

// The bytes read are the preview, however the file cut them; written back
// they are the byte count and chunks of 127 bytes.
TEST(DxfThumbnail, ReadIntoThePreviewAndWrittenInChunks) {
  DxfRuntime rt;
  struct Row {
    std::size_t size, chunkRead;
    std::vector<std::string> written;
  };
  const Row rows[] = {
      {127, 50, {"90=127", "310=127"}},
      {128, 127, {"90=128", "310=127", "310=1"}},
      {254, 100, {"90=254", "310=127", "310=127"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    std::vector<std::uint8_t> bytes(row.size);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + 3);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawingWithPreview(bytes, row.chunkRead));
    EXPECT_EQ(loader->contents().thumbnail.bmp, bytes);
    EXPECT_TRUE(loader->contents().thumbnail.png.empty());
    EXPECT_EQ(previewGroups(writeBack(db.get(), *loader, ZaDb::kDxf)), row.written);
  }
}

// Bytes that start with the PNG signature are PNG data; a file without a
// preview gets no section.
TEST(DxfThumbnail, PngDataAndNoPreview) {
  DxfRuntime rt;
  const std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10, 1, 2};
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawingWithPreview(png, 127));
  EXPECT_EQ(loader->contents().thumbnail.png, png);
  EXPECT_TRUE(loader->contents().thumbnail.bmp.empty());
  ZaSmartPtr<ZaDbDatabase> none = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> plain = readDrawing(none.get(), drawingWithPreview({}, 127));
  EXPECT_EQ(writeBack(none.get(), *plain, ZaDb::kDxf).find("THUMBNAILIMAGE"), std::string::npos);
}

}  // namespace zatest_ZaDxfThumbnailTest
