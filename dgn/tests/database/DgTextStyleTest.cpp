// Text styles: the filed record, inheritance along the parent chain (with
// chains that loop), override bookkeeping, the copy of inherited values,
// scaling, the text style table with its entry ids and default style, and
// the default style taken from the table's XAttribute.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/rx/RxObject.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextStyleTest {
using zatest_DgTestModule::DgModuleTest;

class DgTextStyle : public DgModuleTest {
 protected:
  DgTextStyle() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_table = ZaDgTextStyleTable::cast(ZaDgTextStyleTable::desc()->create().get());
    m_db->addZaDgElement(m_table.get());
    m_db->dbImpl()->m_textStyleTable = m_table;  // as the reader files it
  }
  static ZaDgTextStyleTableRecordPtr newStyle(const wchar_t* name) {
    ZaDgTextStyleTableRecordPtr style =
        ZaDgTextStyleTableRecord::cast(ZaDgTextStyleTableRecord::desc()->create().get());
    style->setName(name);
    return style;
  }
  ZaDgTextStyleTableRecordPtr add(const wchar_t* name, std::uint32_t parent = 0) {
    ZaDgTextStyleTableRecordPtr style = newStyle(name);
    m_db->addZaDgElement(style.get());
    m_table->add(style);
    if (parent) style->rec().SetParentTextStyleID(parent);
    return style;
  }

  ZaDgDatabasePtr m_db;
  ZaDgTextStyleTablePtr m_table;
};

