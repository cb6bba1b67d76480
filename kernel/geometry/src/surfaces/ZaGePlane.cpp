/*
 * Gives a plane its implementation object and its public handle. The handle's constructors
 * allocate an implementation through newPlaneImpl and pass it to connectTo, while its setters
 * rewrite the implementation already connected; both end in ZaGePlanarEntImpl::set. Assignment
 * copies in place only when both sides report the exact expected type, and otherwise goes through
 * ZaGeEntity3d. The three coordinate planes at the end are built in two stages, first
 * implementation constants and then public planes over copies in static storage, so their order of
 * definition matters.
 */
#include "geometry/surfaces/ZaGePlane.h"

#include <new>

#include "geometry/basics/ZaGeStaticImpl.h"

namespace {

// Creates a pooled implementation; the block goes back if the constructor
// throws (geHeapNew does that).
template <class... Args>
ZaGePlaneImpl* newPlaneImpl(Args&&... args) {
  return geHeapNew<ZaGePlaneImpl>(std::forward<Args>(args)...);
}

}  // namespace

// ---- planar entity handle ------------------------------------------------------

ZaGePlanarEnt& ZaGePlanarEnt::operator=(const ZaGePlanarEnt& other) {
  if (this == &other) return *this;
  // The exact type is compared because the assignment below copies through the planar base only.
  // Two plane implementations report kPlane, not kPlanarEnt, so they take the entity path and are
  // not cut down to their base part.
  if (pimpl().type() == ZaGe::kPlanarEnt && other.pimpl().type() == ZaGe::kPlanarEnt) {
    pimpl() = other.pimpl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

// ---- implementation ------------------------------------------------------------

ZaGePlaneImpl::ZaGePlaneImpl() {
  // Written out rather than copied from kXYPlane, so that default planes
  // built during static initialisation of other files see valid data.
  m_uAxis = ZaGeVector3d(1, 0, 0);
  // The axes form a right-handed unit frame, (1,0,0) x (0,1,0) = (0,0,1). The origin is not
  // written here and keeps what the base constructor gave it.
  m_vAxis = ZaGeVector3d(0, 1, 0);
  m_normal = ZaGeVector3d(0, 0, 1);
}

ZaGePlaneImpl::ZaGePlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
  ZaGePlanarEntImpl::set(origin, normal);
}

// The origin is the middle argument here, but the first one in the overload that takes two axis
// vectors.
ZaGePlaneImpl::ZaGePlaneImpl(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt) {
  ZaGePlanarEntImpl::set(uPnt, origin, vPnt);
}

ZaGePlaneImpl::ZaGePlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis) {
  ZaGePlanarEntImpl::set(origin, uAxis, vAxis);
}

ZaGePlaneImpl::ZaGePlaneImpl(double a, double b, double c, double d) { ZaGePlanarEntImpl::set(a, b, c, d); }

ZaGePlaneImpl::~ZaGePlaneImpl() = default;

bool ZaGePlaneImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPlane || ZaGePlanarEntImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePlaneImpl::type() const { return ZaGe::kPlane; }

ZaGeEntity3dImpl* ZaGePlaneImpl::copy() const { return newPlaneImpl(*this); }

// The base class name in the call is required: a plain set(point, normal) would pick this same
// overload and recurse without end.
ZaGePlaneImpl& ZaGePlaneImpl::set(const ZaGePoint3d& point, const ZaGeVector3d& normal) {
  ZaGePlanarEntImpl::set(point, normal);
  return *this;
}

ZaGePlaneImpl& ZaGePlaneImpl::set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt) {
  ZaGePlanarEntImpl::set(uPnt, origin, vPnt);
  return *this;
}

ZaGePlaneImpl& ZaGePlaneImpl::set(double a, double b, double c, double d) {
  ZaGePlanarEntImpl::set(a, b, c, d);
  return *this;
}

