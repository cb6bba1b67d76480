// Texts against their database's tables: font numbers resolved through the
// font table (the drawing font, the code page of a big font, setters that
// refuse unknown numbers), the text style's italics and slant, and the
// justification box measured with the font.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextTablesTest {
using zatest_DgTestModule::DgModuleTest;

class DgTextHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
  ZaString findFile(const ZaString&, ZaRxObject*, FindFileHint) override { return ZaString(); }
};

// A database with a font table (a TrueType font 1024, an SHX font 512, a
// big font 513) and a text style table (an italic style with a slant).
class DgTextTables : public DgModuleTest {
 protected:
  DgTextTables() {
    ZaDgRscFontMap::uninit();
    ZaDgRscFontMap::init(&m_host);
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_db->setAppServices(&m_host);
    m_fonts = ZaDgFontTable::cast(ZaDgFontTable::desc()->create().get());
    m_db->addZaDgElement(m_fonts.get());
    m_db->dbImpl()->m_fontTable = m_fonts;
    m_fonts->add(font(L"Arial", kFontTypeTrueType));
    m_fonts->add(font(L"romans", kFontTypeShx));
    m_fonts->add(font(L"chineset", kFontTypeBig));
    m_styles = ZaDgTextStyleTable::cast(ZaDgTextStyleTable::desc()->create().get());
    m_db->addZaDgElement(m_styles.get());
    m_db->dbImpl()->m_textStyleTable = m_styles;
    m_style = ZaDgTextStyleTableRecord::cast(ZaDgTextStyleTableRecord::desc()->create().get());
    m_style->setName(L"Slanted");
    m_db->addZaDgElement(m_style.get());
    m_styles->add(m_style);
    m_style->setItalicsFlag(true);
    m_style->setSlant(0.25);
  }
  ~DgTextTables() override { ZaDgRscFontMap::uninit(); }
  static ZaDgFontTableRecordPtr font(const wchar_t* name, ZaTagFontType kind) {
    ZaDgFontTableRecordPtr record = ZaDgFontTableRecord::cast(ZaDgFontTableRecord::desc()->create().get());
    record->setName(name);
    static_cast<CDGFont*>(record->impl())->setType(kind);
    return record;
  }
  template <class T>
  ZaSmartPtr<T> text(const wchar_t* characters, bool resident = true) {
    ZaSmartPtr<T> t = T::cast(T::desc()->create().get());
    if (resident) m_db->addZaDgElement(t.get());
    t->setText(characters);
    t->setHeightMultiplier(2.0);
    t->setLengthMultiplier(2.0);
    t->setLength(100.0);
    return t;
  }

  DgTextHost m_host;
  ZaDgDatabasePtr m_db;
  ZaDgFontTablePtr m_fonts;
  ZaDgTextStyleTablePtr m_styles;
  ZaDgTextStyleTableRecordPtr m_style;
};

// Catches setters that store numbers the tables do not hold, or refuse the
// resource numbers and a text without database.
TEST_F(DgTextTables, SettersRefuseWhatTheTablesDoNotHold) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"A");
  t->setFontNumberOverrideFlag(false);
  t->setFontEntryId(300);
  EXPECT_EQ(t->getFontEntryId(), 127u) << "a number above the resource fonts the table lacks";
  EXPECT_FALSE(t->getFontNumberOverrideFlag());
  for (std::uint32_t accepted : {200u, 1024u, 512u}) {
    t->setFontEntryId(accepted);
    EXPECT_EQ(t->getFontEntryId(), accepted);
  }
  EXPECT_TRUE(t->getFontNumberOverrideFlag());
  t->setShxBigFontEntryId(600);
  EXPECT_EQ(t->getShxBigFontEntryId(), 0u);
  t->setShxBigFontEntryId(513);
  EXPECT_EQ(t->getShxBigFontEntryId(), 513u);
  t->setTextStyleEntryId(99);
  EXPECT_FALSE(t->getTextStyleFlag());
  t->setTextStyleEntryId(m_style->getEntryId());
  EXPECT_TRUE(t->getTextStyleFlag());
  EXPECT_EQ(t->getTextStyleEntryId(), m_style->getEntryId());

  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::cast(ZaDgTextNode2d::desc()->create().get());
  m_db->addZaDgElement(node.get());
  node->setFontEntryId(300);
  EXPECT_NE(node->getFontEntryId(), 300u);
  node->setFontEntryId(1024);
  EXPECT_EQ(node->getFontEntryId(), 1024u);

  ZaSmartPtr<ZaDgText2d> loose = text<ZaDgText2d>(L"A", false);
  loose->setFontEntryId(300);
  EXPECT_EQ(loose->getFontEntryId(), 300u) << "without a database any number goes";
}

