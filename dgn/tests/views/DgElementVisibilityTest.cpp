// Whether an element shows: its range and invisible bit, the view's flags
// by element type and class through the drawing context, and its level in
// a view given by id.
#include <gtest/gtest.h>

#include <limits>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgElementVisibilityTest {
using zatest_DgTestModule::DgModuleTest;

class DgElementVisibility : public DgModuleTest {
 protected:
  DgElementVisibility() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_view = ZaDgView::cast(ZaDgView::desc()->create().get());
    m_db->addZaDgElement(m_view.get());
    m_context = ZaGiContextForDgDatabase::createObject(m_db.get(), m_view.get());
    ZaDgLevelTablePtr table = ZaDgLevelTable::cast(ZaDgLevelTable::desc()->create().get());
    m_db->addZaDgElement(table.get());
    m_db->dbImpl()->m_levelTable = table;
    m_level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    m_level->impl()->setOwnDatabase(m_db.get());
    static_cast<CDGLevel*>(m_level->impl())->setEntryId(70);
    m_db->addZaDgElement(m_level.get());
    table->add(m_level);
  }
  /// A line of this element class and properties on level 70.
  ZaSmartPtr<ZaDgLine2d> line(std::uint16_t cls, bool invisible = false) {
    ZaSmartPtr<ZaDgLine2d> l = ZaDgLine2d::cast(ZaDgLine2d::desc()->create().get());
    m_db->addZaDgElement(l.get());
    CDGElementGeneral& r = record(*l);
    r.getElementHeader().SetProperties(std::uint16_t(cls | (invisible ? Dgn8::kPropInvisible : 0)));
    r.SetLevelID(70);
    return l;
  }
  static CDGElementGeneral& record(const ZaDgElement& e) { return *static_cast<CDGElementGeneral*>(e.impl()); }
  bool visible(const ZaDgGraphicsElement& e, const ZaGiAuxDataForDgDatabase* aux = nullptr) {
    return CDGElementGeneral::isElementVisible(m_context.get(), aux, &e);
  }

  ZaDgDatabasePtr m_db;
  ZaDgViewPtr m_view;
  ZaGiContextForDgDatabasePtr m_context;
  ZaDgLevelTableRecordPtr m_level;
};

// Catches an invisible bit or an insane range that still draws, and an
// element hidden while there is no view to hide it.
TEST_F(DgElementVisibility, InvisibleBitAndRange) {
  EXPECT_FALSE(CDGElementGeneral::isElementVisible(nullptr, nullptr, line(0, true).get()));
  ZaSmartPtr<ZaDgLine2d> plain = line(0);
  EXPECT_TRUE(CDGElementGeneral::isElementVisible(nullptr, nullptr, plain.get()));
  ZaGiContextForDgDatabasePtr noView = ZaGiContextForDgDatabase::createObject(m_db.get(), nullptr);
  EXPECT_TRUE(CDGElementGeneral::isElementVisible(noView.get(), nullptr, line(2).get()));
  record(*plain).getElementHeader().displayData()->range.lowX = std::numeric_limits<std::int64_t>::min();
  EXPECT_FALSE(CDGElementGeneral::isElementVisible(nullptr, nullptr, plain.get()));
  EXPECT_FALSE(record(*plain).checkVisibility(ZaDgElementId(), 0));
  EXPECT_FALSE(record(*line(0, true)).checkVisibility(ZaDgElementId(), 1));
}

struct ClassCase {
  const char* what;
  std::uint16_t cls;
  void (ZaDgView::*set)(bool);
  bool on;
  bool visible;
};

// Catches a class rule of the view flags answered the wrong way.
TEST_F(DgElementVisibility, ViewFlagsByClass) {
  const ClassCase cases[] = {
      {"primary", 0, nullptr, false, true},
      {"construction shown", 2, &ZaDgView::setShowConstructionFlag, true, true},
      {"construction hidden", 2, &ZaDgView::setShowConstructionFlag, false, false},
      {"construction rule hidden", 6, &ZaDgView::setShowConstructionFlag, false, false},
      {"pattern hidden", 1, &ZaDgView::setShowPatternsFlag, false, false},
      {"linear patterned, patterns hidden", 5, &ZaDgView::setShowPatternsFlag, false, true},
      {"linear patterned, patterns shown", 5, &ZaDgView::setShowPatternsFlag, true, false},
      {"dimension class", 3, &ZaDgView::setShowConstructionFlag, false, true},
      {"class 9", 9, &ZaDgView::setShowPatternsFlag, false, true},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_view->setShowConstructionFlag(true);
    m_view->setShowPatternsFlag(true);
    if (c.set) ((*m_view).*c.set)(c.on);
    ZaSmartPtr<ZaDgLine2d> l = line(c.cls);
    EXPECT_EQ(visible(*l), c.visible);
    if (c.cls <= 6) {
      EXPECT_EQ(record(*l).checkVisibility(m_view->elementId(), 0), c.visible);
    }
  }
  m_view->setShowConstructionFlag(true);
  m_context->getView()->rec().setConstructionOnly(true);
  EXPECT_FALSE(visible(*line(0))) << "a primary line with construction only";
  EXPECT_TRUE(visible(*line(2))) << "a construction line with construction only";
}

