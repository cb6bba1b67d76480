// Document properties and the database's stored copy of them.

#include "database/database/ZaDbSummaryInfo.h"

#include "runtime/rx/RxClass.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

namespace zadb_summary_info {
ZaRxObjectPtr makeSummaryInfo() { return zaRxNewObject<ZaDbSummaryInfoImpl>(); }
}  // namespace zadb_summary_info

ZA_DEFINE_MEMBERS_EX(ZaDbDatabaseSummaryInfo, ZaRxObject, L"ZaDbDatabaseSummaryInfo",
                     zadb_summary_info::makeSummaryInfo)

int ZaDbSummaryInfoImpl::findKey(const ZaString& key) const {
  for (std::size_t i = 0; i < m_customInfo.size(); ++i)
    if (m_customInfo[i].key.iCompare(key) == 0) return int(i);
  return -1;
}

void ZaDbSummaryInfoImpl::addCustomSummaryInfo(const ZaString& key, const ZaString& value) {
  m_customInfo.push_back({key, value});
}

void ZaDbSummaryInfoImpl::deleteCustomSummaryInfo(int index) {
  if (index < 0 || index >= numCustomInfo()) throw ZaError_InvalidIndex();
  m_customInfo.erase(m_customInfo.begin() + index);
}

bool ZaDbSummaryInfoImpl::deleteCustomSummaryInfo(const ZaString& key) {
  const int index = findKey(key);
  if (index < 0) return false;
  m_customInfo.erase(m_customInfo.begin() + index);
  return true;
}

void ZaDbSummaryInfoImpl::getCustomSummaryInfo(int index, ZaString& key, ZaString& value) const {
  if (index < 0 || index >= numCustomInfo()) throw ZaError_InvalidIndex();
  key = m_customInfo[std::size_t(index)].key;
  value = m_customInfo[std::size_t(index)].value;
}

void ZaDbSummaryInfoImpl::setCustomSummaryInfo(int index, const ZaString& key, const ZaString& value) {
  if (index < 0) throw ZaError_InvalidIndex();
  if (index >= numCustomInfo()) m_customInfo.resize(std::size_t(index) + 1);
  m_customInfo[std::size_t(index)] = {key, value};
}

bool ZaDbSummaryInfoImpl::getCustomSummaryInfo(const ZaString& key, ZaString& value) const {
  const int index = findKey(key);
  value = index < 0 ? ZaString() : m_customInfo[std::size_t(index)].value;
  return index >= 0;
}

void ZaDbSummaryInfoImpl::setCustomSummaryInfo(const ZaString& key, const ZaString& value) {
  const int index = findKey(key);
  if (index < 0) addCustomSummaryInfo(key, value);
  else m_customInfo[std::size_t(index)].value = value;
}

void ZaDbSummaryInfoImpl::copyFrom(const ZaRxObject* source) {
  ZaDbDatabaseSummaryInfoPtr from = ZaDbDatabaseSummaryInfo::cast(source);
  if (from.isNull()) throw ZaError(eNotThatKindOfClass);
  setTitle(from->getTitle());
  setSubject(from->getSubject());
  setAuthor(from->getAuthor());
  setKeywords(from->getKeywords());
  setComments(from->getComments());
  setLastSavedBy(from->getLastSavedBy());
  setRevisionNumber(from->getRevisionNumber());
  setHyperlinkBase(from->getHyperlinkBase());
  std::vector<StrPair> pairs(std::size_t(from->numCustomInfo()));
  for (int i = 0; i < from->numCustomInfo(); ++i) from->getCustomSummaryInfo(i, pairs[i].key, pairs[i].value);
  m_customInfo.clear();
  for (const StrPair& p : pairs) addCustomSummaryInfo(p.key, p.value);
}

