// Built-in arrowhead blocks: made on demand by name in a new drawing's
// block table, with the fixed geometry and ByBlock properties.
#include <gtest/gtest.h>

#include "entities/curves/ZaDbArc.h"
#include "entities/dimensions/ZaDbArrowHead.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/curves/ZaDbTrace.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbArrowHeadTest {

// Asks for arrowhead blocks by name and compares what comes back: the block's id, its stored name
// and the classes of its entities in order. One test calls the creator directly with a table of
// spellings; the other goes through the name lookup, which reaches the creator by a hook shared by
// the whole process. Both build the runtime struct before the database, so the database pointer is
// released first, while the classes and the host still exist.
struct ArrowRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDbSolid> solid;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// The class names of a block's entities, in order.
std::vector<std::string> entitiesOf(const ZaDbObjectId& id) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject().get());
  for (auto it = block->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    // The placeholder stays when no cast below matches, so an entity of an unexpected class shows
    // up as a mismatch instead of shortening the list.
    out.push_back("?");
    // Colour index 0 means ByBlock.
    EXPECT_EQ(e->colorIndex(), 0);
    EXPECT_EQ(e->linetypeId(), id.database()->linetypeIdOf(L"ByBlock"));
    const bool curve = ZaDbLine::cast(e.get()) || ZaDbCircle::cast(e.get()) || ZaDbArc::cast(e.get());
    // Comparing two booleans checks both directions: lines, circles and arcs must have the ByBlock
    // weight, and other classes must not. In "_Dot" the line has it and the polyline does not.
    EXPECT_EQ(e->lineWeight() == ZaDb::kLnWtByBlock, curve);
    if (ZaDbLine::cast(e.get())) out.back() = "line";
    else if (ZaDbArc::cast(e.get())) out.back() = "arc";
    else if (ZaDbCircle::cast(e.get())) out.back() = "circle";
    else if (ZaDbPolyline::cast(e.get())) out.back() = "pline";
    else if (ZaDbSolid::cast(e.get())) out.back() = "solid";
  }
  return out;
}

// Catches a head made under the wrong name or with other entities, a name
// of no head that adds a block, and properties not ByBlock.
TEST(ZaDbArrowHead, BuiltInHeadsAreMadeByName) {
  ArrowRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // The spellings vary in case and leading underscore, yet each must give the one stored name.
  // "_None" expects a block that exists but is empty.
  const struct {
    const wchar_t* asked;
    const wchar_t* block;
    std::vector<std::string> entities;
  } rows[] = {
      {L"closed", L"_Closed", {"line", "line", "line", "line"}},
      {L"_NONE", L"_None", {}},
      {L"Dot", L"_Dot", {"pline", "line"}},
      {L"_DatumFilled", L"_DatumFilled", {"solid"}},
      {L"BoxFilled", L"_BoxFilled", {"solid", "line"}},
      {L"Integral", L"_Integral", {"arc", "arc"}},
      {L"origin2", L"_Origin2", {"circle", "circle", "line"}},
      {L"ArchTick", L"_ArchTick", {"pline"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.asked).c_str());
    const ZaDbObjectId id = zaDbCreateArrowHead(db.get(), row.asked);
    // A null id ends the whole test here, since entitiesOf opens the id without checking it.
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(db->symbolNameOf(id), ZaString(row.block));
    EXPECT_EQ(db->blockIdOf(row.block), id);
    EXPECT_EQ(entitiesOf(id), row.entities);
  }
  // A name that is no built-in head gives a null id, and so does an empty name.
  EXPECT_TRUE(zaDbCreateArrowHead(db.get(), L"Open9").isNull());
  EXPECT_TRUE(zaDbCreateArrowHead(db.get(), L"").isNull());
  EXPECT_TRUE(db->blockIdOf(L"_Open9").isNull());
}

// Catches the lookup by name that does not make a missing built-in head,
// or makes it twice.
TEST(ZaDbArrowHead, LookupMakesAMissingHeadOnce) {
  ArrowRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDmUtil::setArrowHeadCreator(&zaDbCreateArrowHead);
  const ZaDbObjectId first = ZaDmUtil::getArrowId(L"Open30", db.get());
  const ZaDbObjectId again = ZaDmUtil::getArrowId(L"_open30", db.get());
  // The hook is cleared before the checks, because the ASSERT below can leave the test early and
  // would otherwise leave it set for later tests.
  ZaDmUtil::setArrowHeadCreator(nullptr);
  EXPECT_FALSE(first.isNull());
  EXPECT_EQ(first, again);
  EXPECT_EQ(ZaDmUtil::arrowName(first), ZaString(L"Open30"));
  EXPECT_TRUE(ZaDmUtil::getArrowId(L".", db.get()).isNull());
  ZaSmartPtr<ZaDbLine> tail = ZaDbLine::cast(
      ZaDbBlockTableRecord::cast(first.safeOpenObject().get())->newIterator(true, true)->entity(ZaDb::kForRead, false).get());
  ASSERT_TRUE(tail);
  // 0.267949 is tan 15° to six places, half of a 30° opening. The tolerance is tighter than that
  // rounding, so a head built with the full value, 0.26794919, would fail.
  EXPECT_NEAR(tail->startPoint().y, 0.267949, 1e-12);
}

}  // namespace zatest_ZaDbArrowHeadTest
