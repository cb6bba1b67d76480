// The MText entity: checked setters, the DWG record by version and the DXF
// record with contents in chunks and columns in the embedded object.
#include <gtest/gtest.h>

#include "database/database/ZaDbDatabaseImpl.h"
#include "geometry/surfaces/ZaGePlane.h"

#include "EntCurveTestSupport.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaAuditInfo.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextMeasure.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbMTextTest {
struct MTextFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
};

/// The test filer with the embedded-object start of DXF files: group 101
/// ends the record's groups and opens the embedded object.
class EmbeddingFilerBase : public TestDxfFilerBase {
 public:
  bool atEOF() override { return pos >= items.size() || items[pos]->restype() == 101; }
  bool atEmbeddedObjectStart() override {
    if (pos >= items.size() || items[pos]->restype() != 101) return false;
    ++pos;
    return true;
  }
};
using EmbeddingFiler = ZaStaticRxObject<EmbeddingFilerBase>;

ZaSmartPtr<ZaDbMText> sample() {
  auto m = makeEnt<ZaDbMText>();
  m->setLocation(ZaGePoint3d(1, 2, 3));
  m->setContents(L"{\\H2x;A}\\PB");
  m->setTextHeight(2.5);
  m->setWidth(10);
  m->setHeight(4);
  m->setAttachment(ZaDbMText::kMiddleCenter);
  m->setDirection(ZaGeVector3d(0, 2, 0));
  ZaDbMTextImpl* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()));
  r->background.flags = 1;
  r->background.scaleFactor = 1.25;
  r->columns.type = 2;
  r->columns.width = 3;
  r->columns.gutter = 0.5;
  r->columns.heights.append(4), r->columns.heights.append(5), r->columns.heights.append(6);
  return m;
}
ZaDbMTextImpl* impl(ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

TEST(ZaDbMText, SetterChecks) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  EXPECT_ZA_ERROR(m->setAttachment(ZaDbMText::AttachmentPoint(10)), eInvalidInput);
  EXPECT_ZA_ERROR(m->setFlowDirection(ZaDbMText::kRtoL), eInvalidInput);
  EXPECT_ZA_ERROR(m->setTextHeight(0), eInvalidInput);
  EXPECT_ZA_ERROR(m->setNormal(ZaGeVector3d(0, 0, 0)), eInvalidInput);
  EXPECT_EQ(m->attachment(), ZaDbMText::kTopLeft);
  EXPECT_EQ(m->lineSpacingFactor(), 1.0);
}

// Catches contents stored with their character escapes (the layout and
// the text calls would show them as typed) and a rotation folded into
// [0, 2 pi) for a direction a rounding below the x axis.
TEST(ZaDbMText, ContentsAndRotation) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  EXPECT_EQ(m->setContents(L"25\\U+00B0C"), 4);
  EXPECT_EQ(std::wstring(m->contents().c_str()), L"25\u00B0C");
  const struct {
    ZaGeVector3d direction;
    double rotation;
  } rows[] = {{ZaGeVector3d(1, -1e-12, 0), -1e-12}, {ZaGeVector3d(0, -1, 0), 1.5 * M_PI}, {ZaGeVector3d(0, 1, 0), M_PI / 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rotation);
    m->setDirection(row.direction);
    EXPECT_NEAR(m->rotation(), row.rotation, 1e-15);
  }
  m->setRotation(M_PI / 2);
  EXPECT_TRUE(m->direction().isEqualTo(ZaGeVector3d(0, 1, 0)));
}

