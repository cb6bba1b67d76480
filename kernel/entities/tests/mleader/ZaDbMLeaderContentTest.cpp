// A multileader's content set through its interface: the MText's
// alignment code kept apart from the label, the automatic underline, a
// null MText, the height override, the text moved with its leaders, and
// block content with attribute values in its labels.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/objects/ZaDbDictionary.h"
#include "gi/vectorizer/GiModule.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "mleader/ZaDbMLeaderGeometry.h"

namespace zatest_ZaDbMLeaderContentTest {
struct ContentFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  ~ContentFixture() { db = nullptr; }
};

ZaSmartPtr<ZaDbMText> mtextOf(const wchar_t* contents, double height = 2.5) {
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(contents);
  m->setTextHeight(height);
  m->setLocation(ZaGePoint3d(10, 20, 0));
  return m;
}

MLContent_Text* textOf(ZaDbMLeader* m) {
  return static_cast<MLContent_Text*>(m->mleaderImpl()->m_defaultContext.getContent(ZaDbMLeaderStyle::kMTextContent));
}

// Catches the alignment code left in the label (or a justified one cut
// out), and the height override raised for an unchanged height.
TEST(ZaDbMLeaderContent, AlignmentCodeAndHeight) {
  ContentFixture f;
  const struct {
    const wchar_t* contents;
    const wchar_t* label;
    std::int16_t ipe;
  } rows[] = {{L"\\pxqc;WORD", L"WORD", 2}, {L"\\pxqj;WORD", L"\\pxqj;WORD", 0}, {L"AB\\pxqr;C", L"ABC", 3}};
  for (const auto& row : rows) {
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    m->mleaderImpl()->m_defaultContext.m_textHeight = 2.5;
    m->setMText(mtextOf(row.contents).get());
    ASSERT_TRUE(textOf(m.get())) << row.contents;
    EXPECT_EQ(textOf(m.get())->m_text, ZaString(row.label));
    EXPECT_EQ(m->mleaderImpl()->m_textAlignIPE, row.ipe);
    if (row.ipe) {
      EXPECT_EQ(m->mleaderImpl()->m_textAttachmentPoint, row.ipe);
    }
    EXPECT_FALSE(m->isOverride(ZaDbMLeader::kTextHeight));
    EXPECT_TRUE(m->isOverride(ZaDbMLeader::kContentType));
    EXPECT_TRUE(m->isOverride(ZaDbMLeader::kDefaultMText));
    EXPECT_EQ(m->mleaderImpl()->m_contentType, ZaDbMLeaderStyle::kMTextContent);
    ZaGePoint3d at;
    m->getTextLocation(at);
    EXPECT_EQ(at, ZaGePoint3d(10, 20, 0));
  }
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  m->mleaderImpl()->m_defaultContext.m_textHeight = 2.5;
  m->setMText(mtextOf(L"X", 4.0).get());
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kTextHeight));
  EXPECT_EQ(m->textHeight(), 4.0);
}

// Catches a leader dragged to where the new MText was put, and the
// content base point left off the text by the new text's shift.
TEST(ZaDbMLeaderContent, NewTextKeepsTheConnectionPoint) {
  ContentFixture f;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_textAngleType = ZaDbMLeaderStyle::kInsertAngle;
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_textHeight = 2.5;
  m->setMText(mtextOf(L"FIRST").get());
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(0, 0, 0));
  root.m_doglegDirection = ZaGeVector3d::kXAxis;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(-5, -5, 0));
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  ZaSmartPtr<ZaDbMText> next = mtextOf(L"SECOND TEXT");
  next->setLocation(ZaGePoint3d(40, 40, 0));
  m->setMText(next.get());
  ASSERT_FALSE(c.m_leaderRoots.isEmpty());
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(textOf(m.get())->m_text, ZaString(L"SECOND TEXT"));
  EXPECT_LT(textOf(m.get())->m_location.distanceTo(ZaGePoint3d(0, 0, 0)), 20.0);  // on its leader, not at (40, 40)
}

