// Single-line text across file versions: strike-through codes, which
// files of R2010 and older do not know, are taken out before such a save
// and the whole text kept in the round-trip xrecord; after loading, the
// whole text comes back when the stored one was not edited in between.
#include <cmath>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaDbText.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "text/ZaDbTextMeasure.h"
#include "database/fonts/ZaAnsiTextIterator.h"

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

/// The degree sign of a single-byte code page (byte 0xB0) as its escape,
/// which every font reads the same; the text as it was when it has none.
ZaString degreeSignsEscaped(const ZaString& text, ZaCodePageId cp) {
  std::wstring out;
  bool replaced = false;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t c = text.getAt(i);
    unsigned int code = 0;
    const bool degree = c >= 0x80 && ZaCharMapper::unicodeToCodepage(c, cp, code) == eOk && code == 0xB0;
    if (degree) out += L"\\U+00B0", replaced = true;
    else out += c;
  }
  return replaced ? ZaString(out.c_str()) : text;
}

/// The code page a big font's characters are written in, 0 when the text
/// stays in the drawing's (a Japanese big font in a Korean drawing keeps
/// the drawing's).
ZaCodePageId bigFontCodePage(const ZaString& bigFont, ZaCodePageId cp) {
  const ZaCodePageId big = ZaCharMapper::getCpByBigFont(bigFont);
  if (big != 0 && IsMultiByteCodePage(cp) && big == CP_ANSI_932 && cp == CP_ANSI_949) return ZaCodePageId(0);
  return big;
}

bool adjustsAlignment(ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return host && host->getDxfTextAdjustAlignment();
}
}  // namespace ZaDbTextVersionDetail

/// Texts of R2004 and older DWG files are 8-bit in the drawing's code page:
/// degree signs of single-byte code pages become escapes, and text under a
/// big font is read again in the big font's code page.
void ZaDbTextImpl::repairEightBitText() {
  using namespace ZaDbTextVersionDetail;
  ZaSmartPtr<ZaDbObject> obj;
  ZaDbDatabase* db = database();
  if (!db || m_textStyle.isNull() || m_textStyle.openObject(obj, ZaDb::kForRead, false) != eOk) return;
  const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get());
  if (!rec) return;
  const ZaString bigFont = rec->bigFontFileName();
  const bool shx = rec->styleImpl()->m_style.ttfdescriptor().typeface().isEmpty();
  const ZaCodePageId cp = db->dwgCodePage();
  if (!IsMultiByteCodePage(cp) && bigFont.isEmpty()) m_text = degreeSignsEscaped(m_text, cp);
  if (!shx || bigFont.isEmpty()) return;
  const ZaCodePageId big = bigFontCodePage(bigFont, cp);
  if (big == 0) return;
  ZaAnsiString narrow(m_text, cp);
  narrow.setCodepage(big);
  m_text = ZaString(narrow);
}

namespace ZaDbTextVersionDetail {
/// The annotative marker older readers look for: the application, the
/// data name and the braced flags 1 and 0.
ZaSmartPtr<ZaResBuf> annotativeMarker() {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kAnnotativeApp);
  ZaSmartPtr<ZaResBuf> last = head;
  auto add = [&last](int code, const wchar_t* text, std::int16_t value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (text) rb->setString(text);
    else rb->setInt16(value);
    last->setNext(rb.get());
    last = rb;
  };
  add(1000, ZaDbFileLiterals::kAnnotativeMarkerData, 0);
  add(1002, ZaDbFileLiterals::kAnnotativeMarkerOpen, 0);
  add(1070, nullptr, 1);
  add(1070, nullptr, 0);
  add(1002, ZaDbFileLiterals::kAnnotativeMarkerClose, 0);
  return head;
}
}  // namespace ZaDbTextVersionDetail

void ZaDbTextImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  if (!isDBRO()) return;
  if (!isAnnotative() && isAnnotativeByXdata())
    setXData(ZaDbTextVersionDetail::annotativeMarker().get(), false, 0x4000, false, false);
  if (version > ZaDb::kDHL_1024 || m_text.find(L"%%K") < 0) return;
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
  // A record without a style name (DXF leaves out the standard one) has the
  // drawing's standard style.
  if (m_textStyle.isNull()) m_textStyle = ZaDbTextMeasure::styleOrStandard(m_textStyle, database());
  if (ZaSmartPtr<ZaResBuf> chain = ZaDbTextVersionDetail::takeRoundTripChain(object)) {
    // The dictionary that holds the fields stays with them.
    if (processRoundTrip2013Text(chain.get(), version) && !object->hasFields()) object->releaseExtensionDictionary();
  }
  if (saveType == ZaDb::kDwg && version <= ZaDb::kDHL_1800) repairEightBitText();
  const bool aligned = m_horizontalMode != 0 || m_verticalMode != 0;
  if ((saveType != ZaDb::kDwg || version <= ZaDb::kDHL_1009) && aligned && !m_textStyle.isNull() &&
      ZaDbTextVersionDetail::adjustsAlignment(database()))
    if (ZaDbText* text = ZaDbText::cast(object)) text->adjustAlignment(database());
  syncDefaultAnnotationContextData(object, saveType, version, false);
  ZaDbDatabase* db = database();
  if (!db || !ZaDbDatabaseImpl::getImpl(db)->isRecomposed(object->objectId())) restoreAnnotativeLayer(object, false);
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
  // Files of R2007 and older kept the stripped text in the drawing's code
  // page, and its checksum over those bytes.
  ZaCodePageId cp = database() ? database()->dwgCodePage() : CP_UNDEFINED;
  if (cp == CP_UNDEFINED) cp = ZaCharMapper::systemCodePage();
  const double now = version <= ZaDb::kDHL_2100a ? ZaCharMapper::getCheckSumAnsi(ZaAnsiString(m_text, cp))
                                                 : ZaCharMapper::getCheckSumUnicode(m_text);
  if (std::abs(checksum - now) <= 1e-10) m_text = ZaString(collected.c_str());
  return answer;
}
