// The typed value that fields carry: their cached value, their data entries
// and the results of evaluation, with points and vectors as geometry.
#pragma once

#include "entities/fields/ZaValue.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaFieldValue : public ZaValue {
 public:
  ZA_DECLARE_MEMBERS(ZaFieldValue);

  ZaFieldValue() = default;
  ZaFieldValue(const ZaFieldValue& other) = default;
  explicit ZaFieldValue(const ZaValue& other) : ZaValue(other) {}
  explicit ZaFieldValue(const ZaString& v) : ZaValue(v) {}
  explicit ZaFieldValue(int v) : ZaValue(v) {}
  explicit ZaFieldValue(double v) : ZaValue(v) {}
  explicit ZaFieldValue(long seconds) : ZaValue(seconds) {}
  ZaFieldValue(double x, double y) : ZaValue(x, y) {}
  ZaFieldValue(double x, double y, double z) : ZaValue(x, y, z) {}
  explicit ZaFieldValue(const ZaDbObjectId& id) : ZaValue(id) {}
  explicit ZaFieldValue(const ZaGePoint3d& p) : ZaValue(p.x, p.y, p.z) {}
  explicit ZaFieldValue(const ZaGeVector3d& v) : ZaValue(v.x, v.y, v.z) {}
  /// Empty values: the arguments are not used.
  explicit ZaFieldValue(const ZaResBuf*) {}
  ZaFieldValue(const void*, int) {}
  ZaFieldValue& operator=(const ZaFieldValue& other) = default;

  using ZaValue::get;
  using ZaValue::set;
  bool get(ZaGePoint3d& p) const { return ZaValue::get(p.x, p.y, p.z); }
  bool get(ZaGeVector3d& v) const { return ZaValue::get(v.x, v.y, v.z); }
  bool set(const ZaGePoint3d& p) { return ZaValue::set(p.x, p.y, p.z); }
  bool set(const ZaGeVector3d& v) { return ZaValue::set(v.x, v.y, v.z); }
  std::uint32_t flags() const { return impl()->flags; }
};
