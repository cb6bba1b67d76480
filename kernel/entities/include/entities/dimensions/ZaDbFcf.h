// The feature control frame (geometric tolerance): a tolerance text with
// its format codes at a location, in a plane and direction, with the
// dimension style that sets its text and frame.
#pragma once

#include <memory>

#include "database/entity/ZaDbEntity.h"

struct ZaDbFcfCache;
class ZaAnsiString;
class ZaDbFcf;

class ZaDbFcfImpl : public ZaDbEntityImpl {
 public:
  /// Forgets every laid-out frame.
  void clearCache();
  /// The frame text in the drawing's code page, as files before R2007 keep
  /// it: converted for the effective DIMTXSTY, else the style's own.
  static ZaAnsiString getAnsiText(const ZaDbFcf* fcf);
  /// The laid-out frame, kept while the text, location and the style
  /// values it was laid out with stay the same (see ZaDbFcfDraw.cpp).
  std::shared_ptr<ZaDbFcfCache> m_cache;
  ZaDbObjectId m_dimStyle;
  ZaString m_pendingStyleName;
  ZaGePoint3d m_location;
  ZaString m_text;
  ZaGeVector3d m_direction = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  /// A height only R14 and older DWG files carry, kept for their round trip.
  double m_legacyHeight = 0.0;
};

class ZaDbFcf : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFcf);
  ZaDbFcf();

  void setText(const ZaString& text);
  ZaString text() const;
  void setLocation(const ZaGePoint3d& location);
  ZaGePoint3d location() const;
  /// Stores the normal and the direction (made perpendicular to it).
  void setOrientation(const ZaGeVector3d& normal, const ZaGeVector3d& direction);
  ZaGeVector3d normal() const;
  ZaGeVector3d direction() const;
  /// The style; a name read before the style existed is looked up first.
  ZaDbObjectId dimensionStyle() const;
  void setDimensionStyle(const ZaDbObjectId& id);

  /// eCannotScaleNonUniformly for a transform that is not a uniform scale
  /// (the entity is left unchanged).
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// The frame's boxes and text (see `ZaDbFcfLayout.h`); an empty text
  /// draws nothing.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// An annotative frame per viewport: at the location and direction of
  /// the viewport's annotation scale, sized by that scale (1 / its scale
  /// in place of DIMSCALE).
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// The four corners of the frame's bounding rectangle; eInvalidIndex for
  /// a text that lays out no row.
  ZaResult getBoundingPoints(ZaGePoint3dArray& points) const;
  /// The outline of the rows, right edges of equal width merged.
  ZaResult getBoundingPline(ZaGePoint3dArray& points) const;
  /// The box of the bounding points; eInvalidIndex without a row.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  ZaDbFcfImpl* fcfImpl() const { return static_cast<ZaDbFcfImpl*>(entityImpl()); }
};
