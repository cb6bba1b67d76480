// A view of a design file (element type 98): how one window of the design
// application looked at one model. The stored record (rotation, view box,
// camera, screen rectangle, the two view flag words, the model it shows),
// the camera and orthographic forms of the same numbers, the clip volume
// settings and the level masks the view owns as children.
//
// A stored view, after the 36-byte element header and the 4-byte count of
// its descendants:
//
//   00 00 00 00            reserved
//   00..f0 3f x 9          rotation 1,0,0 0,1,0 0,0,1 (world to view)
//   ...                    view window, origin, extents, position, lens
//   78 b2 05 00            first flags word 0x0005B278 (a new view's)
//   00 00 0c 00            second flags word 0x000C0000
//   ...                    index, entry id of the model, background colour
//
// becomes a `ZaDgView` whose getShowFillsFlag() is true, getUseCameraFlag()
// false and getDisplayMode() kWireFrame.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDgDatabase;
struct ZaGsDCRect;

/// What one clip volume part (forward, back, cut, outside) of a view shows:
/// display, snap and locate, and the display style it is drawn with.
class ZaDgVolumeClipSettings {
 public:
  virtual ~ZaDgVolumeClipSettings() = default;
  bool getDisplayFlag() const { return m_display; }
  void setDisplayFlag(bool on) { m_display = on; }
  bool getSnapFlag() const { return m_snap; }
  void setSnapFlag(bool on) { m_snap = on; }
  bool getLocateFlag() const { return m_locate; }
  void setLocateFlag(bool on) { m_locate = on; }
  std::uint32_t getDisplayStyleEntryId() const { return m_displayStyle; }
  void setDisplayStyleEntryId(std::uint32_t id) { m_displayStyle = id; }
  /// The display style entry id that stands for the view's own style.
  static std::uint32_t getDisplayStyleFromView() { return 0xFFFFFFFFu; }

 private:
  bool m_display = true;
  bool m_snap = true;
  bool m_locate = true;
  std::uint32_t m_displayStyle = 0xFFFFFFFFu;
};

/// A view seen through a camera. Every operation but focal length and lens
/// angle throws ZaError(eNotApplicable) while the camera is off.
class ZaDgViewAsPerspectiveCamera {
 public:
  virtual ~ZaDgViewAsPerspectiveCamera() = default;
  virtual void getCameraPosition(ZaGePoint3d& position) const = 0;
  virtual void setCameraPosition(const ZaGePoint3d& position) = 0;
  virtual void getCameraRotation(ZaGeMatrix3d& rotation) const = 0;
  /// A singular matrix throws ZaError(eInvalidInput).
  virtual void setCameraRotation(const ZaGeMatrix3d& rotation) = 0;
  virtual double getCameraFocalLength() const = 0;
  virtual void setCameraFocalLength(double length) = 0;
  virtual void getCameraVisibleRectangle(ZaGeExtents2d& rectangle) const = 0;
  /// An inverted rectangle throws ZaError(eInvalidInput).
  virtual void setCameraVisibleRectangle(const ZaGeExtents2d& rectangle) = 0;
  virtual double getCameraFrontClippingDistance() const = 0;
  virtual void setCameraFrontClippingDistance(double distance) = 0;
  virtual double getCameraBackClippingDistance() const = 0;
  virtual void setCameraBackClippingDistance(double distance) = 0;
  virtual double getCameraLensAngle() const = 0;
  /// An angle within 1e-10 of 0 throws ZaError(eInvalidInput).
  virtual void setCameraLensAngle(double angle) = 0;
};

/// A view as an orthographic box in view axes. Every operation throws
/// ZaError(eNotApplicable) while the camera is on.
class ZaDgViewAsOrthography {
 public:
  virtual ~ZaDgViewAsOrthography() = default;
  virtual void getOrthographyVisibleBox(ZaGeExtents3d& box) const = 0;
  virtual void setOrthographyVisibleBox(const ZaGeExtents3d& box) = 0;
  virtual void getOrthographyRotation(ZaGeMatrix3d& rotation) const = 0;
  /// A singular matrix throws ZaError(eInvalidInput); the box in view axes
  /// stays where it was.
  virtual void setOrthographyRotation(const ZaGeMatrix3d& rotation) = 0;
  virtual ZaGePoint3d getOrthographyPosition() const = 0;
  virtual void setOrthographyPosition(const ZaGePoint3d& position) = 0;
  virtual double getOrthographyFrontClippingDistance() const = 0;
  virtual void setOrthographyFrontClippingDistance(double distance) = 0;
  virtual double getOrthographyBackClippingDistance() const = 0;
  virtual void setOrthographyBackClippingDistance(double distance) = 0;
};

