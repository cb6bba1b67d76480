// Multiline attributes and attributes from block definitions: the text
// code conversions, the conversion to MText and back, the copy of a
// definition placed by the block transform, and drawing through the MText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbAttributeTextCodes.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"

namespace zatest_ZaDbAttributeMTextTest {
using namespace ZaDbAttributeTextCodes;

// Checks the text code functions on plain strings, then the attribute classes that use them. Tests
// on entities first create this fixture, whose members keep the entity classes registered until
// the test ends. Most convert an attribute or definition to multiline, take its MText through the
// getter and check that text, placement, drawing or filing agrees between the two. Order matters
// in them: converting fixes the MText from the values set so far, while text set afterwards goes
// into the MText.
struct AttributeMTextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ScopedRxClass<ZaDbMText> mtext;
};

// Cuts each character down to a char, which is enough for the ASCII strings used here.
std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

TEST(ZaDbAttributeTextCodes, ToSingleLineText) {
  // Incomplete codes have fixed results too: \fArial without its semicolon loses only the
  // backslash, \S1/ gives an empty lower part, and a lone backslash at the end stays. A literal
  // percent sign is written as three, so 5% becomes 5%%%.
  struct Row {
    const wchar_t* in;
    // With keep, a\Pb stays as it is; without it the break is dropped and the result is ab. With
    // field, an underline is closed where its braces end, so {\Labc} gives %%Uabc%%U instead of
    // %%Uabc.
    bool keep, field;
    const char* out;
  } rows[] = {
      {L"{\\Labc}", true, false, "%%Uabc"},
      {L"{\\Labc}", true, true, "%%Uabc%%U"},
      {L"{\\Oab}c", true, false, "%%Oabc"},
      {L"{\\S1/2;}", true, false, "\\P1\\P2"},
      {L"{\\S1/2;}x", true, false, "\\P1\\P2\\Px"},
      {L"5%", true, false, "5%%%"},
      {L"%<\\AcVar Date>%", true, true, "%<AcVar Date>%"},  // \A is a property code
      {L"a\\Pb", true, false, "a\\Pb"},
      {L"a\\Pb", false, false, "ab"},
      {L"a\\Pb", true, true, "a\\Pb"},
      {L"{\\H2x;\\C1;big}", true, false, "big"},
      {L"\\fArial", true, false, "fArial"},
      {L"\\S1/", true, false, "\\P1\\P"},
      {L"ab\\", true, false, "ab\\"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.in));
    EXPECT_EQ(narrow(convertToText(row.in, row.keep, row.field)), row.out);
  }
}