// Catches a transformed copy that squashes MText by a non-uniform scale
// (the text cannot take it: it must be exploded first), and a plane off
// the text's own location or axes.
TEST(ZaDbMText, PlaneAndTransformedCopy) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"ab");
  m->setTextHeight(1);
  m->setLocation(ZaGePoint3d(1, 2, 3));
  m->setDirection(ZaGeVector3d(0, 1, 0));
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  ASSERT_EQ(m->getPlane(plane, planarity), eOk);
  EXPECT_EQ(planarity, ZaDb::kPlanar);
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  plane.get(origin, u, v);
  EXPECT_TRUE(origin.isEqualTo(ZaGePoint3d(1, 2, 3)));
  EXPECT_TRUE(u.normal().isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_TRUE(v.normal().isEqualTo(ZaGeVector3d(-1, 0, 0)));

  ZaGeMatrix3d squash;
  squash.setToScaling(ZaGeScale3d(2, 1, 1));
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(m->getTransformedCopy(squash, copy), eExplodeBeforeTransform);
  EXPECT_FALSE(copy);
  ASSERT_EQ(m->getTransformedCopy(ZaGeMatrix3d::scaling(2.0), copy), eOk);
  ZaSmartPtr<ZaDbMText> big = ZaDbMText::cast(copy.get());
  ASSERT_TRUE(big);
  EXPECT_DOUBLE_EQ(big->textHeight(), 2.0);
  EXPECT_TRUE(big->location().isEqualTo(ZaGePoint3d(2, 4, 6)));
  EXPECT_DOUBLE_EQ(m->textHeight(), 1.0);
}

// R2000 carries no reference height, background or columns; R2018 carries
// all, with the dynamic column heights.
TEST(ZaDbMText, DwgByVersion) {
  MTextFixture f;
  auto m = sample();
  struct Row {
    ZaDb::DwgVersion version;
    double height;
    std::uint8_t flags;
    std::int32_t columnType;
    unsigned heights;
  } rows[] = {{ZaDb::kDHL_1015, 0, 0, 0, 0}, {ZaDb::kDHL_1021, 4, 1, 0, 0}, {ZaDb::kDHL_1032, 4, 1, 2, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    auto back = makeEnt<ZaDbMText>();
    streamRoundTrip(m.get(), back.get(), row.version);
    EXPECT_EQ(back->location(), ZaGePoint3d(1, 2, 3));
    EXPECT_EQ(back->contents(), m->contents());
    EXPECT_EQ(back->textHeight(), 2.5);
    EXPECT_EQ(back->width(), 10);
    EXPECT_EQ(back->height(), row.height);
    EXPECT_EQ(back->attachment(), ZaDbMText::kMiddleCenter);
    EXPECT_PT_NEAR(back->direction(), ZaGeVector3d::kYAxis, 1e-12);
    EXPECT_EQ(impl(back.get())->background.flags, row.flags);
    EXPECT_EQ(back->columnType(), row.columnType);
    EXPECT_EQ(impl(back.get())->columns.heights.length(), row.heights);
  }
}

TEST(ZaDbMText, DxfContentsInChunks) {
  MTextFixture f;
  struct Row {
    int length;
    std::vector<int> codes;
  } rows[] = {{249, {1}}, {600, {3, 3, 1}}, {500, {3, 1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.length);
    auto m = makeEnt<ZaDbMText>();
    m->setTextHeight(1);
    m->setContents(ZaString(L'a', row.length));
    TestDxfFiler out;
    ASSERT_EQ(m->dxfOutFields(&out), eOk);
    std::vector<int> codes;
    for (const auto& rb : out.items)
      if (rb->restype() == 1 || rb->restype() == 3) codes.push_back(rb->restype());
    EXPECT_EQ(codes, row.codes);
    rewind(out);
    auto back = makeEnt<ZaDbMText>();
    ASSERT_EQ(back->dxfInFields(&out), eOk);
    EXPECT_EQ(back->contents().getLength(), row.length);
  }
}

TEST(ZaDbMText, DxfRoundTripAndRepairs) {
  MTextFixture f;
  auto m = sample();
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ctrl.db = f.db.get();
  EmbeddingFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(m->dxfOutFields(&out), eOk);
  out.pos = 0;
  auto back = makeEnt<ZaDbMText>();
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->contents(), m->contents());
  EXPECT_EQ(back->height(), 4);
  EXPECT_PT_NEAR(back->direction(), ZaGeVector3d::kYAxis, 1e-12);
  EXPECT_EQ(impl(back.get())->background.scaleFactor, 1.25);
  EXPECT_EQ(back->columnType(), 2);
  EXPECT_EQ(impl(back.get())->columns.heights.length(), 3u);

  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(ZaDbFileLiterals::kMTextClassName);
  in.add(40).setDouble(0);
  in.add(71).setInt16(12);
  in.add(72).setInt16(0);
  in.add(1).setString(L"x");
  auto odd = makeEnt<ZaDbMText>();
  ASSERT_EQ(odd->dxfInFields(&in), eOk);
  EXPECT_EQ(odd->attachment(), ZaDbMText::kTopLeft);
  EXPECT_EQ(odd->flowDirection(), ZaDbMText::kByStyle);
  EXPECT_EQ(odd->textHeight(), ZaDbDatabaseImpl::getImpl(f.db.get())->getTEXTSIZE());

  // Read under an audit, the repair is reported once and counted fixed.
  struct HeightLog : ZaAuditInfo {
    std::vector<std::string> rows;
    void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                    const ZaString& fix) override {
      auto n = [](const ZaString& s) { return std::string(static_cast<const char*>(s)); };
      rows.push_back(n(value) + " | " + n(validation) + " | " + n(fix));
    }
  };
  HeightLog log;
  ctrl.audit = &log;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setTEXTSIZE(2.5);
  in.pos = 0;
  auto audited = makeEnt<ZaDbMText>();
  ASSERT_EQ(audited->dxfInFields(&in), eOk);
  ctrl.audit = nullptr;
  EXPECT_EQ(log.rows, (std::vector<std::string>{"Height (0) | Not >0 | Set to 2.5"}));
  EXPECT_EQ(log.numErrors(), 1);
  EXPECT_EQ(log.numFixes(), 1);
  EXPECT_EQ(audited->textHeight(), 2.5);
}