// Catches a text height set unscaled, and a text that grows from its
// top while its leader attaches at its bottom line (or moves while the
// leader attaches at its top).
TEST(ZaDbMLeaderContent, TextHeightKeepsTheAttachmentLine) {
  ContentFixture f;
  for (const std::int16_t type : {ZaDbMLeaderStyle::kAttachmentTopOfTop, ZaDbMLeaderStyle::kAttachmentBottomLine}) {
    SCOPED_TRACE(type);
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    c.m_textHeight = 2.5;
    m->setMText(mtextOf(L"NOTE").get());
    c.m_textLeftAttachmentType = type;
    c.m_scale = 2.0;
    const ZaGePoint3d before = textOf(m.get())->m_location;
    m->setTextHeight(5.0);
    EXPECT_DOUBLE_EQ(c.m_textHeight, 10.0);
    EXPECT_TRUE(m->isOverride(ZaDbMLeader::kTextHeight));
    const ZaGePoint3d after = textOf(m.get())->m_location;
    if (type == ZaDbMLeaderStyle::kAttachmentTopOfTop) {
      EXPECT_LE(after.distanceTo(before), 1e-9);
    } else {
      EXPECT_GT(after.y, before.y + 1.0);
    }
  }
}

// Catches the underline missing on the side of a fully underlined
// attachment, or put on an empty text.
TEST(ZaDbMLeaderContent, UnderlineOfTheAllLineSide) {
  ContentFixture f;
  for (const wchar_t* contents : {L"A", L""}) {
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    c.m_textLeftAttachmentType = ZaDbMLeaderStyle::kAttachmentAllLine;
    c.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentMiddle;
    ML_LeaderRoot root;
    root.setLastLeaderPoint(ZaGePoint3d(0, 0, 0));
    root.m_doglegDirection = ZaGeVector3d::kXAxis;
    root.m_leaderLines.append(ML_Leader());
    c.m_leaderRoots.append(root);
    m->setMText(mtextOf(contents).get());
    ASSERT_TRUE(textOf(m.get()));
    EXPECT_EQ(textOf(m.get())->m_text, ZaString(*contents ? L"\\LA" : L""));
    // The leader keeps its connection point.
    EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  }
}

// Catches a null MText kept as text content, or the height not taken back
// to the style's.
TEST(ZaDbMLeaderContent, NullMTextEndsTheText) {
  ContentFixture f;
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  style->setTextHeight(0.75);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_styleId = styleId;
  m->setMText(mtextOf(L"NOTE", 4.0).get());
  ZaSmartPtr<ZaDbMLeaderStyle> other(new ZaDbMLeaderStyle, kZaRxObjAttach);
  impl->m_textStyleId = f.db->addZaDbObject(other.get());
  other = nullptr;
  impl->m_defaultContext.m_scale = 2.0;
  m->setMText(nullptr);
  EXPECT_EQ(impl->m_defaultContext.m_contentType, ZaDbMLeaderStyle::kNoneContent);
  EXPECT_FALSE(textOf(m.get()));
  EXPECT_DOUBLE_EQ(impl->m_defaultContext.m_textHeight, 1.5);
}

// Catches a text's field left on the text instead of moving onto the
// multileader, and a field that outlives a plain text set after it.
TEST(ZaDbMLeaderContent, TextFieldMovesOntoTheMultileader) {
  ContentFixture f;
  ScopedRxClass<ZaDbField> fieldClass;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaSmartPtr<ZaDbMText> withField = mtextOf(L"%<\\AcVar Date>%");
  ZaSmartPtr<ZaDbField> field(new ZaDbField, kZaRxObjAttach);
  field->setFieldCode(L"%<\\AcVar Date>%");
  withField->setField(L"TEXT", field.get());
  m->setMText(withField.get());
  ASSERT_TRUE(m->hasFields());
  EXPECT_TRUE(ZaDbField::cast(m->getField(L"TEXT", ZaDb::kForRead).get()));
  m->setMText(mtextOf(L"PLAIN").get());
  EXPECT_FALSE(m->hasFields());
}

