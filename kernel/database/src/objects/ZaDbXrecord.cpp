// The xrecord object: registration, chains in and out of the item array,
// merge style, and its DWG and DXF forms.
#include "database/objects/ZaDbXrecord.h"

#include "database/filing/ZaDbResBufFiling.h"

#include <algorithm>
#include <memory>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
// Holds the items of an xrecord as one byte array in either of two layouts, told apart by
// m_r15Layout, and converts between that array, chains of result buffers and the DWG and DXF
// forms. appendChain and buildChain are the two ways in and out, and changing the layout means
// decoding to a chain and encoding again. The flag must match the bytes whenever an iterator is
// made. One byte holds both the merge style and, in its top bit, whether references are
// translated. The class descriptor below must be registered before objects can be created by
// class.
ZaRxClass* g_pZaDbXrecordDesc = nullptr;
using K = ZaDxfCode;
/// The uncounted iterators of the xrecord's own passes.
using LocalIterator = ZaStaticRxObject<ZaDbXrecordIterator>;

/// Appends every buffer but code 5000 at the end of the array.
ZaResult appendChain(ZaDbXrecordImpl* impl, const ZaResBuf* chain) {
  std::unique_ptr<ZaDbXrecordIteratorImpl> it(impl->newIteratorImpl());
  // Starting at the end makes the items follow those already present; setFromRbChain clears the
  // array first to replace them.
  it->setPosition(impl->m_items.size());
  // Summed beforehand so that the array grows once. Skipped buffers are counted too, which costs
  // only spare room.
  unsigned total = 0;
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get()) total += zaDbXrecordRbSize(rb, impl->m_r15Layout);
  impl->m_items.reserve(impl->m_items.size() + total);
  ZaResult result = eOk;
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get()) {
    if (rb->restype() == 5000) continue;
    ZaResult r = zaDbXrecordAddItem(*it, rb);
    // A failing buffer does not stop the rest; the last error is the one returned.
    if (r != eOk) result = r;
  }
  return result;
}

/// The items of `impl` as a chain; see ZaDbXrecord::rbChain.
ZaSmartPtr<ZaResBuf> buildChain(ZaDbXrecordImpl* impl, ZaResult* status) {
  LocalIterator it(impl->newIteratorImpl());
  ZaSmartPtr<ZaResBuf> head, tail;
  try {
    for (; !it.done(); it.next()) {
      ZaSmartPtr<ZaResBuf> rb = it.getCurResbuf();
      if (!rb) throw ZaError(eInvalidGroupCode);
      tail = tail ? tail->setNext(rb.get()) : (head = rb);
    }
  } catch (const ZaError& e) {
    // With `status` given, the items before the bad one are returned and the code is stored. It is
    // written on failure only, so callers set it to eOk beforehand.
    if (!status) throw;
    *status = e.code();
  }
  return head;
}

/// The items re-encoded in the other layout; stops at the first bad item.
ZaBinaryData convertedItems(ZaDbXrecordImpl* impl) {
  ZaResult ignored = eOk;
  ZaSmartPtr<ZaResBuf> chain = buildChain(impl, &ignored);
  ZaDbXrecordImpl scratch;
  // Set before appending, because appendChain sizes the items by this flag.
  scratch.m_r15Layout = !impl->m_r15Layout;
  appendChain(&scratch, chain.get());
  return scratch.m_items;
}

/// Reports the ownership references of the items to the filer.
void collectReferences(ZaDbXrecordImpl* impl, ZaDbDwgFiler* filer) {
  ZaDbDatabase* db = filer->database();
  if (!db) return;
  try {
    LocalIterator it(impl->newIteratorImpl());
    for (; !it.done(); it.next()) {
      K::Type kind = it.impl()->type();
      // Pointer references are not reported, only the two ownership kinds.
      if (kind != K::kKindSoftOwnershipId && kind != K::kKindHardOwnershipId) continue;
      ZaDbObjectId id = db->getZaDbObjectId(it.impl()->getHandle());
      filer->addReference(id, kind == K::kKindHardOwnershipId ? ZaDb::kHardOwnershipRef : ZaDb::kSoftOwnershipRef);
    }
  } catch (const ZaError&) {
    // A damaged item ends the walk; the items before it are reported.
  }
}

