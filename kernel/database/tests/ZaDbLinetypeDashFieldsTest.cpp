// The per-field dash accessors of linetype records against the whole
// dash they read and write, the shape and text marks they keep, and the
// order of their index and open checks; the clean-up of unprintable
// characters in a description.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZaAuditInfo.h"
#include "ZaDbDatabase.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbLinetypeTableRecord.h"
#include "ZaDbTableTestClasses.h"
#include "ZaTestSupport.h"
#include "ZaTestTable.h"

namespace zatest_ZaDbLinetypeDashFieldsTest {
struct DashRuntime : DrawingRuntimeClasses {
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A resident linetype of two dashes, open for write while it lives.
struct DashFixture {
  DashRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLinetypeTableRecord> rec = ZaDbLinetypeTableRecord::createObject();
  ZaDbObjectId styleId;
  DashFixture() {
    db->addZaDbObject(rec.get());
    ZaSmartPtr<ZaDbLinetypeTableRecord> style = ZaDbLinetypeTableRecord::createObject();
    styleId = db->addZaDbObject(style.get());
    rec->setNumDashes(2);
    ZaGiLinetypeDash dash;
    dash.length = -0.25;
    dash.shapeScale = 0.5;
    dash.shapeRotation = 0.75;
    dash.flags = ZaGiLinetypeDash::kEmbeddedShape | ZaGiLinetypeDash::kUprightRotation;
    dash.shapeNumber = 132;
    dash.shapeOffset = ZaGeVector2d(0.1, -0.2);
    dash.textString = L"kept";
    dash.styleId = styleId;
    rec->setDashAt(1, dash);
  }
  ~DashFixture() { setMode(ZaDb::kForWrite); }
  void setMode(ZaDb::OpenMode mode) { ZaDbSystemInternals::getImpl(rec.get())->setOpenMode(mode); }
};

// Each getter gives the field of the dash that dashAt gives.
TEST(ZaDbLinetypeDashFields, GettersMatchTheDash) {
  DashFixture f;
  ZaDbLinetypeTableRecord* r = f.rec.get();
  const ZaGiLinetypeDash d = r->dashAt(1);
  EXPECT_EQ(r->dashLengthAt(1), d.length);
  EXPECT_EQ(r->shapeStyleAt(1), f.styleId);
  EXPECT_EQ(r->shapeNumberAt(1), 132);
  EXPECT_EQ(r->shapeOffsetAt(1).x, d.shapeOffset.x);
  EXPECT_EQ(r->shapeOffsetAt(1).y, d.shapeOffset.y);
  EXPECT_EQ(r->shapeScaleAt(1), d.shapeScale);
  EXPECT_EQ(r->shapeRotationAt(1), d.shapeRotation);
  EXPECT_FALSE(r->shapeIsUcsOrientedAt(1));
  EXPECT_TRUE(r->shapeIsUprightAt(1));
  EXPECT_EQ(r->textAt(1), ZaString(L"kept"));
  EXPECT_TRUE(r->shapeStyleAt(0).isNull());
}

// Each setter changes its own field of the dash and no other.
TEST(ZaDbLinetypeDashFields, SettersWriteTheDash) {
  struct Row {
    std::function<void(ZaDbLinetypeTableRecord*)> set;
    std::function<bool(const ZaGiLinetypeDash&)> check;
  };
  const Row cases[] = {
      {[](auto* r) { r->setDashLengthAt(0, 1.5); }, [](auto& d) { return d.length == 1.5; }},
      {[](auto* r) { r->setShapeOffsetAt(0, ZaGeVector2d(2, 3)); },
       [](auto& d) { return d.shapeOffset.x == 2 && d.shapeOffset.y == 3; }},
      {[](auto* r) { r->setShapeScaleAt(0, 4.0); }, [](auto& d) { return d.shapeScale == 4.0; }},
      {[](auto* r) { r->setShapeRotationAt(0, 0.5); }, [](auto& d) { return d.shapeRotation == 0.5; }},
      {[](auto* r) { r->setShapeIsUcsOrientedAt(0, true); }, [](auto& d) { return d.flags == 0x1; }},
      {[](auto* r) { r->setShapeIsUprightAt(0, true); }, [](auto& d) { return d.flags == 0x8; }},
      {[](auto* r) { r->setShapeNumberAt(0, 7); }, [](auto& d) { return d.flags == 0x4 && d.shapeNumber == 7; }},
      {[](auto* r) { r->setTextAt(0, L"ab"); }, [](auto& d) { return d.flags == 0x2 && d.textString == L"ab"; }},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    DashFixture f;
    c.set(f.rec.get());
    EXPECT_TRUE(c.check(f.rec->dashAt(0)));
    EXPECT_EQ(f.rec->dashAt(1).shapeNumber, 132);
  }
}

// The shape and text marks: an empty text leaves a shape dash as it is;
// a shape number turns a text dash into a shape dash and keeps its text;
// the flags of the other bits stay; the pattern length is not touched.
TEST(ZaDbLinetypeDashFields, ShapeAndTextMarks) {
  DashFixture f;
  ZaDbLinetypeTableRecord* r = f.rec.get();
  r->setTextAt(1, L"");
  EXPECT_EQ(r->dashAt(1).flags, 0x4 | 0x8);
  EXPECT_EQ(r->shapeNumberAt(1), 132);
  r->setTextAt(1, L"T");
  EXPECT_EQ(r->dashAt(1).flags, 0x2 | 0x8);
  EXPECT_EQ(r->shapeNumberAt(1), 0);  // stored, but not a shape dash
  EXPECT_EQ(r->dashAt(1).shapeNumber, 132);
  r->setShapeNumberAt(1, 9);
  EXPECT_EQ(r->dashAt(1).flags, 0x4 | 0x8);
  EXPECT_EQ(r->textAt(1), ZaString(L"T"));
  r->setShapeIsUprightAt(1, false);
  EXPECT_EQ(r->dashAt(1).flags, 0x4);
  r->setPatternLength(2.0);
  r->setDashLengthAt(0, 5.0);
  EXPECT_EQ(r->patternLength(), 2.0);
}

// Index checks: the shape style, number, offset, scale and length
// accessors check the index before the open state; the others after it.
TEST(ZaDbLinetypeDashFields, IndexAndOpenChecks) {
  struct Row {
    std::function<void(ZaDbLinetypeTableRecord*)> call;
    bool indexFirst;
    bool write;
  };
  const Row cases[] = {
      {[](auto* r) { r->dashLengthAt(2); }, true, false},
      {[](auto* r) { r->setDashLengthAt(-1, 1); }, true, true},
      {[](auto* r) { r->shapeStyleAt(2); }, true, false},
      {[](auto* r) { r->setShapeStyleAt(2, ZaDbObjectId()); }, true, true},
      {[](auto* r) { r->shapeNumberAt(-1); }, true, false},
      {[](auto* r) { r->setShapeNumberAt(2, 1); }, true, true},
      {[](auto* r) { r->shapeOffsetAt(2); }, true, false},
      {[](auto* r) { r->setShapeOffsetAt(2, ZaGeVector2d(0, 0)); }, true, true},
      {[](auto* r) { r->shapeScaleAt(2); }, true, false},
      {[](auto* r) { r->setShapeScaleAt(2, 1); }, true, true},
      {[](auto* r) { r->shapeRotationAt(2); }, false, false},
      {[](auto* r) { r->setShapeRotationAt(2, 1); }, false, true},
      {[](auto* r) { r->shapeIsUcsOrientedAt(2); }, false, false},
      {[](auto* r) { r->setShapeIsUcsOrientedAt(-1, true); }, false, true},
      {[](auto* r) { r->shapeIsUprightAt(2); }, false, false},
      {[](auto* r) { r->setShapeIsUprightAt(2, true); }, false, true},
      {[](auto* r) { r->textAt(2); }, false, false},
      {[](auto* r) { r->setTextAt(2, L"x"); }, false, true},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    DashFixture f;
    EXPECT_EQ(thrownCode([&] { c.call(f.rec.get()); }), eInvalidIndex);
    f.setMode(ZaDb::kNotOpen);
    const ZaResult openError = c.write ? eNotOpenForWrite : eNotOpenForRead;
    EXPECT_EQ(thrownCode([&] { c.call(f.rec.get()); }), c.indexFirst ? eInvalidIndex : openError);
  }
}
}  // namespace zatest_ZaDbLinetypeDashFieldsTest

namespace zatest_ZaDbLinetypeDashFieldsTest {
std::string dashNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

/// Each report as "value | validation | default".
class UnprintableLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(dashNarrow(value) + " | " + dashNarrow(validation) + " | " + dashNarrow(fix));
  }
};

