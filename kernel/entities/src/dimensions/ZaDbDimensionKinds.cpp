// The concrete dimensions: registration and the filing of their own
// fields after the base's, through their declared field lists.
#include "entities/dimensions/ZaDbDimensionKinds.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <type_traits>

#include "dimensions/ZaDbDimensionRx.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbDimensionKindsDetail {
/// Moves every point field; other fields stay.
class TransformVisitor {
 public:
  explicit TransformVisitor(const ZaGeMatrix3d& m) : m_m(m) {}
  // A field list hands each field to the visitor method of its type, so a visitor has to offer all
  // four even when it acts on points alone.
  void point(const ZaDbFieldDecl&, ZaGePoint3d& p) { p.transformBy(m_m); }
  // Lengths and angles don't follow the matrix here. The rotated and radial kinds, which need
  // that, work them out in their own transformBy further down.
  void real(const ZaDbFieldDecl&, double&) {}
  void angle(const ZaDbFieldDecl&, double&) {}
  void i16(const ZaDbFieldDecl&, std::int16_t&) {}

 private:
  // Held by reference, so the visitor must not outlive the matrix. Each transformBy builds one on
  // its stack and uses it for a single walk.
  const ZaGeMatrix3d& m_m;
};

/// Finds the point field of one DXF group code.
class PointFinder {
 public:
  explicit PointFinder(int code) : m_code(code) {}
  // Stays null when no point field has the code. Otherwise it points into the visited impl, so a
  // write through it changes the dimension itself, and it is valid only as long as that impl is.
  ZaGePoint3d* found = nullptr;
  void point(const ZaDbFieldDecl& f, ZaGePoint3d& p) {
    // The walk doesn't stop at a match: if two point fields of one kind had the same code, the
    // later one in the list would win.
    if (f.dxfCode == m_code) found = &p;
  }
  void real(const ZaDbFieldDecl&, double&) {}
  void angle(const ZaDbFieldDecl&, double&) {}
  void i16(const ZaDbFieldDecl&, std::int16_t&) {}

 private:
  int m_code;
};

/// The base's groups, then the kind's sections (`markers`, in order),
/// each read through the field list.
template <class Impl, class Base>
ZaResult dxfIn(Base* dim, Impl* impl, ZaDbDxfFiler* filer, std::initializer_list<const wchar_t*> markers) {
  // The qualified name is needed: `dim` has the type of the concrete kind, so a plain dxfInFields
  // would find the kind's own method, which calls this template, and never end.
  ZaResult result = dim->ZaDbDimension::dxfInFields(filer);
  if (result != eOk) return result;
  for (const wchar_t* marker : markers) {
    // A missing section is no error. Reading stops there with eOk, the fields keep the values they
    // had, and later markers are not tried.
    if (!filer->atSubclassData(marker)) return eOk;
    // The lambda runs for a group code of the section and reports whether one of the kind's fields
    // took it.
    ZaDbEntFiling::readSubclass(filer, impl, [&](int code) {
      // A visitor serves one code only, so a new one is built and the whole field list walked
      // again for each group. The list isn't split by marker: a field is accepted under whichever
      // of the kind's markers it turns up.
      ZaDbDxfInVisitor visitor(filer, code);
      Impl::ownFields(*impl, visitor);
      return visitor.found;
    });
  }
  return eOk;
}

// Writes the base's groups, the first marker, all of the kind's fields, and then the remaining
// markers with nothing after them. For a rotated dimension that gives the aligned marker, the
// points and angles, and last the bare rotated marker. dxfIn can read this back because it offers
// the full field list in every section.
template <class Impl, class Base>
ZaResult dxfOut(const Base* dim, const Impl* impl, ZaDbDxfFiler* filer,
                std::initializer_list<const wchar_t*> markers) {
  ZaResult result = dim->ZaDbDimension::dxfOutFields(filer);
  if (result != eOk) return result;
  // Dereferenced without a test, so a kind must pass at least one marker.
  filer->wrSubclassMarker(*markers.begin());
  ZaDbDxfOutVisitor visitor(filer, true);
  Impl::ownFields(*impl, visitor);
  for (auto it = markers.begin() + 1; it != markers.end(); ++it) filer->wrSubclassMarker(*it);
  return eOk;
}

