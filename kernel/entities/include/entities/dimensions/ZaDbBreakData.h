// Dimension break data: the object a dimension keeps in its extension
// dictionary listing where other objects, or two fixed points, break its
// lines.
#pragma once

#include <cstdint>

#include "entities/dimensions/ZaDbDimAssoc.h"
#include "database/object/ZaDbObjectReactor.h"

class ZaDbEntity;

class ZaDbBreakPointRefImpl : public ZaDbObjectImpl {
 public:
  std::int32_t m_pointType = 0;
  ZaGePoint3d m_point, m_point2;
  std::int32_t m_lineIndex = 0;
  ZaDbXrefFullSubentPath m_path;
};

/// One break, embedded in its break data (never in the database).
class ZaDbBreakPointRef : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBreakPointRef);
  ZaDbBreakPointRef();

  /// 0: where the object of the path crosses; 1: skipped; 2: from the break
  /// point to the second one on the line of the line index.
  enum BreakPointType : std::int32_t { kDynamic = 0, kStatic = 1, kStatic2Point = 2 };

  BreakPointType pointType() const;
  void setPointType(BreakPointType type);
  std::int32_t lineIndex() const;
  void setLineIndex(std::int32_t index);
  ZaGePoint3d breakPoint() const;
  void setBreakPoint(const ZaGePoint3d& point);
  ZaGePoint3d breakPoint2() const;
  void setBreakPoint2(const ZaGePoint3d& point);
  void getBreakPointId(ZaDbXrefFullSubentPath& path) const;
  void setBreakPointId(const ZaDbXrefFullSubentPath& path);
  ZaSmartPtr<ZaDbEntity> subentPtr() const { return ZaSmartPtr<ZaDbEntity>(); }
  ZaResult intersectWith(const ZaDbEntity*, ZaGePoint3dArray&, ZaGePoint3dArray&) const { return eNotImplementedYet; }

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Reads its subclass data only when its marker comes next.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// Its subclass data only: it has no id of its own.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbBreakPointRefImpl* refImpl() const {
    return static_cast<ZaDbBreakPointRefImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
using ZaDbBreakPointRefPtr = ZaSmartPtr<ZaDbBreakPointRef>;
using ZaDbBreakPointRefArray = ZaArray<ZaDbBreakPointRefPtr>;

class ZaDbBreakDataImpl : public ZaDbObjectImpl {
 public:
  /// Whether the breaks of `entity`, followed through the dimensions that
  /// break it, lead back to one already visited; sets the cycle flag then.
  bool getDimensionReference(const ZaDbEntity* entity, ZaArray<ZaDbObjectId>* visited);

  ZaDbObjectId m_dimId;
  ZaDbBreakPointRefArray m_refs;
  std::int32_t m_cycle = 0;
};

/// The breaks of one dimension.
class ZaDbBreakData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBreakData);
  ZaDbBreakData();

  ZaDbObjectId dimObjId() const;
  void setDimObjId(const ZaDbObjectId& id);
  /// Throws ZaError(eNullObjectPointer) for a null reference.
  void addBreakPointRef(ZaDbBreakPointRef* ref);
  /// Replaces `refs` with the list (the same references).
  void getBreakPointRef(ZaDbBreakPointRefArray& refs) const;
  /// Appends the references of line `lineIndex` to `refs`.
  void getBreakPointRef(std::int32_t lineIndex, ZaDbBreakPointRefArray& refs) const;
  void deleteAllBreakPointRefs();
  ZaResult removeAssociativity(bool) { return eNotImplementedYet; }
  using ZaDbObject::modifiedGraphics;
  virtual void modifiedGraphics(const ZaDbEntity*) {}

  /// Passes the change on to the watcher unless the changed dimension's
  /// breaks lead round a cycle.
  void modified(const ZaDbObject* object) override;
  /// Drops the first reference naming the erased object, then tells the
  /// watcher.
  void erased(const ZaDbObject* object, bool erasing) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbBreakDataImpl* breakImpl() const { return static_cast<ZaDbBreakDataImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// The watcher of break data: marks the dimension modified when something
/// breaking it changes, and takes the break data out of the dimension once
/// its last breaking object is erased.
class ZaDbBreakDataWatcherPE : public ZaDbEvalWatcherPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBreakDataWatcherPE);
  void modified(ZaDbObject* watcher, const ZaDbObject* changed) override;
  virtual void erased(ZaDbObject* watcher, const ZaDbObject* erased, bool erasing);

  /// Attaches the one watcher to the break data class, or takes it off.
  static void attach();
  static void detach();
};
