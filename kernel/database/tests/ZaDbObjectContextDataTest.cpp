// Context data objects: defaults, the DWG form by filer kind, the DXF form
// with its class version rule and sequence checks, the context found
// through the scale entry, and copies from block references.
#include <gtest/gtest.h>

#include <numbers>

#include "ZaDbAnnotationScale.h"
#include "ZaDbAnnotationScaleCollection.h"
#include "ZaDbBlockReference.h"
#include "ZaDbObjectContext.h"
#include "ZaDbObjectContextData.h"
#include "ZaDbScale.h"
#include "ZaDbScaleRuntime.h"
#include "ZaDbSysVarTestSupport.h"
#include "ZaDbTestFilers.h"

namespace zatest_ZaDbObjectContextDataTest {
using namespace zatest_sysvar_support;

struct ContextDataRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  TestController ctrl;
  ContextDataRuntime() { ctrl.db = db.get(); }
  ZaSmartPtr<ZaDbObjectContext> scaleNamed(const wchar_t* name) {
    return zadbAnnotationScales(db.get())->getContext(name);
  }
};

ZaSmartPtr<ZaDbBlkRefObjectContextData> newData() {
  return ZaSmartPtr<ZaDbBlkRefObjectContextData>(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
}

}  // namespace zatest_ZaDbObjectContextDataTest
using namespace zatest_ZaDbObjectContextDataTest;

// Catches wrong defaults, a field left out of the DWG form or put in the
// wrong order, and the extension-dictionary flag filed to files (or lost
// from in-memory copies).
TEST(ZaDbObjectContextData, DefaultsAndDwgByFilerKind) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> fresh = newData();
  EXPECT_FALSE(fresh->isDefaultContextData());
  EXPECT_TRUE(fresh->fileToExtensionDictionary());
  EXPECT_EQ(fresh->positionInEcs(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(fresh->rotation(), 0.0);
  EXPECT_EQ(fresh->scaleFactors().sx, 1.0);
  EXPECT_EQ(fresh->context(), nullptr);

  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  data->setContext(*rt.scaleNamed(L"1:50"));
  data->setIsDefault(true);
  data->setFileToExtensionDictionary(false);
  data->setPositionInEcs(ZaGePoint3d(2, 3, 4));
  data->setRotation(0.5);
  data->setScaleFactors(ZaGeScale3d(2, -3, 0));
  std::size_t sizes[2] = {};
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out, in;
    out.type = in.type = type;
    out.ctrl = in.ctrl = &rt.ctrl;
    ASSERT_EQ(data->dwgOutContextData(&out), eOk);
    sizes[type == ZaDb::kCopyFiler] = out.bytes.size();
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbBlkRefObjectContextData> back = newData();
    ASSERT_EQ(back->dwgInContextData(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    EXPECT_TRUE(back->isDefaultContextData());
    EXPECT_EQ(back->fileToExtensionDictionary(), type == ZaDb::kFileFiler);
    EXPECT_EQ(back->scaleId(), data->scaleId());
    EXPECT_EQ(back->positionInEcs(), ZaGePoint3d(2, 3, 4));
    EXPECT_EQ(back->rotation(), 0.5);
    EXPECT_EQ(back->scaleFactors().sy, -3.0);
    EXPECT_EQ(back->scaleFactors().sz, 0.0);
  }
  EXPECT_EQ(sizes[1], sizes[0] + 1);
}

// Catches the class version written unadjusted (or not kept), a rotation
// written in degrees, a marker or code out of place, and the reads that
// must stop or fail.
TEST(ZaDbObjectContextData, DxfForm) {
  ContextDataRuntime rt;
  struct Row {
    ZaDb::DwgVersion version;
    std::int16_t stored, written;
  };
  for (const Row& row : {Row{ZaDb::kDHL_1024, 3, 4}, Row{ZaDb::kDHL_1021, 4, 3}, Row{ZaDb::kDHL_1021, 2, 2}}) {
    SCOPED_TRACE(row.stored);
    ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
    static_cast<ZaDbObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data.get()))->m_version = row.stored;
    data->setRotation(std::numbers::pi / 2);
    rt.ctrl.version = row.version;
    TestDxfFiler out;
    out.ctrl = &rt.ctrl;
    data->dxfOutFields(&out);
    std::vector<int> codes = out.codes();
    const std::vector<int> expected{100, 70, 290, 100, 340, 50, 10, 41, 42, 43};
    EXPECT_EQ(std::vector<int>(codes.end() - 10, codes.end()), expected);
    EXPECT_EQ(out.items[out.items.size() - 9]->getInt16(), row.written);
    EXPECT_EQ(static_cast<ZaDbObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data.get()))->m_version,
              row.written);
    EXPECT_NEAR(out.items[out.items.size() - 5]->getDouble(), 1.5708, 1e-4);
  }
  // Reading: a section whose first item is not 340 fails; a marker before
  // the block reference items ends the reading there.
  auto items = [](bool scaleFirst, bool extraMarker) {
    TestDxfFiler f;
    f.add(100).setString(L"AcDbObjectContextData");
    f.add(70).setInt16(4);
    f.add(290).setBool(true);
    f.add(100).setString(L"AcDbAnnotScaleObjectContextData");
    if (!scaleFirst) f.add(50).setDouble(1.0);
    f.add(340).setHandle(ZaDbHandle(0));
    if (extraMarker) f.add(100).setString(L"AcDbBlkRefObjectContextData");
    f.add(10).setPoint3d(ZaGePoint3d(5, 6, 7));
    f.add(50).setDouble(0.25);
    f.add(41).setDouble(9.0);
    return f.items;
  };
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    TestDxfFiler in;
    in.ctrl = &rt.ctrl;
    in.items = items(variant != 1, variant == 2);
    ZaSmartPtr<ZaDbBlkRefObjectContextData> back = newData();
    const ZaResult result = back->dxfInFields(&in);
    EXPECT_EQ(result, variant == 1 ? eBadDxfSequence : eOk);
    EXPECT_TRUE(back->isDefaultContextData());
    const bool placed = variant == 0;
    EXPECT_EQ(back->positionInEcs(), placed ? ZaGePoint3d(5, 6, 7) : ZaGePoint3d(0, 0, 0));
    EXPECT_EQ(back->rotation(), placed ? 0.25 : 0.0);
    EXPECT_EQ(back->scaleFactors().sx, placed ? 9.0 : 1.0);
  }
}