// Catches a drawing font or code page that does not come from the font
// table: the font's name and kind, the fast font for a number nobody
// holds, the code page of a big font's name.
TEST_F(DgTextTables, FontNumbersResolveThroughTheFontTable) {
  const struct { std::uint32_t number; const wchar_t* name; bool trueType; ZaCodePageId codePage; } rows[] = {
      {1024, L"Arial", true, CP_UNDEFINED},
      {512, L"romans", false, CP_UNDEFINED},
      {513, L"chineset", false, CP_ANSI_950},
      {40, L"CHAR_FAST_FONT", false, CP_UNDEFINED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"AB");
    t->text()->m_fontId = row.number;
    ZaDgTextDrawing d;
    ASSERT_TRUE(t->getDrawing(d, nullptr));
    EXPECT_STREQ(d.font.name.c_str(), row.name);
    EXPECT_EQ(d.font.trueType, row.trueType);
    EXPECT_EQ(t->text()->getCodepage(), row.codePage);
  }
  EXPECT_TRUE(zadgTextFontForDrawing(nullptr, 1024).name.isEmpty());
}

// Catches italics and slant that ignore the text style, or that override
// what the text itself overrides.
TEST_F(DgTextTables, ItalicsAndSlantComeFromTheTextStyle) {
  ZaSmartPtr<ZaDgText3d> t = text<ZaDgText3d>(L"A");
  double angle = -1.0;
  EXPECT_FALSE(t->getSlantAngle(angle)) << "no style named";
  EXPECT_FALSE(t->getItalics());
  t->setTextStyleEntryId(m_style->getEntryId());
  t->setStyleOverridesFlag(true);
  EXPECT_TRUE(t->getSlantAngle(angle));
  EXPECT_DOUBLE_EQ(angle, 0.25);
  EXPECT_TRUE(t->getItalics());
  t->setItalics(false);
  EXPECT_FALSE(t->getItalics()) << "the text overrides the italics";
  EXPECT_FALSE(t->getSlantAngle(angle));
  EXPECT_DOUBLE_EQ(angle, 0.25) << "the slant still comes from the style";
}

// Catches a justification box that is still the stored length: measured
// with the font it is far shorter than the stored 100, each trailing space
// widens it, and without a database the stored length stands.
TEST_F(DgTextTables, JustificationBoxIsMeasuredWithTheFont) {
  auto rightBottomX = [&](const wchar_t* characters, bool resident) {
    ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(characters, resident);
    t->setJustification(ZaDg::kRightBottom);
    return t->getPosition().x;
  };
  const double ab = rightBottomX(L"AB", true), spaced = rightBottomX(L"AB ", true);
  EXPECT_GT(ab, 0.0);
  EXPECT_LT(ab, 20.0);
  EXPECT_GT(spaced, ab);
  EXPECT_DOUBLE_EQ(rightBottomX(L"AB", false), 100.0);
}
// Catches a style applied without its values, with overrides left set, at
// the wrong scale, or left scaled afterwards.
TEST_F(DgTextTables, ApplyingATextStyleCopiesAndFollowsIt) {
  m_style->setFontEntryId(1024);
  m_style->setJustification(ZaDg::kCenterCenter);
  m_style->setTextHeight(5.0);
  m_style->setTextWidth(4.0);
  m_style->setUnderlineFlag(true);
  m_style->setColorIndex(3);
  m_style->setTextDirection(ZaDg::kBackwards);
  const struct { double fallbackScale, height, width; } rows[] = {{-1.0, 5.0, 4.0}, {2.0, 10.0, 8.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fallbackScale);
    ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"A");
    t->setFontEntryId(512);
    t->setJustification(ZaDg::kRightTop);
    ASSERT_TRUE(t->applyTextStyle(m_style->elementId(), true, row.fallbackScale, true));
    EXPECT_EQ(t->getTextStyleEntryId(), m_style->getEntryId());
    EXPECT_EQ(t->getFontEntryId(), 1024u);
    EXPECT_FALSE(t->getFontNumberOverrideFlag());
    EXPECT_EQ(t->getJustification(), ZaDg::kCenterCenter);
    EXPECT_FALSE(t->getJustificationOverrideFlag());
    EXPECT_DOUBLE_EQ(t->getHeightMultiplier(), row.height);
    EXPECT_DOUBLE_EQ(t->getLengthMultiplier(), -row.width) << "a backwards 2D text runs its width negative";
    EXPECT_TRUE(t->getHeightOverrideFlag());
    EXPECT_TRUE(t->getUnderlineFlag());
    EXPECT_FALSE(t->getUnderlineOverrideFlag());
    EXPECT_TRUE(t->getBackwardsFlag());
    EXPECT_EQ(t->getColorIndex(), 3u);
    EXPECT_DOUBLE_EQ(m_style->getTextHeight(), 5.0) << "the style is put back";
  }
  // A zero style height keeps the text's size unless forced.
  m_style->setTextHeight(0.0);
  ZaSmartPtr<ZaDgText2d> kept = text<ZaDgText2d>(L"A");
  kept->applyTextStyle(m_style->elementId(), true, -1.0, false);
  EXPECT_DOUBLE_EQ(kept->getHeightMultiplier(), 2.0);
  EXPECT_FALSE(text<ZaDgText2d>(L"A", false)->applyTextStyle(ZaDgElementId()));
  EXPECT_THROW(kept->applyTextStyle(m_fonts->elementId()), ZaError);
}