/// Reads `size` bytes in blocks, so that a stream that cannot tell its
/// bytes left fails at its end before a claimed size is allocated whole.
ZaBinaryData readItems(ZaDbDwgFiler* filer, std::uint32_t size) {
  constexpr std::uint32_t kBlock = 0x10000;
  ZaBinaryData items;
  for (std::uint32_t done = 0; done < size;) {
    std::uint32_t count = std::min(kBlock, size - done);
    // A size of 150000 is read as 65536, 65536 and 18928 bytes. The array may move when it grows,
    // so its address is asked for again after each resize.
    items.resize(done + count);
    filer->rdBytes(items.asArrayPtr() + done, count);
    done += count;
  }
  return items;
}

/// A text item written to a file in groups of at most 255 characters.
constexpr int kLongTextThreshold = 2048;
constexpr int kTextChunk = 255;
}  // namespace

ZaRxClass* ZaDbXrecord::desc() { return g_pZaDbXrecordDesc; }
ZaRxClass* ZaDbXrecord::isA() const { return g_pZaDbXrecordDesc; }

ZaRxObject* ZaDbXrecord::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbXrecordDesc)) return found;
  return ZaDbObject::queryX(c);
}

// Gives a null pointer for a null object and for one that queryX does not know as an xrecord.
ZaSmartPtr<ZaDbXrecord> ZaDbXrecord::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbXrecord>();
  return ZaSmartPtr<ZaDbXrecord>(static_cast<ZaDbXrecord*>(object->queryX(desc())), kZaRxObjAttach);
}

// Goes through the registered descriptor, so rxInit must have run before.
ZaSmartPtr<ZaDbXrecord> ZaDbXrecord::createObject() { return ZaSmartPtr<ZaDbXrecord>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbXrecord::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbXrecord, kZaRxObjAttach); }
void ZaDbXrecord::rxInit() { rxInit(nullptr); }

void ZaDbXrecord::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration without rxUninit between them throws instead of replacing the
  // descriptor.
  if (g_pZaDbXrecordDesc) throw ZaError(eExtendedError);
  g_pZaDbXrecordDesc = newZaRxClass(ZaDbFileLiterals::kXrecordClassName, ZaDbObject::desc(),
                                    &ZaDbXrecord::pseudoConstructor, ZaDb::kDHL_1014, 0, 0x8000,
                                    ZaDbFileLiterals::kXrecordDxfName, ZaDbFileLiterals::kObjectDbxClasses,
                                    appNameChangeFunc, 0x183);
}

void ZaDbXrecord::rxUninit() { ::zaRxUninitClass(g_pZaDbXrecordDesc); }

ZaSmartPtr<ZaResBuf> ZaDbXrecord::rbChain(ZaDbDatabase*, ZaResult* status) const {
  assertReadEnabled();
  return buildChain(xrecImpl(), status);
}

ZaResult ZaDbXrecord::setFromRbChain(const ZaResBuf* chain, ZaDbDatabase*) {
  assertWriteEnabled(true, true);
  // The old items are gone even if some buffers of the new chain fail.
  xrecImpl()->m_items.clear();
  return appendChain(xrecImpl(), chain);
}

ZaResult ZaDbXrecord::appendRbChain(const ZaResBuf* chain, ZaDbDatabase*) {
  assertWriteEnabled(true, true);
  return appendChain(xrecImpl(), chain);
}

ZaSmartPtr<ZaDbXrecordIterator> ZaDbXrecord::newIterator(ZaDbDatabase*) const {
  assertReadEnabled();
  return ZaRxObjectImpl<ZaDbXrecordIterator>::createObject(xrecImpl()->newIteratorImpl());
}

