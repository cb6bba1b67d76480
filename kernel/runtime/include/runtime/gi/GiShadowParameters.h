// The shadow settings that lights and the sun carry: whether the light
// casts shadows, how they are made (ray traced, mapped or area sampled),
// the map size and softness, and the shape of an extended light.
#pragma once

#include <cmath>
#include <cstdint>

// Holds one light's shadow settings as a plain value with no pointers, so a copy is independent of
// its source. Each setter stores its argument without checking it against a range or the other
// fields, and each getter returns what was stored. Switching the shadow type or the shape
// therefore leaves the remaining settings in place.
class ZaGiShadowParameters {
 public:
  enum ShadowType : std::int32_t { kShadowsRayTraced = 0, kShadowMaps = 1, kAreaSampled = 2 };
  enum ExtendedLightShape : std::int32_t { kLinear = 0, kRectangle = 1, kDisk = 2, kCylinder = 3, kSphere = 4 };

  void setShadowsOn(bool on) { m_castsShadows = on; }
  bool shadowsOn() const { return m_castsShadows; }
  void setShadowType(ShadowType type) { m_type = type; }
  ShadowType shadowType() const { return m_type; }
  void setShadowMapSize(std::uint16_t size) { m_mapSize = size; }
  std::uint16_t shadowMapSize() const { return m_mapSize; }
  // The parameter is one byte wide, so a larger integer wraps before it is stored: 256 arrives as
  // 0.
  void setShadowMapSoftness(std::uint8_t softness) { m_softness = softness; }
  std::uint8_t shadowMapSoftness() const { return m_softness; }
  void setShadowSamples(std::uint16_t samples) { m_samples = samples; }
  std::uint16_t shadowSamples() const { return m_samples; }
  void setShapeVisibility(bool visible) { m_visible = visible; }
  bool shapeVisibility() const { return m_visible; }
  void setExtendedLightShape(ExtendedLightShape shape) { m_shape = shape; }
  ExtendedLightShape extendedLightShape() const { return m_shape; }
  void setExtendedLightLength(double length) { m_length = length; }
  double extendedLightLength() const { return m_length; }
  void setExtendedLightWidth(double width) { m_width = width; }
  double extendedLightWidth() const { return m_width; }
  void setExtendedLightRadius(double radius) { m_radius = radius; }
  double extendedLightRadius() const { return m_radius; }

  /// Flags, kinds and counts exactly; the shape sizes within 1e-10.
  bool operator==(const ZaGiShadowParameters& other) const {
    // Every field counts, even with shadows off on both sides. The tolerance makes equality
    // non-transitive: lengths 0, 0.8e-10 and 1.6e-10 match pairwise in sequence, but the first and
    // last differ. A NaN size makes an object unequal even to itself.
    return m_castsShadows == other.m_castsShadows && m_type == other.m_type && m_mapSize == other.m_mapSize &&
           m_softness == other.m_softness && m_samples == other.m_samples && m_visible == other.m_visible &&
           m_shape == other.m_shape && std::fabs(m_length - other.m_length) <= 1e-10 &&
           std::fabs(m_width - other.m_width) <= 1e-10 && std::fabs(m_radius - other.m_radius) <= 1e-10;
  }
  bool operator!=(const ZaGiShadowParameters& other) const { return !(*this == other); }

 private:
  bool m_castsShadows = true;
  std::uint8_t m_softness = 1;
  bool m_visible = false;
  ShadowType m_type = kShadowsRayTraced;
  std::uint16_t m_mapSize = 256;
  std::uint16_t m_samples = 16;
  ExtendedLightShape m_shape = kSphere;
  // The three sizes start at zero, so the default sphere has no extent until a radius is set.
  double m_length = 0.0;
  double m_width = 0.0;
  double m_radius = 0.0;
};