TEST(ZaDbAttributeTextCodes, ToMTextAndPositions) {
  // A mark that ends alone closes its brace: %%Uab%%U gives {\Lab}. If the overline is still on
  // when the underline ends, the end is written as \l and the brace stays open. The codes are
  // case-sensitive here, so %%uab passes through unchanged.
  struct Row {
    const wchar_t* in;
    const char* out;
  } rows[] = {
      {L"%%Uab%%U", "{\\Lab}"},  {L"%%Oab%%O", "{\\Oab}"}, {L"%%Uab%%Ocd%%U", "{\\Lab\\Ocd\\l"},
      {L"100%%%", "100%"},       {L"%%uab", "%%uab"},      {L"%", "%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.in));
    EXPECT_EQ(narrow(convertToMText(row.in, false)), row.out);
  }
  // The \px code is cut out up to its semicolon and the text around it is joined. An empty result
  // means that no complete code was found, as for "plain" or a code without a semicolon, so it
  // must not be taken as the new text.
  EXPECT_EQ(narrow(textCorrectPosition(L"\\pxql;Line")), "Line");
  EXPECT_EQ(narrow(textCorrectPosition(L"A\\pxqc;B")), "AB");
  EXPECT_EQ(narrow(textCorrectPosition(L"plain")), "");
  EXPECT_EQ(narrow(textCorrectPosition(L"A\\pxqc")), "");
}

TEST(ZaDbAttributeTextCodes, AttachmentAndWidthFactor) {
  // Rows are the horizontal mode and columns the vertical one. Mode 1 with vertical 2 gives 5, and
  // mode 2 with vertical 3 gives 3. Vertical 0 and horizontal modes 3 to 5 fall back to 1.
  const int expected[6][4] = {{1, 7, 4, 1}, {1, 8, 5, 2}, {1, 9, 6, 3}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  for (int h = 0; h < 6; ++h)
    for (int v = 0; v < 4; ++v) EXPECT_EQ(calculateMTextAttachment(h, v), expected[h][v]) << h << "," << v;
  ZaString s = L"\\W2;abc";
  // The string is edited in place and the result tells whether it changed. These calls build on
  // each other: factor 1 strips the leading \W2; code, a second call finds nothing to do, and 0.5
  // then puts a new code in front with five decimals.
  EXPECT_TRUE(applyWidthFactor(s, 1.0));
  EXPECT_EQ(narrow(s), "abc");
  EXPECT_FALSE(applyWidthFactor(s, 1.0));
  EXPECT_TRUE(applyWidthFactor(s, 0.5));
  EXPECT_EQ(narrow(s), "\\W0.50000;abc");
}

TEST(ZaDbAttributeMText, ConvertsToMultilineAndBack) {
  AttributeMTextFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  a->setTextString(L"%%Uab%%U");
  a->setHeight(2);
  a->setPosition(ZaGePoint3d(1, 2, 0));
  a->convertIntoMTextAttribute(true);
  ASSERT_TRUE(a->isMTextAttribute());
  EXPECT_EQ(a->verticalMode(), ZaDb::kTextTop);
  // Single-line text stands on its position while a top-attached MText hangs from it, so the point
  // moves up by the height: y is 2 + 2 = 4.
  EXPECT_PT_NEAR(a->alignmentPoint(), ZaGePoint3d(1, 4, 0), 1e-12);
  ZaSmartPtr<ZaDbMText> m = a->getMTextAttribute();
  EXPECT_EQ(narrow(m->contents()), "{\\Lab}");
  EXPECT_PT_NEAR(m->location(), ZaGePoint3d(1, 4, 0), 1e-12);
  EXPECT_EQ(m->textHeight(), 2);
  EXPECT_EQ(m->attachment(), ZaDbMText::kTopLeft);
  // The string is now derived from the MText, and the closing mark at the end of the text is not
  // written back.
  EXPECT_EQ(narrow(a->textString()), "%%Uab");

  // Setting the text of a multiline attribute changes the MText it already has, so the pointer
  // taken earlier sees the new contents.
  a->setTextString(L"x\\Py");
  EXPECT_EQ(narrow(m->contents()), "x\\Py");
  // Going back to a single line drops the breaks instead of replacing them with spaces, so x\Py
  // becomes xy.
  a->convertIntoMTextAttribute(false);
  EXPECT_FALSE(a->isMTextAttribute());
  EXPECT_EQ(narrow(a->textString()), "xy");
}

// Catches the MText of a resident multiline attribute left behind when
// the attribute is moved: drawing shows the MText, so it must follow.
TEST(ZaDbAttributeMText, MTextFollowsTheAttributeWhenItCloses) {
  AttributeMTextFixture f;
  for (bool definition : {false, true}) {
    SCOPED_TRACE(definition);
    ZaSmartPtr<ZaDbText> t;
    if (definition) t = makeEnt<ZaDbAttributeDefinition>();
    else t = makeEnt<ZaDbAttribute>();
    t->setTextString(L"ab");
    t->setHeight(1);
    t->setPosition(ZaGePoint3d(1, 2, 0));
    // Both classes share this implementation, so one call through the base pointer serves either;
    // the second flag is true for an attribute and false for a definition.
    ZaDbAttributeImpl::getImpl(t.get())->convertIntoMText(true, !definition);
    // An attribute stands in no block's list: its owner is model space alone.
    const ZaDbObjectId id = f.db->addZaDbObject(t.get(), f.db->modelSpaceId());
    // The object must be closed before it can be opened again by id for the move.
    t = nullptr;
    ZaSmartPtr<ZaDbText> open = ZaDbText::cast(id.openObject(ZaDb::kForWrite).get());
    ASSERT_EQ(open->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0))), eOk);
    open = nullptr;  // closes it
    open = ZaDbText::cast(id.openObject(ZaDb::kForRead).get());
    // The location is read only after closing and reopening, since closing is what brings the
    // MText along. From (1, 2) with height 1 it stood at (1, 3), and the move by 10 gives (11, 3).
    EXPECT_PT_NEAR(ZaDbAttributeImpl::getImpl(open.get())->mtext()->location(), ZaGePoint3d(11, 3, 0), 1e-12);
  }
}

