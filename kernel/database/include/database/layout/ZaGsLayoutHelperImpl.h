// The shared implementation of the layout helpers: the core bound to the
// database (its reactor keeps the underlying device in step with object
// changes) and the forwarding of device operations.
#pragma once

#include <map>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObjectReactor.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/gi/GsFiler.h"
#include "runtime/gi/GsModel.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataMarker.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelper.h"

class ZaDbViewport;

class ZaGiContextForDbDatabase;
class ZaDbLayout;
class ZaGeMatrix3d;

/// How the core tells the concrete helper of database events.
class ZaGsLayoutHelperIntCallback {
 public:
  virtual ~ZaGsLayoutHelperIntCallback() = default;
  virtual void dbObjectModified(const ZaDbObject*) {}
  virtual void dbMAXACTVPModified(const ZaDbDatabase*) {}
};

/// The helper core: database, underlying device, active view index and
/// layout id, and the database reactor. A device that makes graphics
/// models gets a share of the database's model, which hears of every
/// object change; without one every change invalidates the whole device.
class ZaGsLayoutHelperInt : public ZaStaticRxObject<ZaDbDatabaseReactor> {
 public:
  ~ZaGsLayoutHelperInt() override;
  /// Binds the device (which must carry a drawing context for a database,
  /// else ZaError(eNotThatKindOfClass)) and registers the reactor.
  void init(ZaGsDevice* device, const ZaDbObjectId& layoutId);
  ZaGiContextForDbDatabase* context() const;
  bool linkReactorsEnabled() const;
  void setCallback(ZaGsLayoutHelperIntCallback* callback) { m_callback = callback; }
  ZaDbDatabase* database() const { return m_db; }
  /// The index of the view, or of the first view showing that viewport
  /// object; the index is written only when found.
  bool viewIndex(const ZaGsView* view, unsigned& index) const;
  bool viewIndex(ZaDbStub* viewportId, unsigned& index) const;

  void objectAppended(const ZaDbDatabase*, const ZaDbObject*) override;
  void objectModified(const ZaDbDatabase*, const ZaDbObject*) override;
  void objectErased(const ZaDbDatabase*, const ZaDbObject*, bool erased) override;
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override;

  // ----- Saved graphics state: section 1 -----
  /// A filer over the stream from the device class's filer maker; null
  /// without one.
  static ZaSmartPtr<ZaGsFilerGSS> initGsFiler(ZaStreamBuf* stream, bool write, ZaDbDatabase* db);
  /// A reading filer positioned after the layout handle of section 1.
  static ZaSmartPtr<ZaGsFilerGSS> initiateGsFilerAndPreReadLayoutId(ZaStreamBuf* stream, ZaDbDatabase* db,
                                                                   ZaDbObjectId& layoutId);
  /// Database hash, layout handle, active view index. Always true.
  bool saveDeviceState(ZaGsFilerGSS& filer) const;
  /// The same read back (only the view index after a pre-read); false for
  /// a state of another drawing.
  bool loadDeviceState(ZaGsFilerGSS& filer, bool preRead);
  void goodbye(const ZaDbDatabase*) override;
  /// Every view's viewport object (not erased) names that view again.
  void restoreDbLinkState();

  ZaDbDatabase* m_db = nullptr;
  ZaSmartPtr<ZaGsDevice> m_device;
  unsigned m_activeView = 0;
  ZaDbStub* m_layoutId = nullptr;
  ZaGsLayoutHelperIntCallback* m_callback = nullptr;
  /// The helper's share of the database's model; null without models.
  ZaSmartPtr<ZaGsModel> m_model;
  /// Opens a live object for read as a drawable; null otherwise.
  static ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id);

 private:
  void releaseModel();
  void invalidateDevice();
  void dropDevice();
};

class ZaGsPaperLayoutHelperImpl;

/// The link of a model layout view with its viewport record: a transient
/// reactor on the record.
class ZaDbGsLinkReactorMS : public ZaDbObjectReactor {
 public:
  void goodbye(const ZaDbObject*) override { m_viewportId = ZaDbObjectId(); }
  /// The view takes over the view of the object (not erased) through its
  /// view protocol.
  void modified(const ZaDbObject* object) override;
  ZaDbObjectId viewportObjectId() const { return m_viewportId; }
  virtual ZaGsView* viewPtr() const { return m_view; }
  /// Leaves the watched object (nothing once it has gone).
  void detach();

  ZaGsView* m_view = nullptr;
  ZaDbObjectId m_viewportId;
};

