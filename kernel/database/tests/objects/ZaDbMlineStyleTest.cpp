// Multiline styles: the default style of a new drawing and its repair,
// ordered elements, name checks, DWG filing (permuted flag bits, linetypes
// by table index in files) and DXF reading of elements in any order.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMlineStyleTest {

struct MlineRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

std::vector<double> offsets(const ZaDbMlineStyle* style) {
  std::vector<double> out;
  for (int i = 0; i < style->numElements(); ++i) {
    double offset = 0;
    ZaCmColor color;
    ZaDbObjectId linetype;
    style->getElementAt(i, offset, color, linetype);
    out.push_back(offset);
  }
  return out;
}

ZaDbObjectId linetypeAt(const ZaDbMlineStyle* style, int i) {
  double offset = 0;
  ZaCmColor color;
  ZaDbObjectId linetype;
  style->getElementAt(i, offset, color, linetype);
  return linetype;
}

}  // namespace zatest_ZaDbMlineStyleTest
namespace zatest_ZaDbMlineStyleTest {

// "Standard" at handle 18 in the multiline style dictionary (17), current,
// with elements at 0.5 and -0.5 by layer; a dictionary made again gets it
// again.
TEST(ZaDbMlineStyle, NewDrawingStandardStyle) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(std::uint64_t(impl->getCMLSTYLE().getHandle()), 0x18u);
  ZaSmartPtr<ZaDbMlineStyle> standard = ZaDbMlineStyle::cast(impl->getCMLSTYLE().openObject().get());
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->name(), ZaString(L"Standard"));
  EXPECT_EQ(offsets(standard.get()), std::vector<double>({0.5, -0.5}));
  EXPECT_EQ(linetypeAt(standard.get(), 1), db->linetypeIdOf(L"ByLayer"));
  EXPECT_EQ(standard->fillColor().colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_DOUBLE_EQ(standard->startAngle(), 1.5707963267948966);

  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbObject> dict = db->getMLStyleDictionaryId(false).openObject(ZaDb::kForWrite);
  dict->erase();
  dict.release();
  nod.release();
  ZaSmartPtr<ZaDbDictionary> again = ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).openObject().get());
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->getAt(L"Standard").isNull());
}

// Equal offsets go in front; names of 32 characters or with a space are
// refused.
TEST(ZaDbMlineStyle, ElementsAndNames) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  const ZaCmColor red(ZaCmEntityColor::kByLayer);
  EXPECT_EQ(style->addElement(0.5, red, ZaDbObjectId()), 0);
  EXPECT_EQ(style->addElement(-0.5, red, ZaDbObjectId()), 1);
  EXPECT_EQ(style->addElement(0.5, red, ZaDbObjectId()), 0);
  EXPECT_EQ(offsets(style.get()), std::vector<double>({0.5, 0.5, -0.5}));
  style->setName(L"");
  style->setName(ZaString(std::wstring(31, L'a').c_str()));
  EXPECT_ZA_ERROR(style->setName(ZaString(std::wstring(32, L'a').c_str())), eInvalidInput);
  EXPECT_ZA_ERROR(style->setName(L"My Style"), eInvalidInput);
  EXPECT_EQ(style->name(), ZaString(std::wstring(31, L'a').c_str()));
}

