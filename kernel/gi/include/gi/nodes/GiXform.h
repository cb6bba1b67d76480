// The transform node interfaces: the node that applies one matrix to all
// geometry passing through it, and the lighter translation node it hands
// pure translations to.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"

class ZaGeMatrix3d;
class ZaGePoint3d;
class ZaGeVector3d;

/// Applies a 4x4 matrix to every geometry call and hands the result to its
/// destination. Create it through `createObject` (the class "ZaGiXform"
/// must be registered), link its input and output, then `setTransform`.
class ZaGiXform : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiXform);

  /// Stores and classifies the matrix; an identity node leaves the chain,
  /// a pure translation hands its sources to a translation optimizer.
  virtual void setTransform(const ZaGeMatrix3d& xfm) = 0;
  virtual void transform(ZaGeMatrix3d& xfm) const = 0;
  /// Polyline and polygon points leave with z = 0.
  virtual void setOutput2dPoints(bool bSet) = 0;
  virtual bool output2dPoints() const = 0;
};

/// A node standing in for a transform node whose matrix is simple.
class ZaGiXformOptimizer : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiXformOptimizer);

  virtual void setTransform(const ZaGeMatrix3d& xfm) = 0;
  virtual ZaGeMatrix3d transform() const = 0;
  /// Binds to a transform node (null unbinds) and takes over its matrix.
  virtual void sync(ZaGiXform* pXform) = 0;
  /// The geometry the owner's sources are linked to; never null.
  virtual ZaGiConveyorGeometry* redirectionGeometry() = 0;
};

/// Adds a translation to every point; vectors and attributes pass as they
/// are. Standalone, a zero translation takes it out of the chain.
class ZaGiTranslationXform : public ZaGiXformOptimizer {
 public:
  ZA_DECLARE_MEMBERS(ZaGiTranslationXform);

  virtual void setTranslation(const ZaGeVector3d& translation) = 0;
  virtual const ZaGeVector3d& translationAsVector() const = 0;
  virtual void setTranslation(const ZaGePoint3d& translation) = 0;
  virtual const ZaGePoint3d& translationAsPoint() const = 0;
};
