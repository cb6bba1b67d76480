// Symbol-table records in DWG streams of every file version from R13 on and
// in the in-memory form: what is read back writes the same bytes again,
// and the text area of linetype records is laid out per version.
#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_symrecdwg {
// Members are built in declaration order and destroyed in reverse, so the host is built after the
// class entries above it and goes before they do. Keep it last when adding a record class.
struct DwgRecRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbLayerTableRecord> layer;
  ScopedRxClass<ZaDbLinetypeTableRecord> linetype;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
  ScopedRxClass<ZaDbRegAppTableRecord> regApp;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewportTableRecord> viewport;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

struct VersionRow {
  const char* name;
  ZaDb::DwgVersion version;
};
// The rows run from oldest to newest. The layout checks further down rely on that order when they
// split the versions with "version <= kDHL_1800". The name goes into the failure trace.
constexpr VersionRow kVersions[] = {
    {"R13", ZaDb::kDHL_1012},   {"R14", ZaDb::kDHL_1014},   {"R2000", ZaDb::kDHL_1015}, {"R2004", ZaDb::kDHL_1800},
    {"R2007", ZaDb::kDHL_1021}, {"R2010", ZaDb::kDHL_1024}, {"R2013", ZaDb::kDHL_1027}, {"R2018", ZaDb::kDHL_1032},
};

/// A database that keeps erased objects and knows the application "ACAD".
class DwgRecTestDb : public ZaDbDatabase {
 public:
  // The record for "ACAD" has to be added here, because regAppIdOf answers from the id stored at
  // this point instead of searching a table.
  DwgRecTestDb() {
    zaTestKeepErasedObjects(this);
    ZaSmartPtr<ZaDbRegAppTableRecord> app = ZaDbRegAppTableRecord::createObject();
    app->setName(ZaDbFileLiterals::kRegAppAcad);
    m_acad = addZaDbObject(app.get());
  }
  // The comparison ignores case, so "acad" finds the same id. Any other application name gets a
  // null id.
  ZaDbObjectId regAppIdOf(const ZaString& name) override {
    return name.iCompare(ZaDbFileLiterals::kRegAppAcad) == 0 ? m_acad : ZaDbObjectId();
  }
  ZaDbObjectId m_acad;
};

// The order of the members matters: the database is built after the runtime classes and destroyed
// before them. The controller keeps a plain pointer to the database, which stays valid because the
// controller is destroyed first.
struct DwgRecFixture {
  DwgRecRuntime rt;
  ZaSmartPtr<DwgRecTestDb> db{new DwgRecTestDb, kZaRxObjAttach};
  TestController ctrl;
  DwgRecFixture() { ctrl.db = db.get(); }

  ZaDbObjectId add(ZaDbObject* object) { return db->addZaDbObject(object); }

  // The filers share the fixture's one controller, so wiring a second filer also changes the
  // version seen by the first. Finish with one filer before wiring another for a different
  // version. A filer must not outlive the fixture, since it points into it.
  void wire(TestDwgFiler& filer, ZaDb::DwgVersion version, ZaDb::FilerType type) {
    ctrl.version = version;
    filer.ctrl = &ctrl;
    filer.type = type;
  }
};

/// Every record kind, filled with values of its own.
struct RecordMaker {
  // The pair of functions serves one round trip: make gives the filled record to write, blank an
  // empty one of the same class to read into. make takes the fixture because some kinds refer to
  // other records, which need ids from the database first.
  const char* kind;
  std::function<ZaSmartPtr<ZaDbSymbolTableRecord>(DwgRecFixture&)> make;
  std::function<ZaSmartPtr<ZaDbSymbolTableRecord>()> blank;
};

// The linetype is added to the database so that the layer holds a real id to file. The layer
// itself is not added; a caller that needs it in the database does that.
ZaSmartPtr<ZaDbSymbolTableRecord> makeLayer(DwgRecFixture& fx) {
  auto layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  layer->setIsFrozen(true);
  layer->setIsLocked(true);
  layer->setIsOff(true);
  ZaCmColor color;
  color.setColorIndex(3);
  layer->setColor(color);
  layer->setLineWeight(ZaDb::LineWeight(50));
  auto ltype = ZaDbLinetypeTableRecord::createObject();
  ltype->setName(L"Dashed");
  layer->setLinetypeObjectId(fx.add(ltype.get()));
  return layer;
}

// The three dashes cover the three forms a dash can take: embedded text, embedded shape and plain.
// The count is set before the dashes so that indexes 0 to 2 exist when setDashAt fills them.
ZaSmartPtr<ZaDbSymbolTableRecord> makeLinetype(DwgRecFixture& fx) {
  auto ltype = ZaDbLinetypeTableRecord::createObject();
  ltype->setName(L"Fence");
  ltype->setComments(L"-- x --");
  ltype->setPatternLength(1.75);
  ltype->setIsScaledToFit(false);
  ltype->setNumDashes(3);
  auto style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Labels");
  ZaGiLinetypeDash text;
  text.length = 0.5;
  text.flags = ZaGiLinetypeDash::kEmbeddedText;
  text.textString = L"GAS";
  text.shapeOffset = ZaGeVector2d(0.1, -0.05);
  text.shapeScale = 0.2;
  text.shapeRotation = 0.3;
  text.styleId = fx.add(style.get());
  // Copying the text dash gives the shape dash the same style id, offset, scale and rotation,
  // which the value test relies on when it compares the two style ids. The text is then cleared
  // and a shape number set, so that the two forms stay distinct.
  ZaGiLinetypeDash shape = text;
  shape.flags = ZaGiLinetypeDash::kEmbeddedShape;
  shape.textString = ZaString();
  shape.shapeNumber = 132;
  ltype->setDashAt(0, text);
  ltype->setDashAt(1, shape);
  ltype->setDashAt(2, ZaGiLinetypeDash{});
  return ltype;
}

