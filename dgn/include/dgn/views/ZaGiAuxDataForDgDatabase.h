// The auxiliary data that travels with the traits while DGN elements draw:
// the view flags in force, the chain of reference attachments being drawn,
// the reference transparency, palette correction, file number, annotation
// scale and level overrides. And the level override map it carries.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/gi/GiAuxiliaryData.h"

class ZaDgDatabase;
class ZaDgElement;
class ZaDgView;
class ZaGiDrawableTraits;

/// Levels replaced by other levels while a reference draws.
class ZaGiLayerOverridesForDgDatabase : public ZaGiLayerOverrides {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLayerOverridesForDgDatabase);
  /// The stub of the replacing level, or null when the level keeps itself.
  ZaDbStub* getLayerOverride(ZaDbStub* levelId) const override;
  /// Inserts or replaces the override of `levelId`.
  virtual void setOverride(const ZaDgElementId& levelId, const ZaDgElementId& replacement);
  virtual void removeOverride(const ZaDgElementId& levelId);

 private:
  std::map<ZaDgElementId, ZaDgElementId> m_overrides;
};

/// One step of the reference path: an attachment, its nest depth and
/// whether it refers to its own file.
class ZaGiAuxDataXRefInfoItem {
 public:
  ZaDgElementId m_id;
  std::uint16_t m_nestDepth = 0;
  std::uint8_t m_flags = 0;
  bool getSelfReferenceFlag() const { return (m_flags & 1) != 0; }
  void setSelfReferenceFlag(bool on) { m_flags = std::uint8_t(on ? m_flags | 1 : m_flags & ~1); }
};

class ZaGiAuxDataForDgDatabase : public ZaGiAuxiliaryData {
 public:
  ZA_DECLARE_MEMBERS(ZaGiAuxDataForDgDatabase);
  ZaGiAuxDataForDgDatabase() = default;
  /// Copies everything but the level overrides; the palette correction
  /// gets a triple of its own.
  ZaGiAuxDataForDgDatabase(const ZaGiAuxDataForDgDatabase& other);
  /// As the copy, keeping its own level overrides.
  ZaGiAuxDataForDgDatabase& operator=(const ZaGiAuxDataForDgDatabase& other);
  ~ZaGiAuxDataForDgDatabase() override;

  /// The traits' data when they are sub-entity traits (null when of
  /// another class or absent), else null.
  static ZaSmartPtr<ZaGiAuxDataForDgDatabase> getAuxData(const ZaGiDrawableTraits* traits);
  /// The data kept on the database; null for a null database.
  static ZaSmartPtr<ZaGiAuxDataForDgDatabase> getAuxData(const ZaDgDatabase* database);
  /// The traits' data when they are sub-entity traits, even when null;
  /// otherwise the database's.
  static ZaSmartPtr<ZaGiAuxDataForDgDatabase> getAuxData(const ZaGiDrawableTraits* traits,
                                                        const ZaDgDatabase* database);
  static void setAuxData(ZaDgDatabase* database, const ZaSmartPtr<ZaGiAuxDataForDgDatabase>& data);
  static void setAuxData(ZaGiDrawableTraits* traits, ZaDgDatabase* database,
                         const ZaSmartPtr<ZaGiAuxDataForDgDatabase>& data);
  /// A new data for the database; eNotInitializedYet without the class.
  static ZaSmartPtr<ZaGiAuxDataForDgDatabase> createObject(ZaDgDatabase* database);
  /// A copy made through the class; eNotInitializedYet without it.
  ZaRxObjectPtr clone() const override;
  /// As the assignment; another class throws ZaError_NotThatKindOfClass.
  void copyFrom(const ZaRxObject* other) override;

