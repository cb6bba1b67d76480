// The importer object: its property dictionary and the import run that
// fills one drawing database from one DGN database.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "DgnImportContext.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgnimport/module/DgnImport.h"

class ZaAbstractViewPE;
class ZaDbBlockTableRecord;
class ZaDbSymbolTable;
class ZaDgView;
class ZaDbHostAppServices;
class ZaDgHostAppServices;

namespace KV_DGN_IMPORT {

/// The scaling from the model's units of resolution to its master units
/// (the identity without a model).
ZaGeMatrix3d toMasterUnits(const ZaDgModel* model);

/// A layout name the drawing does not have yet: `wanted` ("Sheet" when
/// empty), else with "_1", "_2", ... after it.
ZaString freeLayoutName(ZaDbDatabase* database, const ZaString& wanted);
/// Transforms every entity of the block; paper-space viewports keep their
/// view turned with them.
void transformDwgBlockDef(ZaDbBlockTableRecord* block, const ZaGeMatrix3d& m);

/// Clamps a viewport range to 0..1.
void normalizeMinMax(double& lower, double& upper);
/// The view of a DGN view (camera or orthographic, with its clip planes)
/// on the target (a viewport record or viewport) through its view
/// extension.
void copyViewport(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target);
/// The visual style the run made of the view's display style, with the
/// render mode of its face lighting, on the target; a display style that
/// became none leaves the target as it is.
void copyDisplayStyle(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target);
/// The display style table of a DGN database; null when it has none.
ZaDgDisplayStyleTablePtr dgnDisplayStyleTable(ZaDgDatabase* dgn);

/// The DGN view of this index that governs the import of a model: in the
/// active view group when the model is the active one and that group shows
/// it, else in the first view group that shows the model (that view then
/// becomes the import's active view). None for an index outside 0 to 7.
ZaSmartPtr<ZaDgView> getActualDgnView(const ZaDgModel* model, std::int8_t viewIndex);

/// Drawing objects by id, for the level corrections of one space.
using ZaDbObjectIdSet = std::set<ZaDbObjectId>;
using ZaDbObjectIdMap = std::map<ZaDbObjectId, ZaDbObjectId>;

/// The layers where the level mask in force and the layer table disagree:
/// visible layers whose level the mask hides, and hidden (off or frozen)
/// layers whose level it shows.
void compareLevelMaskWithLayerTable(ZaDbDatabase* database, ZaDgDatabase* dgn, ZaDbObjectIdSet& hiddenByMask,
                                    ZaDbObjectIdSet& shownByMask);
/// Whether the block holds entities on a layer of either set, itself or
/// through the blocks it references; a block without any goes into
/// `unchanged`.
bool hasUpdatedLayers(const ZaDbObjectId& blockId, const ZaDbObjectIdSet& shownByMask,
                      const ZaDbObjectIdSet& hiddenByMask, ZaDbObjectIdSet& unchanged, const ZaDbObjectIdMap& blocks);
/// The layer to use for a layer the mask shows: a hidden layer's visible
/// copy "<name>_Vis" (made on and thawed, or the layer of that name there
/// is), recorded in `layers`; a visible layer itself.
ZaDbObjectId addShowenLayer(const ZaDbObjectId& layerId, ZaDbDatabase* database, ZaDbObjectIdMap& layers);
/// A copy "<name>_ForPS" (then "_ForPS_1", ...) of a block whose entities
/// the mask corrects: those on layers it shows move to the visible copies,
/// those on layers it hides become invisible, nested blocks are corrected
/// the same way. Null when the block needs no copy.
ZaDbObjectId createBlockRecordWithCorrectedLevels(const ZaDbObjectId& blockId, const ZaDbObjectIdSet& shownByMask,
                                                  const ZaDbObjectIdSet& hiddenByMask, ZaDbObjectIdMap& layers,
                                                  ZaDbObjectIdSet& unchanged, ZaDbObjectIdMap& blocks);

class DgnImporter : public ZaDgnImport {
 public:
  DgnImporter();
  std::int32_t import() override;
  ZaSmartPtr<ZaRxDictionary> properties() override;
  using ZaDgnImport::clone;
  ZaSmartPtr<ZaDgnImport> clone() override;
  /// Level entry id to visibility: the level mask in force in the import
  /// this one is nested in; a listed level's layer takes its on/off state
  /// from it.
  using LevelMaskMap = std::map<std::uint32_t, bool>;
  void setLevelMaskMap(const LevelMaskMap& map) { m_levelMaskMap = map; }
  /// The drawing linetype that stands for the DGN continuous line style
  /// (null until the line styles are copied); a nested import takes the
  /// enclosing one's.
  ZaDbObjectId getDgnContinuousLineStyle() const { return m_context.continuousLineStyle; }
  void setDgnContinuousLineStyle(const ZaDbObjectId& id) { m_context.continuousLineStyle = id; }

