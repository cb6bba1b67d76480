// Text and MText showing their "TEXT" field in a drawing: the evaluated
// text drawn, and the boxes in the field indicator colour behind the field
// values, as golden draw logs (a font that advances half a height per
// character, 1 above and 0.2 below the base line); and the MText's explode
// into geometry, whose background mask becomes a wipeout.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/HalfAdvanceFont.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "entities/text/ZaDbAttribute.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "entities/curves/ZaDbTrace.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/base/ThreadsCounter.h"
#include "database/root/ZaMutexPool.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"

namespace zatest_ZaDbFieldDrawTest {
std::string ascii(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

struct FieldDrawFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId style;
  HalfAdvanceFont* font = nullptr;
  FieldDrawFixture() {
    zadbInitFieldEngine();
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
    style = halfAdvanceStyle(db.get(), &font);
  }
  ~FieldDrawFixture() { zadbUninitFieldEngine(); }
  template <class T>
  ZaSmartPtr<T> add() {
    ZaSmartPtr<T> e(new T, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ms->appendZaDbEntity(e.get());
    return e;
  }
};

/// The geometry lines with the colour the traits had for each.
std::vector<std::string> drawLog(const ZaGiDrawable* d, ZaGiRegenType type = kZaGiStandardDisplay) {
  GiDrawRecorder rec;
  rec.regenType = type;
  rec.drawTop(d);
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) {
    std::string shown = line.substr(0, line.find(" {"));
    if (line.find("c=rgb(192,192,192)") != std::string::npos) shown += " grey";
    out.push_back(shown);
  }
  return out;
}

using Log = std::vector<std::string>;

// Catches a text that draws its stored text without the boxes behind the
// field's value, or boxes that miss the value: "A " is 1 wide, "----" 2;
// a shape font's box spans the ink of "Ay/", a TrueType font's its cell.
TEST(ZaDbFieldDraw, TextBoxesBehindFieldValues) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbText> t = f.add<ZaDbText>();
  t->setTextStyle(f.style);
  t->setHeight(1);
  t->setTextString(L"A %<\\AcVar Date>% B");
  ASSERT_TRUE(t->hasFields());
  EXPECT_EQ(drawLog(t.get()), (Log{"polygon (1,0,0) (1,1,0) (3,1,0) (3,0,0) grey", "text (0,0,0) \"A ---- B\""}));
  f.font->trueType = true;
  EXPECT_EQ(drawLog(t.get())[0], "polygon (1,-0.2,0) (1,1,0) (3,1,0) (3,-0.2,0) grey");
  // Not in the extents pass, nor with FIELDDISPLAY off.
  EXPECT_EQ(drawLog(t.get(), kZaGiForExtents), (Log{"text (0,0,0) \"A ---- B\""}));
  f.host.setFIELDDISPLAY(0);
  EXPECT_EQ(drawLog(t.get()), (Log{"text (0,0,0) \"A ---- B\""}));
}

// Catches boxes that ignore the text's rotation or its backward flag: a
// backward text's box lies left of the insertion point.
TEST(ZaDbFieldDraw, TextBoxesFollowTheTextFrame) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbText> t = f.add<ZaDbText>();
  t->setTextStyle(f.style);
  t->setHeight(1);
  t->setTextString(L"%<\\AcVar Date>%");
  t->setRotation(1.5707963267948966);
  EXPECT_EQ(drawLog(t.get())[0], "polygon (0,0,0) (-1,0,0) (-1,2,0) (0,2,0) grey");
  t->setRotation(0);
  t->mirrorInX(true);
  EXPECT_EQ(drawLog(t.get())[0], "polygon (0,0,0) (0,1,0) (-2,1,0) (-2,0,0) grey");
}

// Catches an MText that lays out its stored contents instead of its
// field's code, or that draws no box behind the field's fragment.
TEST(ZaDbFieldDraw, MTextFromItsFieldWithBoxes) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  m->setTextStyle(f.style);
  m->setTextHeight(1);
  m->setContents(L"A %<\\AcVar Date>% B");
  ASSERT_TRUE(m->hasFields());
  EXPECT_EQ(ascii(m->contents()), "A ---- B");
  EXPECT_EQ(drawLog(m.get()), (Log{"text (0,-1,0) \"A \"", "polygon (1,-1,0) (1,0,0) (3,0,0) (3,-1,0) grey",
                                   "text (1,-1,0) \"----\"", "text (3,-1,0) \" B\""}));
  f.host.setFIELDDISPLAY(0);
  m->setLocation(ZaGePoint3d(1, 0, 0));  // a fresh layout
  EXPECT_EQ(drawLog(m.get()), (Log{"text (1,-1,0) \"A \"", "text (2,-1,0) \"----\"", "text (4,-1,0) \" B\""}));
  // Contents without codes take the field away; the text is drawn as stored.
  m->setContents(L"plain");
  EXPECT_FALSE(m->hasFields());
  EXPECT_EQ(drawLog(m.get()), (Log{"text (1,-1,0) \"plain\""}));
}

