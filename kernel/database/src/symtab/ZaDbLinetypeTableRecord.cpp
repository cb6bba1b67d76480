// The linetype record: pattern accessors, traits and in-memory filing.
#include "database/symtab/ZaDbLinetypeTableRecord.h"

#include <algorithm>

#include "runtime/gi/GiTraits.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

// Implements the linetype record: a dash pattern with its length, comment and fit setting, held in
// an implementation object and reached through accessors that check the open mode. The drawing's
// standard linetypes are recognised by id; they keep their names, cannot be erased and hand no
// pattern to the traits. DWG filing has one form for files and another for the remaining filers,
// while DXF has a full and an R12 form. Readers and writers share the same field declarations, so
// the order and conditions on one side must match the other.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbLinetypeTableRecord, ZaDbSymbolTableRecord, 57)

bool ZaDbLinetypeTableRecordImpl::fixUnprintableCharacters(ZaString& text, ZaAuditInfo* info,
                                                           const ZaDbObject* object) {
  const bool fix = info->fixErrors();
  bool seen = false;
  // Runs from the end so that a deletion shifts only characters already examined.
  for (int i = text.getLength() - 1; i >= 0; --i) {
    const wchar_t c = text.getAt(i);
    // Codes 1 to 31 are the unprintable ones; 0 and everything from 32, the space, stay. In "A",
    // tab, "B" only the tab, code 9, is caught.
    if (c < 1 || c > 31) continue;
    seen = true;
    if (fix) text.deleteChars(i);
  }
  // One report covers the whole text, however many characters were found. When fixing, it shows
  // the text after the deletions.
  if (seen) info->printError(object, L"Description unprintable", text, ZaString());
  return seen;
}

ZaDbLinetypeTableRecord::ZaDbLinetypeTableRecord() : ZaDbSymbolTableRecord(new ZaDbLinetypeTableRecordImpl) {}

ZaString ZaDbLinetypeTableRecord::comments() const {
  assertReadEnabled();
  return linetypeImpl()->m_comments;
}
void ZaDbLinetypeTableRecord::setComments(const ZaString& text) {
  assertWriteEnabled();
  linetypeImpl()->m_comments = text;
}
double ZaDbLinetypeTableRecordImpl::patternLength() const {
  // A length marked valid wins over the dashes, even if the two disagree.
  if (m_patternLengthValid) return m_patternLength;
  double sum = 0.0;
  // Gaps are stored as negative lengths, so absolute values are summed: 0.5, -0.25, 0 and -0.25
  // give 1.0. The sum is not stored, and is worked out again on the next call.
  for (std::uint32_t i = m_dashes.size(); i-- > 0;) sum += std::fabs(m_dashes[i].length);
  return sum;
}

double ZaDbLinetypeTableRecord::patternLength() const {
  assertReadEnabled();
  return linetypeImpl()->patternLength();
}
void ZaDbLinetypeTableRecord::setPatternLength(double length) {
  assertWriteEnabled();
  linetypeImpl()->setPatternLength(length);
}
bool ZaDbLinetypeTableRecord::isScaledToFit() const {
  assertReadEnabled();
  // Any character other than 'S' reads as not scaled; the setter writes 'S' or 'A'.
  return linetypeImpl()->m_alignment == 'S';
}
void ZaDbLinetypeTableRecord::setIsScaledToFit(bool fit) {
  assertWriteEnabled();
  linetypeImpl()->m_alignment = fit ? 'S' : 'A';
}
int ZaDbLinetypeTableRecord::numDashes() const {
  assertReadEnabled();
  return int(linetypeImpl()->m_dashes.size());
}
void ZaDbLinetypeTableRecord::setNumDashes(int count) {
  if (count < 0 || count > kMaxDashes) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  dashes.resize(std::uint32_t(count));
  // Dashes that survive the resize are reset as well, so going from 4 to 6 leaves six default
  // dashes. Set the count first and the dashes after it.
  for (std::uint32_t i = 0; i < dashes.size(); ++i) dashes[i] = ZaGiLinetypeDash();
}
ZaGiLinetypeDash ZaDbLinetypeTableRecord::dashAt(int index) const {
  assertReadEnabled();
  if (index < 0 || std::uint32_t(index) >= linetypeImpl()->m_dashes.size()) throw ZaError(eInvalidIndex);
  return linetypeImpl()->m_dashes[std::uint32_t(index)];
}
void ZaDbLinetypeTableRecord::setDashAt(int index, const ZaGiLinetypeDash& dash) {
  if (index < 0 || std::uint32_t(index) >= linetypeImpl()->m_dashes.size()) throw ZaError(eInvalidIndex);
  assertWriteEnabled();
  linetypeImpl()->m_dashes[std::uint32_t(index)] = dash;
}
// Returns the record's own array, not a copy, so later changes to the record show through the
// reference.
const ZaGiLinetypeDashArray& ZaDbLinetypeTableRecord::dashes() const {
  assertReadEnabled();
  return linetypeImpl()->m_dashes;
}