// Catches a record filed with a wrong layout: 8 bytes, the 192-byte block,
// the name length, the name, zeros to a multiple of 8; read back equal.
TEST_F(DgTextStyle, RecordFilingRoundTrip) {
  ZaDgTextStyleTableRecordPtr style = newStyle(L"Std");
  CDGTextStyle& rec = style->rec();
  rec.setEntryId(4);
  rec.data().fontEntryId = 1025;
  rec.data().textHeight = 2.5;
  rec.data().overrideFlags = 0x0000080000000009ull;
  rec.data().overlineSymbology = {3, 4, 5};
  rec.data().reserved184 = 7.5;
  ZaDgRecordWriter out;
  rec.dgnOutFields(out);
  ASSERT_EQ(out.data().length(), 208u) << "8 + 192 + 2 + 3 padded to 208";
  const std::uint8_t* p = out.data().getPtr();
  EXPECT_EQ(zadgLoad32(p), 4u);
  EXPECT_EQ(zadgLoad32(p + 8), 1025u);
  EXPECT_EQ(zadgLoad64(p + 8 + 160), 0x0000080000000009ull);
  EXPECT_EQ(zadgLoad16(p + 200), 3);
  EXPECT_EQ(std::memcmp(p + 202, "Std", 3), 0);
  // The whole element through its class, read back.
  ZaDgRecordWriter element;
  style->dgnOut(element);
  ZaDgTextStyleTableRecordPtr back = ZaDgTextStyleTableRecord::cast(
      zadgElementFromRecord(element.data().getPtr(), element.data().length(), ZaDg::kFileFiler, 3).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_STREQ(back->getName().c_str(), L"Std");
  EXPECT_EQ(back->getEntryId(), 4u);
  EXPECT_EQ(std::memcmp(&back->rec().data().overlineSymbology, &rec.data().overlineSymbology, 12), 0);
  EXPECT_DOUBLE_EQ(back->rec().data().reserved184, 7.5);
  EXPECT_EQ(back->rec().data().overrideFlags, rec.data().overrideFlags);
}

// Catches a name length that reads past the fixed part: it is cut.
TEST_F(DgTextStyle, NameLongerThanTheRecordIsCut) {
  ZaDgRecordWriter out;
  out.wrUInt32(1);
  out.wrUInt32(0);
  ZaDgTextStyleData().dgnOutFields(out);
  out.wrUInt16(40);
  out.wrBytes("ABCDEFGHIJ", 10);
  CDGTextStyle rec;
  // A fixed part as long as the bytes (no linkages).
  rec.getElementHeader().header().attributeOffset = std::int32_t(out.data().length() / 2);
  ZaDgRecordReader in(out.data().getPtr(), out.data().length());
  EXPECT_EQ(rec.dgnInFields(in), eOk);
  EXPECT_STREQ(rec.getName().c_str(), L"ABCDEFGHIJ");
}

// Catches a style that does not inherit: one that overrides nothing takes
// every value property from its parent chain.
TEST_F(DgTextStyle, StyleOverridingNothingInheritsEverything) {
  ZaDgTextStyleTableRecordPtr grand = add(L"G");
  ZaDgTextStyleData& g = grand->rec().data();
  g.fontEntryId = 1025, g.shxBigFontId = 600, g.textWidth = 1.5, g.textHeight = 2.5, g.slant = 0.25;
  g.lineSpacing = 3, g.underlineOffset = 0.5, g.overlineOffset = 0.75, g.justification = 7;
  g.nodeJustification = 8, g.lineLength = 40, g.textDirection = 4, g.backgroundSymbology = {2, 3, 4};
  g.backgroundFillColor = 5, g.backgroundBorder.set(0.1, 0.2), g.underlineSymbology = {6, 7, 8};
  g.overlineSymbology = {9, 10, 11}, g.color = 12, g.lineOffset.set(1, 2), g.interCharSpacing = 0.3;
  g.flags = 0x3u << 14;
  ZaDgTextStyleTableRecordPtr parent = add(L"P", grand->getEntryId());
  ZaDgTextStyleTableRecordPtr child = add(L"C", parent->getEntryId());
  EXPECT_EQ(child->getFontEntryId(), 1025u);
  EXPECT_EQ(child->getShxBigFontId(), 600u);
  EXPECT_DOUBLE_EQ(child->getTextWidth(), 1.5);
  EXPECT_DOUBLE_EQ(child->getTextHeight(), 2.5);
  EXPECT_DOUBLE_EQ(child->getSlant(), 0.25);
  EXPECT_DOUBLE_EQ(child->getLineSpacing(), 3);
  EXPECT_DOUBLE_EQ(child->getUnderlineOffset(), 0.5);
  EXPECT_DOUBLE_EQ(child->getOverlineOffset(), 0.75);
  EXPECT_EQ(child->getJustification(), 7u);
  EXPECT_EQ(child->getTextNodeJustification(), 8u);
  EXPECT_EQ(child->getLineLength(), 40u);
  EXPECT_EQ(child->getTextDirection(), 4u);
  EXPECT_EQ(child->getBackgroundLineStyleEntryId(), 2u);
  EXPECT_EQ(child->getBackgroundLineWeight(), 3u);
  EXPECT_EQ(child->getBackgroundColorIndex(), 4u);
  EXPECT_EQ(child->getBackgroundFillColorIndex(), 5u);
  EXPECT_DOUBLE_EQ(child->getBackgroundBorder().y, 0.2);
  EXPECT_EQ(child->getUnderlineLineStyleEntryId(), 6u);
  EXPECT_EQ(child->getUnderlineLineWeight(), 7u);
  EXPECT_EQ(child->getUnderlineColorIndex(), 8u);
  EXPECT_EQ(child->getOverlineLineStyleEntryId(), 9u);
  EXPECT_EQ(child->getOverlineLineWeight(), 10u);
  EXPECT_EQ(child->getOverlineColorIndex(), 11u);
  EXPECT_EQ(child->getColorIndex(), 12u);
  EXPECT_DOUBLE_EQ(child->getLineOffset().y, 2);
  EXPECT_DOUBLE_EQ(child->getInterCharacter(), 0.3);
  EXPECT_EQ(child->getLineSpacingType(), 3u);
  // The copy down the chain gives the same values and marks them.
  CDGTextStyle& c = child->rec();
  c.saveStyleData();
  c.updateByParentData();
  EXPECT_EQ(c.GetFontID(), 1025u);
  EXPECT_DOUBLE_EQ(c.GetTextHeight(), 2.5);
  EXPECT_EQ(c.GetBackgroundLineColor(), 4u);
  EXPECT_EQ((c.data().flags >> 14) & 3u, 3u);
  EXPECT_EQ(parent->rec().GetFontID(), 0u) << "the parent has its own data again";
  for (unsigned bit : {0u, 3u, 12u, 20u, 36u, 38u, 40u}) EXPECT_TRUE(child->getOverrideFlag(bit)) << bit;
  c.restoreStyleData();
  EXPECT_EQ(c.GetFontID(), 0u);
  EXPECT_EQ(c.data().overrideFlags, 0u);
}

// Catches an override that is not honoured and setters that do not mark.
TEST_F(DgTextStyle, OverridesStopInheritance) {
  ZaDgTextStyleTableRecordPtr parent = add(L"P");
  parent->rec().data().textHeight = 2.5;
  ZaDgTextStyleTableRecordPtr child = add(L"C", parent->getEntryId());
  child->rec().data().textHeight = 1;
  EXPECT_DOUBLE_EQ(child->getTextHeight(), 2.5);
  child->setTextHeight(3);
  EXPECT_TRUE(child->getHeightOverrideFlag());
  EXPECT_DOUBLE_EQ(child->getTextHeight(), 3);
  // Without a parent a setter leaves the override word.
  parent->setTextHeight(4);
  EXPECT_EQ(parent->rec().data().overrideFlags, 0u);
  parent->setSlant(0.2);
  EXPECT_TRUE(parent->getItalicsFlag());
  parent->setColorIndex(5);
  EXPECT_TRUE(parent->getColorFlag());
  child->setUnderlineFlag(false);
  EXPECT_TRUE(child->getUnderlineOverrideFlag());
  child->setLineSpacingType(ZaDgTextExtendedProperties::LineSpacingType(7));
  EXPECT_EQ(child->getLineSpacingType(), ZaDgTextExtendedProperties::kAtLeast);
  // A colour index above 255 is refused but still marks the override.
  child->setUnderlineColorIndex(256);
  EXPECT_EQ(child->rec().GetUnderlineLineColor(), 0u);
  EXPECT_TRUE(child->getUnderlineColorOverrideFlag());
  EXPECT_FALSE(child->getUnderlineStyleFlag());
  // An unknown parent throws and leaves the parent.
  EXPECT_THROW(child->setParentTextStyleEntryId(99), ZaError);
  EXPECT_EQ(child->getParentTextStyleEntryId(), parent->getEntryId());
}

// Catches a hang on a parent chain that loops: the getters and the copy of
// inherited values stop, and setting a looping parent is refused.
TEST_F(DgTextStyle, LoopingParentChainsStop) {
  ZaDgTextStyleTableRecordPtr a = add(L"A");
  ZaDgTextStyleTableRecordPtr b = add(L"B", a->getEntryId());
  a->rec().SetParentTextStyleID(b->getEntryId());  // as a damaged file can hold
  a->rec().data().textHeight = 1;
  b->rec().data().textHeight = 2;
  EXPECT_DOUBLE_EQ(a->getTextHeight(), 2);
  EXPECT_DOUBLE_EQ(b->getTextHeight(), 1);
  ZaDgTextStyleTableRecordPtr self = add(L"S");
  self->rec().SetParentTextStyleID(self->getEntryId());
  EXPECT_DOUBLE_EQ(self->getTextWidth(), 0);
  a->rec().saveStyleData();
  a->rec().updateByParentData();
  a->rec().restoreStyleData();
  EXPECT_DOUBLE_EQ(a->rec().GetTextHeight(), 1) << "the loop left no inherited value behind";
  EXPECT_DOUBLE_EQ(b->rec().GetTextHeight(), 2);
  self->rec().updateByParentData();
  ZaDgTextStyleTableRecordPtr c = add(L"C");
  b->rec().SetParentTextStyleID(c->getEntryId());
  EXPECT_THROW(c->setParentTextStyleEntryId(a->getEntryId()), ZaError);
  EXPECT_EQ(c->getParentTextStyleEntryId(), 0u);
}

// Catches a stack exhausted by a long parent chain (as a damaged file can
// hold): the copy stops at its depth bound, the getters walk the whole chain.
TEST_F(DgTextStyle, LongParentChainsEnd) {
  ZaDgTextStyleTableRecordPtr root = add(L"root");
  root->rec().data().fontEntryId = 9;
  std::uint32_t parent = root->getEntryId();
  ZaDgTextStyleTableRecordPtr last;
  for (int i = 0; i < 2000; ++i) {
    last = add((L"s" + std::to_wstring(i)).c_str(), parent);
    parent = last->getEntryId();
  }
  EXPECT_EQ(last->getFontEntryId(), 9u);
  last->rec().saveStyleData();
  last->rec().updateByParentData();
  last->rec().restoreStyleData();
  EXPECT_EQ(last->rec().GetFontID(), 0u);
}

// Catches the copy of inherited values ignoring the decoration flags.
TEST_F(DgTextStyle, CopyOfTheOverlineStyle) {
  ZaDgTextStyleTableRecordPtr parent = add(L"P");
  parent->rec().data().overlineSymbology.style = 6;
  ZaDgTextStyleTableRecordPtr child = add(L"C", parent->getEntryId());
  child->rec().updateByParentData();
  // Row 9 sets the child's overline style flag, so the line style is not
  // copied; the flag copy then clears it again to the parent's value.
  EXPECT_EQ(child->rec().GetOverlineLineStyleID(), 0u);
  EXPECT_FALSE(child->getOverlineStyleFlag());
}

// Catches lengths that scale against their flags.
TEST_F(DgTextStyle, ScalingFollowsTheFlags) {
  CDGTextStyle rec;
  rec.data().lineSpacing = 1, rec.data().interCharSpacing = 1, rec.data().textWidth = 1;
  rec.data().flags = (3u << 14) | ZaDgTextStyleFlags::kZevuInterCharSpacing;
  rec.Scale(2);
  EXPECT_DOUBLE_EQ(rec.data().lineSpacing, 1);
  EXPECT_DOUBLE_EQ(rec.data().interCharSpacing, 1);
  EXPECT_DOUBLE_EQ(rec.data().textWidth, 2);
  rec.data().flags = 2u << 14;
  rec.Scale(2);
  EXPECT_DOUBLE_EQ(rec.data().lineSpacing, 2);
  rec.data().lineOffset.set(1, 1);
  rec.data().textHeight = 1;
  ZaGeMatrix3d stretch;
  stretch.setToScaling(ZaGeScale3d(2, 3, 1));
  rec.transformBy(stretch);
  EXPECT_DOUBLE_EQ(rec.data().lineOffset.x, 2);
  EXPECT_DOUBLE_EQ(rec.data().lineOffset.y, 3);
  EXPECT_DOUBLE_EQ(rec.data().textHeight, 3);
  rec.SetLineLength(70000);
  EXPECT_EQ(rec.GetLineLength(), 4464u);
}

// Catches wrong entry ids and checks of the table's add.
TEST_F(DgTextStyle, TableAddsAndFindsStyles) {
  ZaDgTextStyleTableRecordPtr first = add(L"One");
  EXPECT_EQ(first->getEntryId(), 1u);
  EXPECT_EQ(add(L"Two")->getEntryId(), 2u);
  EXPECT_EQ(m_table->getAt(ZaString(L"Two")), m_table->getAt(2u));
  const struct { const wchar_t* name; ZaResult code; } refused[] = {{L"", eEmptyRecordName},
                                                                     {L"One", eDuplicateRecordName}};
  for (const auto& row : refused) {
    try {
      m_table->add(newStyle(row.name));
      ADD_FAILURE() << "accepted";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), row.code);
    }
  }
  ZaDgTextStyleTableRecordPtr checked = newStyle(L"Checked");
  checked->rec().SetFontID(100);
  m_table->add(checked, true);  // a resource font number needs no record
  ZaDgTextStyleTableRecordPtr badFont = newStyle(L"BadFont");
  badFont->rec().SetFontID(600);
  EXPECT_THROW(m_table->add(badFont, true), ZaError);
  ZaDgTextStyleTableRecordPtr badParent = newStyle(L"BadParent");
  badParent->rec().SetParentTextStyleID(77);
  EXPECT_THROW(m_table->add(badParent, true), ZaError);
  // An erased record's name comes back with its entry id.
  const std::uint32_t oneId = first->getEntryId();
  first->erase(true);
  ZaDgTextStyleTableRecordPtr again = newStyle(L"One");
  m_db->addZaDgElement(again.get());
  m_table->add(again);
  EXPECT_EQ(again->getEntryId(), oneId);
}