// Catches a field that turns back into contents with its codes or keeps
// the field.
TEST(ZaDbFieldDraw, MTextFieldToText) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  m->setContents(L"x %<\\AcVar Date>%");
  EXPECT_EQ(ascii(m->getTextWithFieldCodes()), "x %<\\AcVar Date>%");
  m->convertFieldToText();
  EXPECT_FALSE(m->hasFields());
  EXPECT_EQ(ascii(m->contents()), "x ----");
  EXPECT_THROW(m->setField(L"TEXT", nullptr), ZaError);
}

// Catches a mask in the drawing's background colour that explodes into a
// solid (or not at all) instead of a wipeout over the mask's rectangle, a
// coloured mask that becomes a wipeout, and field boxes that explode.
TEST(ZaDbMTextExplode, GeometryMaskBecomesAWipeout) {
  FieldDrawFixture f;
  ScopedRxClass<ZaDbRasterImage> image;
  ScopedRxClass<ZaDbWipeout> wipeoutClass;
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  m->setTextStyle(f.style);
  m->setTextHeight(1);
  m->setContents(L"a%<\\AcVar Date>%");
  m->setBackgroundFill(true);
  m->setUseBackgroundColor(true);
  struct Row {
    const char* name;
    bool useBackground;
    const char* maskClass;
  } rows[] = {{"background colour", true, "ZaDbWipeout"}, {"own colour", false, "ZaDbSolid"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m->setUseBackgroundColor(row.useBackground);
    if (!row.useBackground) {
      ZaCmColor red;
      red.setColorIndex(1);
      m->setBackgroundFillColor(red);
    }
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(m->explodeGeometry(pieces), eOk);
    std::vector<std::string> kinds;
    for (unsigned i = 0; i < pieces.length(); ++i)
      kinds.push_back(ZaDbWipeout::cast(pieces[i].get()) ? "ZaDbWipeout"
                      : ZaDbSolid::cast(pieces[i].get()) ? "ZaDbSolid"
                      : ZaDbText::cast(pieces[i].get())  ? "ZaDbText"
                                                          : "other");
    EXPECT_EQ(kinds, (std::vector<std::string>{row.maskClass, "ZaDbText", "ZaDbText"}));
    ZaDbWipeout* w = ZaDbWipeout::cast(pieces[0].get());
    if (!w) continue;
    // The mask's rectangle: the text ("a----", 2.5 wide, 1 high) grown by
    // half a height each way.
    ZaGeExtents3d ext;
    ASSERT_EQ(w->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.minPoint().x, -0.5, 1e-9);
    EXPECT_NEAR(ext.minPoint().y, -1.5, 1e-9);
    EXPECT_NEAR(ext.maxPoint().x, 3.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().y, 0.5, 1e-9);
    EXPECT_TRUE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayClipped));
    EXPECT_FALSE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayTransparent));
  }
}

// Catches a text or MText whose stored text goes stale: closed after a
// change of its graphics, it takes its field's evaluated text again.
TEST(ZaDbFieldDraw, ClosingRefreshesTheTextFromItsField) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbText> t = f.add<ZaDbText>();
  t->setTextString(L"A %<\\AcVar Date>%");
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  m->setContents(L"B %<\\AcVar Date>%");
  const ZaDbObjectId textId = t->objectId(), mtextId = m->objectId();
  t = nullptr, m = nullptr;
  t = ZaDbText::cast(textId.openObject(ZaDb::kForWrite).get());
  ZaDbTextImpl::getImpl(t.get())->m_text = L"stale";
  t->setPosition(ZaGePoint3d(1, 0, 0));
  m = ZaDbMText::cast(mtextId.openObject(ZaDb::kForWrite).get());
  static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()))->renderData.contents = L"stale";
  m->setLocation(ZaGePoint3d(1, 0, 0));
  t = nullptr, m = nullptr;
  t = ZaDbText::cast(textId.openObject(ZaDb::kForRead).get());
  m = ZaDbMText::cast(mtextId.openObject(ZaDb::kForRead).get());
  EXPECT_EQ(ascii(t->textString()), "A ----");
  EXPECT_EQ(ascii(m->contents()), "B ----");
}

