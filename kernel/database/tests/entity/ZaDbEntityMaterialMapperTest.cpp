// An entity's material mapper in its extended data: written, read back,
// removed, a damaged record read as none, and the cache kept until the
// entity changes.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "gi/materials/GiMapper.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbEntityMaterialMapperTest {
ZaSmartPtr<EntTestLine> mappedLine(EntityFixture& f) {
  return f.write<EntTestLine>(f.db->append(f.db->modelSpaceId(), new EntTestLine));
}

ZaGiMapper mapperWith(ZaGiMapper::Tiling u, ZaGiMapper::Tiling v) {
  ZaGiMapper m;
  m.setProjection(ZaGiMapper::kCylinder);
  m.setUTiling(u);
  m.setVTiling(v);
  m.setAutoTransform(ZaGiMapper::kObject);
  m.setTransform(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)) * ZaGeMatrix3d::scaling(2.0));
  return m;
}

bool hasData(const ZaDbEntity* e, const wchar_t* app) { return !e->xData(app).isNull(); }

/// Reads `chain` as the entity's extended data through a fresh cache.
ZaSmartPtr<ZaResBuf> chainOf(std::initializer_list<std::pair<int, double>> items) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(L"ACAD_MATERIAL_MAPPER");
  for (auto [code, value] : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(value));
    else rb->setPoint3d(ZaGePoint3d(value, 0, 0));
    tail->setNext(rb.get());
    tail = rb;
  }
  return head;
}
}  // namespace zatest_ZaDbEntityMaterialMapperTest
namespace zatest_ZaDbEntityMaterialMapperTest {

// Catches the second application written for equal tilings (or kept from
// before), tilings lost on the way back, and a transform not rebuilt.
TEST(ZaDbEntityMaterialMapper, WrittenAndReadBack) {
  EntityFixture f;
  f.db->addRegApp(L"ACAD_MATERIAL_MAPPER");
  f.db->addRegApp(L"ACAD_MATERIAL_MAPPER_2");
  ZaSmartPtr<EntTestLine> line = mappedLine(f);
  const struct {
    ZaGiMapper::Tiling u, v;
    bool second;
  } rows[] = {{ZaGiMapper::kTile, ZaGiMapper::kMirror, true}, {ZaGiMapper::kCrop, ZaGiMapper::kCrop, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.v));
    const ZaGiMapper mapper = mapperWith(row.u, row.v);
    ASSERT_EQ(line->setMaterialMapper(&mapper), eOk);
    EXPECT_EQ(hasData(line.get(), L"ACAD_MATERIAL_MAPPER_2"), row.second);
    ZaDbSystemInternals::getImpl(line.get())->setModified(true);  // drops the cache
    const ZaGiMapper* back = line->materialMapper();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, mapper);
  }
  line->setMaterialMapper(nullptr);
  EXPECT_FALSE(hasData(line.get(), L"ACAD_MATERIAL_MAPPER"));
  EXPECT_FALSE(hasData(line.get(), L"ACAD_MATERIAL_MAPPER_2"));
  EXPECT_EQ(line->materialMapper(), nullptr);
}

// Catches a damaged record read as a mapper, extra 1070 items not skipped,
// and the cache decoded again before the entity changes.
TEST(ZaDbEntityMaterialMapper, DamagedRecordAndCache) {
  EntityFixture f;
  f.db->addRegApp(L"ACAD_MATERIAL_MAPPER");
  ZaSmartPtr<EntTestLine> line = mappedLine(f);
  ZaDbEntityImpl* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(line.get()));
  line->setXData(chainOf({{1070, 3}, {1070, 2}, {1070, 4}, {1011, 0}, {1011, 1}, {1011, 0}}));  // no fourth point
  EXPECT_EQ(line->materialMapper(), nullptr);
  EXPECT_TRUE(impl->m_entityFlags & ZaDbEntityImpl::kMapperCacheValid);  // not decoded again
  line->setXData(chainOf({{1070, 3}, {1070, 2}, {1070, 4}, {1070, 9}, {1011, 0}, {1011, 1}, {1011, 0}, {1011, 0}}));
  EXPECT_FALSE(impl->m_entityFlags & ZaDbEntityImpl::kMapperCacheValid);  // the change dropped the cache
  const ZaGiMapper* read = line->materialMapper();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->projection(), ZaGiMapper::kCylinder);
  EXPECT_EQ(read->vTiling(), ZaGiMapper::kCrop);
  EXPECT_EQ(read->autoTransform(), ZaGiMapper::kModel);
}

}  // namespace zatest_ZaDbEntityMaterialMapperTest