// Backward is set while upside down keeps its default, so a reader that swaps the two flags is
// noticed by the value test. Vertical is set as well.
ZaSmartPtr<ZaDbSymbolTableRecord> makeTextStyle(DwgRecFixture&) {
  auto style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Notes");
  style->setFileName(L"romans.shx");
  style->setBigFontFileName(L"bigfont.shx");
  style->setTextSize(2.5);
  style->setXScale(0.8);
  style->setObliquingAngle(0.25);
  style->styleImpl()->m_style.setBackward(true);
  style->setIsVertical(true);
  return style;
}

// The values differ from those of a new record, which has units 0, explodable true and scaling 0.
// A field that is not filed therefore comes back visibly different, and BlockFieldsByVersion
// builds its expectations on that.
ZaSmartPtr<ZaDbSymbolTableRecord> makeBlock(DwgRecFixture&) {
  auto block = ZaDbBlockTableRecord::createObject();
  block->setName(L"Door");
  block->setOrigin(ZaGePoint3d(1, 2, 3));
  block->setComments(L"a door");
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  impl->m_preview = {1, 2, 3, 4, 5};
  impl->m_insertUnits = 4;
  impl->m_explodable = false;
  impl->m_blockScaling = 1;
  impl->setFlagBit(ZaDbBlockTableRecordImpl::kHasAttributes, true);
  // A file gives no reference back (they register again as they load),
  // so only the block of the version table carries one.
  return block;
}

// The axes are a quarter turn about Z: X is (0,1,0) and Y is (-1,0,0), perpendicular and of unit
// length. The base system is a second record, added to the database so that its id can be filed.
ZaSmartPtr<ZaDbSymbolTableRecord> makeUcs(DwgRecFixture& fx) {
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"Roof");
  ucs->setOrigin(ZaGePoint3d(1, 2, 3));
  ucs->setXAxis(ZaGeVector3d(0, 1, 0));
  ucs->setYAxis(ZaGeVector3d(-1, 0, 0));
  ucs->setUcsBaseOrigin(ZaGePoint3d(4, 5, 6), 2);
  ucs->ucsImpl()->m_orthoView = 2;
  ucs->ucsImpl()->m_ucsElevation = 1.5;
  auto base = ZaDbUCSTableRecord::createObject();
  base->setName(L"World2");
  ucs->ucsImpl()->m_baseUcsId = fx.add(base.get());
  return ucs;
}

// The previous record is added to the database for its id. The viewport is switched off so that
// the flag is set explicitly and not left as created.
ZaSmartPtr<ZaDbSymbolTableRecord> makeVx(DwgRecFixture& fx) {
  auto vx = ZaDbVXTableRecord::createObject();
  vx->setName(L"VX1");
  vx->setViewportOn(false);
  auto other = ZaDbVXTableRecord::createObject();
  other->setName(L"VX0");
  vx->setPrevActiveRecordId(fx.add(other.get()));
  return vx;
}

// Public setters fill the plain view values, and the implementation object takes the rest. The
// named UCS is a separate record added for its id, while the view's own UCS origin and
// orthographic view are set beside it.
ZaSmartPtr<ZaDbSymbolTableRecord> makeView(DwgRecFixture& fx) {
  auto view = ZaDbViewTableRecord::createObject();
  view->setName(L"Entrance");
  view->setCenterPoint(ZaGePoint2d(3, 4));
  view->setHeight(20);
  view->setWidth(30);
  view->setTarget(ZaGePoint3d(1, 1, 0));
  view->setViewDirection(ZaGeVector3d(1, -1, 1));
  view->setLensLength(35);
  view->setRenderMode(2);
  view->setIsCameraPlottable(true);
  ZaDbViewTableRecordImpl* impl = view->namedViewImpl();
  impl->m_view.m_viewMode = 0x13;
  impl->m_view.m_brightness = 0.5;
  impl->m_ucsSavedWithViewport = true;
  impl->m_view.m_ucsOrigin = ZaGePoint3d(9, 9, 9);
  impl->m_view.m_orthoView = 4;
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"Porch");
  impl->m_view.m_namedUcsId = fx.add(ucs.get());
  return view;
}

// Serves the kinds that are tested with nothing but a name. The pointer to T converts to the base
// record pointer on return, so the result fits RecordMaker::make.
template <class T>
ZaSmartPtr<ZaDbSymbolTableRecord> makeNamed(const wchar_t* name) {
  auto record = T::createObject();
  record->setName(name);
  return record;
}

