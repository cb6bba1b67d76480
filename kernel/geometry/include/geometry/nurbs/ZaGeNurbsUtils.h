// Low-level B-spline arithmetic: knot spans, single basis functions and
// their derivatives, all basis functions of a span, clamped uniform knots,
// knot rescaling, a cached binomial table and a row-pointer matrix.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGeKnotVector.h"

/// Stateless free functions over a knot vector U[0 .. K-1] and a degree p.
/// The span of u is the index i with U[i] <= u < U[i+1]; the end of the
/// domain belongs to the last span. No function checks that the knots are
/// sorted, clamped or long enough: callers keep the preconditions listed.
namespace ZaGeNurbsUtils {

using IntArray = ZaArray<int, ZaMemoryAllocator<int>>;
using DoubleArray = ZaArray<double, ZaMemoryAllocator<double>>;

/// The span of u for degree `degree`; u within 1e-10 of a domain end snaps to
/// it. -1 when u lies outside the domain. Never returns an empty span.
int lookForSpan(double u, const ZaGeKnotVector& knots, int degree);

/// N(i, k)(u) by the Cox-de Boor recursion (k >= 0, i + k + 1 < K). Terms
/// whose knot difference is within min(knot tolerance, 1e-11) count as 0.
double deBoor(const ZaGeKnotVector& knots, int i, int k, double u);
/// First derivative of N(i, k) at u; 0 for k <= 0.
double deBoorDer(const ZaGeKnotVector& knots, int i, int k, double u);
/// Second derivative of N(i, k) at u; 0 for k <= 1.
double deBoor2Der(const ZaGeKnotVector& knots, int i, int k, double u);

/// Resizes N to degree + 1 and fills it with the non-zero basis values of the
/// span. A negative degree throws ZaError_InvalidIndex.
void basisFunctions(int span, double u, int degree, const ZaGeKnotVector& knots, DoubleArray& N);

/// Basis functions and their first n (<= degree) derivatives at u. Returns the
/// span, with `ders` a new (degree+1) x (degree+1) matrix that the caller frees
/// with delete2DArrayD (row k: k-th derivatives); -1 when u is outside the
/// domain, `ders` untouched and nothing allocated.
int dersBasisFunctions(const ZaGeKnotVector& knots, int degree, double u, int n, double**& ders);

/// Rewrites `knots` as `count` clamped uniform knots of degree `degree` over [a, b].
void makeUniformKnots(ZaGeKnotVector& knots, int degree, int count, double a, double b);
/// Moves the knots onto [a, b] by scaling each spacing; an empty vector, or one
/// whose first and last knots are equal, is left alone.
void scaleKnots(ZaGeKnotVector& knots, double a, double b);

/// C(n, k) from a caller-owned Pascal table whose filled row count is
/// `rowsFilled` (negative: not yet made). -1 when max(n, k) <= 0; an index
/// beyond the table throws ZaError_InvalidIndex.
int binCoef(IntArray& table, int& rowsFilled, int n, int k);

/// A rows x cols matrix of uninitialised doubles in one block, with a row
/// pointer array ending in null. Negative sizes throw std::bad_array_new_length.
double** new2DArrayD(int rows, int cols);
/// Frees a matrix of new2DArrayD (null allowed) and nulls the pointer.
void delete2DArrayD(double**& m);

}  // namespace ZaGeNurbsUtils
