// Shared parameters of the graphics cache: an integer (the highlight style
// of a highlighted path) and a matrix (an external transform), each a
// reference-counted object that deletes itself with its last reference.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/RxRootInterfaces.h"

class ZaGsIntParam : public ZaGsSimpleParam {
 public:
  /// A new parameter holding `value`, its one reference owned by the result.
  static ZaSmartPtr<ZaGsIntParam> createObject(std::uint32_t value);
  std::uint32_t value() const { return m_value; }

 protected:
  ZaGsIntParam() = default;

 private:
  std::uint32_t m_value = 0;
};

class ZaGsMatrixParam : public ZaGsSimpleParam {
 public:
  /// A new parameter holding a copy of `value`.
  static ZaSmartPtr<ZaGsMatrixParam> createObject(const ZaGeMatrix3d& value);
  const ZaGeMatrix3d& value() const { return m_value; }

 protected:
  ZaGsMatrixParam() = default;

 private:
  ZaGeMatrix3d m_value;
};