// Catches a never-evaluated text field shown as "----", a placeholder
// replaced once only, a non-text or evaluated field rebuilt, and a
// drawn MText that takes the entity's own field instead of a copy.
TEST(ZaDbMLeaderContent, UnevaluatedFieldShowsItsChildren) {
  ContentFixture f;
  ScopedRxClass<ZaDbField> fieldClass;
  auto make = [](const wchar_t* shown, bool textField) {
    ZaSmartPtr<ZaDbField> field(new ZaDbField(L"x", textField), kZaRxObjAttach);
    field->fieldImpl()->fieldCode = L"%<\\_FldIdx 0>% of %<\\_FldIdx 0>%, %<\\_FldIdx 1>%";
    field->fieldImpl()->valueText = shown;
    for (const wchar_t* cached : {L"12", L"----"}) {
      ZaSmartPtr<ZaDbField> child(new ZaDbField, kZaRxObjAttach);
      child->fieldImpl()->valueText = cached;
      field->setField(ZaString(), child.get());
    }
    return field;
  };
  const struct {
    const wchar_t* shown;
    bool textField;
    const wchar_t* rebuilt;  // null: none
  } rows[] = {
      {L"---- of ----, ----", true, L"12 of 12, ----"},
      {L"---- of ----, ----", false, nullptr},
      {L"12 of 12, 3", true, nullptr},
      {L"12 of 12, ----", true, nullptr},  // nothing new to show
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.shown).c_str());
    ZaString text;
    const bool built = ZaDbMLeaderImpl::getFieldValueByChildCache(make(row.shown, row.textField).get(), text);
    EXPECT_EQ(built, row.rebuilt != nullptr);
    if (row.rebuilt) {
      EXPECT_EQ(text, ZaString(row.rebuilt));
    }
  }

  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaSmartPtr<ZaDbField> own = make(L"---- of ----, ----", true);
  m->setField(L"TEXT", own.get());
  ZaSmartPtr<ZaDbMText> drawn = mtextOf(L"PLAIN");
  ZaDbMLeaderImpl::fieldToMText(m.get(), drawn.get(), false);
  EXPECT_EQ(drawn->contents(), ZaString(L"12 of 12, ----"));
  ZaSmartPtr<ZaDbField> shown = ZaDbField::cast(drawn->getField(L"TEXT", ZaDb::kForRead).get());
  ASSERT_TRUE(shown);
  EXPECT_NE(shown.get(), own.get());
  EXPECT_EQ(shown->getValue(), ZaString(L"12 of 12, ----"));
  EXPECT_EQ(shown->evaluationStatus(), int(ZaDbField::kSuccess));
  EXPECT_EQ(own->getValue(), ZaString(L"---- of ----, ----"));
}

// Catches a block shown with the content's rotation where the style
// gives it, a mirrored rotation read forwards outside drawing, and an
// unusable scale shown as it stands.
TEST(ZaDbMLeaderContent, BlockReferenceFromContentAndStyle) {
  ContentFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  style->setBlockRotation(0.5);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_styleId = styleId;
  impl->m_scale = 3.0;
  MLContent_Block b;
  b.m_blockId = block;
  b.m_scale3d = ZaGeScale3d(1, 1, 1);
  const struct {
    double rotation;
    ZaGeScale3d scale;
    bool forDraw;
    double shownRotation;
    double shownX;
  } rows[] = {{0.0, ZaGeScale3d(1, 1, 1), true, 0.5, 3.0},
              {0.25, ZaGeScale3d(1, 1, 1), true, 0.25, 3.0},
              {0.5, ZaGeScale3d(-1, 1, 1), false, 2.0 * M_PI - 0.5, 3.0},
              {0.5, ZaGeScale3d(-1, 1, 1), true, 0.5, 3.0}};
  for (const auto& row : rows) {
    b.m_rotation = row.rotation;
    b.m_scale3d = row.scale;
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(m.get(), b, row.forDraw);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->rotation(), row.shownRotation, 1e-12) << row.rotation;
    EXPECT_NEAR(ref->scaleFactors().sx, row.shownX, 1e-12) << row.rotation;
  }
  // A style scale of 0 shows the overall scale; an overridden block scale
  // shows the content's.
  ZaSmartPtr<ZaDbMLeaderStyle> zero = ZaDbMLeaderStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get());
  zero->setBlockScale(ZaGeScale3d(0, 0, 0));
  zero = nullptr;
  b.m_scale3d = ZaGeScale3d(0, 0, 0);
  EXPECT_NEAR(ZaDbMLeaderGeometry::blockReferenceOf(m.get(), b)->scaleFactors().sy, 3.0, 1e-12);
  impl->setOverride(ZaDbMLeader::kBlockScale, true);
  b.m_scale3d = ZaGeScale3d(2, 2, 2);
  EXPECT_NEAR(ZaDbMLeaderGeometry::blockReferenceOf(m.get(), b)->scaleFactors().sy, 2.0, 1e-12);
}

