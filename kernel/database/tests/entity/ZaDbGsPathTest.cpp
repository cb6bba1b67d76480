// Graphics-system paths of sub-entities: owner first, the path's objects
// below it with the marker on the leaf, transient drawables by pointer, and
// nodes beyond the two kept in the path.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/entity/ZaDbGsPath.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGsPathTest {

std::vector<ZaDbStub*> idsUp(const ZaGiPathNode* leaf) {
  std::vector<ZaDbStub*> ids;
  for (const ZaGiPathNode* n = leaf; n; n = n->parent()) ids.push_back(n->persistentDrawableId());
  return ids;
}

// A reference in model space to block B holding a line: the path of the line
// runs model space, reference, line with the marker on the line; an empty
// path is refused; set again reuses the path.
TEST(ZaDbGsPath, SubentityPath) {
  EntityFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B");
  const ZaDbObjectId line = f.db->append(block, new EntTestLine);
  auto* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref);
  ZaDbFullSubentPath path;
  path.objectIds().append(refId);
  path.objectIds().append(line);
  ZaDbGsPath gs;
  gs.set(path, 7);
  ASSERT_NE(gs.leaf(), nullptr);
  EXPECT_EQ(gs.leaf()->selectionMarker(), 7);
  EXPECT_EQ(idsUp(gs.leaf()), (std::vector<ZaDbStub*>{line, refId, f.db->modelSpaceId()}));
  EXPECT_EQ(gs.leaf()->parent()->selectionMarker(), 0);
  EXPECT_ZA_ERROR(gs.leaf()->modelToWorld(), eNotApplicable);
  gs.setMarker(9);
  EXPECT_EQ(gs.leaf()->selectionMarker(), 9);
  gs.set(path);
  EXPECT_EQ(idsUp(gs.leaf()).size(), 3u);
  EXPECT_ZA_ERROR(gs.set(ZaDbFullSubentPath()), eInvalidInput);
  EXPECT_EQ(gs.leaf(), nullptr);
}

// A drawable without an id goes into the path by pointer under its owner;
// one with an id by its id.
TEST(ZaDbGsPath, OwnerAndDrawable) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> loose(new EntTestLine, kZaRxObjAttach);
  ZaDbGsPath transient(f.db->modelSpaceId(), loose.get());
  EXPECT_EQ(transient.leaf()->transientDrawable(), loose.get());
  EXPECT_EQ(transient.leaf()->persistentDrawableId(), nullptr);
  EXPECT_EQ(transient.leaf()->parent()->persistentDrawableId(), static_cast<ZaDbStub*>(f.db->modelSpaceId()));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  ZaSmartPtr<ZaDbEntity> resident = f.read<ZaDbEntity>(id);
  ZaDbGsPath persistent(f.db->modelSpaceId(), resident.get());
  EXPECT_EQ(persistent.leaf()->persistentDrawableId(), static_cast<ZaDbStub*>(id));
  EXPECT_EQ(persistent.leaf()->transientDrawable(), nullptr);
  const ZaGiPathNode& node = persistent;
  EXPECT_EQ(&node, persistent.leaf());
  // An emptied path has no node to give.
  persistent.clear();
  EXPECT_ZA_ERROR(static_cast<void>(static_cast<const ZaGiPathNode&>(persistent)), eNullObjectPointer);
}

}  // namespace zatest_ZaDbGsPathTest