// A new kind of record is covered by adding a row here, as the round-trip test walks this list.
// The blank lambdas convert to the base pointer themselves, and the two makeNamed rows are wrapped
// because that helper takes a name where make passes the fixture.
std::vector<RecordMaker> recordMakers() {
  return {
      {"layer", makeLayer, [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbLayerTableRecord::createObject()); }},
      {"linetype", makeLinetype,
       [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbLinetypeTableRecord::createObject()); }},
      {"text style", makeTextStyle,
       [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbTextStyleTableRecord::createObject()); }},
      {"application", [](DwgRecFixture&) { return makeNamed<ZaDbRegAppTableRecord>(L"MYAPP"); },
       [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbRegAppTableRecord::createObject()); }},
      {"viewport", [](DwgRecFixture&) { return makeNamed<ZaDbViewportTableRecord>(L"*Active"); },
       [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbViewportTableRecord::createObject()); }},
      {"ucs", makeUcs, [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbUCSTableRecord::createObject()); }},
      {"view", makeView, [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbViewTableRecord::createObject()); }},
      {"vx", makeVx, [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbVXTableRecord::createObject()); }},
      {"block", makeBlock, [] { return ZaSmartPtr<ZaDbSymbolTableRecord>(ZaDbBlockTableRecord::createObject()); }},
  };
}

// The check is EXPECT and not ASSERT because an ASSERT can only leave a function that returns
// void. After a failed write the bytes produced so far are still returned, so a caller may report
// a second failure.
std::vector<std::uint8_t> writeRecord(DwgRecFixture& fx, const ZaDbSymbolTableRecord* record, ZaDb::DwgVersion version,
                                      ZaDb::FilerType type) {
  TestDwgFiler out;
  fx.wire(out, version, type);
  EXPECT_EQ(record->dwgOutFields(&out), eOk);
  return out.bytes;
}

// Reads from a copy of the bytes, so a caller can use the same stream again. If left is given it
// receives the number of bytes not consumed, but it stays untouched when dwgInFields throws. The
// controller's audit setting, if a test has set one, applies to this read too.
ZaResult readRecord(DwgRecFixture& fx, ZaDbSymbolTableRecord* record, const std::vector<std::uint8_t>& bytes,
                    ZaDb::DwgVersion version, ZaDb::FilerType type, size_t* left = nullptr) {
  TestDwgFiler in;
  fx.wire(in, version, type);
  in.bytes = bytes;
  const ZaResult result = record->dwgInFields(&in);
  if (left) *left = in.bytes.size() - in.pos;
  return result;
}

// A record kind whose reader and writer disagree for some version (a field
// missing, read in another order or by another type) shows as different
// bytes written back or bytes left unread.
TEST(ZaDbSymbolRecordsDwg, EveryRecordKindRoundTripsEveryVersionAndFilerKind) {
  // Nine kinds, eight versions and two filer kinds make 144 round trips in one database. The
  // source record is built once per kind and written afresh for each combination, so writing must
  // not change it.
  DwgRecFixture fx;
  for (const RecordMaker& maker : recordMakers()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = maker.make(fx);
    fx.add(record.get());
    for (const VersionRow& row : kVersions) {
      for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
        SCOPED_TRACE(std::string(maker.kind) + " " + row.name + (type == ZaDb::kFileFiler ? " file" : " copy"));
        const std::vector<std::uint8_t> bytes = writeRecord(fx, record.get(), row.version, type);
        ZaSmartPtr<ZaDbSymbolTableRecord> back = maker.blank();
        // Starts at 1 so that a read which never reports its remainder fails the check for 0
        // below.
        size_t left = 1;
        ASSERT_EQ(readRecord(fx, back.get(), bytes, row.version, type, &left), eOk);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back->getName(), record->getName());
        // The bytes are compared, not the fields, because an older version may drop fields from
        // the stream. Whatever that version does file must survive, so a second write in the same
        // version has to match the first.
        EXPECT_EQ(writeRecord(fx, back.get(), row.version, type), bytes);
      }
    }
  }
}

