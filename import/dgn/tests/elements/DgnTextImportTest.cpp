// The DGN texts as drawing texts: the justification table, and every 2D
// text of the real-world files' active design models, alone or in a text
// node, against the text it became (string, width factor, rotation,
// mirroring).
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgnTextImporters.h"
#include "entities/text/ZaDbText.h"

namespace zatest_dgnimport {

// Catches a justification mapped to the wrong horizontal or vertical mode,
// or a value outside the DGN table that changes the text.
class DgnTextJustification : public ImportFixture {};

TEST_F(DgnTextJustification, EachDgnJustificationGivesItsModes) {
  struct Row {
    std::uint16_t dgn;
    ZaDb::TextHorzMode h;
    ZaDb::TextVertMode v;
  };
  const Row rows[] = {
      {0, ZaDb::kTextLeft, ZaDb::kTextTop},       {1, ZaDb::kTextLeft, ZaDb::kTextVertMid},
      {2, ZaDb::kTextLeft, ZaDb::kTextBase},      {3, ZaDb::kTextLeft, ZaDb::kTextTop},
      {4, ZaDb::kTextLeft, ZaDb::kTextVertMid},   {5, ZaDb::kTextLeft, ZaDb::kTextBase},
      {6, ZaDb::kTextCenter, ZaDb::kTextTop},     {7, ZaDb::kTextCenter, ZaDb::kTextVertMid},
      {8, ZaDb::kTextCenter, ZaDb::kTextBase},    {9, ZaDb::kTextRight, ZaDb::kTextTop},
      {10, ZaDb::kTextRight, ZaDb::kTextVertMid}, {11, ZaDb::kTextRight, ZaDb::kTextBase},
      {12, ZaDb::kTextRight, ZaDb::kTextTop},     {13, ZaDb::kTextRight, ZaDb::kTextVertMid},
      {14, ZaDb::kTextRight, ZaDb::kTextBase},    {16, ZaDb::kTextLeft, ZaDb::kTextBottom},
      {20, ZaDb::kTextCenter, ZaDb::kTextBottom}, {24, ZaDb::kTextRight, ZaDb::kTextBottom},
      {15, ZaDb::kTextLeft, ZaDb::kTextBase},     {99, ZaDb::kTextLeft, ZaDb::kTextBase},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dgn);
    ZaSmartPtr<ZaDbText> text = ZaDbText::createObject();
    KV_DGN_IMPORT::setTextJustification(text.get(), row.dgn);
    EXPECT_EQ(text->horizontalMode(), row.h);
    EXPECT_EQ(text->verticalMode(), row.v);
  }
}

class DgnTextImport : public ImportFixture {
 protected:
  static std::vector<ZaSmartPtr<ZaDbText>> modelTexts(ZaDbDatabase* db) {
    std::vector<ZaSmartPtr<ZaDbText>> texts;
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbText> text = ZaDbText::cast(it->entity().get());
      if (!text.isNull()) texts.push_back(text);
    }
    return texts;
  }
  /// The model's texts, with those of its 2D text nodes.
  static std::vector<ZaDgElementId> textsOf(const ZaDgModel& model) {
    std::vector<ZaDgElementId> ids;
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      ids.push_back(id);
      auto node = ZaDgTextNode2d::cast(id.openObject(ZaDg::kForRead).get());
      if (node.isNull()) continue;
      for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step())
        ids.push_back(it->item());
    }
    return ids;
  }
  static double angleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * std::numbers::pi);
    return std::min(d, 2 * std::numbers::pi - d);
  }
  /// Whether one drawing text carries the DGN text's string, width factor,
  /// rotation and mirroring.
  static bool became(const ZaDgText2d& dgn, const std::vector<ZaSmartPtr<ZaDbText>>& texts) {
    const std::wstring want = dgn.getText().c_str();
    const double h = dgn.getHeightMultiplier(), l = dgn.getLengthMultiplier();
    for (const auto& text : texts) {
      const std::wstring got = text->textString().c_str();
      if (!got.ends_with(want)) continue;
      if (std::fabs(text->widthFactor() - std::fabs(l) / std::fabs(h)) > 1e-9) continue;
      if (angleGap(text->rotation(), dgn.getRotation()) > 1e-9) continue;
      if (text->isMirroredInY() != (h < 0) || text->isMirroredInX() != (l < 0)) continue;
      return true;
    }
    return false;
  }
};

// Catches texts that are not imported as texts, or lose their string,
// width, rotation or mirroring on the way.
TEST_F(DgnTextImport, EveryTextOfTheActiveModelBecomesADrawingText) {
  std::size_t checked = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) continue;
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull() || model->getType() == ZaDgModel::kSheetModel) continue;
    newImporter();
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    ASSERT_TRUE(db);
    const std::vector<ZaSmartPtr<ZaDbText>> texts = modelTexts(db.get());
    for (const ZaDgElementId& id : textsOf(*model)) {
      auto text = ZaDgText2d::cast(id.openObject(ZaDg::kForRead).get());
      if (text.isNull() || std::fabs(text->getHeightMultiplier()) <= 1e-10 ||
          std::fabs(text->getLengthMultiplier()) <= 1e-10)
        continue;
      ++checked;
      const std::wstring s = text->getText().c_str();
      EXPECT_TRUE(became(*text, texts)) << std::string(s.begin(), s.end());
    }
  }
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

}  // namespace zatest_dgnimport