// Catches a context not found again through the scale entry after it was
// dropped, a match by anything but the identifier, and the scale factor
// of a missing entry.
TEST(ZaDbObjectContextData, ContextThroughTheScaleEntry) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  ZaSmartPtr<ZaDbObjectContext> fifty = rt.scaleNamed(L"1:50"), twenty = rt.scaleNamed(L"1:20");
  EXPECT_FALSE(data->matchesContext(*fifty));
  double scale = 7;
  EXPECT_EQ(data->getScale(scale), eNullObjectPointer);
  EXPECT_EQ(scale, 7.0);
  data->setContext(*fifty);
  data->setContextToNull();
  EXPECT_EQ(data->context(), fifty.get());
  EXPECT_TRUE(data->matchesContext(*fifty));
  EXPECT_FALSE(data->matchesContext(*twenty));
  ASSERT_EQ(data->getScale(scale), eOk);
  EXPECT_DOUBLE_EQ(scale, 0.02);
}

// Catches a copy that takes a context data's placement from a block
// reference's data instead of its own, or that changes anything for a
// source of another class.
TEST(ZaDbObjectContextData, CopyFromBlockReference) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  ZaSmartPtr<ZaDbScale> other(new ZaDbScale, kZaRxObjAttach);
  data->copyFrom(other.get());
  EXPECT_EQ(data->scaleFactors().sx, 1.0);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setPosition(ZaGePoint3d(1, 2, 3));
  ref->setRotation(0.75);
  ref->setScaleFactors(ZaGeScale3d(2, 2, 2));
  data->copyFrom(ref.get());
  EXPECT_EQ(data->positionInEcs(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(data->rotation(), 0.75);
  EXPECT_EQ(data->scaleFactors().sz, 2.0);
  ZaSmartPtr<ZaDbBlkRefObjectContextData> copy = newData();
  copy->copyFrom(data.get());
  EXPECT_EQ(copy->rotation(), 0.75);
}
