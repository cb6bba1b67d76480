// The geographic position marker: a circle with a cross at a place of a
// georeferenced drawing, an optional MText label joined to it by a leader
// and optionally framed, free notes, and in shaded views a small pin.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbEntity.h"
#include "entities/text/ZaDbMText.h"

class ZaDbGeoPositionMarkerImpl : public ZaDbEntityImpl {
 public:
  /// R12 files get the marker's exploded geometry.
  using ZaDbEntityImpl::decomposeForSave;
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Turns the XY plane into the plane of the marker's normal about the
  /// position.
  ZaGeMatrix3d getRotationMatrix() const;
  ZaGeVector3d markerNormal() const;

  double m_radius = 6.0;
  ZaGePoint3d m_position;
  double m_landingGap = 0.1;
  ZaString m_notes;
  ZaSmartPtr<ZaDbMText> m_mtext;  // the label, never in the database
  bool m_enableFrameText = false;
  std::int32_t m_textAlignmentType = 0;  // the label's attachment less one
};

/// A position marker. Its DXF record after the entity part:
///   100 "AcDbGeoPositionMarker" / 90 0 / 10 100,50,0 / 40 6.0 / 1 "" /
///   40 0.1 / 290 0 / 280 0 / 290 1 / 101 "Embedded Object" / MText groups
/// reads as a marker of radius 6 at (100, 50, 0) with landing gap 0.1 and a
/// label, whose groups follow in the same record.
class ZaDbGeoPositionMarker : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoPositionMarker);
  ZaDbGeoPositionMarker();

  /// Where the label attaches: the MText attachment of the same name less
  /// one.
  enum ZaTextAlignmentType : std::int32_t {
    kTopLeft = 0, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight, kBottomLeft, kBottomCenter,
    kBottomRight
  };

  double radius() const;
  /// eInvalidInput, no change, for r <= 0.
  ZaResult setRadius(double r);
  ZaGePoint3d position() const;
  /// Carries the label along.
  ZaResult setPosition(const ZaGePoint3d& p);
  double landingGap() const;
  ZaResult setLandingGap(double gap);
  ZaString notes() const;
  ZaResult setNotes(const ZaString& text);
  bool enableFrameText() const;
  ZaResult setEnableFrameText(bool on);
  std::int32_t textAlignmentType() const;
  ZaResult setTextAlignmentType(std::int32_t type);
  /// The label's contents; empty without label.
  ZaString text() const;
  /// eInvalidContext without label.
  ZaResult setText(const ZaString& text);
  ZaDbObjectId textStyle() const;
  /// A visible copy of the label, or null.
  ZaSmartPtr<ZaDbMText> mtext() const;
  /// Keeps a copy of `m`; null removes the label.
  ZaResult setMText(const ZaDbMText* m);
  bool mtextVisible() const;
  ZaResult setMTextVisible(bool on);
  ZaGeVector3d normal() const;
  /// Through the drawing's geographic data: its lookup's error,
  /// eNullObjectPointer without one, or the conversion's error.
  ZaResult latLonAlt(double& lat, double& lon, double& alt) const;
  ZaResult setLatLonAlt(double lat, double lon, double alt);
  ZaGePoint3d geoPosition() const;
  ZaResult setGeoPosition(const ZaGePoint3d& p);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbGeoPositionMarkerImpl* markerImpl() const {
    return static_cast<ZaDbGeoPositionMarkerImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  void subClose() override;
  /// Radius from GEOMARKPOSITIONSIZE, landing gap half of it;
  /// ZaError(eNoDatabase) without any database.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
};
