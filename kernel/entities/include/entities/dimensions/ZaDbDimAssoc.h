// Dimension associativity: the object a dimension keeps in its extension
// dictionary naming the geometry its defining points lie on, through one
// object-snap point reference per point.
#pragma once

#include <cstdint>

#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/entity/ZaDbUtils.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbIdMapping;
class ZaDbViewport;
class ZaDbDimension;
class ZaGeMatrix3d;

/// A subentity path that also keeps the handles of its objects inside an
/// externally referenced drawing and the text of a type-5 subentity.
class ZaDbXrefFullSubentPath : public ZaDbFullSubentPath {
 public:
  ZaArray<ZaDbHandle>& xrefObjHandles() { return m_xrefHandles; }
  const ZaArray<ZaDbHandle>& xrefObjHandles() const { return m_xrefHandles; }
  ZaString& subentText() { return m_subentText; }
  const ZaString& subentText() const { return m_subentText; }

  /// Count, ids, subentity type and index, handles; only the count for a
  /// path without ids.
  void dwgOut(ZaDbDwgFiler* filer) const;
  /// Appends what it reads; a path of 0 ids keeps its subentity and handles.
  void dwgIn(ZaDbDwgFiler* filer);
  /// Groups 331, 73, 91 and 301 raised by `offset`; nothing without ids.
  void dxfOut(ZaDbDxfFiler* filer, int offset) const;
  /// Sets the subentity type, emptying the text unless the type is 5.
  void setSubentType(std::int32_t type);

 private:
  ZaArray<ZaDbHandle> m_xrefHandles;
  ZaString m_subentText;
};

/// A point of a drawing named by the way it was picked.
class ZaDbPointRef : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPointRef);

  virtual ZaResult evalPoint(ZaGePoint3d& point) = 0;
  virtual ZaResult getEntities(ZaDbFullSubentPathArray& paths, bool includeLast) const = 0;
  virtual bool isGeomErased() const = 0;
  virtual bool isXrefObj(ZaArray<ZaDbObjectId>& ids1, ZaArray<ZaDbObjectId>& ids2, bool mainOnly) const = 0;
  virtual ZaResult updateXrefSubentPath() = 0;
  virtual ZaResult updateSubentPath(ZaDbIdMapping& mapping) = 0;
  virtual void dwgOutFields(ZaDbDwgFiler* filer) const = 0;
  virtual void dwgInFields(ZaDbDwgFiler* filer) = 0;
  virtual void dxfOutFields(ZaDbDxfFiler* filer) const = 0;
  virtual ZaResult dxfInFields(ZaDbDxfFiler* filer) = 0;
  virtual void updateDueToMirror(bool inMirror) = 0;

  /// Model-space world to paper-space world coordinates through `viewport`.
  static ZaGeMatrix3d mswcsToPswcs(const ZaDbViewport* viewport);
  /// The matrix from the last object's coordinates to those of the path's
  /// space: block transforms and viewport maps of the objects before it.
  /// False for an empty path or an object before the last that does not
  /// open as an entity.
  static bool calcTransform(const ZaArray<ZaDbObjectId>& ids, ZaGeMatrix3d& transform);
};

class ZaDbOsnapPointRef;
using ZaDbOsnapPointRefPtr = ZaSmartPtr<ZaDbOsnapPointRef>;

/// The point reference of an object snap on a path of objects, with an
/// optional second path (intersections) and a previous-point reference.
class ZaDbOsnapPointRef : public ZaDbPointRef {
 public:
  ZA_DECLARE_MEMBERS(ZaDbOsnapPointRef);

  ZaDb::OsnapMode osnapType() const { return m_mode; }
  void setOsnapType(ZaDb::OsnapMode mode) { m_mode = mode; }
  double nearPointParam() const { return m_nearParam; }
  void setNearPointParam(double param) { m_nearParam = param; }
  ZaGePoint3d point() const { return m_point; }
  void setPoint(const ZaGePoint3d& point) { m_point = point; }
  ZaDbOsnapPointRefPtr lastPointRef() const { return m_lastRef; }
  void setLastPointRef(const ZaDbOsnapPointRefPtr& ref) { m_lastRef = ref; }
  bool isMirrored() const { return m_mirrored; }

  /// The ids and subentity (with its text) of the main path; handles stay.
  void getIdPath(ZaDbFullSubentPath& path) const { path = m_main; }
  void setIdPath(const ZaDbFullSubentPath& path);
  void getIntIdPath(ZaDbFullSubentPath& path) const { path = m_int; }
  void setIntIdPath(const ZaDbFullSubentPath& path);
  void getXrefHandles(ZaArray<ZaDbHandle>& handles) const { handles = m_main.xrefObjHandles(); }
  void setXrefHandles(const ZaArray<ZaDbHandle>& handles) { m_main.xrefObjHandles() = handles; }
  void getXrefIntHandles(ZaArray<ZaDbHandle>& handles) const { handles = m_int.xrefObjHandles(); }
  void setXrefIntHandles(const ZaArray<ZaDbHandle>& handles) { m_int.xrefObjHandles() = handles; }
  const ZaDbXrefFullSubentPath& mainPath() const { return m_main; }
  const ZaDbXrefFullSubentPath& intPath() const { return m_int; }

