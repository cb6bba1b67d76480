// Single-line text across file versions: strike-through codes, which
// files of R2010 and older do not know, are taken out before such a save
// and the whole text kept in the round-trip xrecord; after loading, the
// whole text comes back when the stored one was not edited in between.
#include <cmath>
#include <string>

#include "ZaAnsiString.h"
#include "ZaCharMapper.h"
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbText.h"
#include "ZaDbXrecord.h"
#include "ZaResBuf.h"

namespace ZaDbTextVersionDetail {
/// The text without "%%K" and "%%k"; escaped percent signs ("%%%") stay.
ZaString withoutStrikethrough(const ZaString& text) {
  const std::wstring t(text.c_str(), std::size_t(text.getLength()));
  std::wstring out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 3, L"%%%") == 0) out += L"%%%", i += 2;
    else if (t.compare(i, 3, L"%%K") == 0 || t.compare(i, 3, L"%%k") == 0) i += 2;
    else out += t[i];
  }
  return ZaString(out.c_str());
}

ZaSmartPtr<ZaResBuf> roundTripChain(const ZaString& stripped, const ZaString& whole) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102), rb = head;
  head->setString(ZaDbFileLiterals::kTextStrikethroughRoundTrip);
  rb = rb->setNext(ZaResBuf::newRb(40));
  rb->setDouble(ZaCharMapper::getCheckSumUnicode(stripped));
  rb = rb->setNext(ZaResBuf::newRb(1));
  rb->setString(whole);
  return head;
}

/// The chain of the object's round-trip xrecord, which is taken out of
/// the extension dictionary (so that an emptied dictionary can go); null
/// when there is none.
ZaSmartPtr<ZaResBuf> takeRoundTripChain(ZaDbObject* object) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> dictObj, entry;
  if (dictId.isNull() || dictId.openObject(dictObj, ZaDb::kForWrite, false) != eOk) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) return {};
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  if (id.isNull() || id.openObject(entry, ZaDb::kForWrite, false) != eOk) return {};
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(entry.get());
  if (!xrec) return {};
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain();
  xrec->erase();
  dict->remove(id);
  return chain;
}

void eraseEntity(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite, false) != eOk) return;
  if (ZaDbEntity::cast(obj.get())) obj->erase(true);
}
}  // namespace ZaDbTextVersionDetail

void ZaDbTextImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  if (!isDBRO() || version > ZaDb::kDHL_1024 || m_text.find(L"%%K") < 0) return;
  const ZaString stripped = ZaDbTextVersionDetail::withoutStrikethrough(m_text);
  if (stripped == m_text) return;
  object->assertWriteEnabled();
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaResBuf> chain = ZaDbTextVersionDetail::roundTripChain(stripped, m_text);
  m_text = stripped;
  xrec->setFromRbChain(chain.get());
}

void ZaDbTextImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  ZaSmartPtr<ZaResBuf> chain = ZaDbTextVersionDetail::takeRoundTripChain(object);
  if (!chain) return;
  const bool release = processRoundTrip2013Text(chain.get(), version);
  // TODO-INTEGRATION: an object with fields keeps its dictionary once
  // fields exist.
  if (release) object->releaseExtensionDictionary();
}

bool ZaDbTextImpl::processRoundTrip2013Text(const ZaResBuf* chain, ZaDb::DwgVersion version) {
  if (!chain) return false;
  std::wstring collected;
  double checksum = 0.0;
  bool answer = true;
  for (ZaSmartPtr<ZaResBuf> rb(const_cast<ZaResBuf*>(chain)); rb; rb = rb->next()) {
    const int code = rb->restype();
    if (code == 1) collected += rb->getString().c_str();
    else if (code == 40) checksum = rb->getDouble();
    else if (code == 102 && rb->getString() == ZaString(ZaDbFileLiterals::kTextMAttHeightRoundTrip)) answer = false;
    else if (code == 340) ZaDbTextVersionDetail::eraseEntity(rb->getObjectId(database()));
  }
  if (collected.empty()) return answer;
  const double now = version <= ZaDb::kDHL_2100a
                         ? ZaCharMapper::getCheckSumAnsi(ZaAnsiString(m_text, ZaCharMapper::systemCodePage()))
                         : ZaCharMapper::getCheckSumUnicode(m_text);
  if (std::abs(checksum - now) <= 1e-10) m_text = ZaString(collected.c_str());
  return answer;
}