/// The view's fields as stored (268 bytes after the element header).
struct ZaDgViewData {
  static constexpr std::uint32_t m_rawDataSize = 268;
  std::int32_t reservedA = 0;
  ZaGeMatrix3d rotation;  // the upper-left 3x3 is stored, row by row
  double viewWindow[4] = {0.0, 0.0, 1.0, 1.0};
  ZaGePoint3d origin;
  ZaGeVector3d extents{10000000.0, 10000000.0, 0.0};
  ZaGePoint3d position;
  double cameraAngle = 0.0;
  double focalLength = 1.0;
  double activeDepth = 100000.0;
  std::uint16_t viewRect[4] = {0, 0, 1024, 768};  // left, top, right, bottom
  std::uint32_t viewFlags = 0x0005B278u;
  std::uint32_t viewFlags2 = 0x000C0000u;
  std::int32_t reservedB = 0;
  std::int16_t reservedC = 0;
  std::int16_t visibleCopy = 0;
  std::uint16_t index = 0;
  std::int16_t reservedD = 0;
  std::int32_t modelEntryId = 0;
  std::uint32_t overridedBackgroundColor = 0;
  std::int32_t reservedTail[7] = {0, 0, 0, 0, 0, 0, 0};
};

/// The part of the view window a view takes, fractions 0..1.
struct CDGViewWindow {
  double x0 = 0.0, y0 = 0.0, x1 = 1.0, y1 = 1.0;
};

/// The screen rectangle of a view as stored.
struct CDGViewRect {
  std::uint16_t left = 0, top = 0, right = 1024, bottom = 768;
};

/// The record of a view. While the camera is on (first flags word bit 22)
/// the camera parameters are the live values; the stored rotation, origin,
/// extents, position, lens angle and focal length are rebuilt from them on
/// every write.
class CDGView : public CDGComplexGeneral, public ZaDgViewAsPerspectiveCamera, public ZaDgViewAsOrthography {
 public:
  struct ParametersOfCamera {
    ZaGePoint3d position;
    ZaGeMatrix3d rotation;
    double focalLength = 1.0;
    double lensAngle = 0.0;
    ZaGeExtents2d visibleRectangle{ZaGePoint2d(-1.0, -1.0), ZaGePoint2d(1.0, 1.0)};
    double frontClipping = 0.0;
    double backClipping = 1.0;
    void scale(double factor);
  };

  /// Type 98, level 1, non-model, locked, component.
  CDGView();

  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Level masks and other elements the view owns.
  bool isValidChildClass(ZaRxClass*) const override { return true; }

  const ZaDgViewData& data() const { return m_data; }
  ZaDgViewData& data() { return m_data; }
  const ZaBinaryData& keptTail() const { return m_tail; }

  bool flag(std::uint32_t mask) const { return (m_data.viewFlags & mask) != 0; }
  void setFlag(std::uint32_t mask, bool on);
  bool flag2(std::uint32_t mask) const { return (m_data.viewFlags2 & mask) != 0; }
  void setFlag2(std::uint32_t mask, bool on);

  std::uint16_t getIndex() const { return m_data.index; }
  /// 0..7 and 0xFFFF; another value throws ZaError(eInvalidInput).
  void setIndex(std::uint16_t index);
  std::int32_t getModelEntryId() const { return m_data.modelEntryId; }
  void setModelEntryId(std::int32_t id) { m_data.modelEntryId = id; }
  /// The model the view shows, looked up in the database's model tables by
  /// its entry id and kept; null without a database or with entry id -1.
  ZaDgElementId getModelId() const;
  /// Shows the model: its entry id and element id; the owning group
  /// recomputes whether it is multi-model. A null model throws
  /// ZaError(eNullObjectPointer).
  void bindToModel(const ZaDgElement* model);

