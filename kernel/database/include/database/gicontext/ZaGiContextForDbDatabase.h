// The drawing context of one drawing database: the drawables behind ids and
// the drawing-wide settings (isolines, linetype scale, lineweight, text,
// fill, fading, silhouettes) taken from the database's header and its host.
#pragma once

#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/gicontext/ZaGiDefaultContext.h"

class ZaDbDatabaseImpl;
class ZaGiContextualColorsImpl;
class ZaGsView;
class ZaDbHostAppServices;
class ZaStreamBuf;
class ZaDbPlotStyleServices;

/// Without a database every property answers the context interface's
/// default. Switches steer the layout helpers and the export.
class ZaGiContextForDbDatabase : public ZaGiDefaultContext {
 public:
  ZA_DECLARE_MEMBERS(ZaGiContextForDbDatabase);
  ZaGiContextForDbDatabase();
  ~ZaGiContextForDbDatabase() override;

  /// Bits of the switch word.
  enum Switches : std::uint32_t {
    kPlotGeneration = 0x1, kUseGsModel = 0x2, kZeroTextNormals = 0x4, kNoLayoutHelperLinkReactors = 0x8,
    kTtfPolyDraw = 0x10, kWatchDatabase = 0x20, kContextualColors = 0x40, kKeepPSLayoutHelperView = 0x80,
    kErasePSLayoutHelperView = 0x100, kConstantMsLineweights = 0x200, kForceSilhouettes = 0x400,
    kTtfTriangleCache = 0x800, kViewportGeomCSCompatibility = 0x1000, kHatchAsPolygon1 = 0x2000,
    kHatchAsPolygon2 = 0x4000
  };

  /// Keeps one plain pointer to the attached database; the database's
  /// goodbye clears it.
  class DatabaseHolder : public ZaDbDatabaseReactor {
   public:
    ZaDbDatabase* m_db = nullptr;
    void goodbye(const ZaDbDatabase* db) override;
  };

