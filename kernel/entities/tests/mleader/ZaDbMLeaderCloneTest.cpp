// Multileaders copied by deep clone: the references to style, content
// block and text style follow the id mapping, and the copy keeps its
// geometry through the next recompute.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMLeaderCloneTest {

struct CloneFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  ScopedRxClass<ZaDbIdMapping> mappingBase;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  ~CloneFixture() { db = nullptr; }
};

// Catches references copied as they stand while the mapping names a copy
// of their object, a per-context block left on the old block, and a copy
// that a recompute would lay out again.
TEST(ZaDbMLeaderClone, DeepCloneFollowsTheMapping) {
  CloneFixture f;
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  const ZaDbObjectId block = f.db->addBlock(L"Tag"), blockCopy = f.db->addBlock(L"Tag2");
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_styleId = styleId;
  impl->m_blockContentId = block;
  impl->m_contentType = ZaDbMLeaderStyle::kBlockContent;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(10, 0, 0));
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(0, -5, 0));
  root.m_leaderLines.append(line);
  impl->m_defaultContext.m_leaderRoots.append(root);
  auto* content =
      static_cast<MLContent_Block*>(impl->m_defaultContext.newContent(ZaDbMLeaderStyle::kBlockContent));
  content->m_blockId = block;
  content->m_location = ZaGePoint3d(12, 0, 0);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m.detach());

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(f.db.get());
  mapping->setDestDb(f.db.get());
  mapping->setDeepCloneContext(ZaDb::kCloneObjects);
  mapping->assign(ZaDbIdPair(block, blockCopy, true, true));
  ZaArray<ZaDbObjectId> ids;
  ids.append(id);
  ZaDbClone::deepCloneObjects(ids, f.db->modelSpaceId(), *mapping);
  ZaDbIdPair copy(id);
  ASSERT_TRUE(mapping->compute(copy));
  ZaSmartPtr<ZaDbMLeader> clone = f.read<ZaDbMLeader>(copy.value());
  ASSERT_TRUE(clone);
  const ZaDbMLeaderImpl* c = clone->mleaderImpl();
  EXPECT_EQ(c->m_styleId, styleId);
  EXPECT_EQ(c->m_blockContentId, blockCopy);
  const auto* cloned =
      static_cast<const MLContent_Block*>(c->m_defaultContext.getContent(ZaDbMLeaderStyle::kBlockContent));
  ASSERT_TRUE(cloned);
  EXPECT_EQ(cloned->m_blockId, blockCopy);
  EXPECT_EQ(cloned->m_location, ZaGePoint3d(12, 0, 0));
  // The copy's close consumed its keep-geometry flag without laying it out.
  EXPECT_EQ(c->m_recomputeFlags, 0u);
  EXPECT_EQ(c->m_defaultContext.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(f.read<ZaDbMLeader>(id)->mleaderImpl()->m_recomputeFlags, 0u);
}
}  // namespace zatest_ZaDbMLeaderCloneTest