// Catches labels not made from the block's definitions (constant ones
// included), attribute values not kept, and leaders left behind by a
// moved text.
TEST(ZaDbMLeaderContent, BlockLabelsAndMovedText) {
  ContentFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  ZaDbObjectId defs[2];
  for (int i = 0; i < 3; ++i) {
    auto* def = new ZaDbAttributeDefinition;
    def->setTag(i == 1 ? L"FIXED" : L"T");
    def->setTextString(i == 0 ? L"first" : i == 1 ? L"fixed" : L"second");
    def->setConstant(i == 1);
    const ZaDbObjectId id = f.db->append(block, def);
    if (i != 1) defs[i / 2] = id;
  }
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  EXPECT_THROW(m->setBlockContentId(ZaDbObjectId()), ZaError);
  m->setBlockContentId(block);
  EXPECT_EQ(m->blockContentId(), block);
  EXPECT_TRUE(m->hasContent());
  const ZaArray<ML_Label>& labels = m->mleaderImpl()->m_labels;
  ASSERT_EQ(labels.length(), 2u);
  EXPECT_EQ(labels[1].m_attDefId, defs[1]);
  EXPECT_EQ(labels[1].m_text, ZaString(L"second"));
  EXPECT_EQ(labels[1].m_index, 2);
  ZaSmartPtr<ZaDbAttribute> value(new ZaDbAttribute, kZaRxObjAttach);
  value->setTextString(L"changed");
  EXPECT_EQ(m->setBlockAttributeValue(defs[0], value.get()), eOk);
  ZaSmartPtr<ZaDbAttribute> back;
  ASSERT_EQ(m->getBlockAttributeValue(defs[0], back), eOk);
  EXPECT_EQ(back->textString(), ZaString(L"changed"));
  EXPECT_EQ(m->getBlockAttributeValue(block, back), eInvalidInput);

  ZaSmartPtr<ZaDbMLeader> t(new ZaDbMLeader, kZaRxObjAttach);
  t->setMText(mtextOf(L"NOTE").get());
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(5, 5, 0));
  t->mleaderImpl()->m_defaultContext.m_leaderRoots.append(root);
  t->setTextLocation(ZaGePoint3d(13, 24, 3));
  EXPECT_EQ(t->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(8, 9, 0));
  ZaGePoint3d at;
  EXPECT_THROW(m->getTextLocation(at), ZaError);
}
}  // namespace zatest_ZaDbMLeaderContentTest
namespace zatest_ZaDbMLeaderContentTest {
// Catches a multileader outside a database rebuilt, and a horizontal last
// segment kept as a leader segment instead of becoming the landing.
TEST(ZaDbMLeaderContent, AppliedPointsAndText) {
  ContentFixture f;
  ZaGePoint3dArray points;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(5, 5, 0), ZaGePoint3d(8, 5, 0)}) points.append(p);
  ZaSmartPtr<ZaDbMText> text = mtextOf(L"NOTE");
  ZaSmartPtr<ZaDbMLeader> loose(new ZaDbMLeader, kZaRxObjAttach);
  EXPECT_FALSE(ZaDbMLeader_applyData(loose.get(), points, text.get(), 0));
  EXPECT_EQ(loose->numLeaders(), 0);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new ZaDbMLeader);
  ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
  EXPECT_FALSE(ZaDbMLeader_applyData(m.get(), ZaGePoint3dArray(), text.get(), 0));
  EXPECT_FALSE(ZaDbMLeader_applyData(m.get(), points, text.get(), 2));
  m->setEnableDogleg(false);
  ASSERT_TRUE(ZaDbMLeader_applyData(m.get(), points, text.get(), 0));
  EXPECT_TRUE(m->enableDogleg());
  EXPECT_DOUBLE_EQ(m->doglegLength(), 3.0);
  EXPECT_EQ(m->textAngleType(), ZaDbMLeaderStyle::kHorizontalAngle);
  ZaArray<std::int32_t> lines;
  m->getLeaderLineIndexes(lines);
  ASSERT_EQ(lines.length(), 1u);
  std::int32_t n = 0;
  ASSERT_EQ(m->numVertices(lines[0], n), eOk);
  ASSERT_EQ(n, 2);
  ZaGePoint3d a, b;
  m->getVertex(lines[0], 0, a);
  m->getVertex(lines[0], 1, b);
  EXPECT_EQ(a, ZaGePoint3d(0, 0, 0));
  EXPECT_TRUE(b.isEqualTo(ZaGePoint3d(5, 5, 0))) << b.x << " " << b.y;
}
}  // namespace zatest_ZaDbMLeaderContentTest
namespace zatest_ZaDbMLeaderContentTest {
// Catches the underline or break codes looked for in the wrong case, and
// the fallback not answered without a text.
TEST(ZaDbMLeaderContent, TextCodes) {
  ContentFixture f;
  namespace g = ZaDbMLeaderGeometry;
  const struct {
    const wchar_t* contents;
    bool multiline, underlined;
  } rows[] = {{L"A\\PB", true, false}, {L"\\pxqc;A", true, false}, {L"A\\LB", false, true}, {L"a\\lb", false, false}};
  for (const auto& row : rows) {
    ZaSmartPtr<ZaDbMText> m = mtextOf(row.contents);
    EXPECT_EQ(g::isMultilineText(m.get(), !row.multiline), row.multiline) << row.contents;
    EXPECT_EQ(g::isUnderlinedText(m.get(), !row.underlined), row.underlined) << row.contents;
  }
  EXPECT_TRUE(g::isUnderlinedText(nullptr, true));
  EXPECT_FALSE(g::isMultilineText(nullptr, false));
}
}  // namespace zatest_ZaDbMLeaderContentTest
namespace zatest_ZaDbMLeaderContentTest {
/// The field code of the text field `host` carries, as it was set;
/// empty without one.
std::wstring fieldCodeOf(const ZaDbObject* host) {
  ZaSmartPtr<ZaDbField> field = ZaDbField::cast(host->getField(L"TEXT", ZaDb::kForRead).get());
  return field ? L"%<" + std::wstring(field->getFieldCode(0).c_str()) + L">%" : std::wstring();
}

// Catches an attribute value shown without the field of its value, the
// fields numbered by all labels where a definition that does not open
// should not count, and a definition's field not kept on the multileader.
TEST(ZaDbMLeaderContent, FieldsOfTheAttributeValues) {
  ContentFixture f;
  ScopedRxClass<ZaDbField> fieldClass;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  struct Graphics {
    Graphics() { zagiInitialize(); }
    ~Graphics() { zagiUninitialize(); }
  } graphics;
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  ZaDbObjectId defs[3];
  for (int i = 0; i < 3; ++i) {
    auto* def = new ZaDbAttributeDefinition;
    def->setTag(L"T");
    def->setTextString(L"value");
    defs[i] = f.db->append(block, def);
  }
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  f.db->addZaDbObject(m.get());
  m->setBlockContentId(block);
  ASSERT_EQ(m->mleaderImpl()->m_labels.length(), 3u);
  const wchar_t* codes[2] = {L"%<\\AcVar Date>%", L"%<\\AcVar Filename>%"};
  for (int k = 0; k < 2; ++k) {
    ZaSmartPtr<ZaDbField> field(new ZaDbField, kZaRxObjAttach);
    field->setFieldCode(codes[k]);
    m->setField(ZaDbMLeaderImpl::attributeFieldName(k + 1), field.get());
  }
  // Value 2's field comes with the second label's attribute.
  ZaSmartPtr<ZaDbAttribute> value;
  ASSERT_EQ(m->getBlockAttributeValue(defs[1], value), eOk);
  EXPECT_EQ(fieldCodeOf(value.get()), codes[1]);
  ASSERT_EQ(m->getBlockAttributeValue(defs[2], value), eOk);
  EXPECT_EQ(fieldCodeOf(value.get()), L"");

  // The first definition gone: the attributes drawn are the second and
  // third, with the fields 1 and 2.
  ZaSmartPtr<ZaDbObject>(defs[0].safeOpenObject(ZaDb::kForWrite))->erase();
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  std::vector<std::wstring> shown;
  for (const ZaRxObjectPtr& piece : pieces)
    if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(piece.get()))
      for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); !it->done(); it->step())
        shown.push_back(fieldCodeOf(it->entity().get()));
  EXPECT_EQ(shown, (std::vector<std::wstring>{codes[0], codes[1]}));

  // Setting the third value from a definition with a field keeps a copy
  // under value 3, evaluated on every occasion.
  {
    ZaSmartPtr<ZaDbObject> def = defs[2].safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbField> field(new ZaDbField, kZaRxObjAttach);
    field->setFieldCode(L"%<\\AcVar Author>%");
    def->setField(L"TEXT", field.get());
  }
  ZaSmartPtr<ZaDbAttribute> author(new ZaDbAttribute, kZaRxObjAttach);
  author->setTextString(L"someone");
  ASSERT_EQ(m->setBlockAttributeValue(defs[2], author.get()), eOk);
  ZaSmartPtr<ZaDbField> kept =
      ZaDbField::cast(m->getField(ZaDbMLeaderImpl::attributeFieldName(3), ZaDb::kForRead).get());
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::wstring(kept->getFieldCode(0).c_str()), L"\\AcVar Author");
  EXPECT_EQ(kept->evaluationOption(), 0x3F);
}
}  // namespace zatest_ZaDbMLeaderContentTest
namespace zatest_ZaDbMLeaderContentTest {
// Catches a block multileader measured without its block, and one with
// nothing to measure answering a box.
TEST(ZaDbMLeaderContent, ExtentsHoldTheBlock) {
  ContentFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Box");
  f.db->append(block, new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 2, 0)));
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaGeExtents3d box;
  EXPECT_EQ(m->getGeomExtents(box), eInvalidExtents);
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  auto* content = static_cast<MLContent_Block*>(c.newContent(ZaDbMLeaderStyle::kBlockContent));
  content->m_blockId = block;
  content->m_location = ZaGePoint3d(10, 10, 0);
  m->mleaderImpl()->m_contentType = c.m_contentType = ZaDbMLeaderStyle::kBlockContent;
  m->mleaderImpl()->setOverride(ZaDbMLeader::kBlockScale, true);
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(9, 10, 0));
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(-5, -5, 0));
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  ASSERT_EQ(m->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(-5, -5, 0))) << box.minPoint().x << " " << box.minPoint().y;
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(14, 12, 0))) << box.maxPoint().x << " " << box.maxPoint().y;
}
}  // namespace zatest_ZaDbMLeaderContentTest
namespace zatest_ZaDbMLeaderContentTest {
/// Definitions are annotative; attributes are not, once set so.
class AnnotativeDefinitions : public ZaDbAnnotativeObjectPE {
 public:
  mutable int madePlain = 0;
  bool annotative(const ZaDbObject* object) const override { return ZaDbAttributeDefinition::cast(object) != nullptr; }
  ZaResult setAnnotative(ZaDbObject*, bool on) override {
    madePlain += !on;
    return eOk;
  }
  ZaResult setFromStyle(ZaDbObject*, bool& changed) override {
    changed = false;
    return eOk;
  }
};

/// Scale data of a paper-to-drawing scale of 2.
class ScaleOfTwo : public ZaDbAnnotScaleObjectContextData {
 public:
  ZaResult getScale(double& scale) const override {
    scale = 2.0;
    return eOk;
  }
};

/// Every object's default data is the scale of 2.
class DefaultScaleOfTwo : public ZaDbObjectContextPE {
 public:
  ZaSmartPtr<ZaDbObjectContextData> getDefaultContextData(const ZaDbObject*, const ZaString&) const override {
    return ZaSmartPtr<ZaDbObjectContextData>(new ScaleOfTwo, kZaRxObjAttach);
  }
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject*, const ZaDbObjectContext&,
                                                      const ZaDbObjectContext&) const override {
    return {};
  }
};