/// A runtime whose host makes drawings with their standard tables.
struct StyleRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaDbObjectId addStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  rec->setName(name);
  return styles->add(rec.get());
}

/// The string values of group 7 written by `m`.
std::vector<std::wstring> styleGroups(const ZaDbMText* m, TestController& ctrl, bool defaults, TestDxfFiler& out) {
  out.ctrl = &ctrl;
  out.defaults = defaults;
  EXPECT_EQ(m->dxfOutFields(&out), eOk);
  std::vector<std::wstring> names;
  for (const auto& rb : out.items)
    if (rb->restype() == 7) names.push_back(rb->getString().c_str());
  return names;
}

// Catches the style name missing from DXF (the text coming back in
// "Standard"), and "Standard" written where the filer leaves defaults out.
TEST(ZaDbMText, DxfStyleNameRoundTrip) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId mono = addStyle(db.get(), L"Mono");
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
  const ZaDbObjectId standard = styles->getAt(ZaDbFileLiterals::kTextStyleStandard);
  ASSERT_FALSE(standard.isNull());
  TestController ctrl;
  ctrl.db = db.get();
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(L"x");
  m->setTextHeight(1);
  m->setTextStyle(mono);
  TestDxfFiler out;
  EXPECT_EQ(styleGroups(m.get(), ctrl, false, out), std::vector<std::wstring>{L"Mono"});
  rewind(out);
  ZaSmartPtr<ZaDbMText> back(new ZaDbMText, kZaRxObjAttach);
  back->setTextStyle(standard);
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->textStyle(), mono);

  // An unknown name keeps the style, reported as fixed when audited.
  for (bool audited : {false, true}) {
    SCOPED_TRACE(audited);
    ZaAuditInfo audit;
    TestController readCtrl;
    readCtrl.db = db.get();
    readCtrl.audit = audited ? &audit : nullptr;
    TestDxfFiler in;
    in.ctrl = &readCtrl;
    in.add(100).setString(ZaDbFileLiterals::kMTextClassName);
    in.add(40).setDouble(1.0);  // a zero height would be a finding of its own
    in.add(7).setString(L"Nope");
    ZaSmartPtr<ZaDbMText> unknown(new ZaDbMText, kZaRxObjAttach);
    ASSERT_EQ(unknown->dxfInFields(&in), eOk);
    EXPECT_EQ(unknown->textStyle(), audited ? standard : ZaDbObjectId());
    EXPECT_EQ(audit.numErrors(), audited ? 1 : 0);
    EXPECT_EQ(audit.numFixes(), audited ? 1 : 0);
  }

  m->setTextStyle(standard);
  TestDxfFiler plain, full;
  EXPECT_TRUE(styleGroups(m.get(), ctrl, false, plain).empty());
  EXPECT_EQ(styleGroups(m.get(), ctrl, true, full), std::vector<std::wstring>{L"Standard"});
}
// Catches column settings that skip their checks, lose the heights of
// the columns kept, or forget the overall width when the columns go.
TEST(ZaDbMText, ColumnSettings) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setTextHeight(2.5);
  EXPECT_ZA_ERROR(m->setColumnCount(2), eNotApplicable);
  EXPECT_ZA_ERROR(m->setColumnWidth(1), eNotApplicable);
  EXPECT_ZA_ERROR(m->setColumnAutoHeight(true), eNotApplicable);
  m->setStaticColumns(10, 2, 3);
  EXPECT_EQ(m->width(), 34);
  EXPECT_ZA_ERROR(m->setColumnCount(101), eInvalidInput);
  EXPECT_ZA_ERROR(m->setColumnWidth(0), eInvalidInput);
  EXPECT_ZA_ERROR(m->setColumnGutterWidth(-1), eInvalidInput);
  EXPECT_ZA_ERROR(m->getColumnHeight(0), eNotApplicable);
  m->setColumnType(ZaDbMText::kNoColumns);
  EXPECT_EQ(m->width(), 34);

  m->setDynamicColumns(10, 2, true);
  EXPECT_EQ(m->height(), 2.5);
  EXPECT_ZA_ERROR(m->setColumnHeight(0, 1), eNotApplicable);
  m->setColumnAutoHeight(false);
  m->setColumnCount(2);
  ZaDbMTextImpl* r = impl(m.get());
  r->columns.heights[0] = 7, r->columns.heights[1] = 8;
  m->setColumnCount(4);
  ASSERT_EQ(r->columns.heights.length(), 4u);
  EXPECT_EQ(r->columns.heights[1], 8);
  EXPECT_EQ(r->columns.heights[3], 0);
  EXPECT_EQ(m->getColumnHeight(5), 0);
  m->setColumnHeight(5, 3);
  EXPECT_EQ(m->getColumnCount(), 4);
  m->setContents(L"a\\Pb\\Pc");
  m->setColumnHeight(0, 2.5);
  EXPECT_GE(m->getColumnCount(), 1);
  EXPECT_ZA_ERROR(m->setColumnHeight(0, -1), eInvalidInput);
}

