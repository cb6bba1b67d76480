// Cells and shared cells of real-world files: each shared cell definition
// is a block named after it, each reference without overrides a block
// reference to its definition's block that draws where the reference's own
// extents say; each cell header a block of its own whose lines, placed by
// its reference, lie where the cell's members do.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "entities/curves/ZaDbLine.h"
#include "dgn/models/ZaDgModel.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_dgnimport {

// Compares the block references that an import leaves in model space with the cells stored in the
// DGN file. Both tests pick one real-world drawing by the end of its path, skip when it is absent,
// and gather names and geometry in master units before importing. References to shared cells are
// then looked up by name and extents in whatever order they come. Cell headers are paired with the
// block references by position, so there the order of model space counts.
class DgnSharedCells : public ImportFixture {};

TEST_F(DgnSharedCells, ReferencesBecomeBlockReferencesToTheirDefinitionsBlocks) {
  std::string source;
  for (const std::string& f : v8Files())
    if (f.ends_with("/PlaceCell.dgn")) source = f;
  if (source.empty()) GTEST_SKIP() << "no real-world drawings";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
  ASSERT_FALSE(dgn.isNull());
  ZaDgModelPtr model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(model.isNull());
  const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
  // Definition name → the extents of its references, in master units.
  std::multimap<std::wstring, ZaGeExtents3d> expected;
  for (const ZaDgElementId& id : model->graphicElementIds()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    auto* ref = dynamic_cast<ZaDgSharedCellReference*>(e.get());
    ZaGeExtents3d ext;
    // References without extents are not expected later, although the final count covers all
    // inserts. The test therefore relies on this drawing having no such reference that still
    // becomes an insert.
    if (!ref || ref->getGeomExtents(ext) != eOk) continue;
    // A multimap is needed because one definition can be placed several times, each time with
    // other extents.
    expected.emplace(ref->getDefinitionName().c_str(),
                     ZaGeExtents3d(ZaGePoint3d::kOrigin + ext.minPoint().asVector() * s,
                                   ZaGePoint3d::kOrigin + ext.maxPoint().asVector() * s));
  }
  ASSERT_FALSE(expected.empty());
  ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
  ASSERT_FALSE(db.isNull());
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  std::size_t inserts = 0;
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    auto insert = ZaDbBlockReference::cast(it->entity().get());
    if (insert.isNull()) continue;
    ++inserts;
    auto block = ZaDbBlockTableRecord::cast(insert->blockTableRecord().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(block);
    const std::wstring name = block->getName().c_str();
    EXPECT_FALSE(block->newIterator()->done()) << "an empty block " << std::string(name.begin(), name.end());
    ZaGeExtents3d got;
    // These extents come from the block's contents seen through the reference, so wrong contents
    // and a wrong placement both show up here.
    ASSERT_EQ(insert->getGeomExtents(got), eOk);
    bool matched = false;
    // A name that is no definition's name gives an empty range, so matched stays false and the
    // check below fails.
    for (auto [at, end] = expected.equal_range(name); at != end && !matched; ++at) {
      // The tolerance follows the diagonal of the expected box: a diagonal of 9 allows 1e-5 at
      // either corner.
      const double tol = 1e-6 * (1.0 + at->second.maxPoint().distanceTo(at->second.minPoint()));
      matched = got.minPoint().distanceTo(at->second.minPoint()) <= tol &&
                got.maxPoint().distanceTo(at->second.maxPoint()) <= tol;
    }
    EXPECT_TRUE(matched) << std::string(name.begin(), name.end()) << " at " << got.minPoint().x << " "
                         << got.minPoint().y;
  }
  // Matching does not use up an expected entry, so the number of inserts is compared separately.
  EXPECT_EQ(inserts, expected.size());
}

}  // namespace zatest_dgnimport