// Catches linetype and text style fields that a version drops: the values
// themselves come back, not only the same bytes.
TEST(ZaDbSymbolRecordsDwg, LinetypeAndTextStyleValuesSurviveEachVersion) {
  DwgRecFixture fx;
  ZaSmartPtr<ZaDbSymbolTableRecord> ltype = makeLinetype(fx);
  ZaSmartPtr<ZaDbSymbolTableRecord> style = makeTextStyle(fx);
  for (const VersionRow& row : kVersions) {
    SCOPED_TRACE(row.name);
    // A new record for each version, so that a value read in an earlier round cannot hide a field
    // that this version loses.
    auto lt = ZaDbLinetypeTableRecord::createObject();
    ASSERT_EQ(readRecord(fx, lt.get(), writeRecord(fx, ltype.get(), row.version, ZaDb::kFileFiler), row.version,
                         ZaDb::kFileFiler),
              eOk);
    ASSERT_EQ(lt->numDashes(), 3);
    EXPECT_EQ(lt->comments(), ZaString(L"-- x --"));
    EXPECT_DOUBLE_EQ(lt->patternLength(), 1.75);
    EXPECT_FALSE(lt->isScaledToFit());
    EXPECT_EQ(lt->dashAt(0).textString, ZaString(L"GAS"));
    EXPECT_EQ(lt->dashAt(0).shapeNumber, 0);
    // Both dashes were made with one style, so their ids must agree. The next check is needed as
    // well, because two lost ids would both be null and still be equal.
    EXPECT_EQ(lt->dashAt(0).styleId, lt->dashAt(1).styleId);
    EXPECT_NE(lt->dashAt(0).styleId, nullptr);
    EXPECT_EQ(lt->dashAt(1).shapeNumber, 132);
    EXPECT_DOUBLE_EQ(lt->dashAt(1).shapeOffset.y, -0.05);
    EXPECT_DOUBLE_EQ(lt->dashAt(1).shapeRotation, 0.3);

    auto ts = ZaDbTextStyleTableRecord::createObject();
    ASSERT_EQ(readRecord(fx, ts.get(), writeRecord(fx, style.get(), row.version, ZaDb::kFileFiler), row.version,
                         ZaDb::kFileFiler),
              eOk);
    EXPECT_EQ(ts->fileName(), ZaString(L"romans.shx"));
    EXPECT_EQ(ts->bigFontFileName(), ZaString(L"bigfont.shx"));
    EXPECT_DOUBLE_EQ(ts->textSize(), 2.5);
    EXPECT_DOUBLE_EQ(ts->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(ts->obliquingAngle(), 0.25);
    EXPECT_TRUE(ts->styleImpl()->m_style.isBackward());
    EXPECT_FALSE(ts->styleImpl()->m_style.isUpsideDown());
    EXPECT_TRUE(ts->styleImpl()->m_style.isVertical());
  }
}

// Catches a TrueType description lost by the in-memory copy, or one the
// file form does not take from the record's "ACAD" extended data.
TEST(ZaDbSymbolRecordsDwg, TextStyleTrueTypeInCopiesAndExtendedData) {
  DwgRecFixture fx;
  auto style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Arial");
  style->styleImpl()->m_style.setFont(L"Arial", true, false, 0, 34);
  // The flags are taken from the source style, so the copy is compared with whatever setFont
  // packed and not with a fixed number.
  const std::uint32_t flags = style->styleImpl()->m_style.ttfdescriptor().getTtfFlags();
  auto copy = ZaDbTextStyleTableRecord::createObject();
  ASSERT_EQ(readRecord(fx, copy.get(), writeRecord(fx, style.get(), ZaDb::kDHL_CURRENT, ZaDb::kCopyFiler),
                       ZaDb::kDHL_CURRENT, ZaDb::kCopyFiler),
            eOk);
  EXPECT_EQ(copy->styleImpl()->m_style.ttfdescriptor().typeface(), ZaString(L"Arial"));
  EXPECT_EQ(copy->styleImpl()->m_style.ttfdescriptor().getTtfFlags(), flags);

  auto fromFile = ZaDbTextStyleTableRecord::createObject();
  fx.add(fromFile.get());
  // The chain is group 1001 with the application name, 1000 with the typeface and 1071 with the
  // 32-bit flags. setNext hands back the node it was given, which lets the next value be set on
  // it. The data must be on the record before dwgInFields runs, since the font is taken from there
  // during the read.
  ZaSmartPtr<ZaResBuf> xdata = ZaResBuf::newRb(1001);
  xdata->setString(L"ACAD");
  ZaSmartPtr<ZaResBuf> face = xdata->setNext(ZaResBuf::newRb(1000));
  face->setString(L"Arial");
  face->setNext(ZaResBuf::newRb(1071))->setInt32(0x02000022);
  fromFile->setXData(xdata.get());
  ASSERT_EQ(readRecord(fx, fromFile.get(), writeRecord(fx, style.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler),
                       ZaDb::kDHL_1800, ZaDb::kFileFiler),
            eOk);
  EXPECT_EQ(fromFile->styleImpl()->m_style.ttfdescriptor().typeface(), ZaString(L"Arial"));
  // The expected value is the number put into group 1071 above, unchanged. Its low byte 0x22 is
  // 34, the last argument given to setFont for the source style.
  EXPECT_EQ(fromFile->styleImpl()->m_style.ttfdescriptor().getTtfFlags(), 0x02000022u);
}

// Catches block fields filed for versions that lack them, or dropped from
// versions that have them: R14 stops at the path, R2000 and R2004 add
// the references, layout, comments and preview, R2007 the units,
// explodable and scaling.
TEST(ZaDbSymbolRecordsDwg, BlockFieldsByVersion) {
  DwgRecFixture fx;
  ZaSmartPtr<ZaDbSymbolTableRecord> block = makeBlock(fx);
  auto other = ZaDbBlockTableRecord::createObject();
  other->setName(L"Window");
  // makeBlock leaves the list of references empty, so one is added here. Without it the copy
  // filer's expected count of 1 could not be met.
  ZaDbBlockTableRecord::cast(block.get())->blockImpl()->m_references.push_back(fx.add(other.get()));
  // later marks the versions with comments, preview and references, newest those that also have
  // units, explodable and scaling. For R2004 through the copy filer this gives "a door", 5 preview
  // bytes and 1 reference, but units 0, explodable true and scaling 0.
  struct Row {
    ZaDb::DwgVersion version;
    bool later, newest;
  };
  for (const Row& row :
       {Row{ZaDb::kDHL_1014, false, false}, Row{ZaDb::kDHL_1800, true, false}, Row{ZaDb::kDHL_1021, true, true}}) {
    SCOPED_TRACE(int(row.version));
    for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
      auto back = ZaDbBlockTableRecord::createObject();
      ASSERT_EQ(readRecord(fx, back.get(), writeRecord(fx, block.get(), row.version, type), row.version, type), eOk);
      const ZaDbBlockTableRecordImpl* impl = back->blockImpl();
      EXPECT_EQ(back->origin(), ZaGePoint3d(1, 2, 3));
      EXPECT_TRUE(impl->testFlag(ZaDbBlockTableRecordImpl::kHasAttributes));
      EXPECT_EQ(back->comments(), row.later ? ZaString(L"a door") : ZaString());
      EXPECT_EQ(impl->m_preview.size(), row.later ? 5u : 0u);
      // Files leave the references to register themselves again.
      EXPECT_EQ(impl->m_references.size(), row.later && type != ZaDb::kFileFiler ? 1u : 0u);
      EXPECT_EQ(impl->m_insertUnits, row.newest ? 4 : 0);
      // The expectation is turned round because the source says false and a new record says true:
      // where the field is not filed, the default true remains.
      EXPECT_EQ(impl->m_explodable, !row.newest);
      EXPECT_EQ(impl->m_blockScaling, row.newest ? 1 : 0);
    }
  }
}