// Catches fill, colour and frame flags that disturb each other.
TEST(ZaDbMText, BackgroundSettings) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setBackgroundFill(true);
  EXPECT_EQ(impl(m.get())->background.flags, 0x03);
  EXPECT_EQ(m->getBackgroundFillColor().red(), 200);
  ZaCmColor red;
  red.setRGB(255, 0, 0);
  m->setBackgroundFillColor(red);
  EXPECT_EQ(impl(m.get())->background.flags, 0x01);
  m->setShowBorders(true);
  EXPECT_EQ(impl(m.get())->background.flags, 0x11);
  m->setBackgroundFill(false);
  EXPECT_EQ(impl(m.get())->background.flags, 0x10);
  EXPECT_TRUE(m->showBorders());
  EXPECT_FALSE(m->backgroundFillOn());
}

// Catches text modes that lose the other axis of the attachment, spacing
// setters without their range checks, and plain text that keeps codes.
TEST(ZaDbMText, ModesSpacingAndPlainText) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setAttachment(ZaDbMText::kBottomCenter);
  m->setHorizontalMode(ZaDb::kTextRight);
  EXPECT_EQ(m->attachment(), ZaDbMText::kBottomRight);
  m->setVerticalMode(ZaDb::kTextTop);
  EXPECT_EQ(m->attachment(), ZaDbMText::kTopRight);
  EXPECT_EQ(m->verticalMode(), ZaDb::kTextTop);
  EXPECT_ZA_ERROR(m->setVerticalMode(ZaDb::kTextBase), eNotApplicable);
  EXPECT_ZA_ERROR(m->setHorizontalMode(ZaDb::kTextFit), eNotApplicable);
  EXPECT_ZA_ERROR(m->setLineSpacingFactor(4.01), eInvalidInput);
  EXPECT_ZA_ERROR(m->setLineSpacingStyle(ZaDb::LineSpacingStyle(3)), eInvalidInput);
  m->setLineSpacingFactor(0.25);
  EXPECT_EQ(m->lineSpacingFactor(), 0.25);
  const struct {
    const wchar_t *contents, *text;
  } rows[] = {{L"A\\PB", L"A\r\nB"}, {L"A\tB", L"A\tB"},           {L"\\S1#2;", L"1/2"},
              {L"\\S1^2;", L"1/2"},  {L"\\LUnder\\l line", L"Under line"}, {L"a\\~b", L"a\u00A0b"},
              {L"\\\\~", L"\\~"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaAnsiString(ZaString(row.contents), CP_UNDEFINED).c_str());
    m->setContents(row.contents);
    EXPECT_EQ(std::wstring(m->text().c_str()), std::wstring(row.text));
  }
}
// Catches a new MText left without style or height in a drawing, and a
// set height overwritten by the drawing's.
TEST(ZaDbMText, DatabaseDefaults) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db.get());
  ZaSmartPtr<ZaDbMText> fresh(new ZaDbMText, kZaRxObjAttach), sized(new ZaDbMText, kZaRxObjAttach);
  sized->setTextHeight(5);
  fresh->setDatabaseDefaults(db.get());
  sized->setDatabaseDefaults(db.get());
  EXPECT_FALSE(fresh->textStyle().isNull());
  EXPECT_EQ(fresh->textStyle(), dbImpl->getTEXTSTYLE());
  EXPECT_EQ(fresh->textHeight(), dbImpl->getTEXTSIZE());
  EXPECT_EQ(sized->textHeight(), 5);
}

