// Visual styles saved to older files: the operations and later properties
// kept in the round-trip xrecord and taken back on loading, the mark of
// AC1018 and older files, damaged records, and styles dropped from AC1014
// saves without round trip.
#include <gtest/gtest.h>

#include "runtime/gi/GiVariant.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbVisualStyleRoundTripTest {

namespace Props = ZaGiVisualStyleProperties;
using Op = ZaGiVisualStyleOperations::Operation;

struct RoundTripRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaResBuf> resBuf;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaSmartPtr<ZaDbVisualStyle> addStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::createObject();
  style->setType(ZaGiVisualStyle::kRealistic);
  db->addZaDbObject(style.get(), db->getNamedObjectsDictionaryId());
  return style;
}

ZaSmartPtr<ZaDbXrecord> roundTripOf(const ZaDbObject* object) {
  if (object->extensionDictionary().isNull()) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object->extensionDictionary().openObject().get());
  return dict ? ZaDbXrecord::cast(dict->getAt(L"ACAD_XREC_ROUNDTRIP", ZaDb::kForWrite).get())
              : ZaSmartPtr<ZaDbXrecord>();
}

/// A chain of (102 name, value) entries.
ZaSmartPtr<ZaResBuf> entries(std::initializer_list<std::pair<const wchar_t*, int>> items) {
  ZaSmartPtr<ZaResBuf> head, tail;
  auto add = [&](ZaSmartPtr<ZaResBuf> rb) {
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  };
  for (const auto& [name, value] : items) {
    ZaSmartPtr<ZaResBuf> entry = ZaResBuf::newRb(102), item = ZaResBuf::newRb(70);
    entry->setString(name);
    item->setInt16(std::int16_t(value));
    add(entry);
    add(item);
  }
  return head;
}

}  // namespace zatest_ZaDbVisualStyleRoundTripTest
namespace zatest_ZaDbVisualStyleRoundTripTest {

// Saved to AC1021 and AC1024 and loaded again: the operations (AC1021 only)
// and the values of properties 28 to 57 come back; the record and the
// extension dictionary it leaves empty go.
TEST(ZaDbVisualStyleRoundTrip, OperationsAndLaterPropertiesComeBack) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaTestKeepErasedObjects(db.get());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1021, ZaDb::kDHL_1024}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaDbVisualStyle> style = addStyle(db.get());
    ZaDbVisualStyleImpl* impl = style->styleImpl();
    impl->m_style.setTrait(Props::kFaceOpacity, ZaGiVisualStyleOperations::kDisable);
    const bool fileOrder = !impl->m_style.value(Props::kPost2010Prop28).asBoolean();
    impl->m_style.value(Props::kPost2010Prop28).set(fileOrder);
    impl->m_style.setTrait(Props::kPost2010Prop28, ZaGiVisualStyleOperations::kInherit);
    const double later = impl->m_style.value(Props::kPost2010Prop39).asDouble() + 0.25;
    impl->m_style.value(Props::kPost2010Prop39).set(later);
    const std::int32_t count = impl->m_style.value(Props::kPost2010Prop37).asInt() + 7;
    impl->m_style.value(Props::kPost2010Prop37).set(count);
    impl->decomposeForSave(style.get(), ZaDb::kDwg, version);
    ASSERT_TRUE(roundTripOf(style.get()));
    EXPECT_FALSE(style->xData(L"ACAD"));  // no mark after AC1018

    // What an older file gives back: other values, operations set.
    impl->m_style.value(Props::kPost2010Prop28).set(!fileOrder);
    impl->m_style.value(Props::kPost2010Prop39).set(later - 0.25);
    impl->m_style.value(Props::kPost2010Prop37).set(count - 7);
    impl->m_style.setTrait(Props::kFaceOpacity, ZaGiVisualStyleOperations::kSet);
    impl->m_style.setTrait(Props::kPost2010Prop28, ZaGiVisualStyleOperations::kSet);
    impl->composeForLoad(style.get(), ZaDb::kDwg, version);
    EXPECT_EQ(impl->m_style.operation(Props::kFaceOpacity),
              version == ZaDb::kDHL_1021 ? ZaGiVisualStyleOperations::kDisable : ZaGiVisualStyleOperations::kSet);
    EXPECT_EQ(impl->m_style.value(Props::kPost2010Prop28).asBoolean(), fileOrder);
    EXPECT_EQ(impl->m_style.operation(Props::kPost2010Prop28), ZaGiVisualStyleOperations::kInherit);
    EXPECT_EQ(impl->m_style.value(Props::kPost2010Prop39).asDouble(), later);
    EXPECT_EQ(impl->m_style.value(Props::kPost2010Prop37).asInt(), count);
    EXPECT_TRUE(style->extensionDictionary().isNull());
  }
}

