// The protocol extension through which graphics, plotting and the export
// reach a drawing database without naming its classes.
#pragma once

#include "database/root/ZaDbBaseDatabasePE.h"

/// Registered on ZaDbDatabase's class as its ZaDbBaseDatabasePE (one static
/// instance, see zaDbRegisterDatabasePE). Operations take the database as
/// a run-time object; one of another class throws
/// ZaError(eNotThatKindOfClass).
class ZaDbDatabasePE : public ZaBaseDatabasePEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabasePE);

  ZaDbBaseHostAppServices* appServices(ZaRxObject* db) const override;
  ZaString getFilename(ZaRxObject* db) const override;
  /// Loads the references of the drawing's graph that are unresolved or
  /// unloaded.
  void loadXrefs(ZaRxObject* db) override;
  void startTransaction(ZaRxObject* db) override;
  void abortTransaction(ZaRxObject* db) override;
  ZaResult startUndoRecord(ZaRxObject* db) override;
  ZaResult undo(ZaRxObject* db) override;
  /// The fields of the drawing evaluated by the entities module for
  /// `context`; eQxError when that module does not load. Before a plot
  /// (context 4) a successful evaluation flushes the transacted changes,
  /// eNotApplicable when there were none to flush.
  ZaResult evaluateFields(ZaRxObject* db, int context) override;
  /// The drawing's own units formatter (zaDbFormatter).
  ZaSmartPtr<ZaUnitsFormatter> baseFormatter(ZaRxObject* db) override;
  // Drawing resources (ZaDbDatabasePEResources.cpp).
  /// The record's dashes and pattern length, divided by the current
  /// annotation scale when the drawing scales model-space linetypes in
  /// tiled mode (never for "ByLayer" and "ByBlock", which set their flag);
  /// the open's code, with an empty pattern, for a record that does not
  /// open.
  ZaResult getLineTypeById(ZaRxObject* db, ZaDbStub* id, ZaGiLinetype& linetype) override;
  /// The record's text style; the open's code for a null id or a record
  /// that does not open.
  ZaResult getTextStyleById(ZaRxObject* db, ZaDbStub* id, ZaGiTextStyle& style) override;
  /// The name and two corners (target plus and minus half the field) of
  /// each named view of the layout: without a device those that belong to
  /// it (model views for the model layout); with a layout helper those of
  /// the layout and, on a paper helper, every paper view, facing like the
  /// helper's view and in its device coordinates.
  void putNamedViewInfo(ZaRxObject* db, ZaDbStub* layoutId, ZaArray<ZaString>& names, ZaArray<ZaGePoint3d>& points,
                        ZaGsDevice* device) override;
  ZaSmartPtr<ZaGiDefaultContext> createGiContext(ZaRxObject* db) const override;
  // Graphics set-up (ZaDbDatabasePEGraphics.cpp). The context must be a
  // ZaGiContextForDbDatabase (else ZaError(eNotThatKindOfClass)); the
  // device returned is the layout helper wrapping `device`.
  ZaSmartPtr<ZaGsDevice> setupActiveLayoutViews(ZaGsDevice* device, ZaGiDefaultContext* context) override;
  ZaSmartPtr<ZaGsDevice> setupLayoutView(ZaGsDevice* device, ZaGiDefaultContext* context,
                                         ZaDbStub* layoutId) override;
  void setupPalette(ZaGsDevice* device, ZaGiDefaultContext* context, ZaDbStub* layoutId,
                    std::uint32_t background) override;
  /// Null: one view per layout page.
  ZaDbStub* getNextViewForActiveLayout(ZaGiDefaultContext* context, ZaDbStub* id) override;
  /// Places the plot of the current layout on its paper: `outputRect` (in
  /// pixels at `dpi`) becomes the printable area, the helper's view (the
  /// model helper's active view, the paper helper's overall view) takes
  /// the area the plot type names and the device is sized to the plot.
  void applyLayoutSettings(ZaGsDCRect& outputRect, ZaGsDevice* device, ZaRxObject* db,
                           std::uint32_t extentsFlags, std::uint32_t dpi) override;
  /// Sizes the device to `outputRect` and zooms the helper's view to the
  /// extents of its space (2 % margin; flag 1 a margin from the field,
  /// flag 4 the caller's extents as they are). A space without entities
  /// keeps its view and the extents are left alone.
  void zoomToExtents(const ZaGsDCRectDouble& outputRect, ZaGsDevice* device, ZaRxObject* db,
                     ZaGeBoundBlock3d& plotExtents, std::uint32_t extentsFlags, ZaDbStub* layoutId) override;
  /// A filtered context (ZaGiFilteredContextForDbDatabase) for a non-empty
  /// selection set, model space whole while a paper layout is current;
  /// else createGiContext (db).
  ZaSmartPtr<ZaGiDefaultContext> createFilteredGiContextForExport(ZaRxObject* db,
                                                                   ZaRxObject* filter) const override;
  /// Nothing: plot style tables are not loaded yet.
  void loadPlotstyleTableForActiveLayout(ZaGiDefaultContext* context, ZaRxObject* db) override;
  /// A ZaDbTextIterator with the style's code page, or DWGCODEPAGE when
  /// the style has none; `style` must not be null.
  ZaRxObjectPtr createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                   const ZaGiTextStyle* style) const override;
  /// The layer records, erased ones skipped, each opened for read.
  ZaRxIteratorPtr layers(ZaRxObject* db) const override;
  using ZaBaseDatabasePEImpl::layers;
  /// The visual style dictionary's entries in the order they were added;
  /// the dictionary is made when missing.
  ZaRxIteratorPtr visualStyles(ZaRxObject* db) const override;
  /// The visual style of that name in the visual style dictionary, which
  /// is not made when missing; null when there is none.
  ZaDbStub* getVisualStyleId(ZaRxObject* db, const ZaString& name) const override;
  void setCurrentLayout(ZaRxObject* db, const ZaString& name) override;
  /// The layouts in tab order (ZaDbLayoutIterator).
  ZaRxIteratorPtr layouts(ZaRxObject* db) const override;
  ZaDbStub* findLayoutNamed(ZaRxObject* db, const ZaString& name) override;
  /// The layout a viewport record or viewport shows: the model layout for
  /// a viewport record or a floating viewport on a sheet, the sheet's
  /// layout for its overall viewport; null for another object or one that
  /// does not open.
  ZaDbStub* findLayoutIdByViewport(ZaRxObject* db, ZaDbStub* viewportId) override;
  ZaDbStub* getFirstLayoutId(ZaRxObject* db) override;
  /// TDCREATE and TDUPDATE (local time).
  ZaTimeStamp getCreationTime(ZaRxObject* db) override;
  ZaTimeStamp getUpdateTime(ZaRxObject* db) override;
  ZaString getFingerPrintGuid(ZaRxObject* db) override;
  ZaString getVersionGuid(ZaRxObject* db) override;
  int getUnits(ZaRxObject* db) override;
  int getMeasurement(ZaRxObject* db) override;
  /// DWGCODEPAGE as a code-page id of the table (undefined when it names none).
  int getCodePage(ZaRxObject* db) override;
  ZaDbStub* getId(const ZaRxObject* object) const override;
  ZaDbStub* getObject(ZaRxObject* db, std::uint64_t handle) override;
  ZaDbStub* getModelBlockId(ZaRxObject* db) override;
  ZaDbStub* getPaperBlockId(ZaRxObject* db) override;
  ZaDbStub* currentLayoutId(ZaRxObject* db) override;
  ZaDbStub* xrefBlockId(ZaRxObject* db) override;
  /// The database's current long transaction (as the long transaction
  /// manager knows it) open for read; null for a null object, without a
  /// manager or without a transaction that opens.
  ZaRxObjectPtr getCurrentLongTransation(const ZaRxObject* db) const override;
  /// Multi-threaded mode 2 when on, else 0.
  void setMultiThreadedRender(ZaRxObject* db, bool on) override;
  /// An object's own proxy flag; false for other run-time objects.
  bool isAProxy(ZaRxObject* object) override;
  /// Adds `owner` to the database's reactors, or without one a reactor that
  /// tells `reactor` when the database goes; the result keeps it alive.
  ZaRxObjectPtr addDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner,
                                         DatabaseUnloadReactor* reactor) const override;
  void removeDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner) const override;
  /// The object for read (erased ones not opened); null when it does not open.
  ZaRxObjectPtr openObject(ZaDbStub* id) override;
  using ZaBaseDatabasePEImpl::openObject;
  bool upgradeOpen(ZaRxObject* object) override;
  void downgradeOpen(ZaRxObject* object) override;
  /// The unique identifiers of the contexts of the object's annotation
  /// scale data, ascending, and the default data's (null when no data is
  /// the default) (ZaDbDatabasePEAnnoScales.cpp).
  bool getAnnoScaleSet(ZaDbStub* id, ZaGiAnnoScaleSet& set) override;
  /// A new material "Material_<n>" (n counting the calls of the process)
  /// in the material dictionary with the traits' channels; its id into
  /// `materialId`. eInvalidInput for an object that is no database.
  ZaResult faceConversionHelper(ZaDbStub*& materialId, ZaRxObject* db, const ZaRxObject* source,
                                const ZaGiMaterialTraitsData& materialData, const ZaGiMapper& mapper,
                                const ZaCmEntityColor& color) override;
  /// OBSCUREDCOLOR into `obscuredColor` and OBSCUREDLTYPE; 0 for an object
  /// that is no database.
  int getObscuredLtype(ZaRxObject* db, std::int16_t& obscuredColor) const override;
  /// The geographic export extension of the database class, when the
  /// drawing has geographic data that opens and, given a view and device,
  /// the view looks straight down without perspective at a viewport
  /// object other than the current sheet's own viewport. Null otherwise,
  /// also for an object that is no database.
  ZaRxObjectPtr getGeoData(ZaRxObject* db, ZaGsDevice* device, ZaGsView* view) const override;
};

/// Registers the class and puts its static instance on ZaDbDatabase's class
/// as the database extension; the second removes both again.
void zaDbRegisterDatabasePE();
void zaDbUnregisterDatabasePE();