// The dash at `index`, checked before the open check.
const ZaGiLinetypeDash& ZaDbLinetypeTableRecord::checkedDash(int index) const {
  const ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  // A bad index is reported even if the record is not open for reading. With four dashes, 0 to 3
  // pass and 4 throws.
  if (index < 0 || std::uint32_t(index) >= dashes.size()) throw ZaError(eInvalidIndex);
  assertReadEnabled();
  return dashes[std::uint32_t(index)];
}
ZaGiLinetypeDash& ZaDbLinetypeTableRecord::writableDash(int index) {
  ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  if (index < 0 || std::uint32_t(index) >= dashes.size()) throw ZaError(eInvalidIndex);
  // The write check comes before the reference is given out, so the setters built on this can
  // assign through it directly.
  assertWriteEnabled();
  return dashes[std::uint32_t(index)];
}
// The dash at `index`, checked after the open check.
const ZaGiLinetypeDash& ZaDbLinetypeTableRecord::openedDash(int index) const {
  // Here a record that is not open fails first, whatever the index. The rotation, orientation and
  // text accessors use this order, the length and shape ones that of checkedDash.
  assertReadEnabled();
  const ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  if (index < 0 || std::uint32_t(index) >= dashes.size()) throw ZaError(eInvalidIndex);
  return dashes[std::uint32_t(index)];
}
ZaGiLinetypeDash& ZaDbLinetypeTableRecord::openedWritableDash(int index) {
  assertWriteEnabled();
  ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  if (index < 0 || std::uint32_t(index) >= dashes.size()) throw ZaError(eInvalidIndex);
  return dashes[std::uint32_t(index)];
}

double ZaDbLinetypeTableRecord::dashLengthAt(int index) const { return checkedDash(index).length; }
// Only the dash changes; a pattern length marked valid keeps its value until setPatternLength is
// called.
void ZaDbLinetypeTableRecord::setDashLengthAt(int index, double length) { writableDash(index).length = length; }
ZaDbObjectId ZaDbLinetypeTableRecord::shapeStyleAt(int index) const {
  return ZaDbObjectId(checkedDash(index).styleId);
}
void ZaDbLinetypeTableRecord::setShapeStyleAt(int index, const ZaDbObjectId& styleId) {
  writableDash(index).styleId = styleId;
}
std::uint16_t ZaDbLinetypeTableRecord::shapeNumberAt(int index) const {
  const ZaGiLinetypeDash& dash = checkedDash(index);
  // A number left in a dash that is not marked as a shape is hidden behind 0.
  return dash.isEmbeddedShape() ? dash.shapeNumber : std::uint16_t(0);
}
void ZaDbLinetypeTableRecord::setShapeNumberAt(int index, std::uint16_t shapeNumber) {
  ZaGiLinetypeDash& dash = writableDash(index);
  dash.shapeNumber = shapeNumber;
  // A dash carries either text or a shape, so marking one clears the other. Any number, 0
  // included, turns the dash into a shape.
  dash.setEmbeddedTextString(false);
  dash.setEmbeddedShape(true);
}
ZaGeVector2d ZaDbLinetypeTableRecord::shapeOffsetAt(int index) const { return checkedDash(index).shapeOffset; }
void ZaDbLinetypeTableRecord::setShapeOffsetAt(int index, const ZaGeVector2d& offset) {
  writableDash(index).shapeOffset = offset;
}
double ZaDbLinetypeTableRecord::shapeScaleAt(int index) const { return checkedDash(index).shapeScale; }
void ZaDbLinetypeTableRecord::setShapeScaleAt(int index, double scale) { writableDash(index).shapeScale = scale; }