// Catches a drawn attribute of an annotative definition shown at the
// definition's own height, or left annotative.
TEST(ZaDbMLeaderContent, AnnotativeDefinitionAttributeAtItsScale) {
  ContentFixture f;
  struct Graphics {
    Graphics() { zagiInitialize(); }
    ~Graphics() { zagiUninitialize(); }
  } graphics;
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativeClass;
  ScopedRxClass<ZaDbObjectContextInterface> interfaceClass;
  ScopedRxClass<ZaDbObjectContextPE> contextClass;
  ScopedRxClass<ZaDbObjectContextData> dataClass;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleDataClass;
  ZaStaticRxObject<AnnotativeDefinitions> annotative;
  ZaStaticRxObject<DefaultScaleOfTwo> contexts;
  ZaDbAttributeDefinition::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &annotative);
  ZaDbAttribute::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &annotative);
  ZaDbAttributeDefinition::desc()->addX(ZaDbObjectContextInterface::desc(), &contexts);
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  auto* def = new ZaDbAttributeDefinition;
  def->setTag(L"T");
  def->setTextString(L"value");
  def->setHeight(1.5);
  f.db->append(block, def);
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  m->setBlockContentId(block);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  std::vector<double> heights;
  for (const ZaRxObjectPtr& piece : pieces)
    if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(piece.get()))
      for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); !it->done(); it->step())
        heights.push_back(ZaDbAttribute::cast(it->entity().get())->height());
  ZaDbAttributeDefinition::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  ZaDbAttribute::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  ZaDbAttributeDefinition::desc()->delX(ZaDbObjectContextInterface::desc());
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_DOUBLE_EQ(heights[0], 3.0);
  EXPECT_GE(annotative.madePlain, 1);
}
}  // namespace zatest_ZaDbMLeaderContentTest