  ZaGePoint3d GetOrigin() const { return m_data.origin; }
  void SetOrigin(const ZaGePoint3d& origin) { m_data.origin = origin; }
  ZaGeVector3d GetExtents() const { return m_data.extents; }
  void SetExtents(const ZaGeVector3d& extents) { m_data.extents = extents; }
  const ZaGeMatrix3d& GetRotation() const { return m_data.rotation; }
  void SetRotation(const ZaGeMatrix3d& rotation);
  CDGViewWindow GetViewWindow() const;
  /// Accepted when 0 <= x0 < x1 <= 1 and 0 <= y0 < y1 <= 1; otherwise
  /// eInvalidInput and the window stays.
  ZaResult SetViewWindow(const CDGViewWindow& window);
  CDGViewRect GetViewRect() const;
  void SetViewRect(const CDGViewRect& rect);
  double GetActiveDepth() const { return m_data.activeDepth; }
  /// A depth not above 0 gives eInvalidInput.
  ZaResult SetActiveDepth(double depth);
  bool GetVisible() const { return flag(1u << 7); }
  void SetVisible(bool on);
  bool GetCamera() const { return flag(1u << 22); }
  /// Switching on builds the camera parameters from the record, switching
  /// off rebuilds the record from them.
  void SetCamera(bool on);
  ZaGePoint3d GetCameraPosition() const { return m_data.position; }
  void SetCameraPosition(const ZaGePoint3d& position) { m_data.position = position; }
  double GetCameraAngle() const { return m_data.cameraAngle; }
  void SetCameraAngle(double angle) { m_data.cameraAngle = angle; }
  /// The factor multiplies the view box, the eye, focal length, active
  /// depth, the ACS origin and the camera parameters (not the lens
  /// angle); 0 gives
  /// eInvalidInput and changes nothing.
  ZaResult Scale(double factor);

  std::int32_t getDisplayStyleEntryId() const { return m_displayStyleEntryId; }
  void setDisplayStyleEntryId(std::int32_t id);
  bool getDisplayStyleChangedFlag() const { return m_displayStyleChanged; }
  /// The record of the view's display style in its database's display
  /// style table; null without a database, table or style (entry id -1).
  ZaDgElementId getDisplayStyleId() const;
  /// A null id gives the entry id -1; a display style record gives its
  /// entry id and applies itself to the view; another element throws
  /// ZaError_NotThatKindOfClass. The changed flag is set in every case.
  void setDisplayStyleId(const ZaDgElementId& id);

  const ZaDgVolumeClipSettings& clipSettings(int which) const { return m_clip[std::size_t(which & 3)]; }
  void setClipSettings(int which, const ZaDgVolumeClipSettings& s) { m_clip[std::size_t(which & 3)] = s; }
  bool getApplyVolumeClipFlag() const { return m_applyClip; }
  void setApplyVolumeClipFlag(bool on) { m_applyClip = on; }

  /// The state the view keeps in its XAttributes, from the set it was
  /// read with: the display style entry id, the clip volume settings
  /// (applied when they are stored), the view discipline and purpose. A
  /// payload too short for its kind is passed over.
  void dgnInXAttributes();
  /// Sets the view box around the extents of the view's model as the view
  /// sees them, widened to the aspect of the view rectangle with a margin of
  /// 1 % (neither for an empty rectangle), as deep again as the box is
  /// long on either side, and clips the depth to it. Without a model
  /// nothing changes; an element found by the model entry id that is no
  /// model throws ZaError_NotThatKindOfClass.
  void fitToView();

  /// Rebuilds the XAttributes that carry the view's state: the display
  /// style number and the ACS when they changed, the clip volume settings
  /// (only while applied), the discipline and the purpose (only when not
  /// empty). ZaError(eNotInitializedYet) when the display style number
  /// class is not registered.
  void dgnOutXAttributes();

  /// The auxiliary coordinate system: from the view's ACS XAttribute when
  /// it has one, else taken from the view's model on first use (element
  /// handle 0, origin, identity, rectangular, view-dependent).
  std::uint64_t getAcsHandle() const;
  /// The ACS element in the view's database; null without a database or
  /// without an ACS element.
  ZaDgElementId getAcsId() const;
  const ZaGePoint3d& getAcsOrigin() const;
  const ZaGeMatrix3d& getAcsRotation() const;
  /// 0 geographic, 1 rectangular, 2 cylindrical, 3 spherical, 4 military
  /// grid, 5 military grid on WGS84; a stored number is taken as it is.
  std::uint32_t getAcsType() const;
  bool getAcsViewIndependentFlag() const;
  /// A value that differs beyond the tolerance detaches the view from its
  /// ACS element; an equal one changes nothing.
  void setAcsOrigin(const ZaGePoint3d& origin);
  void setAcsRotation(const ZaGeMatrix3d& rotation);
  void setAcsType(std::uint32_t type);
  void setAcsViewIndependentFlag(bool on);
  /// A null id drops the ACS element and goes back to the model's ACS. An
  /// id already applied does nothing; any other element throws
  /// ZaError_NotThatKindOfClass (no ACS element kind is read yet).
  void applyAcs(const ZaDgElementId& id);
  /// Fills the ACS from the model once, unless an ACS XAttribute was read.
  void updateAcsDataFromModel() const;
  void initAcsDataFromModel() const;
  /// The 40 bytes after a stored ACS record; empty when it had none.
  const ZaBinaryData& getAcsExtraData() const { return m_acs.extra; }
  /// Whether the ACS was read or taken from the model.
  bool getAcsInitializedFlag() const { return m_acs.initialized; }
  /// Whether the ACS XAttribute must be rewritten.
  bool getAcsChangedFlag() const { return m_acs.changed; }

