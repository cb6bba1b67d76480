// Result buffers: one group-coded value per node, linked into chains that
// carry extended data, xrecord contents and entity data.
#pragma once

#include <cstdint>
#include <new>

#include "runtime/rx/RxClass.h"
#include "database/object/ZaBinaryData.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaSelectionSet;

/// A typed access to a result buffer that its group code does not allow:
/// ZaError(eInvalidResBuf), "Invalid ResBuf".
class ZaError_InvalidResBuf : public ZaError {
 public:
  ZaError_InvalidResBuf() : ZaError(eInvalidResBuf) {}
};

/// One value tagged with its group code (the restype) and a link to the
/// next node. The code decides how the 8-byte value slot is used: inline
/// integers and doubles, a text, a byte array, an object id, a held object,
/// or a heap point or colour. For example code 70 holding 5 and then code
/// 10 holding (1, 2, 3) is a two-node chain, 70 -> 10.
///
/// Typed access that the code does not allow throws ZaError_InvalidResBuf
/// (eInvalidResBuf) or, for the point, vector and binary getters,
/// ZaError(eInvalidGroupCode); a failed setter leaves the node unchanged.
/// Nodes are reference counted and only live on the heap (createObject).
class ZaResBuf : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaResBuf);

  /// The value slot: eight bytes, aligned for a pointer or a double.
  struct Data {
    alignas(8) unsigned char bytes[8];
  };

  ZaResBuf();
  /// Frees the value and the chain after it without recursion.
  ~ZaResBuf() override;
  ZaResBuf(const ZaResBuf&) = delete;
  ZaResBuf& operator=(const ZaResBuf&) = delete;

  /// createObject then setRestype; throws ZaError(eNotInitializedYet) while
  /// the class is not registered.
  static ZaSmartPtr<ZaResBuf> newRb(int restype = 5000);

  int restype() const { return m_restype; }
  /// Re-tags the node; within one storage family the value is kept byte for
  /// byte, otherwise a fresh value of the new family replaces it.
  void setRestype(int code);

  ZaSmartPtr<ZaResBuf> next() const { return m_next; }
  /// Links `rb` (may be null) after this node, dropping the old successor;
  /// returns `rb`.
  ZaSmartPtr<ZaResBuf> setNext(ZaResBuf* rb);
  /// The final node of the chain starting here.
  ZaSmartPtr<ZaResBuf> last() const;
  /// Splices the chain of `rb` in after this node; returns `rb`.
  ZaSmartPtr<ZaResBuf> insert(ZaResBuf* rb);
  void setAssertIndexByNewRb(int) {}

  ZaString getString() const;
  void setString(const ZaString& value);
  bool getBool() const;
  void setBool(bool value);
  std::int8_t getInt8() const;
  void setInt8(std::int8_t value);
  std::int16_t getInt16() const;
  void setInt16(std::int16_t value);
  std::int32_t getInt32() const;
  void setInt32(std::int32_t value);
  std::int64_t getInt64() const;
  void setInt64(std::int64_t value);
  double getDouble() const;
  void setDouble(double value);
  const ZaGePoint3d& getPoint3d() const;
  ZaGeVector3d getVector3d() const;
  ZaGePoint2d getPoint2d() const;
  ZaGeVector2d getVector2d() const;
  void setPoint3d(const ZaGePoint3d& value);
  void setVector3d(const ZaGeVector3d& value);
  /// Sets x and y; z keeps its value.
  void setPoint2d(const ZaGePoint2d& value);
  void setVector2d(const ZaGeVector2d& value);
  const ZaBinaryData& getBinaryChunk() const;
  void setBinaryChunk(const ZaBinaryData& value);
  /// Text kinds give their text read as hexadecimal (null when it is not);
  /// object reference kinds give the stored handle.
  ZaDbHandle getHandle() const;
  /// Handle and layer-name kinds store the hexadecimal text; object
  /// reference kinds store the handle.
  void setHandle(const ZaDbHandle& value);
  /// Codes -1, -2 and 5006 give the stored id; other codes the id that `db`
  /// has for getHandle(). Throws ZaError(eNoDatabase) without a database.
  ZaDbObjectId getObjectId(ZaDbDatabase* db) const;
  void setObjectId(const ZaDbObjectId& id);
  ZaDbObjectId getEntName() const;
  const ZaCmColor& getColor() const;
  void setColor(const ZaCmColor& value);
  ZaSmartPtr<ZaSelectionSet> getPickSet() const;
  void setPickSet(ZaSelectionSet* set);
  ZaSmartPtr<ZaResBuf> getResBuf() const;
  void setResBuf(ZaResBuf* chain);

  /// Copies code and value of one node (not the link). Throws
  /// ZaError_NotThatKindOfClass for another class and ZaError
  /// (eInvalidGroupCode) for a code with no value kind.
  void copyFrom(const ZaRxObject* source) override;
  /// Code and value of one node; throws ZaError(eInvalidGroupCode) for a
  /// code with no value kind that carries no known value.
  bool operator==(const ZaResBuf& other) const;
  bool operator!=(const ZaResBuf& other) const { return !(*this == other); }

 private:
  template <class T>
  T& slot() {
    return *std::launder(reinterpret_cast<T*>(m_data.bytes));
  }
  template <class T>
  const T& slot() const {
    return *std::launder(reinterpret_cast<const T*>(m_data.bytes));
  }
  /// Throws ZaError_InvalidResBuf unless `ok`.
  void check(bool ok) const;
  bool equalByKind(const ZaResBuf& other) const;
  void copyByKind(const ZaResBuf& source);

  int m_restype = 5000;
  Data m_data{};
  ZaSmartPtr<ZaResBuf> m_next;
};

/// True when both chains hold equal nodes in the same order (a shared tail
/// ends the comparison at once); two null chains are equal.
bool zadbCompareRbChains(const ZaResBuf* a, const ZaResBuf* b);
