// The field variant's kinds: defaults a kind switch constructs, getters of
// the wrong kind, binary data shared by reference, and assignment across
// the variant, the field variant and the extension.
#include <gtest/gtest.h>

#include "entities/fields/ZaFieldValue.h"
#include "entities/fields/ZaFieldVariant.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaFieldVariantTest {

// Checks which kind a field variant holds after a switch, a set or an assignment, and what its
// getters then do. Switchable opens the inherited kind switch to the tests, so they can see the
// default a kind starts with before any value is set. The last test turns to ZaFieldValue, its
// conversions and its flags.
class Switchable : public ZaFieldVariantExtension {
 public:
  void switchTo(int code) { setVarType(Type(code), m_type, m_data); }
};

TEST(ZaFieldVariant, KindsAndDefaults) {
  Switchable v;
  EXPECT_EQ(v.varType(), ZaVariant::kVoid);
  EXPECT_THROW(v.getPoint3d(), ZaError_InvalidVariantType);
  v.switchTo(ZaFieldVariantExtension::kScale3d);
  // A scale starts at 1, not 0 as the point below does, so an unset scale changes nothing.
  EXPECT_EQ(v.getScale3d().sx, 1.0);
  v.switchTo(ZaFieldVariant::kPoint3d);
  EXPECT_EQ(v.getPoint3d(), ZaGePoint3d(0, 0, 0));
  // A setter switches the kind itself; the variant held a point until here.
  v.setScale3d(ZaGeScale3d(2, 3, 4));
  EXPECT_EQ(v.getScale3d().sz, 4.0);
}

TEST(ZaFieldVariant, BinaryDataIsShared) {
  ZaBinaryData bytes;
  bytes.append(7);
  ZaFieldVariant v;
  v.setBinaryData(bytes);
  v.setBinaryData(v.getBinaryData());  // its own array stays alive
  EXPECT_EQ(v.getBinaryData()[0], 7);
  ZaFieldVariant point;
  point.setPoint3d(ZaGePoint3d(1, 2, 3));
  // Assignment takes over the kind along with the value, so the binary data gives way to a point.
  v = point;
  EXPECT_EQ(int(v.varType()), ZaFieldVariant::kPoint3d);
  EXPECT_EQ(v.getPoint3d().z, 3.0);
}

TEST(ZaFieldVariant, AssignmentAcrossClasses) {
  ZaFieldVariant id, d;
  id.setObjectId(ZaDbObjectId());
  d.setDouble(2.5);
  id = d;
  EXPECT_EQ(id.varType(), ZaVariant::kDouble);
  EXPECT_EQ(id.getDouble(), 2.5);

  ZaFieldVariantExtension vec;
  vec.setVector3d(ZaGeVector3d(1, 2, 3));
  ZaFieldVariant target;
  target.setInt32(4);
  // The cast selects the field variant's own assignment, which does not know the vector kind of
  // the extension. It must throw before touching the target, which therefore still holds 4.
  EXPECT_THROW(target = static_cast<const ZaFieldVariant&>(vec), ZaError_InvalidVariantType);
  EXPECT_EQ(target.getInt32(), 4);
  ZaFieldVariantExtension copy;
  copy = vec;
  EXPECT_EQ(copy.getVector3d().y, 2.0);
  // An unsigned short is stored under the signed 16-bit kind; there is no separate kind for it
  // here.
  ZaFieldVariantExtension small(ZaVariant(static_cast<unsigned short>(3)));
  EXPECT_EQ(small.varType(), ZaVariant::kInt16);
}
}  // namespace zatest_ZaFieldVariantTest

namespace zatest_ZaFieldVariantTest {
TEST(ZaFieldValue, PointsVectorsAndFlags) {
  ZaFieldValue v(ZaGeVector3d(1, 2, 3));
  ZaGePoint3d p;
  // A stored vector can be read as a point with the same coordinates. The value made from two
  // numbers further down cannot, having no third one.
  ASSERT_TRUE(v.get(p));
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  ZaFieldValue fromRb(static_cast<const ZaResBuf*>(nullptr));
  EXPECT_EQ(fromRb.dataType(), ZaValue::kUnknown);
  EXPECT_FALSE(fromRb.isValid());
  ZaFieldValue flat(1.0, 2.0);
  EXPECT_FALSE(flat.get(p));
  ZaFieldValue fresh;
  // A fresh value has bits 1 and 2 set. Storing something clears bit 1 and leaves 2.
  EXPECT_EQ(fresh.flags(), 3u);
  fresh.set(ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(fresh.flags(), 2u);
}
}  // namespace zatest_ZaFieldVariantTest
