// The abstract view record and the named view record: accessors and
// filing.
#include "database/symtab/ZaDbViewTableRecord.h"

#include <cstdio>
#include <string>
#include <utility>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

namespace zadb_view {
// Null until rxInit has run; desc(), isA() and queryX() all hand out or compare against this one
// pointer.
ZaRxClass* g_abstractDesc = nullptr;
}  // namespace zadb_view

ZaRxClass* ZaDbAbstractViewTableRecord::desc() { return zadb_view::g_abstractDesc; }
ZaRxClass* ZaDbAbstractViewTableRecord::isA() const { return zadb_view::g_abstractDesc; }
ZaRxObject* ZaDbAbstractViewTableRecord::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // Tries this class first and then passes the question to the base class, so a query climbs the
  // hierarchy one level at a time.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_view::g_abstractDesc)) return found;
  return ZaDbSymbolTableRecord::queryX(c);
}
ZaSmartPtr<ZaDbAbstractViewTableRecord> ZaDbAbstractViewTableRecord::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbAbstractViewTableRecord>();
  return ZaSmartPtr<ZaDbAbstractViewTableRecord>(static_cast<ZaDbAbstractViewTableRecord*>(object->queryX(desc())),
                                                 kZaRxObjAttach);
}
ZaSmartPtr<ZaDbAbstractViewTableRecord> ZaDbAbstractViewTableRecord::createObject() {
  return ZaSmartPtr<ZaDbAbstractViewTableRecord>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbAbstractViewTableRecord::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbAbstractViewTableRecord, kZaRxObjAttach);
}
void ZaDbAbstractViewTableRecord::rxInit() { rxInit(nullptr); }
void ZaDbAbstractViewTableRecord::rxUninit() { ::zaRxUninitClass(zadb_view::g_abstractDesc); }
void ZaDbAbstractViewTableRecord::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration while the descriptor is set throws instead of replacing a pointer that
  // callers may already hold.
  if (zadb_view::g_abstractDesc) throw ZaError(eExtendedError);
  // The parent's descriptor is read at this moment, so ZaDbSymbolTableRecord has to be registered
  // before this class.
  zadb_view::g_abstractDesc =
      newZaRxClass(ZaDbFileLiterals::kAbstractViewTableRecordClassName, ZaDbSymbolTableRecord::desc(),
                   &pseudoConstructor, 19, 0, 0, L"", L"", appNameChangeFunc, 0x180);
}

ZaDbAbstractViewTableRecord::ZaDbAbstractViewTableRecord()
    : ZaDbSymbolTableRecord(new ZaDbAbstractViewTableRecordImpl) {}
// Lets a derived record supply its own impl. ZaDbViewTableRecord passes a ZaDbViewTableRecordImpl
// this way, which is what its namedViewImpl() accessor relies on.
ZaDbAbstractViewTableRecord::ZaDbAbstractViewTableRecord(ZaDbAbstractViewTableRecordImpl* impl)
    : ZaDbSymbolTableRecord(impl) {}

ZaGePoint2d ZaDbAbstractViewTableRecord::centerPoint() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_viewCenter;
}
void ZaDbAbstractViewTableRecord::setCenterPoint(const ZaGePoint2d& point) {
  assertWriteEnabled();
  viewImpl()->m_view.m_viewCenter = point;
}
double ZaDbAbstractViewTableRecord::height() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_viewHeight;
}
void ZaDbAbstractViewTableRecord::setHeight(double height) {
  // Zero is accepted; a negative height throws before the write check and leaves the record as it
  // was.
  if (height < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  viewImpl()->m_view.m_viewHeight = height;
}
double ZaDbAbstractViewTableRecord::width() const {
  assertReadEnabled();
  // The width is a member of the impl itself, while the height and centre live in the shared
  // m_view.
  return viewImpl()->m_viewWidth;
}
void ZaDbAbstractViewTableRecord::setWidth(double width) {
  if (width < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  viewImpl()->m_viewWidth = width;
}
ZaGePoint3d ZaDbAbstractViewTableRecord::target() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_viewTarget;
}
void ZaDbAbstractViewTableRecord::setTarget(const ZaGePoint3d& target) {
  assertWriteEnabled();
  viewImpl()->m_view.m_viewTarget = target;
}
ZaGeVector3d ZaDbAbstractViewTableRecord::viewDirection() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_viewDirection;
}
void ZaDbAbstractViewTableRecord::setViewDirection(const ZaGeVector3d& direction) {
  assertWriteEnabled();
  viewImpl()->m_view.m_viewDirection = direction;
}
double ZaDbAbstractViewTableRecord::lensLength() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_lensLength;
}
void ZaDbAbstractViewTableRecord::setLensLength(double length) {
  assertWriteEnabled();
  // Stored as given, even for a paper-space view. The rule that such a view has a lens of 50 is
  // applied later, by dxfLens() on DXF output and by audit().
  viewImpl()->m_view.m_lensLength = length;
}
void ZaDbAbstractViewTableRecord::setRenderMode(int mode) {
  assertWriteEnabled();
  // Uses the same clamping setter as the DXF and round-trip readers, so a mode is limited in the
  // same way whichever route it takes.
  viewImpl()->m_view.setRenderModeClamped(mode);
}