/// The link of a paper layout view with its viewport entity: the view
/// leaves the helper while the entity is erased and comes back, at its
/// index and with the helper's view flags, when it is unerased.
class ZaDbGsLinkReactor : public ZaDbGsLinkReactorMS {
 public:
  /// A paper link when `paper` is given, else a model link, attached to
  /// the object; ZaError(eInvalidInput) for a null view or object.
  static ZaSmartPtr<ZaDbObjectReactor> attach(ZaGsView* view, const ZaDbObject* object,
                                              ZaGsPaperLayoutHelperImpl* paper);
  void erased(const ZaDbObject*, bool erasing) override;
  /// A changed viewport (or a changed clip entity of a clipped viewport)
  /// sets its view up again; a viewport view also has the views filtered
  /// again.
  void modified(const ZaDbObject* object) override;
  ZaGsView* viewPtr() const override { return m_view ? m_view : m_savedView.get(); }

  ZaGsPaperLayoutHelperImpl* m_helper = nullptr;
  ZaSmartPtr<ZaGsView> m_savedView;
  unsigned m_savedIndex = 0xFFFFFFFFu;
  std::vector<std::uint32_t> m_savedFlags;
};

using ZaDbGsLinkReactors = std::vector<ZaSmartPtr<ZaDbObjectReactor>>;

/// The helpers' reactor arrays.
namespace ZaDbGsLinkReactorsHelper {
/// Links every view of the device, index 0 first.
void attachLinkReactors(const ZaGsDevice& device, ZaDbGsLinkReactors& links, ZaGsPaperLayoutHelperImpl* paper);
/// Detaches and drops the reactors from the last.
void detachLinkReactors(ZaDbGsLinkReactors& links);
/// Links a view to the object it shows, once; a view showing no object is
/// left alone.
void attachView(ZaDbGsLinkReactors& links, ZaGsView* view, ZaGsPaperLayoutHelperImpl* paper);
void detachView(ZaDbGsLinkReactors& links, ZaGsView* view);
}  // namespace ZaDbGsLinkReactorsHelper

/// The camera of a view as last seen, to tell whether the view has moved
/// since (map drawables are drawn again for a view that has), and whether
/// the view is drawn 2D-optimised.
class ZaGsViewUpdateParameters {
 public:
  /// Takes the view's camera; the 2D-optimised flag stays.
  void set(const ZaGsView& view);
  /// Whether the view still has exactly this camera (no tolerance).
  bool isUpToDate(const ZaGsView& view) const;
  bool is2DOptimized() const { return m_2dOptimized; }
  void set2DOptimized(bool on) { m_2dOptimized = on; }

 private:
  ZaGePoint3d m_position, m_target;
  ZaGeVector3d m_upVector;
  double m_fieldWidth = 0.0, m_fieldHeight = 0.0;
  bool m_2dOptimized = false, m_perspective = false;
};

/// What the geographic drawables ask of the layout helper that keeps them.
class ZaGsGeoHost {
 public:
  virtual ~ZaGsGeoHost() = default;
  virtual ZaDbDatabase* geoDatabase() const = 0;
  virtual int geoNumViews() const = 0;
  virtual ZaGsView* geoViewAt(int index) const = 0;
  /// The helper's active view; null without views.
  virtual ZaGsView* geoActiveView() const = 0;
  /// The helper's graphics model (null while the device makes none).
  virtual ZaGsModel* geoModel() = 0;
  /// A new model from the device (null when it makes none).
  virtual ZaSmartPtr<ZaGsModel> geoCreateModel() = 0;
  virtual bool geoMarkerVisible() const = 0;
  virtual bool geoMapVisible(const ZaGsView* view) const = 0;
  /// The drawing context makes a plot.
  virtual bool geoPlotGeneration() const = 0;
};

/// The geographic drawables of a layout helper: the marker, which follows
/// the active view, and the map drawables (chunks for 2D-optimised views
/// under the drawing, chunks for other views with it, the providers' text
/// above it) in the views that show map data. The views that hold map
/// drawables are kept with their camera as last seen; each is held until
/// its map drawables are taken out, so that a view that left the device
/// in between is still there to take them from.
class ZaGsGeoDrawables {
 public:
  /// Makes the four drawables from their classes: ZaError(eNotInitializedYet)
  /// while the geographic classes are not registered.
  ZaGsGeoDrawables();
  /// Brings marker and map drawables up to date for all views (the start
  /// of every update).
  void update(ZaGsGeoHost& host);
  /// Takes the marker and the map drawables out of every view.
  void erase();
  /// Takes the chunks of that kind and the providers' text out of the view.
  void clearViewWithGeo(ZaGsView* view, bool optimized2D) const;
  ZaDbGeoDataMarker* marker() const { return m_marker.get(); }
  ZaDbGeoDataChunks* chunks(bool optimized2D) const { return optimized2D ? m_chunks2D.get() : m_chunks.get(); }
  ZaDbGeoDataProvidersString* providers() const { return m_providers.get(); }
  /// The overlay model of render type 0, 2 or -3 (null until made, and
  /// while the device makes no models).
  ZaGsModel* overlay(int renderType) const;
  /// The parameters kept for a view; null when it holds no map drawables.
  const ZaGsViewUpdateParameters* viewParameters(const ZaGsView* view) const;

