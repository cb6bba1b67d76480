// The text style reference of text and MText (standard style, default
// style in DXF records) and the checked x direction of MText readers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/text/ZaDbMText.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbTextStyleRefTest {
/// A runtime whose host makes drawings with their standard tables.
struct Runtime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaDbObjectId addStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  rec->setName(name);
  return styles->add(rec.get());
}

ZaDbObjectId standardOf(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
  return styles->getAt(ZaDbFileLiterals::kTextStyleStandard);
}

void append(ZaDbDatabase* db, ZaDbEntity* e) {
  ZaSmartPtr<ZaDbBlockTableRecord> ms = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ms->appendZaDbEntity(e);
}

/// The group 7 values of a text's R13 (or R12) record.
std::vector<std::wstring> styleGroups(const ZaDbText* t, ZaDbDatabase* db, bool defaults, bool r12) {
  TestController ctrl;
  ctrl.db = db;
  if (r12) ctrl.version = ZaDb::kDHL_1009;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  out.defaults = defaults;
  if (r12) t->dxfOutFields_R12(&out);
  else EXPECT_EQ(t->dxfOutFields(&out), eOk);
  std::vector<std::wstring> names;
  for (const auto& rb : out.items)
    if (rb->restype() == 7) names.push_back(rb->getString().c_str());
  return names;
}

// Catches a standard-style test that throws nothing outside a drawing,
// counts an unset style as another one, or a default that is not stored.
TEST(ZaDbTextStyleRef, StandardStyleOfTextAndMText) {
  Runtime rt;
  ZaSmartPtr<ZaDbText> loose(new ZaDbText, kZaRxObjAttach);
  ZaSmartPtr<ZaDbMText> looseM(new ZaDbMText, kZaRxObjAttach);
  EXPECT_ZA_ERROR(ZaDbTextImpl::getImpl(loose.get())->hasDefaultTextStyle(), eNoDatabase);
  EXPECT_ZA_ERROR(ZaDbTextImpl::getImpl(loose.get())->setDefaultTextStyle(), eNoDatabase);
  auto* looseR = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(looseM.get()));
  EXPECT_ZA_ERROR(looseR->safeGetDb(), eNoDatabase);
  EXPECT_TRUE(zadbIsTextStyleNull(looseM.get()));

  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId mono = addStyle(db.get(), L"Mono"), standard = standardOf(db.get());
  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  append(db.get(), t.get());
  append(db.get(), m.get());
  ZaDbTextImpl* tr = ZaDbTextImpl::getImpl(t.get());
  auto* mr = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()));
  tr->m_textStyle = ZaDbObjectId(), mr->m_textStyle = ZaDbObjectId();
  EXPECT_EQ(tr->safeGetDb(), db.get());
  EXPECT_TRUE(tr->hasDefaultTextStyle());
  EXPECT_TRUE(mr->hasDefaultTextStyle());
  EXPECT_TRUE(zadbIsTextStyleNull(m.get()));
  t->setTextStyle(mono), m->setTextStyle(mono);
  EXPECT_FALSE(tr->hasDefaultTextStyle());
  EXPECT_FALSE(mr->hasDefaultTextStyle());
  EXPECT_FALSE(zadbIsTextStyleNull(m.get()));
  tr->setDefaultTextStyle(), mr->setDefaultTextStyle();
  EXPECT_EQ(tr->m_textStyle, standard);
  EXPECT_EQ(mr->m_textStyle, standard);
}