  ZaResult evalPoint(ZaGePoint3d& point) override;
  /// The main and the intersection path (always both), then with
  /// `includeLast` those of the previous-point reference.
  ZaResult getEntities(ZaDbFullSubentPathArray& paths, bool includeLast) const override;
  bool isGeomErased() const override;
  bool isXrefObj(ZaArray<ZaDbObjectId>&, ZaArray<ZaDbObjectId>&, bool) const override { return false; }
  ZaResult updateXrefSubentPath() override { return eNotImplementedYet; }
  ZaResult updateSubentPath(ZaDbIdMapping&) override { return eNotImplementedYet; }
  void dwgOutFields(ZaDbDwgFiler* filer) const override;
  void dwgInFields(ZaDbDwgFiler* filer) override;
  void dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Reads nothing: the owner hands each group to `dxfInGroup`.
  ZaResult dxfInFields(ZaDbDxfFiler*) override { return eOk; }
  void updateDueToMirror(bool inMirror) override { m_mirrored = inMirror; }

  /// Applies one group of the reference's DXF form; groups it does not know
  /// are skipped.
  void dxfInGroup(ZaDbDxfFiler* filer, int code);

 private:
  void dwgInNested(ZaDbDwgFiler* filer, int depth);
  bool usesIntersectionPath() const { return m_mode == ZaDb::kOsModeIntersec || m_mode == ZaDb::kOsModeApint; }
  ZaDb::OsnapMode m_mode = ZaDb::kOsModeEnd;
  ZaDbXrefFullSubentPath m_main, m_int;
  double m_nearParam = 0.0;
  ZaGePoint3d m_point;
  ZaDbOsnapPointRefPtr m_lastRef;
  bool m_mirrored = false;
};

class ZaDbDimAssocImpl : public ZaDbObjectImpl {
 public:
  /// Reports a dimension that does not open; erases this object when fixing.
  void audit(ZaAuditInfo* info) override;
  /// Erased for R12, and for R2000 and older without round trip; a proxy
  /// in R13 and R14 DXF files.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  ZaDbObjectId m_dimId;
  std::uint8_t m_rotatedType = 1;
  bool m_transSpatial = false;
  ZaDbOsnapPointRefPtr m_refs[4];
};

/// The link of a dimension to the geometry it measures.
class ZaDbDimAssoc : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimAssoc);
  ZaDbDimAssoc();

  enum RotatedDimType : std::uint8_t { kUnknown = 0, kParallel = 1, kPerpendicular = 2 };
  /// The slot of a defining point, 0 to 3.
  enum PointType { kFirstPoint = 0, kSecondPoint = 1, kThirdPoint = 2, kFourthPoint = 3 };

  ZaDbObjectId dimObjId() const;
  void setDimObjId(const ZaDbObjectId& id);
  RotatedDimType rotatedDimType() const;
  void setRotatedDimType(RotatedDimType type);
  bool isTransSpatial() const;
  void setTransSpatial(bool value);
  /// Bit i set when slot i holds a point reference.
  int assocFlag() const;
  /// Throws ZaError_InvalidIndex outside 0 to 3 (as do the slot calls below).
  bool assocFlag(int index) const;
  void setAssocFlag(int flags);
  /// Fills an empty slot with a new empty reference, or empties it.
  void setAssocFlag(int index, bool value);
  ZaDbOsnapPointRefPtr pointRef(int index) const;
  void setPointRef(int index, const ZaDbOsnapPointRefPtr& ref);
  ZaResult setPointRefReactor(int index, bool add = true);

  /// Stores this object in the dimension's extension dictionary and makes
  /// it a persistent reactor of the dimension.
  ZaResult post(const ZaDbObjectId& dimId, ZaDbObjectId& assocId, bool isActive = true);
  void addToDimensionReactor(bool add = true);
  void addToPointRefReactor();
  /// Moves the dimension onto its geometry (each slot whose reference
  /// evaluates to a finite point) and recomputes its block, forced when
  /// `update` is true; skipReactors has no effect.
  ZaResult updateDimension(bool update = true, bool skipReactors = false);
  /// Moves each slot's point of `dim` (open for write) to where its
  /// reference evaluates; references that do not evaluate leave theirs.
  /// True when a point moved.
  bool followGeometry(ZaDbDimension* dim);
  /// Detaches from the geometry and takes this object out of the dimension.
  void removeAssociativity(bool force = true);
  /// Drops one reference and the reactors no other slot needs.
  ZaResult removePointRef(int index);
  bool isAllGeomErased() const;
  /// The geometry ids of the main and intersection paths, each once, sorted.
  ZaResult getDimAssocGeomIds(ZaArray<ZaDbObjectId>& ids) const;

  void subClose() override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  void copied(const ZaDbObject* object, const ZaDbObject* newObject) override;
  void erased(const ZaDbObject* object, bool erasing) override;
  void openedForModify(const ZaDbObject* object) override;
  void modifiedGraphics(const ZaDbObject* object) override;
  /// Saved to an R13 or R14 DXF file (kept for the round trip), a proxy
  /// object takes the association's place.
  using ZaDbObject::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                          ZaDbObjectId& replaceId, bool& exchangeXData) override;
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  ZaDbDimAssocImpl* assocImpl() const {
    return static_cast<ZaDbDimAssocImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
