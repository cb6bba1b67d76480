// The interfaces through which the drawing reads geographic coordinate-
// system definitions and converts points between systems: categories,
// horizontal, vertical and compound systems and transformers. The
// geographic module implements them and attaches the factories as
// extensions of each interface class; without it every factory answers
// eNullPtr and leaves its outputs as they were.
#pragma once

#include "database/sysvars/ZaDbHeaderTypes.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

// Both system classes are declared ahead because the category's accessors name them in
// smart-pointer parameters before either is defined.
class ZaDbGeoCoordinateSystem;
class ZaDbGeoVerticalCoordinateSystem;

// Filled as a whole by getDatum of both the horizontal and the vertical system; getDatumId hands
// out an id alone.
struct ZaDbGeoDatum {
  ZaString id;
  ZaString description;
};

struct ZaDbGeoEllipsoid {
  ZaString id;
  ZaString description;
  // Polar radius b and eccentricity e fix the shape between them, so the equatorial radius has to
  // be derived as b / sqrt(1 - e * e). For example, b = 6356752.314 and e = 0.0818192 give about
  // 6378137. An eccentricity of 0 is a sphere, and the default radius of 0 describes no usable
  // figure until it is filled.
  double polarRadius = 0.0;
  double eccentricity = 0.0;
};

struct ZaDbGeoProjectionParameter {
  ZaString name;
  // A bare number: the record carries no unit, so a reader has to know from the name how to take
  // it.
  double value = 0.0;
};

/// A named group of coordinate-system ids.
class ZaDbGeoCoordinateSystemCategory : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystemCategory);
  // As with the other accessors here, the value comes back through the reference and the return
  // value is only the status, so check the status before using the output.
  virtual ZaResult getId(ZaString& id) const = 0;
  virtual ZaResult getNumOfCoordinateSystem(int& count) const = 0;
  // Works with getNumOfCoordinateSystem, which gives the bound for `index`. getCoordinateSystemIds
  // hands out strings instead of system objects, for callers that only need the names.
  virtual ZaResult getCoordinateSystemAt(int index, ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) const = 0;
  virtual ZaResult getCoordinateSystemIds(ZaArray<ZaString>& ids) const = 0;
  virtual ZaResult getNumOfVerticalCoordinateSystem(int& count) const = 0;
  // Vertical systems have their own count and index, so an index into the horizontal list means
  // nothing here.
  virtual ZaResult getVerticalCoordinateSystemAt(int index, ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>& vcs) const = 0;
  virtual ZaResult getVerticalCoordinateSystemIds(ZaArray<ZaString>& ids) const = 0;

  static ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystemCategory>>& categories);
};

