// The DGN text styles as drawing text styles: every named style of the
// real-world files comes in under its name with its size in drawing
// units, width factor and font, and the default style becomes current.
#include <cmath>
#include <string>

#include "DgnImportTestSupport.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/models/ZaDgModel.h"
#include "module/DgnImporter.h"
#include "runtime/gi/GiTextStyle.h"

namespace zatest_dgnimport {

class DgnTextStyleImport : public ImportFixture {};

// Catches styles that do not come in, come in under another name, lose
// their width factor, or keep their size in the file's resolution units.
TEST_F(DgnTextStyleImport, EveryNamedStyleBecomesADrawingStyle) {
  std::size_t checked = 0, currents = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgTextStyleTable> styles = dgn->getTextStyleTable();
    if (styles.isNull()) continue;
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    const double scale = model.isNull() ? 1.0 : KV_DGN_IMPORT::toMasterUnits(model.get()).scale();
    newImporter();
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    ASSERT_TRUE(db);
    auto table = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
    for (ZaDgElementIteratorPtr it = styles->createIterator(true, true); !it->done(); it->step()) {
      auto style = ZaDgTextStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
      if (style.isNull() || style->getName().isEmpty()) continue;
      // A name the drawing cannot hold takes a generated one: not looked up.
      ZaString name;
      if (ZaDbSymUtil::repairSymbolName(name, style->getName(), nullptr, false, L'_', false) != eOk ||
          name != style->getName())
        continue;
      auto record = ZaDbTextStyleTableRecord::cast(table->getAt(name).openObject(ZaDb::kForRead).get());
      const std::wstring wide = name.c_str();
      ASSERT_TRUE(record) << std::string(wide.begin(), wide.end());
      ZaGiTextStyle gi;
      style->getGiTextStyle(gi);
      EXPECT_NEAR(record->textSize(), gi.textSize() * scale, 1e-9 * (1 + gi.textSize() * scale));
      EXPECT_NEAR(record->xScale(), gi.xScale(), 1e-12);
      EXPECT_FALSE(record->fileName().isEmpty());
      ++checked;
    }
    // The current text style is the one the DGN default style became.
    if (auto standard = styles->getDefaultData(ZaDg::kForRead); !standard.isNull() && !standard->getName().isEmpty()) {
      auto current = ZaDbTextStyleTableRecord::cast(db->getTEXTSTYLE().openObject(ZaDb::kForRead).get());
      ZaString name;
      bool inTable = false;
      for (ZaDgElementIteratorPtr it = styles->createIterator(true, true); !it->done(); it->step())
        if (auto s = ZaDgTextStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead).get()); !s.isNull())
          inTable = inTable || s->getName() == standard->getName();
      if (inTable && ZaDbSymUtil::repairSymbolName(name, standard->getName(), nullptr, false, L'_', false) == eOk &&
          name == standard->getName()) {
        ++currents;
        ASSERT_TRUE(current);
        const std::wstring got = current->getName().c_str(), want = name.c_str();
        EXPECT_EQ(std::string(got.begin(), got.end()), std::string(want.begin(), want.end()));
      }
    }
  }
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
  EXPECT_GT(currents, 0u);
}

}  // namespace zatest_dgnimport