/// The file fields of a kind, read: points of three doubles, doubles,
/// bits and bytes.
struct FileIn {
  // Not owned; the filer belongs to the caller of dwgIn. FileOut below must keep the same method
  // names, since one fileFields template drives both.
  ZaDbDwgFiler* f;
  void pt(ZaGePoint3d& p) { p = f->rdPoint3d(); }
  // The file holds x and y only. The caller supplies z, which therefore has to be known before
  // this point is read.
  void pt2(ZaGePoint3d& p, double z) {
    const ZaGePoint2d q = f->rdPoint2d();
    p = ZaGePoint3d(q.x, q.y, z);
  }
  void d(double& v) { v = f->rdDouble(); }
  // A 16-bit flag takes one bit in the file, so it comes back as 0 or 1 whatever nonzero value was
  // written: 5 goes out as true and returns as 1.
  void b(std::int16_t& v) { v = f->rdBool() ? 1 : 0; }
  // Only the lowest bit of the byte counts. A byte of 3 reads as true and a byte of 2 as false;
  // writing gives 1 or 0.
  void xFlag(bool& v) { v = (f->rdUInt8() & 1) != 0; }
  // Steps over a double that has no member. Reading drops it and writing puts 0.0 in its place, so
  // that the fields after it keep their position.
  void skipDouble() { f->rdDouble(); }
};
/// The same fields written.
struct FileOut {
  // The unused second parameter of pt2 below is there to match the reader's signature.
  ZaDbDwgFiler* f;
  void pt(const ZaGePoint3d& p) { f->wrPoint3d(p); }
  void pt2(const ZaGePoint3d& p, double) { f->wrPoint2d(ZaGePoint2d(p.x, p.y)); }
  void d(double v) { f->wrDouble(v); }
  void b(std::int16_t v) { f->wrBool(v != 0); }
  void xFlag(bool v) { f->wrUInt8(v ? 1 : 0); }
  void skipDouble() { f->wrDouble(0.0); }
};

// Each kind's fields after the base's in DWG files.
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbAlignedDimensionImpl*) {
  // The order of the calls is the order in the file, for reading and writing alike; moving one
  // shifts every later field. R is the const impl when writing and the plain one when reading. The
  // unnamed pointer parameter only selects the overload and is never dereferenced, so null will
  // do.
  io.pt(r.m_xLine1), io.pt(r.m_xLine2), io.pt(r.m_defPoint), io.d(r.m_oblique);
}
// The rotated kind is the aligned layout with the rotation behind it. The cast null pointer picks
// the aligned overload by type; passing the impl's own type would call this overload again.
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbRotatedDimensionImpl*) {
  fileFields(r, io, static_cast<const ZaDbAlignedDimensionImpl*>(nullptr));
  io.d(r.m_rotation);
}
// m_defPoint is a member of the base impl, but its place in the file differs by kind: first here,
// third for the aligned kind and last for the two-line angular kind.
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDb3PointAngularDimensionImpl*) {
  io.pt(r.m_defPoint), io.pt(r.m_xLine1), io.pt(r.m_xLine2), io.pt(r.m_center);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDb2LineAngularDimensionImpl*) {
  // The arc point loses its z in the file and takes it back from m_textPosition, a member of the
  // base. This works because dwgIn reads the base's fields before it comes here.
  io.pt2(r.m_arcPoint, r.m_textPosition.z);
  io.pt(r.m_xLine1Start), io.pt(r.m_xLine1End), io.pt(r.m_xLine2Start), io.pt(r.m_defPoint);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbRadialDimensionImpl*) {
  // Definition point first, then chord point. The diametric layout below has the two the other way
  // round, so they can't share one function.
  io.pt(r.m_defPoint), io.pt(r.m_chordPoint), io.d(r.m_leaderLength);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbDiametricDimensionImpl*) {
  io.pt(r.m_chordPoint), io.pt(r.m_defPoint), io.d(r.m_leaderLength);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbOrdinateDimensionImpl*) {
  // The axis choice takes a whole byte here, not a single bit like the flags of the arc length
  // kind.
  io.pt(r.m_defPoint), io.pt(r.m_definingPoint), io.pt(r.m_leaderEndPoint), io.xFlag(r.m_ordinateXAxis);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbArcDimensionImpl*) {
  io.pt(r.m_defPoint), io.pt(r.m_xLine1), io.pt(r.m_xLine2), io.pt(r.m_center);
  // The two flags are 16-bit members stored as single bits. The leader points after them are filed
  // whether or not m_hasLeader is set, so the layout has a fixed length.
  io.b(r.m_isPartial), io.d(r.m_arcStart), io.d(r.m_arcEnd), io.b(r.m_hasLeader);
  io.pt(r.m_leader1), io.pt(r.m_leader2);
}
template <class R, class Io>
void fileFields(R& r, Io& io, const ZaDbRadialDimensionLargeImpl*) {
  // The skipped double lies between the chord point and the override center. Without it both
  // points behind it would be read eight bytes off.
  io.pt(r.m_defPoint), io.pt(r.m_chordPoint), io.skipDouble(), io.pt(r.m_overrideCenter), io.pt(r.m_jogPoint);
}