 private:
  struct HeldView {
    ZaSmartPtr<ZaGsView> view;
    ZaGsViewUpdateParameters parameters;
  };
  void updateMarker(ZaGsGeoHost& host, bool hasGeoData);
  void updateMapViews(ZaGsGeoHost& host);
  void updateMapView(ZaGsView& view, bool visible);
  void enterView(ZaGsView& view);
  void switchView(ZaGsView& view, ZaGsViewUpdateParameters& parameters);
  void clearAllViews();
  static void createOverlay(ZaGsGeoHost& host, ZaSmartPtr<ZaGsModel>& slot, ZaGsModel::RenderType type);

  ZaSmartPtr<ZaDbGeoDataMarker> m_marker;
  ZaSmartPtr<ZaDbGeoDataChunks> m_chunks2D, m_chunks;
  ZaSmartPtr<ZaDbGeoDataProvidersString> m_providers;
  std::map<const ZaGsView*, HeldView> m_views;
  ZaSmartPtr<ZaGsModel> m_overlay0, m_overlay2, m_overlayMinus3;
};

/// Tells the drawable's graphics cache model that the drawable changed
/// (the view is not used).
void invalidateDrawable(ZaGiDrawable* drawable, ZaGsView* view);

/// GEOMARKERVISIBILITY of the database (false without one).
bool zaGsGeoMarkerVisible(const ZaDbDatabase* db);
/// GEOMAPMODE of the view's viewport object: its extension dictionary's
/// variable dictionary holds it as a non-zero integer. Any missing step
/// reads as off.
bool zaGsGeoMapModeOn(const ZaGsView* view);

/// Forwards the device operations to the underlying device and supplies the
/// layout operations; the concrete helpers replace update and the view list.
template <class TInterface>
class ZaGsLayoutHelperImpl : public TInterface {
 public:
  ZaRxObjectPtr properties() override { return dev().properties(); }
  ZaGiContext* userGiContext() const override { return dev().userGiContext(); }
  void setUserGiContext(ZaGiContext* context) override { dev().setUserGiContext(context); }
  void invalidate() override { dev().invalidate(); }
  void invalidate(const ZaGsDCRect& rect) override { dev().invalidate(rect); }
  bool isValid() const override { return dev().isValid(); }
  using ZaGsDevice::getSize;
  using ZaGsDevice::onSize;
  void onSize(const ZaGsDCRect& rect) override { dev().onSize(rect); }
  void getSize(ZaGsDCRect& rect) const override { dev().getSize(rect); }
  ZaSmartPtr<ZaGsView> createView() override { return dev().createView(); }
  void addView(ZaGsView* view) override { dev().addView(view), hold(view), link(view); }
  void insertView(int index, ZaGsView* view) override { dev().insertView(index, view), hold(view), link(view); }
  bool eraseView(ZaGsView* view) override {
    if (m_core.linkReactorsEnabled()) ZaDbGsLinkReactorsHelper::detachView(m_links, view);
    return unhold(view, dev().eraseView(view));
  }
  bool eraseView(int index) override { return index >= 0 && index < numViews() && eraseView(viewAt(index)); }
  void eraseAllViews() override {
    ZaDbGsLinkReactorsHelper::detachLinkReactors(m_links);
    m_core.setCallback(nullptr);
    dev().eraseAllViews(), m_views.clear();
  }
  /// The link reactors of the views (one per linked view).
  const ZaDbGsLinkReactors& linkReactors() const { return m_links; }
  int numViews() const override { return dev().numViews(); }
  ZaGsView* viewAt(int index) const override { return dev().viewAt(index); }
  bool isModelCompatible() const override { return dev().isModelCompatible(); }
  void setBackgroundColor(std::uint32_t color) override { dev().setBackgroundColor(color); }
  std::uint32_t getBackgroundColor() const override { return dev().getBackgroundColor(); }
  void setLogicalPalette(const std::uint32_t* colors, int n) override { dev().setLogicalPalette(colors, n); }
  const std::uint32_t* getLogicalPalette(int& n) const override { return dev().getLogicalPalette(n); }

