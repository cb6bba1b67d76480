// Multileader styles: the default style of a new drawing, the defaults by
// residence and measurement, the encoded angle and attachment accessors,
// naming, the two DWG record layouts of older files, the DXF colour forms
// and the choice of the current style.
#include <gtest/gtest.h>

#include <numbers>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMLeaderStyleTest {

struct MLeaderRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A controller that also tells the maintenance release.
class MaintController : public TestController {
 public:
  int maint = ZaDb::kMReleaseCurrent;
  ZaDb::DwgVersion getDwgVer(ZaDb::MaintReleaseVer* m) const override {
    if (m) *m = ZaDb::MaintReleaseVer(maint);
    return version;
  }
};

struct Sizes {
  double landingGap, doglegLength, arrowSize, textHeight, alignSpace, breakSize;
};

Sizes sizesOf(const ZaDbMLeaderStyle* s) {
  return {s->landingGap(), s->doglegLength(), s->arrowSize(), s->textHeight(), s->alignSpace(), s->breakSize()};
}

void expectSizes(const Sizes& got, const Sizes& want) {
  EXPECT_DOUBLE_EQ(got.landingGap, want.landingGap);
  EXPECT_DOUBLE_EQ(got.doglegLength, want.doglegLength);
  EXPECT_DOUBLE_EQ(got.arrowSize, want.arrowSize);
  EXPECT_DOUBLE_EQ(got.textHeight, want.textHeight);
  EXPECT_DOUBLE_EQ(got.alignSpace, want.alignSpace);
  EXPECT_DOUBLE_EQ(got.breakSize, want.breakSize);
}

ZaSmartPtr<ZaDbDictionary> styleDictionary(ZaDbDatabase* db, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).openObject(mode).get());
}

}  // namespace zatest_ZaDbMLeaderStyleTest
namespace zatest_ZaDbMLeaderStyleTest {

// "Standard" is made current with the sizes of the drawing's measurement,
// the standard text style, the BYBLOCK linetype, by-block leader and text
// colours and the middle-of-top left attachment.
TEST(ZaDbMLeaderStyle, NewDrawingStandardStyle) {
  MLeaderRuntime rt;
  const struct {
    ZaDb::MeasurementValue measurement;
    Sizes sizes;
  } rows[] = {{ZaDb::kEnglish, {0.09, 0.36, 0.18, 0.18, 0.18, 0.125}},
              {ZaDb::kMetric, {2.0, 8.0, 4.0, 4.0, 4.0, 3.75}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.measurement));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, row.measurement);
    const ZaDbObjectId current = ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE();
    EXPECT_EQ(styleDictionary(db.get())->getAt(L"Standard"), current);
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(current.openObject().get());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getName(), ZaString(L"Standard"));
    EXPECT_EQ(style->description(), ZaString(L"Standard"));
    expectSizes(sizesOf(style.get()), row.sizes);
    EXPECT_EQ(style->leaderLineTypeId(), db->linetypeIdOf(L"ByBlock"));
    EXPECT_FALSE(style->textStyleId().isNull());
    EXPECT_EQ(style->leaderLineColor().colorMethod(), ZaCmEntityColor::kByBlock);
    EXPECT_EQ(style->textColor().colorMethod(), ZaCmEntityColor::kByBlock);
    EXPECT_EQ(style->blockColor().colorMethod(), ZaCmEntityColor::kByBlock);
    EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kLeftLeader), ZaDbMLeaderStyle::kAttachmentMiddleOfTop);
    EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kRightLeader), ZaDbMLeaderStyle::kAttachmentBottomOfTopLine);
  }
}