// Control characters are deleted only when fixing and reported once for
// the whole text; printable text is left and not reported.
TEST(ZaDbLinetypeDashFields, UnprintableCharacters) {
  struct Row {
    const wchar_t* text;
    bool fix;
    bool seen;
    const char* report;
    const wchar_t* left;
  };
  const Row cases[] = {
      {L"a\tb", true, true, "Description unprintable | ab | ", L"ab"},
      {L"a\tb", false, true, "Description unprintable | a\tb | ", L"a\tb"},
      {L"\x01__\x1f", true, true, "Description unprintable | __ | ", L"__"},
      {L"Dash dot \x7f ~", true, false, "", L"Dash dot \x7f ~"},
      {L"", true, false, "", L""},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    UnprintableLog log;
    log.setFixErrors(c.fix);
    ZaString text(c.text);
    EXPECT_EQ(ZaDbLinetypeTableRecordImpl::fixUnprintableCharacters(text, &log, nullptr), c.seen);
    EXPECT_EQ(text, ZaString(c.left));
    ASSERT_EQ(log.rows.size(), c.seen ? 1u : 0u);
    if (c.seen) {
      EXPECT_EQ(log.rows[0], c.report);
    }
  }
}
}  // namespace zatest_ZaDbLinetypeDashFieldsTest
