// The tiled viewport record: defaults, naming and accessors.
#include "database/symtab/ZaDbViewportTableRecord.h"

#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbViewportTableRecord, ZaDbAbstractViewTableRecord, 65)

namespace zadb_vport {
constexpr double kAspect = 0.5068493151;

bool inUnitRange(const ZaGePoint2d& p) { return p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0; }

void setBit16(std::uint16_t& bits, std::uint16_t bit, bool on) {
  bits = std::uint16_t(on ? bits | bit : bits & ~bit);
}
}  // namespace zadb_vport

ZaDbViewportTableRecordImpl::ZaDbViewportTableRecordImpl() {
  m_view.m_viewHeight = 9.0;
  m_viewWidth = 9.0 / zadb_vport::kAspect;
  m_view.m_lensLength = 50.0;
  m_view.m_viewCenter = ZaGePoint2d(10.42990654205607, 4.5);
  m_view.m_viewDirection = ZaGeVector3d(0, 0, 1);
  m_view.m_ucsXAxis = ZaGeVector3d(1, 0, 0);
  m_view.m_ucsYAxis = ZaGeVector3d(0, 1, 0);
  m_ucsSavedWithViewport = true;
}

int ZaDbViewportTableRecordImpl::verifyName(const ZaString& name, bool) const {
  if (name.iCompare(ZaDbFileLiterals::kViewportActive) == 0) return -1;
  return ZaDbSymbolTableRecordImpl::verifyName(name, false);
}

void ZaDbViewportTableRecordImpl::checkTileModeCorners() {
  const bool sound = zadb_vport::inUnitRange(m_lowerLeft) && zadb_vport::inUnitRange(m_upperRight) &&
                     m_lowerLeft.x < m_upperRight.x && m_lowerLeft.y < m_upperRight.y;
  if (sound) return;
  m_lowerLeft = ZaGePoint2d(0, 0);
  m_upperRight = ZaGePoint2d(1, 1);
}

void ZaDbViewportTableRecordImpl::setDefaultVar(bool metric) {
  m_upperRight = ZaGePoint2d(1, 1);
  m_snapAngle = 0.0;
  m_snapPair = m_group68 = m_group69 = 0;
  m_gridOn = m_snapOn = m_isometricSnap = m_unknownFlag = false;
  m_fastZoom = m_ucsIconOn = m_ucsIconAtOrigin = true;
  m_view.m_lensLength = 50.0;
  m_circleSides = 100;
  m_ucsSavedWithViewport = true;
  m_view.m_ucsXAxis = ZaGeVector3d(1, 0, 0);
  m_view.m_ucsYAxis = ZaGeVector3d(0, 1, 0);
  m_view.m_viewDirection = ZaGeVector3d(0, 0, 1);
  m_view.m_viewCenter = metric ? ZaGePoint2d(344.1869158878504, 148.5) : ZaGePoint2d(10.42990654205607, 4.5);
  const double spacing = metric ? 10.0 : 0.5;
  m_snapIncrements = m_gridIncrements = ZaGePoint2d(spacing, spacing);
  m_view.m_viewHeight = metric ? 297.0 : 9.0;
  m_viewWidth = m_view.m_viewHeight / zadb_vport::kAspect;
  m_view.m_ambientColor.setColorIndex(250);
}

ZaDbViewportTableRecord::ZaDbViewportTableRecord() : ZaDbAbstractViewTableRecord(new ZaDbViewportTableRecordImpl) {}

// Getters assert read access, setters write access with undo; each reads or
// stores one field of the implementation record.
#define ZA_VPORT_FIELD(Type, Getter, Setter, field)  \
  Type ZaDbViewportTableRecord::Getter() const {     \
    assertReadEnabled();                             \
    return static_cast<Type>(vportImpl()->field);    \
  }                                                  \
  void ZaDbViewportTableRecord::Setter(Type value) { \
    assertWriteEnabled(true, true);                  \
    vportImpl()->field = value;                      \
  }

ZA_VPORT_FIELD(double, snapAngle, setSnapAngle, m_snapAngle)
ZA_VPORT_FIELD(unsigned short, circleSides, setCircleSides, m_circleSides)
ZA_VPORT_FIELD(short, snapPair, setSnapPair, m_snapPair)
ZA_VPORT_FIELD(bool, fastZoomsEnabled, setFastZoomsEnabled, m_fastZoom)
ZA_VPORT_FIELD(bool, iconEnabled, setIconEnabled, m_ucsIconOn)
ZA_VPORT_FIELD(bool, iconAtOrigin, setIconAtOrigin, m_ucsIconAtOrigin)
ZA_VPORT_FIELD(bool, gridEnabled, setGridEnabled, m_gridOn)
ZA_VPORT_FIELD(bool, snapEnabled, setSnapEnabled, m_snapOn)
ZA_VPORT_FIELD(bool, isometricSnapEnabled, setIsometricSnapEnabled, m_isometricSnap)
ZA_VPORT_FIELD(bool, isUcsSavedWithViewport, setUcsPerViewport, m_ucsSavedWithViewport)
#undef ZA_VPORT_FIELD