  ZaDbObjectId layoutId() const override { return m_core.m_layoutId; }
  ZaSmartPtr<ZaGsView> activeView() const override {
    const int i = int(m_core.m_activeView);
    return m_core.m_device && i < numViews() ? ZaSmartPtr<ZaGsView>(viewAt(i)) : ZaSmartPtr<ZaGsView>();
  }
  void makeViewActive(ZaGsView* view) override {
    unsigned index = 0;
    if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
    m_core.m_activeView = index;
  }
  /// The helper's model share, null while the device makes no models.
  ZaGsModel* gsModel() override { return m_core.m_model.get(); }
  ZaSmartPtr<ZaGsDevice> underlyingDevice() const override { return m_core.m_device; }
  bool setActiveViewport(const ZaDbObjectId& viewportId) override {
    unsigned index = 0;
    if (viewportId.isNull() || !m_core.viewIndex(viewportId, index)) return false;
    m_core.m_activeView = index;
    return true;
  }
  using TInterface::setActiveViewport;
  /// setActiveViewport by the viewport object's stub.
  bool setActiveViewportStub(ZaDbStub* viewportId) { return setActiveViewport(ZaDbObjectId(viewportId)); }
  /// Lights inside blocks for the graphics model share; nothing without one.
  void enableLightsInBlocks(bool on) {
    if (ZaGsModel* model = gsModel()) model->setEnableLightsInBlocks(on);
  }
  void restoreGsViewDbLinkState() override { m_core.restoreDbLinkState(); }

  bool storeLayoutGsState(ZaStreamBuf* stream, unsigned) const override {
    ZaSmartPtr<ZaGsFilerGSS> filer = ZaGsLayoutHelperInt::initGsFiler(stream, true, m_core.database());
    return filer && this->saveDeviceState(filer.get());
  }
  bool restoreLayoutGsState(ZaStreamBuf* stream, unsigned) override {
    ZaDbObjectId read;
    ZaSmartPtr<ZaGsFilerGSS> filer = ZaGsLayoutHelperInt::initiateGsFilerAndPreReadLayoutId(stream, m_core.database(), read);
    return filer && this->loadDeviceState(filer.get());
  }
  bool supportLayoutGsStateSaving() const override { return dev().saveDeviceState(nullptr); }

  /// Whether the geographic marker shows: GEOMARKERVISIBILITY, and on a
  /// paper layout not while the sheet's own view is active.
  bool checkGeoMarkerVisibility() const {
    if (isSheetView(activeView().get())) return false;
    return zaGsGeoMarkerVisible(m_core.database());
  }
  /// Whether a view shows map data: GEOMAPMODE of its viewport object,
  /// never in the sheet's own view of a paper layout.
  bool checkGeoDataVisibility(const ZaGsView* view) const {
    return view && !isSheetView(view) && zaGsGeoMapModeOn(view);
  }
  /// Brings the geographic drawables of the views up to date (start of
  /// every update).
  void updateGeoDrawables() {
    GeoHost host(*this);
    m_geo.update(host);
  }
  /// Takes the marker and the map drawables out of the views (the helper
  /// is going).
  void eraseGeoDrawables() { m_geo.erase(); }
  void clearViewWithGeo(ZaGsView* view, bool optimized2D) { m_geo.clearViewWithGeo(view, optimized2D); }
  const ZaGsGeoDrawables& geoDrawables() const { return m_geo; }
  /// A new model of the underlying device (not the shared one).
  ZaSmartPtr<ZaGsModel> createModel() override { return dev().createModel(); }