// Catches a new text that does not take the database's default style.
TEST_F(DgTextTables, DatabaseDefaultsApplyTheDefaultStyle) {
  m_styles->styleTable()->correctDefaultTextStyleByDatabase(m_db.get());
  ZaSmartPtr<ZaDgText3d> t = text<ZaDgText3d>(L"A", false);
  t->setDatabaseDefaults(m_db.get());
  EXPECT_DOUBLE_EQ(t->getHeightMultiplier(), m_host.getVN_TEXTSIZE());
  EXPECT_TRUE(t->getTextStyleFlag());
  EXPECT_EQ(t->getTextStyleEntryId(), 0u);
  // The design-file header names the active style.
  ZaSmartPtr<ZaDgDesignFileHeader> header = ZaDgDesignFileHeader::cast(ZaDgDesignFileHeader::desc()->create().get());
  m_db->addZaDgElement(header.get());
  m_db->dbImpl()->m_designFileHeaderId = header->elementId();
  header->setTextStyleEntryId(m_style->getEntryId());
  t = text<ZaDgText3d>(L"A", false);
  t->setDatabaseDefaults(m_db.get());
  EXPECT_EQ(t->getTextStyleEntryId(), m_style->getEntryId());
}
// Catches a text field box that is not the font's descent below the
// baseline and the height with a tenth of the descent above it (the fast
// font has no descent: its box stands on the baseline).
TEST_F(DgTextTables, TextFieldBoxReachesTheFontsDescent) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"gA");
  ZaSmartPtr<ZaDgProxyXAttribute> field = ZaDgProxyXAttribute::desc()->create();
  field->setHandlerId(kZaDgTextFieldXAttributeId);
  t->addXAttribute(kZaDgTextFieldXAttributeId, ZaRxObjectPtr(field.get()));
  ZaDgTextDrawing d;
  ASSERT_TRUE(t->getDrawing(d, nullptr));
  ASSERT_EQ(d.background.size(), 5u);
  const double descent = -d.background[0].y, height = d.background[2].y - d.background[1].y;
  EXPECT_GE(descent, 0.0);
  EXPECT_NEAR(height, 1.1 * descent + 2.0, 1e-9);
}
// Catches bounding points that are still the stored length: measured with
// the font, at the origin, in the order lower left, upper left, upper
// right, lower right, the same box the justification uses.
TEST_F(DgTextTables, BoundingPointsAreMeasuredWithTheFont) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"AB");
  t->setOrigin(ZaGePoint3d(10, 5, 0));
  std::vector<ZaGePoint3d> points;
  t->getBoundingPoints(points);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(points[0].x, points[1].x);
  EXPECT_DOUBLE_EQ(points[1].y, points[2].y);
  EXPECT_DOUBLE_EQ(points[2].x, points[3].x);
  EXPECT_DOUBLE_EQ(points[3].y, points[0].y);
  EXPECT_GT(points[2].y, points[0].y);
  t->setJustification(ZaDg::kRightBottom);
  EXPECT_NEAR(points[2].x, t->getPosition().x, 1e-9);
}
// Catches a marker drawn for a node the drawing skips or that has no
// database, a cross of the wrong size, and a number off the node's
// justification (a top justification hangs it one height below).
TEST_F(DgTextTables, TextNodeMarkersShowTheCrossAndTheNumber) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  node->setLengthMultiplier(2.0);
  node->setHeightMultiplier(4.0);
  node->setOrigin(ZaGePoint3d(10, 20, 0));
  node->setTextNodeNumber(12);
  node->setFontEntryId(1024);
  auto lines = [&] {
    GiDrawRecorder rec;
    rec.textFrames = true;
    rec.drawTop(node.get());
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
    return out;
  };
  EXPECT_TRUE(lines().empty());  // no database: no marker
  m_db->addZaDgElement(node.get());
  const std::vector<std::string> expected = {"polyline (9,20,0) (11,20,0)", "polyline (10,18,0) (10,22,0)",
                                             "text (10,16,0) \"12\" dir=(1,0,0) n=(0,0,1)"};
  EXPECT_EQ(lines(), expected);
  node->setJustification(ZaDg::kLeftBottom);
  EXPECT_EQ(lines().back(), "text (10,20,0) \"12\" dir=(1,0,0) n=(0,0,1)");
  node->setSkipTextNodeDrawFlag(true);
  EXPECT_TRUE(lines().empty());
}