// Catches a default style that entry id 0 and its name do not find, or
// that loses its height.
TEST_F(DgTextStyle, DefaultStyleByIdZeroAndName) {
  EXPECT_TRUE(m_table->getAt(0u).isNull());
  ZaDgTextStyleTableRecordPtr style = newStyle(L"Default");
  style->rec().data().textHeight = 4;
  m_table->setDefaultData(style);
  const ZaDgElementId id = m_table->getAt(0u);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(m_table->getAt(ZaString(L"Default")), id);
  EXPECT_TRUE(m_table->getAt(ZaString(L"default")).isNull());
  ZaDgTextStyleTableRecordPtr zero = newStyle(L"Zero");
  m_table->setDefaultData(zero);
  EXPECT_DOUBLE_EQ(m_table->getDefaultData()->rec().GetTextHeight(), 4) << "a height of 0 keeps the old one";
  EXPECT_STREQ(m_table->getDefaultData()->getName().c_str(), L"Zero");
  // A child of the default style (parent 0 is no parent): own values.
  ZaDgTextStyleTableRecordPtr child = add(L"Child");
  EXPECT_DOUBLE_EQ(child->getTextHeight(), 0);
}

// Catches a default style not taken from the table's XAttribute.
TEST_F(DgTextStyle, DefaultStyleComesFromItsXAttribute) {
  ZaDgTextStyleTableRecordPtr style = newStyle(L"FromFile");
  style->rec().data().fontEntryId = 1025;
  style->rec().data().textHeight = 6;
  ZaSmartPtr<ZaDgDefaultTextStyleXAttribute> xa = ZaDgDefaultTextStyleXAttribute::createObject();
  xa->setDefaultTextStyle(style);
  m_table->addXAttribute(kZaDgDefaultTextStyleHandlerId, ZaRxObjectPtr(xa.get()));
  zadgTextStyleTableLoaded(m_table.get());
  ZaDgTextStyleTableRecordPtr def = m_table->getDefaultData();
  ASSERT_FALSE(def.isNull());
  EXPECT_STREQ(def->getName().c_str(), L"FromFile");
  EXPECT_EQ(def->getFontEntryId(), 1025u);
  EXPECT_DOUBLE_EQ(def->getTextHeight(), 6);
  EXPECT_NE(def.get(), style.get()) << "a copy, not the caller's record";
  // A payload that does not read as a text style leaves the held record.
  ZaBinaryData junk;
  junk.resize(7);
  xa->readData(junk, m_db.get());
  EXPECT_STREQ(xa->getDefaultTextStyle()->getName().c_str(), L"FromFile");
  ZaBinaryData untouched;
  untouched.resize(3);
  ZaDgDefaultTextStyleXAttribute::createObject()->writeData(untouched);
  EXPECT_EQ(untouched.length(), 3u);
}
// Catches a drawing text style that loses the font, the width factor or
// the direction rules.
TEST_F(DgTextStyle, DrawingTextStyle) {
  struct Host : ZaDgHostAppServices {
    void addRef() override {}
    void release() override {}
  } host;
  ZaDgTextStyleTableRecordPtr style = add(L"Notes");
  {
    // No resource font map: no font at all, the default drawing style
    // replaces what the style held before.
    ZaDgRscFontMap::uninit();
    ZaGiTextStyle used;
    used.set(L"other.shx", L"big.shx", 5, 2, 0.3, 1, true, true, false, true, false);
    style->getGiTextStyle(used);
    EXPECT_STREQ(used.ttfdescriptor().fileName().c_str(), L"CHAR_FAST_FONT");
    EXPECT_TRUE(used.bigFontFileName().isEmpty());
    EXPECT_DOUBLE_EQ(used.textSize(), 1);
    EXPECT_DOUBLE_EQ(used.xScale(), 1);
    EXPECT_DOUBLE_EQ(used.obliquingAngle(), 0);
    EXPECT_FALSE(used.isBackward() || used.isUpsideDown() || used.isOverlined());
  }
  ZaDgRscFontMap::init(&host);  // no resource file: the fast font alone
  style->rec().data().textHeight = 2;
  style->rec().data().textWidth = 3;
  style->rec().data().textDirection = 32;
  style->rec().data().flags = ZaDgTextStyleFlags::kUnderline;
  ZaGiTextStyle gi;
  style->getGiTextStyle(gi);
  EXPECT_STREQ(gi.ttfdescriptor().fileName().c_str(), L"CHAR_FAST_FONT") << "font 0: the fast font";
  EXPECT_DOUBLE_EQ(gi.textSize(), 2);
  EXPECT_DOUBLE_EQ(gi.xScale(), 1.5);
  EXPECT_TRUE(gi.isBackward());
  EXPECT_TRUE(gi.isUnderlined());
  EXPECT_FALSE(gi.isVertical());
  style->rec().data().textDirection = 36;
  style->rec().data().textHeight = 0;
  ZaGiTextStyle combined;
  style->getGiTextStyle(combined);
  EXPECT_FALSE(combined.isBackward() || combined.isUpsideDown() || combined.isVertical());
  EXPECT_DOUBLE_EQ(combined.xScale(), 1.0) << "a height of 0 leaves the width factor";
  EXPECT_STREQ(combined.styleName().c_str(), L"Notes");
  ZaDgRscFontMap::uninit();
}