/// The kind's groups of an R12 record: points in two dimensions for files
/// of version 11 and older (the rotated kind's always in three), angles
/// and reals as they are; the linear kinds add the oblique angle.
class R12OutVisitor {
 public:
  R12OutVisitor(ZaDbDxfFiler* filer, bool always3d)
      : m_filer(filer), m_flat(!always3d && filer->dwgVersion() <= ZaDb::kDHL_1004) {}
  void point(const ZaDbFieldDecl& f, const ZaGePoint3d& p) {
    if (m_flat) m_filer->wrPoint2d(f.dxfCode, ZaGePoint2d(p.x, p.y));
    else m_filer->wrPoint3d(f.dxfCode, p);
  }
  void real(const ZaDbFieldDecl& f, double v) { m_filer->wrDouble(f.dxfCode, v); }
  void angle(const ZaDbFieldDecl& f, double v) { m_filer->wrAngleOpt(f.dxfCode, v, 0.0); }
  void i16(const ZaDbFieldDecl& f, std::int16_t v) { m_filer->wrInt16(f.dxfCode, v); }

 private:
  ZaDbDxfFiler* m_filer;
  bool m_flat;
};

template <class Impl>
void writeR12(const Impl* impl, ZaDbDxfFiler* filer) {
  // The flag for three dimensions is true for the rotated impl alone. The aligned impl, though its
  // base class, gets flat points in old versions.
  R12OutVisitor visitor(filer, std::is_same_v<Impl, ZaDbRotatedDimensionImpl>);
  Impl::ownFields(*impl, visitor);
  // std::is_base_of also holds for a class and itself, so this covers the aligned and the rotated
  // impl. With a plain `if`, m_oblique would have to exist in the other impls for the template to
  // compile.
  if constexpr (std::is_base_of_v<ZaDbAlignedDimensionImpl, Impl>) filer->wrAngleOpt(52, impl->m_oblique, 0.0);
}

// Two layouts exist. A file filer gets the fixed order of fileFields, and other filer types get
// the declared field list. A new field has to go into both: left out of the first it is missing
// from DWG files, left out of the second it is lost wherever a filer of another type is used.
template <class Impl, class Base>
ZaResult dwgIn(Base* dim, Impl* impl, ZaDbDwgFiler* filer) {
  ZaResult result = dim->ZaDbDimension::dwgInFields(filer);
  if (result != eOk) return result;
  if (filer->filerType() == ZaDb::kFileFiler) {
    FileIn io{filer};
    // The impl is passed twice: first as the data, then as a pointer whose type picks the
    // overload.
    fileFields(*impl, io, impl);
    return eOk;
  }
  ZaDbDwgInVisitor visitor(filer);
  Impl::ownFields(*impl, visitor);
  return eOk;
}

