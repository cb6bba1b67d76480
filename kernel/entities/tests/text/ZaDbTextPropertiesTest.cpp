// The text properties extension on the single-line text: what the database
// sets through it when a reference's file is missing.
#include <gtest/gtest.h>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextPropertiesAttachment.h"
#include "entities/text/ZaDbText.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbTextPropertiesTest {

// A reference whose file is missing holds one real text, "Xref " and the
// path, in the host's current style at that style's prior size. Catches
// the extension missing on the text class, which leaves the block empty.
TEST(ZaDbTextProperties, MissingReferencePlaceholder) {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ZaDbMTextPropertiesAttachment::rxInit();
  {
    ZaStaticRxObject<ZaDbHostAppServices> host;
    ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
    const ZaDbObjectId id = ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"no/such/plan.dwg"),
                                                                ZaString(L"PLAN"), false)
                                ->objectId();
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    EXPECT_EQ(ZaDbXRefMan::load(block.get()), eFileNotFound);
    int held = 0;
    for (auto it = block->newIterator(); !it->done(); it->step(), ++held) {
      ZaSmartPtr<ZaDbText> placeholder = ZaDbText::cast(it->entity(ZaDb::kForRead).get());
      ASSERT_TRUE(placeholder);
      EXPECT_EQ(placeholder->textString(), ZaString(L"Xref no/such/plan.dwg"));
      EXPECT_EQ(placeholder->textStyle(), db->getTextStyleStandardId());
      auto style = ZaDbTextStyleTableRecord::cast(db->getTextStyleStandardId().safeOpenObject().get());
      EXPECT_EQ(placeholder->height(), style->priorSize());
    }
    EXPECT_EQ(held, 1);
  }
  ZaDbMTextPropertiesAttachment::rxUninit();
}

}  // namespace zatest_ZaDbTextPropertiesTest