// Catches a laid-out MText kept in its old shape after its text style
// changed, and a style merely opened and closed again throwing it away. A
// layout run writes the laid-out width; a marker put there shows whether
// the next use laid the text out again.
TEST(ZaDbMText, StyleChangeClearsLayout) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId style = addStyle(db.get(), L"Wide");
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(L"ABCD");
  m->setTextHeight(1);
  m->setTextStyle(style);
  ZaDbMTextImpl* r = impl(m.get());
  auto openStyle = [&] { return ZaDbTextStyleTableRecord::cast(style.openObject(ZaDb::kForWrite).get()); };
  const std::uint32_t count = openStyle()->changeCount();
  constexpr double kMarker = -7.0;
  r->makeFragments(db.get());
  r->renderData.actualWidth = kMarker;
  openStyle();  // opened and closed without a change
  EXPECT_EQ(openStyle()->changeCount(), count);
  r->makeFragments(db.get());
  EXPECT_EQ(r->renderData.actualWidth, kMarker);
  openStyle()->setXScale(2.0);
  EXPECT_EQ(openStyle()->changeCount(), count + 1);
  r->makeFragments(db.get());
  EXPECT_NE(r->renderData.actualWidth, kMarker);
}

// Catches a measuring style kept from before its record changed, one
// without the record's name, and an id of no text style record
// overwriting the caller's style.
TEST(ZaDbMText, MeasuringStyleFollowsItsRecord) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId id = addStyle(db.get(), L"Wide");
  ZaGiTextStyle style;
  style.setXScale(5.0);
  ZaDbTextMeasure::styleFromRecord(id, style);
  EXPECT_EQ(style.styleName(), ZaString(L"Wide"));
  EXPECT_EQ(style.xScale(), 1.0);
  ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForWrite).get())->setXScale(2.0);
  ZaDbTextMeasure::styleFromRecord(id, style);
  EXPECT_EQ(style.xScale(), 2.0);
  ZaGiTextStyle kept;
  kept.setXScale(5.0);
  ZaDbTextMeasure::styleFromRecord(db->getLayerZeroId(), kept);
  ZaDbTextMeasure::styleFromRecord(ZaDbObjectId(), kept);
  EXPECT_EQ(kept.xScale(), 5.0);
}

