// Document properties and the database's stored copy of them.

#include "ZaDbSummaryInfo.h"

#include "RxClass.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaError.h"

namespace zadb_summary_info {
ZaRxObjectPtr makeSummaryInfo() { return zaRxNewObject<ZaDbSummaryInfoImpl>(); }
}  // namespace zadb_summary_info

ZA_DEFINE_MEMBERS_EX(ZaDbDatabaseSummaryInfo, ZaRxObject, L"ZaDbDatabaseSummaryInfo",
                     zadb_summary_info::makeSummaryInfo)

int ZaDbSummaryInfoImpl::findKey(const ZaString& key) const {
  // A linear scan that ignores case. The first match wins, so when the list holds "Client" and
  // then "CLIENT", keyed calls reach the first one.
  for (std::size_t i = 0; i < m_customInfo.size(); ++i)
    if (m_customInfo[i].key.iCompare(key) == 0) return int(i);
  return -1;
}

// Appends without looking for the key, so duplicates are possible; the keyed setter searches first
// and comes here when nothing matches.
void ZaDbSummaryInfoImpl::addCustomSummaryInfo(const ZaString& key, const ZaString& value) {
  m_customInfo.push_back({key, value});
}

void ZaDbSummaryInfoImpl::deleteCustomSummaryInfo(int index) {
  if (index < 0 || index >= numCustomInfo()) throw ZaError_InvalidIndex();
  m_customInfo.erase(m_customInfo.begin() + index);
}

// Removes the first match and reports whether there was one. A later duplicate stays and is what
// the next keyed lookup finds.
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
  // Unlike the indexed getter and delete, writing past the end grows the list. With 2 entries,
  // index 4 resizes it to 5 and leaves entries 2 and 3 as default pairs.
  if (index >= numCustomInfo()) m_customInfo.resize(std::size_t(index) + 1);
  m_customInfo[std::size_t(index)] = {key, value};
}

bool ZaDbSummaryInfoImpl::getCustomSummaryInfo(const ZaString& key, ZaString& value) const {
  const int index = findKey(key);
  // A missing key overwrites the caller's value with an empty string; the return value tells this
  // apart from a stored empty value.
  value = index < 0 ? ZaString() : m_customInfo[std::size_t(index)].value;
  return index >= 0;
}

void ZaDbSummaryInfoImpl::setCustomSummaryInfo(const ZaString& key, const ZaString& value) {
  const int index = findKey(key);
  // On a match the stored key keeps its own spelling and its position; just the value changes.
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
  // The pairs are gathered in a local vector before the list is cleared, so copying an object onto
  // itself does not lose them.
  std::vector<StrPair> pairs(std::size_t(from->numCustomInfo()));
  for (int i = 0; i < from->numCustomInfo(); ++i) from->getCustomSummaryInfo(i, pairs[i].key, pairs[i].value);
  m_customInfo.clear();
  for (const StrPair& p : pairs) addCustomSummaryInfo(p.key, p.value);
}

// The database's slot holds the reference and the caller gets a plain pointer. With create false
// the result is null when nothing has been stored yet.
ZaDbDatabaseSummaryInfo* zadbStoredSummaryInfo(ZaDbDatabase* db, bool create) {
  if (!db) throw ZaError(eNullObjectPointer);
  ZaRxObjectPtr& stored = ZaDbDatabaseImpl::getImpl(db)->summaryInfo();
  if (stored.isNull() && create) {
    stored = ZaDbDatabaseSummaryInfo::createObject();
    static_cast<ZaDbDatabaseSummaryInfo*>(stored.get())->setDatabase(db);
  }
  return static_cast<ZaDbDatabaseSummaryInfo*>(stored.get());
}

// Returns a separate object, so edits reach the database when it is handed to zadbPutSummaryInfo.
// If nothing is stored, the copy keeps its initial values but still knows its database.
ZaDbDatabaseSummaryInfoPtr zadbGetSummaryInfo(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNullObjectPointer);
  ZaDbDatabaseSummaryInfoPtr copy = ZaDbDatabaseSummaryInfo::createObject();
  copy->setDatabase(db);
  if (ZaDbDatabaseSummaryInfo* stored = zadbStoredSummaryInfo(db, false)) copy->copyFrom(stored);
  return copy;
}

void zadbPutSummaryInfo(const ZaDbDatabaseSummaryInfo* info) {
  if (!info) throw ZaError(eNullObjectPointer);
  // The target is the database the info was given by setDatabase. copyFrom does not carry that
  // link across, so the stored object keeps its own.
  ZaDbDatabase* db = info->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseSummaryInfo* stored = zadbStoredSummaryInfo(db, true);
  stored->copyFrom(info);
}
