#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeContextTest {

// Catches the two-argument tolerance taking its values in storage order and
// wrong process-wide defaults.
TEST(ZaGeContext, TolerancesAndDefaults) {
  const ZaGeTol tol(1e-3, 1e-6);
  EXPECT_EQ(tol.equalPoint(), 1e-3);
  EXPECT_EQ(tol.equalVector(), 1e-6);
  EXPECT_EQ(ZaGeContext::gTol.equalPoint(), 1e-10);
  EXPECT_EQ(ZaGeContext::gTol.equalVector(), 1e-10);
  EXPECT_EQ(ZaGeContext::gZeroTol.equalPoint(), 0.0);
  EXPECT_EQ(ZaGeContext::gZeroTol.equalVector(), 0.0);
}

// Catches a default hook that swallows errors or reports another code.
TEST(ZaGeContext, DefaultHookThrowsCode) {
  for (ZaResult code : {eInvalidInput, eDegenerateGeometry, eInvalidAxis}) {
    try {
      GE_ERROR(code);
      ADD_FAILURE() << "hook returned";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), code);
    }
  }
}

// Catches the wrong branch of the orthogonal-vector rule near the z axis.
// Expected for (0.01, 0, 1): (1, 0, -0.01) / sqrt(1.0001), from python3.
TEST(ZaGeContext, OrthoVectorBranches) {
  struct Case { ZaGeVector3d in, out; } cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0.01, 0, 1}, {0.9999500037496876, 0, -0.009999500037496875}},
      {{0.1, 0, 1}, {0, 1, 0}},
      {{0, 0, -7}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGeVector3d out;
    ortho_vector(c.in, out);
    expectNear(out, c.out);
    EXPECT_NEAR(out.dotProduct(c.in), 0.0, 1e-12);
  }
}

// Catches a zero input slipping through as a NaN vector instead of an error.
TEST(ZaGeContext, OrthoVectorOfZeroReportsInvalidInput) {
  ZaGeVector3d out;
  try {
    ortho_vector(ZaGeVector3d(), out);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

// Catches overflow to infinity in the scaled lengths and a division by a zero
// maximum.
TEST(ZaGeContext, SlowLengths) {
  EXPECT_EQ(ZaGeSlowVector3Length(ZaGeVector3d()), 0.0);
  EXPECT_DOUBLE_EQ(ZaGeSlowVector3Length(ZaGeVector3d(1e200, 1e200, 0)), std::sqrt(2.0) * 1e200);
  EXPECT_DOUBLE_EQ(ZaGeSlowVector2Length(ZaGeVector2d(3e300, -4e300)), 5e300);
  EXPECT_EQ(ZaGeSlowVector2Length(ZaGeVector2d()), 0.0);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(std::isfinite(ZaGeSlowVector3Length(ZaGeVector3d(inf, 0, 0))));
}

// Catches a wrong description or code of the not-implemented error.
TEST(ZaGeNotImplemented, DescribesMethodAndKind) {
  try {
    geNotImplemented("copy", ZaGe::kEntity2d);
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method copy for Ge type kEntity2d");
  }
}

// Catches a '%' in a name being read as a format conversion.
TEST(ZaGeNotImplemented, PercentInNamesIsText) {
  try {
    geNotImplemented("co%spy%n", ZaGe::kPlane);
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method co%spy%n for Ge type kPlane");
  }
}

void throwInvalidInput(ZaResult) { throw ZaError(eInvalidInput); }

// Catches a host hook that returns being turned into an exception, and a
// foreign error code being rewritten.
TEST(ZaGeNotImplemented, HostHookPaths) {
  {
    RecordingHook hook;
    EXPECT_NO_THROW(geNotImplemented("isOn", ZaGe::kEntity3d));
    ASSERT_EQ(RecordingHook::codes().size(), 1u);
    EXPECT_EQ(RecordingHook::codes()[0], eNotImplementedYet);
  }
  void (*saved)(ZaResult) = ZaGeContext::gErrorFunc;
  ZaGeContext::gErrorFunc = &throwInvalidInput;
  try {
    geNotImplemented("copy", ZaGe::kEntity2d);
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted&) {
    ADD_FAILURE() << "error rewritten";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  ZaGeContext::gErrorFunc = saved;
}

}  // namespace zatest_ZaGeContextTest