/// A horizontal coordinate system: geographic, projected or arbitrary.
class ZaDbGeoCoordinateSystem : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystem);
  // These numbers differ from ZaDbGeoData::TypeOfCoordinates, where 2 is grid and 3 is geographic;
  // here 2 is geographic and 3 is projected. Map between the two by name, since a cast would turn
  // a projected system into a geographic one.
  enum Type { kTypeUnknown = 0, kTypeArbitrary = 1, kTypeGeographic = 2, kTypeProjected = 3 };
  /// Projection codes of the projection table; the telling ones named.
  enum ProjectionCode {
    // The values are sparse, so a code without an enumerator can turn up and a switch needs a
    // default branch. The largest value, 1287, takes 11 bits, which lets the enum hold 0 to 2047;
    // a number beyond that must not be cast to it.
    kProjectionCodeUnknown = 0,
    kProjectionCodeLL = 1,
    kProjectionCodeTM = 3,
    kProjectionCodeAE = 4,
    kProjectionCodeMrcat = 6,
    kProjectionCodeLM = 37,
    kProjectionCodeUtm = 44,
    kProjectionCodeNerth = 55,
    kProjectionCodeNerthSrt = 64,
    kProjectionCodeMrcatPv = 69,
    kProjectionCodeLMMich = 70,
    kProjectionCodeRskewo = 1287,
  };
  enum Unit {
    // The values form two runs, 1 to 53 and 1001 to 1011, the second holding the angular units
    // such as degree (1001) and radian (1007). A table indexed directly by value would have a gap
    // from 54 to 1000. Close names are still separate values, as with kUnitDekameter (20) and
    // kUnitDecameter (48), so an equality test tells them apart.
    kUnitUnknown = 0,
    kUnitMeter = 1, kUnitFoot = 2, kUnitInch = 3, kUnitIFoot = 4, kUnitClarkeFoot = 5, kUnitIInch = 6,
    kUnitCentimeter = 7, kUnitKilometer = 8, kUnitYard = 9, kUnitSearsYard = 10, kUnitMile = 11, kUnitIYard = 12,
    kUnitIMile = 13, kUnitKnot = 14, kUnitNautM = 15, kUnitLat66 = 16, kUnitLat83 = 17, kUnitDecimeter = 18,
    kUnitMillimeter = 19, kUnitDekameter = 20, kUnitHectometer = 21, kUnitGermanMeter = 22, kUnitCaGrid = 23,
    kUnitClarkeChain = 24, kUnitGunterChain = 25, kUnitBenoitChain = 26, kUnitSearsChain = 27, kUnitClarkeLink = 28,
    kUnitGunterLink = 29, kUnitBenoitLink = 30, kUnitSearsLink = 31, kUnitRod = 32, kUnitPerch = 33, kUnitPole = 34,
    kUnitFurlong = 35, kUnitRood = 36, kUnitCapeFoot = 37, kUnitBrealey = 38, kUnitSearsFoot = 39,
    kUnitGoldCoastFoot = 40, kUnitMicroInch = 41, kUnitIndianYard = 42, kUnitIndianFoot = 43, kUnitIndianFt37 = 44,
    kUnitIndianFt62 = 45, kUnitIndianFt75 = 46, kUnitIndianYd37 = 47, kUnitDecameter = 48, kUnitIntnlChain = 49,
    kUnitIntnlLink = 50, kUnitBrFootTrunc = 51, kUnitBrChainTrunc = 52, kUnitBrLinkTrunc = 53, kUnitDegree = 1001,
    kUnitGrad = 1002, kUnitGrade = 1003, kUnitMapInfo = 1004, kUnitMil = 1005, kUnitMinute = 1006,
    kUnitRadian = 1007, kUnitSecond = 1008, kUnitDecisec = 1009, kUnitCentisec = 1010, kUnitMillisec = 1011,
  };
  // Unlike the other enums of this class it has no unknown member and starts at 1, so a zeroed
  // variable holds no named status.
  enum StatusType { kStatusLegacy = 1, kStatusProtected = 2, kStatusUnprotected = 3 };

  virtual ZaResult getId(ZaString& id) const = 0;
  // The number in the EPSG registry, such as 4326 for geographic WGS 84; it is separate from the
  // string id that getId returns.
  virtual ZaResult getEpsgCode(int& code) const = 0;
  virtual ZaResult getType(Type& type) const = 0;
  virtual ZaResult getDescription(ZaString& text) const = 0;
  virtual ZaResult getSource(ZaString& text) const = 0;
  // The three getUnit overloads are chosen by the type of the variable passed: the drawing's unit
  // enum, this class's Unit or a name. The variable must have exactly that type, as an int does
  // not bind to either enum reference. A derived class that overrides just one of them hides the
  // other two from calls made through its own type.
  virtual ZaResult getUnit(ZaDb::UnitsValue& units) const = 0;
  virtual ZaResult getUnit(Unit& unit) const = 0;
  virtual ZaResult getUnit(ZaString& name) const = 0;
  virtual ZaResult getUnitScale(double& scale) const = 0;
  virtual ZaResult getProjectionCode(ProjectionCode& code) const = 0;
  virtual ZaResult getProjectionParameters(ZaArray<ZaDbGeoProjectionParameter>& parameters,
                                           bool includeSpecialParameters) const = 0;
  virtual ZaResult getDatum(ZaDbGeoDatum& datum) const = 0;
  virtual ZaResult getDatumId(ZaString& id) const = 0;
  virtual ZaResult getEllipsoid(ZaDbGeoEllipsoid& ellipsoid) const = 0;
  virtual ZaResult getOffset(ZaGeVector2d& offset) const = 0;
  // This box is in the system's own coordinates and the geodetic one in longitude and latitude, so
  // the two cannot be compared or merged without a transformation.
  virtual ZaResult getCartesianExtents(ZaGeExtents2d& extents) const = 0;
  virtual ZaResult getGeodeticExtents(ZaGeExtents2d& extents) const = 0;
  virtual ZaResult getXmlRepresentation(ZaString& xml) const = 0;
  virtual ZaResult getWktRepresentation(ZaString& wkt) const = 0;
  virtual ZaResult getStatus(StatusType& status) const = 0;

  /// From an id, an XML definition or a well-known-text definition.
  static ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs);
  /// The projected systems whose geodetic extents hold the point, nearest first.
  static ZaResult createAll(const ZaGePoint3d& geoPoint, ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list);
  /// The systems of the category, or of every dictionary for null.
  static ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list,
                            const ZaDbGeoCoordinateSystemCategory* category = nullptr);
};