 protected:
  /// The sheet's own view of a paper layout (never a model view).
  virtual bool isSheetView(const ZaGsView*) const { return false; }
  ZaGsDevice& dev() const {
    if (!m_core.m_device) throw ZaError(eNullObjectPointer);
    return *m_core.m_device;
  }
  /// The last visible view containing the point, skipping two indices;
  /// without one the view at skip1 when it is not negative.
  bool setActiveViewport(const ZaGePoint2d& point, int skip1, int skip2) {
    for (int i = numViews() - 1; i >= 0; --i) {
      if (i == skip1 || i == skip2) continue;
      ZaGsView* view = viewAt(i);
      if (view->isVisible() && view->pointInViewport(point)) return makeViewActive(view), true;
    }
    if (skip1 < 0) return false;
    makeViewActive(viewAt(skip1));
    return true;
  }
  void hold(ZaGsView* view) {
    for (const auto& held : m_views)
      if (held.get() == view) return;
    if (view) m_views.push_back(ZaSmartPtr<ZaGsView>(view));
  }
  /// The paper helper that paper links report to; none for model links.
  virtual ZaGsPaperLayoutHelperImpl* linkOwner() { return nullptr; }
  void link(ZaGsView* view) {
    if (m_core.linkReactorsEnabled()) ZaDbGsLinkReactorsHelper::attachView(m_links, view, linkOwner());
  }
  void attachLinks() {
    if (!m_core.linkReactorsEnabled()) return;
    ZaDbGsLinkReactorsHelper::attachLinkReactors(*this, m_links, linkOwner());
    m_core.setCallback(dynamic_cast<ZaGsLayoutHelperIntCallback*>(this));
  }
  void detachLinks() {
    ZaDbGsLinkReactorsHelper::detachLinkReactors(m_links);
    m_core.setCallback(nullptr);
  }
  /// Section 1 around the concrete helper's fields, then the device's
  /// sections (whose result is not used).
  template <class WriteFields>
  bool saveState(ZaGsFiler* filer, WriteFields writeFields) const {
    ZaGsFilerGSS* gss = dynamic_cast<ZaGsFilerGSS*>(filer);
    if (!gss) return false;
    if (gss->isWriteSection(1)) {
      gss->wrSectionBegin(1);
      m_core.saveDeviceState(*gss);
      writeFields(*gss);
      gss->wrSectionEnd(1);
    }
    dev().saveDeviceState(filer);
    return true;
  }
  /// Section 1 when it comes next (else it is left to the device), then
  /// the device's sections.
  template <class ReadFields>
  bool loadState(ZaGsFiler* filer, ReadFields readFields) {
    ZaGsFilerGSS* gss = dynamic_cast<ZaGsFilerGSS*>(filer);
    if (!gss) return false;
    const bool preRead = gss->curSection() == 1;
    if (preRead || gss->rdSection() == 1) {
      if (!m_core.loadDeviceState(*gss, preRead)) return false;
      gss->rdBool();
      readFields(*gss);
      if (!gss->checkEOF()) return false;
    } else {
      gss->rdBackSection();
    }
    return dev().loadDeviceState(filer);
  }
  bool unhold(ZaGsView* view, bool erased) {
    for (auto it = m_views.begin(); erased && it != m_views.end(); ++it)
      if (it->get() == view) return m_views.erase(it), true;
    return erased;
  }

  /// The helper as its geographic drawables see it.
  struct GeoHost : ZaGsGeoHost {
    explicit GeoHost(ZaGsLayoutHelperImpl& helper) : h(helper) {}
    ZaDbDatabase* geoDatabase() const override { return h.m_core.database(); }
    int geoNumViews() const override { return h.m_core.m_device ? h.numViews() : 0; }
    ZaGsView* geoViewAt(int index) const override { return h.viewAt(index); }
    ZaGsView* geoActiveView() const override { return h.activeView().get(); }
    ZaGsModel* geoModel() override { return h.gsModel(); }
    ZaSmartPtr<ZaGsModel> geoCreateModel() override { return h.createModel(); }
    bool geoMarkerVisible() const override { return h.checkGeoMarkerVisibility(); }
    bool geoMapVisible(const ZaGsView* view) const override { return h.checkGeoDataVisibility(view); }
    bool geoPlotGeneration() const override { return h.m_core.m_device && h.m_core.context()->isPlotGeneration(); }
    ZaGsLayoutHelperImpl& h;
  };

  ZaGsLayoutHelperInt m_core;
  ZaGsGeoDrawables m_geo;
  ZaDbGsLinkReactors m_links;
  /// The helper's references to the views it added (the device keeps
  /// plain pointers); released before the core lets the device go.
  std::vector<ZaSmartPtr<ZaGsView>> m_views;
};

/// The model layout's helper.
class ZaGsModelLayoutHelperImpl : public ZaGsLayoutHelperImpl<ZaGsModelLayoutHelper>,
                                  public ZaGsLayoutHelperIntCallback {
 public:
  static ZaSmartPtr<ZaGsModelLayoutHelper> createObject(ZaGsDevice* device, const ZaDbObjectId& layoutId);
  ~ZaGsModelLayoutHelperImpl() override;
  void update(ZaGsDCRect* updatedRect = nullptr) override;
  bool setActiveViewport(const ZaGePoint2d& point) override;
  using ZaGsLayoutHelperImpl<ZaGsModelLayoutHelper>::setActiveViewport;
  void attachLinkReactors();
  void detachLinkReactors();
  /// The active view follows the viewport table's active record: true
  /// when it was another; false, and no change, while link reactors are
  /// off or without views.
  bool viewportTableRecordModified(const ZaDbObject* table);

 private:
  void dbObjectModified(const ZaDbObject* object) override;
  void applyLineweights(ZaGiContextForDbDatabase& context);
  bool m_lastLwDisplay = false;
  double m_lastLwDisplayScale = 0.55;

 public:
  /// Section 1 with the model fields: lineweight display, its scale and
  /// the viewport table.
  bool saveDeviceState(ZaGsFiler* filer) const override;
  bool loadDeviceState(ZaGsFiler* filer) override;
  ZaDbObjectId m_viewportTableId;
};

