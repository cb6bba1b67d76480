// The PDF document wrapper: one open PDF document answering every page
// question of the underlay items (names, sizes, extents, media box,
// thumbnail, layers), drawing the visible part of a page into viewports as
// a cached raster picture, and keeping the page's vector geometry for snap
// and selection. PdfDirectWrapper is the interface with the state the
// raster and geometry paths share; PdfiumWrapperImpl implements it.
// Pages are addressed by 0-based index.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/root/ZaDbUnderlayHost.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/base/ZaResult.h"
#include "runtime/gi/GiRasterImage.h"

class ZaGiViewportDraw;
class ZaGiWorldDraw;
class ZaGiGeometry;

/// Pictures of underlays are reused on redraws while this is true.
extern bool cacheUnderlay;
/// The cached vector geometry draws its splines as polylines while true.
extern bool cacheUnderlayGeometrySplinesAsPolylines;

/// The Windows bitmap information header (40 bytes) of a rendered bitmap.
struct tagBITMAPINFOHEADER {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 32;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

using ZaUnderlayLayerArray = ZaArray<ZaUnderlayLayer>;

class PdfDirectWrapper : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(PdfDirectWrapper);

  /// One cached picture of an underlay entity in one viewport.
  struct ImageCache {
    ZaSmartPtr<ZaGiRasterImage> image;
    ZaGeExtents2d region{ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20)};
    double resolution = 0;
    int pageIndex = -1;
    int width = 1;
    int headerHeight = 1;
    std::uint32_t background = 0;
    ZaDbUnderlayDrawContext context{0, 0, false, false, {}};

