// The converter's access to the drawing: reading (with recovery), its
// layouts, layer names and text styles, the sizes of what its layouts show,
// and the run of the PDF export module over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "app/ZaAppJob.h"
#include "app/ZaAppPages.h"

class ZaDbDatabase;
class CVXPdfExport;

/// One layout of a drawing as the converter sees it.
struct layout {
  std::int32_t tabOrder = 0;
  std::wstring name;
  std::int64_t entityCount = 0;
  bool isModel = false;
  ZaAppPlotSetup setup;
};

/// What the job run hands to the PDF export.
struct ZaAppPdfExportParams {
  ZaDbDatabase* database = nullptr;
  std::string outputPath;
  std::uint32_t flags = 0;
  std::wstring creator;
  std::wstring producer;
  std::uint16_t resolutions[4] = {2400, 4800, 400, 4800};
  /// Red in the low byte, as the export takes colours.
  std::uint32_t backgroundColor = 0xFFFFFF;
  std::int32_t colorPolicy = 0;
  std::int32_t integers2d[2] = {2, 0};
  std::vector<std::wstring> layouts;
  /// A drawing layer's name and the name it takes in the PDF.
  std::map<std::string, std::string> layerNames;
  std::vector<ZaGsPageParams> pages;
  std::vector<std::string> warnings;
};

/// Reads a DWG or DXF drawing by path, recovering it when the reader fails
/// (`recovered` tells); throws the recovery's ZaError.
ZaSmartPtr<ZaDbDatabase> zaAppReadDrawing(CVXPdfExport& services, const std::string& path, bool& recovered);
/// The image files the drawing's image definitions name and the host
/// cannot find, one report warning each; those images draw their frames.
std::vector<std::string> zaAppMissingImageFiles(ZaDbDatabase* database);
/// The shape files the drawing's shape-file text styles name and the host
/// cannot find, one report warning each; the shapes of those styles are not
/// drawn.
std::vector<std::string> zaAppMissingShapeFiles(ZaDbDatabase* database);

/// One warning line for each underlay file (PDF, DWF or DGN) a definition
/// of the drawing names and the host cannot find, each name once.
std::vector<std::string> zaAppMissingUnderlayFiles(ZaDbDatabase* database);
/// The layouts of a drawing in name order.
std::vector<layout> zaAppCollectLayouts(ZaDbDatabase* database);
/// The drawing's layer names in layer-table order.
std::vector<std::string> zaAppLayerNames(ZaDbDatabase* database);
struct ZaAppStyleFonts;
/// Calls `visit` with the fonts of each text style of the drawing, in table
/// order, and stores what it leaves in them.
void zaAppForEachTextStyle(ZaDbDatabase* database, const std::function<void(ZaAppStyleFonts&)>& visit);
/// Measures the extents that the named layout's viewport shows (the model's
/// active viewport; a sheet's overall viewport, the sheet made current), in
/// drawing units, zoomed to them by 1.02 first with `zoom` (the viewport
/// keeps that zoom). False when the layout is unknown or its viewport does
/// not open.
bool zaAppLayoutSize(ZaDbDatabase* database, const std::wstring& name, bool zoom, double& width, double& height);
/// The size (drawing units) of the view that the named layout shows as it
/// stands: the model's "*Active" viewport record, a sheet's own viewport,
/// else what zaAppLayoutSize measures without zooming. A lone horizontal line gives its layout
/// the view's height, not the line's. False when nothing can be measured.
bool zaAppLayoutViewSize(ZaDbDatabase* database, const std::wstring& name, double& width, double& height);
/// Measures what the layout shows (zoomed to its extents) into the set-up
/// when its page may follow the A4 rule: "Model" while the model takes A4
/// (`modelUsesA4`), or no paper size.
void zaAppMeasureForA4(ZaDbDatabase* database, const std::wstring& name, ZaAppPlotSetup& setup,
                       bool modelUsesA4 = true);
/// Millimetres per drawing unit of an insertion units code (unitless counts
/// as inches; an unknown code gives 1).
double zaAppUnitsToMillimetres(int insunits);

