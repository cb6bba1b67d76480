// The test runtime of block builds: the classes a dimension's block is
// built from, and a drawing for the entities' defaults.
#pragma once

#include "database/database/ZaDbDatabase.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/RxTestRuntime.h"

/// The runtime with the classes a block build creates, and a drawing for
/// the entities' defaults.
struct DimBuildRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbMText> mtext;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  static ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
    d->initialize(ZaDb::kMetric);
    return d;
  }
};
