// The graphics system's extents node: a terminal conveyor node that unites
// the extents of the geometry reaching it, keeps the largest lineweight met
// and widens boxes for scaled lineweights and large points.
#pragma once

#include "gi/nodes/GiExtAccum.h"
#include "runtime/gi/Gi.h"

class ZaGsViewImpl;

class ZaGsExtAccum : public ZaGiExtAccum {
 public:
  ZA_DECLARE_MEMBERS(ZaGsExtAccum);

  /// The view whose pixels and lineweights widen boxes; null switches the
  /// widening off.
  virtual void setBaseView(ZaGsViewImpl* view) = 0;
  virtual ZaDb::LineWeight getLineweight() const = 0;
  /// Raises the largest lineweight to `lineweight` when it is greater.
  virtual void addLineweight(ZaDb::LineWeight lineweight) = 0;
};
