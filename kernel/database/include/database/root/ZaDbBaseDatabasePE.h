// The protocol extension through which format-neutral code (graphics,
// layout helpers, PDF export) reaches a database of either kind, and its
// base implementation with a default for every operation a database kind
// may leave out.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDbStub;
class ZaDbBaseHostAppServices;
class ZaGiDefaultContext;
class ZaGsDevice;
class ZaGsView;
class ZaGiTextStyle;
class ZaGiMaterialTraitsData;
class ZaGiMapper;
class ZaGiLinetype;
class ZaCmEntityColor;
class ZaGePoint3d;
class ZaGeBoundBlock3d;
class ZaUnitsFormatter;
struct ZaGiAnnoScaleSet;
struct ZaGsDCRect;
struct ZaGsDCRectDouble;

/// The database extension. Every operation takes the database (or an id)
/// explicitly: one shared, stateless instance serves a whole database class.
class ZaDbBaseDatabasePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseDatabasePE);

  /// Told when a database unloads; the database kinds wrap it in reactors.
  class DatabaseUnloadReactor {
   public:
    virtual ~DatabaseUnloadReactor() = default;
    virtual void goodbye(const ZaRxObject* database) = 0;
  };

  virtual ZaDbBaseHostAppServices* appServices(ZaRxObject* db) const = 0;
  virtual ZaString getFilename(ZaRxObject* db) const = 0;
  virtual void startTransaction(ZaRxObject* db) = 0;
  virtual void abortTransaction(ZaRxObject* db) = 0;
  virtual ZaResult startUndoRecord(ZaRxObject* db) = 0;
  virtual ZaResult evaluateFields(ZaRxObject* db, int context) = 0;
  virtual ZaResult undo(ZaRxObject* db) = 0;
  virtual ZaSmartPtr<ZaGiDefaultContext> createGiContext(ZaRxObject* db) const = 0;
  virtual void putNamedViewInfo(ZaRxObject* db, ZaDbStub* layoutId, ZaArray<ZaString>& names,
                                ZaArray<ZaGePoint3d>& points, ZaGsDevice* device) = 0;
  virtual ZaRxObjectPtr createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                           const ZaGiTextStyle* style) const = 0;
  virtual ZaSmartPtr<ZaGsDevice> setupActiveLayoutViews(ZaGsDevice* device, ZaGiDefaultContext* context) = 0;
  virtual ZaSmartPtr<ZaGsDevice> setupLayoutView(ZaGsDevice* device, ZaGiDefaultContext* context,
                                                 ZaDbStub* layoutId) = 0;
  virtual void setupPalette(ZaGsDevice* device, ZaGiDefaultContext* context, ZaDbStub* layoutId,
                            std::uint32_t background) = 0;
  virtual ZaDbStub* getNextViewForActiveLayout(ZaGiDefaultContext* context, ZaDbStub* id) = 0;
  virtual void applyLayoutSettings(ZaGsDCRect& outputRect, ZaGsDevice* device, ZaRxObject* db,
                                   std::uint32_t extentsFlags, std::uint32_t dpi) = 0;
  virtual void zoomToExtents(const ZaGsDCRectDouble& outputRect, ZaGsDevice* device, ZaRxObject* db,
                             ZaGeBoundBlock3d& plotExtents, std::uint32_t extentsFlags, ZaDbStub* layoutId) = 0;
  virtual void loadPlotstyleTableForActiveLayout(ZaGiDefaultContext* context, ZaRxObject* db) = 0;
  /// False.
  virtual bool isContextDependentLayers(ZaRxObject* db) const;
  virtual ZaRxIteratorPtr layers(ZaRxObject* db) const = 0;
  /// layers (db); the context is not used.
  virtual ZaRxIteratorPtr layers(ZaRxObject* db, ZaGiDefaultContext* context) const;
  /// Does nothing.
  virtual void loadXrefs(ZaRxObject* db);
  virtual ZaRxIteratorPtr visualStyles(ZaRxObject* db) const = 0;
  virtual ZaDbStub* getVisualStyleId(ZaRxObject* db, const ZaString& name) const = 0;
  virtual void setCurrentLayout(ZaRxObject* db, const ZaString& name) = 0;
  virtual void setCurrentLayoutId(ZaRxObject* db, ZaDbStub* layoutId) = 0;
  virtual ZaRxIteratorPtr layouts(ZaRxObject* db) const = 0;
  /// openObject of findLayoutNamed.
  virtual ZaRxObjectPtr getLayout(ZaRxObject* db, const ZaString& name);
  virtual ZaDbStub* findLayoutIdByViewport(ZaRxObject* db, ZaDbStub* viewportId) = 0;
  virtual ZaDbStub* findLayoutNamed(ZaRxObject* db, const ZaString& name) = 0;
  virtual ZaDbStub* getFirstLayoutId(ZaRxObject* db) = 0;
  virtual ZaTimeStamp getCreationTime(ZaRxObject* db) = 0;
  virtual ZaTimeStamp getUpdateTime(ZaRxObject* db) = 0;
  virtual ZaString getFingerPrintGuid(ZaRxObject* db) = 0;
  virtual ZaString getVersionGuid(ZaRxObject* db) = 0;
  /// Insertion units (ZaDb::UnitsValue as an int).
  virtual int getUnits(ZaRxObject* db) = 0;
  virtual ZaSmartPtr<ZaUnitsFormatter> baseFormatter(ZaRxObject* db) = 0;
  /// The measurement system (0 imperial, 1 metric).
  virtual int getMeasurement(ZaRxObject* db) = 0;
  virtual ZaResult getLineTypeById(ZaRxObject* db, ZaDbStub* id, ZaGiLinetype& linetype) = 0;
  virtual ZaResult getTextStyleById(ZaRxObject* db, ZaDbStub* id, ZaGiTextStyle& style) = 0;
  virtual ZaDbStub* getId(const ZaRxObject* object) const = 0;
  virtual ZaDbStub* getObject(ZaRxObject* db, std::uint64_t handle) = 0;
  /// The handle the stub holds; the null handle for a null id.
  virtual ZaDbHandle getHandle(ZaDbStub* id);
  /// The stub's database; null for a null id.
  virtual ZaRxObject* getDatabase(ZaDbStub* id);
  /// The owner's stub; null for a null id.
  virtual ZaDbStub* getOwner(ZaDbStub* id);
  virtual int getCodePage(ZaRxObject* db) = 0;
  virtual ZaDbStub* getModelBlockId(ZaRxObject* db) = 0;
  virtual ZaDbStub* getPaperBlockId(ZaRxObject* db) = 0;
  virtual ZaDbStub* currentLayoutId(ZaRxObject* db) = 0;
  virtual ZaDbStub* xrefBlockId(ZaRxObject* db) = 0;
  virtual void setMultiThreadedRender(ZaRxObject* db, bool on) = 0;
  virtual bool isExclusiveReadingEnabled(ZaRxObject* db) = 0;
  virtual bool isAProxy(ZaRxObject* object) = 0;
  virtual ZaRxObjectPtr openObject(ZaDbStub* id) = 0;
  virtual ZaRxObjectPtr openObject(ZaDbStub* id, bool forWrite) = 0;
  virtual bool upgradeOpen(ZaRxObject* object) = 0;
  virtual void downgradeOpen(ZaRxObject* object) = 0;
  /// The annotation scales of an object's data (ascending) with its
  /// default; false, the set untouched, for an object without such data.
  virtual bool getAnnoScaleSet(ZaDbStub* id, ZaGiAnnoScaleSet& set) = 0;
  virtual ZaRxObjectPtr getCurrentLongTransation(const ZaRxObject* db) const = 0;
  virtual ZaRxObjectPtr addDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner,
                                                 DatabaseUnloadReactor* reactor) const = 0;
  virtual void removeDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner) const = 0;
  virtual ZaResult faceConversionHelper(ZaDbStub*& materialId, ZaRxObject* db, const ZaRxObject* source,
                                        const ZaGiMaterialTraitsData& materialData, const ZaGiMapper& mapper,
                                        const ZaCmEntityColor& color) = 0;
  /// 0.
  virtual int getDatabasePartialViewingMode(ZaRxObject* db) const;
  virtual ZaRxObjectPtr getGeoData(ZaRxObject* db, ZaGsDevice* device, ZaGsView* view) const = 0;
  virtual ZaSmartPtr<ZaGiDefaultContext> createFilteredGiContextForExport(ZaRxObject* db,
                                                                           ZaRxObject* filter) const = 0;
  /// Sets the colour to index 257 (none) and returns linetype 0.
  virtual int getObscuredLtype(ZaRxObject* db, std::int16_t& obscuredColor) const;
};