// A style outside a database keeps the sizes of no measurement, even after
// the database defaults of a metric drawing; the angle constraints are kept
// in steps of pi/12; unknown directions are refused.
TEST(ZaDbMLeaderStyle, DefaultsAnglesAndAttachments) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::createObject();
  expectSizes(sizesOf(style.get()), {0.4, 2.0, 0.18, 0.2, 5.0, 0.125});
  style->setDatabaseDefaults(db.get());
  expectSizes(sizesOf(style.get()), {0.4, 2.0, 0.18, 0.2, 5.0, 0.125});
  EXPECT_ZA_ERROR(ZaDbMLeaderStyle::createObject()->setDatabaseDefaults(), eNoDatabase);

  style->setFirstSegmentAngleConstraint(ZaDbMLeaderStyle::k90);
  EXPECT_DOUBLE_EQ(style->styleImpl()->m_firstSegmentAngleConstraint, std::numbers::pi / 2);
  EXPECT_EQ(style->firstSegmentAngleConstraint(), ZaDbMLeaderStyle::k90);
  style->setSecondSegmentAngleConstraint(ZaDbMLeaderStyle::SegmentAngleType(13));
  EXPECT_EQ(style->secondSegmentAngleConstraint(), ZaDbMLeaderStyle::kAny);

  EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kUnknownLeader), ZaDbMLeaderStyle::kAttachmentCenter);
  EXPECT_ZA_ERROR(style->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentMiddle, ZaDbMLeaderStyle::kUnknownLeader),
                  eInvalidInput);
  EXPECT_ZA_ERROR(style->textAttachmentType(ZaDbMLeaderStyle::LeaderDirectionType(5)), eInvalidInput);
  style->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentMiddle, ZaDbMLeaderStyle::kBottomLeader);
  EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kBottomLeader), ZaDbMLeaderStyle::kAttachmentMiddle);
  EXPECT_TRUE(ZaDbMLeaderStyleImpl::isModifiedForRecompute(style.get()));
  style->styleImpl()->setModified(false);
  EXPECT_FALSE(ZaDbMLeaderStyleImpl::isModifiedForRecompute(style.get()));
}

// Names are the dictionary keys: 254 characters pass, 255 or a comma or a
// bar do not, nor a name another entry has; posting a resident style
// changes nothing.
TEST(ZaDbMLeaderStyle, Names) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  EXPECT_TRUE(ZaDbMLeaderStyleImpl::isValidName(ZaString(std::wstring(254, L'a').c_str())));
  EXPECT_FALSE(ZaDbMLeaderStyleImpl::isValidName(ZaString(std::wstring(255, L'a').c_str())));
  EXPECT_FALSE(ZaDbMLeaderStyleImpl::isValidName(L"a,b"));
  EXPECT_FALSE(ZaDbMLeaderStyleImpl::isValidName(L"a|b"));
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::createObject();
  EXPECT_ZA_ERROR(style->getName(), eOwnerNotSet);
  EXPECT_ZA_ERROR(style->postMLeaderStyleToDb(db.get(), L""), eInvalidInput);
  const ZaDbObjectId id = style->postMLeaderStyleToDb(db.get(), L"Arrows");
  EXPECT_EQ(style->postMLeaderStyleToDb(db.get(), L"Other"), id);
  EXPECT_ZA_ERROR(style->setName(L"Standard"), eInvalidInput);
  EXPECT_ZA_ERROR(style->setName(L""), eInvalidInput);
  style->setName(L"Notes");
  EXPECT_EQ(style->getName(), ZaString(L"Notes"));
  EXPECT_EQ(styleDictionary(db.get())->numEntries(), 2u);
}

