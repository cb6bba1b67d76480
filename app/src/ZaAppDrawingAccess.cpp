// The converter's drawing access: drawings read through the host's readFile
// and recovered through its recoverFile; layouts, layer names and text
// styles from the database's own records; page sizes measured through the
// layouts' viewports; the export module drawing the layouts through the
// database's layout views.
#include "app/ZaAppDrawingAccess.h"

#include <cmath>

#include "app/CVXCadCommon.h"
#include "app/ZaAppExportParams.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "pdf/export/PdfExport.h"
#include "pdf/export/PdfExportParams.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "gs/GsModule.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "entities/module/ZaDbSpaceExtents.h"

namespace zaapp_drawing_access {
/// The audit of a recovering read: it fixes what it finds and keeps each
/// row it prints for the report.
class RecoveryAudit : public ZaAuditInfo {
 public:
  using ZaAuditInfo::printError;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    if (rows.size() >= kZaAppMaxCollectedWarnings) return;
    rows.push_back("Audit: " + zaAppUtf8(name) + " " + zaAppUtf8(value) + ": " + zaAppUtf8(validation) + ", " +
                   zaAppUtf8(defaultValue));
  }
  std::vector<std::string> rows;
};

std::int64_t drawnEntityCount(const ZaDbObjectId& blockId);

/// Entities of the model and of every layout's sheet.
std::int64_t spacesEntityCount(ZaDbDatabase* db) {
  std::int64_t n = drawnEntityCount(db->modelSpaceId());
  try {
    for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next())
      if (auto* l = dynamic_cast<ZaDbLayout*>(it->object().get()))
        if (l->getBlockTableRecordId() != db->modelSpaceId()) n += drawnEntityCount(l->getBlockTableRecordId());
  } catch (const ZaError&) {
    // No layout dictionary: the model alone.
  }
  return n;
}

/// The drawing as the recovery gives it back, fixed by its audit, whose
/// rows go to the report. A recovery that brings back no entity at all
/// has not read the drawing: the read's own error stands.
ZaSmartPtr<ZaDbDatabase> recover(CVXPdfExport& services, const std::string& path, const ZaError& readError) {
  ZaSmartPtr<ZaStreamBuf> stream = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
  RecoveryAudit audit;
  ZaSmartPtr<ZaDbDatabase> db = services.recoverFile(stream.get(), &audit);
  out_warnings.insert(out_warnings.end(), audit.rows.begin(), audit.rows.end());
  if (db.isNull() || spacesEntityCount(db.get()) == 0) throw readError;
  return db;
}
}  // namespace zaapp_drawing_access

ZaSmartPtr<ZaDbDatabase> zaAppReadDrawing(CVXPdfExport& services, const std::string& path, bool& recovered) {
  recovered = false;
  try {
    return services.readFile(zaAppWide(path), false, false, 0x40);
  } catch (const ZaError& e) {
    // A drawing the reader rejects is read once more in recovery mode; a
    // failure there passes on.
    recovered = true;
    return zaapp_drawing_access::recover(services, path, e);
  }
}

namespace zaapp_drawing_access {

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// Entities of a block that draw on a page; a paper space's own viewport
/// (number 1, or the block's first viewport when its layout lists none, as
/// a layout made anew for an older drawing) does not count.
std::int64_t drawnEntityCount(const ZaDbObjectId& blockId) {
  auto block = openAs<ZaDbBlockTableRecord>(blockId);
  std::int64_t n = 0;
  if (!block) return n;
  bool firstViewport = true;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    auto* vp = e ? dynamic_cast<ZaDbViewport*>(e.get()) : nullptr;
    const bool sheets = vp && (vp->number() == 1 || (firstViewport && vp->number() == -1));
    if (vp) firstViewport = false;
    if (e && !sheets) ++n;
  }
  return n;
}

ZaAppPlotSetup setupOf(const ZaDbLayout& l, bool model) {
  ZaAppPlotSetup s;
  s.name = model ? "Model" : zaAppUtf8(l.getLayoutName());
  s.rotation = int(l.plotRotation()) & 3;
  l.getPlotPaperSize(s.paperWidth, s.paperHeight);
  l.getPlotPaperMargins(s.marginLeft, s.marginBottom, s.marginRight, s.marginTop);
  return s;
}