  /// One layer per level of the file's own level table ("Default" becomes
  /// "0"; a level named like "Defpoints" gets "DGN_" before its name), with
  /// the level's display settings.
  static void copyLayers(ZaDgDatabase* dgn, ZaDbDatabase* database, DgnImportContext& context,
                         const LevelMaskMap& levelMaskMap = LevelMaskMap());
  /// The DGN registered applications as drawing ones (an empty name as the
  /// first free "RegApp%d"; a name the drawing has is not added again).
  static void copyRegApps(ZaDgDatabase* dgn, ZaDbDatabase* database);
  /// CECOLOR and CLAYER from the file's active colour and level, and the
  /// image frames hidden.
  static void copyDatabaseDefaults(ZaDgDatabase* dgn, ZaDbDatabase* database, const DgnImportContext& context);
  /// One custom visual style per display style of the file's table, under
  /// the style's name (a name the drawing has is left alone and not
  /// mapped); nothing when the file has no such table.
  static void copyDisplayStyles(ZaDgDatabase* dgn, ZaDbDatabase* database);
  /// INSUNITS, LUNITS, AUNITS, AUPREC and LUPREC from the model.
  static void setActiveUnits(const ZaDgModel* model, ZaDbDatabase* database);
  /// The drawing insertion units of a DGN master unit.
  static std::int16_t insunitsOf(const Dgn8::MeasureUnit& unit, std::int32_t measure);

 private:
  /// The guarded part of the run (steps that a kernel error ends).
  std::int32_t run(ZaDbHostAppServices* services, ZaDgHostAppServices* dgnServices, ZaDgDatabase* given,
                   ZaDbDatabase* givenDatabase);
  void chooseModels(ZaDgDatabase* dgn);
  /// The standard line styles as "DGN1".."DGN7" and the named ones as the
  /// linetypes they become (the continuous one when none).
  void copyLineStyles(ZaDgDatabase* dgn, ZaDbDatabase* database);
  /// One drawing text style per DGN text style; TEXTSIZE from the default
  /// style when asked.
  void copyTextStyles(ZaDgDatabase* dgn, ZaDbDatabase* database, bool setDefaultTextSize);
  void copyModelSpace(const ZaDgModel* model, ZaDbDatabase* database);
  void copySpaceBlock(const ZaDgModel* model, ZaDbBlockTableRecord* block);
  /// Pushes the level mask of the model's view of this index (an empty one
  /// when the view has none); nothing without a model or for an index
  /// outside 0 to 7.
  void setModelLevelMask(const ZaDgModel* model, std::int8_t viewIndex);
  /// Makes the model's view of this index the import's active view; false
  /// when a view is active already or none is found.
  bool setActiveModelView(const ZaDgModel* model, std::int8_t viewIndex);
  void removeModelLevelMask();
  /// Freezes the layers whose level the mask in force hides (levels 0 and
  /// 64 aside; a frozen layer stays frozen).
  void updateLayerVisibilityByLevelMask(ZaDgDatabase* dgn);
  /// The entities of a space on layers the mask shows go to the layers'
  /// visible copies, the blocks they reference to corrected copies.
  void correctSpaceLevels(ZaDbBlockTableRecord* block, const ZaDbObjectIdSet& shownByMask,
                          const ZaDbObjectIdSet& hiddenByMask);
  void copyLayouts(ZaDgDatabase* dgn, ZaDbDatabase* database, bool newDatabase);
  /// The view standing for model space into the active viewport record;
  /// "ImportViewIndex" above 7 becomes the first visible view's index.
  void copyViewports(ZaDgDatabase* dgn, ZaDbDatabase* database, const ZaDgModel* model);
  /// The DGN named views as view table records.
  void copyNamedViews(ZaDgDatabase* dgn, ZaDbDatabase* database);
  void copyViewportOf(ZaDgDatabase* dgn, ZaDbDatabase* database, const ZaDgModel* model);
  ZaSmartPtr<ZaDgView> chooseView(ZaDgDatabase* dgn, const ZaDgModel* model);
  void addNamedView(const ZaDgView& view, const ZaString& name, ZaDbDatabase* database, ZaDbSymbolTable* table);
  /// A paper-space layout for a sheet model: its paper, margins, rotation,
  /// origin and scale, and the sheet's elements.
  ZaDbObjectId copyLayout(const ZaDgModel* model, ZaDbDatabase* database);
  /// The model's view (by "ImportViewIndex", as for model space) on the
  /// layout's active viewport; nothing without either.
  void setLayoutViewport(ZaDgDatabase* dgn, const ZaDbObjectId& layoutId, const ZaDgModel* model);

  ZaSmartPtr<DgnProperties> m_properties;
  DgnImportContext m_context;
  LevelMaskMap m_levelMaskMap;
  // The model choice of a run.
  ZaDgModelPtr m_sourceModel;
  bool m_fillModelSpace = false;
  ZaDgElementId m_skippedModel;
  bool m_activeSheet = false;
  ZaDgElementId m_activeModel;
};

}  // namespace KV_DGN_IMPORT
