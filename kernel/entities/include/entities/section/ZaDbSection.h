// The section entity: a section plane standing on a vertical direction,
// made of a section line with optional jogs and extended to a plane, a
// closed boundary or a closed volume. It owns the settings object of the
// geometry it generates, reports its changes to the drawing's section
// manager and draws its outline and, in shaded views, its indicator.
//
//   0 SECTIONOBJECT ... 100 AcDbSection  90 1  91 4  1 Section Plane(1)
//   10 0 20 0 30 1  40 5  41 5  70 70  62 9  92 2  11 0 ... 11 10 ...  93 0
//
// is a plane section from (0,0,0) to (10,0,0) standing on (0,0,1).
#pragma once

#include <atomic>

#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaCmColor.h"
#include "geometry/basics/ZaGeExtents3d.h"

class ZaDbSectionSettings;

/// The entities a section geometry generation hands back.
using ZaDbEntityArray = ZaArray<ZaSmartPtr<ZaDbEntity>>;
// TODO-INTEGRATION(solid modeler): the cached cutting solid becomes the
// modeler's geometry object once the modeler module is built; until then
// the cache holds it as a plain run-time object.
using ZaModelerGeometryPtr = ZaRxObjectPtr;

/// The section's cutting solids kept for live-section generation: a
/// last-in, first-out chain of counted items.
class SolidCacheItem {
 public:
  /// A new empty item holding one reference.
  static SolidCacheItem* create() { return new SolidCacheItem; }
  void addRef() { ++m_refs; }
  /// The last release destroys the item.
  void release() {
    if (--m_refs == 0) delete this;
  }
  bool isEmpty() const { return m_geometry == nullptr; }
  /// Drops the solid and resets the box; nothing for an empty item.
  void invalidate();
  void set(ZaModelerGeometryPtr geometry, const ZaGeExtents3d& extents);
  const ZaModelerGeometryPtr& geom() const { return m_geometry; }
  const ZaGeExtents3d& extents() const { return m_extents; }

  SolidCacheItem* m_next = nullptr;  // counted

 private:
  SolidCacheItem() = default;
  ~SolidCacheItem();
  std::atomic<int> m_refs{1};
  ZaModelerGeometryPtr m_geometry;
  ZaGeExtents3d m_extents;
};

class SolidCache {
 public:
  SolidCache() = default;
  ~SolidCache() { clear(); }
  SolidCache(const SolidCache&) = delete;
  SolidCache& operator=(const SolidCache&) = delete;
  /// Detaches and hands out the first item (its reference passes to the
  /// caller), or a new empty one when the chain is empty.
  SolidCacheItem* get();
  /// Puts the item in front; the chain takes a reference of its own.
  void set(SolidCacheItem* item);
  void invalidate();
  void clear();
  bool isEmpty() const { return m_first == nullptr; }

 private:
  SolidCacheItem* m_first = nullptr;
};

class ZaDbSection;

class ZaDbSectionImpl : public ZaDbEntityImpl {
 public:
  enum Flags : std::int32_t { kLiveSection = 1, kViewingSide = 4 };

  static ZaDbSectionImpl* getImpl(const ZaDbSection* section);

