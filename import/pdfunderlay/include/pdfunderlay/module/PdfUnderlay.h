// The module "PDFiumModule": it attaches the host extension that loads PDF
// files to the PDF underlay definition class, and makes one underlay file
// per load with one item per page; all items of a file share one document
// wrapper. Item names are the 1-based page numbers in decimal.
#pragma once

#include "database/root/ZaDbUnderlayHost.h"
#include "pdfunderlay/wrapper/PdfDirectWrapper.h"
#include "runtime/rx/RxDynamicLinker.h"

class ZaDbDatabase;
class ZaGiGeometry;

/// Marks that a PDF underlay implementation is registered; attached to the
/// class ZaDbUnderlayItem.
class ZaDbPdfUnderlayItemPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPdfUnderlayItemPE);
};

class PdfUnderlayModule : public ZaRxModule {
 public:
  ~PdfUnderlayModule() override;
  /// Registers the classes and attaches the host extension; throws
  /// ZaError(eAlreadyActive) when another PDF implementation is registered.
  void initApp() override;
  void uninitApp() override;
  /// Explode geometry of a reference: eNotImplementedYet for a loaded one.
  virtual ZaResult getExplodeGeometry(const ZaRxObject* reference, ZaGiGeometry* geometry, bool flag);
  /// eNotImplementedYet.
  virtual ZaResult forInternalUseOnly(unsigned code, void* data);
  virtual ZaResult getSnapGeometry(const ZaRxObject* reference, ZaGiGeometry* geometry, const ZaGePoint3d* pickPoint);

 private:
  ZaSmartPtr<ZaDbUnderlayHostPE> m_hostPE;
  /// The module of the definition class, held while the extension is on it.
  ZaRxModulePtr m_definitionModule;
};

class PdfUnderlayHostPEImpl : public ZaDbUnderlayHostPE {
 public:
  ZA_DECLARE_MEMBERS(PdfUnderlayHostPEImpl);
  /// eInvalidInput for an empty path; the wrapper's code when the file
  /// cannot be loaded (file then untouched).
  ZaResult load(ZaDbDatabase* database, const ZaString& path, const ZaString& password,
                ZaSmartPtr<ZaDbUnderlayFile>& file) const override;
};

class PdfUnderlayFileImpl : public ZaDbUnderlayFile {
 public:
  ZA_DECLARE_MEMBERS(PdfUnderlayFileImpl);
  int getItemCount() const override { return int(m_items.length()); }
  ZaSmartPtr<ZaDbUnderlayItem> getItem(int index) const override;
  ZaSmartPtr<ZaDbUnderlayItem> getItem(const ZaString& name) const override;
  ZaResult loadFile(const ZaString& path, const ZaString& password) override;

 private:
  ZaArray<ZaSmartPtr<ZaDbUnderlayItem>> m_items;
};

class PdfUnderlayItemImpl : public ZaDbUnderlayItem {
 public:
  ZA_DECLARE_MEMBERS(PdfUnderlayItemImpl);
  PdfUnderlayItemImpl();
  ~PdfUnderlayItemImpl() override;
  void setPage(const ZaSmartPtr<PdfDirectWrapper>& wrapper, int page) {
    m_wrapper = wrapper;
    m_page = page;
  }

  ZaString getName() const override;
  ZaSmartPtr<ZaGiRasterImage> getThumbnail() const override;
  ZaSmartPtr<ZaGiRasterImage> getThumbnail(std::int32_t width, std::int32_t height) const override;
  void getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const override;
  int getUnits() const override { return m_units; }
  bool usingPartialContent() const override { return false; }
  bool worldDraw(ZaGiWorldDraw* pWd, const ZaDbUnderlayDrawContext& context) const override;
  void viewportDraw(ZaGiViewportDraw* pVd, const ZaDbUnderlayDrawContext& context) const override;
  ZaGeMatrix3d modelTransform() const override { return ZaGeMatrix3d(); }
  ZaResult getMediaBox(ZaGePoint2d& min, ZaGePoint2d& max) const override;
  ZaResult getOsnapPoints(const ZaGeMatrix3d& modelToWorld, OsnapMode osnapMode, std::int64_t gsSelectionMark,
                          const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                          const ZaGeMatrix3d& ucs, ZaArray<ZaGePoint3d>& snapPoints,
                          ZaArray<std::int32_t>& geomIds) const override;
  std::int32_t underlayLayerCount() const override;
  /// eInvalidInput for an index out of range.
  ZaResult getUnderlayLayer(std::int32_t index, ZaUnderlayLayer& layer) const override;
  virtual ZaResult loadData() { return eOk; }
  virtual ZaResult getExplodeGeometry(ZaGiGeometry* geometry, const ZaUnderlayLayerArray& layers, bool flag) const;
  ZaResult getSnapGeometry(ZaDbDatabase* database, ZaGiGeometry* geometry, const ZaUnderlayLayerArray& layers,
                           const ZaGePoint3d* pickPoint) const;
  /// The page's layers, read once in the item's life.
  const ZaUnderlayLayerArray& accessToLayers() const;
  const ZaSmartPtr<PdfDirectWrapper>& wrapper() const { return m_wrapper; }

 private:
  std::int32_t m_units = 0;
  mutable bool m_layersBuilt = false;
  mutable ZaUnderlayLayerArray m_layers;
  ZaSmartPtr<PdfDirectWrapper> m_wrapper;
  std::int32_t m_page = 0;
};

ZaRxModule* zarxCreateModuleObject_For_PdfUnderlayModule(const ZaString& moduleName);
