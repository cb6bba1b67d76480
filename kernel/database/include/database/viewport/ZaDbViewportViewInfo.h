// The view record that viewports keep: a UCS (origin, axes, orthographic
// type, elevation, base and named UCS) and a camera (target, direction,
// centre, height, lens, clip distances, twist) with render and lighting
// settings. Plain data; the owners apply their own rules.
#pragma once

#include <cstdint>

#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectImpl.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaAuditInfo;
class ZaDbObject;

/// A user coordinate system as a view record keeps it.
struct ZaUCSInfo {
  ZaGePoint3d m_ucsOrigin;
  ZaGeVector3d m_ucsXAxis{1, 0, 0};
  ZaGeVector3d m_ucsYAxis{0, 1, 0};
  /// 0 none, 1 to 6 top, bottom, front, back, left, right.
  std::int32_t m_orthoView = 0;
  double m_ucsElevation = 0.0;
  ZaDbObjectId m_baseUcsId;
  ZaDbObjectId m_namedUcsId;

  /// Checks, and repairs when `info` is null or fixes errors, unit and
  /// perpendicular axes, reporting for `owner` (either may be null). True
  /// when the axes were sound.
  bool auditAxes(ZaAuditInfo* info, const ZaDbObject* owner);

  const ZaGePoint3d& getUcsOrigin() const { return m_ucsOrigin; }
  void setUcsOrigin(const ZaGePoint3d& origin) { m_ucsOrigin = origin; }
  const ZaGeVector3d& getUcsXAxisDir() const { return m_ucsXAxis; }
  void setUcsXAxisDir(const ZaGeVector3d& axis) { m_ucsXAxis = axis; }
  const ZaGeVector3d& getUcsYAxisDir() const { return m_ucsYAxis; }
  void setUcsYAxisDir(const ZaGeVector3d& axis) { m_ucsYAxis = axis; }
  ZaDb::OrthographicView getUcsOrthoViewType() const { return ZaDb::OrthographicView(m_orthoView); }
  void setUcsOrthoViewType(ZaDb::OrthographicView view) { m_orthoView = view; }
  double getUcsElevation() const { return m_ucsElevation; }
  void setUcsElevation(double elevation) { m_ucsElevation = elevation; }
  const ZaDbObjectId& getBaseUcsId() const { return m_baseUcsId; }
  void setBaseUcsId(const ZaDbObjectId& id) { m_baseUcsId = id; }
  const ZaDbObjectId& getNamedUcsId() const { return m_namedUcsId; }
  void setNamedUcsId(const ZaDbObjectId& id) { m_namedUcsId = id; }
  /// Modifiable fields for the filers.
  ZaGePoint3d& ucsOrigin() { return m_ucsOrigin; }
  ZaGeVector3d& ucsXAxisDir() { return m_ucsXAxis; }
  ZaGeVector3d& ucsYAxisDir() { return m_ucsYAxis; }
  ZaDbObjectId& baseUcsId() { return m_baseUcsId; }
  ZaDbObjectId& namedUcsId() { return m_namedUcsId; }
};

/// Camera, render and lighting settings of a view.
struct ZaViInfo : ZaUCSInfo {
  ZaGePoint2d m_viewCenter;
  ZaGeVector3d m_viewDirection{0, 0, 1};
  ZaGePoint3d m_viewTarget;
  double m_viewHeight = 1.0;
  double m_lensLength = 50.0;
  double m_frontZ = 0.0;
  double m_backZ = 0.0;
  double m_twist = 0.0;
  std::uint8_t m_renderMode = 0;
  ZaDbObjectId m_backgroundId;
  ZaDbObjectId m_visualStyleId;
  ZaDbObjectId m_shadePlotId;
  bool m_defaultLightingOn = true;
  std::uint8_t m_defaultLightingType = 1;
  double m_brightness = 0.0;
  double m_contrast = 0.0;
  ZaCmColor m_ambientColor;
  ZaDbObjectId m_sunId;
  std::uint16_t m_gridMajor = 5;
  std::uint8_t m_viewMode = 0x10;