TEST(ZaDbAttributeMText, MirroredTextTurnsTheMTextOver) {
  AttributeMTextFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  a->setTextString(L"ab");
  a->setHeight(1);
  a->setWidthFactor(0.5);
  a->mirrorInX(true);
  // Mirroring and width factor are set beforehand because the conversion reads them. The mirror
  // becomes a normal along -Z with the direction along -X, and the factor 0.5 becomes a \W code at
  // the start of the contents.
  a->convertIntoMTextAttribute(true);
  ZaSmartPtr<ZaDbMText> m = a->getMTextAttribute();
  EXPECT_PT_NEAR(m->normal(), ZaGeVector3d(0, 0, -1), 1e-12);
  EXPECT_PT_NEAR(m->direction(), ZaGeVector3d(-1, 0, 0), 1e-12);
  EXPECT_EQ(narrow(m->contents()), "\\W0.50000;ab");
}

TEST(ZaDbAttributeMText, FromBlockDefinition) {
  AttributeMTextFixture f;
  auto d = makeEnt<ZaDbAttributeDefinition>();
  d->setTag(L"TAG");
  d->setTextString(L"VALUE");
  d->setHeight(2);
  d->setPosition(ZaGePoint3d(1, 0, 0));
  d->setInvisible(true);
  d->setPreset(true);
  d->setFieldLength(7);
  d->setColorIndex(3);
  auto a = makeEnt<ZaDbAttribute>();
  // The rotation applies first, then the translation: (1, 0) turns to (0, 1) and moves to (10,
  // 21).
  const ZaGeMatrix3d block = ZaGeMatrix3d::translation(ZaGeVector3d(10, 20, 0)) *
                             ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kZAxis, ZaGePoint3d::kOrigin);
  a->setAttributeFromBlock(d.get(), block);
  EXPECT_EQ(narrow(a->tag()), "TAG");
  EXPECT_EQ(narrow(a->textString()), "VALUE");
  EXPECT_TRUE(a->isInvisible());
  EXPECT_TRUE(a->isPreset());
  EXPECT_FALSE(a->isConstant());
  EXPECT_EQ(a->fieldLength(), 7);
  EXPECT_EQ(a->colorIndex(), 3);
  EXPECT_EQ(a->height(), 2);
  EXPECT_PT_NEAR(a->position(), ZaGePoint3d(10, 21, 0), 1e-12);
  EXPECT_NEAR(a->rotation(), kTestPi / 2, 1e-12);
  EXPECT_FALSE(a->isMTextAttribute());

  // Converting a definition fills its MText with the tag, not the default value, so the value has
  // to be set again before the attribute below is made from it.
  d->convertIntoMTextAttributeDefinition(true);
  ASSERT_TRUE(d->isMTextAttributeDefinition());
  EXPECT_EQ(narrow(d->getMTextAttributeDefinition()->contents()), "TAG");
  d->setTextString(L"VALUE");
  auto b = makeEnt<ZaDbAttribute>();
  b->setAttributeFromBlock(d.get(), block);
  ASSERT_TRUE(b->isMTextAttribute());
  ZaSmartPtr<ZaDbMText> m = b->getMTextAttribute();
  // The attribute must get an MText of its own; with a shared one, editing the attribute would
  // change the block's definition.
  EXPECT_NE(m.get(), d->getMTextAttributeDefinition().get());
  EXPECT_EQ(narrow(m->contents()), "VALUE");
  // In numbers: (1, 0) raised by the height 2 is (1, 2), a quarter turn gives (-2, 1), and the
  // translation gives (8, 21).
  EXPECT_PT_NEAR(m->location(), ZaGePoint3d(8, 21, 0), 1e-12);  // one height above, turned with the block
  EXPECT_PT_NEAR(m->direction(), ZaGeVector3d(0, 1, 0), 1e-12);
}

TEST(ZaDbAttributeMText, MultilineDrawsThroughItsMText) {
  AttributeMTextFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  a->setTextString(L"one");
  a->setHeight(1);
  a->convertIntoMTextAttribute(true);
  // Set after the conversion, so the break lands in the MText and the recorder gets one piece of
  // geometry for each of the two lines.
  a->setTextString(L"one\\Ptwo");
  GiDrawRecorder rec;
  rec.drawTop(a.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"one\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"two\""), std::string::npos) << lines[1];
}
}  // namespace zatest_ZaDbAttributeMTextTest

