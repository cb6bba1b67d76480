// The line-style scale reactors of drawing contexts: one of each kind per
// model or database and context, the context's common line-type scale
// following the model's scale while bound and no longer after, the
// fall-backs of the model's scale, and the database holder of a context.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgLineStyleScaleReactors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgLineStyleScaleReactorTest {
using zatest_DgTestModule::DgModuleTest;

class DgLineStyleScaleReactor : public DgModuleTest {
 protected:
  DgLineStyleScaleReactor() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    ZaSmartPtr<ZaDgDesignFileHeader> header =
        ZaDgDesignFileHeader::cast(ZaDgDesignFileHeader::desc()->create().get());
    m_db->addZaDgElement(header.get());
    m_db->dbImpl()->m_designFileHeaderId = header->elementId();
    m_model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    m_db->getModelTable()->list()->add(m_model.get());
    m_model->setLinestyleScale(2.0);
    m_views[0] = viewOf(m_model.get());
    m_views[1] = viewOf(m_model.get());
  }
  /// A named view of the model; without a model, a view of no database.
  ZaDgViewPtr viewOf(ZaDgModel* model) {
    ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
    if (!model) return view;
    zadgNamedViewTable(m_db.get())->add(view.get());
    view->setModelId(model->elementId());
    return view;
  }
  ZaGiContextForDgDatabasePtr boundContext(ZaDgView* view) {
    ZaGiContextForDgDatabasePtr context = ZaGiContextForDgDatabase::createObject(m_db.get(), view);
    context->bindWithView();
    return context;
  }
  /// The model's line-style scale reactors for the context.
  std::size_t modelReactors(const ZaGiContextForDgDatabase* context) const {
    ZaArray<ZaDgElementReactorPtr> reactors;
    m_model->getTransientReactors(reactors);
    std::size_t n = 0;
    for (const ZaDgElementReactorPtr& r : reactors) {
      auto* mine = dynamic_cast<ZaDgChangeLineStyleScaleModelReactor*>(r.get());
      n += mine && mine->getContext() == context;
    }
    return n;
  }
  std::size_t databaseReactors(const ZaGiContextForDgDatabase* context) const {
    ZaArray<ZaDgDatabaseReactor*> reactors;
    m_db->getReactors(reactors);
    std::size_t n = 0;
    for (ZaDgDatabaseReactor* r : reactors) {
      auto* mine = dynamic_cast<ZaDgChangeLineStyleScaleDatabaseReactor*>(r);
      n += mine && mine->getContext() == context;
    }
    return n;
  }

  ZaDgDatabasePtr m_db;
  ZaDgModelPtr m_model;
  ZaDgViewPtr m_views[2];
};

// Catches a second reactor of either kind for the same pair, from binding
// again or from attaching directly.
TEST_F(DgLineStyleScaleReactor, BindingTwiceLeavesOneReactorOfEachKind) {
  ZaGiContextForDgDatabasePtr context = boundContext(m_views[0].get());
  context->bindWithView();
  context->setView(m_views[0].get());
  context->bindWithView();
  ZaDgChangeLineStyleScaleModelReactor::attach(m_model->elementId(), context.get());
  ZaDgChangeLineStyleScaleDatabaseReactorPtr again =
      ZaDgChangeLineStyleScaleDatabaseReactor::attach(m_db.get(), context.get());
  EXPECT_EQ(modelReactors(context.get()), 1u);
  EXPECT_EQ(databaseReactors(context.get()), 1u);
  EXPECT_EQ(again->getContext(), context.get());
  EXPECT_TRUE(ZaDgChangeLineStyleScaleDatabaseReactor::attach(nullptr, context.get()).isNull());
  EXPECT_TRUE(ZaDgChangeLineStyleScaleDatabaseReactor::attach(m_db.get(), nullptr).isNull());
}

// Catches contexts sharing a reactor, detaching the other context's one,
// and a scale change that still reaches a context after it left the view.
TEST_F(DgLineStyleScaleReactor, ScaleChangesReachBoundContextsOnly) {
  ZaGiContextForDgDatabasePtr first = boundContext(m_views[0].get());
  ZaGiContextForDgDatabasePtr second = boundContext(m_views[1].get());
  EXPECT_EQ(modelReactors(first.get()), 1u);
  EXPECT_EQ(modelReactors(second.get()), 1u);
  m_model->setLinestyleScale(3.0);
  EXPECT_EQ(first->commonLinetypeScale(), 3.0);
  EXPECT_EQ(second->commonLinetypeScale(), 3.0);

  ZaDgViewPtr withoutModel = viewOf(nullptr);
  first->setView(withoutModel.get());
  EXPECT_FALSE(first->isBound());
  EXPECT_EQ(modelReactors(first.get()), 0u);
  EXPECT_EQ(databaseReactors(first.get()), 0u);
  EXPECT_EQ(modelReactors(second.get()), 1u) << "the other context keeps its reactor";
  ZaDgModelPtr other = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  m_db->getModelTable()->list()->add(other.get());
  zadgModelImpl(other.get())->m_entryId = 1;
  m_views[1]->setModelId(other->elementId());
  second->setView(m_views[1].get());
  EXPECT_EQ(modelReactors(second.get()), 0u) << "detached from the model it was bound to, not the view's new one";
  second->bindWithView();
  second->setView(m_views[1].get());
  second->setView(m_views[0].get());
  second->bindWithView();
  m_model->setLinestyleScale(5.0);
  EXPECT_EQ(first->commonLinetypeScale(), 3.0);
  EXPECT_EQ(second->commonLinetypeScale(), 5.0);
  m_model->setLinestyleScale(5.0 + 1e-11);
  m_model->setCompoundLineScaleFlag(false);
  second->setCommonLinetypeScale(9.0);
  m_model->setLinestyleScale(5.0);
  EXPECT_EQ(second->commonLinetypeScale(), 9.0) << "changes of 1e-10 or less and unchanged flags tell no one";
  m_model->setAnnotationLineScaleFlag(true);
  EXPECT_EQ(second->commonLinetypeScale(), 1.0) << "the annotation scale (1 without a sheet) replaces the scale";
}

