// The settings of a section: per section type (live, 2D, 3D) the options
// of generation and, per kind of generated geometry, its display
// properties. What was never set answers built-in defaults; only what was
// set is filed.
//
//   0 SECTION_SETTINGS ... 100 AcDbSectionSettings  90 2  91 0
//
// is a settings object that was never changed.
#pragma once

#include <map>

#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObject.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "runtime/base/ZaArray.h"

using ZaDbObjectIdArray = ZaArray<ZaDbObjectId>;

class ZaDbSectionSettings;

class ZaDbSectionSettingsImpl : public ZaDbObjectImpl {
 public:
  struct GeometrySettings {
    std::int32_t geometry = 1;
    std::int32_t patternType = 0;  // 0 user-defined, 1 predefined
    ZaString patternName;
    bool visibility = false;
    ZaCmColor color;
    double linetypeScale = 1.0;
    ZaString plotStyleName;
    ZaString layer;
    ZaString linetype;
    std::int32_t lineWeight = -1;
    int faceTransparency = 0;
    int edgeTransparency = 0;
    bool hatchVisibility = false;
    double hatchAngle = 0.0;
    double hatchSpacing = 1.0;
    double hatchScale = 1.0;
    bool hiddenLine = false;
    bool divisionLines = true;
    GeometrySettings();
    std::int32_t flags() const;
    void setFlags(std::int32_t flags);
  };
  struct TypeSettings {
    std::int32_t type = 2;
    std::int32_t generation = 17;
    ZaDbObjectIdArray sourceObjects;
    ZaDbObjectId destinationBlock;
    ZaString destinationFile;
    std::map<std::int32_t, GeometrySettings> geometry;
  };
  using TypeMap = std::map<std::int32_t, TypeSettings>;

  ZaDbSectionSettingsImpl();
  static ZaDbSectionSettingsImpl* getImpl(const ZaDbSectionSettings* settings);

  /// The record a getter reads (current, else default, else a fresh one
  /// added to the defaults).
  TypeSettings& readRecord(std::int32_t type, std::int32_t geometry);
  /// The entry a getter reads for one kind.
  const GeometrySettings& readEntry(std::int32_t type, std::int32_t geometry);
  /// The current record, made with the entries of every kind named from
  /// the defaults when missing.
  TypeSettings& writeRecord(std::int32_t type, std::int32_t geometry);
  template <class F>
  void forEachKind(std::int32_t type, std::int32_t geometry, F&& set) {
    TypeSettings& record = writeRecord(type, geometry);
    for (std::int32_t kind = 1; kind <= 16; kind <<= 1)
      if (geometry & kind) set(record.geometry[kind]);
  }
  void reset();
  void reset(std::int32_t type);

  void dwgInSettings(ZaDbDwgFiler* filer);
  void dwgOutSettings(ZaDbDwgFiler* filer) const;
  ZaResult dxfInSettings(ZaDbDxfFiler* filer);
  void dxfOutSettings(ZaDbDxfFiler* filer) const;

  std::int32_t m_currentType = 2;
  TypeMap m_current;
  TypeMap m_defaults;

 private:
  void init(std::int32_t type);
  TypeSettings& defaultRecord(std::int32_t type);
  GeometrySettings defaultEntry(std::int32_t type, std::int32_t kind);
};

class ZaDbSectionSettings : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSectionSettings);
  enum SectionType : std::int32_t { kTypeLive = 1, kType2d = 2, kType3d = 4 };
  enum Geometry : std::int32_t {
    kCutOutline = 1, kCutFill = 2, kBackgroundGeom = 4, kForegroundGeom = 8, kTangentCurves = 16
  };
  enum Generation : std::int32_t {};

  ZaDbSectionSettings();

  SectionType currentSectionType() const;
  void setCurrentSectionType(SectionType type);
  /// Every current record takes the defaults again; nothing is removed.
  void reset();
  /// The current record of `type` answers the defaults again.
  void reset(SectionType type);

  Generation generationOptions(SectionType type) const;
  void setGenerationOptions(SectionType type, Generation options);
  void getSourceObjects(SectionType type, ZaDbObjectIdArray& ids) const;
  void setSourceObjects(SectionType type, const ZaDbObjectIdArray& ids);
  ZaDbObjectId destinationBlock(SectionType type) const;
  void setDestinationBlock(SectionType type, const ZaDbObjectId& id);
  ZaString destinationFile(SectionType type) const;
  void setDestinationFile(SectionType type, const ZaString& fileName);

  bool visibility(SectionType type, Geometry geometry) const;
  void setVisibility(SectionType type, Geometry geometry, bool visible);
  ZaCmColor color(SectionType type, Geometry geometry) const;
  void setColor(SectionType type, Geometry geometry, const ZaCmColor& color);
  double linetypeScale(SectionType type, Geometry geometry) const;
  void setLinetypeScale(SectionType type, Geometry geometry, double scale);
  ZaString plotStyleName(SectionType type, Geometry geometry) const;
  void setPlotStyleName(SectionType type, Geometry geometry, const ZaString& name);
  ZaString layer(SectionType type, Geometry geometry) const;
  void setLayer(SectionType type, Geometry geometry, const ZaString& name);
  ZaString linetype(SectionType type, Geometry geometry) const;
  void setLinetype(SectionType type, Geometry geometry, const ZaString& name);
  ZaDb::LineWeight lineWeight(SectionType type, Geometry geometry) const;
  void setLineWeight(SectionType type, Geometry geometry, ZaDb::LineWeight weight);
  int faceTransparency(SectionType type, Geometry geometry) const;
  void setFaceTransparency(SectionType type, Geometry geometry, int transparency);
  int edgeTransparency(SectionType type, Geometry geometry) const;
  void setEdgeTransparency(SectionType type, Geometry geometry, int transparency);
  bool hatchVisibility(SectionType type, Geometry geometry) const;
  void setHatchVisibility(SectionType type, Geometry geometry, bool visible);
  /// The pattern of the lowest kind named; outputs untouched when none is.
  void getHatchPattern(SectionType type, Geometry geometry, std::int32_t& patternType, ZaString& patternName) const;
  void setHatchPattern(SectionType type, Geometry geometry, std::int32_t patternType, const ZaString& patternName);
  double hatchAngle(SectionType type, Geometry geometry) const;
  void setHatchAngle(SectionType type, Geometry geometry, double angle);
  double hatchSpacing(SectionType type, Geometry geometry) const;
  void setHatchSpacing(SectionType type, Geometry geometry, double spacing);
  double hatchScale(SectionType type, Geometry geometry) const;
  void setHatchScale(SectionType type, Geometry geometry, double scale);
  bool hiddenLine(SectionType type, Geometry geometry) const;
  void setHiddenLine(SectionType type, Geometry geometry, bool on);
  bool divisionLines(SectionType type, Geometry geometry) const;
  void setDivisionLines(SectionType type, Geometry geometry, bool on);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// eBadDxfSequence for a type or geometry record without its leading
  /// group; the records read before are kept.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSectionSettingsImpl* settingsImpl() const {
    return static_cast<ZaDbSectionSettingsImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

inline ZaDbSectionSettings::Geometry operator|(ZaDbSectionSettings::Geometry a, ZaDbSectionSettings::Geometry b) {
  return ZaDbSectionSettings::Geometry(std::int32_t(a) | std::int32_t(b));
}