/// The filters that hide the viewport views of a paper helper that need not
/// be drawn, for two branches (display, and plot while the context makes
/// a plot): views wholly outside the device, views smaller than a size
/// limit, and views beyond MAXACTVP active viewports (the overall view
/// counting as one). Each filter only marks the views it rejects or also
/// hides them. A pass is `startViewsFiltration`, `filterView` for every
/// viewport view, then `executeViewsFiltration`.
class ZaGsPaperViewportsFilter {
 public:
  /// What the filter keeps of a view: its flags word.
  struct ViewClient {
    std::uint32_t flags = 0;
  };
  /// View flags.
  enum : std::uint32_t {
    kViewOff = 0x001, kOutside = 0x002, kTooSmall = 0x004, kBeyondMax = 0x008, kAddedLater = 0x010,
    kSeen = 0x020, kShown = 0x040, kCompareVisibility = 0x080, kRebuildClip = 0x100
  };
  /// Branch flags: each filter's on and hides bits, then the pass state.
  enum : std::uint32_t {
    kScreenOn = 0x001, kScreenHides = 0x002, kSizeOn = 0x004, kSizeHides = 0x008, kCountOn = 0x010,
    kCountHides = 0x020, kNoPassYet = 0x040, kRecompute = 0x080, kPassHasNew = 0x100, kPassHasUnseen = 0x200
  };
  struct Branch {
    std::uint32_t flags;
    std::uint32_t sizeLimit;
  };

  /// Sets a filter's on and hides bits (and the size limit) in the named
  /// branches; other filters do nothing.
  void setViewportFilter(ZaGsPaperLayoutHelper::ViewportFilter filter, ZaGsPaperLayoutHelper::ViewportFilterBranch branch,
                         ZaGsPaperLayoutHelper::ViewportFilterMode mode, std::uint32_t value);
  /// Branch bits: 1 display, 2 plot.
  void setFlag(unsigned branches, std::uint32_t flags, bool on);
  bool getFlag(unsigned branches, std::uint32_t flags) const;
  /// The active-count marks are computed again on the next pass.
  void setRecompute() { setFlag(3, kRecompute, true); }
  void setBranch(bool plot) { m_plot = plot; }
  bool branch() const { return m_plot; }
  unsigned branchBit() const { return m_plot ? 2u : 1u; }
  const Branch& current() const { return m_branches[m_plot ? 1 : 0]; }
  void startViewsFiltration(unsigned viewCount);
  /// Enters the view and marks it outside the device or too small.
  void filterView(unsigned index, ZaGsView* view, ViewClient* client);
  /// One counting pass over the entered views (forward or from the last):
  /// of the views selected (any of `selectAny`, none of `selectNone`; 0
  /// selects all), those counted (likewise) take the next number and are
  /// beyond MAXACTVP from `limit` on. True when a selected view was not
  /// counted.
  bool filtrationPass(bool forward, std::uint32_t selectAny, std::uint32_t selectNone, std::uint32_t countAny,
                      std::uint32_t countNone, unsigned limit, unsigned& counter);
  /// Ends the pass: active places, then every entered view shown or hidden.
  void executeViewsFiltration();

  Branch m_branches[2] = {{0xFF, 10}, {0xCF, 10}};
  ZaGsDCRectDouble m_deviceRect;
  std::int32_t m_maxActVp = 0;
  bool m_plot = false;
  std::vector<std::pair<ZaGsView*, ViewClient*>> m_table;

 private:
  void markActivePlaces();
  void swapActivePlaces();
  void applyVisibility(ZaGsView& view, ViewClient& client) const;
};

/// The view record of a paper helper: the viewport's sheet rectangle, the
/// filter's flags and the clip contours in paper space.
struct ZaGsPaperViewInfo : ZaGsPaperViewportsFilter::ViewClient {
  ZaGePoint2d lowerLeft, upperRight;
  ZaDbObjectId clipEntityId;
  int loops = 0;
  std::vector<int> counts;
  std::vector<ZaGePoint3d> points;
};