template <class Impl, class Base>
ZaResult dwgOut(const Base* dim, const Impl* impl, ZaDbDwgFiler* filer) {
  // The mirror of dwgIn: the base's fields have to come first here as well, and the same test on
  // the filer type must choose the layout, or the reader would take fields from the wrong place.
  ZaResult result = dim->ZaDbDimension::dwgOutFields(filer);
  if (result != eOk) return result;
  if (filer->filerType() == ZaDb::kFileFiler) {
    FileOut io{filer};
    fileFields(*impl, io, impl);
    return eOk;
  }
  ZaDbDwgOutVisitor visitor(filer);
  Impl::ownFields(*impl, visitor);
  return eOk;
}
}  // namespace ZaDbDimensionKindsDetail

// Gives a concrete dimension its constructor, its four filing methods and the three hooks that
// work on its own field list. The variable arguments are its DXF markers in file order: two for
// the rotated kind, one for the others. The filing methods assert access first; readOwnGroup,
// ownPoint and writeOwnR12 don't, so their callers have to have the object open in the right mode.
#define ZA_DBDIM_KIND_METHODS(ClassName, ImplName, ...)                                                  \
  ClassName::ClassName() : ZaDbDimension(new ImplName) {}                                                \
  ZaResult ClassName::dxfInFields(ZaDbDxfFiler* filer) {                                                 \
    assertWriteEnabled();                                                                                \
    return ZaDbDimensionKindsDetail::dxfIn(this, kindImpl(), filer, {__VA_ARGS__});                      \
  }                                                                                                      \
  ZaResult ClassName::dxfOutFields(ZaDbDxfFiler* filer) const {                                          \
    assertReadEnabled();                                                                                 \
    return ZaDbDimensionKindsDetail::dxfOut(this, kindImpl(), filer, {__VA_ARGS__});                     \
  }                                                                                                      \
  ZaResult ClassName::dwgInFields(ZaDbDwgFiler* filer) {                                                 \
    assertWriteEnabled();                                                                                \
    return ZaDbDimensionKindsDetail::dwgIn(this, kindImpl(), filer);                                     \
  }                                                                                                      \
  ZaResult ClassName::dwgOutFields(ZaDbDwgFiler* filer) const {                                          \
    assertReadEnabled();                                                                                 \
    return ZaDbDimensionKindsDetail::dwgOut(this, kindImpl(), filer);                                    \
  }                                                                                                      \
  bool ClassName::readOwnGroup(ZaDbDxfFiler* filer, int code) {                                          \
    ZaDbDxfInVisitor visitor(filer, code);                                                               \
    ImplName::ownFields(*kindImpl(), visitor);                                                           \
    return visitor.found;                                                                                \
  }                                                                                                      \
  ZaGePoint3d* ClassName::ownPoint(int code) {                                                           \
    ZaDbDimensionKindsDetail::PointFinder finder(code);                                                  \
    ImplName::ownFields(*kindImpl(), finder);                                                            \
    return finder.found;                                                                                 \
  }                                                                                                      \
  void ClassName::writeOwnR12(ZaDbDxfFiler* filer) const {                                               \
    ZaDbDimensionKindsDetail::writeR12(kindImpl(), filer);                                               \
  }

// Each kind moves every point it declares with the base's members.
#define ZA_DBDIM_IMPL_TRANSFORM(ImplName)                                                          \
  ZaResult ImplName::transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal) { \
    const ZaResult result = ZaDbDimensionImpl::transformBy(dim, xform, turnHorizontal);           \
    if (result != eOk) return result;                                                              \
    ZaDbDimensionKindsDetail::TransformVisitor visitor(xform);                                     \
    ownFields(*this, visitor);                                                                     \
    return eOk;                                                                                    \
  }

