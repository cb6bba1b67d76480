// The shapes that hold everything and nothing, and how to know them.
#include "database/indexes/ZaSiShape.h"

#include <typeinfo>

namespace zasi_shape {

// Gives constant answers to box queries: one shape contains and meets every box, the other none.
// One shared object of each is published through the ZaSiShape constants, and the two test
// functions recognise them.
class OverallSpace : public ZaSiShape {
 public:
  bool contains(const ZaGeExtents3d&, bool, const ZaGeTol&) const override { return true; }
  bool intersects(const ZaGeExtents3d&, bool, const ZaGeTol&) const override { return true; }
};

class NoSpace : public ZaSiShape {
 public:
  bool contains(const ZaGeExtents3d&, bool, const ZaGeTol&) const override { return false; }
  bool intersects(const ZaGeExtents3d&, bool, const ZaGeTol&) const override { return false; }
};

const OverallSpace g_overallSpace;
const NoSpace g_noSpace;

}  // namespace zasi_shape

using namespace zasi_shape;

const ZaSiShape* const ZaSiShape::kOverallSpace = &g_overallSpace;
const ZaSiShape* const ZaSiShape::kNoSpace = &g_noSpace;

bool ZaSiShape::isOverallSpace(const ZaSiShape* shape) {
  // A null shape is neither kind, and testing it first keeps typeid from throwing on a null
  // pointer. The exact type is compared, so another instance of the class counts but a class
  // derived from it does not.
  return shape && (shape == kOverallSpace || typeid(*shape) == typeid(OverallSpace));
}

bool ZaSiShape::isNoSpace(const ZaSiShape* shape) {
  return shape && (shape == kNoSpace || typeid(*shape) == typeid(NoSpace));
}
