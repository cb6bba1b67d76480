// The implementation object of the 2D segment chain: a polyline whose
// segments may be circular arcs (one bulge per segment), parametrised by
// arc length, optionally closed by a segment back to its first vertex.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"

/// A chain of kind kSegmentChain2d. Segment i runs from V[i] to V[i+1]
/// (and, closed, V[n-1] to V[0]) with bulge b[i] = tan(sweep / 4); a
/// missing or zero bulge is a straight segment. The parameter is the arc
/// length from V[0]. Errors: an empty chain throws ZaError_InvalidIndex
/// from length, paramOf and evaluation; parameters outside the chain and
/// points off it report eInvalidInput through the error hook. Reversal
/// also reverses (and negates) the bulges, so the shape is kept.
class ZaGeSegmentChain2dImpl : public ZaGePolyline2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeSegmentChain2dImpl)

  ZaGeSegmentChain2dImpl() = default;
  ZaGeSegmentChain2dImpl(const ZaGeSegmentChain2dImpl& other) = default;
  /// Closed when the last point equals the first; no points throws
  /// ZaError_InvalidIndex.
  explicit ZaGeSegmentChain2dImpl(const ZaGePoint2dArray& points);
  ZaGeSegmentChain2dImpl(const ZaGeCurve2dImpl& curve, double approxEps);
  ZaGeSegmentChain2dImpl& operator=(const ZaGeSegmentChain2dImpl& other) = default;
  ~ZaGeSegmentChain2dImpl() override;

  ZaGeDoubleArray& bulges() { return m_bulges; }
  const ZaGeDoubleArray& getBulges() const { return m_bulges; }
  void setClosed(bool closed) { m_closed = closed; }
  bool hasBulges() const;
  /// `samples` points per full turn on arcs, no deviation test.
  void appendSamplePointsOptimal(int samples, ZaGePoint2dArray& points) const;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  void getInterval(ZaGeInterval& range) const override;
  using ZaGePolyline2dImpl::getInterval;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  using ZaGePolyline2dImpl::paramOf;
  bool isClosed(const ZaGeTol& tol) const override;
  double length(double tol) const override;
  using ZaGePolyline2dImpl::length;
  bool area(const ZaGeCurve2d& curve, double startParam, double endParam, double& value,
            const ZaGeTol& tol) const override;
  ZaGeCurve2dImpl& reverseParam() override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGePolyline2dImpl::appendSamplePoints;
  void evaluateWithNumSeg(double param, int numDeriv, ZaGeVector2d* derivs, int& segment) const override;

 private:
  int segmentCount() const;
  double bulgeAt(int i) const { return i < int(m_bulges.length()) ? m_bulges[unsigned(i)] : 0.0; }
  const ZaGePoint2d& endOf(int i) const;
  bool locate(double& remaining, int& segment, ZaGePoint2d& at) const;

  bool m_closed = false;
  ZaGeDoubleArray m_bulges;
};