layout layoutOf(ZaDbDatabase* db, const ZaDbLayout& l) {
  layout out;
  const ZaDbObjectId block = l.getBlockTableRecordId();
  out.isModel = block == db->modelSpaceId();
  out.tabOrder = l.getTabOrder();
  out.name = l.getLayoutName().c_str();
  out.entityCount = drawnEntityCount(block);
  out.setup = setupOf(l, out.isModel);
  return out;
}

template <class Visit>
void forEachRecord(const ZaDbObjectId& tableId, ZaDb::OpenMode mode, Visit visit) {
  auto table = openAs<ZaDbSymbolTable>(tableId);
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (auto record = it->getRecord(mode)) visit(*record);
}

ZaSmartPtr<ZaDbLayout> findLayout(ZaDbDatabase* db, const ZaString& name) {
  try {
    for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next()) {
      ZaSmartPtr<ZaDbLayout> layout(dynamic_cast<ZaDbLayout*>(it->object().get()));
      if (layout && layout->getLayoutName().iCompare(name) == 0) return layout;
    }
  } catch (const ZaError&) {
  }
  return ZaSmartPtr<ZaDbLayout>();
}

/// The model's "*Active" viewport record; null when the drawing has none.
ZaSmartPtr<ZaDbAbstractViewTableRecord> activeRecord(ZaDbDatabase* db) {
  auto table = openAs<ZaDbSymbolTable>(db->getViewportTableId());
  if (!table) return ZaSmartPtr<ZaDbAbstractViewTableRecord>();
  return openAs<ZaDbAbstractViewTableRecord>(table->getAt(ZaString(ZaDbFileLiterals::kViewportActive)));
}

/// The view of the model's "*Active" viewport record, in drawing units.
bool activeRecordView(ZaDbDatabase* db, double& w, double& h) {
  auto record = activeRecord(db);
  if (!record) return false;
  w = record->width(), h = record->height();
  return true;
}

/// Whether the model's "*Active" viewport record looks straight down the z
/// axis, unturned: the view of a plan, whose extents are those of the world.
bool activeViewIsPlan(ZaDbDatabase* db) {
  auto record = activeRecord(db);
  return record && record->viewDirection().isCodirectionalTo(ZaGeVector3d::kZAxis) &&
         std::fabs(record->viewTwist()) < 1e-10;
}

/// The size of what the layout's space plots, as the page shows it; false
/// when nothing of any size plots or the model is seen along another
/// direction.
bool plottedSize(ZaDbDatabase* db, const ZaDbLayout& layout, double& w, double& h) {
  const ZaDbObjectId blockId = layout.getBlockTableRecordId();
  if (blockId == db->modelSpaceId() && !activeViewIsPlan(db)) return false;
  auto block = openAs<ZaDbBlockTableRecord>(blockId);
  const ZaGeExtents3d e = block ? zaDbSpaceDrawnExtents(db, *block) : ZaGeExtents3d();
  if (!e.isValidExtents()) return false;
  const double width = e.maxPoint().x - e.minPoint().x, height = e.maxPoint().y - e.minPoint().y;
  // A lone point has no size to turn the page by; the view's measure stands.
  if (!(width > 0.0 || height > 0.0)) return false;
  w = width, h = height;
  return true;
}

/// The view of a sheet's own viewport (the first of its block), in drawing
/// units.
bool sheetView(const ZaDbObjectId& blockId, double& w, double& h) {
  auto block = openAs<ZaDbBlockTableRecord>(blockId);
  if (!block) return false;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    auto* viewport = dynamic_cast<ZaDbViewport*>(e.get());
    if (!viewport) continue;
    if (!(viewport->height() > 0.0)) return false;
    h = viewport->viewHeight(), w = h * viewport->width() / viewport->height();
    return true;
  }
  return false;
}

/// Holds the graphics system loaded while it lives.
struct GraphicsSystem {
  GraphicsSystem() { zagsInitialize(); }
  ~GraphicsSystem() { zagsUninitialize(); }
  GraphicsSystem(const GraphicsSystem&) = delete;
  GraphicsSystem& operator=(const GraphicsSystem&) = delete;
};