// Files up to R2007 hold the text angle type and always-left flag only in
// the newer layout: R2007 past maintenance release 21, the layout marker,
// or R2000 without extended data. The writer always writes it; later
// versions add the attachments (R2010) and the extend flag (R2013).
TEST(ZaDbMLeaderStyle, DwgLayouts) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  db->addRegApp(L"ACAD_MLEADERVER");
  db->addRegApp(L"OTHER");
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::createObject();
  style->postMLeaderStyleToDb(db.get(), L"Filed");
  style->setTextAngleType(ZaDbMLeaderStyle::kAlwaysRightReadingAngle);
  style->setTextAlignAlwaysLeft(true);
  style->setTextAttachmentDirection(ZaDbMLeaderStyle::kAttachmentVertical);
  style->setExtendLeaderToText(true);
  const struct {
    ZaDb::DwgVersion version;
    int maint;
    const wchar_t* xdataApp;
    bool newer, attachments, extend;
  } rows[] = {
      {ZaDb::kDHL_1021, 22, nullptr, true, false, false},   {ZaDb::kDHL_1021, 21, nullptr, false, false, false},
      {ZaDb::kDHL_1021, 21, L"ACAD_MLEADERVER", true, false, false},
      {ZaDb::kDHL_1015, 0, nullptr, true, false, false},    {ZaDb::kDHL_1015, 0, L"OTHER", false, false, false},
      {ZaDb::kDHL_1024, 0, nullptr, true, true, false},     {ZaDb::kDHL_1027, 0, nullptr, true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(int(row.version)) + "/" + std::to_string(row.maint));
    MaintController ctrl;
    ctrl.db = db.get();
    ctrl.version = row.version;
    ctrl.maint = row.maint;
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &ctrl;
    style->dwgOutFields(&out);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbMLeaderStyle> back = ZaDbMLeaderStyle::createObject();
    back->postMLeaderStyleToDb(db.get(), L"Read");
    if (row.xdataApp) {
      ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
      chain->setString(row.xdataApp);
      chain->setNext(ZaResBuf::newRb(1070))->setInt16(2);
      back->setXData(chain.get());
    }
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    // The older layout leaves a 16-bit value and a flag unread.
    EXPECT_EQ(in.pos + (row.newer ? 0 : 3), in.bytes.size());
    if (row.newer) {
      EXPECT_EQ(back->textAngleType(), ZaDbMLeaderStyle::kAlwaysRightReadingAngle);
    }
    EXPECT_EQ(back->textAlignAlwaysLeft(), row.newer);
    EXPECT_EQ(back->textAttachmentDirection() == ZaDbMLeaderStyle::kAttachmentVertical, row.attachments);
    EXPECT_EQ(back->extendLeaderToText(), row.extend);
    EXPECT_TRUE(ZaDbMLeaderStyleImpl::isModifiedForRecompute(back.get()));
    back->erase();
  }
}

// DXF colours keep by layer, by block, by colour, by index, foreground and
// none; by pen and unknown methods read as by layer. A class version other
// than 2 makes the record a proxy.
TEST(ZaDbMLeaderStyle, DxfColoursAndClassVersion) {
  MLeaderRuntime rt;
  const struct {
    std::uint32_t packed;
    ZaCmEntityColor::ColorMethod method;
    int index;
  } rows[] = {{0xC3000001u, ZaCmEntityColor::kByACI, 1},
              {0xC1000000u, ZaCmEntityColor::kByBlock, -1},
              {0xC4000005u, ZaCmEntityColor::kByLayer, -1},
              {0xC9000003u, ZaCmEntityColor::kByLayer, -1},
              {0x12000003u, ZaCmEntityColor::kByLayer, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.packed);
    TestController ctrl;
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.add(100).setString(L"AcDbMLeaderStyle");
    in.add(179).setInt16(2);
    in.add(91).setInt32(std::int32_t(row.packed));
    in.add(999).setString(L"ignored");
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::createObject();
    ASSERT_EQ(style->dxfInFields(&in), eOk);
    EXPECT_EQ(style->leaderLineColor().colorMethod(), row.method);
    if (row.index >= 0) {
      EXPECT_EQ(style->leaderLineColor().colorIndex(), row.index);
    }
  }
  TestController ctrl;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbMLeaderStyle");
  in.add(179).setInt16(3);
  EXPECT_EQ(ZaDbMLeaderStyle::createObject()->dxfInFields(&in), eMakeMeProxy);
}

// An unset current style takes the dictionary's first entry in insertion
// order; an empty dictionary gets "Standard"; another class under the
// current id is refused.
TEST(ZaDbMLeaderStyle, VerifyCurrentStyle) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  {
    ZaSmartPtr<ZaDbDictionary> dict = styleDictionary(db.get(), ZaDb::kForWrite);
    dict->remove(L"Standard");
  }
  ZaSmartPtr<ZaDbMLeaderStyle> b = ZaDbMLeaderStyle::createObject(), a = ZaDbMLeaderStyle::createObject();
  const ZaDbObjectId bId = b->postMLeaderStyleToDb(db.get(), L"B");
  a->postMLeaderStyleToDb(db.get(), L"A");
  impl->setCMLEADERSTYLE(ZaDbObjectId());
  zadbVerifyDefMLeaderStyle(db.get());
  EXPECT_EQ(impl->getCMLEADERSTYLE(), bId);

  impl->setCMLEADERSTYLE(db->getLayerTableId());
  EXPECT_THROW(zadbVerifyDefMLeaderStyle(db.get()), ZaError);

  ZaSmartPtr<ZaDbDatabase> empty = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* emptyImpl = ZaDbDatabaseImpl::getImpl(empty.get());
  styleDictionary(empty.get(), ZaDb::kForWrite)->remove(L"Standard");
  emptyImpl->setCMLEADERSTYLE(ZaDbObjectId());
  zadbVerifyDefMLeaderStyle(empty.get());
  EXPECT_EQ(styleDictionary(empty.get())->getAt(L"Standard"), emptyImpl->getCMLEADERSTYLE());
}