namespace zatest_ZaDbAttributeMTextTest {
/// The test filer with the embedded-object start of DXF files: group 101
/// ends the record's groups and opens the embedded object.
class AttEmbeddingFilerBase : public TestDxfFilerBase {
 public:
  // Stopping at group 101 ends the attribute's own reading loop before the MText's groups, which
  // would otherwise be taken for its own.
  bool atEOF() override { return pos >= items.size() || items[pos]->restype() == 101; }
  // Steps over the 101 only when it is the current item. Once past it, atEOF is false again as
  // long as items follow, so the MText can read them. On any other item the position stays put.
  bool atEmbeddedObjectStart() override {
    if (pos >= items.size() || items[pos]->restype() != 101) return false;
    ++pos;
    return true;
  }
};

TEST(ZaDbAttributeMText, MultilineFiling) {
  AttributeMTextFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  a->setTag(L"T");
  a->setTextString(L"one");
  a->setHeight(2);
  a->convertIntoMTextAttribute(true);
  a->setTextString(L"one\\Ptwo");
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    auto back = makeEnt<ZaDbAttribute>();
    streamRoundTrip(a.get(), back.get(), v);
    EXPECT_EQ(back->tag(), ZaString(L"T"));
    ASSERT_EQ(back->isMTextAttribute(), v == ZaDb::kDHL_1032);  // R2018 files carry the MText
    if (v == ZaDb::kDHL_1032) {
      EXPECT_EQ(narrow(back->getMTextAttribute()->contents()), "one\\Ptwo");
    }
  }
  // The same check through DXF: the older version must come back without an MText, the newer one
  // with it.
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    TestController ctrl;
    ctrl.version = v;
    ZaStaticRxObject<AttEmbeddingFilerBase> out;
    out.ctrl = &ctrl;
    ASSERT_EQ(a->dxfOutFields(&out), eOk);
    // One filer serves for both directions, so it is rewound to read the items just written.
    out.pos = 0;
    auto back = makeEnt<ZaDbAttribute>();
    ASSERT_EQ(back->dxfInFields(&out), eOk);
    ASSERT_EQ(back->isMTextAttribute(), v == ZaDb::kDHL_1032);
    if (v == ZaDb::kDHL_1032) {
      ZaSmartPtr<ZaDbMText> m = back->getMTextAttribute();
      EXPECT_EQ(narrow(m->contents()), "one\\Ptwo");
      EXPECT_EQ(m->textHeight(), 2);
    }
  }
}

TEST(ZaDbAttributeMText, SharedMTextGivesTheTextString) {
  AttributeMTextFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"{\\Lx}");
  // The attribute holds this very MText, not a copy, and its text string is derived from the
  // contents: {\Lx} reads as %%Ux.
  a->setMTextAttribute(m.get());
  EXPECT_EQ(a->getMTextAttribute().get(), m.get());
  EXPECT_EQ(narrow(a->textString()), "%%Ux");
  a->setMTextAttribute(nullptr);
  EXPECT_FALSE(a->isMTextAttribute());
  // After the MText is taken away, the string holds its contents as they were, with the codes not
  // converted.
  EXPECT_EQ(narrow(a->textString()), "{\\Lx}");

  // A definition takes the MText as it is and keeps its own text string.
  auto d = makeEnt<ZaDbAttributeDefinition>();
  d->setTextString(L"kept");
  d->setMTextAttributeDefinition(m.get());
  EXPECT_EQ(d->getMTextAttributeDefinition().get(), m.get());
  // The stored member is read directly, to show that attaching the MText left it untouched.
  EXPECT_EQ(narrow(ZaDbAttributeImpl::getImpl(d.get())->m_text), "kept");
  d->setMTextAttributeDefinition(nullptr);
  EXPECT_FALSE(d->isMTextAttributeDefinition());
}