    /// Same four settings, and every cached layer found in `current` with
    /// the same name and state.
    static bool isUContextEqual(const ZaDbUnderlayDrawContext& cached, const ZaDbUnderlayDrawContext& current);
  };

  /// The pictures of one wrapper by viewport and entity; drops an entity's
  /// pictures when it is erased and every picture when the first watched
  /// database goes away. Its lock is also the lock of the raster drawing.
  class ImageCacheHolder : public ZaDbObjectReactor {
   public:
    class ImCacheDbReactor : public ZaDbDatabaseReactor {
     public:
      ImCacheDbReactor(ImageCacheHolder* holder, ZaDbDatabase* database) : m_holder(holder), m_database(database) {}
      ~ImCacheDbReactor() override;
      void addRef() override {}
      void release() override {}
      void goodbye(const ZaDbDatabase* database) override;

     private:
      ImageCacheHolder* m_holder;
      ZaDbDatabase* m_database;
    };

    ImageCacheHolder() = default;
    ~ImageCacheHolder() override;
    /// The record, created (and the entity watched) on first use.
    ImageCache* getPdfInfo(std::uint32_t viewportId, const ZaDbObjectId& entityId);
    void erased(const ZaDbObject* object, bool erasing) override;
    void goodbye(const ZaDbObject* object) override;
    void clear();
    std::recursive_mutex& lock() const { return m_lock; }
    std::size_t viewportCount() const { return m_records.size(); }

   private:
    void watch(const ZaDbObjectId& entityId);
    ZaArray<std::map<ZaDbObjectId, ImageCache>> m_records;
    ImCacheDbReactor* m_dbReactor = nullptr;
    mutable std::recursive_mutex m_lock;
  };

  /// A straight run of a page's path, in the page's units (z = 0).
  struct PolylineRecord {
    ZaGePoint3dArray points;
    ZaGeExtents2d extents;
  };
  /// A Bezier run of a page's path as one cubic curve through its segments.
  struct SplineRecord {
    ZaGeNurbCurve3d curve;
    ZaGeExtents2d extents;
  };

  PdfDirectWrapper() = default;
  ~PdfDirectWrapper() override;

  virtual double getMeasureDictInfo(int page) const = 0;
  virtual void createGeometryCache(int page, const ZaUnderlayLayerArray& layers) const = 0;
  virtual ZaResult getImage(ImageCache& record, int page, ZaGiViewportDraw* draw,
                            const ZaDbUnderlayDrawContext& context, ZaGeExtents2d& region, double resolution,
                            int widthPx, int heightPx) const = 0;
  virtual ZaResult loadFile(const ZaString& path, const ZaString& password) = 0;
  virtual ZaSmartPtr<ZaGiRasterImage> getThumbnail(int page, int width, int height) const = 0;
  virtual int getItemsCount() const = 0;
  virtual ZaString getItemName(int page) const = 0;
  virtual void getItemExtents(int page, ZaGePoint2d& min, ZaGePoint2d& max) const = 0;
  virtual ZaResult getMediaBox(int page, ZaGePoint2d& min, ZaGePoint2d& max) const = 0;
  virtual const ZaGePoint2d& getPageSize(int page) const = 0;
  /// Draws the visible part of the page as a raster picture.
  virtual void viewportDraw(int page, ZaGiViewportDraw* draw, const ZaDbUnderlayDrawContext& context) const;
  /// False: the page is drawn per viewport.
  virtual bool worldDraw(int page, ZaGiWorldDraw* draw, const ZaDbUnderlayDrawContext& context) const;
  virtual int getLevelsCount(int page) const = 0;
  virtual ZaString getLevelName(int page, int index) const = 0;
  virtual int isLevelEnabled(int page, int index) const = 0;
  virtual void enableLevel(int page, int index, unsigned char on) = 0;
  /// eNotImplementedYet.
  virtual ZaResult getOsnapPoints(int page, const ZaGeMatrix3d& modelToWorld, int osnapMode, std::int64_t marker,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, ZaArray<ZaGePoint3d>& snapPoints) const;
  /// The page's cached geometry near the pick point (all of it without
  /// one); eInvalidInput for a page out of range or no geometry.
  virtual ZaResult getSnapGeometry(ZaDbDatabase* db, int page, ZaGiGeometry* geometry,
                                   const ZaUnderlayLayerArray& layers, const ZaGePoint3d* pickPoint) const;
  /// The page's cached geometry as selection-only geometry of the view.
  virtual ZaResult drawGeometryForSelection(int page, ZaGiViewportDraw* draw,
                                            const ZaDbUnderlayDrawContext& context) const;
  virtual ZaResult getExplodeGeometry(int page, ZaGiGeometry* geometry, const ZaUnderlayLayerArray& layers,
                                      bool flag) const = 0;
  /// Samples the cached splines into polylines for the view's deviation.
  void optimizeSplines(ZaGiViewportDraw* draw) const;
  const ZaArray<PolylineRecord>& cachedPolylines() const { return polylines; }
  const ZaArray<SplineRecord>& cachedSplines() const { return splines; }
  const ZaArray<PolylineRecord>& cachedSplinePolylines() const { return splinePolylines; }
  int cachedGeometryPage() const { return geometryPage; }

  /// False when no part of the page (width × height drawing units) lies in
  /// the viewport; else the visible part as fractions of the page.
  bool checkVisibility(double width, double height, ZaGiViewportDraw* draw, ZaGeExtents2d& visible) const;
  /// The region twice as wide and high around its centre, with integer
  /// corners one point further out.
  ZaGeExtents2d extendVisiblePart(const ZaGeExtents2d& region) const;
  /// The picture as a raster image through the raster services; null when
  /// they are missing or cannot read it.
  ZaSmartPtr<ZaGiRasterImage> convertBmpToRaster(const tagBITMAPINFOHEADER& header, const std::uint8_t* pixels) const;

  /// A new wrapper through the class "PdfiumWrapperImpl"; throws
  /// ZaError(eNotInitializedYet) when that class is not registered.
  static ZaSmartPtr<PdfDirectWrapper> createObjectImpl();
  /// Registers the wrapper classes and starts the library; throws
  /// ZaError(eAlreadyActive) when another PDF implementation is registered.
  static void rxInitWrapper();
  static void rxUninitWrapper();

  ImageCacheHolder& imageCache() const { return m_imageCache; }

 protected:
  ZaString filePath;
  ZaString password;
  int pageCount = 0;
  mutable ZaArray<ZaGePoint2d> pageSizes;
  mutable ZaArray<bool> annotationFlags;
  mutable int layerInfoPage = -1;
  mutable ZaStaticRxObject<ImageCacheHolder> m_imageCache;
  mutable bool showAnnotations = false;
  mutable ZaArray<PolylineRecord> polylines;
  mutable ZaArray<PolylineRecord> splinePolylines;
  mutable ZaArray<SplineRecord> splines;
  mutable int geometryPage = -1;
  mutable double lastDeviation = 0;

  virtual void setupLayers(const ZaUnderlayLayerArray& layers) const = 0;
  bool hasDocumentPath() const { return !filePath.isEmpty(); }
};
