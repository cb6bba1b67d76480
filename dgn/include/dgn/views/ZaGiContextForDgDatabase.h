// The drawing context through which DGN elements draw: one design file
// database and, optionally, the view being drawn; it answers the
// vectorizer's context questions and resolves an element's colour index,
// line weight and line style with its level, the view's flags and the
// auxiliary drawing data.
#pragma once

#include <cstdint>

#include "database/gicontext/ZaGiDefaultContext.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/views/ZaDgLineStyleScaleReactors.h"

class ZaDgDatabase;
class ZaDgLevelTableRecord;
class ZaDgView;
class ZaGiAuxDataForDgDatabase;
class ZaGiDrawableTraits;

/// The context holds neither its database nor its view: whoever attaches
/// them keeps them alive while the context uses them. It hears its
/// database go and lets go of it then.
class ZaGiContextForDgDatabase : public ZaGiDefaultContext {
 public:
  ZA_DECLARE_MEMBERS(ZaGiContextForDgDatabase);
  /// The attached database, among whose reactors it registers itself.
  class DatabaseHolder : public ZaStaticRxObject<ZaDgDatabaseReactor> {
   public:
    explicit DatabaseHolder(ZaGiContextForDgDatabase* owner) : m_owner(owner) {}
    ZaDgDatabase* get() const { return m_database; }
    /// With `registerReactor`, leaves the old database's reactors first
    /// and joins the new one's after; else only the pointer changes.
    void set(ZaDgDatabase* database, bool registerReactor);
    /// Lets go of the database; the owner's binding goes with it, as the
    /// reactors it attached end with the database's elements.
    void goodbye(const ZaDgDatabase* database) override;

   private:
    ZaGiContextForDgDatabase* m_owner;
    ZaDgDatabase* m_database = nullptr;
  };

  ZaGiContextForDgDatabase() : m_database(this) {}
  /// Unbinds from the view and leaves the database.
  ~ZaGiContextForDgDatabase() override;
  ZaGiContextForDgDatabase(const ZaGiContextForDgDatabase&) = delete;
  ZaGiContextForDgDatabase& operator=(const ZaGiContextForDgDatabase&) = delete;

  /// A new context on the database, showing the view (not bound).
  static ZaSmartPtr<ZaGiContextForDgDatabase> createObject(ZaDgDatabase* database, ZaDgView* view);
  /// The DGN context of the world draw whose traits these are; null when
  /// the traits belong to no draw or its context is another kind.
  static ZaGiContextForDgDatabase* getContext(const ZaGiDrawableTraits* traits);

  void setDatabase(ZaDgDatabase* database, bool registerReactor = true);
  ZaDgDatabase* getDatabase() const { return m_database.get(); }
  ZaRxObject* database() const override;
  /// Replaces the current view, unbinding first: the line-style scale
  /// reactors of the old view's model and database are detached.
  void setView(ZaDgView* view);
  ZaDgView* getView() const { return m_view; }
  /// Attaches the line-style scale reactors to the view's model and its
  /// database; nothing when bound already or without a view. A view
  /// without a model binds too, attaching nothing.
  void bindWithView();
  bool isBound() const { return m_bound; }
  bool getAllowToCreateViewportsForXRefsFlag() const { return m_allowXRefViewports; }
  void setAllowToCreateViewportsForxRefsFlag(bool on) { m_allowXRefViewports = on; }