  /// Attaches `db` (null detaches); with `watch` the context hears of the
  /// database's destruction.
  void setDatabase(ZaDbDatabase* db, bool watch = true);
  ZaDbDatabase* getDatabase() const { return m_holder.m_db; }
  ZaRxObject* database() const override;
  /// The object for read as a drawable; null when it does not open.
  /// Objects of other databases open through their database extension.
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* drawableId) override;
  ZaDbStub* getStubByID(std::uint64_t persistentId) const override;
  /// The id under `matName` in the material dictionary of `pDb` (a
  /// database; null: the attached one), never making the dictionary; null
  /// when there is none or `pDb` is another kind of object.
  ZaDbStub* getStubByMatName(ZaRxObject* pDb, const ZaString& matName) const override;
  /// The object of the handle when it is a material; null otherwise.
  ZaDbStub* getStubByMaterialId(ZaRxObject* pDb, std::uint64_t materialId) const override;
  /// The circle sides of the viewport object's view protocol; 100 when the
  /// id opens nothing or the object has no view protocol.
  std::uint32_t circleZoomPercent(ZaDbStub* viewportId) const override;
  /// 0 (draft) when the drawing's raster variables say so, else 1; a
  /// drawing without them is not given any.
  std::uint32_t imageQuality() const override;

  /// The drawing's "Standard" text style; unchanged without a database or
  /// that record.
  void getDefaultTextStyle(ZaGiTextStyle& textStyle) override;
  ZaDb::LineWeight defaultLineWeight() const override;
  double commonLinetypeScale() const override;
  bool isPlotGeneration() const override { return hasSwitch(kPlotGeneration); }
  void setPlotGeneration(bool on) override { setSwitch(kPlotGeneration, on); }
  std::uint32_t paletteBackground() const override { return m_paletteBackground; }
  void setPaletteBackground(std::uint32_t color) override { m_paletteBackground = color; }
  bool fillTtf() const override;
  std::uint32_t numberOfIsolines() const override;
  bool fillMode() const override;
  bool quickTextMode() const override;
  std::uint32_t textQuality() const override;
  bool useTtfTriangleCache() const override { return hasSwitch(kTtfTriangleCache); }
  std::uint32_t imageSelectionBehavior() const override;
  std::uint32_t fadingIntensityPercentage(FadingType fadingType) const override;
  CoordinatesSystem customViewportGeometryCS(CoordinatesSystem cs) const override;
  bool ttfPolyDraw() const override { return hasSwitch(kTtfPolyDraw); }
  /// 0 while no plot style table is loaded; else 1 (colour-dependent) or
  /// 2 (named) as PSTYLEMODE says, 1 without a database.
  std::uint32_t plotStyleType() const override;
  /// The loaded table's style for a colour (a colour-dependent table) or
  /// for a plot style name of the database, its lineweight taken from the
  /// table's list (-1 and below: the object's own); else the default
  /// style.
  void plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const override;
  void plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& plotStyleData) const override;
  /// Reads a plot style table from the stream through the module
  /// "PlotStyleServices" and keeps it in place of the one before; nothing
  /// without the module. The reader's errors pass to the caller.
  virtual void loadPlotStyleTable(ZaStreamBuf* stream);
  std::uint32_t displaySilhouettes() const override;
  /// The interface default without a database or with SELECTIONEFFECT 0;
  /// else colour masking, in SELECTIONEFFECTCOLOR when that is not 0.
  bool selectionStyle(std::uint32_t nStyle, ZaGiSelectionStyle& style) const override;
  /// A new manager of the class registered as
  /// "ZaGiSectionGeometryManagerImpl" (the entities module's); null while
  /// that class is not registered.
  ZaSmartPtr<ZaGiSectionGeometryManager> getSectionGeometryManager() override;
  std::uint32_t antiAliasingMode() const override;
  bool xrefPropertiesOverride() const override;
  bool isZeroTextNormals() const override { return hasSwitch(kZeroTextNormals); }
  /// A vertical style stacks its characters whatever its font: styles of
  /// missing shape fonts draw with TrueType substitutes, and their text is
  /// aligned as stacked.
  bool supportVerticalTTFText() override { return true; }
  bool useGsModel() const override { return hasSwitch(kUseGsModel); }
  void enableGsModel(bool enable) override { setSwitch(kUseGsModel, enable); }
  SolidHatchAsPolygonMode hatchAsPolygon() const override;
  void setHatchAsPolygon(SolidHatchAsPolygonMode mode) override;
  bool forceSortents() const { return false; }

  /// Links the view to the viewport object it shows; with contextual
  /// colours managed, also gives it new contextual colours (made by the
  /// registered "ZaGiContextualColorsImpl" class, eNotInitializedYet
  /// without one).
  void fillGsClientViewInfo(ZaDbStub* viewportId, ZaGsView& view);
  /// Gives the view's contextual colours the visual type of the view: 1
  /// for paper views (client flag 2), else 0 in 2D, 3 in perspective, 2
  /// otherwise; a changed type is filled afresh.
  void updateContextualColors(ZaGsView* view);
  /// The defaults of the colours' visual type.
  virtual void fillContextualColors(ZaGiContextualColorsImpl& colors);

  void setZeroTextNormals(bool on) { setSwitch(kZeroTextNormals, on); }
  bool isLayoutHelperLinkReactorsDisabled() const { return hasSwitch(kNoLayoutHelperLinkReactors); }
  void disableLayoutHelperLinkReactors(bool on) { setSwitch(kNoLayoutHelperLinkReactors, on); }
  void setTtfPolyDrawMode(bool on) { setSwitch(kTtfPolyDraw, on); }
  bool isContextualColorsManagementEnabled() const { return hasSwitch(kContextualColors); }
  void enableContextualColorsManagement(bool on) { setSwitch(kContextualColors, on); }
  bool isKeepPSLayoutHelperViewEnabled() const { return hasSwitch(kKeepPSLayoutHelperView); }
  void enableKeepPSLayoutHelperView(bool on) { setSwitch(kKeepPSLayoutHelperView, on); }
  bool erasePSLayoutHelperView() const { return hasSwitch(kErasePSLayoutHelperView); }
  void setErasePSLayoutHelperView(bool on) { setSwitch(kErasePSLayoutHelperView, on); }
  bool isConstantModelSpaceLineweightsEnabled() const { return hasSwitch(kConstantMsLineweights); }
  void enableConstantModelSpaceLineweights(bool on) { setSwitch(kConstantMsLineweights, on); }
  bool isForceDisplaySilhouettesEnabled() const { return hasSwitch(kForceSilhouettes); }
  void setForceDisplaySilhouettes(bool on) { setSwitch(kForceSilhouettes, on); }
  void setUseTtfTriangleCache(bool on) { setSwitch(kTtfTriangleCache, on); }
  void setViewportGeomCSCompatibility(bool on) { setSwitch(kViewportGeomCSCompatibility, on); }

 private:
  bool hasSwitch(std::uint32_t bit) const { return (m_switches & bit) != 0; }
  void setSwitch(std::uint32_t bit, bool on) { m_switches = on ? (m_switches | bit) : (m_switches & ~bit); }
  const ZaDbDatabaseImpl* header() const;
  ZaDbDatabase* databaseOf(ZaRxObject* pDb) const;
  ZaDbHostAppServices* host() const;

  std::uint32_t m_switches = 0;
  ZaStaticRxObject<DatabaseHolder> m_holder;
  std::uint32_t m_paletteBackground = 0;
  /// The loaded plot style table, the module's object, with the services
  /// that read it.
  ZaRxObjectPtr m_plotStyleTable;
  ZaDbPlotStyleServices* m_plotStyleServices = nullptr;
  bool convertPlotStyle(bool found, ZaPsPlotStyleData& data) const;
};

class ZaGiRasterImage;

/// The raster image loader of a drawing context's class: what image
/// entities ask to read the picture file they name.
class ZaGiRasterImageLoaderPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImageLoaderPE);
  /// Null when the file is not found or cannot be read.
  virtual ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& fileName, ZaRxObject* database,
                                                      FindFileHint hint) const = 0;
};

/// The loader of drawing contexts: the file is searched for through the
/// drawing's host services, then read by the raster services module.
class ZaGiRasterImageLoaderForDbDatabase : public ZaGiRasterImageLoaderPE {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImageLoaderForDbDatabase);
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& fileName, ZaRxObject* database,
                                              FindFileHint hint) const override;
};

/// Registers both loader classes and attaches the loader to the drawing
/// context class (registered before); the reverse takes it off.
void zaDbRegisterRasterImageLoader();
void zaDbUnregisterRasterImageLoader();
