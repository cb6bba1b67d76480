// Shared helpers of the geometry tests: an error hook that records instead
// of throwing, and near-equality checks of points and vectors.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

/// Installs an error hook that records each code and returns; restores the
/// previous hook when destroyed.
class RecordingHook {
 public:
  RecordingHook() : m_saved(ZaGeContext::gErrorFunc) {
    codes().clear();
    ZaGeContext::gErrorFunc = &record;
  }
  ~RecordingHook() { ZaGeContext::gErrorFunc = m_saved; }
  static std::vector<ZaResult>& codes() {
    static std::vector<ZaResult> s;
    return s;
  }

 private:
  static void record(ZaResult code) { codes().push_back(code); }
  void (*m_saved)(ZaResult);
};

inline void expectNear(const ZaGeVector3d& a, const ZaGeVector3d& b, double eps = 1e-12) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b, double eps = 1e-12) {
  expectNear(a.asVector(), b.asVector(), eps);
}

inline void expectNear(const ZaGeVector2d& a, const ZaGeVector2d& b, double eps = 1e-12) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

inline void expectNear(const ZaGePoint2d& a, const ZaGePoint2d& b, double eps = 1e-12) {
  expectNear(a.asVector(), b.asVector(), eps);
}