  /// A render mode above 6 is stored as 0.
  void setRenderModeClamped(int mode) { m_renderMode = std::uint8_t(mode < 0 || mode > 6 ? 0 : mode); }

  const ZaGePoint2d& getViewCenter() const { return m_viewCenter; }
  void setViewCenter(const ZaGePoint2d& center) { m_viewCenter = center; }
  const ZaGeVector3d& getDirFromTarget() const { return m_viewDirection; }
  void setDirFromTarget(const ZaGeVector3d& direction) { m_viewDirection = direction; }
  const ZaGePoint3d& getTarget() const { return m_viewTarget; }
  void setTarget(const ZaGePoint3d& target) { m_viewTarget = target; }
  double getViewHeight() const { return m_viewHeight; }
  void setViewHeight(double height) { m_viewHeight = height; }
  double getLensLength() const { return m_lensLength; }
  void setLensLength(double length) { m_lensLength = length; }
  double getFrontZ() const { return m_frontZ; }
  void setFrontZ(double z) { m_frontZ = z; }
  double getBackZ() const { return m_backZ; }
  void setBackZ(double z) { m_backZ = z; }
  double getTwistAngle() const { return m_twist; }
  void setTwistAngle(double angle) { m_twist = angle; }
  unsigned char getRenderMode() const { return m_renderMode; }
  void setRenderMode(unsigned char mode) { setRenderModeClamped(mode); }
  /// Modifiable fields for the filers.
  ZaGePoint2d& viewCenter() { return m_viewCenter; }
  ZaGeVector3d& dirFromTarget() { return m_viewDirection; }

  /// View mode bits: 1 perspective, 2 front clip, 4 back clip, 8 UCS
  /// follow, 16 front clip plane at the eye.
  bool isPerspective() const { return (m_viewMode & 0x1) != 0; }
  void setPerspective(bool on) { setViewModeBit(0x1, on); }
  bool isFrontClipEnabled() const { return (m_viewMode & 0x2) != 0; }
  void setFrontClipEnabled(bool on) { setViewModeBit(0x2, on); }
  bool isBackClipEnabled() const { return (m_viewMode & 0x4) != 0; }
  void setBackClipEnabled(bool on) { setViewModeBit(0x4, on); }
  bool isUcsFollowMode() const { return (m_viewMode & 0x8) != 0; }
  void setUcsFollowMode(bool on) { setViewModeBit(0x8, on); }
  bool isFrontClipAtEyeOn() const { return (m_viewMode & 0x10) != 0; }
  void setFrontClipAtEyeOn(bool on) { setViewModeBit(0x10, on); }
  /// The mode bits as files carry them: bit 16 set when the front clip
  /// plane is not at the eye.
  short getViewMode() const { return short(m_viewMode ^ 0x10); }
  /// Keeps the low 8 bits, with bit 16 turned back.
  void setViewMode(short mode) { m_viewMode = std::uint8_t((mode & 0xFF) ^ 0x10); }
  void setViewModeBit(std::uint8_t bit, bool on) {
    m_viewMode = std::uint8_t(on ? m_viewMode | bit : m_viewMode & ~bit);
  }

  /// Reports against `object`, and repairs when the audit fixes, a view
  /// height or lens length not above 0, a zero or huge view direction,
  /// view mode bits above 31, a render mode above 6 and a huge twist.
  void auditViInfo(ZaAuditInfo* info, const ZaDbObject* object);
  /// After a load, a view of `object` without visual style takes the entry
  /// of the drawing's visual style dictionary that stands for its render
  /// mode (files up to AC1018), or "2dWireframe" with the render mode
  /// cleared (later files); no entry of that name leaves it null.
  void composeForLoadRenderMode(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
};
