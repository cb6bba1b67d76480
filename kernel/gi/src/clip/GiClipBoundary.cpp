/*
 * Compares and duplicates clip boundaries. Equality leaves points, vectors and matrices to
 * isEqualTo but compares the two Z limits and the flags exactly, and the planar boundary copies
 * memberwise through its defaulted operations. Cloning a multi boundary clones its members one by
 * one into an object that owns them, and clearClonesArray is the step that deletes them.
 */
#include "gi/clip/GiClipBoundary.h"

#include <memory>

#include "gi/clip/GiClippedGeometryOutput.h"

bool ZaGiClipBoundary::operator==(const ZaGiClipBoundary& other) const {
  if (!m_vNormal.isEqualTo(other.m_vNormal) || !m_ptPoint.isEqualTo(other.m_ptPoint)) return false;
  // Comparing lengths first keeps the loop in range for both arrays. Points are matched by
  // position, so the same polygon started at another vertex counts as different.
  if (m_Points.length() != other.m_Points.length()) return false;
  for (unsigned i = 0; i < m_Points.length(); ++i)
    if (!m_Points[i].isEqualTo(other.m_Points[i])) return false;
  return m_xToClipSpace.isEqualTo(other.m_xToClipSpace) &&
         m_xInverseBlockRefXForm.isEqualTo(other.m_xInverseBlockRefXForm) && m_dFrontClipZ == other.m_dFrontClipZ &&
         m_dBackClipZ == other.m_dBackClipZ && m_bClippingFront == other.m_bClippingFront &&
         m_bClippingBack == other.m_bClippingBack && m_bDrawBoundary == other.m_bDrawBoundary;
}

ZaGiPlanarClipBoundary::ZaGiPlanarClipBoundary() = default;
ZaGiPlanarClipBoundary::ZaGiPlanarClipBoundary(const ZaGiPlanarClipBoundary& other) = default;
ZaGiPlanarClipBoundary& ZaGiPlanarClipBoundary::operator=(const ZaGiPlanarClipBoundary& other) = default;
ZaGiPlanarClipBoundary::~ZaGiPlanarClipBoundary() = default;

ZaGiAbstractClipBoundary* ZaGiMultiClipBoundary::clone() const {
  const unsigned n = m_clipBoundaries.length();
  ZaArray<const ZaGiAbstractClipBoundary*> members;
  members.setPhysicalLength(n);
  // The clone owns the members from the first one on, so that a member
  // whose cloning fails leaves nothing behind.
  std::unique_ptr<ZaGiMultiClipBoundaryClone> copy(new ZaGiMultiClipBoundaryClone(members));
  members = ZaArray<const ZaGiAbstractClipBoundary*>();
  for (unsigned i = 0; i < n; ++i) {
    const ZaGiAbstractClipBoundary* member = m_clipBoundaries[i];
    // A null member stays null in its place, so the clone keeps the length and order of the
    // original.
    copy->m_clipBoundaries.append(member ? member->clone() : nullptr);
  }
  return copy.release();
}

// Deleting a null entry does nothing. The fresh array drops the dead pointers, so a second call
// finds nothing to delete.
void ZaGiMultiClipBoundaryClone::clearClonesArray() {
  for (const ZaGiAbstractClipBoundary* member : m_clipBoundaries) delete member;
  m_clipBoundaries = ZaArray<const ZaGiAbstractClipBoundary*>();
}