// Catches line texts that switch a mark already on off again (two
// underlined fragments of a line), a fraction bar written as underline,
// and fragments of one line given lines of their own.
TEST(ZaDbAttributeTextCodes, LineTextsFromFragments) {
  // Sets only the text and the three flags that the rows vary; everything else keeps its default.
  auto fragment = [](const wchar_t* text, bool u, bool o, bool top = false) {
    ZaMTextFragmentData f;
    f.text = text, f.hasUnderline = u, f.hasOverline = o, f.stackTop = top;
    return f;
  };
  struct Row {
    const char* name;
    // The marks of the fragment before. A code is written only where a mark changes, with a
    // capital to switch on and a small letter to switch off: from underline to overline gives
    // a%%u%%Ob.
    bool hasBefore, beforeU, beforeO;
    ZaMTextFragmentData f;
    bool newLine;
    std::vector<std::string> lines;  // starting from the one line "a"
  } rows[] = {
      {"first underlined", false, false, false, fragment(L"b", true, false), false, {"a%%Ub"}},
      {"underline goes on", true, true, false, fragment(L"b", true, false), false, {"ab"}},
      {"both stay", true, true, true, fragment(L"b", true, true), false, {"ab"}},
      {"overline joins", true, true, false, fragment(L"b", true, true), false, {"a%%Ob"}},
      {"underline gives way to overline", true, true, false, fragment(L"b", false, true), false, {"a%%u%%Ob"}},
      {"marks end", true, true, true, fragment(L"b", false, false), false, {"a%%u%%ob"}},
      {"both start", false, false, false, fragment(L"b", true, true), true, {"a", "%%U%%Ob"}},
      {"fraction top", true, false, true, fragment(L"1", true, false, true), false, {"a", "%%o1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbAttributeImpl::MTextEnumParams params;
    params.lineTexts.push_back(L"a");
    params.hasPreviousFragment = row.hasBefore;
    // Only the marks of the previous fragment matter here, so its text is left empty.
    params.previousFragment = fragment(L"", row.beforeU, row.beforeO);
    ZaString line;
    // Without a new line the text joins the last entry; with one it starts another entry, and a
    // mark that ends there is switched off at the start of that entry. For a fraction's upper part
    // the underline is the bar and gets no code, so the result is %%o1.
    params.appendFragment(line, row.f, row.newLine);
    std::vector<std::string> lines;
    for (const ZaString& l : params.lineTexts) lines.push_back(narrow(l));
    EXPECT_EQ(lines, row.lines);
  }
}
}  // namespace zatest_ZaDbAttributeMTextTest

namespace zatest_ZaDbAttributeMTextTest {
// Catches a definition that shows its default value where its tag belongs
// (outside a database, in a drawing's space), and one inside a block that
// shows anything but a constant value under ATTMODE.
TEST(ZaDbAttributeMText, DefinitionShowsTagOrValue) {
  AttributeMTextFixture f;
  // Converts before setting the text, because the conversion puts the tag into the MText and the
  // value must replace it. The raw pointer still carries its first reference, which the caller
  // attaches or passes to append.
  auto make = [](bool constant) {
    auto* d = new ZaDbAttributeDefinition;
    d->setTag(L"TAG");
    d->setHeight(1);
    d->setConstant(constant);
    d->convertIntoMTextAttributeDefinition(true);
    d->setTextString(L"a\\Pb");
    return d;
  };
  // Takes what lies between the first and last quote of each text line, quotes included, and joins
  // the pieces with nothing between, so two drawn lines read "a""b".
  auto texts = [](const ZaDbEntity* e) {
    GiDrawRecorder rec;
    rec.drawTop(e);
    std::string out;
    for (const std::string& line : rec.geometryLines())
      if (line.rfind("text ", 0) == 0) out += line.substr(line.find('"'), line.rfind('"') - line.find('"') + 1);
    return out;
  };
  ZaSmartPtr<ZaDbAttributeDefinition> loose(make(false), kZaRxObjAttach);
  EXPECT_EQ(texts(loose.get()), "\"TAG\"");
  ZaSmartPtr<ZaDbAttributeDefinition> spaced = f.write<ZaDbAttributeDefinition>(f.db->append(f.db->modelSpaceId(), make(false)));
  EXPECT_EQ(texts(spaced.get()), "\"TAG\"");
  const ZaDbObjectId block = f.db->addBlock(L"B");
  // This definition and the constant one below share a block and differ only in that flag, so the
  // flag alone decides whether the value is drawn.
  ZaSmartPtr<ZaDbAttributeDefinition> hidden = f.write<ZaDbAttributeDefinition>(f.db->append(block, make(false)));
  EXPECT_EQ(texts(hidden.get()), "");
  // Bit 0x10 has to agree with the drawing: set for the definition that drew nothing, clear for
  // the constant one.
  EXPECT_NE(hidden->setAttributes(nullptr) & 0x10, 0u);
  ZaSmartPtr<ZaDbAttributeDefinition> constant = f.write<ZaDbAttributeDefinition>(f.db->append(block, make(true)));
  EXPECT_EQ(texts(constant.get()), "\"a\"\"b\"");
  EXPECT_EQ(constant->setAttributes(nullptr) & 0x10, 0u);
}
}  // namespace zatest_ZaDbAttributeMTextTest
