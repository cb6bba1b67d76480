// The importer: one input into one database. `import` classifies the
// input, walks a package's sections in manifest order and hands every
// sheet's resources to the sheet loader.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "dwf/module/DwfProperties.h"
#include "dwf/module/ZaDwfImport.h"
#include "dwf/package/DwfPackage.h"
#include "DwfProgress.h"
#include "DwfW3dLoader.h"

namespace KV_DWF_IMPORT {

/// What the sheet loader needs of the sheet: where it draws and how
/// logical stream units map to paper units.
struct DwfSheetTarget {
  ZaDbObjectId blockId;
  double paperWidth = 0.0, paperHeight = 0.0;  // paper units
  bool inches = true;
};

class DwfImporter : public ZaDwfImport {
 public:
  DwfImporter();
  std::int32_t import(ZaString* errors) override;
  ZaSmartPtr<ZaRxDictionary> properties() override;

  /// The walk over a package's sections; a result code of `import`.
  std::int32_t loadPackage(std::vector<std::uint8_t> bytes, const ZaString& password, ZaString& errors);

  /// Appends `message` to `errors` unless it holds it already, after a line
  /// feed when not empty.
  static void addWarning(ZaString& errors, const ZaString& message);
  /// A name with the prefix and the next number of `counter` that the
  /// database has no layout of.
  ZaString generateName(const wchar_t* prefix, int& counter);

 private:
  std::int32_t loadSheet(DwfPackageReader& reader, DwfSection& section, ZaString& errors);
  ZaString layoutNameOf(const DwfSection& section) const;
  ZaDbObjectId setupLayout(ZaString name, bool generateModel);
  void setPaper(const ZaDbObjectId& blockId, const DwfPaper& paper);
  std::int32_t load2dResources(DwfPackageReader& reader, const DwfSection& section, const char* role,
                               const DwfSheetTarget& target, ZaString& errors);
  /// One DWFx page, then the 2D stream that extends it (the part found
  /// through the page's relationship; none when empty).
  void loadXpsPage(DwfPackageReader& reader, const DwfResource& page, const std::vector<std::uint8_t>& data,
                   const std::string& extension, const DwfSheetTarget& target, ZaString& errors);
  /// The sheet's "raster overlay" pictures as images, placed by their
  /// resource's transform and extents (paper units for one unit of the
  /// extents), the first one centred on the paper.
  void loadRasterResources(DwfPackageReader& reader, const DwfSection& section, const DwfSheetTarget& target);
  /// The input file's name without folder and extension, for the image
  /// definitions.
  ZaString imageBaseName() const;
  void loadFontResources(DwfPackageReader& reader, const DwfSection& section, ZaString& errors);
  void ExtractEmbeddedFont(DwfPackageReader& reader, const DwfResource& font, ZaString& familyName);
  /// The model of an eModel section into model space: 3 without a 3D
  /// stream, 5 for a streaming-only one, else 0 (a stream that cannot be
  /// walked is a warning).
  std::int32_t loadW3d(DwfPackageReader& reader, DwfSection& section, ZaString& errors);
  /// The section's "texture" pictures, for the model's materials.
  void loadTextures(DwfPackageReader& reader, const DwfSection& section, ZaString& errors);
  std::int32_t loadPlainStream(const std::vector<std::uint8_t>& bytes, ZaString& errors);

  ZaSmartPtr<ZaDbDatabase> m_database;
  ZaSmartPtr<DwfProperties> m_properties;
  std::vector<ZaString> m_layoutNames;
  bool m_isXps = false;
  std::map<ZaString, ZaString> m_fontNames;
  /// What the import's models share: materials, textures, segments.
  DwfW3dSession m_w3d;
  /// The caller's palette as colour to index (DwgPalette), used when
  /// PreserveColorIndices is set.
  std::map<std::uint32_t, std::int16_t> m_colourMap;
  /// The meter of the running import (none outside `import`), and the
  /// number of sheets and models that share its second 100 steps.
  std::unique_ptr<DWFImportProgressMeter> m_meter;
  std::int32_t m_sheets = 1;
  /// One resource of a sheet or model read whole: its share of the meter.
  void resourceRead(std::int32_t base) {
    if (m_meter) m_meter->resourceRead(100.0 / m_sheets, base);
  }
  std::int32_t meterPosition() const { return m_meter ? m_meter->position() : 0; }
  const std::map<std::uint32_t, std::int16_t>* colourIndices() const {
    return m_properties->preserveColorIndices && !m_colourMap.empty() ? &m_colourMap : nullptr;
  }
};

}  // namespace KV_DWF_IMPORT
