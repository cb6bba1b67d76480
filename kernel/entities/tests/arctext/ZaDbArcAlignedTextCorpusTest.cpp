// The arc-aligned text class of a real R2000 drawing, TRAZADOS AVE.dwg,
// whose class table lists it among the other add-on text classes (the
// drawing holds no object of it). Skipped when the drawing is absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArcTextTestSupport.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"

namespace zatest_ZaDbArcAlignedTextCorpusTest {
namespace fs = std::filesystem;

const fs::path kDrawing = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "gvsig-siga" / "libFMap" /
                          "src-test" / "com" / "iver" / "cit" / "gvsig" / "fmap" / "featureiterators" /
                          "testdata" / "TRAZADOS AVE.dwg";

// The class record as a plain scan of the file's bits finds its texts.
constexpr const wchar_t* kFileDxfName = L"ARCALIGNEDTEXT";
constexpr const wchar_t* kFileClassName = L"AcDbArcAlignedText";
constexpr const wchar_t* kFileAppName = L"ATEXT|AutoCAD Express Tool|expresstools@autodesk.com";

const ZaDwgClassRecord* arcTextClass(const DwgDrawing& d) {
  for (const ZaDwgClassRecord& c : d.loader()->classes())
    if (c.dxfName == ZaString(kFileDxfName)) return &c;
  return nullptr;
}

// Catches the class registered under other names than the file's (its
// record then names a class the drawing does not know, and a save writes
// another application), and the entry lost or changed by a save.
TEST(ZaDbArcAlignedTextCorpus, ClassOfARealDrawing) {
  if (!fs::exists(kDrawing)) GTEST_SKIP() << "drawing absent";
  ArcTextRuntime rt;
  ZaRxClass* cls = ZaDbArcAlignedText::desc();
  EXPECT_EQ(cls->name(), ZaString(kFileClassName));
  EXPECT_EQ(cls->appName(), ZaString(kFileAppName));
  DwgDrawing d(dwgFileBytes(kDrawing));
  ASSERT_TRUE(d.loader());
  const ZaDwgClassRecord* read = arcTextClass(d);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->className, ZaString(kFileClassName));
  EXPECT_EQ(read->appName, ZaString(kFileAppName));
  EXPECT_TRUE(read->isEntity());
  EXPECT_EQ(std::uint32_t(read->proxyFlags), cls->proxyFlags());
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1015, out, nullptr, 7);
  DwgDrawing again(std::string(out.begin(), out.end()));
  ASSERT_TRUE(again.loader());
  const ZaDwgClassRecord* saved = arcTextClass(again);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->className, ZaString(kFileClassName));
  EXPECT_EQ(saved->appName, ZaString(kFileAppName));
}

}  // namespace zatest_ZaDbArcAlignedTextCorpusTest