// Catches the auxiliary data's flags not winning over the view's.
TEST_F(DgElementVisibility, AuxiliaryDataFlagsWin) {
  m_view->setShowPatternsFlag(true);
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::createObject(m_db.get());
  aux->setShowPatternsFlag(false);
  EXPECT_FALSE(visible(*line(1), aux.get()));
  EXPECT_TRUE(visible(*line(1)));
}

// Catches level states that do not hide in a view, or that hide while the
// level checks are skipped.
TEST_F(DgElementVisibility, LevelsHideInAView) {
  ZaSmartPtr<ZaDgLine2d> l = line(0);
  const ZaDgElementId view = m_view->elementId();
  EXPECT_TRUE(record(*l).checkVisibility(view, 0));
  m_level->setIsFrozenFlag(true);
  EXPECT_FALSE(record(*l).checkVisibility(view, 0));
  EXPECT_TRUE(record(*l).checkVisibility(view, 1));
  m_level->setIsFrozenFlag(false);
  m_level->setIsDisplayedFlag(false);
  EXPECT_FALSE(record(*l).checkVisibility(view, 0));
  EXPECT_FALSE(record(*l).checkVisibility(ZaDgElementId(), 0));
  m_level->setIsDisplayedFlag(true);
  EXPECT_THROW(record(*l).checkVisibility(l->elementId(), 0), ZaError) << "an id that is no view";
}
// Catches the by-cell rule applied the wrong way round, and weights and
// styles that skip the context's view.
TEST_F(DgElementVisibility, ElementSymbologyThroughTheContext) {
  ZaSmartPtr<ZaDgLine2d> member = line(0);
  record(*member).getElementHeader().SetColor(0xFFFFFFFEu);
  ZaDgCmEntityColor color;
  EXPECT_FALSE(CDGElementGeneral::getElementColor(nullptr, nullptr, member.get(), nullptr, color));
  ASSERT_TRUE(CDGElementGeneral::getElementColor(m_context.get(), nullptr, member.get(), nullptr, color));
  EXPECT_TRUE(color.isByBlock()) << "outside the models by cell stays";
  ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  m_db->addZaDgElement(model.get());
  ZaSmartPtr<ZaDgLine2d> inModel = line(0);
  record(*inModel).getElementHeader().SetColor(0xFFFFFFFEu);
  inModel->setOwnerId(model->elementId());
  EXPECT_EQ(record(*inModel).getModelId(), model->elementId());
  ASSERT_TRUE(CDGElementGeneral::getElementColor(m_context.get(), nullptr, inModel.get(), nullptr, color));
  EXPECT_EQ(color.color(), 0xC7000000u) << "in a model by cell is index 0";

  record(*member).getElementHeader().SetLineWeight(5);
  std::uint32_t weight = 99, style = 99;
  ASSERT_TRUE(CDGElementGeneral::getElementLineWeight(m_context.get(), nullptr, member.get(), nullptr, weight));
  EXPECT_EQ(weight, 5u);
  m_view->setShowLineWeightsFlag(false);
  ASSERT_TRUE(CDGElementGeneral::getElementLineWeight(m_context.get(), nullptr, member.get(), nullptr, weight));
  EXPECT_EQ(weight, 0u);
  record(*member).getElementHeader().SetLineStyle(12);
  m_view->setIgnoreLineStylesFlag(true);
  ASSERT_TRUE(CDGElementGeneral::getElementLineStyle(m_context.get(), nullptr, member.get(), nullptr, style));
  EXPECT_EQ(style, 0u);
  EXPECT_FALSE(CDGElementGeneral::getShowFillsFlag(nullptr));
}
// Catches a view whose level mask does not hide the level it hides, and a
// mask of a reference attachment taken for the view's own.
TEST_F(DgElementVisibility, TheViewsLevelMaskHidesItsLevels) {
  ZaSmartPtr<ZaDgLine2d> l = line(0);
  const ZaDgElementId view = m_view->elementId();
  ZaDgLevelMaskPtr attached = ZaDgLevelMask::createObject();
  m_db->addZaDgElement(attached.get());
  m_view->add(attached.get());
  attached->setReferenceAttachId(l->elementId());  // stands for an attachment
  attached->setLevelIsVisible(70, false);
  EXPECT_TRUE(record(*l).checkVisibility(view, 0));
  ZaDgLevelMaskPtr own = ZaDgLevelMask::createObject();
  m_db->addZaDgElement(own.get());
  m_view->add(own.get());
  EXPECT_TRUE(record(*l).checkVisibility(view, 0));
  own->setLevelIsVisible(70, false);
  EXPECT_FALSE(record(*l).checkVisibility(view, 0));
  EXPECT_TRUE(record(*l).checkVisibility(view, 1));
  // The view itself asks its first child, or the mask pushed last.
  EXPECT_FALSE(m_view->isLevelVisible(m_level->elementId()));
  m_view->rec().pushLevelMaskId(own->elementId());
  EXPECT_FALSE(m_view->isLevelVisible(m_level->elementId()));
  own->setLevelIsVisible(70, true);
  m_view->rec().popLevelMaskId();
  EXPECT_FALSE(m_view->isLevelVisible(m_level->elementId()));
  EXPECT_TRUE(m_view->isLevelVisible(ZaDgElementId()));
}
}  // namespace zatest_DgElementVisibilityTest