/// A height system.
class ZaDbGeoVerticalCoordinateSystem : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoVerticalCoordinateSystem);
  // The two known kinds measure from different surfaces: ellipsoidal height is the geoid-based
  // height plus the geoid's own height over the ellipsoid. With a geoid 30 below the ellipsoid, a
  // geoid-based height of 100 is an ellipsoidal height of 70.
  enum Type { kTypeUnknown = 0, kTypeEllipsoidal = 1, kTypeGeoidModelDerived = 2 };
  // The direction sets the sign of a height: on the same datum and unit, 10 on a downward axis is
  // -10 on an upward one.
  enum AxisDirection { kAxisDirectionUnknown = 0, kAxisDirectionUp = 1, kAxisDirectionDown = 2 };

  virtual ZaResult getId(ZaString& id) const = 0;
  virtual ZaResult getEpsgCode(int& code) const = 0;
  virtual ZaResult getType(Type& type) const = 0;
  virtual ZaResult getDescription(ZaString& text) const = 0;
  virtual ZaResult getAxisDirection(AxisDirection& direction) const = 0;
  virtual ZaResult getUnit(ZaDb::UnitsValue& units) const = 0;
  // Unit and, further down, StatusType are borrowed from the horizontal class, which therefore has
  // to be fully defined above; the forward declaration would not be enough.
  virtual ZaResult getUnit(ZaDbGeoCoordinateSystem::Unit& unit) const = 0;
  virtual ZaResult getUnitScale(double& scale) const = 0;
  virtual ZaResult getDatum(ZaDbGeoDatum& datum) const = 0;
  virtual ZaResult getDatumId(ZaString& id) const = 0;
  virtual ZaResult getGeodeticExtents(ZaGeExtents2d& extents) const = 0;
  virtual ZaResult getXmlRepresentation(ZaString& xml) const = 0;
  virtual ZaResult getStatus(ZaDbGeoCoordinateSystem::StatusType& status) const = 0;

  static ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>& vcs);
  static ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>>& list,
                            const ZaDbGeoCoordinateSystemCategory* category = nullptr);
};

/// A horizontal system with a vertical one.
class ZaDbGeoCompoundCoordinateSystem : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCompoundCoordinateSystem);
  // Returns the horizontal part whatever its kind. The return type also covers projected systems,
  // so ask getType before treating its coordinates as longitude and latitude.
  virtual ZaResult getGeodeticCoordinateSystem(ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) const = 0;
  virtual ZaResult getVerticalCoordinateSystem(ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>& vcs) const = 0;
  virtual ZaResult getXmlRepresentation(ZaString& xml) const = 0;
  virtual ZaResult getWktRepresentation(ZaString& wkt) const = 0;

  /// From an XML definition or "horizontal id+vertical id".
  static ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem>& ccs);
  // Answers with a status alone and builds no object, so a pair of ids can be tested before the
  // joined string goes to create.
  static ZaResult verify(const ZaString& horizontalId, const ZaString& verticalId);
};