ZaResult ZaDbAbstractViewTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  // The base class data comes first in the stream, so it must be consumed before these fields. If
  // it fails, nothing of the view is read.
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  dwgFields(*this, v);
  return eOk;
}

ZaResult ZaDbAbstractViewTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  // Must mirror dwgInFields: base class first, then the same dwgFields() list, or the reader would
  // take values from the wrong positions.
  dwgFields(*this, v);
  return eOk;
}

// ----- the named view -----

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbViewTableRecord, ZaDbAbstractViewTableRecord, 61)

ZaDbViewTableRecord::ZaDbViewTableRecord() : ZaDbAbstractViewTableRecord(new ZaDbViewTableRecordImpl) {}

bool ZaDbViewTableRecord::isPaperspaceView() const {
  assertReadEnabled();
  // Flag 1 of the record marks a paper-space view; dxfLens() depends on it through this method.
  return recordImpl()->testFlag(1);
}
void ZaDbViewTableRecord::setIsPaperspaceView(bool paper) {
  assertWriteEnabled();
  recordImpl()->setFlagBit(1, paper);
}
bool ZaDbViewTableRecord::isUcsAssociatedToView() const {
  assertReadEnabled();
  return viewImpl()->m_ucsSavedWithViewport;
}
void ZaDbViewTableRecord::disassociateUcsFromView() {
  assertWriteEnabled();
  // Clears only the association flag. The UCS origin, axes, elevation and base id stay stored in
  // m_view.
  viewImpl()->m_ucsSavedWithViewport = false;
}
bool ZaDbViewTableRecord::isCameraPlottable() const {
  assertReadEnabled();
  return namedViewImpl()->m_cameraPlottable;
}
void ZaDbViewTableRecord::setIsCameraPlottable(bool plottable) {
  assertWriteEnabled();
  namedViewImpl()->m_cameraPlottable = plottable;
}
ZaDbObjectId ZaDbViewTableRecord::liveSection() const {
  assertReadEnabled();
  return namedViewImpl()->m_liveSectionId;
}
void ZaDbViewTableRecord::setLiveSection(const ZaDbObjectId& id) {
  assertWriteEnabled();
  namedViewImpl()->m_liveSectionId = id;
}

ZaResult ZaDbViewTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  // The abstract class reads the symbol record and the common view fields; the fields particular
  // to a named view follow them in the stream.
  ZaResult result = ZaDbAbstractViewTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  dwgFields(*this, v);
  return eOk;
}

ZaResult ZaDbViewTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbAbstractViewTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  dwgFields(*this, v);
  return eOk;
}