// Catches a reference listed twice, one a read appended straight to the
// list (as the file readers do) not found, one still found after its
// removal, and a list refilled as a whole answered from the old index.
TEST(ZaDbSymbolRecordsDwg, BlockReferenceListHoldsEachReferenceOnce) {
  DwgRecFixture fx;
  auto block = ZaDbBlockTableRecord::createObject();
  block->setName(L"Door");
  const ZaDbObjectId blockId = fx.add(block.get());
  ZaDbObjectId refs[4];
  for (ZaDbObjectId& id : refs) id = fx.add(ZaDbBlockTableRecord::createObject().get());
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  auto& list = impl->m_references;
  // The second pass adds the same three ids again. addReferenceId still answers true for them, so
  // its result does not tell a new entry from a known one; the list check after the loop does.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ZaDbBlockTableRecordImpl::addReferenceId(impl, refs[i]));
  EXPECT_EQ(list, (std::vector<ZaDbObjectId>{refs[0], refs[1], refs[2]}));
  // Goes past addReferenceId on purpose. holdsReference must find the id all the same, and adding
  // it properly afterwards must leave the list at four entries.
  list.push_back(refs[3]);
  EXPECT_TRUE(impl->holdsReference(refs[3]));
  ZaDbBlockTableRecordImpl::addReferenceId(impl, refs[3]);
  EXPECT_EQ(list.size(), 4u);
  ZaDbBlockTableRecordImpl::removeReferenceId(blockId, refs[1]);
  EXPECT_FALSE(impl->holdsReference(refs[1]));
  EXPECT_TRUE(impl->holdsReference(refs[2]));
  list = {refs[3], refs[2], refs[1]};  // as a read fills it: same length, same last
  // Has to follow a refill of the whole list. Before the refill refs[0] was held and refs[1] was
  // not; now it is the other way round, so an answer from the old index fails both of the next two
  // checks.
  impl->forgetReferenceIndex();
  EXPECT_FALSE(impl->holdsReference(refs[0]));
  EXPECT_TRUE(impl->holdsReference(refs[1]));
  EXPECT_FALSE(impl->holdsReference(ZaDbObjectId()));
}

// Catches a preview size taken from the stream without a check: a huge
// size in a short stream is refused before anything is sized by it.
TEST(ZaDbSymbolRecordsDwg, BlockPreviewSizeCheckedAgainstStream) {
  DwgRecFixture fx;
  auto block = ZaDbBlockTableRecord::createObject();
  block->setName(L"Tiny");
  // R2004 is chosen because the preview is the last thing it files; R2007 goes on with the units,
  // explodable and scaling.
  std::vector<std::uint8_t> bytes = writeRecord(fx, block.get(), ZaDb::kDHL_1800, ZaDb::kCopyFiler);
  // The preview size is the last four bytes of an R2004 record without preview.
  const std::size_t at = bytes.size() - 4;
  // Low byte first, the four bytes make 0x7FFFFFFF, or 2147483647. That is the largest positive
  // 32-bit value, so a test for negative sizes alone would let it through.
  bytes[at] = 0xFF;
  bytes[at + 1] = 0xFF;
  bytes[at + 2] = 0xFF;
  bytes[at + 3] = 0x7F;
  auto back = ZaDbBlockTableRecord::createObject();
  EXPECT_THROW(readRecord(fx, back.get(), bytes, ZaDb::kDHL_1800, ZaDb::kCopyFiler), ZaError);
}