/// Fills the page list of `params` once per job: pages at the drawing's
/// scale with `useScaleFromDocument` (the custom paper standing in for
/// layouts that cannot be measured), else `layoutCount` copies of the
/// running page with `customPaper`, else each layout's page set-up. The
/// fourth flag is not consulted. Nothing happens without a database.
void applyPageSizes(CVXPdfExport& services, ZaDbDatabase* database, bool zoomToExtents, bool customPaper,
                    bool useScaleFromDocument, bool customPaperAgain, ZaAppPdfExportParams& params,
                    ZaGsPageParams& running, std::size_t layoutCount, bool modelUsesA4);
/// One page per layout of `params` at true scale of the drawing's units,
/// measured through `getLayoutSize` (zoomed with `zoom`); a layout that
/// shows nothing, or that the drawing lacks, keeps the running page. The
/// layout count is not consulted.
void applyViewSize(ZaDbDatabase* database, ZaAppPdfExportParams& params, bool zoom, ZaGsPageParams& running,
                   std::size_t layoutCount);
/// The pages of the layouts' page set-ups: each layout of the layout map is
/// read (and measured for the A4 rule) in tab order, and the pages follow
/// the export's list; a name the map lacks gets no page. Margins count
/// only without the zoom-to-extents bit of the export flags.
void applyPlotSize(CVXPdfExport& services, ZaDbDatabase* database, ZaAppPdfExportParams& params,
                   ZaGsPageParams& running, bool modelUsesA4);
/// Writes the PDF; 0 on success, else an export error code whose text is
/// put into `errorText`. The output file appears only when complete.
std::uint32_t zaRunPdfExport(ZaAppPdfExportParams& params, std::string& errorText);
class CVXDgnImport;
/// What the job gives the DGN road beside its services.
struct ZaAppDgnOptions {
  bool underlineTextDataFields = false;
  /// The job switches the drawing to named plot styles (a style file name
  /// and no accepted direct override).
  bool namedPlotStyles = false;
};
/// The DGN road: the file read into a DGN database through the DGN host
/// services, imported into a new drawing database by the module
/// "KV_DgnImport" with the converter's importer properties (in their
/// order), converted for saving at the newest version, its layers grouped
/// into the services' DGN reference records, its model shade plot "as
/// displayed" and plot transparency on in every layout that holds
/// entities. A kernel error of the read, the module load or the import
/// passes on.
ZaSmartPtr<ZaDbDatabase> zaAppImportDgn(CVXPdfExport& services, CVXDgnImport& dgn, const std::string& path,
                                        const ZaAppDgnOptions& options);
/// The importer properties the converter puts, in order: "Services",
/// "DgnDatabase", "DgnServices", then the options.
void zaAppPutDgnImportProperties(ZaRxDictionary& properties, CVXPdfExport& services, ZaRxObject* dgnDatabase,
                                 CVXDgnImport& dgn, bool references, const ZaAppDgnOptions& options);
/// Whether the DGN database's active model holds a reference attachment
/// with a file name (none can be read yet: false).
bool zaAppDgnHasXRefs(ZaRxObject* dgnDatabase);
/// One import of a DWF package into a new database through the module
/// "KV_Dwf7Import" (the linker's error when it cannot be loaded): every
/// sheet, model sheets as layouts, embedded fonts extracted into the job's
/// temporary font folder and listed for the clean-up. The import's own
/// result is not examined: a package it cannot read leaves the new
/// database as created. `properties` receives the import's dictionary.
ZaSmartPtr<ZaDbDatabase> ImportDwf(const std::string& path, CVXPdfExport& services, bool preserveColorIndices,
                                   ZaSmartPtr<ZaRxDictionary>& properties);
/// The DWF road of the input: one import, a second one keeping colour
/// indices when the package's background is not the job's (`background`,
/// 0xRRGGBB); `embeddedFont` is cleared when an import found unusable
/// embedded fonts.
ZaSmartPtr<ZaDbDatabase> zaAppImportDwf(CVXPdfExport& services, const std::string& path, std::uint32_t background,
                                        bool& embeddedFont);