namespace zadb_view {
// The view-mode word of files: bit 4 (front clipping at the eye) inverted.
std::int16_t fileViewMode(std::uint8_t bits) { return std::int16_t(bits ^ 0x10); }

// The lens a DXF file gets: 50 for a paper-space view, with a warning.
double dxfLens(const ZaDbViewTableRecord* view, const ZaViInfo& v) {
  // A model-space view keeps its lens whatever it is, and a paper-space view already at 50 needs
  // no warning.
  if (!view->isPaperspaceView() || v.m_lensLength == 50.0) return v.m_lensLength;
  ZaDbDatabase* db = view->database();
  // The warning needs a database with host services. Without them the function still returns 50,
  // just silently.
  if (ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr) {
    std::wstring text = services->formatMessage(874).c_str();
    const std::size_t name = text.find(L"%ls");
    // The message text is filled in by hand: the view's name replaces "%ls", then the lens
    // replaces "%g". A lens of 35 on a view called Plan puts "Plan" and "35" into the text, and
    // the file gets 50. A placeholder that the text lacks is skipped.
    if (name != std::wstring::npos) text.replace(name, 3, zaDbGetObjectName(view).c_str());
    const std::size_t number = text.find(L"%g");
    if (number != std::wstring::npos) {
      char lens[32];
      std::snprintf(lens, sizeof lens, "%g", v.m_lensLength);
      // The digits are plain ASCII, so widening them char by char gives the right wide string.
      text.replace(number, 2, std::wstring(lens, lens + std::char_traits<char>::length(lens)));
    }
    services->warning(ZaString(text.c_str()));
  }
  // Only the written value changes; the view in memory keeps its own lens length.
  return 50.0;
}

void readHook(ZaDbViewTableRecordImpl* impl, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbViewTableRecordFields::Dxf;
  ZaViInfo& v = impl->m_view;
  // Fields are recognised by the address of their declaration, not by group code. Whatever is
  // neither lens nor view mode ends in the last branch as a render mode, so another hooked field
  // needs a branch of its own here and in writeHook(). The view mode is cut to its low 8 bits
  // before bit 4 is inverted.
  if (&f == &kLensLength) v.m_lensLength = filer->rdDouble();
  else if (&f == &kViewMode) v.m_viewMode = std::uint8_t(fileViewMode(std::uint8_t(filer->rdInt16())));
  else v.setRenderModeClamped(filer->rdInt8());
}

void writeHook(const ZaDbViewTableRecord* view, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbViewTableRecordFields::Dxf;
  const ZaViInfo& v = view->namedViewImpl()->m_view;
  // The counterpart of readHook(), with the same order of tests. The lens goes through dxfLens(),
  // so a paper-space view is always written with 50.
  if (&f == &kLensLength) filer->wrDouble(42, dxfLens(view, v));
  else if (&f == &kViewMode) filer->wrInt16(71, fileViewMode(v.m_viewMode));
  else filer->wrInt8(281, std::int8_t(v.m_renderMode));
}

/// Reads the view's groups until `next` gives 0; R12 forms read R12's.
template <class Next>
void readGroups(ZaDbViewTableRecord* view, ZaDbDxfFiler* filer, bool r12, Next next) {
  // The caller's `next` has already dealt with the name and flags, so each code that arrives here
  // belongs to the view's own groups. Every group gets a new visitor built around its code.
  while (int code = next()) {
    ZaDbDxfInVisitor v(filer, code);
    // The version must be set before dxfFields() runs, since the visitor carries it into the field
    // list.
    if (r12) v.version = ZaDb::kDHL_1009;
    v.onHook = [&](const ZaDbFieldDecl& f) { readHook(view->namedViewImpl(), filer, f); };
    ZaDbViewTableRecord::dxfFields(*view, v);
  }
}

void writeGroups(const ZaDbViewTableRecord* view, ZaDbDxfFiler* filer, bool r12) {
  ZaDbDxfOutVisitor v(filer, filer->filerType() == ZaDb::kBagFiler);
  // As in readGroups(), R12 differs only in the version given to the visitor; the field list and
  // hooks are the same.
  if (r12) v.version = ZaDb::kDHL_1009;
  v.onHook = [&](const ZaDbFieldDecl& f) { writeHook(view, filer, f); };
  ZaDbViewTableRecord::dxfFields(*view, v);
}
}  // namespace zadb_view

