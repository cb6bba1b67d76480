// The section geometry manager: the service through which the graphics
// system draws entities cut by a live section. It finds and creates live
// sections, cuts one drawable by a section into four groups of drawables,
// keeps those cuts in a per-update map and tells on which side of a
// planar section a box lies. The drawing database's context hands out the
// implementation, which lives with the section entity.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/base/ZaArray.h"

class ZaGiSectionGeometryMap;

/// The run-time class name of the implementation, which the drawing
/// database's context creates.
inline constexpr const wchar_t* kZaGiSectionGeometryManagerImplName = L"ZaGiSectionGeometryManagerImpl";

/// One drawable cut by one section. Background is drawn first, then the
/// foreground with the two transparencies (percent), then the
/// intersection boundary and fill.
struct ZaGiSectionGeometry {
  ZaArray<ZaSmartPtr<ZaGiDrawable>> m_intersectionBoundary;
  ZaArray<ZaSmartPtr<ZaGiDrawable>> m_intersectionFill;
  ZaArray<ZaSmartPtr<ZaGiDrawable>> m_background;
  ZaArray<ZaSmartPtr<ZaGiDrawable>> m_foreground;
  std::int32_t m_faceTransparency = 50;
  std::int32_t m_edgeTransparency = 50;
};

/// The manager's interface; every answer for a missing piece is null,
/// false or, for the classification, −2.
class ZaGiSectionGeometryManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSectionGeometryManager);
  /// The live section of the block `owner` (null when there is none);
  /// `settings` receives its settings object's stub.
  virtual ZaDbStub* getLiveSection(ZaDbStub* owner, ZaDbStub*& settings) const = 0;
  /// A new live section outside any database, through `points` with the
  /// vertical direction; given heights make it a volume. `unused` is not
  /// read.
  virtual ZaSmartPtr<ZaGiDrawable> createLiveSection(ZaRxObject* database, ZaDbStub* unused,
                                                     const ZaGePoint3dArray& points,
                                                     const ZaGeVector3d& verticalDir, const double* topHeight,
                                                     const double* bottomHeight) const = 0;
  virtual bool isLiveSection(const ZaGiDrawable* drawable) const = 0;
  /// Cuts `entity` (drawn under `entityToWorld`) by `section` into `out`;
  /// false, `out` untouched, when the cut fails. `flags` is not written.
  virtual bool generateSectionGeometry(const ZaGiDrawable* section, const ZaGiDrawable* entity,
                                       const ZaGeMatrix3d& entityToWorld, ZaGiSectionGeometry& out,
                                       bool* flags) const = 0;
  virtual ZaSmartPtr<ZaGiSectionGeometryMap> createSectionGeometryMap() = 0;
  /// −2 for no planar section; −1 when the box lies strictly on the
  /// positive side of every segment plane, 1 strictly on the negative
  /// side, 0 otherwise.
  virtual int classifyExtentsRelativelySection(const ZaGiDrawable* section, const ZaGeExtents3d& extents) const = 0;
};

/// The cuts of one update, by section and entity; `clear` drops them all.
class ZaGiSectionGeometryMap : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSectionGeometryMap);
  /// The cut of the entity at `path` by `section`, made on the first
  /// request; null when it failed (not retried until `clear`) or the path
  /// names no persistent drawable.
  virtual const ZaGiSectionGeometry* getAt(const ZaGiDrawable* section, const ZaGiPathNode& path,
                                           const ZaGiDrawable* entity, const ZaGeMatrix3d& entityToWorld) = 0;
  virtual void clear() = 0;
};
