// The per-field dash accessors of linetype records against the whole
// dash they read and write, the shape and text marks they keep, and the
// order of their index and open checks; the clean-up of unprintable
// characters in a description; the dash count that resets the pattern, the
// pattern length derived from the dashes, and the record's audit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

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
    rec->setName(L"DASHED");  // an empty name is an audit finding of its own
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

// A new count resets every dash, the kept ones too.
TEST(ZaDbLinetypeDashFields, NewCountResetsTheDashes) {
  DashFixture f;
  f.rec->setNumDashes(3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ZaGiLinetypeDash d = f.rec->dashAt(i);
    EXPECT_EQ(d.length, 0.0);
    EXPECT_EQ(d.flags, 0);
    EXPECT_EQ(d.styleId, nullptr);
    EXPECT_TRUE(d.textString.isEmpty());
  }
}

// A length of 0 (within 1e-10) set on the record makes the getter sum the
// dashes' absolute lengths; the stored value, which files get, stays. A new
// record and a length read from a file are taken as they are.
TEST(ZaDbLinetypeDashFields, PatternLengthFromTheDashes) {
  DashFixture f;
  ZaDbLinetypeTableRecord* r = f.rec.get();
  r->setDashLengthAt(0, 0.5);
  EXPECT_EQ(r->patternLength(), 0.0);
  const double set[][2] = {{0.0, 0.75}, {1e-11, 0.75}, {2.0, 2.0}, {-3.0, -3.0}};
  for (const auto& c : set) {
    SCOPED_TRACE(tableRow(set, c));
    r->setPatternLength(c[0]);
    EXPECT_EQ(r->patternLength(), c[1]);
    EXPECT_EQ(r->linetypeImpl()->m_patternLength, c[0]);
  }
  r->setPatternLength(0.0);
  r->setDashLengthAt(1, -1.5);
  EXPECT_EQ(r->patternLength(), 2.0);
}

// Each fault of the table: its report, the repair only when fixing, and one
// error counted per fault.
TEST(ZaDbLinetypeDashFields, AuditReportsAndRepairs) {
  struct Row {
    std::function<void(ZaDbLinetypeTableRecordImpl&)> spoil;
    std::vector<std::string> reports;
    std::function<bool(const ZaDbLinetypeTableRecordImpl&)> repaired;
    // The reports of an audit that does not fix, when they differ.
    std::vector<std::string> unfixed = {};
  };
  auto dashes = [](ZaDbLinetypeTableRecordImpl& impl, std::uint32_t n) {
    impl.m_dashes.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) impl.m_dashes[i] = ZaGiLinetypeDash();
    for (std::uint32_t i = 0; i < n; ++i) impl.m_dashes[i].length = 0.5;
  };
  const Row cases[] = {
      {[&](auto& impl) { dashes(impl, 1); },
       {"Dash count less than 2 | Invalid | Continuous"},
       [](auto& impl) { return impl.m_dashes.isEmpty() && impl.m_patternLength == 0.0; }},
      {[&](auto& impl) {
         dashes(impl, 3);
         impl.m_dashes[0].flags = 0x14;
         impl.m_dashes[2].flags = 0x8000;
       },
       {"Bad complex LineType element type | Not <= 15 | Set to 0",
        "Bad complex LineType element type | Not <= 15 | Set to 0"},
       [](auto& impl) { return impl.m_dashes[0].length == 0.0 && impl.m_dashes[2].flags == 0 &&
                               impl.m_dashes[1].length == 0.5; }},
      {[&](auto& impl) {
         dashes(impl, 0);
         impl.setPatternLength(2.0);
       },
       {"Continuous pattern length is not zero | Not 0 | Set to 0"},
       [](auto& impl) { return impl.m_patternLength == 0.0; }},
      {[&](auto& impl) {
         dashes(impl, 0);
         impl.setPatternLength(std::nan(""));
       },
       {"Continuous pattern length is not zero | Not 0 | Set to 0"},
       [](auto& impl) { return impl.m_patternLength == 0.0; }},
      {[&](auto& impl) {
         dashes(impl, 2);
         impl.m_comments = L"Dash\x07";
       },
       {"Description unprintable | Dash | "},
       [](auto& impl) { return impl.m_comments == ZaString(L"Dash"); },
       {"Description unprintable | Dash\a | "}},
      {[&](auto& impl) { dashes(impl, 2); }, {}, [](auto&) { return true; }},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    for (bool fix : {false, true}) {
      DashFixture f;
      ZaDbLinetypeTableRecordImpl& impl = *f.rec->linetypeImpl();
      c.spoil(impl);
      UnprintableLog log;
      log.setFixErrors(fix);
      impl.audit(&log);
      EXPECT_EQ(log.rows, fix || c.unfixed.empty() ? c.reports : c.unfixed);
      EXPECT_EQ(log.numErrors(), int(c.reports.size()));
      EXPECT_EQ(log.numFixes(), fix ? int(c.reports.size()) : 0);
      if (fix || c.reports.empty()) EXPECT_TRUE(c.repaired(impl));
      else EXPECT_FALSE(c.repaired(impl));
    }
  }
}
}  // namespace zatest_ZaDbLinetypeDashFieldsTest
