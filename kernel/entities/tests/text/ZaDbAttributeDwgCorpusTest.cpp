// Multiline attributes of a real R2018 drawing: the definition and the
// attribute of dynblock_r2018.dwg read as their classes (their embedded
// MText carries entity data before its own fields), with the values the
// record bits give, and they read back the same from a save that writes
// every record. Skipped when the drawing is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbAttributeDwgCorpusTest {
namespace fs = std::filesystem;
using Runtime = DwgLoaderRuntime<DxfEntityRuntime>;

const fs::path kDrawing = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "librecad" / "librecad" / "src" /
                          "lib" / "filters" / "tests" / "testdata" / "dynblock_r2018.dwg";

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// What a multiline attribute or definition shows of itself.
struct Facts {
  std::string tag, prompt, contents;
  double x = 0, y = 0, height = 0;
  bool read = false;
};

Facts factsOf(ZaDbDatabase* db, std::uint64_t handle) {
  Facts f;
  ZaSmartPtr<ZaDbObject> object;
  if (db->getZaDbObjectId(ZaDbHandle(handle), false).openObject(object, ZaDb::kForRead) != eOk) return f;
  ZaSmartPtr<ZaDbMText> m;
  if (auto* a = dynamic_cast<ZaDbAttribute*>(object.get())) {
    f.tag = narrow(a->tag());
    m = a->getMTextAttribute();
  } else if (auto* d = dynamic_cast<ZaDbAttributeDefinition*>(object.get())) {
    f.tag = narrow(d->tag());
    f.prompt = narrow(d->prompt());
    m = d->getMTextAttributeDefinition();
  }
  if (!m) return f;
  f.read = true;
  f.contents = narrow(m->contents());
  f.x = m->location().x;
  f.y = m->location().y;
  f.height = m->textHeight();
  return f;
}

struct Row {
  std::uint64_t handle;
  Facts want;
};

// Decoded once by hand from the records' bits: after the type byte (4 for
// the definition, 2 for the attribute) come 37 bits of entity data (mode,
// reactors, colour by layer, linetype scale 1, linetype and plot style by
// reference, lineweight by layer), then the MText's location and height.
const Row kRows[] = {
    {0x1C0, {"MD-ANNOTAG", "md-annoprompt", "md-annoMATT\\P1:1 scale", 0.0, -0.35, 0.035, true}},
    {0xA46, {"MD-ANNOTAG", "", "md-annoMATT\\P1:1 scale", 26.0, 23.3, 0.07, true}},
};

void expectRows(ZaDbDatabase* db) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(tableRow(kRows, row));
    const Facts got = factsOf(db, row.handle);
    ASSERT_TRUE(got.read);
    EXPECT_EQ(got.tag, row.want.tag);
    EXPECT_EQ(got.prompt, row.want.prompt);
    EXPECT_EQ(got.contents, row.want.contents);
    EXPECT_NEAR(got.x, row.want.x, 1e-9);
    EXPECT_NEAR(got.y, row.want.y, 1e-9);
    EXPECT_NEAR(got.height, row.want.height, 1e-12);
  }
}

TEST(ZaDbAttributeDwgCorpus, R2018MultilineAttributesReadAndSaveBack) {
  if (!fs::exists(kDrawing)) GTEST_SKIP() << "no drawing at " << kDrawing;
  Runtime rt;
  DwgDrawing drawing(dwgFileBytes(kDrawing));
  ASSERT_NE(drawing.loader(), nullptr);
  expectRows(drawing.db.get());
  for (const ZaString& w : drawing.controller->warnings())
    EXPECT_EQ(narrow(w).find("AcDbAttribute"), std::string::npos) << narrow(w);
  // Without the source every record is written through its filer.
  std::vector<std::uint8_t> written;
  zadwgSaveAs(drawing.db.get(), ZaDb::kDHL_1032, written, nullptr, 7);
  DwgDrawing back(std::string(written.begin(), written.end()));
  ASSERT_NE(back.loader(), nullptr);
  expectRows(back.db.get());
}

}  // namespace zatest_ZaDbAttributeDwgCorpusTest