// Catches an entity modify that stores its groups unchecked like a file
// read: through the setters a negative width becomes 0, a laid-out width is
// not taken, and a zero height raises the setter's error.
TEST(ZaDbMText, EntityModifyGoesThroughSetters) {
  MTextFixture f;
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kBagFiler}) {
    SCOPED_TRACE(int(type));
    const bool bag = type == ZaDb::kBagFiler;
    TestDxfFiler in;
    in.type = type;
    in.add(100).setString(ZaDbFileLiterals::kMTextClassName);
    in.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
    in.add(40).setDouble(2.5);
    in.add(41).setDouble(-5);
    in.add(42).setDouble(7);
    in.add(1).setString(L"ab");
    auto m = makeEnt<ZaDbMText>();
    ASSERT_EQ(m->dxfInFields(&in), eOk);
    EXPECT_EQ(m->location(), ZaGePoint3d(1, 2, 0));
    EXPECT_EQ(m->textHeight(), 2.5);
    EXPECT_EQ(m->width(), bag ? 0.0 : -5.0);
    EXPECT_EQ(impl(m.get())->renderData.actualWidth, bag ? 0.0 : 7.0);
    EXPECT_EQ(m->contents(), ZaString(L"ab"));
  }
  TestDxfFiler zero;
  zero.type = ZaDb::kBagFiler;
  zero.add(100).setString(ZaDbFileLiterals::kMTextClassName);
  zero.add(40).setDouble(0.0);
  auto m = makeEnt<ZaDbMText>();
  EXPECT_ZA_ERROR(m->dxfInFields(&zero), eInvalidInput);
}

// A text in a style that holds a shape file draws in the drawing's standard
// style (its big font here), not in a bare default style.
TEST(ZaDbText, ShapeFileStyleDrawsInTheStandardStyle) {
  StyleRuntime rt;
  ScopedRxClass<ZaDbText> textClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId shapes = addStyle(db.get(), L"Shapes");
  ZaDbTextStyleTableRecord::cast(shapes.openObject(ZaDb::kForWrite).get())->setIsShapeFile(true);
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
  const ZaDbObjectId standard = styles->getAt(ZaDbFileLiterals::kTextStyleStandard);
  ZaDbTextStyleTableRecord::cast(standard.openObject(ZaDb::kForWrite).get())->setBigFontFileName(L"big.shx");
  ZaSmartPtr<ZaDbText> text(new ZaDbText, kZaRxObjAttach);
  text->setTextString(L"A");
  text->setHeight(2.0);
  text->setTextStyle(shapes);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ASSERT_FALSE(space->appendZaDbEntity(text.get()).isNull());
  GiDrawRecorder rec;
  rec.drawTop(text.get());
  ASSERT_EQ(rec.textStyles.size(), 1u) << testing::PrintToString(rec.log);
  EXPECT_FALSE(rec.textStyles[0].isShape());
  EXPECT_EQ(rec.textStyles[0].bigFontFileName(), ZaString(L"big.shx"));
  EXPECT_DOUBLE_EQ(rec.textStyles[0].textSize(), 2.0);
  text = nullptr;
  space = nullptr;
  db = nullptr;
}