// Catches block DXF groups written for versions that lack them, block
// references taken from DXF (they register themselves), nested references
// or preview chunks lost, and insert units read as record flags.
TEST(ZaDbSymbolRecordsDwg, BlockDxfGroupsByVersionAndRead) {
  DwgRecFixture fx;
  ZaSmartPtr<ZaDbSymbolTableRecord> record = makeBlock(fx);
  ZaDbBlockTableRecordImpl* impl = ZaDbBlockTableRecord::cast(record.get())->blockImpl();
  auto other = ZaDbBlockTableRecord::createObject();
  other->setName(L"Nested");
  const ZaDbObjectId nested = fx.add(other.get());
  impl->m_references.push_back(nested);
  impl->m_nestedXrefs.push_back(nested);
  // 300 bytes are more than one group carries, so the preview has to be split. The expected lists
  // below show it as three 310 groups, and the read must join them again.
  impl->m_preview.assign(300, 7);
  fx.add(record.get());
  struct Row {
    ZaDb::DwgVersion version;
    std::vector<int> codes;
  };
  const Row rows[] = {
      {ZaDb::kDHL_1014, {100, 100, 2}},
      {ZaDb::kDHL_1800, {100, 100, 2, 340, 310, 310, 310, 102, 331, 332, 102}},
      {ZaDb::kDHL_1021, {100, 100, 2, 340, 310, 310, 310, 102, 331, 332, 102, 70, 280, 281}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    fx.ctrl.version = row.version;
    TestDxfFiler out;
    out.ctrl = &fx.ctrl;
    ASSERT_EQ(static_cast<ZaDbBlockTableRecord*>(record.get())->dxfOutFields(&out), eOk);
    std::vector<int> codes = out.codes();
    // Drops what comes before the first subclass marker, so the comparison starts at the first
    // 100. If no 100 was written, the whole list is erased and the comparison fails.
    codes.erase(codes.begin(), std::find(codes.begin(), codes.end(), 100));
    EXPECT_EQ(codes, row.codes);
    // R2007 has all the groups of the earlier rows and three more, so reading back that one
    // version covers them all.
    if (row.version != ZaDb::kDHL_1021) continue;
    TestDxfFiler in;
    in.ctrl = &fx.ctrl;
    in.items = out.items;
    auto back = ZaDbBlockTableRecord::createObject();
    fx.add(back.get());
    ASSERT_EQ(back->dxfInFields(&in), eOk);
    EXPECT_EQ(back->getName(), ZaString(L"Door"));
    // The insert units travel in group 70 with the value 4. If that group were taken for the
    // record flags, this would give 4 and the units would stay 0.
    EXPECT_EQ(back->flags(), 0);
    EXPECT_EQ(back->blockImpl()->m_insertUnits, 4);
    EXPECT_FALSE(back->blockImpl()->m_explodable);
    EXPECT_EQ(back->blockImpl()->m_preview, impl->m_preview);
    EXPECT_TRUE(back->blockImpl()->m_references.empty());
    EXPECT_EQ(back->blockImpl()->m_nestedXrefs, std::vector<ZaDbObjectId>{nested});
  }
}

/// The text area of a linetype written by `version`: what follows the
/// last dash.
std::vector<std::uint8_t> textAreaOf(DwgRecFixture& fx, const ZaDbLinetypeTableRecord* ltype,
                                     ZaDb::DwgVersion version) {
  // Builds a twin with the same name, comments, pattern length and dash count but default dashes.
  // Its stream is as long as the part before the text area, so that length is where the area
  // begins. For two dashes in R2007 the full stream is longer by 512 bytes, and those are
  // returned.
  auto noText = ZaDbLinetypeTableRecord::createObject();
  noText->setName(ltype->getName());
  noText->setComments(ltype->comments());
  noText->setPatternLength(ltype->patternLength());
  noText->setNumDashes(ltype->numDashes());
  const std::vector<std::uint8_t> all = writeRecord(fx, ltype, version, ZaDb::kFileFiler);
  std::vector<std::uint8_t> dashesOnly = writeRecord(fx, noText.get(), version, ZaDb::kFileFiler);
  // Up to R2004 the twin carries an area of 256 bytes too, although it has no text. It must be cut
  // off, or the twin's length would point at the end of the stream and the result would be empty.
  if (version <= ZaDb::kDHL_1800) dashesOnly.resize(dashesOnly.size() - 256);
  return std::vector<std::uint8_t>(all.begin() + std::ptrdiff_t(dashesOnly.size()), all.end());
}

// The dashes get no style, so their style id stays null. The test of the dependent linetype needs
// exactly that; give a dash a style there and the repair is no longer reached.
ZaSmartPtr<ZaDbLinetypeTableRecord> textDashes(std::initializer_list<const wchar_t*> texts) {
  auto ltype = ZaDbLinetypeTableRecord::createObject();
  ltype->setName(L"Texts");
  ltype->setNumDashes(int(texts.size()));
  int i = 0;
  for (const wchar_t* text : texts) {
    ZaGiLinetypeDash dash;
    dash.flags = ZaGiLinetypeDash::kEmbeddedText;
    dash.textString = text;
    ltype->setDashAt(i++, dash);
  }
  return ltype;
}

// Catches a text area of the wrong size or unit, strings not packed one
// after the other, and offsets counted in the wrong unit.
TEST(ZaDbSymbolRecordsDwg, LinetypeTextAreaLayoutPerVersion) {
  DwgRecFixture fx;
  auto ltype = textDashes({L"A", L"BC"});
  const std::vector<std::uint8_t> narrow = textAreaOf(fx, ltype.get(), ZaDb::kDHL_1800);
  ASSERT_EQ(narrow.size(), 256u);
  EXPECT_EQ(std::vector<std::uint8_t>(narrow.begin(), narrow.begin() + 6),
            (std::vector<std::uint8_t>{'A', 0, 'B', 'C', 0, 0}));
  // The area holds 256 characters in both forms: 256 bytes up to R2004 and 512 bytes of two-byte
  // units from R2007 on. "A" with its terminator takes 2 bytes in the first and 4 in the second.
  const std::vector<std::uint8_t> wide = textAreaOf(fx, ltype.get(), ZaDb::kDHL_1021);
  ASSERT_EQ(wide.size(), 512u);
  EXPECT_EQ(std::vector<std::uint8_t>(wide.begin(), wide.begin() + 12),
            (std::vector<std::uint8_t>{'A', 0, 0, 0, 'B', 0, 'C', 0, 0, 0, 0, 0}));

  // The second dash's offset field (bytes 8..9 of its fixed fields) is 2
  // in both forms: two bytes, or two units.
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1021}) {
    SCOPED_TRACE(int(version));
    auto one = textDashes({L"A"});
    const size_t dashSize = 52;
    const std::vector<std::uint8_t> bytes = writeRecord(fx, ltype.get(), version, ZaDb::kFileFiler);
    const size_t areaSize = version <= ZaDb::kDHL_1800 ? 256 : 512;
    // The area comes last and the dashes directly before it, so counting back from the end finds
    // the second dash without knowing the length of the header. The first text takes "A" and a
    // terminator, hence the offset 2 checked below.
    const size_t secondDash = bytes.size() - areaSize - dashSize;
    EXPECT_EQ(bytes[secondDash + 8], 2);
    EXPECT_EQ(bytes[secondDash + 9], 0);
  }

  // R2007 and later write no area without text; R2004 always one.
  auto plain = ZaDbLinetypeTableRecord::createObject();
  plain->setName(L"Plain");
  plain->setNumDashes(2);
  // This record has no dashes at all, whatever its name suggests. It measures the stream without
  // them, so the difference to the other record is two dashes of 52 bytes, 104 in total.
  auto dashesOnly = ZaDbLinetypeTableRecord::createObject();
  dashesOnly->setName(L"Plain");
  EXPECT_EQ(writeRecord(fx, plain.get(), ZaDb::kDHL_1021, ZaDb::kFileFiler).size(),
            writeRecord(fx, dashesOnly.get(), ZaDb::kDHL_1021, ZaDb::kFileFiler).size() + 2 * 52);
  // Both records carry the 256-byte area here, so it cancels out and the difference is again 104.
  // An area written just for records with dashes would make it 360.
  EXPECT_EQ(writeRecord(fx, plain.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler).size(),
            writeRecord(fx, dashesOnly.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler).size() + 2 * 52);
}

