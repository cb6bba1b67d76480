// The recompute extension shared by every dimension kind, and the
// per-kind extensions that only make their kind's recomputor.
#pragma once

#include "entities/dimensions/ZaDbDimensionRecomputePE.h"

class ZaDimRecomputor;

/// Rebuilds a dimension's block (or that of one annotation scale): the
/// effective style, the recomputor's measurement and entities, then the
/// block's contents replaced, reusing the old entities' ids in order. A
/// ZaError while the entities are built leaves the old block in place.
/// Holds no state; one static instance per kind serves every dimension.
class ZaDbDimRecomputePEImpl : public ZaDbDimensionRecomputePE {
 public:
  void recomputeDimMeasurement(ZaDbDimension* dim) override;
  void recomputeDimBlock(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void formatMeasurement(ZaDbDimension* dim, ZaString& out, double value, const ZaString& format) override;
  /// A new recomputor of the kind, held by the result alone.
  virtual ZaSmartPtr<ZaDimRecomputor> createRecomputor() = 0;
};

class ZaDbAlignedDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbRotatedDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbRadialDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbDiametricDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbOrdinateDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbArcDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDb3PointAngularDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDb2LineAngularDimRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};

class ZaDbRadialDimLargeRecomputePEImpl : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override;
};
