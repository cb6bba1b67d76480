// The view record that viewports keep: a UCS (origin, axes, orthographic
// type, elevation, base and named UCS) and a camera (target, direction,
// centre, height, lens, clip distances, twist) with render and lighting
// settings. Plain data; the owners apply their own rules.
#pragma once

#include <cstdint>

#include "ZaCmColor.h"
#include "ZaDbObjectId.h"
#include "ZaGePoint2d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"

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
};
