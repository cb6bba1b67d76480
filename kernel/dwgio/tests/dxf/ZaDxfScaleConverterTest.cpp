// The annotation scale kept by name for files without a header slot.
#include <gtest/gtest.h>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "dwgio/dxf/ZaDbDxfHeaderConverters.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfScaleConverterTest {
struct ScaleConvertRuntime : DxfRuntime {
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> iteratorBase;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> iterator;
};
}  // namespace zatest_ZaDxfScaleConverterTest
namespace zatest_ZaDxfScaleConverterTest {

// A name of the drawing's scale list reads back as that scale, an unknown
// name as none; the scale writes its name, none an empty text.
TEST(DxfHeaderConverters, AnnotationScaleByName) {
  ScaleConvertRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kMetric);
  ZaSmartPtr<ZaDbAnnotationScale> scale = convert_to_ZAANNOSCALE(L"1:50", db.get());
  ASSERT_TRUE(scale);
  EXPECT_EQ(std::wstring(scale->getName().c_str()), L"1:50");
  EXPECT_EQ(std::wstring(convert_from_ZAANNOSCALE(scale, db.get()).c_str()), L"1:50");
  EXPECT_TRUE(convert_to_ZAANNOSCALE(L"No such scale", db.get()).isNull());
  EXPECT_TRUE(convert_from_ZAANNOSCALE(ZaSmartPtr<ZaDbAnnotationScale>(), db.get()).isEmpty());
}

}  // namespace zatest_ZaDxfScaleConverterTest