// Catches a view-independent node drawn by the world pass (then it would
// not face the viewer), and one with thickness that the world pass skips.
TEST_F(DgTextTables, ViewIndependentNodesDrawPerViewportUnlessThick) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  node->setLengthMultiplier(2.0);
  node->setHeightMultiplier(4.0);
  node->setOrigin(ZaGePoint3d(10, 20, 0));
  node->setFontEntryId(1024);
  m_db->addZaDgElement(node.get());
  node->setViewIndependentFlag(true);
  GiDrawRecorder rec;
  EXPECT_FALSE(node->worldDraw(&rec.worldDraw()));
  EXPECT_TRUE(rec.geometryLines().empty());
  // The viewport pass draws it, about its origin (the recorder's view
  // looks straight down, so nothing turns).
  rec.drawTop(node.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, lines[0].find(" {")), "polyline (9,20,0) (11,20,0)");
  static_cast<CDGElementGeneral*>(node->impl())->setThickness(5.0);
  GiDrawRecorder thick;
  EXPECT_TRUE(node->worldDraw(&thick.worldDraw()));
  EXPECT_EQ(thick.geometryLines().size(), 3u);
}

// Catches a view-independent text left to the world pass outside a text
// node, or to the viewport pass inside one (the node turns it) or with a
// thickness.
TEST_F(DgTextTables, ViewIndependentTextsDrawPerViewportOutsideNodes) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"AB");
  t->setViewIndependentFlag(true);
  GiDrawRecorder world;
  EXPECT_FALSE(t->worldDraw(&world.worldDraw()));
  GiDrawRecorder rec;
  rec.drawTop(t.get());
  std::size_t texts = 0;
  for (const std::string& l : rec.geometryLines()) texts += l.rfind("text ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(texts, 1u);
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  m_db->addZaDgElement(node.get());
  node->add(t.get());
  EXPECT_TRUE(t->worldDraw(&world.worldDraw()));
  ZaSmartPtr<ZaDgText2d> thick = text<ZaDgText2d>(L"C");
  thick->setViewIndependentFlag(true);
  static_cast<CDGElementGeneral*>(thick->impl())->setThickness(2.0);
  EXPECT_TRUE(thick->worldDraw(&world.worldDraw()));
}

