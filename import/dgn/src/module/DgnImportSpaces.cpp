// The models of the run: which model fills model space, the model-space
// import, and one paper-space layout per sheet model (made by
// DgnImportSheets.cpp).
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

#include <cmath>
#include <string>
#include <vector>

namespace KV_DGN_IMPORT {
namespace dgnspaces {

// A null pointer counts as no sheet, and so does every model type other than the sheet type: the
// callers treat all of these as design models.
bool isSheet(const ZaDgModel* model) { return model && model->getType() == ZaDgModel::kSheetModel; }

ZaDgModelPtr openModel(const ZaDgElementId& id) { return ZaDgModel::cast(id.openObject(ZaDg::kForRead).get()); }

/// The models of the model table in table order.
std::vector<ZaDgModelPtr> models(ZaDgDatabase* dgn) {
  std::vector<ZaDgModelPtr> out;
  ZaDgModelTablePtr table = dgn->getModelTable();
  if (table.isNull()) return out;
  for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step())
    if (ZaDgModelPtr model = openModel(it->item()); !model.isNull()) out.push_back(model);
  return out;
}

}  // namespace dgnspaces

// The factor from a model's storage units to its master units, as a uniform scaling about the
// origin. If one storage unit is 0.001 master units, a coordinate of 2500 becomes 2.5. A missing
// model gives the identity, so callers can use the result without a test.
ZaGeMatrix3d toMasterUnits(const ZaDgModel* model) {
  if (!model) return ZaGeMatrix3d::kIdentity;
  const double s = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
  // Written as a negated comparison so that NaN is refused along with zero and negative factors. A
  // factor within 1e-10 of 1 becomes the exact identity.
  if (!(s > 1e-300) || std::fabs(s - 1.0) <= 1e-10) return ZaGeMatrix3d::kIdentity;
  return ZaGeMatrix3d::scaling(s);
}

// Tries the wanted name first, then numbered ones: with "Plan" and "Plan_1" taken, the result is
// "Plan_2". Nothing is reserved here, so the layout has to be created under the name before the
// next one is asked for.
ZaString freeLayoutName(ZaDbDatabase* database, const ZaString& wanted) {
  ZaString base = wanted.isEmpty() ? ZaString(L"Sheet") : wanted;
  if (database->findLayoutNamed(base).isNull()) return base;
  for (int i = 1;; ++i) {
    ZaString name = base + ZaString(L"_") + ZaString(std::to_wstring(i).c_str());
    if (database->findLayoutNamed(name).isNull()) return name;
  }
}

// Sets the members that steer the rest of the run, which is why run calls it before the text
// styles, units and blocks that scale by m_sourceModel. m_fillModelSpace says that m_sourceModel
// goes into model space, and m_skippedModel names the model copyLayouts must then pass over.
void DgnImporter::chooseModels(ZaDgDatabase* dgn) {
  const DgnProperties& p = *m_properties;
  m_sourceModel = ZaDgModelPtr();
  m_fillModelSpace = false;
  m_skippedModel = ZaDgElementId();
  m_activeSheet = false;
  m_activeModel = ZaDgElementId();
  const std::vector<ZaDgModelPtr> all = dgnspaces::models(dgn);
  if (p.importActiveModelToModelSpace) {
    const ZaDgElementId active = dgn->getActiveModelId();
    if (ZaDgModelPtr model = active.isNull() ? ZaDgModelPtr() : dgnspaces::openModel(active); !model.isNull()) {
      m_skippedModel = active;
      m_sourceModel = model;
      m_activeModel = active;
      std::size_t designs = 0;
      for (const ZaDgModelPtr& m : all) designs += dgnspaces::isSheet(m.get()) ? 0 : 1;
      // An active sheet gives up model space only when sheets are imported as layouts and the file
      // has exactly one design model. With one design A and active sheet S, A fills model space
      // and S becomes a layout; with two designs, S itself fills model space.
      if (!dgnspaces::isSheet(model.get()) || !p.importPaperSpaceModels || designs != 1) {
        m_fillModelSpace = true;
        return;
      }
      // Clearing the skipped model lets copyLayouts make a layout of the active sheet, and the
      // flag makes that layout current.
      m_skippedModel = ZaDgElementId();
      m_activeSheet = true;
    }
  }
  // The source model is set before the sheet test, so a file of sheets only still ends with a
  // source model for the units, the last sheet, while m_fillModelSpace stays false.
  for (const ZaDgModelPtr& m : all) {
    m_sourceModel = m;
    if (dgnspaces::isSheet(m.get())) continue;
    m_skippedModel = m->elementId();
    m_fillModelSpace = true;
    return;
  }
}

