/*
 * Holds the DXF filer work that does not depend on how a value is laid out in the stream. The
 * stream is reached through the controller, so setController must come before any reading or
 * writing. Handles read become object ids, and ownership references also link objects to their
 * owners on loading or queue them on writing. Text passes through decodeText and encodeText, which
 * switch from the drawing's code page to UTF-8 at the same version.
 */
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"

#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbCommonDxfFilerImpl, ZaDbDxfFiler)

void ZaDbCommonDxfFilerImpl::setController(ZaDbFilerController* controller) {
  m_pController = controller;
  // The cast is made once here because stream() needs its result for nearly every access. It gives
  // null for a controller of another class, and stream() then throws eNotApplicable.
  m_pControllerImpl = dynamic_cast<ZaDbFilerControllerImpl*>(controller);
}

ZaDb::DwgVersion ZaDbCommonDxfFilerImpl::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  return ZaDbDxfFiler::dwgVersion(maint);
}

ZaDbFilerControllerImpl* ZaDbCommonDxfFilerImpl::controllerImpl() const {
  return m_pControllerImpl;
}

ZaStreamBuf* ZaDbCommonDxfFilerImpl::stream() const {
  ZaDbFilerControllerImpl* impl = controllerImpl();
  ZaStreamBuf* s = impl ? impl->stream() : nullptr;
  if (!s) throw ZaError(eNotApplicable);
  return s;
}

std::int64_t ZaDbCommonDxfFilerImpl::tell() const { return std::int64_t(stream()->tell()); }

ZaDbObjectId ZaDbCommonDxfFilerImpl::idForHandle(const ZaDbHandle& handle, int code) {
  ZaDbDatabase* db = database();
  // No record may have the last handle: a stub made for it would leave the
  // database no handle above its own, and its new objects would take the
  // handles of records already read.
  if (handle.isNull() || !db || std::uint64_t(handle) == ~std::uint64_t(0)) return ZaDbObjectId::kNull;
  // The true argument asks for a stub if the handle has none yet, so a reference may come before
  // the record it names.
  ZaDbObjectId id = db->getZaDbObjectId(handle, true);
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  bool owning = kind == ZaDxfCode::kKindSoftOwnershipId || kind == ZaDxfCode::kKindHardOwnershipId;
  ZaDbFilerControllerImpl* impl = controllerImpl();
  ZaDbDxfLoader* loader = impl ? impl->castToDxfLoader() : nullptr;
  // An owned object read later in the file learns its owner from the
  // reference; an owner met earlier is kept.
  if (owning && loader && !loader->loadingId().isNull() && !id->owner() && id != loader->loadingId())
    id->setOwner(loader->loadingId());
  return id;
}

// Only ownership references queue their target; pointers of other kinds do not. With a controller
// that is no ZaDbDxfWriter nothing happens.
void ZaDbCommonDxfFilerImpl::notePendingWrite(int code, const ZaDbObjectId& id) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  if (kind != ZaDxfCode::kKindSoftOwnershipId && kind != ZaDxfCode::kKindHardOwnershipId) return;
  if (auto* writer = dynamic_cast<ZaDbDxfWriter*>(m_pController)) writer->addPending(id);
}

void ZaDbCommonDxfFilerImpl::notePendingRawWrite(const ZaDxfRawItem& item) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(item.code);
  if (kind != ZaDxfCode::kKindSoftOwnershipId && kind != ZaDxfCode::kKindHardOwnershipId) return;
  ZaDbDatabase* db = database();
  ZaDbHandle handle(item.value.c_str());
  // Here the lookup does not ask for a new stub. A handle that is null, unknown or erased adds
  // nothing to the queue.
  ZaDbObjectId id = db && !handle.isNull() ? db->getZaDbObjectId(handle) : ZaDbObjectId();
  if (!id.isNull() && !id.isErased()) notePendingWrite(item.code, id);
}

void ZaDbCommonDxfFilerImpl::warn(const ZaString& text) const {
  if (ZaDbFilerControllerImpl* impl = controllerImpl()) impl->warning(text);
}

// The database's code page wins as soon as it is defined. m_codePage serves until then, or when
// there is no database.
ZaCodePageId ZaDbCommonDxfFilerImpl::drawingCodePage() const {
  ZaDbDatabase* db = database();
  const ZaCodePageId cp = db ? db->dwgCodePage() : CP_UNDEFINED;
  return cp != CP_UNDEFINED ? cp : m_codePage;
}

ZaString ZaDbCommonDxfFilerImpl::decodeText(const char* bytes, int length) const {
  if (dwgVersion() <= ZaDb::kDHL_1800) return ZaString(bytes, length, drawingCodePage());
  ZaArray<wchar_t> wide;
  if (!ZaCharMapper::utf8ToUnicode(bytes, length, wide))
    warn(ZaString(L"Invalid UTF-8 in a text value; its bytes are kept as they are"));
  // The text ends at the first zero character, even if more were decoded, so the characters A, B,
  // 0, C give AB.
  std::size_t n = 0;
  while (n < wide.length() && wide[n] != 0) ++n;
  return n ? ZaString(wide.getPtr(), int(n)) : ZaString();
}

// Must keep the same version limit as decodeText, or text would be written in one encoding and
// read in another.
std::string ZaDbCommonDxfFilerImpl::encodeText(const ZaString& text) const {
  ZaCodePageId cp = dwgVersion() <= ZaDb::kDHL_1800 ? drawingCodePage() : CP_UTF_8;
  ZaAnsiString narrow(text, cp);
  return std::string(narrow.c_str(), std::size_t(narrow.getLength()));
}

void ZaDbCommonDxfFilerImpl::writeAfterRecordName(int code) {
  if (code != 0 || m_afterName.empty()) return;
  ZaDxfRawItems items = std::move(m_afterName);
  // The list is emptied before its items are written, so they follow one record name only and a
  // nested call finds nothing left.
  m_afterName.clear();
  for (const ZaDxfRawItem& item : items) wrRawItem(item);
}
