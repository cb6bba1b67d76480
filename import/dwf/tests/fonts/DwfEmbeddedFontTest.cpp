// Embedded fonts: the EOT resources of a real package decode into TrueType
// files that FreeType opens; the import lists the files the host keeps,
// deletes and flags the ones it refuses, and names them itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "DwfTestSupport.h"
#include "dwf/fonts/DwfEmbeddedFont.h"
#include "dwf/package/DwfPackage.h"

namespace zatest_DwfEmbeddedFontTest {

namespace fs = std::filesystem;
using namespace KV_DWF_IMPORT;

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

fs::path irdPackage() {
  const fs::path samples = zatest_dwf::dwfSamples();
  return samples.empty() ? fs::path() : samples / "SimpleEnumReader/1 - IRD Addition.dwf";
}

// Catches fonts lost in decoding, data that FreeType cannot open, and
// family names taken from the wrong header field.
TEST(DwfEmbeddedFont, RealFontsDecodeToTrueType) {
  if (irdPackage().empty()) GTEST_SKIP() << "real-world drawings absent";
  DwfPackageReader reader(fileBytes(irdPackage()), "");
  int fonts = 0;
  std::set<std::wstring> families;
  const std::string out = zatest_dwf::scratch("decoded.ttf");
  for (DwfSection& s : reader.sections()) {
    reader.readDescriptor(s);
    for (const DwfResource* r : s.resourcesByRole("font")) {
      SCOPED_TRACE(r->href);
      cvx::Filters::EmbeddedOpenTypeDecode decoder(reader.extract(r->href));
      decoder.Process();
      ASSERT_NE(decoder.GetFontData(), nullptr) << decoder.error();
      std::ofstream(out, std::ios::binary)
          .write(reinterpret_cast<const char*>(decoder.GetFontData()->data()), std::streamsize(decoder.GetFontData()->size()));
      EXPECT_TRUE(zatest_dwf::freeTypeOpens(out));
      families.insert(decoder.GetFamilyName());
      ++fonts;
    }
  }
  std::remove(out.c_str());
  EXPECT_EQ(fonts, 35);
  EXPECT_EQ(families.count(L"SansSerif"), 1u);
}

// Catches bad data taken for a font: short, sizes that disagree, no magic.
TEST(DwfEmbeddedFont, DamagedDataGiveNoFont) {
  std::vector<std::uint8_t> data(200, 0);
  for (const auto& bytes : {std::vector<std::uint8_t>(10, 0), data}) {
    cvx::Filters::EmbeddedOpenTypeDecode d(bytes);
    d.Process();
    EXPECT_EQ(d.GetFontData(), nullptr);
    EXPECT_FALSE(d.error().empty());
  }
  data[0] = 200;  // EOTSize right, font data size 0
  cvx::Filters::EmbeddedOpenTypeDecode d(data);
  d.Process();
  EXPECT_EQ(d.GetFontData(), nullptr);
}

class DwfImportFonts : public zatest_dwf::ImportFixture {
 protected:
  fs::path folder = fs::path(zatest_dwf::scratch("fonts"));
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    const ZaStringArray files = get(L"EmbeddedFontsFileList")->getStringArray();
    for (unsigned i = 0; i < files.size(); ++i) out.push_back(std::string((const char*)files[i]));
    return out;
  }
};

// Catches fonts written where the package's names point, files kept that
// the host refused, and a list that misses accepted files.
TEST_F(DwfImportFonts, AcceptedListedRefusedDeleted) {
  if (irdPackage().empty()) GTEST_SKIP() << "real-world drawings absent";
  put(L"EmbeddedFontsTempPath", ZaString(folder.wstring().c_str()));
  ASSERT_EQ(importFile(irdPackage().string()), 0);
  const std::vector<std::string> files = listed();
  EXPECT_EQ(files.size(), 35u);
  EXPECT_EQ(host.asked, 35);
  for (const std::string& f : files) {
    EXPECT_EQ(fs::path(f).parent_path(), folder);
    EXPECT_TRUE(f.ends_with(".dwfembeddedfont.ttf")) << f;
    EXPECT_TRUE(zatest_dwf::freeTypeOpens(f)) << f;
  }
  EXPECT_FALSE(get(L"HasInvalidEmbeddedFonts")->getBool());

  // A host that refuses every font: nothing stays, the flag is set.
  fs::remove_all(folder);
  fs::create_directories(folder);
  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  host.acceptFonts = false;
  put(L"EmbeddedFontsTempPath", ZaString(folder.wstring().c_str()));
  ASSERT_EQ(importFile(irdPackage().string()), 0);
  EXPECT_TRUE(listed().empty());
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(get(L"HasInvalidEmbeddedFonts")->getBool());
}

// Catches extraction without a folder.
TEST_F(DwfImportFonts, NoFolderNoFiles) {
  if (irdPackage().empty()) GTEST_SKIP() << "real-world drawings absent";
  ASSERT_EQ(importFile(irdPackage().string()), 0);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(host.asked, 0);
}

}  // namespace zatest_DwfEmbeddedFontTest
