// The vectorizer a vectorize view hands out for drawing: the view-bound
// vectorizer with the metafile transform stack, pass flags and the
// isolation of the errors of single drawables. The graphics cache is off in
// this system, so every drawable is drawn straight into the conveyor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gs/GiBaseVectorizerImpl.h"
#include "runtime/rx/ZaError.h"

class ZaGiConveyorOutput;
class ZaGeBoundBlock3d;
class ZaGsBaseVectorizeView;
class ZaGsExtAccum;
class ZaGsPropertiesDirectRenderOutput;
class ZaPerfTimerBase;

/// Thrown to cancel a drawing pass; passed on by every drawing step.
class ZaGsDrawCancelException : public ZaError {
 public:
  ZaGsDrawCancelException() : ZaError(eOpenFileCancelled) {}
};

class ZaGsBaseVectorizer : public ZaGiBaseVectorizerImpl {
 public:
  /// Kinds of pass in the pass flags.
  enum PassFlags : std::uint32_t { kGeometryUpdate = 0x1, kScreenUpdate = 0x2, kQueryPass = 0x4, kExtentsPass = 0x8 };
  /// Bits of the view-bound flags B.
  enum TimingFlags : std::uint32_t { kRenderAborted = 0x10, kTimingArmed = 0x20 };
  enum GsFlags : std::uint32_t {
    kDisplayingCache = 0x800,
    kMarkerHighlighted = 0x1000,
    kNoRegenAbort = 0x2000,
    kOutputWithheld = 0x10000,
    kQueryWithheld = 0x20000,
    kSecondaryMayBeWithheld = 0x80000
  };

  ZaGsBaseVectorizer();
  ~ZaGsBaseVectorizer() override;

  /// Where the drawn geometry leaves: the embranchment's main and second
  /// outputs.
  ZaGiConveyorOutput& output() const;
  ZaGiConveyorOutput& secondaryOutput() const;

  void setUp(ZaGsViewImpl& view) override;
  void beginViewVectorization() override;
  void endViewVectorization() override;
  bool updateExtentsOnly() const override { return (passFlags() & kExtentsPass) != 0; }
  bool regenAbort() const override;
  /// While a frame of a view in interactivity is timed: true once the
  /// frame took longer than the view's frame rate allows, and from then on
  /// until `setRenderAbort(false)`.
  virtual bool renderAbort();
  void setRenderAbort(bool on) { setFlagsB(kRenderAborted, on); }
  /// The "DrawDragging" property of the device; false without it.
  bool isDragging() const override;

  // Deviations under the device's "Deviation" multiplier: a multiplier of
  // 0 or more is an absolute deviation (circles scale it by the circle zoom
  // percent), a negative one scales the view's deviation by its magnitude.
  double deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const override;
  double handleDeviationMultiplier(ZaGiDeviationType type, double value) const;
  double deviationMultiplier() const { return m_deviationMultiplier; }

  // Fading: bits 0x1, 0x2, 0x4 say which of the three fading types applies
  // to what is drawn now, 0x10, 0x20, 0x40 which are enabled; bytes 1 to 3
  // hold their percentages.
  std::uint32_t fading() const { return m_fading; }
  /// Marks the fading types of `typeBits` (0x1, 0x2, 0x4) as applying or
  /// not to what is drawn now.
  void setFadingApplied(std::uint32_t typeBits, bool applied);
  /// How much what is drawn now fades, in percent (0 to 90).
  std::uint32_t fadingIntensity() const;
  /// The drawable filter function of the view this pass draws.
  std::int64_t drawablesFilter() const { return m_drawablesFilter; }
  /// Recorded geometry depends on the view while it has a 3D clip boundary.
  virtual bool forceMetafilesDependence() const;
  /// Hands the view's viewport-properties root this vectorizer and
  /// `output` (may be null) to display the kinds in `flags`; false when the
  /// view has no root.
  virtual bool displayViewportProperties(ZaGsPropertiesDirectRenderOutput* output, std::uint32_t flags);

