// The DGN texts as drawing texts: the justification table, and every 2D
// text of the real-world files' active design models, alone or in a text
// node taken apart, against the text it became (string, width factor, rotation,
// mirroring).
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgnTextContents.h"
#include "elements/DgnTextImporters.h"
#include "elements/DgnTextStyles.h"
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
  const auto apart = [&] { put(L"ExplodeTextNodes", true); };
  forEachActiveDesignModel(apart, [&](ZaDgDatabase&, const ZaDgModel& model, ZaDbDatabase* db) {
    const std::vector<ZaSmartPtr<ZaDbText>> texts = modelTexts(db);
    for (const ZaDgElementId& id : textsOf(model)) {
      auto text = ZaDgText2d::cast(id.openObject(ZaDg::kForRead).get());
      if (text.isNull() || std::fabs(text->getHeightMultiplier()) <= 1e-10 ||
          std::fabs(text->getLengthMultiplier()) <= 1e-10)
        continue;
      ++checked;
      const std::wstring s = text->getText().c_str();
      EXPECT_TRUE(became(*text, texts)) << std::string(s.begin(), s.end());
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

/// The first 2D text of a design model's own elements.
ZaDgElementId firstText(const ZaDgModel& model) {
  for (const ZaDgElementId& e : model.graphicElementIds())
    if (!ZaDgText2d::cast(e.openObject(ZaDg::kForRead).get()).isNull()) return e;
  return {};
}

/// One change to a real-world text and the drawing text it must give.
struct TextCase {
  const char* what;
  double h, l, slant;
  std::uint16_t justification;
  bool superscript, subscript;
  double height, widthFactor, oblique, upShift;  // height and shift in master units
  bool upsideDown, backwards;
  ZaDb::TextHorzMode horizontal;
  ZaDb::TextVertMode vertical;
};

// Catches signed sizes that do not mirror, slants beyond 85 degrees that
// are applied (or ones within that are not), sub- and superscript texts at
// the wrong height or shift, and a justification outside the table that
// moves the text.
class DgnChangedText : public DgnTextImport {
 protected:
  /// Whether the file's active design model holds a 2D text of its own.
  bool hasText(const std::string& path) {
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) return false;
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    return !model.isNull() && model->getType() != ZaDgModel::kSheetModel && !firstText(*model).isNull();
  }
};

TEST_F(DgnChangedText, SizesSlantsAndScriptsOfAChangedTextComeThrough) {
  std::string source;
  for (const std::string& f : v8Files())
    if (source.empty() && !isEncryptedName(f) && hasText(f)) source = f;
  if (source.empty()) GTEST_SKIP() << "no real-world drawings";
  const double pi = std::numbers::pi;
  const TextCase cases[] = {
      {"upside down", -2.5, 2.0, 0, 2, false, false, 2.5, 0.8, 0, 0, true, false, ZaDb::kTextLeft, ZaDb::kTextBase},
      {"backwards too", -2.5, -2.0, 0, 2, false, false, 2.5, 0.8, 0, 0, true, true, ZaDb::kTextLeft, ZaDb::kTextBase},
      {"slant 270 degrees", 1, 1, 1.5 * pi, 2, false, false, 1, 1, 0, 0, false, false, ZaDb::kTextLeft,
       ZaDb::kTextBase},
      {"slant -80 degrees", 1, 1, -80 * pi / 180, 2, false, false, 1, 1, -80 * pi / 180, 0, false, false,
       ZaDb::kTextLeft, ZaDb::kTextBase},
      {"superscript", 10, 10, 0, 7, true, false, 3, 1, 0, 3.5, false, false, ZaDb::kTextCenter, ZaDb::kTextVertMid},
      {"subscript", 10, 10, 0, 0, false, true, 3, 1, 0, -9, false, false, ZaDb::kTextLeft, ZaDb::kTextTop},
      {"justification 15", 1, 1, 0, 15, false, false, 1, 1, 0, 0, false, false, ZaDb::kTextLeft, ZaDb::kTextBase},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
    ASSERT_FALSE(dgn.isNull());
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(model.isNull());
    const ZaDgElementId id = firstText(*model);
    ASSERT_FALSE(id.isNull());
    ZaGePoint3d at;
    double rotation = 0;
    std::wstring string;
    {
      auto text = ZaDgText2d::cast(id.openObject(ZaDg::kForWrite).get());
      text->setText(ZaString(L"changed text"));
      text->setHeightMultiplier(c.h);
      text->setLengthMultiplier(c.l);
      text->setSlant(c.slant);
      text->setJustification(ZaDg::TextJustification(c.justification));
      text->setSuperscriptFlag(c.superscript);
      text->setSubscriptFlag(c.subscript);
      at = text->getPosition();
      rotation = text->getRotation();
    }
    const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
    newImporter();
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    ASSERT_TRUE(db);
    ZaSmartPtr<ZaDbText> got;
    for (const auto& text : modelTexts(db.get()))
      if (std::wstring(text->textString().c_str()) == L"changed text") got = text;
    ASSERT_FALSE(got.isNull());
    const double unit = s;
    EXPECT_NEAR(got->height(), c.height * unit, 1e-9 * unit);
    EXPECT_NEAR(got->widthFactor(), c.widthFactor, 1e-12);
    EXPECT_LE(angleGap(got->oblique(), c.oblique), 1e-12);
    EXPECT_EQ(got->isMirroredInY(), c.upsideDown);
    EXPECT_EQ(got->isMirroredInX(), c.backwards);
    EXPECT_EQ(got->horizontalMode(), c.horizontal);
    EXPECT_EQ(got->verticalMode(), c.vertical);
    const ZaGeVector3d up(-std::sin(rotation), std::cos(rotation), 0);
    const ZaGePoint3d want = ZaGePoint3d::kOrigin + (at.asVector() + up * c.upShift) * s;
    const ZaGePoint3d placed = c.justification == 2 || c.justification == 15 ? got->position() : got->alignmentPoint();
    EXPECT_LE(placed.distanceTo(want), 1e-9 * (1 + want.asVector().length()));
  }
}

// Catches a spacing kind read as another: the AutoCAD-style kind is the
// tracking itself, the inter-character and fixed-width kinds add to 0.7
// of the length multiplier.
class DgnTextRuns : public ImportFixture {};

TEST_F(DgnTextRuns, TrackingFollowsTheSpacingKind) {
  using P = ZaDgTextExtendedProperties;
  struct Row {
    P::Spacing kind;
    double value, length;
    const wchar_t* code;
  };
  const Row rows[] = {
      {P::kZevuInterCharacter, 1.2, 1.0, L"\\T1.200000;"},
      {P::kInterCharacter, 0.35, 1.0, L"\\T1.500000;"},
      {P::kFixedWidth, 0.35, 1.0, L"\\T1.500000;"},
      {P::kInterCharacter, 0.7, 2.0, L"\\T1.500000;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    ZaSmartPtr<ZaDgText2d> text = ZaDgText2d::createObject();
    text->setText(ZaString(L"ab"));
    text->setHeightMultiplier(row.length);
    text->setLengthMultiplier(row.length);
    text->setSpacing(row.value, row.kind);
    KV_DGN_IMPORT::ZaDgTextNodeImportData state;
    state.height = row.length;
    const std::wstring run = KV_DGN_IMPORT::addTextItem(text.get(), state).c_str();
    EXPECT_NE(run.find(row.code), std::wstring::npos) << std::string(run.begin(), run.end());
  }
}

}  // namespace zatest_dgnimport