double ZaDbLinetypeTableRecord::shapeRotationAt(int index) const { return openedDash(index).shapeRotation; }
void ZaDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation) {
  openedWritableDash(index).shapeRotation = rotation;
}
bool ZaDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const {
  return openedDash(index).isRotationAbsolute();
}
void ZaDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool oriented) {
  openedWritableDash(index).setRotationAbsolute(oriented);
}
bool ZaDbLinetypeTableRecord::shapeIsUprightAt(int index) const { return openedDash(index).isRotationUpright(); }
void ZaDbLinetypeTableRecord::setShapeIsUprightAt(int index, bool upright) {
  openedWritableDash(index).setRotationUpright(upright);
}
ZaString ZaDbLinetypeTableRecord::textAt(int index) const { return openedDash(index).textString; }
void ZaDbLinetypeTableRecord::setTextAt(int index, const ZaString& text) {
  ZaGiLinetypeDash& dash = openedWritableDash(index);
  dash.textString = text;
  const bool hasText = !text.isEmpty();
  // The shape mark is dropped only when there is text. Setting an empty string on a shape dash
  // therefore leaves it a shape.
  if (hasText) dash.setEmbeddedShape(false);
  dash.setEmbeddedTextString(hasText);
}

namespace zadb_ltype_traits {
/// The flags that mark the drawing's standard linetypes, which set no traits.
constexpr std::uint32_t kContinuous = 0x80000, kByBlock = 0x20000, kByLayer = 0x40000;
constexpr std::uint32_t kScaledToFit = 0x100000;

// Compares ids, not names, and returns at most one flag. A record outside a database is never
// standard and gives 0.
std::uint32_t standardFlags(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  if (!db) return 0;
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const ZaDbObjectId id = record->objectId();
  if (id == ids.linetypeContinuous) return kContinuous;
  if (id == ids.linetypeByBlock) return kByBlock;
  if (id == ids.linetypeByLayer) return kByLayer;
  return 0;
}
}  // namespace zadb_ltype_traits

void ZaDbLinetypeTableRecordImpl::setName(ZaDbSymbolTableRecord* record, const ZaString& name) {
  namespace T = zadb_ltype_traits;
  const std::uint32_t standard = T::standardFlags(record);
  const wchar_t* fixed = standard == T::kContinuous ? ZaDbFileLiterals::kLinetypeContinuous
                         : standard == T::kByLayer  ? ZaDbFileLiterals::kLinetypeByLayer
                         : standard == T::kByBlock  ? ZaDbFileLiterals::kLinetypeByBlock
                                                    : nullptr;
  // A standard linetype accepts only a name that iCompare finds equal to its own; other records
  // have no fixed name and skip the test.
  if (fixed && name.iCompare(fixed) != 0) throw ZaError(eInvalidInput);
  ZaDbSymbolTableRecordImpl::setName(record, name);
}

ZaResult ZaDbLinetypeTableRecord::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // Only erasing is refused, so restoring a record always goes on to the base class. Besides the
  // standard linetypes, the one set as the current CELTYPE is protected as well.
  if (erasing && db && (zadb_ltype_traits::standardFlags(this) != 0 ||
                        objectId() == ZaDbDatabaseImpl::getImpl(db)->getCELTYPE()))
    return eCannotBeErasedByCaller;
  return ZaDbSymbolTableRecord::subErase(erasing);
}