// File filers of R2013 and older give linetypes by index (32767 by layer,
// 32766 by block, else the position in the table; an index naming nothing
// reads as Continuous); later files and copy filers by id. The flag bits
// are permuted in DWG and read back as set; bits outside them are dropped.
TEST(ZaDbMlineStyle, DwgFiling) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  db->addZaDbObject(style.get(), db->getMLStyleDictionaryId(false));
  const ZaDbObjectId continuous = db->linetypeIdOf(L"Continuous");
  style->addElement(1.0, ZaCmColor(ZaCmEntityColor::kByLayer), db->linetypeIdOf(L"ByLayer"));
  style->addElement(0.0, ZaCmColor(ZaCmEntityColor::kByBlock), db->linetypeIdOf(L"ByBlock"));
  style->addElement(-1.0, ZaCmColor(ZaCmEntityColor::kByLayer), continuous);
  style->setFlags(ZaDbMlineStyle::kFilled | ZaDbMlineStyle::kStartInnerArcs | ZaDbMlineStyle::kEndRoundCap | 0x8);
  const struct {
    ZaDb::FilerType type;
    ZaDb::DwgVersion version;
  } rows[] = {{ZaDb::kFileFiler, ZaDb::kDHL_1027}, {ZaDb::kFileFiler, ZaDb::kDHL_1032}, {ZaDb::kCopyFiler, ZaDb::kDHL_1015}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version));
    TestController ctrl;
    ctrl.db = db.get();
    ctrl.version = row.version;
    TestDwgFiler out, in;
    out.type = in.type = row.type;
    out.ctrl = in.ctrl = &ctrl;
    style->dwgOutFields(&out);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbMlineStyle> back = ZaDbMlineStyle::createObject();
    db->addZaDbObject(back.get(), db->getMLStyleDictionaryId(false));
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.pos, in.bytes.size());
    EXPECT_EQ(back->flags(), ZaDbMlineStyle::kFilled | ZaDbMlineStyle::kStartInnerArcs | ZaDbMlineStyle::kEndRoundCap);
    EXPECT_EQ(offsets(back.get()), std::vector<double>({1.0, 0.0, -1.0}));
    EXPECT_EQ(linetypeAt(back.get(), 0), db->linetypeIdOf(L"ByLayer"));
    EXPECT_EQ(linetypeAt(back.get(), 1), db->linetypeIdOf(L"ByBlock"));
    EXPECT_EQ(linetypeAt(back.get(), 2), continuous);
  }
  // The index form: the permuted flags word and the three indexes.
  TestController ctrl;
  ctrl.db = db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  style->dwgOutFields(&out);
  TestDwgFiler probe;
  probe.ctrl = &ctrl;
  style->ZaDbObject::dwgOutFields(&probe);
  probe.wrString(L"");
  probe.wrString(L"");
  ASSERT_GT(out.bytes.size(), probe.bytes.size() + 2);
  const std::uint16_t dwgFlags = std::uint16_t(out.bytes[probe.bytes.size()] | out.bytes[probe.bytes.size() + 1] << 8);
  EXPECT_EQ(dwgFlags, 0x2 | 0x40 | 0x200);
}

// Elements gather the colour and linetype read since the one before, are
// kept largest offset first, and an unknown linetype name reads as
// Continuous; bits outside the table survive DXF.
TEST(ZaDbMlineStyle, DxfElementsInAnyOrder) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  TestController ctrl;
  ctrl.db = db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbMlineStyle");
  in.add(2).setString(L"  Dashed");
  in.add(70).setInt16(0x1008);
  in.add(71).setInt16(3);
  in.add(6).setString(L"BYBLOCK");
  in.add(49).setDouble(-0.25);
  in.add(49).setDouble(0.25);
  in.add(62).setInt16(1);
  in.add(6).setString(L"NOSUCH");
  in.add(49).setDouble(0.75);
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  db->addZaDbObject(style.get(), db->getMLStyleDictionaryId(false));
  ASSERT_EQ(style->dxfInFields(&in), eOk);
  EXPECT_EQ(style->name(), ZaString(L"Dashed"));
  EXPECT_EQ(style->flags(), 0x1008);
  EXPECT_EQ(offsets(style.get()), std::vector<double>({0.75, 0.25, -0.25}));
  EXPECT_EQ(linetypeAt(style.get(), 2), db->linetypeIdOf(L"ByBlock"));
  EXPECT_EQ(linetypeAt(style.get(), 1), db->linetypeIdOf(L"Continuous"));
  double offset = 0;
  ZaCmColor color;
  ZaDbObjectId linetype;
  style->getElementAt(1, offset, color, linetype);
  EXPECT_EQ(color.colorIndex(), 1);

  TestDxfFiler out;
  out.ctrl = &ctrl;
  style->dxfOutFields(&out);
  TestDxfFiler again;
  again.ctrl = &ctrl;
  again.items = out.items;
  ZaSmartPtr<ZaDbMlineStyle> back = ZaDbMlineStyle::createObject();
  db->addZaDbObject(back.get(), db->getMLStyleDictionaryId(false));
  ASSERT_EQ(back->dxfInFields(&again), eOk);
  EXPECT_EQ(offsets(back.get()), offsets(style.get()));
  EXPECT_EQ(linetypeAt(back.get(), 2), db->linetypeIdOf(L"ByBlock"));
}

