// The graphics models that layout helpers share on one database: kept by
// the database's graphics cache node, one per device kind, plot mode and
// thread, counted per helper share.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "runtime/gi/GsModel.h"
#include "runtime/gi/RxRootInterfaces.h"

class ZaDbDatabase;
class ZaGeExtents3d;
class ZaGsLayoutHelperIntCache;

/// Hands every model operation on to all models of its client: setters and
/// notices to each, plain getters from the first, flags or-ed over all.
class ZaGsModelRedirectionWrapper : public ZaStaticRxObject<ZaGsModel> {
 public:
  void setRedirectionClient(ZaGsLayoutHelperIntCache* client) { m_client = client; }

  void setOpenDrawableFn(ZaGsOpenDrawableFn fn) override;
  void onAdded(ZaGiDrawable* added, ZaGiDrawable* parent) override;
  void onAdded(ZaGiDrawable* added, ZaDbStub* parentId) override;
  void onModified(ZaGiDrawable* modified, ZaGiDrawable* parent) override;
  void onModified(ZaGiDrawable* modified, ZaDbStub* parentId) override;
  void onModifiedGraphics(const ZaGiDrawable* modified, ZaDbStub* parentId) override;
  void onErased(ZaGiDrawable* erased, ZaGiDrawable* parent) override;
  void onErased(ZaGiDrawable* erased, ZaDbStub* parentId) override;
  void onUnerased(ZaGiDrawable* unerased, ZaGiDrawable* parent) override;
  void onUnerased(ZaGiDrawable* unerased, ZaDbStub* parentId) override;
  void invalidate(InvalidationHint hint) override;
  void invalidate(ZaGsView* view) override;
  void invalidateVisible(ZaGsDevice* device) override;
  void setTransform(const ZaGeMatrix3d& transform) override;
  ZaGeMatrix3d transform() const override;
  void highlight(const ZaGiPathNode& path, bool on, std::uint32_t styleIndex, const ZaGsView* view) override;
  void highlight(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on,
                 std::uint32_t styleIndex, const ZaGsView* view) override;
  void hide(const ZaGiPathNode& path, bool on, bool flag, const ZaGsView* view) override;
  void hide(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on, bool flag,
            const ZaGsView* view) override;
  void externalTransform(const ZaGiPathNode& path, bool on, const ZaGeMatrix3d& matrix, const ZaGsView* view) override;
  void externalTransform(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on,
                         const ZaGeMatrix3d& matrix, const ZaGsView* view) override;
  bool getExternalTransform(const ZaGiPathNode& path, ZaGeMatrix3d& matrix, const ZaGsView* view) const override;
  void setRenderType(RenderType type) override;
  RenderType renderType() const override;
  void setRenderModeOverride(int mode) override;
  int renderModeOverride() const override;
  void setViewClippingOverride(bool on) override;
  bool viewClippingOverride() const override;
  void setBackground(ZaDbStub* backgroundId) override;
  ZaDbStub* background() const override;
  void setVisualStyle(ZaDbStub* visualStyleId) override;
  ZaDbStub* visualStyle() const override;
  void setVisualStyle(const ZaGiVisualStyle& style) override;
  bool visualStyle(ZaGiVisualStyle& style) const override;
  void addModelReactor(ZaGsModelReactor* reactor) override;
  void removeModelReactor(ZaGsModelReactor* reactor) override;
  void setEnableSectioning(bool on) override;
  bool isSectioningEnabled() const override;
  bool setSectioning(const ZaGePoint3d* points, std::uint32_t count, const ZaGeVector3d& upVector) override;
  bool setSectioning(const ZaGePoint3d* points, std::uint32_t count, const ZaGeVector3d& upVector, double top,
                     double bottom) override;
  void setSectioningVisualStyle(ZaDbStub* visualStyleId) override;
  void setEnableLinetypes(bool on) override;
  bool isLinetypesEnabled() const override;
  void setSelectable(bool on) override;
  bool isSelectable() const override;
  void setEnableViewExtentsCalculation(bool on) override;
  bool isViewExtentsCalculationEnabled() const override;
  void setEnableLightsInBlocks(bool on) override;
  bool isLightsInBlocksEnabled() const override;
  void setViewSectioningOverride(bool on) override;
  bool viewSectioningOverride() const override;

 private:
  template <class F>
  void all(F&& f) const;
  template <class F>
  bool any(F&& f) const;
  ZaGsModel* first() const;

  ZaGsLayoutHelperIntCache* m_client = nullptr;
};

/// The database's graphics cache node while helpers share models on it.
class ZaGsLayoutHelperIntCache : public ZaGsCache {
 public:
  struct CacheEntry {
    ZaSmartPtr<ZaGsModel> model;
    bool plotGeneration = false;
    std::thread::id thread;
    int uses = 1;
  };

  ZaGsLayoutHelperIntCache();
  /// The one entry's model, or the forwarding model for several (null
  /// without entries).
  ZaGsModel* model() const;
  void setDrawableNull() {}
  bool extents(ZaGeExtents3d&) const { return false; }
  unsigned numModels() const { return unsigned(m_entries.size()); }
  /// ZaError_InvalidIndex outside the entries.
  ZaGsModel* gsModelAt(unsigned index) const;

  std::vector<CacheEntry> m_entries;

 private:
  mutable ZaGsModelRedirectionWrapper m_forward;
};

/// A share of the model of `device` on `db`: an entry of the same plot mode
/// and thread when the device draws through models, else a new model from
/// the device. Null when the device makes none (the database keeps no node).
ZaSmartPtr<ZaGsModel> zaGsAcquireModelShare(ZaDbDatabase* db, ZaGsDevice* device, bool plotGeneration,
                                            ZaGsOpenDrawableFn openDrawable);
/// Gives a share back; the last use drops the entry, the last entry the
/// node. ZaError(eNullPtr) when the database has no node.
void zaGsReleaseModelShare(ZaDbDatabase* db, const ZaGsModel* model);
/// The model notices of the database reach: the node's `model()`, or null.
ZaGsModel* zaGsBaseModel(const ZaDbDatabase* db);