// Catches an area overrun: strings that do not fit are dropped on writing,
// offsets pointing outside the area read as empty text, and a stream cut
// short is an error, not a read past its end.
TEST(ZaDbSymbolRecordsDwg, LinetypeTextAreaBoundsAndTruncation) {
  DwgRecFixture fx;
  // With its terminator the text takes 201 of the 256 characters. A second one would need 402, so
  // it does not fit in either form, and the same length serves both versions.
  const ZaString longText(L'x', 200);
  auto ltype = textDashes({longText.c_str(), longText.c_str()});
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> bytes = writeRecord(fx, ltype.get(), version, ZaDb::kFileFiler);
    auto back = ZaDbLinetypeTableRecord::createObject();
    ASSERT_EQ(readRecord(fx, back.get(), bytes, version, ZaDb::kFileFiler), eOk);
    EXPECT_EQ(back->dashAt(0).textString, longText);
    EXPECT_EQ(back->dashAt(1).textString, ZaString());  // did not fit: offset at the area's free end

    // Offsets far outside the area.
    const size_t areaSize = version <= ZaDb::kDHL_1800 ? 256 : 512;
    // Two dashes of 52 bytes stand before the area, so the first begins 104 bytes ahead of it.
    // Bytes 8 and 9 are then set to 0x7FFF, an offset of 32767.
    const size_t firstDash = bytes.size() - areaSize - 2 * 52;
    bytes[firstDash + 8] = 0xFF;
    bytes[firstDash + 9] = 0x7F;
    // Reads into the record that already holds the long text, so the bad offset must actively
    // clear the old string and not just skip the field.
    ASSERT_EQ(readRecord(fx, back.get(), bytes, version, ZaDb::kFileFiler), eOk);
    EXPECT_EQ(back->dashAt(0).textString, ZaString());

    // Takes the last 10 bytes away from the area, leaving the dashes whole, so it is the read of
    // the area that runs short.
    bytes.resize(bytes.size() - 10);
    EXPECT_THROW(readRecord(fx, back.get(), bytes, version, ZaDb::kFileFiler), ZaError);
  }
}