ZaDb::DuplicateRecordCloning ZaDbXrecord::mergeStyle() const {
  assertReadEnabled();
  // Only the low four bits are the style; the top bit belongs to isXlateReferences.
  return ZaDb::DuplicateRecordCloning(xrecImpl()->m_mergeStyle & 0x0F);
}

void ZaDbXrecord::setMergeStyle(ZaDb::DuplicateRecordCloning style) {
  assertWriteEnabled(true, true);
  std::uint8_t& byte = xrecImpl()->m_mergeStyle;
  // The translation bit survives a change of style: 0x81 with style 2 becomes 0x82.
  byte = std::uint8_t((std::uint8_t(style) & 0x7F) | (byte & 0x80));
}

bool ZaDbXrecord::isXlateReferences() const {
  assertReadEnabled();
  return (xrecImpl()->m_mergeStyle & 0x80) != 0;
}

void ZaDbXrecord::setXlateReferences(bool xlate) {
  assertWriteEnabled(true, true);
  std::uint8_t& byte = xrecImpl()->m_mergeStyle;
  byte = std::uint8_t(xlate ? byte | 0x80 : byte & 0x7F);
}

namespace zadb_xrecord {
/// Id-translating filers other than the purge filer carry the items as
/// result buffers, so that the references among them are translated.
bool filesChain(const ZaDbXrecord* xrec, const ZaDbDwgFiler* filer) {
  const ZaDb::FilerType type = filer->filerType();
  // Reader and writer both decide by this test, and the translation bit is not in the stream. The
  // object being read must therefore have the bit set like the one that was written.
  return int(type) >= int(ZaDb::kIdXlateFiler) && type != ZaDb::kPurgeFiler && xrec->isXlateReferences();
}

void writeChain(ZaDbXrecordImpl* impl, ZaDbDwgFiler* filer) {
  // Passing a status keeps buildChain from throwing, so a damaged record files the items before
  // the fault.
  ZaResult ignored = eOk;
  ZaSmartPtr<ZaResBuf> chain = buildChain(impl, &ignored);
  for (const ZaResBuf* rb = chain.get(); rb; rb = rb->next().get()) writeResBuf(filer, rb);
  // No count is filed; readChain stops at this -1 buffer.
  ZaSmartPtr<ZaResBuf> end = ZaResBuf::newRb(-1);
  writeResBuf(filer, end.get());
}

/// The buffers up to the end marker; none leaves the items as they were.
void readChain(ZaDbXrecordImpl* impl, ZaDbDwgFiler* filer) {
  ZaSmartPtr<ZaResBuf> head, tail;
  for (ZaSmartPtr<ZaResBuf> rb = readResBuf(filer); rb && rb->restype() != -1; rb = readResBuf(filer))
    tail = tail ? tail->setNext(rb.get()) : (head = rb);
  if (!head) return;
  impl->m_items.clear();
  appendChain(impl, head.get());
}
}  // namespace zadb_xrecord

