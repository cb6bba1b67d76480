// The document wrapper over the PDF library: pages open on first use and
// stay open, page sizes, annotation flags and the layer record of the last
// page asked are cached.
#pragma once

#include <map>

#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "pdfunderlay/library/zav_functions.h"
#include "pdfunderlay/wrapper/PdfDirectWrapper.h"

class PdfiumWrapperImpl : public PdfDirectWrapper {
 public:
  ZA_DECLARE_MEMBERS(PdfiumWrapperImpl);

  PdfiumWrapperImpl();
  ~PdfiumWrapperImpl() override;

  double getMeasureDictInfo(int page) const override;
  void createGeometryCache(int page, const ZaUnderlayLayerArray& layers) const override;
  ZaResult getImage(ImageCache& record, int page, ZaGiViewportDraw* draw, const ZaDbUnderlayDrawContext& context,
                    ZaGeExtents2d& region, double resolution, int widthPx, int heightPx) const override;
  /// eInvalidPassword for a wrong or missing password, eCantOpenFile when
  /// the file is missing or no PDF, eLoadFailed when its optional content
  /// tables are refused (the document then stays open).
  ZaResult loadFile(const ZaString& path, const ZaString& password) override;
  /// Null for a page out of range or when drawing fails.
  ZaSmartPtr<ZaGiRasterImage> getThumbnail(int page, int width, int height) const override;
  int getItemsCount() const override { return pageCount; }
  ZaString getItemName(int page) const override;
  void getItemExtents(int page, ZaGePoint2d& min, ZaGePoint2d& max) const override;
  ZaResult getMediaBox(int page, ZaGePoint2d& min, ZaGePoint2d& max) const override;
  /// Throws ZaError_InvalidIndex for a page out of range.
  const ZaGePoint2d& getPageSize(int page) const override;
  int getLevelsCount(int page) const override;
  ZaString getLevelName(int page, int index) const override;
  int isLevelEnabled(int page, int index) const override;
  bool isLevelEnabled(int page, const ZaString& name, int index) const;
  /// Throws ZaError(eNotImplementedYet): states change through setupLayers.
  void enableLevel(int page, int index, unsigned char on) override;
  /// eNotImplementedYet.
  ZaResult getExplodeGeometry(int page, ZaGiGeometry* geometry, const ZaUnderlayLayerArray& layers,
                              bool flag) const override;

  /// Applies the on/off states of the list to the loaded document (never to
  /// the file).
  void setupLayers(const ZaUnderlayLayerArray& layers) const override;
  bool checkAnnotationsOnPage(unsigned page) const;
  /// Appends a straight run to the geometry cache.
  void savePolyline(const ZaArray<ZaGePoint2d>& points) const;
  /// Appends a Bezier run of 3m + 1 points (m >= 1) as one cubic curve;
  /// other runs are skipped.
  void saveSpline(const ZaArray<ZaGePoint2d>& points) const;
  /// Draws the region in n horizontal strips (large plots).
  ZaResult sliceImage(const ZaDbUnderlayDrawContext& context, const ZaGeExtents2d& region, const ZaGiViewportDraw* draw,
                      unsigned strips, int page, unsigned fillColor, double resolution) const;

  /// The library's handle of the page, opened on first use; null when it
  /// cannot be opened (not retried).
  FPDF_PAGE pageHandle(int page) const;
  FPDF_DOCUMENT documentHandle() const { return document; }

 private:
  void closeAll();
  int levelObjectNumber(int index) const;

  FPDF_DOCUMENT document = nullptr;
  FPDF_OBJECT ocgOnArray = nullptr;
  FPDF_OBJECT ocgOffArray = nullptr;
  FPDF_OBJECT ocgArray = nullptr;
  mutable std::map<unsigned, FPDF_PAGE> pages;
  mutable FPDF_PageLayerInfo layerInfo;
};

/// The pseudo-layer of a page's annotations.
extern const wchar_t kZaPdfCommentsLayer[];