std::uint32_t ZaDbLinetypeTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  namespace T = zadb_ltype_traits;
  std::uint32_t flags = ZaDbSymbolTableRecord::subSetAttributes(traits);
  // The three standard bits are cleared before being worked out again, so none set by the base
  // class can survive wrongly.
  flags &= ~(T::kContinuous | T::kByBlock | T::kByLayer);
  flags |= T::standardFlags(this);
  // Leaves before the traits are touched: a standard linetype is reported through its flag alone.
  if (flags & (T::kContinuous | T::kByBlock | T::kByLayer)) return flags;
  ZaGiLinetypeTraits* lt =
      traits ? static_cast<ZaGiLinetypeTraits*>(traits->queryX(ZaGiLinetypeTraits::desc())) : nullptr;
  if (!lt) return flags;
  lt->setDashes(linetypeImpl()->m_dashes);
  lt->setPatternLength(linetypeImpl()->m_patternLength);
  // Gives back the reference obtained from queryX above; every path that got a non-null pointer
  // comes through here.
  lt->release();
  // The bit is set or cleared explicitly, so the result follows this record and not what the base
  // returned.
  return isScaledToFit() ? flags | T::kScaledToFit : flags & ~T::kScaledToFit;
}

namespace zadb_ltype {
constexpr std::uint16_t kTextOrShape = ZaGiLinetypeDash::kEmbeddedText | ZaGiLinetypeDash::kEmbeddedShape;

// Form for filers other than file filers. A plain dash is just a length and a flags byte;
// placement, style and content follow only if the text or shape bit is set.
void readDash(ZaDbDwgFiler* filer, ZaGiLinetypeDash& dash) {
  dash.length = filer->rdDouble();
  dash.flags = filer->rdUInt8();
  if ((dash.flags & kTextOrShape) == 0) return;
  dash.shapeOffset = filer->rdVector2d();
  dash.shapeScale = filer->rdDouble();
  dash.shapeRotation = filer->rdDouble();
  dash.styleId = filer->rdHardPointerId();
  // If both bits are set the shape wins. writeDash makes the same choice, which keeps the reader
  // at the right position in the stream.
  if (dash.isEmbeddedShape()) {
    dash.shapeNumber = std::uint16_t(filer->rdInt16());
  } else {
    dash.textString = filer->rdString();
  }
}

void writeDash(ZaDbDwgFiler* filer, const ZaGiLinetypeDash& dash) {
  filer->wrDouble(dash.length);
  filer->wrUInt8(std::uint8_t(dash.flags));
  if ((dash.flags & kTextOrShape) == 0) return;
  filer->wrVector2d(dash.shapeOffset);
  filer->wrDouble(dash.shapeScale);
  filer->wrDouble(dash.shapeRotation);
  filer->wrHardPointerId(dash.styleId);
  if (dash.isEmbeddedShape()) {
    // The unsigned number travels as a signed 16-bit value and is cast back on reading: 40000 is
    // written as -25536 and returns as 40000.
    filer->wrInt16(std::int16_t(dash.shapeNumber));
  } else {
    filer->wrString(dash.textString);
  }
}
}  // namespace zadb_ltype

ZaResult ZaDbLinetypeTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbLinetypeTableRecordImpl* impl = linetypeImpl();
  ZaDbDwgInVisitor v(filer);
  dwgFields(*this, v);
  // The visitor fills m_patternLength directly; passing it through the setter gives it the same
  // treatment as a length set by a caller.
  impl->setPatternLength(impl->m_patternLength);
  const std::uint8_t count = filer->rdUInt8();
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  // Comes before the resize, so the count is checked before memory is taken for it. The 9 matches
  // the smallest dash readDash accepts: an 8-byte double and one flags byte.
  zadbCheckCount(filer, count, file ? 1 : 9);
  impl->m_dashes.resize(count);
  if (file) return dwgInFileForm(filer);
  for (std::uint32_t i = 0; i < count; ++i) {
    // readDash leaves the text and shape fields of a plain dash alone, so values from an earlier
    // pattern would remain without this reset.
    impl->m_dashes[i] = ZaGiLinetypeDash();
    zadb_ltype::readDash(filer, impl->m_dashes[i]);
  }
  return eOk;
}