// These kinds need no more than their points moved. If the base's transformBy fails, its result is
// returned and the kind's own points stay where they were.
ZA_DBDIM_IMPL_TRANSFORM(ZaDbAlignedDimensionImpl)
ZA_DBDIM_IMPL_TRANSFORM(ZaDb3PointAngularDimensionImpl)
ZA_DBDIM_IMPL_TRANSFORM(ZaDb2LineAngularDimensionImpl)
ZA_DBDIM_IMPL_TRANSFORM(ZaDbOrdinateDimensionImpl)
ZA_DBDIM_IMPL_TRANSFORM(ZaDbArcDimensionImpl)
ZA_DBDIM_IMPL_TRANSFORM(ZaDbRadialDimensionLargeImpl)

// An oblique angle of 0 means extension lines square to the dimension
// line; it is turned as such and comes back to 0 when they are square
// again.
ZaResult ZaDbRotatedDimensionImpl::transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal) {
  // Saved before the call below, which may change m_normal. The rotation is measured in the plane
  // of the old normal, so that plane is needed to take its direction to world space.
  const ZaGeVector3d oldNormal = m_normal;
  const ZaResult result = ZaDbAlignedDimensionImpl::transformBy(dim, xform, turnHorizontal);
  if (result != eOk) return result;
  // Applied from right to left: from the old plane to the world, through xform, and into the new
  // plane. It carries a direction from the old plane's coordinates to those of the new one.
  const ZaGeMatrix3d oldToNew =
      ZaGeMatrix3d::worldToPlane(m_normal) * xform * ZaGeMatrix3d::planeToWorld(oldNormal);
  const double oblique = std::fabs(m_oblique) <= 1e-10 ? std::numbers::pi / 2 : m_oblique;
  // u runs along the dimension line and w along the extension lines. They are sent through the
  // matrix separately, so an uneven scale can change the angle between them: with rotation 45
  // degrees, oblique 0 and x doubled, u comes to about 26.6 degrees and w to about 153.4, which
  // leaves an oblique angle of about 126.9.
  const ZaGeVector3d u = oldToNew * ZaGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  const ZaGeVector3d w =
      oldToNew * ZaGeVector3d(std::cos(m_rotation + oblique), std::sin(m_rotation + oblique), 0.0);
  // atan2 needs only the direction, so a change in the vectors' length doesn't matter. The result
  // lies between -pi and pi.
  m_rotation = std::atan2(u.y, u.x);
  m_oblique = std::atan2(w.y, w.x) - m_rotation;
  // Has to follow the new m_rotation, which it compares with the horizontal rotation.
  if (turnHorizontal && std::fabs(m_rotation - m_horizontalRotation) <= 1e-10) m_horizontalRotation = 0.0;
  constexpr double kSquare = std::numbers::pi / 2;
  // Square can show up as plus or minus 90 degrees, or as -270 when w passes the end of atan2's
  // range. With u at 150 degrees, w at 240 is reported as -120, so the difference is -270, and
  // adding 360 gives 90.
  if (std::fabs(std::fabs(m_oblique) - kSquare) <= 1e-10 || std::fabs(m_oblique + 2 * std::numbers::pi - kSquare) <= 1e-10)
    m_oblique = 0.0;
  return eOk;
}

// The leader's end goes through the matrix with the chord point, and the
// leader length becomes their distance (its sign kept), so that a copy
// under an uneven scale keeps its leader end where the matrix puts it.
ZaResult ZaDbRadialDimensionImpl::transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal) {
  // Unit direction from the chord point to the definition point. It is taken before the base's
  // transformBy, since m_defPoint is the base's member and may be moved there.
  ZaGeVector3d d = m_defPoint - m_chordPoint;
  // When the two points coincide there is nothing to normalize, so the direction comes from the
  // horizontal rotation instead.
  if (d.isZeroLength(ZaGeContext::gTol))
    d = ZaGeVector3d(std::cos(-m_horizontalRotation), std::sin(-m_horizontalRotation), 0.0);
  else
    d.normalize(ZaGeContext::gTol);
  const ZaResult result = ZaDbDimensionImpl::transformBy(dim, xform, turnHorizontal);
  if (result != eOk) return result;
  // Still uses the old chord point, which must not be moved before this. With the definition point
  // at 0, the chord point at 10 on the x axis and a length of 2, the leader ends at 8. A scale by
  // 3 gives 30 and 24, and so a length of 6.
  ZaGePoint3d leader = m_chordPoint + d * m_leaderLength;
  m_chordPoint.transformBy(xform);
  leader.transformBy(xform);
  // A distance is never negative, so the old sign is put back: a length of -2 becomes -6 under
  // that scale.
  m_leaderLength = m_chordPoint.distanceTo(leader) * (m_leaderLength < 0.0 ? -1.0 : 1.0);
  return eOk;
}