/// The viewport a layout's page shows: the model's active viewport, or the
/// overall viewport of a sheet, which is made current for it.
ZaDbObjectId measuredViewport(ZaDbDatabase* db, const ZaDbObjectId& layoutId) {
  auto layout = openAs<ZaDbLayout>(layoutId);
  if (!layout) return ZaDbObjectId();
  if (layout->getBlockTableRecordId() == db->modelSpaceId()) {
    auto table = openAs<ZaDbViewportTable>(db->getViewportTableId());
    return table ? table->getActiveViewportId() : ZaDbObjectId();
  }
  const ZaString name = layout->getLayoutName();
  layout.release();
  db->setCurrentLayout(name);
  layout = openAs<ZaDbLayout>(layoutId);
  return layout ? layout->overallVportId() : ZaDbObjectId();
}

/// Whether the layout's space draws anything of finite extents.
bool hasDrawnExtents(ZaDbDatabase* db, const ZaDbObjectId& layoutId) {
  auto layout = openAs<ZaDbLayout>(layoutId);
  auto block = layout ? openAs<ZaDbBlockTableRecord>(layout->getBlockTableRecordId()) : ZaSmartPtr<ZaDbBlockTableRecord>();
  return block && zaDbSpaceDrawnExtents(db, *block).isValidExtents();
}

/// The extents the layout's viewport shows, in drawing units, zoomed to
/// them first (by 1.02) when asked: the viewport keeps that zoom. A space
/// without drawn extents (construction lines alone) keeps its view, which
/// its page then shows: zoomed to the limits they could leave it.
bool getLayoutSize(ZaDbDatabase* db, const ZaDbObjectId& layoutId, bool zoom, double& width, double& height) {
  zoom = zoom && hasDrawnExtents(db, layoutId);
  const ZaDbObjectId viewportId = measuredViewport(db, layoutId);
  ZaSmartPtr<ZaDbObject> viewport;
  if (viewportId.isNull() || viewportId.openObject(viewport, ZaDb::kForWrite) != eOk || !viewport) return false;
  ZaSmartPtr<ZaAbstractViewPE> view = ZaAbstractViewPE::cast(viewport.get());
  if (view.isNull()) throw ZaError(eNotThatKindOfClass);
  try {
    if (zoom && !view->zoomExtents(viewport.get(), nullptr, 1.02)) return false;
  } catch (const ZaError& e) {
    if (e.code() != eInvalidInput) throw;
  }
  ZaGeBoundBlock3d box;
  if (!view->viewExtents(viewport.get(), box)) return false;
  width = box.maxPoint().x - box.minPoint().x;
  height = box.maxPoint().y - box.minPoint().y;
  return true;
}

KV_PDF_2D_EXPORT::PDFExportParams exportParamsOf(const ZaAppPdfExportParams& params) {
  KV_PDF_2D_EXPORT::PDFExportParams p;
  p.pageParams = params.pages;
  p.flags = params.flags;
  p.backgroundColor = params.backgroundColor;
  p.geometryResolution = params.resolutions[1];
  p.colorImageResolution = params.resolutions[2];
  p.monochromeImageResolution = params.resolutions[3];
  p.colorPolicy = params.colorPolicy;
  p.solidHatchMode = params.integers2d[0];
  p.gradientHatchMode = params.integers2d[1];
  p.outputFile = params.outputPath;
  for (const auto& [from, to] : params.layerNames) p.layerNames[zaAppWide(from)] = zaAppWide(to);
  for (const std::wstring& name : params.layouts) p.layouts.push_back(ZaString(name.c_str()));
  return p;
}

}  // namespace zaapp_drawing_access

std::vector<layout> zaAppCollectLayouts(ZaDbDatabase* database) {
  std::vector<layout> out;
  bool modelSeen = false;
  try {
    auto it = ZaDbLayoutIterator::createObject(database);
    for (; !it->done(); it->next()) {
      if (auto* l = dynamic_cast<ZaDbLayout*>(it->object().get())) out.push_back(zaapp_drawing_access::layoutOf(database, *l));
      modelSeen = modelSeen || (!out.empty() && out.back().isModel);
    }
  } catch (const ZaError&) {
    // A drawing without a layout dictionary shows its model space.
  }
  if (modelSeen) return out;
  layout model;
  model.name = L"Model";
  model.isModel = true;
  model.setup.name = "Model";
  model.entityCount = zaapp_drawing_access::drawnEntityCount(database->modelSpaceId());
  out.insert(out.begin(), model);
  return out;
}