/// Converts points from a source system to a target system.
class ZaDbGeoCoordinateSystemTransformer : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystemTransformer);
  // A transformer runs one way, from this id to the target id. The way back takes a second one
  // created with the ids swapped, which is why ZaDbGeoDataImpl keeps both m_transformerToLLA and
  // m_transformerFromLLA.
  virtual ZaResult getSourceCoordinateSystemId(ZaString& id) const = 0;
  virtual ZaResult getTargetCoordinateSystemId(ZaString& id) const = 0;
  virtual ZaResult transformPoint(const ZaGePoint3d& in, ZaGePoint3d& out) const = 0;
  virtual ZaResult transformPoints(const ZaArray<ZaGePoint3d>& in, ZaArray<ZaGePoint3d>& out) const = 0;

  // Shares its name with the two-argument member and is told apart by its parameters alone. It
  // names both systems on each call and hands back no transformer; for repeated work on one pair,
  // create gives an object that can be kept.
  static ZaResult transformPoint(const ZaString& sourceId, const ZaString& targetId, const ZaGePoint3d& in,
                                 ZaGePoint3d& out);
  static ZaResult transformPoints(const ZaString& sourceId, const ZaString& targetId, const ZaArray<ZaGePoint3d>& in,
                                  ZaArray<ZaGePoint3d>& out);
  static ZaResult create(const ZaString& sourceId, const ZaString& targetId,
                         ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer);
};

// The factories, as the geographic module attaches them to the interface
// classes.

class ZaDbGeoCoordinateSystemCategoryPE : public ZaRxObject {
 public:
  // The factory is a class of its own, not a method of the interface, so it can be reached through
  // the class before any category object exists.
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystemCategoryPE);
  virtual ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystemCategory>>& categories) const = 0;
};

class ZaDbGeoCoordinateSystemPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystemPE);
  virtual ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) const = 0;
  virtual ZaResult createAll(const ZaGePoint3d& geoPoint, ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list) const = 0;
  // No default for `category` here, unlike the static createAll that callers use; an
  // implementation has to handle null itself, as the request for every dictionary.
  virtual ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list,
                             const ZaDbGeoCoordinateSystemCategory* category) const = 0;
};

class ZaDbGeoVerticalCoordinateSystemPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoVerticalCoordinateSystemPE);
  virtual ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>& vcs) const = 0;
  // There is no overload taking a point, so vertical systems can be listed by category but not
  // searched by location.
  virtual ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>>& list,
                             const ZaDbGeoCoordinateSystemCategory* category) const = 0;
};

class ZaDbGeoCompoundCoordinateSystemPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCompoundCoordinateSystemPE);
  // Compound systems have no createAll: they are made one at a time from a definition or a pair of
  // ids.
  virtual ZaResult create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem>& ccs) const = 0;
  virtual ZaResult verify(const ZaString& horizontalId, const ZaString& verticalId) const = 0;
};

class ZaDbGeoCoordinateSystemTransformerPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoCoordinateSystemTransformerPE);
  // The one-call conversions are pure virtual next to create, so an implementation must supply all
  // three methods before it can be instantiated.
  virtual ZaResult transformPoint(const ZaString& sourceId, const ZaString& targetId, const ZaGePoint3d& in,
                                  ZaGePoint3d& out) const = 0;
  virtual ZaResult transformPoints(const ZaString& sourceId, const ZaString& targetId, const ZaArray<ZaGePoint3d>& in,
                                   ZaArray<ZaGePoint3d>& out) const = 0;
  virtual ZaResult create(const ZaString& sourceId, const ZaString& targetId,
                          ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) const = 0;
};