  // Whole words.
  std::uint32_t getFlags1() const { return m_flags1; }
  void setFlags1(std::uint32_t flags) { m_flags1 = flags; }
  std::uint32_t getFlags2() const { return m_flags2; }
  void setFlags2(std::uint32_t flags) { m_flags2 = flags; }
  std::uint8_t getDrawingFlags() const { return m_drawing; }
  /// One bit of a word (1, 2, or 3 for the drawing flags), read and
  /// written through its inversion.
  bool getBit(int word, int bit, bool inverted) const;
  void setBit(int word, int bit, bool inverted, bool on);

#define ZA_GI_AUX_FLAG(Name, Word, Bit, Inverted)                  \
  bool get##Name() const { return getBit(Word, Bit, Inverted); }   \
  void set##Name(bool on) { setBit(Word, Bit, Inverted, on); }
  ZA_GI_AUX_FLAG(FastCurveFlag, 1, 0, false)
  ZA_GI_AUX_FLAG(HideTextsFlag, 1, 1, false)
  ZA_GI_AUX_FLAG(HighQualityFontsFlag, 1, 2, false)
  ZA_GI_AUX_FLAG(ShowLineWeightsFlag, 1, 3, false)
  ZA_GI_AUX_FLAG(ShowPatternsFlag, 1, 4, false)
  ZA_GI_AUX_FLAG(ShowTextNodesFlag, 1, 5, false)
  ZA_GI_AUX_FLAG(ShowDataFieldsFlag, 1, 6, false)
  ZA_GI_AUX_FLAG(ShowGridFlag, 1, 9, false)
  ZA_GI_AUX_FLAG(ShowLevelSymbologyFlag, 1, 10, false)
  ZA_GI_AUX_FLAG(ShowPointsFlag, 1, 11, false)
  ZA_GI_AUX_FLAG(ShowConstructionFlag, 1, 12, false)
  ZA_GI_AUX_FLAG(ShowDimensionsFlag, 1, 13, false)
  ZA_GI_AUX_FLAG(FastCellsFlag, 1, 14, false)
  ZA_GI_AUX_FLAG(ShowFillsFlag, 1, 16, false)
  ZA_GI_AUX_FLAG(RasterTextFlag, 1, 17, false)
  ZA_GI_AUX_FLAG(ShowAxisTriadFlag, 1, 18, false)
  ZA_GI_AUX_FLAG(OrientationDisplayFlag, 1, 19, false)
  ZA_GI_AUX_FLAG(ViewRenderedFlag, 1, 20, false)
  ZA_GI_AUX_FLAG(ShowBackgroundFlag, 1, 29, false)
  ZA_GI_AUX_FLAG(ShowBoundaryFlag, 1, 30, false)
  ZA_GI_AUX_FLAG(FastBoundaryClipFlag, 1, 31, false)
  ZA_GI_AUX_FLAG(DepthCueFlag, 2, 0, false)
  ZA_GI_AUX_FLAG(InhibitDynamicsFlag, 2, 1, false)
  ZA_GI_AUX_FLAG(ShowShadowsFlag, 2, 3, false)
  ZA_GI_AUX_FLAG(ShowTextureMapsFlag, 2, 4, false)
  ZA_GI_AUX_FLAG(ShowHazeFlag, 2, 5, false)
  ZA_GI_AUX_FLAG(TransparencyFlag, 2, 6, false)
  ZA_GI_AUX_FLAG(IgnoreLineStylesFlag, 2, 8, false)
  ZA_GI_AUX_FLAG(AcceleratedFlag, 2, 9, false)
  ZA_GI_AUX_FLAG(PatternDynamicsFlag, 2, 10, false)
  ZA_GI_AUX_FLAG(HiddenLineFlag, 2, 11, false)
  ZA_GI_AUX_FLAG(ShowTagsFlag, 2, 12, true)
  ZA_GI_AUX_FLAG(DisplayEdgesFlag, 2, 13, false)
  ZA_GI_AUX_FLAG(DisplayHiddenEdgesFlag, 2, 14, false)
  ZA_GI_AUX_FLAG(OverrideBackgroundFlag, 2, 17, false)
  ZA_GI_AUX_FLAG(ShowClipFrontFlag, 2, 18, true)
  ZA_GI_AUX_FLAG(ShowClipBackFlag, 2, 19, true)
  ZA_GI_AUX_FLAG(ShowClipVolumeFlag, 2, 20, true)
  ZA_GI_AUX_FLAG(UseDisplaySetFlag, 2, 21, false)
  ZA_GI_AUX_FLAG(ShowConstructionOnlyFlag, 3, 0, false)
  ZA_GI_AUX_FLAG(DrawNamedGroupFlag, 3, 1, false)
  ZA_GI_AUX_FLAG(SkipXRefsForSheetModelFlag, 3, 2, true)
  ZA_GI_AUX_FLAG(UseAnnotationScaleFlag, 3, 3, true)
  ZA_GI_AUX_FLAG(XRefPaletteFixedColorFlag, 3, 4, false)
  ZA_GI_AUX_FLAG(XRefPaletteUseHueFlag, 3, 5, false)
  ZA_GI_AUX_FLAG(DisplayRasterRefsFlag, 3, 6, true)
#undef ZA_GI_AUX_FLAG
  /// Bits 23 to 28 of the first word.
  std::uint32_t getDisplayMode() const { return (m_flags1 >> 23) & 0x3Fu; }
  void setDisplayMode(std::uint32_t mode) { m_flags1 = (m_flags1 & ~(0x3Fu << 23)) | (mode & 0x3Fu) << 23; }

