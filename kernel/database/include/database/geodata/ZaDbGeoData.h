// The drawing's geographic data: which coordinate system model space stands
// in, the design and reference points that tie the two together, units,
// up and north directions and the observation mesh, with its DWG and DXF
// records. Held by the model space block's extension dictionary.
#pragma once

#include <cstdint>

#include "database/geodata/ZaDbGeoCoordinateSystem.h"
#include "database/geodata/ZaDbObservationMesh.h"
#include "database/object/ZaDbObject.h"
#include "database/database/ZaDbUnitsConversion.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"


/// A triangle over the observation points, by their indices.
struct ZaGeoMeshFace {
  std::int32_t first = 0, second = 0, third = 0;
};

class ZaDbGeoDataPE;

class ZaDbGeoDataImpl : public ZaDbObjectImpl {
 public:
  ZaDbObjectId m_blockTableRecordId;
  std::int16_t m_coordinateType = 0;
  ZaGePoint3d m_designPoint;
  ZaGePoint3d m_referencePoint;
  double m_horizontalUnitScale = 1.0;
  std::int32_t m_horizontalUnits = ZaDb::kUnitsMeters;
  double m_verticalUnitScale = 1.0;
  std::int32_t m_verticalUnits = ZaDb::kUnitsMeters;
  ZaGeVector3d m_upDirection{0.0, 0.0, 1.0};
  ZaGeVector2d m_northDirectionVector{0.0, 1.0};
  std::int32_t m_scaleEstimationMethod = 3;
  double m_scaleFactor = 1.0;
  bool m_doSeaLevelCorrection = false;
  double m_seaLevelElevation = 0.0;
  double m_coordinateProjectionRadius = 0.0;
  ZaString m_coordinateSystem;
  ZaString m_geoRSSTag;
  ZaString m_observationFrom;
  ZaString m_observationTo;
  ZaString m_observationCoverage;
  ZaArray<ZaGePoint2d> m_meshSourcePoints;
  ZaArray<ZaGePoint2d> m_meshDestinationPoints;
  ZaArray<ZaGeoMeshFace> m_meshFaces;
  std::int32_t m_maintenanceVersion = 55;
  ZaGeMatrix3d m_matrixToLLA, m_matrixFromLLA, m_matrixLocalToLLA, m_matrixLocalFromLLA;
  /// The mesh as the transforms were last derived.
  ZaDbObservationMesh m_observationMesh;
  /// Between the coordinate system and longitude and latitude ("LL84").
  ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer> m_transformerToLLA, m_transformerFromLLA;

  /// The signed clockwise angle from +Y to the north vector, in (-pi, pi].
  double northDirection() const;
  void setNorthAngle(double theta);
  void clearMesh();
  /// Derives the matrices to and from longitude, latitude and altitude
  /// from the stored fields; the status of a coordinate-system transformer
  /// that cannot be had.
  ZaResult updateTransformationMatrix();
  /// The local matrices from the grid axes of the coordinate system at the
  /// reference point; the reference point in longitude and latitude.
  ZaGePoint3d deriveLocalMatrices(const ZaDbGeoCoordinateSystem& g);
  /// The transformers between the coordinate system and "LL84".
  ZaResult makeTransformers();
  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// Reads from the object version group on (the subclass marker passed).
  ZaResult dxfInFields(ZaDbDxfFiler* filer);
  void dxfOutFields(ZaDbDxfFiler* filer) const;
};