// MText in a shape-file style lays out in a text font, not in the shapes:
// no fragment keeps the shape flag.
TEST(ZaDbMText, ShapeFileStyleLaysOutInATextFont) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId shapes = addStyle(db.get(), L"Shapes");
  ZaDbTextStyleTableRecord::cast(shapes.openObject(ZaDb::kForWrite).get())->setIsShapeFile(true);
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(L"AB\\PC");
  m->setTextHeight(1);
  m->setTextStyle(shapes);
  const ZaDbMTextLayoutResult lay = impl(m.get())->layout(db.get());
  ASSERT_FALSE(lay.fragments.empty());
  for (const ZaMTextFragmentData& f : lay.fragments) EXPECT_FALSE(f.style.isShape());
  m = nullptr;
  db = nullptr;
}
// A style turned upside down since the text was placed re-aligns the text
// at its next draw (left/top text then sits above its alignment point),
// even when it is open for read, and leaves it unmodified; a second draw
// does not place it again. Left/baseline text keeps the old counter.
TEST(ZaDbText, StyleChangeReAlignsAtTheNextDraw) {
  StyleRuntime rt;
  ScopedRxClass<ZaDbText> textClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId style = addStyle(db.get(), L"Turned");
  ZaDbObjectId ids[2];
  for (int i = 0; i < 2; ++i) {
    ZaSmartPtr<ZaDbText> text(new ZaDbText, kZaRxObjAttach);
    text->setTextString(L"A");
    text->setHeight(2.0);
    text->setTextStyle(style);
    if (i == 0) text->setVerticalMode(ZaDb::kTextTop);
    text->setAlignmentPoint(ZaGePoint3d(10, 10, 0));
    text->setPosition(ZaGePoint3d(1, 1, 0));
    ids[i] = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get())->appendZaDbEntity(text.get());
  }
  auto readText = [&](int i) { return ZaDbText::cast(ids[i].openObject(ZaDb::kForRead).get()); };
  EXPECT_PT_NEAR(readText(0)->position(), ZaGePoint3d(10, 8, 0), 1e-12);  // placed when it closed
  {
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::cast(style.openObject(ZaDb::kForWrite).get());
    rec->assertWriteEnabled();
    rec->styleImpl()->m_style.setUpsideDown(true);
  }
  ZaSmartPtr<ZaDbText> text = readText(0);
  GiDrawRecorder rec;
  rec.drawTop(text.get());
  EXPECT_PT_NEAR(text->position(), ZaGePoint3d(10, 12, 0), 1e-12);
  EXPECT_FALSE(text->isWriteEnabled());
  EXPECT_FALSE(text->isModified());
  ZaDbTextImpl::getImpl(text.get())->m_position.set(3, 3);  // a second draw leaves it where it is
  rec.drawTop(text.get());
  EXPECT_PT_NEAR(text->position(), ZaGePoint3d(3, 3, 0), 1e-12);
  ZaSmartPtr<ZaDbText> plain = readText(1);
  rec.drawTop(plain.get());
  EXPECT_EQ(ZaDbTextImpl::getImpl(plain.get())->m_styleStamp, 0);
  EXPECT_PT_NEAR(plain->position(), ZaGePoint3d(1, 1, 0), 1e-12);
  text = nullptr;
  plain = nullptr;
  db = nullptr;
}