  /// The element that clips the view's volume, and its mask, as the view's
  /// dependency linkages name them (application values 2 and 11); null
  /// without a database or without such a linkage.
  ZaDgElementId getVolumeClipElementId() const { return clipElement(0); }
  ZaDgElementId getVolumeClipMaskElementId() const { return clipElement(1); }
  /// Replaces the dependency linkage of the element (a null id removes it).
  void setVolumeClipElementId(const ZaDgElementId& id) { setClipElement(0, id); }
  void setVolumeClipMaskElementId(const ZaDgElementId& id) { setClipElement(1, id); }
  const ZaString& getViewPurpose() const { return m_purpose; }
  void setViewPurpose(const ZaString& purpose) { m_purpose = purpose; }
  const ZaString& getViewDiscipline() const { return m_discipline; }
  void setViewDiscipline(const ZaString& discipline) { m_discipline = discipline; }

  bool getLevelMaskUpdatedFlag() const { return m_levelMaskUpdated; }
  void setLevelMaskUpdatedFlag(bool on) { m_levelMaskUpdated = on; }
  void pushLevelMaskId(const ZaDgElementId& id) { m_levelMaskStack.push_back(id); }
  void popLevelMaskId();
  const std::vector<ZaDgElementId>& levelMaskStack() const { return m_levelMaskStack; }
  /// Whether the view shows construction elements only (kept beside the
  /// flag words, not stored).
  bool getConstructionOnly() const { return m_constructionOnly; }
  void setConstructionOnly(bool on) { m_constructionOnly = on; }
  bool getRecalculateAbstractViewFlag() const { return m_recalculate; }
  void setRecalculateAbstractViewFlag(bool on) { m_recalculate = on; }
  const ParametersOfCamera& cameraParameters() const { return m_camera; }

  // The camera.
  void getCameraPosition(ZaGePoint3d& position) const override;
  void setCameraPosition(const ZaGePoint3d& position) override;
  void getCameraRotation(ZaGeMatrix3d& rotation) const override;
  void setCameraRotation(const ZaGeMatrix3d& rotation) override;
  double getCameraFocalLength() const override;
  void setCameraFocalLength(double length) override;
  void getCameraVisibleRectangle(ZaGeExtents2d& rectangle) const override;
  void setCameraVisibleRectangle(const ZaGeExtents2d& rectangle) override;
  double getCameraFrontClippingDistance() const override;
  void setCameraFrontClippingDistance(double distance) override;
  double getCameraBackClippingDistance() const override;
  void setCameraBackClippingDistance(double distance) override;
  double getCameraLensAngle() const override;
  void setCameraLensAngle(double angle) override;

  // The orthographic box.
  void getOrthographyVisibleBox(ZaGeExtents3d& box) const override;
  void setOrthographyVisibleBox(const ZaGeExtents3d& box) override;
  void getOrthographyRotation(ZaGeMatrix3d& rotation) const override;
  void setOrthographyRotation(const ZaGeMatrix3d& rotation) override;
  ZaGePoint3d getOrthographyPosition() const override;
  void setOrthographyPosition(const ZaGePoint3d& position) override;
  double getOrthographyFrontClippingDistance() const override;
  void setOrthographyFrontClippingDistance(double distance) override;
  double getOrthographyBackClippingDistance() const override;
  void setOrthographyBackClippingDistance(double distance) override;

  /// The record's numbers as camera parameters, and back.
  void buildInternalCameraSettings();
  void buildExternalCameraSettings() { externalCameraSettings(m_camera, m_data); }
  static void externalCameraSettings(const ParametersOfCamera& camera, ZaDgViewData& d);