// The required-objects pass puts back an erased "Standard" (reported once,
// fixed once) and points CMLSTYLE at it when it names no style.
TEST(ZaDbMlineStyle, RequiredObjectsRestoreStandard) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaTestKeepErasedObjects(db.get());
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  {
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).openObject(ZaDb::kForWrite).get());
    const ZaDbObjectId standard = dict->remove(L"Standard");
    standard.openObject(ZaDb::kForWrite)->erase();
  }
  ZaAuditInfo check;
  impl->auditDefaultObjects(db.get(), &check, false);
  EXPECT_EQ(check.numErrors(), 1);
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  impl->auditDefaultObjects(db.get(), &fix, true);
  EXPECT_EQ(fix.numFixes(), 1);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).openObject().get());
  const ZaDbObjectId again = dict->getAt(L"Standard");
  EXPECT_TRUE(ZaDbMlineStyle::cast(again.openObject().get()));
  ZaAuditInfo after;
  after.setFixErrors(true);
  impl->auditDefaultObjects(db.get(), &after, true);
  EXPECT_EQ(impl->getCMLSTYLE(), again);
  EXPECT_EQ(after.numErrors(), 0);
}

}  // namespace zatest_ZaDbMlineStyleTest
namespace zatest_ZaDbMlineStyleTest {

// Replacing an element puts it where its offset belongs; indexes outside
// the list throw and change nothing; the reset empties the style.
TEST(ZaDbMlineStyle, ReplaceRemoveAndReset) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  const ZaCmColor byLayer(ZaCmEntityColor::kByLayer);
  for (double o : {0.5, 0.0, -0.5}) style->addElement(o, byLayer, ZaDbObjectId());
  style->setElement(1, 0.7, byLayer, ZaDbObjectId());
  EXPECT_EQ(offsets(style.get()), std::vector<double>({0.7, 0.5, -0.5}));
  for (int bad : {3, -1}) {
    EXPECT_ZA_ERROR(style->setElement(bad, 0.1, byLayer, ZaDbObjectId()), eInvalidIndex);
    EXPECT_ZA_ERROR(style->removeElementAt(bad), eInvalidIndex);
  }
  style->removeElementAt(0);
  EXPECT_EQ(offsets(style.get()), std::vector<double>({0.5, -0.5}));
  style->setEndRoundCap(true);
  style->setShowMiters(true);
  EXPECT_EQ(style->flags(), ZaDbMlineStyle::kEndRoundCap | ZaDbMlineStyle::kShowMiters);
  EXPECT_TRUE(style->endRoundCap());
  EXPECT_FALSE(style->startRoundCap());
  style->setName(L"Named");
  style->setStartAngle(0.3);
  style->initMlineStyle();
  EXPECT_EQ(style->numElements(), 0);
  EXPECT_EQ(style->flags(), 0);
  EXPECT_TRUE(style->name().isEmpty());
  EXPECT_DOUBLE_EQ(style->startAngle(), 1.5707963267948966);
  EXPECT_TRUE(style->fillColor().isByBlock());
}

// A DXF style named "My Style" in a dictionary that holds "My_Style" is
// named "My_Style0", and its entry moves to that name.
TEST(ZaDbMlineStyle, DxfNameIsRepairedAndMadeUnique) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbMlineStyle> taken = ZaDbMlineStyle::createObject();
  taken->setName(L"My_Style");
  db->addZaDbObject(taken.get(), dict->objectId());
  dict->setAt(L"My_Style", taken.get());
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  db->addZaDbObject(style.get(), dict->objectId());
  const ZaDbObjectId id = dict->setAt(L"My Style", style.get());
  dict = ZaSmartPtr<ZaDbDictionary>();
  TestController ctrl;
  ctrl.db = db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbMlineStyle");
  in.add(2).setString(L"My Style");
  ASSERT_EQ(style->dxfInFields(&in), eOk);
  EXPECT_EQ(style->name(), ZaString(L"My_Style0"));
  dict = ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).safeOpenObject(ZaDb::kForRead).get());
  EXPECT_EQ(dict->getAt(L"My_Style0"), id);
  EXPECT_FALSE(dict->has(L"My Style"));
}

