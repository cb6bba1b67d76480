// DGN line styles as linetypes: the seven standard styles as "DGN1" to
// "DGN7" with their stroke patterns, and elements of those styles on them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "dgnimport/module/DgnProperties.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "module/DgnImportContext.h"
#include "module/DgnImportLineStyles.h"

namespace zatest_dgnimport {

class DgnLineStyleImport : public ImportFixture {};

// Catches a standard style with the wrong strokes (compared in units of its
// pattern length, so the pixel width of the file's view drops out), and
// elements of a standard style left continuous. The standard linetypes no
// element or layer uses are erased at the end of the import.
TEST_F(DgnLineStyleImport, StandardStylesAreDgnLinetypes) {
  // Strokes of the standard line codes over their pattern length.
  const std::vector<std::vector<double>> strokes = {
      {0.1, -5.9}, {4, -4}, {8, -4}, {8, -3.9, 0.1, -3.9}, {2, -4}, {0, -3, 6, -2.9, 0.1, -2.9}, {8, -3, 2, -3}};
  const double lengths[] = {6, 8, 12, 16, 6, 15, 16};
  std::size_t styled = 0, patterns = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase&, const ZaDgModel& model, ZaDbDatabase* db) {
    auto table = ZaDbSymbolTable::cast(db->getLinetypeTableId().openObject(ZaDb::kForRead).get());
    for (int i = 1; i <= 7; ++i) {
      auto lt = ZaDbLinetypeTableRecord::cast(
          table->getAt(ZaString((L"DGN" + std::to_wstring(i)).c_str())).openObject(ZaDb::kForRead).get());
      if (!lt) continue;
      ++patterns;
      const std::vector<double>& want = strokes[std::size_t(i - 1)];
      ASSERT_EQ(lt->numDashes(), int(want.size()));
      const double f = lt->patternLength() / lengths[i - 1];
      for (int k = 0; k < lt->numDashes(); ++k) EXPECT_NEAR(lt->dashLengthAt(k), want[std::size_t(k)] * f, 1e-9 * std::fabs(f));
    }
    // Every model-space entity of an element drawn in a standard style
    // stands on that style's linetype.
    std::vector<std::int32_t> styles;
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
      const auto* record = e.isNull() ? nullptr : dynamic_cast<const CDGElementGeneral*>(e->impl());
      if (record && record->getElementHeader().displayData()) styles.push_back(zadgEffectiveSymbology(*record).style);
    }
    bool any = false;
    for (std::int32_t s : styles) any = any || (s >= 1 && s <= 7);
    if (!any) return;
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      auto lt = ZaDbSymbolTableRecord::cast(it->entity()->linetypeId().openObject(ZaDb::kForRead).get());
      if (lt && std::wstring(lt->getName().c_str()).starts_with(L"DGN")) ++styled;
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(styled, 0u);
  EXPECT_GT(patterns, 0u);
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

// Catches a module whose "LineStyleImporter" is missing or brings the wrong
// linetype: a standard style by its "DGN<n>" name arrives in any drawing
// with its strokes, "DGN0" is the continuous linetype, unknown names and
// missing databases give none, asking again gives the linetype there is,
// and no element import extension stays attached after a call.
TEST_F(DgnLineStyleImport, LineStyleImporterCopiesOneStyleOnDemand) {
  auto* importer = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportLineStyle*>(props->getAt(ZaString(L"LineStyleImporter")).get());
  ASSERT_NE(importer, nullptr);
  std::size_t checked = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path) || checked == 3) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) continue;
    ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
    const ZaDbObjectId dashed = importer->importLineStyle(dgn.get(), db.get(), ZaString(L"DGN3"));
    auto lt = ZaDbLinetypeTableRecord::cast(dashed.openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(lt);
    EXPECT_EQ(lt->database(), db.get());
    EXPECT_EQ(std::wstring(lt->getName().c_str()), L"DGN3");
    ASSERT_EQ(lt->numDashes(), 2);
    EXPECT_NEAR(lt->dashLengthAt(0) / lt->patternLength(), 8.0 / 12.0, 1e-12);
    EXPECT_NEAR(lt->dashLengthAt(1) / lt->patternLength(), -4.0 / 12.0, 1e-12);
    EXPECT_EQ(importer->importLineStyle(dgn.get(), db.get(), ZaString(L"DGN3")), dashed);
    EXPECT_EQ(importer->importLineStyle(dgn.get(), db.get(), ZaString(L"DGN0")), db->getLinetypeContinuousId());
    EXPECT_TRUE(importer->importLineStyle(dgn.get(), db.get(), ZaString(L"no such style")).isNull());
    EXPECT_TRUE(importer->importLineStyle(dgn.get(), db.get(), ZaString(L"DGN9")).isNull());
    EXPECT_TRUE(importer->importLineStyle(nullptr, db.get(), ZaString(L"DGN3")).isNull());
    EXPECT_TRUE(importer->importLineStyle(dgn.get(), &host, ZaString(L"DGN3")).isNull());
    EXPECT_TRUE(ZaDgElement::desc()->getX(KV_DGN_IMPORT::ZaDgnImportPE::desc()).isNull());
    ++checked;
  }
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