using ZaDbBaseDatabasePEPtr = ZaSmartPtr<ZaDbBaseDatabasePE>;

/// The defaults the drawing and DGN database extensions derive from. A
/// missing capability is thrown as ZaError(eNotImplementedYet) by an
/// operation that returns a value and returned by one that returns a
/// ZaResult.
class ZaBaseDatabasePEImpl : public ZaDbBaseDatabasePE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseDatabasePEImpl);

  void startTransaction(ZaRxObject* db) override;
  void abortTransaction(ZaRxObject* db) override;
  ZaResult startUndoRecord(ZaRxObject* db) override;
  ZaResult evaluateFields(ZaRxObject* db, int context) override;
  ZaResult undo(ZaRxObject* db) override;
  void putNamedViewInfo(ZaRxObject* db, ZaDbStub* layoutId, ZaArray<ZaString>& names,
                        ZaArray<ZaGePoint3d>& points, ZaGsDevice* device) override;
  ZaRxObjectPtr createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                   const ZaGiTextStyle* style) const override;
  ZaSmartPtr<ZaGsDevice> setupLayoutView(ZaGsDevice* device, ZaGiDefaultContext* context,
                                         ZaDbStub* layoutId) override;
  void setupPalette(ZaGsDevice* device, ZaGiDefaultContext* context, ZaDbStub* layoutId,
                    std::uint32_t background) override;
  ZaDbStub* getNextViewForActiveLayout(ZaGiDefaultContext* context, ZaDbStub* id) override;
  void applyLayoutSettings(ZaGsDCRect& outputRect, ZaGsDevice* device, ZaRxObject* db,
                           std::uint32_t extentsFlags, std::uint32_t dpi) override;
  void zoomToExtents(const ZaGsDCRectDouble& outputRect, ZaGsDevice* device, ZaRxObject* db,
                     ZaGeBoundBlock3d& plotExtents, std::uint32_t extentsFlags, ZaDbStub* layoutId) override;
  void loadPlotstyleTableForActiveLayout(ZaGiDefaultContext* context, ZaRxObject* db) override;
  /// Null.
  ZaRxIteratorPtr layers(ZaRxObject* db) const override;
  using ZaDbBaseDatabasePE::layers;
  ZaRxIteratorPtr visualStyles(ZaRxObject* db) const override;
  /// The id of the first visual style whose name equals `name` exactly;
  /// null when there is none. Throws ZaError_NotThatKindOfClass for a
  /// style without the visual-style extension.
  ZaDbStub* getVisualStyleId(ZaRxObject* db, const ZaString& name) const override;
  void setCurrentLayoutId(ZaRxObject* db, ZaDbStub* layoutId) override;
  ZaDbStub* findLayoutNamed(ZaRxObject* db, const ZaString& name) override;
  ZaTimeStamp getCreationTime(ZaRxObject* db) override;
  ZaTimeStamp getUpdateTime(ZaRxObject* db) override;
  ZaString getFingerPrintGuid(ZaRxObject* db) override;
  ZaString getVersionGuid(ZaRxObject* db) override;
  int getUnits(ZaRxObject* db) override;
  ZaSmartPtr<ZaUnitsFormatter> baseFormatter(ZaRxObject* db) override;
  int getMeasurement(ZaRxObject* db) override;
  ZaResult getLineTypeById(ZaRxObject* db, ZaDbStub* id, ZaGiLinetype& linetype) override;
  ZaResult getTextStyleById(ZaRxObject* db, ZaDbStub* id, ZaGiTextStyle& style) override;
  ZaDbStub* getId(const ZaRxObject* object) const override;
  ZaDbStub* getObject(ZaRxObject* db, std::uint64_t handle) override;
  int getCodePage(ZaRxObject* db) override;
  ZaDbStub* getModelBlockId(ZaRxObject* db) override;
  ZaDbStub* getPaperBlockId(ZaRxObject* db) override;
  ZaDbStub* xrefBlockId(ZaRxObject* db) override;
  void setMultiThreadedRender(ZaRxObject* db, bool on) override;
  /// True.
  bool isExclusiveReadingEnabled(ZaRxObject* db) override;
  bool isAProxy(ZaRxObject* object) override;
  using ZaDbBaseDatabasePE::openObject;
  /// openObject (id), then upgradeOpen when for write; a failed upgrade
  /// drops the object and throws ZaError(eNotApplicable).
  ZaRxObjectPtr openObject(ZaDbStub* id, bool forWrite) override;
  /// False.
  bool upgradeOpen(ZaRxObject* object) override;
  void downgradeOpen(ZaRxObject* object) override;
  bool getAnnoScaleSet(ZaDbStub* id, ZaGiAnnoScaleSet& set) override;
  ZaRxObjectPtr getCurrentLongTransation(const ZaRxObject* db) const override;
  ZaRxObjectPtr addDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner,
                                         DatabaseUnloadReactor* reactor) const override;
  void removeDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner) const override;
  ZaResult faceConversionHelper(ZaDbStub*& materialId, ZaRxObject* db, const ZaRxObject* source,
                                const ZaGiMaterialTraitsData& materialData, const ZaGiMapper& mapper,
                                const ZaCmEntityColor& color) override;
  ZaRxObjectPtr getGeoData(ZaRxObject* db, ZaGsDevice* device, ZaGsView* view) const override;
  /// createGiContext (db); the filter is not used.
  ZaSmartPtr<ZaGiDefaultContext> createFilteredGiContextForExport(ZaRxObject* db,
                                                                   ZaRxObject* filter) const override;
  /// Throws ZaError(eNotImplementedYet).
  virtual ZaDbStub* getViewportTable(ZaRxObject* db) const;
};