void DgnImporter::copySpaceBlock(const ZaDgModel* model, ZaDbBlockTableRecord* block) {
  if (!model || !block) return;
  m_context.toDrawing = toMasterUnits(model);
  // The view's level mask governs the space; the layers take it once per
  // drawing.
  const std::int8_t viewIndex = m_properties->importViewIndex;
  // Remembered because the view flags are popped at the end only if they were set up here; the two
  // must stay paired.
  const bool madeActive = setActiveModelView(model, viewIndex);
  setModelLevelMask(model, viewIndex);
  ZaDbObjectIdSet hiddenByMask, shownByMask;
  if (!isLevelMaskApplied(m_context.database)) {
    updateLayerVisibilityByLevelMask(m_context.dgnDatabase);
    applyLevelMask(m_context.database);
  } else if (isLevelMask()) {
    // The layers follow another space's mask: this one's is applied to
    // the entities instead.
    compareLevelMaskWithLayerTable(m_context.database, m_context.dgnDatabase, hiddenByMask, shownByMask);
  }
  const ZaArray<ZaDgElementId>& stored = model->graphicElementIds();
  // The elements enter the block in this order. Those of a 2D model are sorted by priority first,
  // while a 3D model keeps its stored order.
  const std::vector<ZaDgElementId> ids =
      model->getModelIs3dFlag() ? std::vector<ZaDgElementId>(stored.begin(), stored.end()) : sortElementsByPriority(stored);
  for (const ZaDgElementId& id : ids) {
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    if (element.isNull()) continue;
    if (ZaDgnImportPE* pe = importPEOf(element.get())) pe->importElement(element.get(), block);
  }
  if (!hiddenByMask.empty() || !shownByMask.empty()) correctSpaceLevels(block, shownByMask, hiddenByMask);
  // The cast turns a negative index into a large one, -1 into 255, so this single test accepts
  // just the view indices 0 to 7.
  if (std::uint8_t(viewIndex) <= 7) removeModelLevelMask();
  if (madeActive) {
    m_context.activeView = ZaDgElementId();
    ZaDgnImportContext::popViewFlags();
  }
  // The transform belongs to this space alone; the next one sets its own from its own model.
  m_context.toDrawing = ZaGeMatrix3d::kIdentity;
}

void DgnImporter::copyModelSpace(const ZaDgModel* model, ZaDbDatabase* database) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(database->modelSpaceId().openObject(ZaDb::kForWrite).get());
  if (!block) return;
  copySpaceBlock(model, block.get());
  if (model) addObjectPath(model->elementId(), block->objectId());
}

// Sheets become layouts here, and if chooseModels found nothing for model space, the first model
// that is not made a layout fills it. With paper-space import switched off that can be a sheet.
void DgnImporter::copyLayouts(ZaDgDatabase* dgn, ZaDbDatabase* database, bool newDatabase) {
  const DgnProperties& p = *m_properties;
  bool firstLayout = true;
  for (const ZaDgModelPtr& model : dgnspaces::models(dgn)) {
    if (model->elementId() == m_skippedModel) continue;
    if (dgnspaces::isSheet(model.get()) && p.importPaperSpaceModels) {
      const ZaDbObjectId layoutId = copyLayout(model.get(), database);
      // The default layouts go only once a sheet layout exists, and only in a drawing made by this
      // run, so a drawing handed in by the caller keeps its own. The flag is cleared inside this
      // branch, so the test is repeated for later sheets until it has held once.
      if (firstLayout && newDatabase && database->countLayouts() > 2) {
        for (const wchar_t* name : {L"Layout1", L"Layout2"}) {
          // Each name has its own guard, so a failure on the first does not keep the second from
          // being deleted.
          try {
            database->deleteLayout(ZaString(name));
          } catch (const ZaError&) {
            // A drawing without that default layout has nothing to delete.
          }
        }
        firstLayout = false;
      }
      if (m_activeSheet && model->elementId() == m_activeModel) database->setCurrentLayout(layoutId);
      continue;
    }
    if (!m_fillModelSpace) {
      copyModelSpace(model.get(), database);
      // Set after the first such model, so that later ones are not put into the same block.
      m_fillModelSpace = true;
    }
  }
}

}  // namespace KV_DGN_IMPORT