namespace ZaDbDimensionKindsDetail {
/// The base's elevation, then `points` of the kind onto it in turn.
void elevate(ZaDbDimensionImpl* impl, std::initializer_list<ZaGePoint3d*> points, double elevation,
             const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) {
  // Named with its class so that the call doesn't come back to the kind's setElevation, which
  // called this.
  impl->ZaDbDimensionImpl::setElevation(elevation, toPlane, toWorld);
  for (ZaGePoint3d* p : points) ZaDbDimensionImpl::recomputeElevation(*p, elevation, toPlane, toWorld);
}
}  // namespace ZaDbDimensionKindsDetail

// The list names just the kind's own points. m_defPoint belongs to the base and is left to the
// base's setElevation, here and in the kinds below.
void ZaDbAlignedDimensionImpl::setElevation(double e, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) {
  ZaDbDimensionKindsDetail::elevate(this, {&m_xLine1, &m_xLine2}, e, toPlane, toWorld);
}
void ZaDb3PointAngularDimensionImpl::setElevation(double e, const ZaGeMatrix3d& toPlane,
                                                  const ZaGeMatrix3d& toWorld) {
  ZaDbDimensionKindsDetail::elevate(this, {&m_xLine1, &m_xLine2, &m_center}, e, toPlane, toWorld);
}
// The arc point stays where it is.
void ZaDb2LineAngularDimensionImpl::setElevation(double e, const ZaGeMatrix3d& toPlane,
                                                 const ZaGeMatrix3d& toWorld) {
  ZaDbDimensionKindsDetail::elevate(this, {&m_xLine1Start, &m_xLine1End, &m_xLine2Start}, e, toPlane, toWorld);
}
void ZaDbRadialDimensionImpl::setElevation(double e, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) {
  ZaDbDimensionKindsDetail::elevate(this, {&m_chordPoint}, e, toPlane, toWorld);
}
void ZaDbOrdinateDimensionImpl::setElevation(double e, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) {
  ZaDbDimensionKindsDetail::elevate(this, {&m_definingPoint, &m_leaderEndPoint}, e, toPlane, toWorld);
}

namespace ZaDbDimKindLit = ZaDbFileLiterals;

// All nine kinds are registered directly under ZaDbDimension. A rotated dimension is therefore not
// a kind of aligned dimension to the class system, although its impl derives from the aligned
// impl; code that wants both has to test for both.
ZA_DBDIM_SLOT_MEMBERS(ZaDbOrdinateDimension, ZaDbDimension, 20)
ZA_DBDIM_SLOT_MEMBERS(ZaDbRotatedDimension, ZaDbDimension, 21)
ZA_DBDIM_SLOT_MEMBERS(ZaDbAlignedDimension, ZaDbDimension, 22)
ZA_DBDIM_SLOT_MEMBERS(ZaDb3PointAngularDimension, ZaDbDimension, 23)
ZA_DBDIM_SLOT_MEMBERS(ZaDb2LineAngularDimension, ZaDbDimension, 24)
ZA_DBDIM_SLOT_MEMBERS(ZaDbRadialDimension, ZaDbDimension, 25)
ZA_DBDIM_SLOT_MEMBERS(ZaDbDiametricDimension, ZaDbDimension, 26)
ZA_DBENT_DEFINE_MEMBERS(ZaDbArcDimension, ZaDbDimension, ZaDbDimKindLit::kArcDimensionClassName, ZaDbDimKindLit::kArcDimensionDxfName)
ZA_DBENT_DEFINE_MEMBERS(ZaDbRadialDimensionLarge, ZaDbDimension, ZaDbDimKindLit::kRadialDimensionLargeClassName,
                        ZaDbDimKindLit::kRadialDimensionLargeDxfName)