  /// Every flag with an accessor and the display mode from the view (the
  /// other bits stay); the construction-only flag from the view's setting.
  /// Nothing for a null view.
  void initViewFlags(const ZaDgView* view);
  /// Both words from a reference attachment's view flags, whole; the
  /// construction-only flag cleared.
  void initViewFlags(std::uint32_t flags1, std::uint32_t flags2);

  /// By alpha: 0x02000000 and the reference alpha.
  std::uint32_t getXRefTransparency() const { return 0x02000000u | m_refAlpha; }
  /// The alpha of a by-alpha transparency; 255 for any other method.
  void setXRefTransparency(std::uint32_t transparency);
  /// Value, saturation and hue correction; null when none.
  const double* getXRefPaletteCorrection() const { return m_palette ? m_palette->data() : nullptr; }
  void setXRefPaletteCorrection(double value, double saturation, double hue);
  void removeXRefPaletteCorrection() { m_palette.reset(); }
  /// -1 when unset.
  std::int32_t getXRefFileNumber() const { return std::int32_t(m_refFile) - 1; }
  void setXRefFileNumber(std::int32_t number) { m_refFile = std::uint8_t(number + 1); }
  double getAnnotationScale() const { return m_annotationScale; }
  void setAnnotationScale(double scale) { m_annotationScale = scale; }
  ZaDgDatabase* getDatabase() const { return m_database; }
  void setDatabase(ZaDgDatabase* database) { m_database = database; }
  ZaDgElement* getNonDbroXRef() const { return m_nonDbroXRef; }
  void setNonDbroXRef(ZaDgElement* element) { m_nonDbroXRef = element; }

  std::uint32_t getXRefPathItemsCount() const { return std::uint32_t(m_path.size()); }
  bool isXRefPathEmpty() const { return m_path.empty(); }
  /// An empty item past the end.
  ZaGiAuxDataXRefInfoItem getXRefPathItem(std::uint32_t index) const;
  /// Appends a reference attachment to the path; another element, or
  /// null, changes nothing.
  void addXRefInfo(ZaDgElement* attachment, bool selfReference);

  ZaSmartPtr<ZaGiLayerOverrides> getLevelOverrides() const override;
  /// Null leaves none; an object of another class throws
  /// ZaError_NotThatKindOfClass.
  virtual void setLevelOverrides(const ZaSmartPtr<ZaGiLayerOverrides>& overrides);

 private:
  void assignFrom(const ZaGiAuxDataForDgDatabase& other);

  std::uint32_t m_flags1 = 0x0005B278u;
  std::uint32_t m_flags2 = 0;
  std::uint8_t m_drawing = 0;
  std::uint8_t m_refAlpha = 255;
  std::uint8_t m_refFile = 0;
  std::unique_ptr<std::array<double, 3>> m_palette;
  ZaDgDatabase* m_database = nullptr;
  ZaDgElement* m_nonDbroXRef = nullptr;
  double m_annotationScale = 1.0;
  ZaSmartPtr<ZaGiLayerOverridesForDgDatabase> m_levelOverrides;
  std::vector<ZaGiAuxDataXRefInfoItem> m_path;
};
using ZaGiAuxDataForDgDatabasePtr = ZaSmartPtr<ZaGiAuxDataForDgDatabase>;

/// Registration in the module's order: the drawing context, the layer
/// overrides, the auxiliary data; removal the other way round.
void zadgInitDrawingClasses();
void zadgUninitDrawingClasses();