// Catches a lock of the evaluated-text path that is never given back (the
// pool keeps its entry) or that stops a second thread for good: threads of
// a drawing in multi-threaded rendering read one field's text at once.
TEST(ZaDbFieldDraw, EvaluatedTextUnderThreads) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  m->setContents(L"B %<\\AcVar Date>%");
  ZaDbFieldPtr field = ZaDbField::cast(m->getField(L"TEXT", ZaDb::kForRead).get());
  ASSERT_TRUE(field);
  zaThreadsCounter().incrementCount();
  f.db->setMultiThreadedMode(ZaDb::kMTRendering);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (field->getFieldCode(ZaDbField::kEvaluatedText) != ZaString(L"B ----")) ++wrong;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(zadbMutexPool(f.db.get())->numEntries(), 0u);
  f.db->setMultiThreadedMode(ZaDb::kSTMode);
  zaThreadsCounter().decrementCount();
}

// Catches a multiline attribute whose MText draws its stored contents
// without the attribute's field: the value gets its box as in an MText.
TEST(ZaDbFieldDraw, MultilineAttributeShowsItsField) {
  FieldDrawFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = f.add<ZaDbBlockReference>();
  ZaSmartPtr<ZaDbAttribute> a(new ZaDbAttribute, kZaRxObjAttach);
  ref->appendAttribute(a.get());
  a->setTextStyle(f.style);
  a->setHeight(1);
  a->setTextString(L"A %<\\AcVar Date>%");
  ASSERT_TRUE(a->hasFields());
  a->convertIntoMTextAttribute(true);
  ASSERT_TRUE(a->isMTextAttribute());
  const std::vector<std::string> log = drawLog(a.get());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].rfind("polygon", 0), 0u) << log[1];
  EXPECT_NE(log[1].find("grey"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("\"----\""), std::string::npos) << log[2];
}
}  // namespace zatest_ZaDbFieldDrawTest
namespace zatest_ZaDbFieldDrawTest {
// Catches a new MText left without a text style once it is closed: it takes
// the drawing's current style (the one the drawing's set-up gives).
TEST(ZaDbMTextClose, NewMTextTakesTheCurrentStyle) {
  FieldDrawFixture f;
  const ZaDbObjectId current = ZaDbDatabaseImpl::getImpl(f.db.get())->getTEXTSTYLE();
  ASSERT_FALSE(current.isNull());
  ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
  const ZaDbObjectId id = m->objectId();
  static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()))->m_textStyle = ZaDbObjectId();
  m = nullptr;
  m = ZaDbMText::cast(id.openObject(ZaDb::kForRead).get());
  EXPECT_EQ(static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()))->m_textStyle, current);
}
}  // namespace zatest_ZaDbFieldDrawTest
namespace zatest_ZaDbFieldDrawTest {
// Catches a dragged long MText drawn in full, or a short one or one without
// a defined height drawn as an outline: past 1000 characters, with a width
// and height defined, a drag shows the box's outline alone.
TEST(ZaDbMTextDrag, LongTextDragsAsItsOutline) {
  FieldDrawFixture f;
  struct Case {
    int length;
    double height;
    bool outline;
  };
  for (const Case& c : {Case{1000, 4, false}, Case{1001, 4, true}, Case{1001, 0, false}}) {
    SCOPED_TRACE(c.length);
    ZaSmartPtr<ZaDbMText> m = f.add<ZaDbMText>();
    m->setTextStyle(f.style);
    m->setTextHeight(1);
    m->setWidth(10);
    m->setHeight(c.height);
    m->setContents(ZaString(std::wstring(std::size_t(c.length), L'a').c_str()));
    GiDrawRecorder rec;
    rec.dragging = true;
    rec.drawTop(m.get());
    const std::vector<std::string> lines = rec.geometryLines();
    ASSERT_FALSE(lines.empty());
    const bool onlyOutline = lines.size() == 1 && lines[0].rfind("polyline (", 0) == 0;
    EXPECT_EQ(onlyOutline, c.outline) << lines[0];
    if (c.outline) {
      // Top left at the location, 10 wide and 4 high.
      EXPECT_NE(lines[0].find("(0,0,0) (10,0,0) (10,-4,0) (0,-4,0) (0,0,0)"), std::string::npos) << lines[0];
    }
  }
}
}  // namespace zatest_ZaDbFieldDrawTest