// AC1018 saves mark the style, loading takes the mark out; AC1014 saves
// without round trip drop the style; with it a DWG save keeps it as it is.
TEST(ZaDbVisualStyleRoundTrip, OlderVersions) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaTestKeepErasedObjects(db.get());
  ZaSmartPtr<ZaDbVisualStyle> style = addStyle(db.get());
  ZaDbVisualStyleImpl* impl = style->styleImpl();
  impl->decomposeForSave(style.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  ZaSmartPtr<ZaResBuf> xd = style->xData(L"ACAD");
  ASSERT_TRUE(xd && xd->next());
  EXPECT_EQ(xd->next()->getString(), ZaString(L"AcDbSavedByObjectVersion"));
  // A style that still carries the mark (a DXF load leaves it) gets no
  // second one.
  impl->decomposeForSave(style.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  int marks = 0;
  for (ZaSmartPtr<ZaResBuf> rb = style->xData(L"ACAD"); rb; rb = rb->next())
    marks += rb->restype() == 1000 && rb->getString() == ZaString(L"AcDbSavedByObjectVersion") ? 1 : 0;
  EXPECT_EQ(marks, 1);
  impl->composeForLoad(style.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  xd = style->xData(L"ACAD");
  EXPECT_TRUE(!xd || !xd->next());

  ZaSmartPtr<ZaDbVisualStyle> kept = addStyle(db.get());
  kept->styleImpl()->decomposeForSave(kept.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_FALSE(kept->isErased());
  EXPECT_FALSE(roundTripOf(kept.get()));
  rt.host.setSAVEROUNDTRIP(false);
  ZaSmartPtr<ZaDbVisualStyle> dropped = addStyle(db.get());
  dropped->styleImpl()->decomposeForSave(dropped.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_TRUE(dropped->isErased());
  ZaSmartPtr<ZaDbVisualStyle> plain = addStyle(db.get());
  plain->styleImpl()->decomposeForSave(plain.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_FALSE(roundTripOf(plain.get()));
}

// An operation entry numbered 60 is passed over with its value; a later
// property's operation entry numbered 60, a value entry with a group it
// cannot take, or a name it does not know end the walk: what came before
// stays applied and the record stays.
TEST(ZaDbVisualStyleRoundTrip, DamagedRecords) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const struct {
    ZaSmartPtr<ZaResBuf> chain;
    bool whole;
  } rows[] = {
      {entries({{L"RTVSPropertyOp60", 1}, {L"RTVSPropertyOp4", 2}}), true},
      {entries({{L"RTVSPropertyOp4", 2}, {L"RTVSPost2010PropOp60", 1}, {L"RTVSPropertyOp5", 2}}), false},
      {entries({{L"RTVSPropertyOp4", 2}, {L"RTVSPost2010Prop29", 1}}), false},
      {entries({{L"RTVSPropertyOp4", 2}, {L"RTVSProp4", 1}}), false},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    ZaSmartPtr<ZaDbVisualStyle> style = addStyle(db.get());
    style->createXrecord(L"ACAD_XREC_ROUNDTRIP")->setFromRbChain(rows[i].chain.get());
    ZaDbVisualStyleImpl* impl = style->styleImpl();
    impl->composeForLoad(style.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
    EXPECT_EQ(impl->m_style.operation(Props::kFaceOpacity), ZaGiVisualStyleOperations::kDisable);
    EXPECT_NE(impl->m_style.operation(Props::kFaceSpecular), ZaGiVisualStyleOperations::kDisable);
    EXPECT_EQ(bool(roundTripOf(style.get())), !rows[i].whole);
  }
}

}  // namespace zatest_ZaDbVisualStyleRoundTripTest
