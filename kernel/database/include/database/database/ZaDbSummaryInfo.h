// Document properties of a drawing: eight texts and an ordered list of
// custom name/value pairs, and the database's stored copy of them.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include <cstdint>
#include <vector>
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbDwgFiler;

/// The drawing's document properties. Lookups by custom key ignore letter
/// case and take the first match; keys need not be unique.
class ZaDbDatabaseSummaryInfo : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabaseSummaryInfo);

  virtual ZaString getTitle() const = 0;
  virtual void setTitle(const ZaString& text) = 0;
  virtual ZaString getSubject() const = 0;
  virtual void setSubject(const ZaString& text) = 0;
  virtual ZaString getAuthor() const = 0;
  virtual void setAuthor(const ZaString& text) = 0;
  virtual ZaString getKeywords() const = 0;
  virtual void setKeywords(const ZaString& text) = 0;
  virtual ZaString getComments() const = 0;
  virtual void setComments(const ZaString& text) = 0;
  virtual ZaString getLastSavedBy() const = 0;
  virtual void setLastSavedBy(const ZaString& text) = 0;
  virtual ZaString getRevisionNumber() const = 0;
  virtual void setRevisionNumber(const ZaString& text) = 0;
  virtual ZaString getHyperlinkBase() const = 0;
  virtual void setHyperlinkBase(const ZaString& text) = 0;
  virtual int numCustomInfo() const = 0;
  /// Appends a pair, also when the key is already there.
  virtual void addCustomSummaryInfo(const ZaString& key, const ZaString& value) = 0;
  /// Throws ZaError(eInvalidIndex) for an index out of range.
  virtual void deleteCustomSummaryInfo(int index) = 0;
  /// Removes the first pair with the key; false when there is none.
  virtual bool deleteCustomSummaryInfo(const ZaString& key) = 0;
  /// Throws ZaError(eInvalidIndex) for an index out of range.
  virtual void getCustomSummaryInfo(int index, ZaString& key, ZaString& value) const = 0;
  /// Grows the list with empty pairs up to `index`; a negative index throws
  /// ZaError(eInvalidIndex).
  virtual void setCustomSummaryInfo(int index, const ZaString& key, const ZaString& value) = 0;
  /// The value of the first pair with the key; false (and `value` emptied)
  /// when there is none.
  virtual bool getCustomSummaryInfo(const ZaString& key, ZaString& value) const = 0;
  /// Replaces the value of the first pair with the key (its key keeps its
  /// letters), else appends a pair.
  virtual void setCustomSummaryInfo(const ZaString& key, const ZaString& value) = 0;
  virtual ZaDbDatabase* database() const = 0;
  virtual void setDatabase(ZaDbDatabase* db) = 0;
};

using ZaDbDatabaseSummaryInfoPtr = ZaSmartPtr<ZaDbDatabaseSummaryInfo>;

/// The one implementation of the document properties.
class ZaDbSummaryInfoImpl : public ZaDbDatabaseSummaryInfo {
 public:
  struct StrPair {
    ZaString key;
    ZaString value;
  };

  ZaString getTitle() const override { return m_title; }
  void setTitle(const ZaString& text) override { m_title = text; }
  ZaString getSubject() const override { return m_subject; }
  void setSubject(const ZaString& text) override { m_subject = text; }
  ZaString getAuthor() const override { return m_author; }
  void setAuthor(const ZaString& text) override { m_author = text; }
  ZaString getKeywords() const override { return m_keywords; }
  void setKeywords(const ZaString& text) override { m_keywords = text; }
  ZaString getComments() const override { return m_comments; }
  void setComments(const ZaString& text) override { m_comments = text; }
  ZaString getLastSavedBy() const override { return m_lastSavedBy; }
  void setLastSavedBy(const ZaString& text) override { m_lastSavedBy = text; }
  ZaString getRevisionNumber() const override { return m_revisionNumber; }
  void setRevisionNumber(const ZaString& text) override { m_revisionNumber = text; }
  ZaString getHyperlinkBase() const override { return m_hyperlinkBase; }
  void setHyperlinkBase(const ZaString& text) override { m_hyperlinkBase = text; }
  int numCustomInfo() const override { return int(m_customInfo.size()); }
  void addCustomSummaryInfo(const ZaString& key, const ZaString& value) override;
  void deleteCustomSummaryInfo(int index) override;
  bool deleteCustomSummaryInfo(const ZaString& key) override;
  void getCustomSummaryInfo(int index, ZaString& key, ZaString& value) const override;
  void setCustomSummaryInfo(int index, const ZaString& key, const ZaString& value) override;
  bool getCustomSummaryInfo(const ZaString& key, ZaString& value) const override;
  void setCustomSummaryInfo(const ZaString& key, const ZaString& value) override;
  ZaDbDatabase* database() const override { return m_database; }
  void setDatabase(ZaDbDatabase* db) override { m_database = db; }
  /// Throws ZaError(eNotThatKindOfClass), before any change, for a source
  /// that is not document properties. The database pointer is not copied.
  void copyFrom(const ZaRxObject* source) override;

 private:
  int findKey(const ZaString& key) const;

  ZaString m_title;
  ZaString m_subject;
  ZaString m_author;
  ZaString m_keywords;
  ZaString m_comments;
  ZaString m_lastSavedBy;
  ZaString m_revisionNumber;
  ZaString m_hyperlinkBase;
  std::vector<StrPair> m_customInfo;
  ZaDbDatabase* m_database = nullptr;
};

/// A new copy of the database's stored properties (empty when it has none)
/// pointing at `db`. Throws ZaError(eNullObjectPointer) without a database.
ZaDbDatabaseSummaryInfoPtr zadbGetSummaryInfo(ZaDbDatabase* db);
/// Makes the stored copy of `info`'s database equal to `info`, creating it
/// on first use and marking the database modified. Throws
/// ZaError(eNullObjectPointer) without an object and ZaError(eNoDatabase)
/// for an object without a database; a failing put changes nothing.
void zadbPutSummaryInfo(const ZaDbDatabaseSummaryInfo* info);
/// The stored copy itself (null when there is none); `create` makes it
/// when missing.
ZaDbDatabaseSummaryInfo* zadbStoredSummaryInfo(ZaDbDatabase* db, bool create);

/// The eight texts by their place in the file section (title, subject,
/// author, keywords, comments, last saved by, revision number, hyperlink
/// base).
inline constexpr int kSummaryTextCount = 8;
ZaString zadbSummaryText(const ZaDbDatabaseSummaryInfo& info, int index);
void zadbSetSummaryText(ZaDbDatabaseSummaryInfo& info, int index, const ZaString& text);

/// The database undo record kind of the document properties.
inline constexpr std::int16_t kSummaryInfoUndoKind = 14;
/// Marks the database modified and records `info` (the state before a
/// change) in its undo filer, when undo is recorded.
void writeSumminfoUndo(ZaDbDatabase* db, const ZaDbDatabaseSummaryInfo* info);
/// Puts back the properties of an undo record read from `filer`.
void restoreSumminfo(ZaDbDatabase* db, ZaDbDwgFiler* filer);