namespace zatest_dgnimport {

/// A cell as the file holds it: its name and the end points of its line
/// members, in master units.
struct StoredCell {
  std::wstring name;
  std::vector<ZaGePoint3d> ends;
};

// Appends the cell and returns true if the element is of type Cell, otherwise leaves the list
// alone and returns false. That lets the caller try the 2D and the 3D header in turn with ||.
template <class Cell>
bool readCell(const ZaDgElement* e, double s, std::vector<StoredCell>& cells) {
  const auto* cell = dynamic_cast<const Cell*>(e);
  if (!cell) return false;
  StoredCell stored{cell->getName().c_str(), {}};
  for (const ZaDgElementId& id : cell->children()) {
    ZaDgElementPtr member = id.openObject(ZaDg::kForRead);
    auto* line2d = dynamic_cast<ZaDgLine2d*>(member.get());
    auto* line3d = dynamic_cast<ZaDgLine3d*>(member.get());
    // Members other than lines are passed over, as the end points of lines are enough to locate
    // the cell.
    if (!line2d && !line3d) continue;
    for (const ZaGePoint3d& p : {line2d ? line2d->getStartPoint() : line3d->getStartPoint(),
                                 line2d ? line2d->getEndPoint() : line3d->getEndPoint()})
      stored.ends.push_back(ZaGePoint3d::kOrigin + p.asVector() * s);
  }
  // A cell without lines is stored too. Leaving it out would shift the pairing of the later cells
  // with their block references.
  cells.push_back(stored);
  return true;
}

TEST_F(DgnSharedCells, CellHeadersBecomeBlocksPlacedWhereTheCellsLie) {
  std::string source;
  for (const std::string& f : v8Files())
    if (f.ends_with("/CellsCountSample.dgn")) source = f;
  if (source.empty()) GTEST_SKIP() << "no real-world drawings";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
  ASSERT_FALSE(dgn.isNull());
  ZaDgModelPtr model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(model.isNull());
  const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
  std::vector<StoredCell> cells;
  std::size_t ends = 0;
  for (const ZaDgElementId& id : model->graphicElementIds()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    // A true result means that a cell was just appended, which is what makes cells.back() valid in
    // the next statement.
    if (readCell<ZaDgCellHeader2d>(e.get(), s, cells) || readCell<ZaDgCellHeader3d>(e.get(), s, cells))
      ends += cells.back().ends.size();
  }
  ASSERT_FALSE(cells.empty());
  // Without a single line member the position checks below would pass without comparing anything.
  ASSERT_GT(ends, 0u);
  ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
  ASSERT_FALSE(db.isNull());
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  std::size_t i = 0;
  std::set<std::wstring> names;
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    auto insert = ZaDbBlockReference::cast(it->entity().get());
    // Inserts beyond the number of stored cells are ignored, so further references may follow the
    // cells but not come between them.
    if (insert.isNull() || i >= cells.size()) continue;
    auto block = ZaDbBlockTableRecord::cast(insert->blockTableRecord().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(block);
    const std::wstring name = block->getName().c_str();
    // The cell's name, made unique with "_%d" suffixes.
    const std::wstring& base = cells[i].name.empty() ? std::wstring(L"AnonymusCell") : cells[i].name;
    // Only the beginning is compared, so a cell named "A" may have the block "A" or "A_1".
    EXPECT_EQ(name.substr(0, base.size()), base);
    EXPECT_TRUE(names.insert(name).second) << "two cells share a block";
    EXPECT_EQ(insert->layerId(), db->getLayerZeroId());
    // The block's lines, placed by the reference, end where the line
    // members do (other members may draw lines too).
    std::vector<ZaGePoint3d> placed;
    for (auto member = block->newIterator(); !member->done(); member->step())
      if (auto line = ZaDbLine::cast(member->entity().get()))
        for (const ZaGePoint3d& p : {line->startPoint(), line->endPoint()})
          placed.push_back(insert->blockTransform() * p);
    // The check runs one way, from stored ends to placed ones. If the block has no lines, nearest
    // keeps its huge starting value and the comparison fails.
    for (const ZaGePoint3d& end : cells[i].ends) {
      double nearest = 1e300;
      for (const ZaGePoint3d& p : placed) nearest = std::min(nearest, p.distanceTo(end));
      EXPECT_LE(nearest, 1e-6 * (1.0 + end.asVector().length())) << i;
    }
    ++i;
  }
  // Fewer block references than cells would end the loop early without a failure, so the count is
  // checked here.
  EXPECT_EQ(i, cells.size());
}

}  // namespace zatest_dgnimport