// Catches an extruded text whose background is a filled face: with a
// thickness it is a closed five-point outline, filled without one.
TEST_F(DgTextTables, ThickTextsOutlineTheirBackground) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"AB");
  t->setBackground(0, 0, 3, 4, ZaGePoint2d(0.5, 0.5));
  auto kinds = [&] {
    GiDrawRecorder rec;
    rec.drawTop(t.get());
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(' ')));
    return out;
  };
  EXPECT_EQ(kinds(), (std::vector<std::string>{"polygon", "text"}));
  static_cast<CDGElementGeneral*>(t->impl())->setThickness(2.0);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"polyline", "text"}));
}

// Catches node extents in a view that keep the marker the view hides, a
// 3D node that drops the extents it is given, and a view-independent 3D
// marker that does not turn with the view.
TEST_F(DgTextTables, TextNodeExtentsInAView) {
  ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
  m_db->addZaDgElement(view.get());
  ZaSmartPtr<ZaDgTextNode2d> flat = ZaDgTextNode2d::createObject();
  flat->setLengthMultiplier(2.0);
  flat->setHeightMultiplier(4.0);
  flat->setOrigin(ZaGePoint3d(10, 20, 0));
  m_db->addZaDgElement(flat.get());
  ZaGeExtents3d e;
  view->setShowTextNodesFlag(true);
  ASSERT_EQ(flat->getGeomExtents(view->elementId(), e), eOk);
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(9, 18, 0));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(11, 22, 0));
  view->setShowTextNodesFlag(false);
  ASSERT_EQ(flat->getGeomExtents(view->elementId(), e), eOk);
  EXPECT_FALSE(e.isValidExtents());
  // A view id that does not open: as without a view.
  ASSERT_EQ(flat->getGeomExtents(ZaDgElementId(), e), eOk);
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(11, 22, 0));
  // Another kind of object for a view.
  EXPECT_THROW(flat->getGeomExtents(flat->elementId(), e), ZaError_NotThatKindOfClass);

  ZaSmartPtr<ZaDgTextNode3d> node = ZaDgTextNode3d::createObject();
  node->setLengthMultiplier(2.0);
  node->setHeightMultiplier(4.0);
  node->setTextNodeNumber(123);
  m_db->addZaDgElement(node.get());
  ASSERT_EQ(node->getGeomExtents(e), eOk);
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(-6, -4, 0));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(6, 4, 0));
  e.set(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  ASSERT_EQ(node->getGeomExtents(view->elementId(), e), eOk);  // markers hidden
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(1, 1, 1));
  // Turned a quarter about z, a view-independent marker lies along y.
  view->setShowTextNodesFlag(true);
  ZaGeMatrix3d quarter;
  quarter.setToRotation(1.5707963267948966, ZaGeVector3d::kZAxis);
  view->setOrthographyRotation(quarter);
  node->setViewIndependentFlag(true);
  e.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ASSERT_EQ(node->getGeomExtents(view->elementId(), e), eOk);
  EXPECT_NEAR(e.minPoint().x, -4, 1e-9);
  EXPECT_NEAR(e.maxPoint().y, 6, 1e-9);
}

// A node record that counts its layouts; each layout changes the node, as
// a layout moving the texts would.
class CountingNode2D : public ETextNode2D {
 public:
  void recalculateTextNode() override {
    ++layouts;
    SetMaxLength(std::uint16_t(GetMaxLength() + 1));
  }
  int layouts = 0;
};

