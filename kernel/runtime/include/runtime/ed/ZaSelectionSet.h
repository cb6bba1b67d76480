// The database-independent selection-set interfaces: a set of picked
// objects (each possibly narrowed to sub-entities), its iterator, and the
// descriptions of how an object was picked. The databases implement them.
#pragma once

#include <cstdint>

#include "runtime/db/DbObjectModelStandIn.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"

class ZaGePoint3d;
class ZaGsView;
class ZaSelectionSetIterator;

/// How an object was picked; the base of every selection description.
class ZaDbSelectionMethod : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSelectionMethod);
};

using ZaDbSelectionMethodPtr = ZaSmartPtr<ZaDbSelectionMethod>;

/// A pick made in a view: the view, the pick points and the kind of pick.
class ZaDbVisualSelection : public ZaDbSelectionMethod {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVisualSelection);

  /// The kind of pick and the pick points it carries.
  enum Mode : std::int32_t {
    kPoint = 0,            // one pick point
    kBox = 1,              // two corners: a window when the second lies right of the first, else a crossing
    kWindow = 2,           // two corners
    kCrossing = 3,         // two corners
    kFence = 4,            // a polyline of points
    kWindowPolygon = 5,    // a closed polygon of points
    kCrossingPolygon = 6,  // a closed polygon of points
  };
  /// Whether a selecting function of a database selects sub-entities.
  enum SubentSelectionMode : std::int32_t { kDisableSubents = 0, kEnableSubents = 1 };

  virtual ZaGsView* viewport() const = 0;
  virtual ZaArray<ZaGePoint3d> points() const = 0;
  virtual Mode mode() const = 0;
};

/// A collection of selected objects, identified by their id stubs, each
/// with the sub-entities selected in it and how it was picked.
class ZaSelectionSet : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaSelectionSet);

  /// The database of the set.
  virtual ZaRxObject* baseDatabase() const = 0;
  virtual ZaSmartPtr<ZaSelectionSetIterator> newIterator() const = 0;
  virtual std::uint32_t numEntities() const = 0;
  /// The number of sub-entities selected in the object; 0 unless overridden.
  virtual std::uint32_t subentCount(ZaDbStub* id);
  /// `method` may be null (nothing recorded).
  virtual void append(ZaDbStub* id, ZaDbSelectionMethod* method) = 0;
  virtual void append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) = 0;
  /// Adds the members of `other`.
  virtual void append(const ZaSelectionSet* other) = 0;
  virtual void remove(ZaDbStub* id) = 0;
  virtual void remove(const ZaDbBaseFullSubentPath& path) = 0;
  /// Removes the members of `other`.
  virtual void remove(const ZaSelectionSet* other) = 0;
  virtual bool isMember(ZaDbStub* id) const = 0;
  virtual bool isMember(const ZaDbBaseFullSubentPath& path) const = 0;
  /// How the object was picked; null when none was recorded.
  virtual ZaDbSelectionMethodPtr method(ZaDbStub* id) const = 0;
  virtual void clear() = 0;
};

/// Walks the objects of a selection set.
class ZaSelectionSetIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaSelectionSetIterator);

  virtual ZaDbSelectionMethodPtr method() const = 0;
  virtual bool done() const = 0;
  virtual bool next() = 0;
  virtual std::uint32_t subentCount() const = 0;
  /// False when the current object has no sub-entity `index`.
  virtual bool getSubentity(std::uint32_t index, ZaDbBaseFullSubentPath& path) const = 0;
  virtual ZaDbStub* id() const = 0;
};

using ZaSelectionSetPtr = ZaSmartPtr<ZaSelectionSet>;
using ZaSelectionSetIteratorPtr = ZaSmartPtr<ZaSelectionSetIterator>;