// Traits that keep the last text style handed to them.
struct KeptTextStyle : ZaStaticRxObject<ZaGiTextStyleTraits> {
  void textStyle(ZaGiTextStyle& style) const override { style = kept; }
  void setTextStyle(const ZaGiTextStyle& style) override {
    kept = style;
    ++calls;
  }
  ZaGiTextStyle kept;
  int calls = 0;
};

// Catches a style that does not reach the traits and a ready-made font that is loaded over instead of used as it is.
TEST_F(DgTextStyle, StylesHandTheirDrawingTextStyleToTraits) {
  struct Host : ZaDgHostAppServices {
    void addRef() override {}
    void release() override {}
  } host;
  ZaDgRscFontMap::init(&host);
  ZaDgTextStyleTableRecordPtr style = add(L"Labels");
  style->rec().data().textHeight = 4;
  style->rec().data().textWidth = 2;
  KeptTextStyle traits;
  EXPECT_EQ(style->subSetAttributes(&traits), 0u);
  EXPECT_EQ(traits.calls, 1);
  EXPECT_DOUBLE_EQ(traits.kept.textSize(), 4);
  EXPECT_DOUBLE_EQ(traits.kept.xScale(), 0.5);
  EXPECT_STREQ(traits.kept.styleName().c_str(), L"Labels");
  EXPECT_EQ(style->subSetAttributes(nullptr), 0u) << "no traits: nothing to hand over";

  ZaDgTextStyleTableRecordExPtr ex = ZaDgTextStyleTableRecordEx::createObject();
  EXPECT_EQ(ex->getElementType(), 0xFFFFFFFFu);
  EXPECT_EQ(ex->getElementSubType(), 0xFFFFFFFFu);
  EXPECT_TRUE(ex->getFont().isNull());
  ZaRscFontDescriptor fast;
  ZaRscFontFile::initRscDefaultFont(fast);
  ZaSmartPtr<ZaFont> font(ZaRscFont::createFont(fast));
  ex->setFont(font);
  ex->setFont(font);
  EXPECT_EQ(ex->getFont().get(), font.get());
  ex->setName(L"Symbols");
  ex->rec().data().textHeight = 1;
  m_db->addZaDgElement(ex.get());
  KeptTextStyle exTraits;
  ex->subSetAttributes(&exTraits);
  ASSERT_EQ(exTraits.calls, 1);
  EXPECT_EQ(exTraits.kept.getFont(), font.get()) << "the held font, not a loaded one";
  EXPECT_TRUE(exTraits.kept.isShape() && exTraits.kept.isShapeLoaded());
  EXPECT_TRUE(exTraits.kept.isShxFont() && exTraits.kept.isPreLoaded());
  ex->setFont(ZaSmartPtr<ZaFont>());
  EXPECT_TRUE(ex->getFont().isNull());
  ZaDgRscFontMap::uninit();

}

