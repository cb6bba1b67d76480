// The elements of a 2D model come into model space in drawing order: by
// their priority plus 1000 times their level's, ascending, ties in file
// order. Judged on the real-world 2D files whose priorities differ, by the
// kinds of the entities the lines, shapes and arcs give one each (what
// texts give is left out of the comparison).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"

namespace zatest_dgnimport {

class DgnPriority : public ImportFixture {};

/// The kind of entity an element of the file gives: "line", "shape",
/// "conic", "" for a text (judged by the other kinds alone), "?" for any
/// other.
std::string kindOf(const ZaDgElement& e) {
  std::uint32_t fill = 0;
  switch (e.getElementType()) {
    case 3: return "line";
    case 6:
      if (auto shape = dynamic_cast<const ZaDgShape2d*>(&e); shape && !shape->getFillColor(fill)) return "shape";
      return "?";
    case 15:
    case 16: return "conic";
    case 7:
    case 17: return "";
    default: return "?";
  }
}

std::string kindOf(const ZaDbEntity& e) {
  const std::wstring name = e.isA()->name().c_str();
  if (name == L"AcDbLine") return "line";
  if (name == L"AcDbPolyline") return "shape";
  if (name == L"AcDbCircle" || name == L"AcDbArc" || name == L"AcDbEllipse") return "conic";
  return "?";
}

TEST_F(DgnPriority, TwoDimensionalElementsComeInByPriority) {
  std::size_t judged = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull() || model->getModelIs3dFlag() || model->getType() == ZaDgModel::kSheetModel) continue;
    std::map<std::uint32_t, std::int64_t> levels;
    for (auto it = dgn->getLevelTable()->createIterator(true, true); !it->done(); it->step())
      if (auto l = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get()); !l.isNull())
        levels[l->getEntryId()] = l->getPriority();
    std::vector<std::pair<std::int64_t, std::string>> stored;
    bool plain = true;
    for (const ZaDgElementId& id : model->graphicElementIds()) {
      ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
      const auto* r = dynamic_cast<const CDGElementGeneral*>(e->impl());
      const std::string kind = kindOf(*e);
      plain = plain && kind != "?" && r && r->getElementHeader().displayData();
      if (!plain) break;
      if (!kind.empty())
        stored.emplace_back(r->getElementHeader().displayData()->priority + 1000 * levels[r->getLevelEntryId()], kind);
    }
    const bool differ = std::any_of(stored.begin(), stored.end(), [&](const auto& s) { return s.first != stored[0].first; });
    if (!plain || !differ) continue;
    ++judged;
    std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    std::vector<std::string> got;
    for (auto it = space->newIterator(); !it->done(); it->step())
      if (const std::string kind = kindOf(*it->entity()); kind != "?") got.push_back(kind);
    ASSERT_EQ(got.size(), stored.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], stored[i].second) << i;
    newImporter();
  }
  if (judged == 0) GTEST_SKIP() << "no real-world 2D drawing with differing priorities";
}

}  // namespace zatest_dgnimport