// Catches a zero scale reaching the context instead of the database's
// scale or 1, and a database change that is not passed on.
TEST_F(DgLineStyleScaleReactor, ZeroScalesFallBackToTheDatabaseThenOne) {
  ZaGiContextForDgDatabasePtr context = boundContext(m_views[0].get());
  m_model->setLinestyleScale(0.0);
  EXPECT_EQ(context->commonLinetypeScale(), 1.0) << "model and database scales both 0";
  m_db->setLineStyleScale(4.0);
  EXPECT_EQ(m_db->getLineStyleScale(), 4.0);
  EXPECT_EQ(context->commonLinetypeScale(), 4.0) << "the database's modified notification updates";
  m_model->setCompoundLineScaleFlag(true);
  EXPECT_EQ(context->commonLinetypeScale(), 1.0) << "compound: zero counts as 1, times annotation 1";
}

// Catches the scale table of a model: own scale, the compound and
// annotation flags, and the fall-backs (annotation scale 1 without sheet).
TEST_F(DgLineStyleScaleReactor, ModelLineStyleScaleRules) {
  struct Case {
    double own, database;
    bool compound, annotation;
    double expected;
  };
  const Case cases[] = {
      {2.5, 0.0, false, false, 2.5}, {0.0, 0.0, false, false, 1.0}, {0.0, 7.0, false, false, 7.0},
      {1e-11, 7.0, false, false, 7.0}, {0.0, 7.0, true, false, 1.0}, {3.0, 7.0, true, true, 3.0},
      {3.0, 7.0, false, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own << " " << c.database << " " << c.compound << c.annotation);
    m_model->setLinestyleScale(c.own);
    m_db->setLineStyleScale(c.database);
    m_model->setCompoundLineScaleFlag(c.compound);
    m_model->setAnnotationLineScaleFlag(c.annotation);
    EXPECT_EQ(Dgn8::getModelLineStyleScale(m_model.get()), c.expected);
  }
  EXPECT_EQ(Dgn8::getModelLineStyleScale(nullptr), 1.0);
  EXPECT_EQ(Dgn8::getModelLineStyleScale(m_views[0].get()), 1.0);
}

// Catches a database notification acting for a view without model, and a
// model reactor that takes another element for a model.
TEST_F(DgLineStyleScaleReactor, NotificationsWithoutAModel) {
  ZaDgViewPtr withoutModel = viewOf(nullptr);
  ZaGiContextForDgDatabasePtr context = boundContext(withoutModel.get());
  EXPECT_TRUE(context->isBound());
  EXPECT_EQ(databaseReactors(context.get()), 0u);
  ZaDgChangeLineStyleScaleDatabaseReactorPtr reactor =
      ZaDgChangeLineStyleScaleDatabaseReactor::attach(m_db.get(), context.get());
  context->setCommonLinetypeScale(6.0);
  m_db->setLineStyleScale(3.0);
  EXPECT_EQ(context->commonLinetypeScale(), 6.0);
  ZaDgChangeLineStyleScaleDatabaseReactor::detach(m_db.get(), context.get());
  EXPECT_EQ(databaseReactors(context.get()), 0u);

  ZaSmartPtr<ZaDgChangeLineStyleScaleModelReactor> modelReactor =
      ZaRxObjectImpl<ZaDgChangeLineStyleScaleModelReactor>::createObject();
  modelReactor->setContext(context.get());
  EXPECT_THROW(modelReactor->giContextLinkedDataModified(withoutModel.get()), ZaError);
  modelReactor->giContextLinkedDataModified(nullptr);
  EXPECT_EQ(context->commonLinetypeScale(), 1.0);
}

// Catches reactors left behind by a context that goes, and a context that
// keeps a database that has gone.
TEST_F(DgLineStyleScaleReactor, ContextAndDatabaseLeaveEachOther) {
  const ZaGiContextForDgDatabase* gone = nullptr;
  {
    ZaGiContextForDgDatabasePtr context = boundContext(m_views[0].get());
    gone = context.get();
    ZaArray<ZaDgDatabaseReactor*> reactors;
    m_db->getReactors(reactors);
    EXPECT_EQ(reactors.length(), 2u) << "the holder and the line-style scale reactor";
  }
  EXPECT_EQ(modelReactors(gone), 0u);
  ZaArray<ZaDgDatabaseReactor*> reactors;
  m_db->getReactors(reactors);
  EXPECT_TRUE(reactors.isEmpty());

  ZaGiContextForDgDatabasePtr context = boundContext(m_views[0].get());
  m_views[0] = m_views[1] = ZaDgViewPtr();
  m_model = ZaDgModelPtr();
  m_db = ZaDgDatabasePtr();
  EXPECT_EQ(context->getDatabase(), nullptr) << "goodbye reached the holder";
  EXPECT_FALSE(context->isBound()) << "the binding ends with the database";
  context->setView(nullptr);
}
}  // namespace zatest_DgLineStyleScaleReactorTest