  // Metafile transforms.
  virtual void pushMetafileTransform(const ZaGeMatrix3d& xfm, std::uint32_t flags = 0);
  virtual void popMetafileTransform(std::uint32_t flags = 0);
  ZaGeMatrix3d metafileTransform() const override;
  const ZaGeMatrix3d& objectToDeviceMatrix() const override;
  /// Chooses the path as the view-bound vectorizer does, then withholds the
  /// geometry from the display when the selection traits ask for it.
  void onTraitsModified() override;
  /// Bit 0: geometry reaches the display; bit 1: it reaches a query; bits 2
  /// and 3: the same for highlighted geometry.
  static std::uint32_t outputMask(const ZaGiSubEntityTraitsData& traits, bool highlighted);

  /// Draws one drawable. A failure other than a cancel or an allocation
  /// failure is reported through `reportUpdateError` and counts as drawn.
  bool doDraw(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) override;
  /// Does nothing here; views report to their host.
  virtual void reportUpdateError(ZaDbStub* drawableId, const ZaError& error);
  /// The draw itself, inside the failure guard of `doDraw`: a device that
  /// draws some drawables its own way overrides this, not `doDraw`, so that
  /// a failing drawable (also one nested in a block) still leaves the
  /// others drawn.
  virtual bool drawGuarded(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable);
  /// Draws drawables straight into the conveyor; the graphics cache is off.
  virtual void displayUncached(const ZaGiDrawable& drawable);

  // The passes over a view's drawables.
  /// The whole screen pass: extents when the view clips by depth, the
  /// display and the viewport frame.
  virtual void updateViewport();
  /// Does nothing here.
  virtual void loadViewport() {}
  /// Shows every drawable holder of the view; a failing drawable is
  /// reported and the others are shown.
  virtual void display(bool update);
  /// The extents of every drawable holder, reported to the view's overlays.
  virtual void updateExtents(bool buildCache);
  /// The extents of the whole view in eye coordinates; false when they have
  /// no size (the block is then left alone).
  bool doViewExtents(ZaGeBoundBlock3d& boundBlock);
  /// The view's border, snapped to whole pixels.
  virtual void drawViewportFrame();
  /// The view the vectorizer is set up on, as a vectorize view (null for a
  /// plain view).
  ZaGsBaseVectorizeView* vectorizeView() const;

  std::uint32_t threadIndex() const { return m_threadIndex; }
  void setThreadIndex(std::uint32_t index) { m_threadIndex = index; }

 private:
  bool drawIsolated(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable);
  bool rejectedByFilter(std::uint32_t attributeFlags);
  bool skippedForPlot(std::uint32_t attributeFlags);
  ZaRxObjectPtr deviceProperty(const wchar_t* name) const;
  void initDeviationMultiplier();
  void initFading();
  void armTiming();
  struct TimerDeleter {
    void operator()(ZaPerfTimerBase* timer) const;
  };
  std::unique_ptr<ZaPerfTimerBase, TimerDeleter> m_timing;
  double m_frameTimeLimit = 1.0;
  void displayHolder(ZaGsBaseVectorizeView& view, std::size_t index);
  void holderExtents(ZaGsBaseVectorizeView& view, std::size_t index);
  void drawForExtents(const ZaGiDrawable& drawable);
  ZaGsExtAccum& extAccum();
  void frameContours(std::vector<std::vector<ZaGePoint3d>>& contours) const;
  void withholdOutput(bool withhold);
  void withholdSecondary(bool withhold);
  void releaseWithheldOutputs();
  ZaGiConveyorGeometry* m_savedOutputDest = nullptr;
  ZaGiConveyorGeometry* m_savedSecondaryDest = nullptr;

  std::vector<ZaGeMatrix3d> m_metafileTransforms;
  ZaRxObjectPtr m_extAccumRef;
  ZaGsExtAccum* m_pExtAccum = nullptr;
  std::uint32_t m_threadIndex = 0;
  std::int64_t m_drawablesFilter = 0;
  double m_deviationMultiplier = -1.0;
  std::uint32_t m_fading = 0;
};
