// The class list of a drawing database: the custom classes whose objects
// it holds, by name and by position; position i is DWG class number 500 + i.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbObject;

/// Entries in position order, each a name and a class record, and a
/// case-insensitive index from name to position. A position may hold an
/// entry that no name leads to any more (a filler or a superseded entry),
/// so that later positions keep their numbers.
class ZaDbClassList {
 public:
  static constexpr int kFirstClassNumber = 500;

  std::uint32_t numEntries() const { return std::uint32_t(m_entries.size()); }
  /// The record at a position; null past the end or for an emptied slot.
  ZaRxObjectPtr getAt(std::uint32_t position) const;
  /// The record the name leads to; null when absent.
  ZaRxObjectPtr getAt(const ZaString& name) const;
  bool has(const ZaString& name) const { return m_index.count(name) != 0; }
  /// 500 plus the name's position; 0 for a name not in the list.
  int classNumber(const ZaString& name) const;
  /// Appends an entry and lets the name lead to it.
  void append(const ZaString& name, ZaRxObject* record);
  /// Appends a copy of the first entry that no name leads to; an empty
  /// entry when the list is empty.
  void appendFiller();
  /// Removes the record of the name and returns it (null when absent); a
  /// position other than the last keeps an emptied entry.
  ZaRxObjectPtr remove(const ZaString& name);
  void clear();

 private:
  struct Entry {
    ZaString name;
    ZaRxObjectPtr record;
  };
  std::vector<Entry> m_entries;
  std::map<ZaString, std::uint32_t, ZaString::lessnocase> m_index;
};

/// Records the class of `object` in the class list when it is not there;
/// a proxy records the original class it stands for (its implementation
/// names it), so a proxy cloned in from another drawing brings its class.
/// Throws ZaError(eNoClassId) for the object base class itself.
///
/// Classes with a type number of the DWG class map are not listed.
void zaDbTrackClass(ZaDbDatabase* db, const ZaDbObject* object);
/// Puts a class read from a file's class section at `classNumber` (500 or
/// more), filling skipped positions with copies of the first entry.
void zaDbAppendClass(ZaDbDatabase* db, int classNumber, ZaRxClass* record);
/// Adds a class by name; a present name moves to a new last entry only
/// with `moveToEnd`.
void zaDbAppendClass(ZaDbDatabase* db, ZaRxClass* cls, bool moveToEnd);
/// The class under the name (case-insensitive); null when absent.
ZaSmartPtr<ZaRxClass> zaDbGetClassAt(ZaDbDatabase* db, const ZaString& name);
/// Empties the class list.
void zaDbRemoveAllClasses(ZaDbDatabase* db);

/// The class of a drawing class number (500 and up); null below 500, past
/// the last entry or for a removed class.
ZaSmartPtr<ZaRxClass> zaDbClassAt(ZaDbDatabase* db, int classNumber);
/// The entries of the class list, removed ones included.
std::uint32_t zaDbClassCount(ZaDbDatabase* db);
/// True when no loaded application defines a class of that name.
bool wasAProxy(const ZaRxClass* cls);
/// 498 (0x1F2) for an entity class, 499 (0x1F3) for any other; a proxy
/// class record answers by the kind it carries (its derivation does).
std::uint16_t getItemClassId(const ZaRxClass* cls);