ZaResult ZaDbViewTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  // If the data of this subclass does not come next, the method returns the base result, here eOk,
  // and leaves the view's fields as they are.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kViewTableRecordClassName)) return result;
  zadb_view::readGroups(this, filer, false, [&] {
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      // Code 100 opens the next subclass. It is pushed back so that whoever reads on still finds
      // it, and the 0 ends readGroups().
      if (code == 100) {
        filer->pushBackItem();
        return 0;
      }
      // Name and flag groups are consumed on the spot and the loop goes on; only a code that
      // dxfInNameAndFlags() does not take is returned to readGroups().
      if (!dxfInNameAndFlags(filer, code)) return code;
    }
    return 0;
  });
  return eOk;
}

ZaResult ZaDbViewTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // Calls the symbol record directly, past the abstract view, because the dxfFields() list used by
  // writeGroups() covers the common view fields such as lens and render mode too.
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_view::writeGroups(this, filer, false);
  return eOk;
}

ZaDbObjectId ZaDbViewTableRecord::camera() const {
  assertReadEnabled();
  return namedViewImpl()->m_cameraId;
}

void ZaDbViewTableRecord::setCamera(const ZaDbObjectId& id) {
  assertWriteEnabled();
  namedViewImpl()->m_cameraId = id;
}

void ZaDbViewTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_view::writeGroups(this, filer, true);
}

ZaResult ZaDbViewTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  zadb_view::readGroups(this, filer, true, [&] {
    // R12 has no subclass markers, so the end is simply the first 0 from nextR12Item(). Name and
    // flags are filtered out just as in dxfInFields().
    int code = nextR12Item(filer);
    while (code && dxfInNameAndFlags(filer, code)) code = nextR12Item(filer);
    return code;
  });
  return eOk;
}
void ZaDbViewTableRecord::subClose() {
  ZaDbAbstractViewTableRecord::subClose();
  ZaDbViewTableRecordImpl* impl = namedViewImpl();
  ZaDbDatabase* db = database();
  // Nothing is done for a record closed after mere reading, one without a database, or one closed
  // while its database is still loading.
  if (!isWriteEnabled() || (!isNewObject() && !isModified()) || !db || db->isDatabaseLoading()) return;
  // TODO-INTEGRATION: waits for the camera module (an empty stand-in now): a
  // live view asks it to bring its camera up to date.
  if (!isErased() || impl->m_cameraId.isErased()) return;
  // Reached only when the view is erased and its camera is not: the camera goes with its view. An
  // id that does not open is skipped.
  if (ZaSmartPtr<ZaDbObject> cam = impl->m_cameraId.openObject(ZaDb::kForWrite)) cam->erase();
}

void ZaDbViewTableRecord::subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) {
  ZaDbAbstractViewTableRecord::subSwapIdWith(otherId, swapXData, swapExtDict);
  ZaSmartPtr<ZaDbObject> other = otherId.openObject(ZaDb::kForRead, true);
  ZaDbViewTableRecord* view = ZaDbViewTableRecord::cast(other.get()).get();
  if (!view) return;
  // The camera ids are exchanged on top of the base class swap, so a camera stays with the object
  // id and not with the record's contents. If the other object is no named view, the cast above
  // gives null and both cameras stay put.
  std::swap(namedViewImpl()->m_cameraId, view->namedViewImpl()->m_cameraId);
}

void ZaDbViewTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbAbstractViewTableRecordImpl::audit(info);
  // Only a view outside model space with a lens other than 50 is an error; a model view may have
  // any lens.
  if (isModelView() || m_view.m_lensLength == 50.0) return;
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  ZaSmartPtr<ZaDbObject> self = objectId().openObject(ZaDb::kForRead);
  // If the record cannot be opened through its id, the error is reported against getObject()
  // instead.
  info->printError(self ? static_cast<const ZaRxObject*>(self.get()) : getObject(),
                   zadbHostMessage(services, 661, m_view.m_lensLength), zadbHostMessage(services, 551, 50.0),
                   zadbHostMessage(services, 568, 50.0));
  // The error is counted even when the audit only reports. The lens changes, and errorsFixed
  // grows, only when fixing is on: a lens of 35 then becomes 50.
  info->errorsFound(1);
  if (!info->fixErrors()) return;
  m_view.m_lensLength = 50.0;
  info->errorsFixed(1);
}
