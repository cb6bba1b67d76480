// The extended-data holder: item records, lookup by name, in-place
// replacement and conversion between the R15 and R21 layouts.
#include "database/object/ZaXData.h"

#include <cstring>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "filing/ZaDbCodePage.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace {
// In the byte array a record is a key, a 16-bit count of data bytes, then the data. The key is an
// 8-byte id or a 16-bit length followed by that many name bytes, and m_bAppAsId picks one form for
// the whole holder. With 20 data bytes, an id record takes 8 + 2 + 20 = 30 bytes and one named
// "ABC" takes 2 + 3 + 2 + 20 = 27.
constexpr unsigned kIdKeySize = 8;
// The limit covers the whole record, key and count included, so an id record holds at most 65535 -
// 10 = 65525 data bytes.
constexpr unsigned kMaxRecord = 0xFFFF;

void xdataWriteLE16(std::uint8_t* p, unsigned v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
}  // namespace

ZaString ZaDbXDataRegApp::nameOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::cast(id.originalDatabase());
  return db.isNull() ? ZaString() : db->symbolNameOf(id);
}

ZaDbObjectId ZaDbXDataRegApp::idOf(const ZaString& name, ZaDbDatabase* db) {
  return db ? db->regAppIdOf(name) : ZaDbObjectId();
}

// Looks the id up on first use and keeps it in the item. Without a database the id stays null, and
// a later call that passes one tries again.
template <class R>
ZaDbObjectId ZaXDataBase<R>::Item::getAppId(ZaDbDatabase* db) {
  if (m_appId.isNull() && db && !m_appName.isEmpty()) m_appId = R::idOf(m_appName, db);
  return m_appId;
}

template <class R>
ZaString ZaXDataBase<R>::Item::getAppName() {
  if (m_appName.isEmpty() && !m_appId.isNull()) m_appName = R::nameOf(m_appId);
  return m_appName;
}

// The cached name must go, because getAppName fills in the name only when it is empty and would
// otherwise return the previous application's.
template <class R>
void ZaXDataBase<R>::Item::setAppId(const ZaDbObjectId& id) {
  m_appId = id;
  m_appName = ZaString();
}

template <class R>
void ZaXDataBase<R>::Item::setAppName(const ZaString& name) {
  m_appName = name;
  m_appId = ZaDbObjectId();
}

// Borrows the pointer, so the bytes must stay alive until storeItem has copied them. A null
// pointer with a nonzero size reserves room that the caller fills through data() after storing.
template <class R>
void ZaXDataBase<R>::Item::setData(const std::uint8_t* data, std::uint16_t size) {
  m_pSource = data;
  m_dataSize = size;
  m_stored = false;
}

// Null until the item has been stored in a holder or read from one. The address is worked out from
// the offset on each call because the array can move, so don't keep it across a change to the
// holder.
template <class R>
std::uint8_t* ZaXDataBase<R>::Item::data() const {
  return m_stored && m_pHolder ? m_pHolder->m_bytes.asArrayPtr() + m_dataPos : nullptr;
}

template <class R>
ZaSmartPtr<ZaXDataIterator> ZaXDataBase<R>::Item::getReadIterator(bool treatLayerNamesAsHandles) const {
  bool r15 = m_pHolder && m_pHolder->isInR15Format();
  ZaXDataIteratorImpl* impl = r15 ? new ZaXDataIteratorImpl : new ZaXDataR21IteratorImpl;
  ZaSmartPtr<ZaXDataIterator> it = ZaRxObjectImpl<ZaXDataIterator>::createObject(impl);
  if (m_pHolder) impl->init(&m_pHolder->m_bytes, m_dataPos, m_dataPos + m_dataSize);
  impl->setTreatLayerNameAsHandle(treatLayerNamesAsHandles);
  return it;
}