ZaDbDatabaseSummaryInfo* zadbStoredSummaryInfo(ZaDbDatabase* db, bool create) {
  if (!db) throw ZaError(eNullObjectPointer);
  ZaRxObjectPtr& stored = ZaDbDatabaseImpl::getImpl(db)->summaryInfo();
  if (stored.isNull() && create) {
    stored = ZaDbDatabaseSummaryInfo::createObject();
    static_cast<ZaDbDatabaseSummaryInfo*>(stored.get())->setDatabase(db);
  }
  return static_cast<ZaDbDatabaseSummaryInfo*>(stored.get());
}

ZaDbDatabaseSummaryInfoPtr zadbGetSummaryInfo(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNullObjectPointer);
  ZaDbDatabaseSummaryInfoPtr copy = ZaDbDatabaseSummaryInfo::createObject();
  copy->setDatabase(db);
  if (ZaDbDatabaseSummaryInfo* stored = zadbStoredSummaryInfo(db, false)) copy->copyFrom(stored);
  return copy;
}

void zadbPutSummaryInfo(const ZaDbDatabaseSummaryInfo* info) {
  if (!info) throw ZaError(eNullObjectPointer);
  ZaDbDatabase* db = info->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseSummaryInfo* stored = zadbStoredSummaryInfo(db, true);
  writeSumminfoUndo(db, stored);
  stored->copyFrom(info);
}

namespace zadb_summary_info {
// The eight texts in the order of the file section and the undo record.
using Getter = ZaString (ZaDbDatabaseSummaryInfo::*)() const;
using Setter = void (ZaDbDatabaseSummaryInfo::*)(const ZaString&);
constexpr Getter kGetters[] = {&ZaDbDatabaseSummaryInfo::getTitle,          &ZaDbDatabaseSummaryInfo::getSubject,
                               &ZaDbDatabaseSummaryInfo::getAuthor,         &ZaDbDatabaseSummaryInfo::getKeywords,
                               &ZaDbDatabaseSummaryInfo::getComments,       &ZaDbDatabaseSummaryInfo::getLastSavedBy,
                               &ZaDbDatabaseSummaryInfo::getRevisionNumber, &ZaDbDatabaseSummaryInfo::getHyperlinkBase};
constexpr Setter kSetters[] = {&ZaDbDatabaseSummaryInfo::setTitle,          &ZaDbDatabaseSummaryInfo::setSubject,
                               &ZaDbDatabaseSummaryInfo::setAuthor,         &ZaDbDatabaseSummaryInfo::setKeywords,
                               &ZaDbDatabaseSummaryInfo::setComments,       &ZaDbDatabaseSummaryInfo::setLastSavedBy,
                               &ZaDbDatabaseSummaryInfo::setRevisionNumber, &ZaDbDatabaseSummaryInfo::setHyperlinkBase};
}  // namespace zadb_summary_info

ZaString zadbSummaryText(const ZaDbDatabaseSummaryInfo& info, int index) {
  return (info.*zadb_summary_info::kGetters[index])();
}

void zadbSetSummaryText(ZaDbDatabaseSummaryInfo& info, int index, const ZaString& text) {
  (info.*zadb_summary_info::kSetters[index])(text);
}

void writeSumminfoUndo(ZaDbDatabase* db, const ZaDbDatabaseSummaryInfo* info) {
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  if (!filer) return;
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(kSummaryInfoUndoKind);
  for (int i = 0; i < kSummaryTextCount; ++i) filer->wrString(zadbSummaryText(*info, i));
  filer->wrInt32(info->numCustomInfo());
  ZaString key, value;
  for (int i = 0; i < info->numCustomInfo(); ++i) {
    info->getCustomSummaryInfo(i, key, value);
    filer->wrString(key);
    filer->wrString(value);
  }
}

void restoreSumminfo(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  ZaDbDatabaseSummaryInfoPtr info = ZaDbDatabaseSummaryInfo::createObject();
  info->setDatabase(db);
  for (int i = 0; i < kSummaryTextCount; ++i) zadbSetSummaryText(*info, i, filer->rdString());
  const std::int32_t count = filer->rdInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    ZaString key = filer->rdString();
    info->addCustomSummaryInfo(key, filer->rdString());
  }
  zadbPutSummaryInfo(info.get());
}
