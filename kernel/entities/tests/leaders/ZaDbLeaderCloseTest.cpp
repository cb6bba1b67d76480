// A classic leader closed in a drawing (the current dimension style
// taken, a DIMSCALE of 0 replaced by 1) and converted for R13 and R14
// files (the arrow block named in the overrides those releases read, and
// taken back from them after reading).
#include <gtest/gtest.h>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbArrowHead.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbLeaderCloseTest {
struct CloseRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbLeader> leader;
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  CloseRuntime() { ZaDmUtil::setArrowHeadCreator(&zaDbCreateArrowHead); }
  ~CloseRuntime() {
    ZaDmUtil::setArrowHeadCreator(nullptr);
    db = nullptr;
  }

  /// A second style made current, so that taking it is told apart from
  /// the standard one.
  ZaDbObjectId currentStyle() {
    ZaSmartPtr<ZaDbDimStyleTable> table =
        ZaDbDimStyleTable::cast(db->getDimStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDimStyleTableRecord> record(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    record->setName(L"Notes");
    const ZaDbObjectId id = table->add(record.get());
    ZaDbDatabaseImpl::getImpl(db.get())->setDIMSTYLE(id);
    return id;
  }

  /// A two-vertex leader added to model space and closed.
  ZaDbObjectId addLeader(const std::function<void(ZaDbLeader*)>& edit = {}) {
    ZaSmartPtr<ZaDbLeader> l(new ZaDbLeader, kZaRxObjAttach);
    l->appendVertex(ZaGePoint3d(0, 0, 0));
    l->appendVertex(ZaGePoint3d(10, 5, 0));
    if (edit) edit(l.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(l.get());
  }
  ZaSmartPtr<ZaDbLeader> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbLeader::cast(id.safeOpenObject(mode, true).get());
  }
};

// Catches a new leader left without the current style, a style given
// over the leader's own, and a DIMSCALE of 0 kept.
TEST(ZaDbLeaderClose, NewLeaderTakesTheCurrentStyle) {
  CloseRuntime rt;
  const ZaDbObjectId notes = rt.currentStyle();
  const ZaDbObjectId id = rt.addLeader();
  EXPECT_EQ(rt.open(id, ZaDb::kForRead)->dimensionStyle(), notes);

  const ZaDbObjectId standard = rt.db->getDimStyleStandardId();
  const ZaDbObjectId own = rt.addLeader([&](ZaDbLeader* l) { l->setDimensionStyle(standard); });
  EXPECT_EQ(rt.open(own, ZaDb::kForRead)->dimensionStyle(), standard);

  rt.open(id)->setDimscale(0.0);
  ZaSmartPtr<ZaResBuf> scale = getDimVar(rt.open(id, ZaDb::kForRead).get(), 40);
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->getDouble(), 1.0);
}

// Catches the arrow name under the wrong group for R14, a name not upper
// case, a save to R2000 that adds it, and an R14 read that does not take
// the named arrow back (making the missing built-in block).
TEST(ZaDbLeaderClose, OldReleasesKeepTheArrowByName) {
  CloseRuntime rt;
  const ZaDbObjectId dot = ZaDmUtil::getArrowId(L"Dot", rt.db.get());
  const struct {
    bool separateArrows;
    ZaDb::DwgVersion version;
    int group;  // 0: none written
  } rows[] = {
      {false, ZaDb::kDHL_1014, 5},
      {true, ZaDb::kDHL_1014, 6},
      {false, ZaDb::kDHL_1012, 5},
      {false, ZaDb::kDHL_1015, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + row.separateArrows);
    const ZaDbObjectId id = rt.addLeader([&](ZaDbLeader* l) {
      l->setDimldrblk(dot);
      ZaDbDimVarValue sah;
      sah.i = row.separateArrows;
      setDimVar(l, 173, zaDbDimVarItem(*zaDbDimVarByCode(173), sah).get());
    });
    ZaSmartPtr<ZaDbLeader> l = rt.open(id);
    ZaDbSystemInternals::getImpl(l.get())->decomposeForSave(l.get(), ZaDb::kDwg, row.version);
    for (int group : {5, 6}) {
      ZaSmartPtr<ZaResBuf> name = getDimVar(l.get(), group);
      EXPECT_EQ(bool(name), group == row.group) << group;
      if (name) {
        EXPECT_EQ(name->getString(), ZaString(L"DOT"));
      }
    }
  }

  // An R14 file that names the arrow only the old way.
  const ZaDbObjectId read = rt.addLeader([](ZaDbLeader* l) {
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1000);
    name->setString(L"OPEN30");
    setDimVar(l, 5, name.get());
  });
  ZaSmartPtr<ZaDbLeader> l = rt.open(read);
  ZaDbSystemInternals::getImpl(l.get())->composeForLoad(l.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_EQ(ZaDmUtil::arrowName(l->dimldrblk()), ZaString(L"Open30"));
  EXPECT_FALSE(rt.db->blockIdOf(L"_Open30").isNull());
}
// Catches a leader read from a file before its text that measures the text
// as the file had it: the text is converted from the file's version first
// (here an R14 file's dynamic columns without heights become no columns),
// and only once.
TEST(ZaDbLeaderClose, ReadingConvertsTheTextBeforeMeasuringIt) {
  CloseRuntime rt;
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  text->setContents(L"first line\\Psecond line");
  text->setTextHeight(2.5);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(rt.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId textId = space->appendZaDbEntity(text.get());
  auto* columns = &static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(text.get()))->columns;
  columns->type = ZaDbMText::kDynamicColumns;
  columns->autoHeight = false;
  // The round-trip data an older file keeps under the application.
  ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001), item = ZaResBuf::newRb(1000);
  app->setString(L"ACAD");
  item->setString(L"kept");
  app->setNext(item.get());
  text->setXData(app.get());
  text = nullptr;
  space = nullptr;
  const ZaDbObjectId id = rt.addLeader([&](ZaDbLeader* l) { l->attachAnnotation(textId); });
  ZaSmartPtr<ZaDbLeader> l = rt.open(id);
  static_cast<ZaDbStub*>(textId)->setFlag(ZaDbStub::kStubComposed, false);  // as a read leaves it
  ZaDbSystemInternals::getImpl(l.get())->composeForLoad(l.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  ZaSmartPtr<ZaDbMText> read = ZaDbMText::cast(textId.safeOpenObject().get());
  EXPECT_EQ(read->getColumnType(), ZaDbMText::kNoColumns);
  EXPECT_TRUE(static_cast<ZaDbStub*>(textId)->hasFlag(ZaDbStub::kStubComposed));
  EXPECT_GT(l->annoHeight(), 2.5);
  EXPECT_DOUBLE_EQ(l->annoHeight(), read->actualHeight());
  EXPECT_DOUBLE_EQ(l->annoWidth(), read->actualWidth());
}
}  // namespace zatest_ZaDbLeaderCloseTest