 private:
  void requireCamera(bool on) const;
  /// The z range of the orthographic box and the eye's depth in view axes.
  void clipDepths(double& d1, double& d2, ZaGeExtents3d& box, double& eyeZ) const;

  ZaDgViewData m_data;
  ZaBinaryData m_tail;
  ParametersOfCamera m_camera;
  /// The camera parameters moved since they were built from the record.
  bool m_cameraChanged = false;
  std::int32_t m_displayStyleEntryId = -1;
  bool m_displayStyleChanged = true;
  std::array<ZaDgVolumeClipSettings, 4> m_clip;
  ZaString m_purpose;
  ZaString m_discipline;
  struct Acs {
    std::uint64_t handle = 0;
    ZaGePoint3d origin;
    ZaGeMatrix3d rotation;
    double scale = 1.0;
    std::uint32_t type = 1;
    bool viewIndependent = false;
    ZaBinaryData extra;
    bool initialized = false;
    bool changed = true;
  };
  mutable Acs m_acs;
  /// The ACS from its stored record; a record that ends inside its fields
  /// keeps what was read before.
  void readAcs(const ZaBinaryData& payload);
  ZaBinaryData acsRecord() const;
  void fitToRectangle(ZaGePoint3d& lo, ZaGePoint3d& hi) const;
  ZaDgDatabase* viewDatabase() const;
  ZaDgElementId clipElement(int which) const;
  void setClipElement(int which, const ZaDgElementId& id);
  mutable ZaDgElementId m_clipElement[2];
  mutable bool m_clipElementResolved[2] = {false, false};
  bool m_applyClip = false;
  bool m_levelMaskUpdated = false;
  std::vector<ZaDgElementId> m_levelMaskStack;
  bool m_recalculate = true;
  bool m_constructionOnly = false;
  mutable ZaDgElementId m_modelId;
  mutable std::atomic<bool> m_modelIdKnown{false};
};