// Starts at the end of the buffer, so new values are appended. The end of 0xFFFFFFFF sets no
// application limit and leaves the buffer's size as the bound.
template <class R>
ZaSmartPtr<ZaXDataIterator> ZaXDataBase<R>::Item::getWriteIterator(ZaBinaryData* buffer, bool r15,
                                                                    bool treatLayerNamesAsHandles) {
  ZaXDataIteratorImpl* impl = r15 ? new ZaXDataIteratorImpl : new ZaXDataR21IteratorImpl;
  ZaSmartPtr<ZaXDataIterator> it = ZaRxObjectImpl<ZaXDataIterator>::createObject(impl);
  impl->init(buffer, unsigned(buffer->size()), 0xFFFFFFFF);
  impl->setTreatLayerNameAsHandle(treatLayerNamesAsHandles);
  return it;
}

template <class R>
unsigned ZaXDataBase<R>::headerSize(unsigned pos) const {
  if (m_bAppAsId) return kIdKeySize + 2;
  return 2 + ZaByteReader(m_bytes.getPtr(), m_bytes.size()).u16leAt(pos) + 2;
}

// Zero means that the key or the count does not fit in the array, which nextItem takes as the end
// of the walk.
template <class R>
unsigned ZaXDataBase<R>::itemSize(unsigned pos) const {
  // The key (an id or a counted name), then the count of the data bytes.
  ZaByteReader r(m_bytes.getPtr(), m_bytes.size());
  if (!r.seek(pos) || !r.skip(m_bAppAsId ? kIdKeySize : r.u16le())) return 0;
  const unsigned dataBytes = r.u16le();
  return r.ok() ? unsigned(r.position() - pos) + dataBytes : 0;
}

// Moves pos past the record only on success. When it returns false, both pos and item are as the
// caller left them.
template <class R>
bool ZaXDataBase<R>::nextItem(unsigned& pos, Item& item) {
  unsigned record = itemSize(pos);
  // A record that would run past the array ends the walk.
  if (record == 0 || record > m_bytes.size() - pos) return false;
  ZaByteReader r(m_bytes.getPtr() + pos, record);
  item = Item();
  if (m_bAppAsId) {
    // The stored id is the address of a stub widened to 64 bits, so these bytes mean something
    // only inside the running process. Filers write the id itself, not this key.
    item.m_appId = ZaDbObjectId(reinterpret_cast<ZaDbStub*>(std::uintptr_t(r.u64le())));
  } else {
    const std::string_view name = r.chars(r.u16le());
    item.m_appName = ZaString(name.data(), int(name.size()), zaDbSystemCodePage());
  }
  unsigned head = headerSize(pos);
  item.m_pHolder = this;
  item.m_dataSize = std::uint16_t(record - head);
  item.m_dataPos = pos + head;
  item.m_stored = true;
  pos += record;
  return true;
}

template <class R>
bool ZaXDataBase<R>::find(const ZaString& name, Item& item) {
  unsigned pos = firstItemPos();
  while (nextItem(pos, item))
    if (item.getAppName().iCompare(name) == 0) return true;
  return false;
}

// Returns the offset of the matching record, or the array size if there is none. Either result can
// go straight to setNextItem, which then replaces the record or appends a new one.
template <class R>
unsigned ZaXDataBase<R>::find(const ZaString& name) {
  Item item;
  for (unsigned pos = firstItemPos(), at = pos; nextItem(pos, item); at = pos)
    if (item.getAppName().iCompare(name) == 0) return at;
  return unsigned(m_bytes.size());
}

// Changes one record's length and shifts what follows. For a 30-byte record at offset 10, growing
// to 34 inserts 4 zero bytes at offset 40, and shrinking to 26 removes bytes 36 to 39. The count
// inside the record is not touched; writeKey sets it afterwards.
template <class R>
void ZaXDataBase<R>::itemResize(unsigned pos, unsigned newSize) {
  if (newSize > kMaxRecord) throw ZaError(eXdataSizeExceeded);
  unsigned size = unsigned(m_bytes.size());
  if (pos >= size) {
    m_bytes.resize(size + newSize, 0);
    return;
  }
  unsigned old = itemSize(pos);
  if (newSize > old) m_bytes.insert(m_bytes.begin_non_const() + pos + old, newSize - old, 0);
  if (newSize < old) m_bytes.removeSubArray(pos + newSize, pos + old - 1);
}

