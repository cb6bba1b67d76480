// The opaque handle of an element (point, curve or surface) that an
// intersection graph holds. Intersectors only store and return it; its
// owner casts it back to its own record.
#pragma once

class ZaGeIntersectionElement {
 protected:
  ZaGeIntersectionElement() = default;
  ~ZaGeIntersectionElement() = default;
};