// Audit with fixing: cap angles outside 10..170 degrees go back to 90, an
// empty list gets one element by layer, an element linetype that does not
// open becomes BYLAYER; 10 degrees passes.
TEST(ZaDbMlineStyle, AuditRepairsAnglesElementsAndLinetypes) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId byLayer = ZaDbDatabaseImpl::getImpl(db.get())->dbIds().linetypeByLayer;
  struct Row {
    double startDegrees, endDegrees;
    bool noElements, badLinetype;
    int errors;
  };
  const Row rows[] = {
      {90, 90, false, false, 0}, {9.99, 90, false, false, 1}, {10, 170, false, false, 0},
      {90, 170.5, false, false, 1}, {90, 90, true, false, 1}, {90, 90, false, true, 1}, {5, 175, true, false, 3},
  };
  for (const Row& row : rows) {
    ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
    db->addZaDbObject(style.get(), db->getMLStyleDictionaryId(false));
    style->setStartAngle(row.startDegrees * 3.14159265358979323846 / 180.0);
    style->setEndAngle(row.endDegrees * 3.14159265358979323846 / 180.0);
    if (!row.noElements)
      style->addElement(0.5, ZaCmColor(ZaCmEntityColor::kByLayer),
                        row.badLinetype ? ZaDbObjectId() : byLayer);
    ZaAuditInfo info;
    info.setFixErrors(true);
    style->audit(&info);
    EXPECT_EQ(info.numErrors(), row.errors) << row.startDegrees << " " << row.endDegrees;
    EXPECT_EQ(info.numFixes(), row.errors);
    EXPECT_GE(style->startAngle() * 180.0 / 3.14159265358979323846, 10.0 - 1e-9);
    EXPECT_LE(style->endAngle() * 180.0 / 3.14159265358979323846, 170.0 + 1e-9);
    ASSERT_EQ(style->numElements(), 1);
    EXPECT_EQ(linetypeAt(style.get(), 0), byLayer);
  }
}

}  // namespace zatest_ZaDbMlineStyleTest
namespace zatest_ZaDbMlineStyleTest {

// Bound in from a cross-reference, a style takes the name of its entry
// (spaces made '_'); other clones keep their names.
TEST(ZaDbMlineStyle, XrefBindTakesTheEntryName) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  style->setName(L"Walls");
  db->addZaDbObject(style.get(), dict->objectId());
  dict->setAt(L"PLAN$0$Outer Walls", style.get());
  ZaDbIdPair pair(style->objectId(), style->objectId(), true);
  ZaStaticRxObject<ZaDbIdMappingImpl> mapping;
  mapping.setDeepCloneContext(ZaDb::kCloneInsert);
  mapping.setInsertingXrefBlockId(db->modelSpaceId());
  style->appendToOwner(pair, dict.get(), mapping);
  EXPECT_EQ(style->name(), ZaString(L"Walls"));
  mapping.setDeepCloneContext(ZaDb::kCloneXrefBind);
  style->appendToOwner(pair, dict.get(), mapping);
  EXPECT_EQ(style->name(), ZaString(L"PLAN$0$Outer_Walls"));
}

}  // namespace zatest_ZaDbMlineStyleTest
namespace zatest_ZaDbMlineStyleTest {

// The DWG record counts elements in 8 bits: a style of 300 elements files
// its first 255 and the record reads back whole, to its end.
TEST(ZaDbMlineStyle, DwgFilesAtMost255Elements) {
  MlineRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::createObject();
  db->addZaDbObject(style.get(), db->getMLStyleDictionaryId(false));
  for (int i = 0; i < 300; ++i) style->addElement(-i, ZaCmColor(ZaCmEntityColor::kByLayer), ZaDbObjectId());
  TestController ctrl;
  ctrl.db = db.get();
  ctrl.version = ZaDb::kDHL_1032;
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  style->dwgOutFields(&out);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbMlineStyle> back = ZaDbMlineStyle::createObject();
  db->addZaDbObject(back.get(), db->getMLStyleDictionaryId(false));
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(in.pos, in.bytes.size());
  ASSERT_EQ(back->numElements(), 255);
  EXPECT_EQ(offsets(back.get()).back(), -254.0);
}

}  // namespace zatest_ZaDbMlineStyleTest