  bool isPointsInvalidMode() const;
  /// The unit normal of the first segment and the vertical direction; the
  /// zero vector when the line has no such direction.
  ZaGeVector3d normal() const;
  ZaGeVector3d viewingDirection() const;
  /// Front vertices only in the plane state, all of them otherwise.
  int numVertices() const;
  ZaResult plane(ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const;
  void setState(int state);
  ZaResult setVerticalDirection(const ZaGeVector3d& direction);
  ZaResult setViewingDirection(const ZaGeVector3d& direction);
  /// Rebuilds the back vertices behind the front line.
  void createBackVertices();
  /// Whether the outline (closed outside the plane state) crosses itself.
  bool testSelfIntersections() const;
  /// eInvalidInput for a singular matrix, which changes nothing.
  ZaResult transformBy(const ZaGeMatrix3d& m);

  // Line editing (ZaDbSectionEdit.cpp); a failure changes nothing.
  ZaResult setVertices(const ZaGePoint3dArray& points);
  ZaResult addVertex(int index, const ZaGePoint3d& point);
  ZaResult setVertex(int index, const ZaGePoint3d& point);
  ZaResult removeVertex(int index);
  ZaResult createJog(const ZaGePoint3d& point);
  ZaResult setIsSlice(bool slice);
  ZaResult setThicknessDepth(double depth);
  double sectionPlaneOffset() const;
  ZaResult setSectionPlaneOffset(double offset);
  ZaResult setElevation(double z);

  /// The settings object, made in the section's database when missing;
  /// null outside a database.
  ZaDbObjectId getSettingsId();
  /// The indicator's visual style, made when missing and `create` is set.
  ZaDbObjectId getVisualStyle(bool create);

  SolidCacheItem* getLiveSectionSolidCache();
  void setLiveSectionSolidCache(SolidCacheItem* item);
  void invalidateSolidCache();
  void clearSolidCache();

  /// The DWG and DXF fields after the entity's.
  void dwgInSection(ZaDbDwgFiler* filer);
  void dwgOutSection(ZaDbDwgFiler* filer) const;
  void dxfInSection(ZaDbDxfFiler* filer);
  void dxfOutSection(ZaDbDxfFiler* filer) const;

  using ZaDbObjectImpl::composeForLoad;
  using ZaDbObjectImpl::decomposeForSave;
  /// Older files keep the slice flag and thickness depth in extended data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  std::int32_t m_state = 1;
  ZaString m_name;
  ZaGeVector3d m_verticalDir{0, 0, 0};
  ZaCmColor m_indicatorColor;
  int m_indicatorTransparency = 70;
  int m_frontCount = 0;
  ZaGePoint3dArray m_vertices;
  double m_heightAbove = 5.0;
  double m_heightBelow = 5.0;
  ZaDbObjectId m_settings;
  /// The settings of a section outside any database (a temporary live
  /// section), which no id can name; getSettings hands them out.
  ZaSmartPtr<ZaRxObject> m_detachedSettings;
  bool m_live = false;
  bool m_viewingSide = true;
  SolidCache m_cache;
  ZaDbObjectId m_visualStyle;
  bool m_slice = false;
  double m_thicknessDepth = 0.0;

  ZaDbSectionImpl();

 private:
  std::int32_t flagsWord() const { return (m_live ? kLiveSection : 0) | (m_viewingSide ? kViewingSide : 0); }
  void setFlagsWord(std::int32_t flags);
  /// Builds the back vertices after a read when the state wants them.
  void completeAfterRead();
  bool appendJogEnd(ZaGePoint3d& last, const ZaGeVector3d& u, const ZaGeVector3d& v, double& a);
  /// The normal of the first segment whatever the state.
  ZaGeVector3d lineNormal() const;
  /// The point `addVertex` inserts for `point` at the end of a plane line;
  /// eInvalidInput when it would double the line back.
  ZaResult planeInsertPoint(const ZaGePoint3d& point, ZaGePoint3d& q) const;
  /// Whether closing the outline through `point` crosses it.
  bool closingCrosses(const ZaGePoint3d& point) const;
  ZaResult jogCopy(const ZaGePoint3d& point, ZaGePoint3dArray& copy) const;
  void makeSlice();
  void unmakeSlice();
};

class ZaDbSection : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSection);
  enum State : std::int32_t { kPlane = 1, kBoundary = 2, kVolume = 4 };
  enum Height : std::int32_t { kHeightAbove = 1, kHeightBelow = 2 };

  ZaDbSection();
  /// A section through the vertices as given, standing on `verticalDir`.
  static ZaSmartPtr<ZaDbSection> createObject(const ZaGePoint3dArray& vertices, const ZaGeVector3d& verticalDir);
  static ZaSmartPtr<ZaDbSection> createObject(const ZaGePoint3dArray& vertices, const ZaGeVector3d& verticalDir,
                                              const ZaGeVector3d& viewingDir);
  using ZaDbEntity::createObject;

  State state() const;
  /// Clears the slice flag; leaving the plane state builds back vertices.
  void setState(State state);
  ZaString getName() const;
  void getName(ZaString& name) const;
  void setName(const ZaString& name);

  ZaGeVector3d viewingDirection() const;
  /// eDegenerateGeometry when the line has no normal, eInvalidInput for a
  /// direction in the section plane.
  ZaResult setViewingDirection(const ZaGeVector3d& direction);
  ZaGeVector3d verticalDirection() const;
  /// eInvalidInput for a zero direction or one along the first segment.
  ZaResult setVerticalDirection(const ZaGeVector3d& direction);
  ZaGeVector3d normal() const;
  /// eInvalidInput with fewer than 2 vertices, eDegenerateGeometry when the
  /// first segment has no length.
  ZaResult plane(ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const;

  int indicatorTransparency() const;
  /// Also sets the face opacity of the indicator's visual style.
  void setIndicatorTransparency(int transparency);
  ZaCmColor indicatorFillColor() const;
  void setIndicatorFillColor(const ZaCmColor& color);

  int numVertices() const;
  /// eInvalidInput for an index outside 0 .. numVertices - 1.
  ZaResult getVertex(int index, ZaGePoint3d& point) const;
  void getVertices(ZaGePoint3dArray& vertices) const;
  bool hasJogs() const;

  /// Throws ZaError(eInvalidInput) for a kind other than the two heights.
  double height(Height kind) const;
  /// eInvalidInput unless the value is above 1e-10 and the kind is known.
  ZaResult setHeight(Height kind, double value);
  double topPlane() const;
  ZaResult setTopPlane(double value);
  double bottomPlane() const;
  ZaResult setBottomPlane(double value);
  double elevation() const;

  /// The settings object, made on first demand in the section's database.
  ZaDbObjectId getSettings() const;
  /// Null when the settings cannot be opened; a section outside any
  /// database answers the settings it holds itself, if any.
  ZaSmartPtr<ZaDbSectionSettings> getSettings(ZaDb::OpenMode mode) const;
  bool isLiveSectionEnabled() const;
  /// A change of the flag drops the cached cutting solids.
  void enableLiveSection(bool enable);
  bool isSlice() const;
  /// 0.0 for a section that is not a slice.
  double thicknessDepth() const;

  /// eInvalidInput with at most one point (fewer than four outside the
  /// plane state), for coinciding points and a line that doubles back;
  /// points along a straight run are merged.
  ZaResult setVertices(const ZaGePoint3dArray& points);
  /// eInvalidInput for a point held already, one that doubles the line
  /// back or one whose closing edges cross the outline.
  ZaResult addVertex(int index, const ZaGePoint3d& point);
  /// Vertex 0 moves the whole section; another vertex moves the rest of the
  /// line with it, or merges with a vertex it lands on.
  ZaResult setVertex(int index, const ZaGePoint3d& point);
  /// eInvalidInput for vertex 0 and back vertices.
  ZaResult removeVertex(int index);
  /// Adds a step to the line at `point`, which must lie on it;
  /// eNotApplicable for a slice, eInvalidInput when the step would cross
  /// the line.
  ZaResult createJog(const ZaGePoint3d& point);
  /// A slice is a thin boundary box behind a two-vertex line.
  ZaResult setIsSlice(bool slice);
  /// eNotApplicable unless a slice and a depth other than zero.
  ZaResult setThicknessDepth(double depth);
  /// The distance of the section plane from the origin, against its normal.
  double sectionPlaneOffset() const;
  /// Moves the section along its normal to the offset.
  ZaResult setSectionPlaneOffset(double offset);
  /// eInvalidInput without vertices.
  ZaResult setElevation(double z);

  /// Cutting solids with section geometry needs the solid modeler, which
  /// this system has not got: both answer eNotImplementedYet and leave the
  /// lists untouched.
  ZaResult generateSectionGeometry(ZaDbEntity* entity, ZaDbEntityArray& intBoundaryEnts,
                                   ZaDbEntityArray& intFillEnts, ZaDbEntityArray& backgroundEnts,
                                   ZaDbEntityArray& foregroundEnts, ZaDbEntityArray& curveTangencyEnts) const;
  ZaResult generateSectionGeometry(ZaDbEntity* entity, ZaDbEntityArray& intBoundaryEnts,
                                   ZaDbEntityArray& intFillEnts, ZaDbEntityArray& backgroundEnts,
                                   ZaDbEntityArray& foregroundEnts, ZaDbEntityArray& curveTangencyEnts,
                                   bool isLiveSection) const;

  void subClose() override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSectionImpl* sectionImpl() const { return static_cast<ZaDbSectionImpl*>(entityImpl()); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
};

/// The unit vector of `v`; the zero vector for a length of 1e-10 or less.
ZaGeVector3d zadbSectionUnitOrZero(const ZaGeVector3d& v);

/// The live-section cache of `section`, for the section geometry
/// generation.
SolidCacheItem* getLiveSectionSolidCache(const ZaDbSection* section);
void setLiveSectionSolidCache(const ZaDbSection* section, SolidCacheItem* item);