ZaResult ZaDbLinetypeTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbLinetypeTableRecordImpl* impl = linetypeImpl();
  ZaDbDwgOutVisitor v(filer);
  dwgFields(*this, v);
  // One byte, as dwgInFields reads it, and placed ahead of both dash forms because the reader
  // sizes its array from it.
  filer->wrUInt8(std::uint8_t(impl->m_dashes.size()));
  if (filer->filerType() == ZaDb::kFileFiler) {
    dwgOutFileForm(filer);
    return eOk;
  }
  for (std::uint32_t i = 0; i < impl->m_dashes.size(); ++i) zadb_ltype::writeDash(filer, impl->m_dashes[i]);
  return eOk;
}

namespace zadb_ltype {
// One group of a dash; false for a code that is no dash group.
bool dxfInDash(ZaDbDxfFiler* filer, int code, ZaGiLinetypeDash& dash) {
  // Fills whichever dash the caller is collecting. Group 49 is missing on purpose: it starts a new
  // dash and is handled by the caller's onDash.
  switch (code) {
    case 9: dash.textString = filer->rdString(); return true;
    case 44: dash.shapeOffset.x = filer->rdDouble(); return true;
    case 45: dash.shapeOffset.y = filer->rdDouble(); return true;
    case 46: dash.shapeScale = filer->rdDouble(); return true;
    case 50: dash.shapeRotation = filer->rdAngle(); return true;
    case 74: dash.flags = std::uint16_t(filer->rdInt16()); return true;
    case 75: dash.shapeNumber = std::uint16_t(filer->rdInt16()); return true;
    case 340: dash.styleId = filer->rdObjectId(); return true;
    default: return false;
  }
}

void dxfOutDash(ZaDbDxfFiler* filer, const ZaGiLinetypeDash& dash) {
  // The length has to come first, since group 49 is what tells the reader that a new dash begins.
  filer->wrDouble(49, dash.length);
  filer->wrInt16(74, std::int16_t(dash.flags));
  // Tests all flags, unlike writeDash: a dash with only a rotation flag still gets its placement
  // groups here.
  if (dash.flags == 0) return;
  filer->wrInt16(75, dash.isEmbeddedTextString() ? std::int16_t(0) : std::int16_t(dash.shapeNumber));
  filer->wrObjectId(340, dash.styleId);
  filer->wrDouble(46, dash.shapeScale);
  filer->wrAngle(50, dash.shapeRotation);
  filer->wrDouble(44, dash.shapeOffset.x);
  filer->wrDouble(45, dash.shapeOffset.y);
  if (dash.isEmbeddedTextString()) filer->wrString(9, dash.textString);
}
}  // namespace zadb_ltype

namespace zadb_ltype {
/// Writes the record's groups; the R12 form gives the dash lengths alone.
void writeGroups(const ZaDbLinetypeTableRecord* record, ZaDbDxfFiler* filer, bool r12) {
  using namespace ZaDbLinetypeTableRecordFields;
  const ZaDbLinetypeTableRecordImpl* impl = record->linetypeImpl();
  // At most twelve dashes are written, and group 73 uses the same capped number: a record with 15
  // dashes writes 73 as 12, followed by twelve lengths.
  const std::uint32_t count = std::min<std::uint32_t>(impl->m_dashes.size(), 12);
  ZaDbDxfOutVisitor v(filer, false);
  v.onHook = [&](const ZaDbFieldDecl& f) {
    // Declarations are told apart by address. The dash count is handled here, and any other hooked
    // field writes the dashes themselves.
    if (&f == &kDashCount) return filer->wrInt16(73, std::int16_t(count));
    for (std::uint32_t i = 0; i < count; ++i) {
      if (r12) filer->wrDouble(49, impl->m_dashes[i].length);
      else dxfOutDash(filer, impl->m_dashes[i]);
    }
  };
  ZaDbLinetypeTableRecord::dxfFields(*record, v);
}

/// Reads one group of the record's own, the dash groups aside (others are
/// left). `onDash` takes group 49, `onCount` group 73.
template <class OnDash, class OnCount>
void readGroup(ZaDbLinetypeTableRecord* record, ZaDbDxfFiler* filer, int code, OnDash onDash, OnCount onCount) {
  using namespace ZaDbLinetypeTableRecordFields;
  ZaDbDxfInVisitor v(filer, code);
  v.onHook = [&](const ZaDbFieldDecl& f) {
    if (&f == &kDashLength) onDash(filer->rdDouble());
    else onCount(filer->rdInt16());
  };
  ZaDbLinetypeTableRecord::dxfFields(*record, v);
  // Runs after each group that gets this far, not just after the one that carries the length.
  record->linetypeImpl()->setPatternLength(record->linetypeImpl()->m_patternLength);
}
}  // namespace zadb_ltype

