// Dimensions kept in step with what they depend on, in real drawings read
// with the converter's services: associative dimensions follow their
// geometry, and the dimensions of a changed style rebuild their blocks.
// Expected values are the measurements the files store (group 42), taken
// with a plain scan of the files (python3).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppAlignedDimensionDrawing.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionAssociativityTest {
namespace fs = std::filesystem;

class Associativity : public ::testing::Test {
 public:
  Associativity() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~Associativity() override {
    db = nullptr;
    zaUninitialize();
  }
  bool read(const fs::path& path) {
    if (!fs::exists(path)) return false;
    bool recovered = false;
    db = zaAppReadDrawing(services, path.string(), recovered);
    return bool(db);
  }
  ZaDbObjectId byHandle(std::uint64_t h) const { return db->getZaDbObjectId(ZaDbHandle(h), false); }
  template <class T>
  ZaSmartPtr<T> open(std::uint64_t h, ZaDb::OpenMode mode = ZaDb::kForRead) const {
    return T::cast(byHandle(h).openObject(mode).get());
  }
  /// The texts of the dimension's block, joined.
  std::wstring blockText(std::uint64_t h) const {
    std::wstring out;
    ZaSmartPtr<ZaDbDimension> dim = open<ZaDbDimension>(h);
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(dim->dimBlockId().openObject(ZaDb::kForRead).get());
    if (!block) return out;
    for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
      if (ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(it->entity().get())) out += text->contents().c_str();
    return out;
  }
  CVXPdfExport services;
  ZaSmartPtr<ZaDbDatabase> db;
};

/// The context extension of `object`, as the scale data's users find it.
ZaSmartPtr<ZaDbObjectContextPE> contextPE(const ZaDbObject* object) {
  return ZaSmartPtr<ZaDbObjectContextPE>(
      dynamic_cast<ZaDbObjectContextPE*>(object->queryX(ZaDbObjectContextInterface::desc())), kZaRxObjAttach);
}

/// The height of the first text of the block; 0 without one.
double textHeight(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return 0.0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(it->entity().get())) return text->textHeight();
  return 0.0;
}

// Catches associative dimensions that keep measuring where their geometry
// was: the polyline that six dimensions of the corpus example drawings
// refer to (by the start and end points of its segments) is scaled by 2
// about the origin, then the arc of the arc-length dimension about its
// centre. Lengths and
// ordinates double; the 2-line angular dimension's lines are the scaled
// segments. The drawings of every
// version, DXF and DWG, hold the same objects under the same handles.
void expectDimensionsFollow(Associativity& t) {
  const std::pair<std::uint64_t, double> stored[] = {
      {0x467, 277.8674976627796}, {0x47F, 514.3364331409575}, {0x497, 449.5990555872588},
      {0x4AF, 317.8773973334996}, {0x453, 4701.847034571434},
  };
  for (const auto& [h, value] : stored) EXPECT_NEAR(t.open<ZaDbDimension>(h)->getMeasurement(), value, 1e-6) << h;
  const std::wstring before = t.blockText(0x467);
  {
    ZaSmartPtr<ZaDbEntity> outline = t.open<ZaDbEntity>(0x419, ZaDb::kForWrite);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  }
  for (const auto& [h, value] : stored)
    EXPECT_NEAR(t.open<ZaDbDimension>(h)->getMeasurement(), 2.0 * value, 2e-6 * value) << h;
  // The rotated dimension's first extension-line origin is the scaled
  // start of its segment; its text shows the new length as the stored
  // block shows the old one ("277,87": two places, a decimal comma).
  ZaSmartPtr<ZaDbRotatedDimension> rotated = t.open<ZaDbRotatedDimension>(0x467);
  EXPECT_NEAR(rotated->kindImpl()->m_xLine1.x, 2 * -1069.058731770188, 1e-6);
  EXPECT_NEAR(rotated->kindImpl()->m_xLine1.y, 2 * 4152.277196884142, 1e-6);
  const std::wstring after = t.blockText(0x467);
  EXPECT_NE(after, before);
  EXPECT_NE(after.find(L"555,73"), std::string::npos) << std::string(after.begin(), after.end());
  // The arc point of the 2-line angular dimension stays where it was.
  ZaSmartPtr<ZaDb2LineAngularDimension> angular = t.open<ZaDb2LineAngularDimension>(0x43B);
  const ZaDb2LineAngularDimensionImpl* a = angular->kindImpl();
  const std::pair<ZaGePoint3d, ZaGePoint3d> points[] = {
      {a->m_xLine1Start, {490.6216519543077, 4118.24274338716, 0}},
      {a->m_xLine1End, {-276.8548009664508, 4701.847034571434, 0}},
      {a->m_xLine2Start, {172.7442546208081, 3207.985617767696, 0}},
      {a->m_defPoint, {490.6216519543077, 4118.24274338716, 0}},
  };
  for (const auto& [moved, was] : points) EXPECT_LT(moved.distanceTo(ZaGePoint3d::kOrigin + was.asVector() * 2.0), 1e-6);
  // The arc-length dimension refers to the start, end and centre of its
  // arc: with the arc scaled about its centre (its arc point, which picks
  // the side measured, staying on the same side), it measures twice the
  // length.
  const double arcLength = t.open<ZaDbDimension>(0x399)->getMeasurement();
  const ZaGePoint3d centre = t.open<ZaDbArcDimension>(0x399)->kindImpl()->m_center;
  {
    ZaSmartPtr<ZaDbEntity> arc = t.open<ZaDbEntity>(0x398, ZaDb::kForWrite);
    ASSERT_TRUE(arc);
    ASSERT_EQ(arc->transformBy(ZaGeMatrix3d::scaling(2.0, centre)), eOk);
  }
  EXPECT_NEAR(t.open<ZaDbDimension>(0x399)->getMeasurement(), 2.0 * arcLength, 1e-6 * arcLength);
  // The first ordinate dimension refers to the end of a segment of the 3D
  // polyline, by the polyline and the vertex the segment starts at: with
  // the polyline scaled about the origin (the datum) its ordinate doubles.
  {
    ZaSmartPtr<ZaDbEntity> outline = t.open<ZaDbEntity>(0x41A, ZaDb::kForWrite);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  }
  EXPECT_NEAR(t.open<ZaDbDimension>(0x420)->getMeasurement(), 2.0 * 4177.649923262783, 1e-5);
}