#define ZA_VPORT_POINT(Getter, Setter, field)                         \
  ZaGePoint2d ZaDbViewportTableRecord::Getter() const {               \
    assertReadEnabled();                                              \
    return vportImpl()->field;                                        \
  }                                                                   \
  void ZaDbViewportTableRecord::Setter(const ZaGePoint2d& value) {    \
    assertWriteEnabled(true, true);                                   \
    vportImpl()->field = value;                                       \
  }

ZA_VPORT_POINT(snapBase, setSnapBase, m_snapBase)
ZA_VPORT_POINT(snapIncrements, setSnapIncrements, m_snapIncrements)
ZA_VPORT_POINT(gridIncrements, setGridIncrements, m_gridIncrements)
#undef ZA_VPORT_POINT

ZaGePoint2d ZaDbViewportTableRecord::lowerLeftCorner() const {
  assertReadEnabled();
  return vportImpl()->m_lowerLeft;
}
void ZaDbViewportTableRecord::setLowerLeftCorner(const ZaGePoint2d& point) {
  if (!zadb_vport::inUnitRange(point)) throw ZaError(eInvalidInput);
  assertWriteEnabled(true, true);
  vportImpl()->m_lowerLeft = point;
}
ZaGePoint2d ZaDbViewportTableRecord::upperRightCorner() const {
  assertReadEnabled();
  return vportImpl()->m_upperRight;
}
void ZaDbViewportTableRecord::setUpperRightCorner(const ZaGePoint2d& point) {
  if (!zadb_vport::inUnitRange(point)) throw ZaError(eInvalidInput);
  assertWriteEnabled(true, true);
  vportImpl()->m_upperRight = point;
}

bool ZaDbViewportTableRecord::ucsFollowMode() const {
  assertReadEnabled();
  return (vportImpl()->m_view.m_viewMode & 0x08) != 0;
}
void ZaDbViewportTableRecord::setUcsFollowMode(bool on) {
  assertWriteEnabled(true, true);
  std::uint8_t& mode = vportImpl()->m_view.m_viewMode;
  mode = std::uint8_t(on ? mode | 0x08 : mode & ~0x08);
}
short ZaDbViewportTableRecord::gridMajor() const {
  assertReadEnabled();
  return short(vportImpl()->m_view.m_gridMajor);
}
void ZaDbViewportTableRecord::setGridMajor(short count) {
  assertWriteEnabled(true, true);
  vportImpl()->m_view.m_gridMajor = std::uint16_t(count);
}

// Two of the grid bits read inverted: a clear bit means bound to the limits
// and subdivision restricted.
bool ZaDbViewportTableRecord::isGridBoundToLimits() const {
  assertReadEnabled();
  return !(vportImpl()->m_gridFlags & ZaDbViewportTableRecordImpl::kGridBeyondLimits);
}
void ZaDbViewportTableRecord::setGridBoundToLimits(bool bound) {
  assertWriteEnabled(true, true);
  zadb_vport::setBit16(vportImpl()->m_gridFlags, ZaDbViewportTableRecordImpl::kGridBeyondLimits, !bound);
}
bool ZaDbViewportTableRecord::isGridAdaptive() const {
  assertReadEnabled();
  return (vportImpl()->m_gridFlags & ZaDbViewportTableRecordImpl::kGridAdaptive) != 0;
}
void ZaDbViewportTableRecord::setGridAdaptive(bool on) {
  assertWriteEnabled(true, true);
  zadb_vport::setBit16(vportImpl()->m_gridFlags, ZaDbViewportTableRecordImpl::kGridAdaptive, on);
}
bool ZaDbViewportTableRecord::isGridSubdivisionRestricted() const {
  assertReadEnabled();
  return !(vportImpl()->m_gridFlags & ZaDbViewportTableRecordImpl::kGridSubdivide);
}
void ZaDbViewportTableRecord::setGridSubdivisionRestricted(bool restricted) {
  assertWriteEnabled(true, true);
  zadb_vport::setBit16(vportImpl()->m_gridFlags, ZaDbViewportTableRecordImpl::kGridSubdivide, !restricted);
}
bool ZaDbViewportTableRecord::isGridFollow() const {
  assertReadEnabled();
  return (vportImpl()->m_gridFlags & ZaDbViewportTableRecordImpl::kGridFollow) != 0;
}
void ZaDbViewportTableRecord::setGridFollow(bool on) {
  assertWriteEnabled(true, true);
  zadb_vport::setBit16(vportImpl()->m_gridFlags, ZaDbViewportTableRecordImpl::kGridFollow, on);
}

ZaGsView* ZaDbViewportTableRecord::gsView() const {
  assertReadEnabled();
  return vportImpl()->m_gsView;
}
void ZaDbViewportTableRecord::setGsView(ZaGsView* view) {
  assertReadEnabled();
  vportImpl()->m_gsView = view;
}