std::vector<std::string> zaAppLayerNames(ZaDbDatabase* database) {
  std::vector<std::string> names;
  zaapp_drawing_access::forEachRecord(database->getLayerTableId(), ZaDb::kForRead,
                             [&](ZaDbSymbolTableRecord& r) { names.push_back(zaAppUtf8(r.getName())); });
  return names;
}

void zaAppForEachTextStyle(ZaDbDatabase* database, const std::function<void(ZaAppStyleFonts&)>& visit) {
  zaapp_drawing_access::forEachRecord(database->getTextStyleTableId(), ZaDb::kForWrite, [&](ZaDbSymbolTableRecord& r) {
    auto* style = dynamic_cast<ZaDbTextStyleTableRecord*>(&r);
    if (!style) return;
    ZaAppStyleFonts fonts{zaAppUtf8(style->fileName()), zaAppUtf8(style->bigFontFileName())};
    ZaString typeface;
    int charset = 0, pitchAndFamily = 0;
    style->font(typeface, fonts.bold, fonts.italic, charset, pitchAndFamily);
    const ZaAppStyleFonts before = fonts;
    visit(fonts);
    if (fonts.fileName != before.fileName) style->setFileName(zaAppWide(fonts.fileName));
    if (fonts.bigFontFileName != before.bigFontFileName) style->setBigFontFileName(zaAppWide(fonts.bigFontFileName));
  });
}

std::uint32_t zaRunPdfExport(ZaAppPdfExportParams& params, std::string& errorText) {
  using namespace KV_PDF_2D_EXPORT;
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(kPdfExportModuleName, false);
  auto* pdf = dynamic_cast<PdfExportModule*>(module.get());
  if (!pdf) throw ZaError(eLoadFailed);
  ZaPdfExportPtr exporter = pdf->create();
  PDFExportParams p = zaapp_drawing_access::exportParamsOf(params);
  p.database = params.database;
  // What the export reports through the host (drawables that failed and
  // were left out, fonts it could not write) goes to the report.
  auto* host = params.database ? dynamic_cast<ExHostAppServices*>(params.database->appServices()) : nullptr;
  if (host) host->collectedWarnings = &params.warnings;
  std::uint32_t code = 0;
  try {
    code = exporter->exportPdf(p);
  } catch (...) {
    if (host) host->collectedWarnings = nullptr;
    throw;
  }
  if (host) host->collectedWarnings = nullptr;
  if (code != 0) errorText = zaAppUtf8(exporter->exportPdfErrorCode(code));
  return code;
}

bool zaAppLayoutViewSize(ZaDbDatabase* database, const std::wstring& name, double& width, double& height) {
  ZaSmartPtr<ZaDbLayout> layout = zaapp_drawing_access::findLayout(database, ZaString(name.c_str()));
  const bool model = layout ? layout->getBlockTableRecordId() == database->modelSpaceId()
                            : name == ZaDbFileLiterals::kModelLayoutName;
  double w = 0.0, h = 0.0;
  const bool seen = model ? zaapp_drawing_access::activeRecordView(database, w, h)
                          : layout && zaapp_drawing_access::sheetView(layout->getBlockTableRecordId(), w, h);
  if (!seen && !(layout && zaAppLayoutSize(database, name, false, w, h))) return false;
  width = std::fabs(w), height = std::fabs(h);
  return std::isfinite(width) && std::isfinite(height);
}

bool zaAppLayoutSize(ZaDbDatabase* database, const std::wstring& name, bool zoom, double& width, double& height) {
  ZaSmartPtr<ZaDbLayout> layout = zaapp_drawing_access::findLayout(database, ZaString(name.c_str()));
  if (!layout) return false;
  // The view's extents are measured by drawing it through the graphics
  // system.
  const zaapp_drawing_access::GraphicsSystem gs;
  return zaapp_drawing_access::getLayoutSize(database, layout->objectId(), zoom, width, height);
}