// During an audit an entry of another class under the current id is
// reported once and becomes a default style under the same id and key.
TEST(ZaDbMLeaderStyle, AuditRepairsTheCurrentEntry) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  ZaDbObjectId badId;
  {
    ZaSmartPtr<ZaDbDictionary> dict = styleDictionary(db.get(), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbDictionary> bad(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(bad.get(), dict->objectId());
    dict->setAt(L"Bad", bad.get());
    badId = bad->objectId();
  }
  impl->setCMLEADERSTYLE(badId);
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  zadbVerifyDefMLeaderStyle(db.get(), &audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.numFixes(), 1);
  EXPECT_EQ(impl->getCMLEADERSTYLE(), badId);
  EXPECT_EQ(styleDictionary(db.get())->getAt(L"Bad"), badId);
  ZaSmartPtr<ZaDbMLeaderStyle> repaired = ZaDbMLeaderStyle::cast(badId.safeOpenObject().get());
  ASSERT_TRUE(repaired);
  EXPECT_EQ(repaired->description(), ZaString(L"Standard"));
}

// Colours with an index outside 0..256 and point counts outside 0..5000
// are counted; only fixing repairs them (by layer, 2).
TEST(ZaDbMLeaderStyle, AuditOfColoursAndPointCount) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE();
  const struct {
    std::int32_t points;
    int errors;
  } rows[] = {{0, 1}, {5000, 1}, {5001, 2}, {-1, 2}};
  for (const auto& row : rows) {
    for (bool fix : {false, true}) {
      SCOPED_TRACE(std::to_string(row.points) + (fix ? " fix" : ""));
      {
        ZaSmartPtr<ZaDbMLeaderStyle> s = ZaDbMLeaderStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
        s->styleImpl()->m_maxLeaderSegmentsPoints = row.points;
        // Index 300 as a file may carry it: the raw word without checks.
        TestDwgFiler raw;
        raw.wrInt16(0);
        raw.wrInt32(std::int32_t(0xC3000000u | 300u));
        raw.wrUInt8(0);
        s->styleImpl()->m_textColor.dwgInAsTrueColor(&raw);
      }
      ZaAuditInfo audit;
      audit.setFixErrors(fix);
      ZaSmartPtr<ZaDbMLeaderStyle> s =
          ZaDbMLeaderStyle::cast(id.safeOpenObject(fix ? ZaDb::kForWrite : ZaDb::kForRead).get());
      s->audit(&audit);
      EXPECT_EQ(audit.numErrors(), row.errors);
      EXPECT_EQ(audit.numFixes(), fix ? row.errors : 0);
      EXPECT_EQ(s->styleImpl()->m_textColor.isByLayer(), fix);
      const bool pointsBad = row.errors == 2;
      EXPECT_EQ(s->styleImpl()->m_maxLeaderSegmentsPoints, fix && pointsBad ? 2 : row.points);
    }
  }
}

// Arrowheads and block contents by name: found in the style's drawing,
// unknown names and styles outside a drawing refused.
TEST(ZaDbMLeaderStyle, ContentsByName) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(L"_Tag");
  const ZaDbObjectId blockId =
      ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get())->add(block.get());
  block.release();
  ZaSmartPtr<ZaDbMLeaderStyle> style =
      ZaDbMLeaderStyle::cast(ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE().safeOpenObject(ZaDb::kForWrite).get());
  style->setBlockId(L"_tag");
  EXPECT_EQ(style->blockId(), blockId);
  style->setArrowSymbolId(L"Tag");
  EXPECT_EQ(style->arrowSymbolId(), blockId);
  EXPECT_ZA_ERROR(style->setBlockId(L"Missing"), eInvalidInput);
  EXPECT_ZA_ERROR(style->setArrowSymbolId(L"Missing"), eInvalidInput);
  EXPECT_EQ(style->blockId(), blockId);
  ZaSmartPtr<ZaDbMLeaderStyle> loose = ZaDbMLeaderStyle::createObject();
  EXPECT_ZA_ERROR(loose->setBlockId(L"_Tag"), eNoDatabase);
  EXPECT_ZA_ERROR(loose->setArrowSymbolId(L"Tag"), eNoDatabase);
}