/// A paper layout's helper.
class ZaGsPaperLayoutHelperImpl : public ZaGsLayoutHelperImpl<ZaGsPaperLayoutHelper>,
                                  public ZaGsLayoutHelperIntCallback {
 public:
  using ViewportsFilter = ZaGsPaperViewportsFilter;
  using ViewInfo = ZaGsPaperViewInfo;
  static ZaSmartPtr<ZaGsPaperLayoutHelper> createObject(ZaGsDevice* device, const ZaDbObjectId& layoutId);
  ~ZaGsPaperLayoutHelperImpl() override;
  /// Device units per hundredth of a millimetre of lineweight for a view:
  /// one unit on the device, or with a layout one paper unit at its plot
  /// scale (0 when a plot does not print lineweights).
  static double calcLwScale(const ZaGsView& view, const ZaDbDatabase& db, const ZaDbLayout* layout, bool plot);
  void update(ZaGsDCRect* updatedRect = nullptr) override;
  void onSize(const ZaGsDCRect& rect) override;
  using ZaGsLayoutHelperImpl<ZaGsPaperLayoutHelper>::onSize;
  /// The device operations keep one record per view; views added after
  /// the first filtration are marked new; the active places are computed
  /// again after each change.
  void addView(ZaGsView* view) override;
  void insertView(int index, ZaGsView* view) override;
  bool eraseView(ZaGsView* view) override;
  bool eraseView(int index) override;
  void eraseAllViews() override;
  bool setActiveViewport(const ZaGePoint2d& point) override;
  using ZaGsLayoutHelperImpl<ZaGsPaperLayoutHelper>::setActiveViewport;
  ZaSmartPtr<ZaGsView> overallView() const override;
  void makeViewOverall(ZaGsView* view) override;
  /// The viewport entity the overall view shows, open for read; null when
  /// there is none or it does not open.
  ZaDbObjectPtr overallViewport() const;
  void initGsView(ZaGsView* view, const ZaDbViewport* viewport) override;
  /// The view's camera, rendering, clipping and frozen layers taken from
  /// the viewport through the view protocol, its sheet rectangle, and for
  /// a floating viewport its clip entity and on state in the record.
  void initGsView(int index, const ZaDbViewport* viewport);
  ZaSmartPtr<ZaGsView> insertViewport(int index, const ZaDbViewport* viewport) override;
  void setViewportFilter(ViewportFilter filter, ViewportFilterBranch branch, ViewportFilterMode mode,
                         std::uint32_t value) override;
  /// The sheet corners of a view's record; nothing without that view.
  void viewPsCoordinates(int index, ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const;
  void setViewPsCoordinates(int index, const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight);
  const ZaGsPaperViewInfo& viewInfo(int index) const { return m_records.at(std::size_t(index)); }
  /// Keeps clip contours (paper space) for the view at the index; the view
  /// takes them on the next update. Nothing without that view.
  void setViewportClipRegion(int index, int loops, const int* counts, const ZaGePoint3d* points);
  int overallViewIndex() const { return m_overallIndex; }
  void attachLinkReactors();
  void detachLinkReactors();
  /// The device index of a view, or -1.
  int viewportIndex(const ZaGsView* view) const;
  /// Saves and restores the records' flags; a restore keeps every record's
  /// shown bit 0x040.
  void storeFlags(std::vector<std::uint32_t>& flags) const;
  void restoreFlags(const std::vector<std::uint32_t>& flags);
  /// After a viewport view came or went: MAXACTVP and the layout's
  /// viewports followed.
  void updateViewportsState(ZaGsView* view);
  /// Records the viewports of the views, the layout's active viewport and
  /// MAXACTVP; runs when the link reactors are attached.
  void firstInitLayoutState();
  /// Views for the layout's viewport entities that have none yet (off
  /// ones hidden, those without a view height or sheet size left out),
  /// the active view kept, and the layout's active viewport followed;
  /// nothing while link reactors are off. True when anything changed.
  bool layoutChanged(const ZaDbLayout* layout, bool checkMaxActVp);
  /// Takes MAXACTVP again; true when it changed.
  bool MAXACTVPChanged();
  /// Prepares a filtration pass over `viewCount` views: the branch (plot
  /// while the context makes a plot), the device area and MAXACTVP.
  void setupFilters(int viewCount);
  /// Places every viewport view where its sheet rectangle lies under the
  /// overall view, with its linetype scale, lineweight scale and clip
  /// region, and filters the views.
  void setViewsParams(ZaGiContextForDbDatabase* context, ZaGsView& overall, bool psltscale, double lineweightScale);
  /// With the layout drawing its viewports first, the paper-space block
  /// moves from the overall view into the helper-space view, the last
  /// view, so that it draws over the viewports; true when it moved.
  bool moveSpaceOverViewports(ZaGsView& overall, const ZaDbLayout* layout, double lineweightScale);
  /// Takes the helper-space view off the device and gives the paper-space
  /// block back to the overall view.
  void restoreSpaceView(ZaGsView& overall);
  /// Puts paper space into the view that draws it this update (the
  /// overall view or the helper-space view); true when the helper-space
  /// view needs work after drawing.
  bool arrangeHelperSpaceView(ZaGsView& overall, const ZaDbLayout* layout, double lineweightScale);
  /// With the context keeping it, the helper-space view stays on the
  /// device between updates, holding paper space while it does not draw.
  bool keepHelperSpaceView(ZaGsView& overall, const ZaDbLayout& layout, double lineweightScale);
  void afterDrawing(ZaGsView& overall);
  void keptViewAfterDrawing(ZaGsView& overall);
  /// Takes a helper-space view kept by earlier updates off the device;
  /// the sheet's viewport names the overall view again.
  void dropKeptHelperView(ZaGsView& overall);
  /// Records the view that draws the sheet as the overall viewport's
  /// graphics view; with `onlyWhenNone` only when it names none.
  void recordSheetView(ZaGsView* view, bool onlyWhenNone) const;
  /// The helper-space view when it is on the device.
  ZaGsView* helperSpaceViewOnDevice() const;
  /// The sheet's viewport stops naming a view of this helper.
  void forgetSheetView() noexcept;
  /// The view that draws paper space over the viewports: a view of the
  /// overall viewport (flags 0xE), given the paper-space block when asked.
  ZaSmartPtr<ZaGsView> createHelperSpaceView(ZaGiContextForDbDatabase* context, const ZaGsView& overall,
                                             const ZaDbLayout& layout, bool addPaperSpace);
  void addSizedView(ZaGsView* view);
  /// The linetype scale of viewport view `index`: its field width over its
  /// sheet width with PSLTSCALE on, else 1.
  double linetypeScaleMultiplier(int index, bool psltscale) const;
  const ViewportsFilter& viewportsFilter() const { return m_filter; }

 private:
  void dbObjectModified(const ZaDbObject* object) override;
  void dbMAXACTVPModified(const ZaDbDatabase*) override;
  bool isKnownViewport(const ZaDbObjectId& id) const;
  int newViewportIndex() const;
  bool addChangedViewport(const ZaDbObjectId& id, int insertAt);
  void recordViewAdded(ZaGsView* view, ZaGsView* overall);
  void initClipState(int index, const ZaDbViewport& viewport);
  void initRecordFlags(int index, const ZaDbViewport& viewport);
  /// The viewport entities that have a view (or were seen by set-up).
  std::vector<ZaDbObjectId> m_knownViewportIds;
  ZaGsPaperLayoutHelperImpl* linkOwner() override { return this; }
  /// The overall view and the helper-space view, which draws the sheet
  /// over the viewports.
  bool isSheetView(const ZaGsView* view) const override {
    return view && (view == overallView().get() || view == m_helperSpaceView.get());
  }
  void placeView(int index, const ZaGeMatrix3d& toDevice);
  void buildClipContours(ZaGsPaperViewInfo& record, const ZaGsView& overall);
  void applyClipContours(const ZaGsPaperViewInfo& record, ZaGsView& view, const ZaGeMatrix3d& toDevice) const;
  std::vector<ZaGsPaperViewInfo> m_records;
  int m_overallIndex = 0;
  /// The view that draws paper space over the viewports (made on demand,
  /// on the device only while it draws) and the block it draws.
  ZaSmartPtr<ZaGsView> m_helperSpaceView;
  ZaDbObjectId m_helperSpaceBlockId;
  /// The layout's draw-viewports-first setting and the context's keep
  /// switch as the last update with viewports applied them.
  bool m_viewportsFirst = false;
  bool m_keepHelperView = false;
  ViewportsFilter m_filter;

 public:
  /// Section 1 with the paper fields: the active viewport as last seen,
  /// MAXACTVP and the overall view's index.
  bool saveDeviceState(ZaGsFiler* filer) const override;
  bool loadDeviceState(ZaGsFiler* filer) override;
  ZaDbObjectId m_lastActiveViewportId;
  /// The database's MAXACTVP as last taken (only while link reactors are
  /// on; 0 limits nothing).
  std::int32_t m_maxActVp = 0;
};

/// Whether a floating viewport shows anything and so gets a view: it has
/// a view height and a size on the sheet.
bool zaGsViewportHasArea(const ZaDbViewport& viewport);
/// With contextual colours managed by the context, brings every view's
/// colours to the view's visual type.
void zaGsUpdateContextualColors(ZaGiContextForDbDatabase* context, const ZaGsDevice& device);
/// Links a view to its viewport object through the context, which may give
/// it contextual colours; without a context only the link.
void zaGsFillClientView(ZaGiContextForDbDatabase* context, ZaGsView& view, ZaDbStub* viewportId);