ZA_DBDIM_KIND_METHODS(ZaDbAlignedDimension, ZaDbAlignedDimensionImpl, ZaDbDimKindLit::kAlignedDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbRotatedDimension, ZaDbRotatedDimensionImpl, ZaDbDimKindLit::kAlignedDimensionClassName,
                      ZaDbDimKindLit::kRotatedDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDb3PointAngularDimension, ZaDb3PointAngularDimensionImpl, ZaDbDimKindLit::k3PointAngularDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDb2LineAngularDimension, ZaDb2LineAngularDimensionImpl, ZaDbDimKindLit::k2LineAngularDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbRadialDimension, ZaDbRadialDimensionImpl, ZaDbDimKindLit::kRadialDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbDiametricDimension, ZaDbDiametricDimensionImpl, ZaDbDimKindLit::kDiametricDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbOrdinateDimension, ZaDbOrdinateDimensionImpl, ZaDbDimKindLit::kOrdinateDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbArcDimension, ZaDbArcDimensionImpl, ZaDbDimKindLit::kArcDimensionClassName)
ZA_DBDIM_KIND_METHODS(ZaDbRadialDimensionLarge, ZaDbRadialDimensionLargeImpl, ZaDbDimKindLit::kRadialDimensionLargeClassName)

// ----- Arc length dimension -----

#define ZA_DB_ARC_DIM_FIELD(Type, Arg, getter, setter, member) \
  Type ZaDbArcDimension::getter() const {                    \
    assertReadEnabled();                                     \
    return Type(kindImpl()->member);                         \
  }                                                          \
  void ZaDbArcDimension::setter(Arg value) {                 \
    assertWriteEnabled();                                    \
    kindImpl()->member = decltype(kindImpl()->member)(value); \
  }
ZA_DB_ARC_DIM_FIELD(ZaGePoint3d, const ZaGePoint3d&, xLine1Point, setXLine1Point, m_xLine1)
ZA_DB_ARC_DIM_FIELD(ZaGePoint3d, const ZaGePoint3d&, xLine2Point, setXLine2Point, m_xLine2)
ZA_DB_ARC_DIM_FIELD(ZaGePoint3d, const ZaGePoint3d&, centerPoint, setCenterPoint, m_center)
ZA_DB_ARC_DIM_FIELD(ZaGePoint3d, const ZaGePoint3d&, leader1Point, setLeader1Point, m_leader1)
ZA_DB_ARC_DIM_FIELD(ZaGePoint3d, const ZaGePoint3d&, leader2Point, setLeader2Point, m_leader2)
ZA_DB_ARC_DIM_FIELD(bool, bool, isPartial, setIsPartial, m_isPartial)
ZA_DB_ARC_DIM_FIELD(bool, bool, hasLeader, setHasLeader, m_hasLeader)
ZA_DB_ARC_DIM_FIELD(double, double, arcStartParam, setArcStartParam, m_arcStart)
ZA_DB_ARC_DIM_FIELD(double, double, arcEndParam, setArcEndParam, m_arcEnd)
#undef ZA_DB_ARC_DIM_FIELD

std::int16_t ZaDbArcDimension::arcSymbolType() const { return std::int16_t(dimVar(90).i); }
// The type isn't a member of the impl but an override of dimension variable 90, which the getter
// reads through dimVar.
void ZaDbArcDimension::setArcSymbolType(std::int16_t type) {
  ZaDbDimVarValue v;
  v.i = type;
  setDimVarOverride(90, v);
}

void ZaDbArcDimensionImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // For versions up to kDHL_1009 the dimension is broken into a block in either format. From there
  // up to kDHL_1014 this happens for DXF only, and a DWG save goes on to the base.
  if (version <= ZaDb::kDHL_1009 || (version <= ZaDb::kDHL_1014 && saveType == ZaDb::kDxf)) {
    BreakToBlock(ZaSmartPtr<ZaDbEntity>(static_cast<ZaDbEntity*>(object)), version, true);
    return;
  }
  ZaDbDimensionImpl::decomposeForSave(object, saveType, version);
}

void ZaDbArcDimensionImpl::copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                                               ZaDbObjectContextData* defaultData) {
  // The base copies the values shared by all kinds. Its point copying has no branch for the arc
  // length dimension, so the arc point is set here afterwards; data of another class leaves
  // m_defPoint alone.
  ZaDbDimensionImpl::copyFromContextData(object, data, defaultData);
  if (const auto* angular = dynamic_cast<const ZaDbAngularDimensionObjectContextData*>(data))
    m_defPoint = angular->arcPoint();
}

// dynamic_cast gives null for null data as well as for data of another class, and both cases fall
// back to the dimension's own point.
ZaGePoint3d ZaDbArcDimensionImpl::getDimLineDefPt(const ZaDbObjectContextData* data) const {
  const auto* angular = dynamic_cast<const ZaDbAngularDimensionObjectContextData*>(data);
  return angular ? angular->arcPoint() : m_defPoint;
}

void ZaDbArcDimensionImpl::setDimLineDefPt(ZaDbObjectContextData* data, const ZaGePoint3d& point) {
  auto* angular = dynamic_cast<ZaDbAngularDimensionObjectContextData*>(data);
  // Only data of a scale other than the default receives the point. With default data, none, or
  // data of another class, it goes into the dimension.
  if (angular && !angular->isDefaultContextData()) angular->setArcPoint(point);
  else m_defPoint = point;
}

namespace ZaDbDimensionKindsDetail {
struct KindRow {
  const wchar_t* marker;
  int typeFlag;
  // A function, not its result, so that the class is asked for at lookup time and not while the
  // table is being set up.
  ZaRxClass* (*desc)();
};
const KindRow kKinds[] = {
    {ZaDbDimKindLit::kRotatedDimensionClassName, 0, &ZaDbRotatedDimension::desc},
    {ZaDbDimKindLit::kAlignedDimensionClassName, 1, &ZaDbAlignedDimension::desc},
    {ZaDbDimKindLit::k2LineAngularDimensionClassName, 2, &ZaDb2LineAngularDimension::desc},
    {ZaDbDimKindLit::kDiametricDimensionClassName, 3, &ZaDbDiametricDimension::desc},
    {ZaDbDimKindLit::kRadialDimensionClassName, 4, &ZaDbRadialDimension::desc},
    {ZaDbDimKindLit::k3PointAngularDimensionClassName, 5, &ZaDb3PointAngularDimension::desc},
    {ZaDbDimKindLit::kOrdinateDimensionClassName, 6, &ZaDbOrdinateDimension::desc},
    {ZaDbDimKindLit::kArcDimensionClassName, 8, &ZaDbArcDimension::desc},
    {ZaDbDimKindLit::kRadialDimensionLargeClassName, 9, &ZaDbRadialDimensionLarge::desc},
};
}  // namespace ZaDbDimensionKindsDetail

// Finds the class by its marker and, if no row has that marker, by the type flag. The marker wins
// over the flag. Since a rotated dimension's data opens with the aligned marker, passing that one
// returns the aligned class even with a flag of 0.
ZaRxClass* zaDbDimensionClassOf(const ZaString& subclassMarker, int typeFlag) {
  using ZaDbDimensionKindsDetail::kKinds;
  for (const auto& row : kKinds)
    if (subclassMarker.iCompare(row.marker) == 0) return row.desc();
  // Only the low four bits give the kind: 33 and 1 both mean the aligned row. No row has 7 or a
  // value from 10 to 15, so these end in null.
  for (const auto& row : kKinds)
    if (row.typeFlag == (typeFlag & 0x0F)) return row.desc();
  return nullptr;
}