// Catches layouts asked for while the host does not recalculate text nodes,
// for a node outside the database or after setters that do not lay out,
// and a layout that starts itself again.
TEST_F(DgTextTables, TextNodeChangesAskForALayoutWhenTheHostRecalculates) {
  auto* record = new CountingNode2D;
  ZaSmartPtr<ZaDgTextNode2d> node = ZaRxObjectImpl<ZaDgTextNode2d>::createObject(record);
  node->setMaxLength(5);
  EXPECT_EQ(record->layouts, 0);  // not in a database
  m_db->addZaDgElement(node.get());
  node->setMaxLength(6);
  EXPECT_EQ(record->layouts, 0);  // the host's default: no automatic layout
  m_host.setDG_AUTO_TEXTNODE_RECALCULATION(true);
  struct Case {
    const char* name;
    std::function<void()> change;
    int layouts;
  } cases[] = {
      {"max length", [&] { node->setMaxLength(7); }, 1},
      {"justification", [&] { node->setJustification(ZaDg::kCenterCenter); }, 1},
      {"line spacing", [&] { node->setLineSpacing(2.0); }, 1},
      {"refused line spacing", [&] { node->setLineSpacing(-1.0); }, 0},
      {"height", [&] { node->setHeightMultiplier(3.0); }, 1},
      {"tab stops", [&] { node->setTabStopArray({1.0, 2.0}); }, 1},
      {"vertical", [&] { node->setVerticalFlag(true); }, 1},
      {"word wrap length", [&] { node->setTextnodeWordWrapLength(10.0); }, 1},
      {"width", [&] { node->setLengthMultiplier(3.0); }, 0},
      {"node number", [&] { node->setTextNodeNumber(4); }, 0},
      {"underline", [&] { node->setUnderlineFlag(true); }, 0},
  };
  for (const Case& c : cases) {
    const int before = record->layouts;
    c.change();
    EXPECT_EQ(record->layouts - before, c.layouts) << c.name;
  }
  EXPECT_FALSE(record->isRecalculating());
  // Asked for directly, the layout runs whatever the host says.
  m_host.setDG_AUTO_TEXTNODE_RECALCULATION(false);
  const int before = record->layouts;
  node->recalculateTextNode();
  EXPECT_EQ(record->layouts, before + 1);
}

// Catches a child added without the item reactor, a second reactor on a
// second attach, and a child change that does not reach its node.
TEST_F(DgTextTables, TextNodeChildrenCarryOneItemReactor) {
  auto* record = new CountingNode2D;
  ZaSmartPtr<ZaDgTextNode2d> node = ZaRxObjectImpl<ZaDgTextNode2d>::createObject(record);
  m_db->addZaDgElement(node.get());
  m_host.setDG_AUTO_TEXTNODE_RECALCULATION(true);
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"A");
  node->add(t.get());
  EXPECT_EQ(record->layouts, 1);
  ZaDgTextNodeItemReactor::attach(t->elementId());
  int reactors = 0;
  for (const ZaDgElementReactorPtr& r : t->impl()->transientReactors())
    reactors += dynamic_cast<const ZaDgTextNodeItemReactor*>(r.get()) ? 1 : 0;
  ASSERT_EQ(reactors, 1);
  for (const ZaDgElementReactorPtr& r : t->impl()->transientReactors()) {
    r->modified(t.get());
    r->erased(t.get(), true);
  }
  EXPECT_EQ(record->layouts, 3);
  // A text whose owner is no text node asks nothing.
  ZaSmartPtr<ZaDgText2d> loose = text<ZaDgText2d>(L"B");
  ZaSmartPtr<ZaDgTextNodeItemReactor> item =
      ZaRxObjectImpl<ZaDgTextNodeItemReactor, ZaDgTextNodeItemReactor>::createObject();
  item->modified(loose.get());
  EXPECT_EQ(record->layouts, 3);
}

// Catches an annotation scale asked of a text outside a model, of a plain
// text, or by data that does not use annotation scale, and a scale taken
// when the text already stands at it.
TEST_F(DgTextTables, DrawingsAskAnnotativeTextsInModelsForTheirScale) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"A");
  t->setAnnotationScaleFlag(true, 2.0, false);
  double scale = 0.0;
  EXPECT_FALSE(zadgDrawAnnotationScale(*t, true, 2.0, nullptr, scale));  // in no model
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  m_db->addZaDgElement(model.get());
  t->impl()->setOwnerId(model->elementId());
  EXPECT_FALSE(zadgDrawAnnotationScale(*t, true, 2.0, nullptr, scale));  // no auxiliary data
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::createObject(m_db.get());
  ZaGiAuxDataForDgDatabase::setAuxData(m_db.get(), aux);
  aux->setAnnotationScale(4.0);
  aux->setUseAnnotationScaleFlag(false);
  EXPECT_FALSE(zadgDrawAnnotationScale(*t, true, 2.0, nullptr, scale));
  aux->setUseAnnotationScaleFlag(true);
  EXPECT_TRUE(zadgDrawAnnotationScale(*t, true, 2.0, nullptr, scale));
  EXPECT_EQ(scale, 4.0);
  EXPECT_FALSE(zadgDrawAnnotationScale(*t, false, 2.0, nullptr, scale));
  EXPECT_FALSE(zadgDrawAnnotationScale(*t, true, 4.0, nullptr, scale));
  aux->setAnnotationScale(0.0);
  EXPECT_TRUE(zadgDrawAnnotationScale(*t, true, 2.0, nullptr, scale));
  EXPECT_EQ(scale, 1.0);
}