ZaGePlaneImpl& ZaGePlaneImpl::set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis,
                                  const ZaGeVector3d& vAxis) {
  ZaGePlanarEntImpl::set(origin, uAxis, vAxis);
  return *this;
}

// ---- public plane ----------------------------------------------------------------

ZaGePlane::ZaGePlane() { connectTo(newPlaneImpl()); }

ZaGePlane::ZaGePlane(const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
  connectTo(newPlaneImpl(origin, normal));
}

ZaGePlane::ZaGePlane(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt) {
  connectTo(newPlaneImpl(uPnt, origin, vPnt));
}

ZaGePlane::ZaGePlane(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis) {
  connectTo(newPlaneImpl(origin, uAxis, vAxis));
}

ZaGePlane::ZaGePlane(double a, double b, double c, double d) { connectTo(newPlaneImpl(a, b, c, d)); }

// The copy gets an implementation of its own, so a later set on one plane does not reach the
// other.
ZaGePlane::ZaGePlane(const ZaGePlane& other) : ZaGePlanarEnt(other) { connectTo(newPlaneImpl(other.plimpl())); }

ZaGePlane& ZaGePlane::operator=(const ZaGePlane& other) {
  if (this == &other) return *this;
  // When both sides are plain planes the connected implementation is overwritten where it is,
  // without a new allocation.
  if (pimpl().type() == ZaGe::kPlane && other.pimpl().type() == ZaGe::kPlane) {
    plimpl() = other.plimpl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

ZaGePlane& ZaGePlane::set(const ZaGePoint3d& point, const ZaGeVector3d& normal) {
  plimpl().set(point, normal);
  return *this;
}

ZaGePlane& ZaGePlane::set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt) {
  plimpl().set(uPnt, origin, vPnt);
  return *this;
}

ZaGePlane& ZaGePlane::set(double a, double b, double c, double d) {
  plimpl().set(a, b, c, d);
  return *this;
}

ZaGePlane& ZaGePlane::set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis) {
  plimpl().set(origin, uAxis, vAxis);
  return *this;
}

// ---- global planes ---------------------------------------------------------------

const ZaGePlaneImpl ZaGePlaneImpl::kXYPlane(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
// The axes follow the cyclic order, so u x v is the positive remaining axis: Y x Z = X here, and Z
// x X = Y for the next plane.
const ZaGePlaneImpl ZaGePlaneImpl::kYZPlane(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1));
const ZaGePlaneImpl ZaGePlaneImpl::kZXPlane(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0));

namespace {

// The static implementation objects live in raw storage that nothing else
// destroys: the global public plane that owns each one runs its destructor
// exactly once at exit, and its operator delete leaves the storage alone.
using StaticPlaneImpl = ZaGeStaticImpl<ZaGePlaneImpl>;
// A byte array alone guarantees no more than byte alignment, so alignas is needed before an object
// may be constructed in it.
alignas(StaticPlaneImpl) unsigned char kXYPlaneImpl[sizeof(StaticPlaneImpl)];
alignas(StaticPlaneImpl) unsigned char kYZPlaneImpl[sizeof(StaticPlaneImpl)];
alignas(StaticPlaneImpl) unsigned char kZXPlaneImpl[sizeof(StaticPlaneImpl)];

ZaGeEntity3dImpl* staticPlane(unsigned char* storage, const ZaGePlaneImpl& source) {
  return new (storage) StaticPlaneImpl(source);
}

}  // namespace

// Objects in one source file are initialised in order of definition, so the implementation
// constants copied here are ready. Moving these lines above them would copy planes not yet
// constructed.
const ZaGePlane ZaGePlane::kXYPlane(staticPlane(kXYPlaneImpl, ZaGePlaneImpl::kXYPlane));
const ZaGePlane ZaGePlane::kYZPlane(staticPlane(kYZPlaneImpl, ZaGePlaneImpl::kYZPlane));
const ZaGePlane ZaGePlane::kZXPlane(staticPlane(kZXPlaneImpl, ZaGePlaneImpl::kZXPlane));
