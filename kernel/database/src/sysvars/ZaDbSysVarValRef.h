// The typed reading of a result buffer behind ZaVarValRef, shared by the
// sources that convert buffers into setter arguments.
#pragma once

#include <type_traits>

#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/object/ZaDxfCode.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/object/ZaResBuf.h"

namespace zadb_sysvardict {
using K = ZaDxfCode::Type;

// A buffer of type 5011 gives its color whole; otherwise the type must be of a 16-bit or 32-bit
// integer kind, and the number is taken as a color index. Other kinds throw eInvalidResBuf.
inline ZaCmColor colorOf(const ZaResBuf* rb) {
  if (rb->restype() == 5011) return rb->getColor();
  const K kind = ZaDxfCode::_getType(rb->restype());
  if (kind != K::kKindInt16 && kind != K::kKindInt32) throw ZaError(eInvalidResBuf);
  int index = rb->getInt16();
  // An index outside 0 to 257 is replaced, not refused: 257 is kept, while 258 and -1 both become
  // 0.
  if (index < 0 || index > 257) index = 0;
  ZaCmColor color;
  color.setColorIndex(std::int16_t(index));
  return color;
}

// Types 5006, -1 and -2 hold the id directly and need no database. Other types are resolved
// against `db`, so a null one throws.
inline ZaDbObjectId idOf(const ZaResBuf* rb, const ZaDbDatabase* db) {
  const int code = rb->restype();
  if (code == 5006 || code == -1 || code == -2) return rb->getEntName();
  if (!db) throw ZaError(eNoDatabase);
  return rb->getObjectId(const_cast<ZaDbDatabase*>(db));
}

// The branch is picked at compile time and the order matters: bool must come before the one-byte
// test, and floating types before the size tests. A one-byte enum is read with getInt8, a larger
// one with getInt16.
template <class T>
T valueAs(const ZaResBuf* rb, const ZaDbDatabase* db) {
  if constexpr (std::is_same_v<T, bool>) return rb->getBool();
  else if constexpr (std::is_same_v<T, ZaCmColor>) return colorOf(rb);
  else if constexpr (std::is_same_v<T, ZaCmTransparency>) {
    if (rb->restype() != 5005) throw ZaError(eInvalidResBuf);
    return zaDbTransparencyFromText(rb->getString());
  } else if constexpr (std::is_same_v<T, ZaString>) return rb->getString();
  else if constexpr (std::is_same_v<T, ZaDbObjectId>) return idOf(rb, db);
  else if constexpr (std::is_same_v<T, ZaGePoint2d>) {
    // Two-dimensional variables are read from a 3D point, and z is dropped.
    const ZaGePoint3d& p = rb->getPoint3d();
    return ZaGePoint2d(p.x, p.y);
  } else if constexpr (std::is_same_v<T, ZaGePoint3d>) return rb->getPoint3d();
  else if constexpr (std::is_floating_point_v<T>) return rb->getDouble();
  else if constexpr (sizeof(T) == 1) return T(rb->getInt8());
  else if constexpr (sizeof(T) == 2 || std::is_enum_v<T>) return T(rb->getInt16());
  else return T(rb->getInt32());
}
}  // namespace zadb_sysvardict

// Lets a setter argument's type choose the reading: converting to double, for instance, runs
// valueAs<double>.
template <class T>
ZaVarValRef::operator T() const {
  return zadb_sysvardict::valueAs<T>(m_value, m_db);
}