/// The public view element. Setters need the view open for write.
class ZaDgView : public ZaDgElement, public ZaDgViewAsPerspectiveCamera, public ZaDgViewAsOrthography {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgView);
  explicit ZaDgView(ZaDgElementImpl* record) : ZaDgElement(record) {}

  enum ZaDgDisplayMode : std::uint32_t {
    kWireFrame = 0,
    kWireMesh = 2,
    kHiddenLine = 3,
    kFilledHiddenLine = 4,
    kConstantShade = 5,
    kSmoothShade = 6,
    kPhongShade = 7,
  };

  ZaString getName() const { return m_pImpl->getStringLinkage(1); }
  void setName(const ZaString& name);
  ZaString getDescription() const { return m_pImpl->getStringLinkage(2); }
  void setDescription(const ZaString& text);
  std::uint16_t getIndex() const { return rec().getIndex(); }
  void setIndex(std::uint16_t index);
  bool isNamed() const { return getNamedFlag(); }
  /// Adds a child (a level mask).
  void add(ZaDgElement* element);
  ZaDgElementIteratorPtr createIterator() const { return m_pImpl->createIterator(true, true); }
  std::int32_t getModelEntryId() const { return rec().getModelEntryId(); }
  /// The model the view shows; null when it is not known.
  ZaDgElementId getModelId() const { return rec().getModelId(); }
  /// Binds a view of its own to a model and moves it to that model's named
  /// views (a view outside a database is bound, not listed). A view of a
  /// group throws ZaError(eNotApplicable) (the group decides), an id that is
  /// no model ZaError_NotThatKindOfClass.
  void setModelId(const ZaDgElementId& modelId);
  /// minimum (left, bottom), maximum (right, top) of the stored rectangle.
  ZaGsDCRect getViewRectangle() const;
  void setViewRectangle(const ZaGsDCRect& rect);
  ZaGePoint3d getOrigin() const { return rec().GetOrigin(); }
  ZaGeVector3d getExtents() const { return rec().GetExtents(); }
  /// The view window, fractions of its window.
  CDGViewWindow getViewWindow() const { return rec().GetViewWindow(); }
  double getActiveDepth() const { return rec().GetActiveDepth(); }
  std::uint32_t getOverridedBackgroundColor() const { return rec().data().overridedBackgroundColor; }
  void setOverridedBackgroundColor(std::uint32_t rgb);
  /// The display style table record's entry id; -1 when the view has none.
  std::int32_t getDisplayStyleEntryId() const { return rec().getDisplayStyleEntryId(); }
  ZaDgElementId getDisplayStyleId() const { return rec().getDisplayStyleId(); }
  /// Needs write access; as CDGView::setDisplayStyleId.
  void setDisplayStyleId(const ZaDgElementId& id);

  // First flags word.
  bool getFastCurveFlag() const { return rec().flag(1u << 0); }
  void setFastCurveFlag(bool on) { setBit(1u << 0, on); }
  bool getHideTextsFlag() const { return rec().flag(1u << 1); }
  void setHideTextsFlag(bool on) { setBit(1u << 1, on); }
  bool getHighQualityFontsFlag() const { return rec().flag(1u << 2); }
  void setHighQualityFontsFlag(bool on) { setBit(1u << 2, on); }
  bool getShowLineWeightsFlag() const { return rec().flag(1u << 3); }
  void setShowLineWeightsFlag(bool on) { setBit(1u << 3, on); }
  bool getShowPatternsFlag() const { return rec().flag(1u << 4); }
  void setShowPatternsFlag(bool on) { setBit(1u << 4, on); }
  bool getShowTextNodesFlag() const { return rec().flag(1u << 5); }
  void setShowTextNodesFlag(bool on) { setBit(1u << 5, on); }
  bool getShowDataFieldsFlag() const { return rec().flag(1u << 6); }
  void setShowDataFieldsFlag(bool on) { setBit(1u << 6, on); }
  bool getVisibleFlag() const { return rec().GetVisible(); }
  /// Writes the flag and its copy.
  void setVisibleFlag(bool on);
  bool getShowGridFlag() const { return rec().flag(1u << 9); }
  void setShowGridFlag(bool on) { setBit(1u << 9, on); }
  bool getShowLevelSymbologyFlag() const { return rec().flag(1u << 10); }
  void setShowLevelSymbologyFlag(bool on) { setBit(1u << 10, on); }
  bool getShowPointsFlag() const { return rec().flag(1u << 11); }
  void setShowPointsFlag(bool on) { setBit(1u << 11, on); }
  bool getShowConstructionFlag() const { return rec().flag(1u << 12); }
  void setShowConstructionFlag(bool on) { setBit(1u << 12, on); }
  bool getShowDimensionsFlag() const { return rec().flag(1u << 13); }
  void setShowDimensionsFlag(bool on) { setBit(1u << 13, on); }
  bool getFastCellsFlag() const { return rec().flag(1u << 14); }
  void setFastCellsFlag(bool on) { setBit(1u << 14, on); }
  bool getDefinedFlag() const { return rec().flag(1u << 15); }
  void setDefinedFlag(bool on) { setBit(1u << 15, on); }
  bool getShowFillsFlag() const { return rec().flag(1u << 16); }
  void setShowFillsFlag(bool on) { setBit(1u << 16, on); }
  bool getShowRasterTextFlag() const { return rec().flag(1u << 17); }
  void setShowRasterTextFlag(bool on) { setBit(1u << 17, on); }
  bool getShowAxisTriadFlag() const { return rec().flag(1u << 18); }
  void setShowAxisTriadFlag(bool on) { setBit(1u << 18, on); }
  bool getOrientationDisplayFlag() const { return rec().flag(1u << 19); }
  void setOrientationDisplayFlag(bool on) { setBit(1u << 19, on); }
  bool getViewRenderedFlag() const { return rec().flag(1u << 20); }
  void setViewRenderedFlag(bool on) { setBit(1u << 20, on); }
  bool getUseCameraFlag() const { return rec().GetCamera(); }
  /// Switches the camera.
  void setUseCameraFlag(bool on);
  ZaDgDisplayMode getDisplayMode() const { return ZaDgDisplayMode((rec().data().viewFlags >> 23) & 0x3Fu); }
  /// Stores the low 6 bits of the mode.
  void setDisplayMode(ZaDgDisplayMode mode);
  bool getShowBackgroundFlag() const { return rec().flag(1u << 29); }
  void setShowBackgroundFlag(bool on) { setBit(1u << 29, on); }
  bool getShowBoundaryFlag() const { return rec().flag(1u << 30); }
  void setShowBoundaryFlag(bool on) { setBit(1u << 30, on); }
  bool getFastBoundaryClipFlag() const { return rec().flag(1u << 31); }
  void setFastBoundaryClipFlag(bool on) { setBit(1u << 31, on); }

  // Second flags word; tags, front and back clip and the clip volume are
  // stored inverted.
  bool getUseDepthCueFlag() const { return rec().flag2(1u << 0); }
  void setUseDepthCueFlag(bool on) { setBit2(1u << 0, on); }
  bool getInhibitDynamicsFlag() const { return rec().flag2(1u << 1); }
  void setInhibitDynamicsFlag(bool on) { setBit2(1u << 1, on); }
  bool getShowShadowsFlag() const { return rec().flag2(1u << 3); }
  void setShowShadowsFlag(bool on) { setBit2(1u << 3, on); }
  bool getShowTextureMapsFlag() const { return rec().flag2(1u << 4); }
  void setShowTextureMapsFlag(bool on) { setBit2(1u << 4, on); }
  bool getShowHazeFlag() const { return rec().flag2(1u << 5); }
  void setShowHazeFlag(bool on) { setBit2(1u << 5, on); }
  bool getUseTransparencyFlag() const { return rec().flag2(1u << 6); }
  void setUseTransparencyFlag(bool on) { setBit2(1u << 6, on); }
  bool getIgnoreLineStylesFlag() const { return rec().flag2(1u << 8); }
  void setIgnoreLineStylesFlag(bool on) { setBit2(1u << 8, on); }
  bool getAcceleratedFlag() const { return rec().flag2(1u << 9); }
  void setAcceleratedFlag(bool on) { setBit2(1u << 9, on); }
  bool getPatternDynamicsFlag() const { return rec().flag2(1u << 10); }
  void setPatternDynamicsFlag(bool on) { setBit2(1u << 10, on); }
  bool getHiddenLineFlag() const { return rec().flag2(1u << 11); }
  void setHiddenLineFlag(bool on);
  bool getShowTagsFlag() const { return !rec().flag2(1u << 12); }
  void setShowTagsFlag(bool on) { setBit2(1u << 12, !on); }
  bool getDisplayEdgesFlag() const { return rec().flag2(1u << 13); }
  void setDisplayEdgesFlag(bool on) { setBit2(1u << 13, on); }
  bool getDisplayHiddenEdgesFlag() const { return rec().flag2(1u << 14); }
  void setDisplayHiddenEdgesFlag(bool on) { setBit2(1u << 14, on); }
  bool getNamedFlag() const { return rec().flag2(1u << 15); }
  void setNamedFlag(bool on) { setBit2(1u << 15, on); }
  bool getOverrideBackgroundFlag() const { return rec().flag2(1u << 17); }
  void setOverrideBackgroundFlag(bool on) { setBit2(1u << 17, on); }
  bool getShowClipFrontFlag() const { return !rec().flag2(1u << 18); }
  void setShowClipFrontFlag(bool on);
  bool getShowClipBackFlag() const { return !rec().flag2(1u << 19); }
  void setShowClipBackFlag(bool on);
  bool getShowClipVolumeFlag() const { return !rec().flag2(1u << 20); }
  void setShowClipVolumeFlag(bool on) { setBit2(1u << 20, !on); }
  bool getUseDisplaySetFlag() const { return rec().flag2(1u << 21); }
  void setUseDisplaySetFlag(bool on) { setBit2(1u << 21, on); }

  // Clip volume.
  ZaDgVolumeClipSettings getForwardVolumeClipSettings() const { return rec().clipSettings(0); }
  ZaDgVolumeClipSettings getBackVolumeClipSettings() const { return rec().clipSettings(1); }
  ZaDgVolumeClipSettings getCutVolumeClipSettings() const { return rec().clipSettings(2); }
  ZaDgVolumeClipSettings getOutsideVolumeClipSettings() const { return rec().clipSettings(3); }
  void setForwardVolumeClipSettings(const ZaDgVolumeClipSettings& s) { setClip(0, s); }
  void setBackVolumeClipSettings(const ZaDgVolumeClipSettings& s) { setClip(1, s); }
  void setCutVolumeClipSettings(const ZaDgVolumeClipSettings& s) { setClip(2, s); }
  void setOutsideVolumeClipSettings(const ZaDgVolumeClipSettings& s) { setClip(3, s); }
  bool getApplyVolumeClipFlag() const { return rec().getApplyVolumeClipFlag(); }
  void setApplyVolumeClipFlag(bool on);

  ZaDgElementId getVolumeClipElementId() const { return rec().getVolumeClipElementId(); }
  void setVolumeClipElementId(const ZaDgElementId& id) { rec().setVolumeClipElementId(id); }
  ZaDgElementId getVolumeClipMaskElementId() const { return rec().getVolumeClipMaskElementId(); }
  void setVolumeClipMaskElementId(const ZaDgElementId& id) { rec().setVolumeClipMaskElementId(id); }

  // The auxiliary coordinate system (the record's rules; changes need
  // write access).
  ZaDgElementId getAcsId() const { return rec().getAcsId(); }
  void applyAcs(const ZaDgElementId& id);
  ZaGePoint3d getAcsOrigin() const { return rec().getAcsOrigin(); }
  void setAcsOrigin(const ZaGePoint3d& origin);
  ZaGeMatrix3d getAcsRotation() const { return rec().getAcsRotation(); }
  void setAcsRotation(const ZaGeMatrix3d& rotation);
  bool getAcsViewIndependentFlag() const { return rec().getAcsViewIndependentFlag(); }
  void setAcsViewIndependentFlag(bool on);
  std::uint32_t getAcsType() const { return rec().getAcsType(); }
  void setAcsType(std::uint32_t type);

  ZaString getViewPurpose() const { return rec().getViewPurpose(); }
  void setViewPurpose(const ZaString& purpose);
  ZaString getViewDiscipline() const { return rec().getViewDiscipline(); }
  void setViewDiscipline(const ZaString& discipline);

  /// True for a null level id; the view's level mask, where the library
  /// reads one, decides the others.
  bool isLevelVisible(const ZaDgElementId& levelId) const;
  /// What the view's first level mask says of the level; false without one.
  bool getLevelIsVisible(std::uint32_t entryId) const;
  /// Through the view's first level mask, made and added when the view has
  /// none; needs write access.
  void setLevelIsVisible(std::uint32_t entryId, bool visible);

  // The camera and the orthographic box (the record's rules).
  void getCameraPosition(ZaGePoint3d& position) const override { rec().getCameraPosition(position); }
  void setCameraPosition(const ZaGePoint3d& position) override;
  void getCameraRotation(ZaGeMatrix3d& rotation) const override { rec().getCameraRotation(rotation); }
  void setCameraRotation(const ZaGeMatrix3d& rotation) override;
  double getCameraFocalLength() const override { return rec().getCameraFocalLength(); }
  void setCameraFocalLength(double length) override;
  void getCameraVisibleRectangle(ZaGeExtents2d& r) const override { rec().getCameraVisibleRectangle(r); }
  void setCameraVisibleRectangle(const ZaGeExtents2d& rectangle) override;
  double getCameraFrontClippingDistance() const override { return rec().getCameraFrontClippingDistance(); }
  void setCameraFrontClippingDistance(double distance) override;
  double getCameraBackClippingDistance() const override { return rec().getCameraBackClippingDistance(); }
  void setCameraBackClippingDistance(double distance) override;
  double getCameraLensAngle() const override { return rec().getCameraLensAngle(); }
  void setCameraLensAngle(double angle) override;
  void getOrthographyVisibleBox(ZaGeExtents3d& box) const override { rec().getOrthographyVisibleBox(box); }
  void setOrthographyVisibleBox(const ZaGeExtents3d& box) override;
  void getOrthographyRotation(ZaGeMatrix3d& rotation) const override { rec().getOrthographyRotation(rotation); }
  void setOrthographyRotation(const ZaGeMatrix3d& rotation) override;
  ZaGePoint3d getOrthographyPosition() const override { return rec().getOrthographyPosition(); }
  void setOrthographyPosition(const ZaGePoint3d& position) override;
  double getOrthographyFrontClippingDistance() const override { return rec().getOrthographyFrontClippingDistance(); }
  void setOrthographyFrontClippingDistance(double distance) override;
  double getOrthographyBackClippingDistance() const override { return rec().getOrthographyBackClippingDistance(); }
  void setOrthographyBackClippingDistance(double distance) override;

  /// A view draws as a non-graphic drawable (flag 2 added). Into viewport
  /// traits it sets its display style as the visual style and, when the
  /// database has its ambient light on, the ambient light colour.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  CDGView& rec() const { return *static_cast<CDGView*>(m_pImpl); }

 private:
  void setBit(std::uint32_t mask, bool on);
  void setBit2(std::uint32_t mask, bool on);
  void setClip(int which, const ZaDgVolumeClipSettings& s);
  /// The first child that is a level mask; null when there is none.
  ZaDgElementId firstLevelMask() const;
  /// After a setter that moves what the view shows.
  void changedView() { rec().setRecalculateAbstractViewFlag(true); }
};
using ZaDgViewPtr = ZaSmartPtr<ZaDgView>;