void zaAppMeasureForA4(ZaDbDatabase* database, const std::wstring& name, ZaAppPlotSetup& setup,
                       bool modelUsesA4) {
  const bool model = setup.name == "Model" && modelUsesA4;
  if (!model && setup.paperWidth != 0.0 && setup.paperHeight != 0.0) return;
  double w = 0.0, h = 0.0;
  if (!zaAppLayoutSize(database, name, true, w, h)) return;
  // The measure zooms the view to everything it shows, layers that do not
  // plot too; the page's turn follows what plots.
  ZaSmartPtr<ZaDbLayout> layout = zaapp_drawing_access::findLayout(database, ZaString(name.c_str()));
  try {
    const zaapp_drawing_access::GraphicsSystem gs;
    if (layout) zaapp_drawing_access::plottedSize(database, *layout, w, h);
  } catch (const ZaError&) {
    // The view's measure stands.
  }
  setup.measured = true;
  setup.extentWidth = w;
  setup.extentHeight = h;
}

double zaAppUnitsToMillimetres(int insunits) {
  // Millimetres per unit for the insertion units codes 1 to 24.
  static constexpr double kPerUnit[] = {25.4, 304.8, 1609344.0, 1.0, 10.0, 1000.0, 1.0e6, 25.4e-6,
                                        0.0254, 914.4, 1.0e-7, 1.0e-6, 1.0e-3, 100.0, 1.0e4, 1.0e5,
                                        1.0e12, 1.495978707e14, 9.4607304725808e18, 3.0856775814913673e19,
                                        1200000.0 / 3937.0, 100000.0 / 3937.0, 3600000.0 / 3937.0,
                                        6336000000.0 / 3937.0};
  if (insunits == 0) return 25.4;
  if (insunits < 1 || insunits > 24) return 1.0;
  return kPerUnit[insunits - 1];
}

void applyViewSize(ZaDbDatabase* database, ZaAppPdfExportParams& params, bool zoom, ZaGsPageParams& running,
                   std::size_t /*layoutCount*/) {
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  const double k = zaAppUnitsToMillimetres(pe ? pe->getUnits(database) : 0);
  for (const std::wstring& name : params.layouts) {
    double width = 0.0, height = 0.0;
    zaAppLayoutSize(database, name, zoom, width, height);
    width *= k;
    height *= k;
    checkMaxPageSize(width, height);
    if (width > 0.0 && height > 0.0) running = ZaGsPageParams{width, height, 0.0, 0.0, 0.0, 0.0};
    params.pages.push_back(running);
  }
}

void applyPlotSize(CVXPdfExport& services, ZaDbDatabase* database, ZaAppPdfExportParams& params,
                   ZaGsPageParams& running, bool modelUsesA4) {
  // The export takes page i for the i-th name of its (possibly sorted)
  // list, so the pages follow that list rather than the tab order.
  std::map<std::wstring, ZaAppPlotSetup> setups;
  for (const auto& [tab, record] : services.layoutMap) {
    if (record.name.empty()) continue;  // an entry without a layout
    ZaAppPlotSetup setup = record.setup;
    zaAppMeasureForA4(database, record.name, setup, modelUsesA4);
    setups.emplace(record.name, setup);
  }
  const bool zoom = (params.flags & kZaAppZoomToExtentsFlag) != 0;
  const std::vector<ZaGsPageParams> pages = zaAppPlotPages(params.layouts, setups, zoom, modelUsesA4, running);
  params.pages.insert(params.pages.end(), pages.begin(), pages.end());
}

void applyPageSizes(CVXPdfExport& services, ZaDbDatabase* database, bool zoomToExtents, bool customPaper,
                    bool useScaleFromDocument, bool /*customPaperAgain*/, ZaAppPdfExportParams& params,
                    ZaGsPageParams& running, std::size_t layoutCount, bool modelUsesA4) {
  if (!database) return;
  params.pages.clear();
  if (useScaleFromDocument)
    applyViewSize(database, params, zoomToExtents, running, layoutCount);
  else if (customPaper)
    params.pages.assign(layoutCount, running);
  else
    applyPlotSize(services, database, params, running, modelUsesA4);
}