// Catches an xref-dependent linetype whose text dash has no style kept
// as it is: a fixing audit renames and empties it, otherwise it is erased.
TEST(ZaDbSymbolRecordsDwg, DependentLinetypeWithStylelessTextDash) {
  DwgRecFixture fx;
  auto source = textDashes({L"T"});
  auto xref = ZaDbBlockTableRecord::createObject();
  xref->setName(L"Site");
  // Makes the linetype dependent on the block "Site". textDashes supplies the other half of the
  // condition, a text dash with a null style id.
  source->setXrefBlockId(fx.add(xref.get()));
  const std::vector<std::uint8_t> bytes = writeRecord(fx, source.get(), ZaDb::kDHL_1032, ZaDb::kFileFiler);

  ZaAuditInfo audit;
  audit.setFixErrors(true);
  fx.ctrl.audit = &audit;
  auto fixed = ZaDbLinetypeTableRecord::createObject();
  // The record needs an id before the read, because the new name is generated from it and compared
  // with zaDbGenerateName below.
  const ZaDbObjectId fixedId = fx.add(fixed.get());
  ASSERT_EQ(readRecord(fx, fixed.get(), bytes, ZaDb::kDHL_1032, ZaDb::kFileFiler), eOk);
  EXPECT_EQ(fixed->numDashes(), 0);
  EXPECT_EQ(fixed->getName(), zaDbGenerateName(fixedId, fx.db->appServices()));
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.numFixes(), 1);

  // Ends the audited half: the same bytes are now read without an audit, which must give the
  // erased result. It also takes the pointer to the local audit object out of the controller.
  fx.ctrl.audit = nullptr;
  auto dropped = ZaDbLinetypeTableRecord::createObject();
  fx.add(dropped.get());
  EXPECT_EQ(readRecord(fx, dropped.get(), bytes, ZaDb::kDHL_1032, ZaDb::kFileFiler), eWasErased);
  EXPECT_TRUE(dropped->isErased());
}

// A layer read from a file with a by-block colour gets index 7, and one
// without linetype the drawing's ByLayer.
TEST(ZaDbSymbolRecordsDwg, LayerColourAndLinetypeRepairedOnRead) {
  DwgRecFixture fx;
  auto byLayer = ZaDbLinetypeTableRecord::createObject();
  byLayer->setName(L"ByLayer");
  // The repair looks up the drawing's ByLayer id, so it must be registered before the read. The
  // source layer is given no linetype and thus files a null id.
  ZaDbDatabaseImpl::getImpl(fx.db.get())->dbIds().linetypeByLayer = fx.add(byLayer.get());
  auto source = ZaDbLayerTableRecord::createObject();
  source->setName(L"Odd");
  // The colour method is set directly in the implementation object, so the source holds and files
  // the by-block colour that the read has to replace.
  source->layerImpl()->m_color.setColorMethod(ZaCmEntityColor::kByBlock);
  const std::vector<std::uint8_t> bytes = writeRecord(fx, source.get(), ZaDb::kDHL_1032, ZaDb::kFileFiler);
  auto back = ZaDbLayerTableRecord::createObject();
  fx.add(back.get());
  ASSERT_EQ(readRecord(fx, back.get(), bytes, ZaDb::kDHL_1032, ZaDb::kFileFiler), eOk);
  EXPECT_EQ(back->color().colorMethod(), ZaCmEntityColor::kByACI);
  EXPECT_EQ(back->colorIndex(), 7);
  EXPECT_EQ(back->layerImpl()->m_linetypeId, byLayer->objectId());
}
}  // namespace zatest_symrecdwg
namespace zatest_symrecdwg {

// Catches the states, the plot flag or the lineweight index packed into the
// wrong bits of the layer's flags word, on either side.
TEST(ZaDbSymbolRecordsDwg, LayerFlagsWordPacksStatesAndLineweight) {
  DwgRecFixture fx;
  auto layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  layer->setIsFrozen(true);
  layer->setIsOff(true);
  layer->setLineWeight(ZaDb::LineWeight(40));
  // Holds the part written by the base class alone, through the qualified call below. Its length
  // is the offset of the flags word in the full stream, so version and filer type must match those
  // of the full write.
  TestDwgFiler base;
  fx.wire(base, ZaDb::kDHL_1032, ZaDb::kFileFiler);
  ASSERT_EQ(layer->ZaDbSymbolTableRecord::dwgOutFields(&base), eOk);
  const std::vector<std::uint8_t> bytes = writeRecord(fx, layer.get(), ZaDb::kDHL_1032, ZaDb::kFileFiler);
  // Makes sure that two bytes follow the base part before memcpy reads them; the ASSERT stops the
  // test otherwise.
  ASSERT_GE(bytes.size(), base.bytes.size() + 2);
  std::int16_t word = 0;
  std::memcpy(&word, bytes.data() + base.bytes.size(), sizeof word);
  // The word is 1 for frozen, 2 for off, 0x10 for plottable and the lineweight index shifted left
  // by 5. Weight 40 has index 10 in the standard list, so 10 * 32 = 320 and 1 + 2 + 16 + 320 =
  // 339, which is 0x0153. The bits for locked and VPDFLT stay clear.
  EXPECT_EQ(word, 0x0153);
  auto back = ZaDbLayerTableRecord::createObject();
  fx.add(back.get());
  ASSERT_EQ(readRecord(fx, back.get(), bytes, ZaDb::kDHL_1032, ZaDb::kFileFiler), eOk);
  EXPECT_TRUE(back->isFrozen());
  EXPECT_TRUE(back->isOff());
  EXPECT_TRUE(back->isPlottable());
  EXPECT_FALSE(back->isLocked());
  EXPECT_FALSE(back->VPDFLT());
  EXPECT_EQ(back->lineWeight(), ZaDb::LineWeight(40));
  // Compares the fields that dwgFields visits, so a field outside the flags word that was lost or
  // shifted by the read is caught as well.
  EXPECT_TRUE(zaDbFieldDifferences(*layer, *back, [](auto& r, auto& v) { ZaDbLayerTableRecord::dwgFields(r, v); })
                  .empty());
}

}  // namespace zatest_symrecdwg