// Catches a new text left without the drawing's current style and text
// size, and values of its own overwritten by them.
TEST(ZaDbTextStyleRef, NewTextTakesTheDrawingsDefaults) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId mono = addStyle(db.get(), L"Mono"), other = addStyle(db.get(), L"Other");
  ZaDbDatabaseImpl::getImpl(db.get())->setTEXTSTYLE(mono);
  ZaDbDatabaseImpl::getImpl(db.get())->setTEXTSIZE(2.5);
  ZaSmartPtr<ZaDbText> fresh(new ZaDbText, kZaRxObjAttach);
  fresh->setDatabaseDefaults(db.get());
  EXPECT_EQ(ZaDbTextImpl::getImpl(fresh.get())->m_textStyle, mono);
  EXPECT_EQ(fresh->height(), 2.5);
  ZaSmartPtr<ZaDbText> own(new ZaDbText, kZaRxObjAttach);
  own->setTextStyle(other);
  own->setHeight(1);
  own->setDatabaseDefaults(db.get());
  EXPECT_EQ(ZaDbTextImpl::getImpl(own.get())->m_textStyle, other);
  EXPECT_EQ(own->height(), 1.0);
}

// Catches "Standard" written into text records where readers take an
// absent name as the standard style anyway, and a style name lost.
TEST(ZaDbTextStyleRef, TextRecordsNameOnlyOtherStyles) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId mono = addStyle(db.get(), L"Mono"), standard = standardOf(db.get());
  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  t->setTextString(L"x");
  t->setHeight(1);
  using Names = std::vector<std::wstring>;
  const struct {
    const char* name;
    ZaDbObjectId style;
    bool defaults, r12;
    Names groups;
  } rows[] = {
      {"standard", standard, false, false, {}},
      {"standard, defaults written", standard, true, false, {L"Standard"}},
      {"R12 standard, defaults written", standard, true, true, {}},
      {"other style", mono, false, false, {L"Mono"}},
      {"R12 other style", mono, false, true, {L"Mono"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbTextImpl::getImpl(t.get())->m_textStyle = row.style;
    EXPECT_EQ(styleGroups(t.get(), db.get(), row.defaults, row.r12), row.groups);
  }
}

// Catches a direction stored unrepaired, a repair that is not reported,
// and a zero or non-finite direction divided by its length.
TEST(ZaDbTextStyleRef, CheckedXDirection) {
  Runtime rt;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    ZaGeVector3d given, stored;
    const wchar_t* reported;  // the default text of the report; null: none
  } rows[] = {
      {"unit", ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0), nullptr},
      {"long", ZaGeVector3d(2, 0, 0), ZaGeVector3d(1, 0, 0), L"Normalized"},
      {"short and slanted", ZaGeVector3d(0.3, 0.4, 0), ZaGeVector3d(0.6, 0.8, 0), L"Normalized"},
      {"zero", ZaGeVector3d(0, 0, 0), ZaGeVector3d(1, 0, 0), L"1.0 0.0 0.0"},
      {"not a number", ZaGeVector3d(nan, 0, 0), ZaGeVector3d(1, 0, 0), L"1.0 0.0 0.0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool audited : {false, true}) {
      ZaAuditInfo audit;
      ZaMTextRendererData d;
      d.setXDirWithCheck(row.given, audited ? &audit : nullptr, ZaDbObjectId());
      EXPECT_TRUE(d.direction.isEqualTo(row.stored)) << d.direction.x << " " << d.direction.y;
      EXPECT_EQ(audit.numErrors(), audited && row.reported ? 1 : 0);
      EXPECT_EQ(audit.numFixes(), audited && row.reported ? 1 : 0);
    }
  }
}

// Catches a DXF or DWG reader that leaves a read direction unrepaired.
TEST(ZaDbTextStyleRef, ReadersRepairTheDirection) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  TestController ctrl;
  ctrl.db = db.get();
  ZaAuditInfo audit;
  ctrl.audit = &audit;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(ZaDbFileLiterals::kMTextClassName);
  in.add(40).setDouble(1);
  in.add(1).setString(L"x");
  in.add(11).setVector3d(ZaGeVector3d(0, 0, 0));
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  ASSERT_EQ(m->dxfInFields(&in), eOk);
  EXPECT_EQ(m->direction(), ZaGeVector3d::kXAxis);
  EXPECT_EQ(audit.numErrors(), 1);
}
}  // namespace zatest_ZaDbTextStyleRefTest