// Catches an attachment change that leaves the location (the text jumps),
// moves it along world axes instead of the text's own, or moves it the
// wrong way; and a refused attachment that still changes the entity.
TEST(ZaDbMText, AttachmentMovingLocationKeepsTheTextInPlace) {
  MTextFixture f;
  const struct {
    const char* name;
    double rotation;
    ZaDbMText::AttachmentPoint from, to;
    ZaGePoint3d expected;
  } rows[] = {
      {"top left to bottom right", 0.0, ZaDbMText::kTopLeft, ZaDbMText::kBottomRight, {11, -2, 3}},
      {"bottom right to top left", 0.0, ZaDbMText::kBottomRight, ZaDbMText::kTopLeft, {-9, 6, 3}},
      {"middle centre to top centre", 0.0, ZaDbMText::kMiddleCenter, ZaDbMText::kTopCenter, {1, 4, 3}},
      {"turned a quarter", 1.5707963267948966, ZaDbMText::kTopLeft, ZaDbMText::kBottomRight, {5, 12, 3}},
      {"same attachment", 0.0, ZaDbMText::kMiddleRight, ZaDbMText::kMiddleRight, {1, 2, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto m = makeEnt<ZaDbMText>();
    m->setContents(L"A");
    m->setWidth(10);
    m->setHeight(4);
    m->setRotation(row.rotation);
    m->setAttachment(row.from);
    m->setLocation(ZaGePoint3d(1, 2, 3));
    EXPECT_EQ(m->setAttachmentMovingLocation(row.to), eOk);
    EXPECT_EQ(m->attachment(), row.to);
    EXPECT_TRUE(m->location().isEqualTo(row.expected)) << m->location().x << "," << m->location().y;
  }
  auto m = makeEnt<ZaDbMText>();
  m->setLocation(ZaGePoint3d(1, 2, 3));
  for (int bad : {0, 10}) EXPECT_EQ(m->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(bad)), eInvalidInput);
  EXPECT_EQ(m->attachment(), ZaDbMText::kTopLeft);
  EXPECT_TRUE(m->location().isEqualTo(ZaGePoint3d(1, 2, 3)));
}
// Catches a transformation that leaves the box or text height unscaled
// (or scales the defined height, which stays), a mirror that shows the
// text backwards with MIRRTEXT off, or flips the wrong side of the
// attachment, and one that keeps the text readable with MIRRTEXT on.
TEST(ZaDbMText, TransformScalesAndKeepsMirroredTextReadable) {
  MTextFixture f;
  const double quarter = 1.5707963267948966;
  const struct {
    const char* name;
    ZaGeMatrix3d m;
    bool mirrorText;
    ZaGePoint3d location;
    ZaGeVector3d direction, normal;
    double width, textHeight;
    ZaDbMText::AttachmentPoint attachment;
  } rows[] = {
      {"moved", ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0)), false, {6, 2, 0}, {1, 0, 0}, {0, 0, 1}, 10, 2.5,
       ZaDbMText::kTopLeft},
      {"scaled by 2", ZaGeMatrix3d::scaling(2.0), false, {2, 4, 0}, {1, 0, 0}, {0, 0, 1}, 20, 5, ZaDbMText::kTopLeft},
      {"turned a quarter", ZaGeMatrix3d::rotation(quarter, ZaGeVector3d::kZAxis), false, {-2, 1, 0}, {0, 1, 0},
       {0, 0, 1}, 10, 2.5, ZaDbMText::kTopLeft},
      {"mirrored left to right", ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis)), false,
       {-1, 2, 0}, {1, 0, 0}, {0, 0, 1}, 10, 2.5, ZaDbMText::kTopRight},
      {"mirrored upside down", ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis)), false,
       {1, -2, 0}, {1, 0, 0}, {0, 0, 1}, 10, 2.5, ZaDbMText::kBottomLeft},
      {"mirrored, MIRRTEXT on", ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis)), true,
       {-1, 2, 0}, {-1, 0, 0}, {0, 0, -1}, 10, 2.5, ZaDbMText::kTopLeft},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbDatabaseImpl::getImpl(f.db.get())->setMIRRTEXT(row.mirrorText);
    auto made = makeEnt<ZaDbMText>();
    made->setContents(L"A");
    made->setLocation(ZaGePoint3d(1, 2, 0));
    made->setTextHeight(2.5);
    made->setWidth(10);
    made->setHeight(4);
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
    EXPECT_EQ(f.write<ZaDbMText>(id)->transformBy(row.m), eOk);
    ZaSmartPtr<ZaDbMText> m = f.read<ZaDbMText>(id);
    EXPECT_TRUE(m->location().isEqualTo(row.location));
    EXPECT_TRUE(m->direction().isEqualTo(row.direction));
    EXPECT_TRUE(m->normal().isEqualTo(row.normal));
    EXPECT_NEAR(m->width(), row.width, 1e-12);
    EXPECT_NEAR(m->height(), 4.0, 1e-12);
    EXPECT_NEAR(m->textHeight(), row.textHeight, 1e-12);
    EXPECT_EQ(m->attachment(), row.attachment);
  }
}

}  // namespace zatest_ZaDbMTextTest
