// The public 2D segment chain: straight and circular-arc segments between
// consecutive vertices.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/curves/ZaGeSplineEnt2d.h"

class ZaGeSegmentChain2dImpl;

/// The public handle of a ZaGeSegmentChain2dImpl.
class ZaGeSegmentChain2d : public ZaGeSplineEnt2d {
 public:
  ZaGeSegmentChain2d();
  ZaGeSegmentChain2d(const ZaGeSegmentChain2d& other);
  explicit ZaGeSegmentChain2d(const ZaGePoint2dArray& points);
  ZaGeSegmentChain2d& operator=(const ZaGeSegmentChain2d& other);
  ZaGePoint2dArray& vertices();
  ZaGeDoubleArray& bulges();
  ZaGeSegmentChain2d& setClosed(bool closed);
  bool hasBulges() const;
  ZaGeSegmentChain2dImpl& chainImpl() const;
};