ZaResult ZaDbXrecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult base = ZaDbObject::dwgOutFields(filer);
  if (base != eOk) return base;
  ZaDbXrecordImpl* impl = xrecImpl();
  ZaDb::DwgVersion version = getObjectSaveVersion(filer);
  if (filer->filerType() == ZaDb::kFileFiler) collectReferences(impl, filer);
  if (zadb_xrecord::filesChain(this, filer)) {
    zadb_xrecord::writeChain(impl, filer);
  } else if (filer->filerType() == ZaDb::kPurgeFiler && isXlateReferences()) {
    ZaDbDatabase* db = filer->database();
    LocalIterator it(impl->newIteratorImpl());
    for (; db && !it.done(); it.next()) {
      K::Type kind = it.impl()->type();
      // Soft pointers are left out: the purge filer is told of owned objects and hard pointers
      // only.
      if (kind != K::kKindSoftOwnershipId && kind != K::kKindHardOwnershipId && kind != K::kKindHardPointerId) continue;
      ZaDbObjectId id = db->getZaDbObjectId(it.impl()->getHandle());
      if (kind == K::kKindSoftOwnershipId) filer->wrSoftOwnershipId(id);
      if (kind == K::kKindHardOwnershipId) filer->wrHardOwnershipId(id);
      if (kind == K::kKindHardPointerId) filer->wrHardPointerId(id);
    }
  } else {
    bool r15Target = version <= ZaDb::kDHL_1800;
    // The stored bytes are filed as they are when their layout suits the version. Otherwise a
    // converted copy is filed and the object stays unchanged.
    ZaBinaryData items = impl->m_r15Layout == r15Target ? impl->m_items : convertedItems(impl);
    filer->wrInt32(std::int32_t(items.size()));
    if (!items.isEmpty()) filer->wrBytes(items.getPtr(), std::uint32_t(items.size()));
  }
  // The translation bit is masked off here, and dwgInFields keeps the bit the object already has.
  if (version > ZaDb::kDHL_1014) filer->wrInt16(std::int16_t(impl->m_mergeStyle & 0x0F));
  return eOk;
}

namespace zadb_xrecord {
/// The item array as filed, re-encoded in the later layout when a file of
/// R2004 or older gave a readable one.
void readItemArray(ZaDbXrecordImpl* impl, ZaDbDwgFiler* filer, ZaDb::DwgVersion version) {
  std::int32_t size = filer->rdInt32();
  // Checked while still signed, before the cast below, which would turn -1 into 4294967295.
  zadbCheckCount(filer, size, 1);
  impl->m_items = readItems(filer, std::uint32_t(size));
  // The flag has to describe the bytes just read before buildChain makes an iterator over them.
  impl->m_r15Layout = version <= ZaDb::kDHL_1800;
  // Other filers keep the bytes in the layout they came in and report no references.
  if (filer->filerType() != ZaDb::kFileFiler) return;
  if (impl->m_r15Layout) {
    ZaResult status = eOk;
    ZaSmartPtr<ZaResBuf> chain = buildChain(impl, &status);
    // If an item cannot be decoded, the bytes and the flag stay as read, so the items behind the
    // bad one are not lost.
    if (status == eOk) {
      impl->m_r15Layout = false;
      impl->m_items.clear();
      appendChain(impl, chain.get());
    }
  }
  collectReferences(impl, filer);
}
}  // namespace zadb_xrecord

ZaResult ZaDbXrecord::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult base = ZaDbObject::dwgInFields(filer);
  if (base != eOk) return base;
  ZaDbXrecordImpl* impl = xrecImpl();
  ZaDb::DwgVersion version = getObjectSaveVersion(filer);
  if (zadb_xrecord::filesChain(this, filer))
    zadb_xrecord::readChain(impl, filer);
  else
    zadb_xrecord::readItemArray(impl, filer, version);
  // AC1014 and older file no style, so nothing may be read for them and kDrcIgnore is taken.
  std::uint8_t style = version > ZaDb::kDHL_1014 ? std::uint8_t(filer->rdInt16()) : std::uint8_t(ZaDb::kDrcIgnore);
  impl->m_mergeStyle = std::uint8_t((style & 0x7F) | (impl->m_mergeStyle & 0x80));
  return eOk;
}

