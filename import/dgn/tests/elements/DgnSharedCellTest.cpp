// Shared cells of a real-world file: each definition is a block named
// after it, each reference without overrides a block reference to its
// definition's block that draws where the reference's own extents say.
#include <cmath>
#include <map>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/models/ZaDgModel.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_dgnimport {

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
    if (!ref || ref->getGeomExtents(ext) != eOk) continue;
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
    ASSERT_EQ(insert->getGeomExtents(got), eOk);
    bool matched = false;
    for (auto [at, end] = expected.equal_range(name); at != end && !matched; ++at) {
      const double tol = 1e-6 * (1.0 + at->second.maxPoint().distanceTo(at->second.minPoint()));
      matched = got.minPoint().distanceTo(at->second.minPoint()) <= tol &&
                got.maxPoint().distanceTo(at->second.maxPoint()) <= tol;
    }
    EXPECT_TRUE(matched) << std::string(name.begin(), name.end()) << " at " << got.minPoint().x << " "
                         << got.minPoint().y;
  }
  EXPECT_EQ(inserts, expected.size());
}

}  // namespace zatest_dgnimport