// Older files: the layout marker up to R2007, the round-trip xrecord with
// the 2010 section (its marker alone for default values) before R2010 and
// the 2012 section up to R2010; loading takes the fields back and removes
// marker and xrecord; R12 files drop the style.
TEST(ZaDbMLeaderStyle, OlderVersionConversion) {
  MLeaderRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  const struct {
    const char* name;
    ZaDb::DwgVersion version;
    bool changed;         // attachments and extension off their defaults
    int sections;         // 102 groups of the round-trip xrecord
    bool marker;          // layout marker in extended data
  } rows[] = {
      {"R2004 defaults", ZaDb::kDHL_1800, false, 1, true},
      {"R2004 changed", ZaDb::kDHL_1800, true, 2, true},
      {"R2010 changed", ZaDb::kDHL_1024, true, 1, false},
      {"R2010 defaults", ZaDb::kDHL_1024, false, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
    const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE();
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    if (row.changed) {
      style->setExtendLeaderToText(true);
      style->setTextAttachmentDirection(ZaDbMLeaderStyle::kAttachmentVertical);
      style->styleImpl()->m_textTopAttachmentType = 3;
    }
    style->convertForSave(row.version, ZaDb::kDwg);
    EXPECT_EQ(!style->xData(L"ACAD_MLEADERVER").isNull(), row.marker);
    int sections = 0;
    if (!style->extensionDictionary().isNull()) {
      ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(style->extensionDictionary().openObject().get());
      ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(L"ACAD_XREC_ROUNDTRIP", ZaDb::kForRead).get());
      for (ZaSmartPtr<ZaResBuf> rb = xrec ? xrec->rbChain() : nullptr; rb; rb = rb->next())
        sections += rb->restype() == 102 ? 1 : 0;
    }
    EXPECT_EQ(sections, row.sections);
    // The older record held none of these fields.
    ZaDbMLeaderStyleImpl* s = style->styleImpl();
    s->m_extendLeaderToText = false;
    s->m_textAttachmentDirection = 0;
    s->m_textTopAttachmentType = 9;
    static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
    style->composeForLoad(ZaDb::kDwg, row.version, nullptr);
    EXPECT_EQ(s->m_extendLeaderToText, row.changed);
    EXPECT_EQ(s->m_textAttachmentDirection, row.changed && row.version < ZaDb::kDHL_2400a ? 1 : 0);
    EXPECT_EQ(s->m_textTopAttachmentType, row.changed && row.version < ZaDb::kDHL_2400a ? 3 : 9);
    EXPECT_TRUE(style->xData(L"ACAD_MLEADERVER").isNull());
    EXPECT_TRUE(style->extensionDictionary().isNull());
  }
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE();
  id.safeOpenObject(ZaDb::kForWrite)->convertForSave(ZaDb::kDHL_1009, ZaDb::kDwg);
  EXPECT_TRUE(id.isErased());
}

// Catches R14 saves that erase the style without host services: SAVEROUNDTRIP
// is on by default, so only a host that turns it off drops the style from an
// R14 DWG file.
TEST(ZaDbMLeaderStyle, R14SaveKeepsTheStyleUnlessRoundTripIsOff) {
  MLeaderRuntime rt;
  const struct {
    const char* name;
    bool hosted, roundTrip, erased;
  } rows[] = {{"host on", true, true, false}, {"host off", true, false, true}, {"no host", false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    rt.host.setSAVEROUNDTRIP(row.roundTrip);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
    if (!row.hosted) ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
    const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db.get())->getCMLEADERSTYLE();
    id.safeOpenObject(ZaDb::kForWrite)->convertForSave(ZaDb::kDHL_1014, ZaDb::kDwg);
    EXPECT_EQ(id.isErased(), row.erased);
  }
  rt.host.setSAVEROUNDTRIP(true);
}

}  // namespace zatest_ZaDbMLeaderStyleTest