ZaResult ZaDbXrecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult base = ZaDbObject::dxfOutFields(filer);
  if (base != eOk) return base;
  ZaDbXrecordImpl* impl = xrecImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kXrecordClassName);
  std::uint8_t style = impl->m_mergeStyle & 0x0F;
  // The style is left out when it does not apply; dxfInFields takes a missing 280 as kDrcIgnore.
  if (getObjectSaveVersion(filer) > ZaDb::kDHL_1014 && style != ZaDb::kDrcNotApplicable) filer->wrInt8(280, std::int8_t(style));
  bool file = filer->filerType() == ZaDb::kFileFiler;
  ZaDbDatabase* db = filer->database();
  LocalIterator it(impl->newIteratorImpl());
  for (; !it.done(); it.next()) {
    ZaSmartPtr<ZaResBuf> rb = it.getCurResbuf();
    if (!rb) throw ZaError(eInvalidGroupCode);
    K::Type kind = ZaDxfCode::_getType(rb->restype());
    // Empty for other kinds, so the length test below holds for texts only.
    ZaString text = kind == K::kKindString ? rb->getString() : ZaString();
    // A text of 2048 characters becomes eight groups of 255 and one of 8. dxfInFields adds an item
    // for each group and does not join them again.
    if (file && text.getLength() >= kLongTextThreshold) {
      // TODO-INTEGRATION: waits for a host-services warning that carries an
      // object id; the eStringTooLong warning goes there.
      for (int at = 0; at < text.getLength(); at += kTextChunk)
        filer->wrString(rb->restype(), ZaString(text.c_str() + at, std::min(kTextChunk, text.getLength() - at)));
      continue;
    }
    bool owner = kind == K::kKindSoftOwnershipId || kind == K::kKindHardOwnershipId;
    // An owner reference is skipped when there is no database or the handle finds no object id in
    // it; pointer references are written without this test.
    if (owner && (!db || db->getZaDbObjectId(rb->getHandle(), false).isNull())) continue;
    filer->writeRb(rb.get());
  }
  return eOk;
}

ZaResult ZaDbXrecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  ZaResult base = ZaDbObject::dxfInFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(ZaDbFileLiterals::kXrecordClassName)) return eOk;
  ZaDbXrecordImpl* impl = xrecImpl();
  if (getObjectSaveVersion(filer) > ZaDb::kDHL_1014 && !filer->atEOF()) {
    std::uint8_t style = ZaDb::kDrcIgnore;
    // Only the first item can be the style, and a later 280 is ordinary data. Any other first item
    // is pushed back, or it would be missing from the record.
    if (filer->nextItem() == 280)
      style = filer->rdUInt8();
    else
      filer->pushBackItem();
    impl->m_mergeStyle = std::uint8_t((style & 0x7F) | (impl->m_mergeStyle & 0x80));
  }
  // The iterator below writes the later layout, so the flag is cleared along with the old items.
  impl->m_r15Layout = false;
  impl->m_items.clear();
  ZaDbXrecordR21IteratorImpl it(&impl->m_items);
  while (!filer->atEOF()) {
    ZaSmartPtr<ZaResBuf> rb = filer->nextRb();
    zaDbXrecordAddItem(it, rb.get());
  }
  return eOk;
}

namespace {
/// Whether `code` is outside what `version` can hold.
bool refusedIn(int code, ZaDb::DwgVersion version) {
  // Codes 160 to 169 are refused for every version, even the newest.
  if (code >= 160 && code <= 169) return true;
  if (version <= ZaDb::kDHL_1014) return (code >= 290 && code <= 299) || (code >= 370 && code <= 998);
  // Code 290 is thus refused up to AC1014 but accepted here, while 420 is refused in both and
  // accepted by later versions.
  if (version == ZaDb::kDHL_1015) return code >= 420 && code <= 998;
  return false;
}
}  // namespace

bool verifyGroupcodes(const ZaDbXrecord* xrecord, ZaDb::DwgVersion version) {
  try {
    LocalIterator it(xrecord->xrecImpl()->newIteratorImpl());
    for (; !it.done(); it.next())
      if (refusedIn(it.curRestype(), version)) return false;
  } catch (const ZaError&) {
    // A record that cannot be walked to its end counts as refused, whatever its readable codes
    // are.
    return false;
  }
  return true;
}
