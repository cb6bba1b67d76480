// The graphics model: the cache of the graphics of a set of drawables that
// views draw through, told of every change of those drawables.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

// Declares an abstract interface, so callers work through a base pointer and an implementing class
// supplies all behaviour. Change notices name a drawable together with its parent, while
// highlighting, hiding and external transforms address a path, optionally narrowed by markers, and
// take a view. The remaining calls mostly pair a setter with a getter for model-wide settings.
// Geometry and drawable types are only forward declared, so code that uses them by value has to
// include their headers.
class ZaDbStub;
class ZaGeMatrix3d;
class ZaGePoint3d;
class ZaGeVector3d;
class ZaGiDrawable;
class ZaGiPathNode;
class ZaGiVisualStyle;
class ZaGsDevice;
class ZaGsView;

/// Told of model-wide changes.
class ZaGsModelReactor;

/// Opens a persistent drawable by its id; null when it does not open.
using ZaGsOpenDrawableFn = ZaSmartPtr<ZaGiDrawable> (*)(ZaDbStub* id);

class ZaGsModel : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsModel);
  /// 0 only the reactors; 1 view property records dropped; 2 everything;
  /// 3 the material cache; 4 linetype caches of the views.
  enum InvalidationHint { kInvalidateIsolines = 0, kInvalidateViewportCache = 1, kInvalidateAll = 2,
                          kInvalidateMaterials = 3, kInvalidateLinetypes = 4 };
  /// The overlay a model is drawn in, -3 to 9.
  enum RenderType : std::int32_t { kMain = 0, kSprite = 1, kDirect = 2, kHighlighted = 3 };

  // Takes a plain function pointer, so the opener cannot carry state of its own for each model.
  // Its smart pointer result keeps the drawable referenced while it is held.
  virtual void setOpenDrawableFn(ZaGsOpenDrawableFn fn) = 0;
  // The parent comes either as an object or as an id. A bare nullptr for it matches both overloads
  // equally well and does not compile, so a null parent needs a typed pointer.
  virtual void onAdded(ZaGiDrawable* added, ZaGiDrawable* parent) = 0;
  virtual void onAdded(ZaGiDrawable* added, ZaDbStub* parentId) = 0;
  virtual void onModified(ZaGiDrawable* modified, ZaGiDrawable* parent) = 0;
  virtual void onModified(ZaGiDrawable* modified, ZaDbStub* parentId) = 0;
  virtual void onModifiedGraphics(const ZaGiDrawable* modified, ZaDbStub* parentId) = 0;
  virtual void onErased(ZaGiDrawable* erased, ZaGiDrawable* parent) = 0;
  virtual void onErased(ZaGiDrawable* erased, ZaDbStub* parentId) = 0;
  virtual void onUnerased(ZaGiDrawable* unerased, ZaGiDrawable* parent) = 0;
  virtual void onUnerased(ZaGiDrawable* unerased, ZaDbStub* parentId) = 0;
  virtual void invalidate(InvalidationHint hint) = 0;
  virtual void invalidate(ZaGsView* view) = 0;
  virtual void invalidateVisible(ZaGsDevice* device) = 0;
  virtual void setTransform(const ZaGeMatrix3d& transform) = 0;
  // Returns by value a type that is incomplete here. The declaration is legal, but calling or
  // implementing it needs the matrix header.
  virtual ZaGeMatrix3d transform() const = 0;
  virtual void highlight(const ZaGiPathNode& path, bool on, std::uint32_t styleIndex, const ZaGsView* view) = 0;
  // The array carries no length of its own, so count must not exceed the number of markers it
  // holds.
  virtual void highlight(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on,
                         std::uint32_t styleIndex, const ZaGsView* view) = 0;
  virtual void hide(const ZaGiPathNode& path, bool on, bool flag, const ZaGsView* view) = 0;
  virtual void hide(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on, bool flag,
                    const ZaGsView* view) = 0;
  virtual void externalTransform(const ZaGiPathNode& path, bool on, const ZaGeMatrix3d& matrix,
                                 const ZaGsView* view) = 0;
  virtual void externalTransform(const ZaGiPathNode& path, const std::int64_t* markers, std::uint32_t count, bool on,
                                 const ZaGeMatrix3d& matrix, const ZaGsView* view) = 0;
  // The matrix comes back through the reference, separately from the bool result, so test the
  // result before relying on the matrix.
  virtual bool getExternalTransform(const ZaGiPathNode& path, ZaGeMatrix3d& matrix, const ZaGsView* view) const = 0;
  // The enum has a fixed 32-bit underlying type, so overlays without an enumerator, such as -3 or
  // 9, can be passed by cast and keep their value.
  virtual void setRenderType(RenderType type) = 0;
  virtual RenderType renderType() const = 0;
  virtual void setRenderModeOverride(int mode) = 0;
  virtual int renderModeOverride() const = 0;
  virtual void setViewClippingOverride(bool on) = 0;
  virtual bool viewClippingOverride() const = 0;
  virtual void setBackground(ZaDbStub* backgroundId) = 0;
  virtual ZaDbStub* background() const = 0;
  virtual void setVisualStyle(ZaDbStub* visualStyleId) = 0;
  virtual ZaDbStub* visualStyle() const = 0;
  virtual void setVisualStyle(const ZaGiVisualStyle& style) = 0;
  // Fills a style object supplied by the caller and reports through the bool, whereas the overload
  // without arguments returns an id.
  virtual bool visualStyle(ZaGiVisualStyle& style) const = 0;
  // The raw pointer passes no ownership through the signature. The reactor type is incomplete
  // here, so deriving from it needs its own definition.
  virtual void addModelReactor(ZaGsModelReactor* reactor) = 0;
  virtual void removeModelReactor(ZaGsModelReactor* reactor) = 0;
  virtual void setEnableSectioning(bool on) = 0;
  virtual bool isSectioningEnabled() const = 0;
  // Reads count points from the array and reports its outcome as a bool. Switching sectioning on
  // is a separate call, setEnableSectioning.
  virtual bool setSectioning(const ZaGePoint3d* points, std::uint32_t count, const ZaGeVector3d& upVector) = 0;
  virtual bool setSectioning(const ZaGePoint3d* points, std::uint32_t count, const ZaGeVector3d& upVector,
                             double top, double bottom) = 0;
  virtual void setSectioningVisualStyle(ZaDbStub* visualStyleId) = 0;
  virtual void setEnableLinetypes(bool on) = 0;
  virtual bool isLinetypesEnabled() const = 0;
  virtual void setSelectable(bool on) = 0;
  virtual bool isSelectable() const = 0;
  virtual void setEnableViewExtentsCalculation(bool on) = 0;
  virtual bool isViewExtentsCalculationEnabled() const = 0;
  virtual void setEnableLightsInBlocks(bool on) = 0;
  virtual bool isLightsInBlocksEnabled() const = 0;
  virtual void setViewSectioningOverride(bool on) = 0;
  virtual bool viewSectioningOverride() const = 0;
};