// Catches a default style that loses the header's active text style, the
// height rule of a style of height 0, or the host's default text size.
TEST_F(DgTextStyle, DefaultStyleAndTheHeadersActiveTextStyle) {
  struct Host : ZaDgHostAppServices {
    void addRef() override {}
    void release() override {}
  } host;
  host.setVN_TEXTSIZE(7.5);
  m_db->setAppServices(&host);
  ZaSmartPtr<ZaDgDesignFileHeader> header = ZaDgDesignFileHeader::createObject();
  m_db->addZaDgElement(header.get());
  m_db->dbImpl()->m_designFileHeaderId = header->elementId();
  EFileHeader& block = *static_cast<EFileHeader*>(header->impl());

  m_table->styleTable()->initialize();
  EXPECT_DOUBLE_EQ(block.textStyleData().textHeight, 7.5);
  EXPECT_DOUBLE_EQ(block.textStyleData().textWidth, 7.5);
  ZaDgTextStyleTableRecordPtr def = m_table->getDefaultData();
  ASSERT_FALSE(def.isNull()) << "a new table makes its default from the header";
  EXPECT_DOUBLE_EQ(def->getTextHeight(), 7.5);

  ZaDgTextStyleTableRecordPtr flat = newStyle(L"Flat");
  flat->rec().data().fontEntryId = 3;
  flat->rec().data().color = 4;
  m_table->setDefaultData(flat);
  EXPECT_EQ(block.textStyleData().fontEntryId, 3u);
  EXPECT_EQ(block.textStyleData().color, 4u);
  EXPECT_DOUBLE_EQ(block.textStyleData().textHeight, 7.5) << "height 0 keeps the header's";
  EXPECT_DOUBLE_EQ(m_table->getDefaultData()->getTextHeight(), 7.5) << "and the old default's";
  ZaDgTextStyleTableRecordPtr tall = newStyle(L"Tall");
  tall->rec().data().textHeight = 2;
  m_table->setDefaultData(tall);
  EXPECT_DOUBLE_EQ(block.textStyleData().textHeight, 2);

  m_table->getDefaultData(ZaDg::kForWrite)->rec().SetTextHeight(0);
  m_table->styleTable()->correctDefaultTextStyleByDatabase(m_db.get());
  EXPECT_DOUBLE_EQ(m_table->getDefaultData()->getTextHeight(), 7.5);
  EXPECT_DOUBLE_EQ(m_table->getDefaultData()->getTextWidth(), 7.5);
}
}  // namespace zatest_DgTextStyleTest