TEST_F(Associativity, DimensionsFollowTheirMovedGeometry) {
  bool any = false;
  for (const char* version : {"2000", "2004", "2007", "2010", "2018"})
    for (const char* ext : {".dxf", ".dwg"}) {
      const std::string name = std::string("example_") + version + ext;
      SCOPED_TRACE(name);
      if (!read(fs::path(ZA_CORPUS_DIR) / "dwg" / name)) continue;
      any = true;
      expectDimensionsFollow(*this);
    }
  if (!any) GTEST_SKIP() << "corpus drawings missing";
}

// Catches a style change that leaves the dimensions of the style with
// their old blocks: two decimal places instead of four.
TEST_F(Associativity, StyleChangeRebuildsTheDimensionsOfTheStyle) {
  const fs::path path = zaAppAlignedDimensionDrawing();
  if (!read(path)) GTEST_SKIP() << "realworld drawing missing";
  const ZaDbObjectId dimId = zaAppAlignedDimensionOf(db.get());
  ASSERT_FALSE(dimId.isNull());
  const std::uint64_t h = std::uint64_t(dimId.getHandle());
  EXPECT_NE(blockText(h).find(L"36.0555"), std::string::npos);
  {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(
        open<ZaDbDimension>(h)->dimensionStyle().openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(style);
    ZaDimensionInfo info = style->dimensionInfo();
    info.setDimdec(2);
    style->setDimensionInfo(info);
  }
  EXPECT_NE(blockText(h).find(L"36.06"), std::string::npos);
  EXPECT_EQ(blockText(h).find(L"36.0555"), std::string::npos);
}
// Catches an annotation scale added to an annotative dimension that draws
// the block of another scale: the new scale gets a block of its own, whose
// text is drawn at the size the new scale asks (1/2" = 1'-0" is twice
// 1/4" = 1'-0", so the text is half as high in drawing units).
TEST_F(Associativity, AddedAnnotationScaleGetsItsOwnBlock) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "tika" / "tika-parsers" /
                        "tika-parsers-standard" / "tika-parsers-standard-modules" / "tika-parser-cad-module" /
                        "src" / "test" / "resources" / "test-documents" /
                        "architectural_-_annotation_scaling_and_multileaders.dwg";
  if (!read(file)) GTEST_SKIP() << "realworld drawing missing";
  ZaDbObjectContextCollection* scales =
      db->objectContextManager()->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection);
  ASSERT_TRUE(scales);
  ZaSmartPtr<ZaDbObjectContext> quarter = scales->getContext(L"1/4\" = 1'-0\"");
  ZaSmartPtr<ZaDbObjectContext> half = scales->getContext(L"1/2\" = 1'-0\"");
  ASSERT_TRUE(quarter && half);
  ZaDbObjectId dimId;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done() && dimId.isNull(); it->step()) {
    ZaSmartPtr<ZaDbEntity> ent = it->entity();
    ZaSmartPtr<ZaDbObjectContextPE> pe = contextPE(ent.get());
    if (ZaDbRotatedDimension::cast(ent.get()) && pe && pe->hasContext(ent.get(), *quarter) &&
        !pe->hasContext(ent.get(), *half))
      dimId = it->objectId();
  }
  space = nullptr;
  ASSERT_FALSE(dimId.isNull());
  {
    ZaSmartPtr<ZaDbEntity> dim = ZaDbEntity::cast(dimId.openObject(ZaDb::kForWrite).get());
    ASSERT_EQ(contextPE(dim.get())->addContext(dim.get(), *half), eOk);
  }
  ZaSmartPtr<ZaDbEntity> dim = ZaDbEntity::cast(dimId.openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbObjectContextPE> pe = contextPE(dim.get());
  ZaSmartPtr<ZaDbDimensionObjectContextData> quarterData =
      ZaDbDimensionObjectContextData::cast(pe->getContextData(dim.get(), *quarter).get());
  ZaSmartPtr<ZaDbDimensionObjectContextData> halfData =
      ZaDbDimensionObjectContextData::cast(pe->getContextData(dim.get(), *half).get());
  ASSERT_TRUE(quarterData && halfData);
  ASSERT_FALSE(halfData->blockIndex().isNull());
  EXPECT_NE(halfData->blockIndex(), quarterData->blockIndex());
  const double quarterHeight = textHeight(quarterData->blockIndex()), halfHeight = textHeight(halfData->blockIndex());
  ASSERT_GT(quarterHeight, 0.0);
  EXPECT_NEAR(halfHeight / quarterHeight, 0.5, 1e-9);
}
}  // namespace zatest_AppDimensionAssociativityTest