class ZaDbGeoData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoData);
  ZaDbGeoData();

  enum TypeOfCoordinates { kCoordTypeUnknown = 0, kCoordTypeLocal = 1, kCoordTypeGrid = 2, kCoordTypeGeographic = 3 };
  enum ScaleEstimationMethod {
    kScaleEstimationMethodUnity = 1,
    kScaleEstimationUserDefined = 2,
    kScaleEstimationReferencePoint = 3,
    kScaleEstimationPrismoidal = 4
  };

  ZaDbObjectId blockTableRecordId() const;
  /// eNoDatabase for a null id, eInvalidInput for a block other than model space.
  ZaResult setBlockTableRecordId(const ZaDbObjectId& id);
  TypeOfCoordinates coordinateType() const;
  ZaResult setCoordinateType(TypeOfCoordinates type);
  ZaGePoint3d designPoint() const;
  ZaResult setDesignPoint(const ZaGePoint3d& point);
  ZaGePoint3d referencePoint() const;
  ZaResult setReferencePoint(const ZaGePoint3d& point);
  ZaDb::UnitsValue horizontalUnits() const;
  ZaResult setHorizontalUnits(ZaDb::UnitsValue units);
  double horizontalUnitScale() const;
  ZaResult setHorizontalUnitScale(double scale);
  ZaDb::UnitsValue verticalUnits() const;
  ZaResult setVerticalUnits(ZaDb::UnitsValue units);
  double verticalUnitScale() const;
  ZaResult setVerticalUnitScale(double scale);
  ZaGeVector3d upDirection() const;
  ZaResult setUpDirection(const ZaGeVector3d& direction);
  ZaGeVector2d northDirectionVector() const;
  ZaResult setNorthDirectionVector(const ZaGeVector2d& direction);
  double northDirection() const;
  ScaleEstimationMethod scaleEstimationMethod() const;
  ZaResult setScaleEstimationMethod(ScaleEstimationMethod method);
  double scaleFactor() const;
  ZaResult setScaleFactor(double factor);
  bool doSeaLevelCorrection() const;
  ZaResult setDoSeaLevelCorrection(bool value);
  double seaLevelElevation() const;
  ZaResult setSeaLevelElevation(double value);
  double coordinateProjectionRadius() const;
  ZaResult setCoordinateProjectionRadius(double value);
  ZaString coordinateSystem() const;
  ZaString geoRSSTag() const;
  ZaResult setGeoRSSTag(const ZaString& tag);
  ZaString observationFrom() const;
  ZaResult setObservationFrom(const ZaString& tag);
  ZaString observationTo() const;
  ZaResult setObservationTo(const ZaString& tag);
  ZaString observationCoverage() const;
  ZaResult setObservationCoverage(const ZaString& tag);

  int numMeshPoints() const;
  ZaResult getMeshPointMap(int index, ZaGePoint2d& source, ZaGePoint2d& destination) const;
  ZaResult getMeshPointMaps(ZaArray<ZaGePoint2d>& source, ZaArray<ZaGePoint2d>& destination) const;
  ZaResult addMeshPointMap(int index, const ZaGePoint2d& source, const ZaGePoint2d& destination);
  ZaResult setMeshPointMaps(const ZaArray<ZaGePoint2d>& source, const ZaArray<ZaGePoint2d>& destination);
  ZaResult resetMeshPointMaps();
  int numMeshFaces() const;
  ZaResult getMeshFace(int index, int& first, int& second, int& third) const;
  /// eOutOfRange for a negative index; an index past the end appends.
  ZaResult addMeshFace(int index, int first, int second, int third);

  /// eNotImplementedYet without the geographic module's extension,
  /// eInvalidInput for a string it refuses; an empty string drops the
  /// coordinate system alone.
  ZaResult setCoordinateSystem(const ZaString& coordinateSystem);
  void updateTransformationMatrix();
  /// The transformers of the last derivation; eNullPtr without a
  /// coordinate system.
  ZaResult getSimpleTransformerToLLA(ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) const;
  ZaResult getSimpleTransformerFromLLA(ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) const;
  /// Through the geographic module's extension; eNotImplementedYet without it.
  ZaResult transformToLonLatAlt(double x, double y, double z, double& longitude, double& latitude,
                                double& altitude) const;
  ZaResult transformToLonLatAlt(const ZaGePoint3d& point, ZaGePoint3d& lonLatAlt) const;
  ZaResult transformFromLonLatAlt(double longitude, double latitude, double altitude, double& x, double& y,
                                  double& z) const;
  ZaResult transformFromLonLatAlt(const ZaGePoint3d& lonLatAlt, ZaGePoint3d& point) const;

  /// Through the observation mesh as the transforms were last derived;
  /// eInvalidInput outside its triangles.
  ZaResult meshTransformToLLA(const ZaGePoint2d& point, ZaGePoint2d& lonLat) const;
  ZaResult meshTransformFromLLA(const ZaGePoint2d& lonLat, ZaGePoint2d& point) const;

  const ZaGeMatrix3d& getMatrixToLLA() const;
  const ZaGeMatrix3d& getMatrixFromLLA() const;
  const ZaGeMatrix3d& getMatrixLocalToLLA() const;
  const ZaGeMatrix3d& getMatrixLocalFromLLA() const;

  /// Stores the object in the block's extension dictionary.
  ZaResult postToDb(ZaDbObjectId& id);
  /// Takes the object out of the block's extension dictionary.
  ZaResult eraseFromDb();

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  /// The fields a new coordinate system `xml` (horizontal part `g`) sets,
  /// the changed notification last.
  ZaResult takeCoordinateSystem(const ZaString& xml, const ZaDbGeoCoordinateSystem& g, const ZaString& oldHorizontal,
                                const ZaString& oldVertical, ZaDbGeoDataPE& pe);
  ZaDbGeoDataImpl* geoImpl() const { return static_cast<ZaDbGeoDataImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// The drawing's geographic data object: eNoDatabase for a null database,
/// eKeyNotFound when model space holds none.
ZaResult zadbGetGeoDataObjId(ZaDbDatabase* db, ZaDbObjectId& id);

/// Where, turned and scaled how, the drawing `attached` goes into `host` so
/// that their geographic data agree.
ZaResult zadbGetGeoDataTransform(ZaDbDatabase* host, ZaDbDatabase* attached, ZaGePoint3d& insertion,
                                 double& rotation, double& scale);