ZaResult ZaDbLinetypeTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  // Without this record's subclass marker the base result is returned and the existing dashes
  // stay, as they are cleared only afterwards.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kLinetypeTableRecordClassName)) return result;
  ZaDbLinetypeTableRecordImpl* impl = linetypeImpl();
  impl->m_dashes.clear();
  ZaGiLinetypeDash dash;
  bool started = false;
  auto keep = [&] {
    // Stores the dash collected so far. Nothing is stored before the first group 49, and dashes
    // beyond kMaxDashes are dropped without an error.
    if (started && impl->m_dashes.size() < std::uint32_t(kMaxDashes)) impl->m_dashes.append(dash);
  };
  auto onDash = [&](double length) {
    // A new length closes the previous dash. For groups 49, 74, 49, the second 49 stores the first
    // dash together with its flags.
    keep();
    dash = ZaGiLinetypeDash();
    dash.length = length;
    started = true;
  };
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      // Group 100 opens the next subclass, so it is put back for whoever reads that part.
      filer->pushBackItem();
      break;
    }
    // Each test consumes the value only if the code is its own, so the order decides who gets a
    // group and no value is read twice.
    if (dxfInNameAndFlags(filer, code) || zadb_ltype::dxfInDash(filer, code, dash)) continue;
    // The count in group 73 is read but not used, as the array grows with each dash kept.
    zadb_ltype::readGroup(this, filer, code, onDash, [](std::int16_t) {});
  }
  // No group 49 follows the last dash, so it has to be stored here.
  keep();
  return eOk;
}

ZaResult ZaDbLinetypeTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_ltype::writeGroups(this, filer, false);
  return eOk;
}

void ZaDbLinetypeTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_ltype::writeGroups(this, filer, true);
}

ZaResult ZaDbLinetypeTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbLinetypeTableRecordImpl* impl = linetypeImpl();
  impl->m_dashes.clear();
  std::uint32_t read = 0;
  auto onDash = [&](double length) {
    if (read >= std::uint32_t(kMaxDashes)) return;
    // The array is empty until group 73 has sized it, so a length that comes before the count, or
    // exceeds it, throws.
    if (read >= impl->m_dashes.size()) throw ZaError_InvalidIndex();
    impl->m_dashes[read++] = ZaGiLinetypeDash();
    impl->m_dashes[read - 1].length = length;
  };
  auto onCount = [&](std::int16_t count) {
    // A negative or too large count becomes kMaxDashes, leaving room for whatever lengths follow;
    // the final trim removes the excess.
    impl->m_dashes.setLogicalLength(count < 0 || count > kMaxDashes ? kMaxDashes : std::uint32_t(count));
  };
  // A code of 0 ends the record.
  while (int code = nextR12Item(filer))
    if (!dxfInNameAndFlags(filer, code)) zadb_ltype::readGroup(this, filer, code, onDash, onCount);
  // Cuts the array to the lengths actually read: a count of 4 followed by two lengths leaves two
  // dashes.
  impl->m_dashes.setLogicalLength(read);
  return eOk;
}