  // The context's questions.
  /// The element with that id opened for read (erased ones excluded); null
  /// when nothing opens.
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* drawableId) override;
  ZaDb::LineWeight defaultLineWeight() const override;
  double commonLinetypeScale() const override { return m_commonLinetypeScale; }
  virtual void setCommonLinetypeScale(double scale) { m_commonLinetypeScale = scale; }
  /// The fast font at size 1.
  void getDefaultTextStyle(ZaGiTextStyle& textStyle) override;
  bool isPlotGeneration() const override { return m_plotGeneration; }
  void setPlotGeneration(bool plotting) override { m_plotGeneration = plotting; }
  std::uint32_t paletteBackground() const override { return m_paletteBackground; }
  void setPaletteBackground(std::uint32_t color) override { m_paletteBackground = color; }
  bool fillTtf() const override { return true; }
  std::uint32_t numberOfIsolines() const override { return 4; }
  /// The stored value of style 0, 1 or 2; 0 for another style.
  std::uint32_t lineWeightConfiguration(LineWeightStyle style) const override;
  /// Style 0 stores 1 for any value but 0; style 1 takes 0..4, style 2
  /// 0..3 and 5; anything else changes nothing.
  void setLineWeightConfiguration(LineWeightStyle style, std::uint32_t value);
  std::uint32_t plotStyleType() const override { return 0; }
  void plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& data) const override;
  void plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& data) const override;
  /// Null: the database has no material table yet.
  ZaDbStub* getStubByMatName(ZaRxObject* database, const ZaString& materialName) const override;
  bool multiplyByBlockLinetypeScales() const override { return true; }
  bool supportVerticalTTFText() override { return true; }
  bool useGsModel() const override { return m_gsModel; }
  void enableGsModel(bool enable) override { m_gsModel = enable; }
  SolidHatchAsPolygonMode hatchAsPolygon() const override { return kHatchAsPolygonOff; }
  void setHatchAsPolygon(SolidHatchAsPolygonMode) override {}
  virtual double getLinetypeScaleMultiplier() const { return m_linetypeScaleMultiplier; }
  virtual void setLinetypeScaleMultiplier(double multiplier) { m_linetypeScaleMultiplier = multiplier; }
  /// False: weights come back as DGN weights.
  virtual bool getUseLineWeightMapFlag() const { return false; }
  virtual bool loadPlotStyle(const ZaString&) { return false; }

  // Symbology, with the view's flags through the auxiliary data (when
  // given) or the current view.
  /// False without a database, the colour unchanged. By cell gives by
  /// block, by level by layer (DGN index 0 without a level); extended
  /// indices the colour table takes give its true colour, others the DGN
  /// index of their low byte.
  virtual bool getTrueColor(std::uint32_t index, ZaDgCmEntityColor& color, const ZaDgLevelTableRecord* level,
                            const ZaGiAuxDataForDgDatabase* aux, bool applyLevelSymbology, ZaDgDatabase* database);
  /// 0 when the view hides weights and `honourView` is set (also without
  /// a database); else false without a database; the level's override
  /// weight when level symbology applies.
  virtual bool getWeight(std::uint32_t weight, std::uint32_t& result, const ZaDgLevelTableRecord* level,
                         const ZaGiAuxDataForDgDatabase* aux, bool honourView, bool applyLevelSymbology);
  /// False without a database, and with level symbology shown but no
  /// level; custom styles (above 7) become 0 when the view ignores styles.
  virtual bool getStyleEntryId(std::uint32_t entryId, std::uint32_t& result, const ZaDgLevelTableRecord* level,
                               const ZaGiAuxDataForDgDatabase* aux, bool applyLevelSymbology);

 private:
  Dgn8::SymbologyView symbologyView(const ZaGiAuxDataForDgDatabase* aux, bool applyLevelSymbology) const;

  void unbind();

  DatabaseHolder m_database;
  std::uint32_t m_paletteBackground = 0;
  bool m_plotGeneration = false;
  bool m_gsModel = false;
  ZaDgView* m_view = nullptr;
  std::uint32_t m_lineWeightConfiguration[3] = {1, 0, 3};
  double m_linetypeScaleMultiplier = 1.0 / 7.2;
  double m_commonLinetypeScale = 1.0;
  ZaDgChangeLineStyleScaleDatabaseReactorPtr m_databaseReactor;
  /// The model the reactors were attached to while bound.
  ZaDgElementId m_boundModelId;
  bool m_bound = false;
  bool m_allowXRefViewports = true;
};
using ZaGiContextForDgDatabasePtr = ZaSmartPtr<ZaGiContextForDgDatabase>;

/// DGN weight steps to export widths and back (0, the by-level and
/// by-cell codes and values above 31 unchanged).
std::uint32_t zaDgnLineweightMapping(std::uint32_t weight);
std::uint32_t zaDgnLineweightMappingBack(std::uint32_t width);