template <class R>
void ZaXDataBase<R>::writeKey(unsigned pos, Item& item, const ZaAnsiString& narrowName) {
  std::uint8_t* p = m_bytes.asArrayPtr() + pos;
  if (m_bAppAsId) {
    std::uint64_t key = std::uintptr_t(static_cast<ZaDbStub*>(item.m_appId));
    std::memcpy(p, &key, kIdKeySize);
    xdataWriteLE16(p + kIdKeySize, item.m_dataSize);
    return;
  }
  unsigned n = unsigned(narrowName.getLength());
  xdataWriteLE16(p, n);
  if (n) std::memcpy(p + 2, narrowName.c_str(), n);
  xdataWriteLE16(p + 2 + n, item.m_dataSize);
}

template <class R>
void ZaXDataBase<R>::setNextItem(unsigned& pos, Item& item, ZaDbDatabase* db) {
  // The key form is settled by the first record: ids if a database is given, names if not. Later
  // records must follow it, since the walk reads them all with one flag.
  if (m_bytes.isEmpty()) m_bAppAsId = db != nullptr;
  storeItem(pos, item, db);
}

template <class R>
void ZaXDataBase<R>::storeItem(unsigned& pos, Item& item, ZaDbDatabase* db) {
  // An item without data stands for removal. After that pos addresses the record that followed the
  // removed one.
  if (item.m_dataSize == 0) {
    if (pos < m_bytes.size()) itemResize(pos, 0);
    return;
  }
  ZaAnsiString narrow;
  unsigned head = kIdKeySize + 2;
  if (m_bAppAsId) {
    if (item.getAppId(db).isNull()) throw ZaError(eRegappIdNotFound);
  } else {
    ZaString name = item.getAppName();
    if (name.isEmpty()) throw ZaError(eRegappIdNotFound);
    narrow = ZaAnsiString(name, zaDbSystemCodePage());
    head = 2 + unsigned(narrow.getLength()) + 2;
  }
  unsigned record = head + item.m_dataSize;
  // All checks that can refuse the item come before the resize, so a refused item leaves the array
  // as it was.
  if (record > kMaxRecord) throw ZaError(eXdataSizeExceeded);
  // The source may lie in this very array, which the resize moves.
  std::vector<std::uint8_t> source;
  if (item.m_pSource) source.assign(item.m_pSource, item.m_pSource + item.m_dataSize);
  itemResize(pos, record);
  writeKey(pos, item, narrow);
  if (!source.empty()) std::memcpy(m_bytes.asArrayPtr() + pos + head, source.data(), source.size());
  item.m_pHolder = this;
  item.m_dataPos = pos + head;
  item.m_pSource = nullptr;
  item.m_stored = true;
  pos += record;
}

// Rebuilds the records value by value in a second holder and takes it over at the end, so an
// exception midway leaves this one unchanged. A record that yields no values is not carried over.
template <class R>
void ZaXDataBase<R>::convertToFormat(bool toR15, ZaDbDatabase* db) {
  if (m_bR15Format == toR15) return;
  ZaXDataBase fresh;
  fresh.m_bR15Format = toR15;
  fresh.m_bAppAsId = m_bAppAsId;
  unsigned pos = firstItemPos(), out = 0;
  Item item;
  while (nextItem(pos, item)) {
    ZaBinaryData scratch;
    // Layer names stay handles: both layouts store them alike.
    ZaSmartPtr<ZaXDataIterator> in = item.getReadIterator(true);
    ZaSmartPtr<ZaXDataIterator> wr = Item::getWriteIterator(&scratch, toR15, true);
    while (!in->atEndOfApp()) {
      ZaSmartPtr<ZaResBuf> rb = in->readItem(nullptr);
      if (ZaDxfCode::_getType(rb->restype()) == ZaDxfCode::kKindNone) break;
      wr->writeItem(rb, nullptr);
    }
    Item copy;
    if (m_bAppAsId) copy.setAppId(item.m_appId);
    else copy.setAppName(item.m_appName);
    copy.setData(scratch.getPtr(), std::uint16_t(scratch.size()));
    // Calls storeItem directly, because setNextItem would choose the key form anew while the fresh
    // array is still empty.
    fresh.storeItem(out, copy, db);
  }
  *this = fresh;
}

template class ZaXDataBase<ZaDbXDataRegApp>;