// Catches a drawing whose current linetype or lineweight is not the DGN
// file's active line style and weight: the standard styles by their
// "DGN<n>" linetype (kept although no element may use it), and the weight
// through the importer's weight map, here given one distinct lineweight
// per DGN weight.
TEST_F(DgnLineStyleImport, ActiveLineStyleAndWeightAreTheCurrentOnes) {
  static constexpr std::int32_t kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  std::size_t checked = 0;
  const auto distinctWeights = [&] {
    auto* map = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportLineWeightsMap*>(props->getAt(ZaString(L"LineWeightsMap")).get());
    for (std::uint32_t i = 0; i < 24; ++i) map->setLineWeightForDgnIndex(i, ZaDb::LineWeight(kWeights[23 - i]));
  };
  forEachActiveDesignModel(distinctWeights, [&](ZaDgDatabase& dgn, const ZaDgModel&, ZaDbDatabase* db) {
    auto header = ZaDgDesignFileHeader::cast(dgn.getDesignFileHeaderId().openObject(ZaDg::kForRead).get());
    const auto* fields = header.isNull() ? nullptr : dynamic_cast<const EFileHeader*>(header->impl());
    ASSERT_NE(fields, nullptr);
    const std::uint32_t style = fields->u32(196), weight = fields->u32(200);
    auto linetype = ZaDbSymbolTableRecord::cast(db->getCELTYPE().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(linetype);
    const std::wstring name = linetype->getName().c_str();
    if (style == 0) {
      EXPECT_EQ(name, L"Continuous");
    } else if (style <= 7) {
      EXPECT_EQ(name, L"DGN" + std::to_wstring(style));
    } else if (style == 0x7FFFFFFFu) {
      EXPECT_EQ(name, L"ByLayer");
    }
    if (weight < 24) {
      EXPECT_EQ(std::int32_t(db->getCELWEIGHT()), kWeights[23 - weight]) << weight;
    }
    ++checked;
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

// Catches a named line style whose linetype is the one standing for the
// DGN continuous line style and yet is not drawn continuous, and the
// mapping lost when it is not that one.
TEST_F(DgnLineStyleImport, TheContinuousStylesLinetypeDrawsContinuous) {
  const std::vector<std::string> files = v8Files();
  const auto readable = std::find_if(files.begin(), files.end(), [](const std::string& p) { return !isEncryptedName(p); });
  if (readable == files.end()) GTEST_SKIP() << "no real-world drawings";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(*readable);
  ASSERT_FALSE(dgn.isNull());
  ZaSmartPtr<ZaDgLineStyleTable> table = dgn->getLineStyleTable(ZaDg::kForWrite);
  ASSERT_FALSE(table.isNull());
  ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::cast(ZaDgLineStyleTableRecord::desc()->create().get());
  style->setName(ZaString(L"Continuous"));
  static_cast<ZaDgLineStyleTableRecordImpl*>(style->impl())->setEntryId(40);
  table->add(ZaDgTableRecordPtr(style.get()));
  const std::uint32_t entry = style->getEntryId();  // the table may give another free one
  ASSERT_GT(entry, 7u);
  ASSERT_EQ(table->getAt(entry), style->elementId());

  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  const ZaDbObjectId made = db->getLinetypeByLayerId();  // any linetype but "Continuous"
  KV_DGN_IMPORT::DgnImportContext context;
  context.database = db.get();
  KV_DGN_IMPORT::pushImportContext(&context);
  KV_DGN_IMPORT::addObjectPath(style->elementId(), made);
  EXPECT_EQ(KV_DGN_IMPORT::dwgLinetypeOf(db.get(), dgn.get(), std::int32_t(entry)), made);
  context.continuousLineStyle = made;
  EXPECT_EQ(KV_DGN_IMPORT::dwgLinetypeOf(db.get(), dgn.get(), std::int32_t(entry)), db->getLinetypeContinuousId());
  KV_DGN_IMPORT::popImportContext();
}

}  // namespace zatest_dgnimport