// Catches node extents that measure the texts where they are stored while
// the database asks for another annotation scale, and texts left moved.
TEST_F(DgTextTables, TextNodeExtentsFollowTheAnnotationScale) {
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  m_db->addZaDgElement(model.get());
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  m_db->addZaDgElement(node.get());
  node->impl()->setOwnerId(model->elementId());
  node->node()->setUseAnnotationScale(true);
  for (double y : {0.0, -10.0}) {
    ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"A");
    t->setOrigin(ZaGePoint3d(0, y, 0));
    node->add(t.get());
  }
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::createObject(m_db.get());
  ZaGiAuxDataForDgDatabase::setAuxData(m_db.get(), aux);
  aux->setUseAnnotationScaleFlag(true);
  aux->setAnnotationScale(2.0);
  ZaGeExtents3d e;
  ASSERT_EQ(node->getGeomExtents(e), eOk);
  EXPECT_NEAR(e.minPoint().y, -20.0, 1e-9);
  ZaSmartPtr<ZaDgText2d> second = ZaDgText2d::cast(node->children()[1].openObject(ZaDg::kForRead, false).get());
  EXPECT_EQ(second->getOrigin(), ZaGePoint3d(0, -10, 0));
}

// Catches a big-font conversion that fails hard (or drops the codes) when
// the big font cannot be loaded: the stored codes then stand as they are,
// on reading and on writing.
TEST_F(DgTextTables, BigFontCodesWithoutTheBigFontStandAsUnits) {
  ZaSmartPtr<ZaDgText2d> t = text<ZaDgText2d>(L"");
  EText2D* r = t->text();
  r->m_fontId = 512;  // the SHX font
  r->m_features.shxBigFontFlag = true;
  r->m_features.shxBigFont = 513;  // the big font, not on this host
  ZaArray<wchar_t> chars;
  EXPECT_FALSE(r->convertBigFontDataToWideChar(chars));
  EXPECT_EQ(chars.length(), 0u);
  t->setText(ZaString(L"\u4E2D"));
  EXPECT_FALSE(r->convertWideCharToBigFontData(chars));
  ZaBinaryData bytes;
  r->getText(bytes);
  ASSERT_EQ(bytes.length(), 4u);
  EXPECT_EQ(bytes.getPtr()[1], 0xFD);
  EXPECT_EQ(bytes.getPtr()[2], 0x2D);
  EXPECT_EQ(bytes.getPtr()[3], 0x4E);
}

// Catches keywords compared with their case, a file name left with its
// folders or drive, a model name for a null id, and texts that are no
// keyword changed.
TEST_F(DgTextTables, PlotSubstitutionKeywords) {
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  m_db->addZaDgElement(model.get());
  model->setName(L"Sheet A");
  const struct {
    const wchar_t* file;
    const wchar_t* text;
    ZaDgElementId model;
    const wchar_t* expected;
  } rows[] = {
      {L"C:\\plans\\a.dgn", L"_files_", {}, L"a.dgn"},
      {L"c:a.dgn", L"_FILES_", {}, L"a.dgn"},
      {L"x.dgn", L"_MODELNAME_", model->elementId(), L"Sheet A"},
      {L"x.dgn", L"_ModelName_", {}, L""},
      {L"x.dgn", L" _DATE_", {}, L" _DATE_"},
      {L"x.dgn", L"plain", {}, L"plain"},
  };
  for (const auto& row : rows) {
    m_db->dbImpl()->m_fileName = row.file;
    EXPECT_STREQ(convertTextSubstitution(row.text, m_db.get(), row.model).c_str(), row.expected) << row.text;
  }
  const ZaString date = convertTextSubstitution(L"_DATE_", m_db.get(), {});
  ASSERT_EQ(date.getLength(), 10);
  EXPECT_EQ(date.c_str()[2], L'/');
  EXPECT_EQ(date.c_str()[5], L'/');
}

}  // namespace zatest_DgTextTablesTest
