// The table of a database's shared cell definitions: the ids of the
// definitions, an index from definition name to id, and the unit scale the
// stored definitions carry.
#pragma once

#include <map>
#include <string>

#include "dgn/database/ZaDgNonModelCollection.h"

class ZaDgDatabase;

/// The record of the shared cell definition table, kept in memory only.
/// Reading a file that holds the definitions "Door" (id 12) and "Window"
/// (id 15) lists 12 and 15 and indexes "Door" → 12 and "Window" → 15; a
/// second "Door" (id 20) is listed, while the name keeps pointing at 12.
/// Names compare case-sensitively: "door" is another name.
class CDGSharedCellList : public ZaDgNonDBROCollection {
 public:
  /// Only shared cell definitions and classes derived from them.
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// Lists the element and indexes its name, unless a definition that is
  /// not erased has the name already; throws as the collection's `add`.
  void add(ZaDgElement* element) override;
  /// Lists a definition still left in its file chunk under the name its
  /// placeholder knows, without loading it; indexes as `add`.
  void addUnloaded(const ZaDgElementId& id, const ZaString& name) {
    m_ids.append(id);
    indexName(name.c_str(), id);
  }
  /// The id of the definition of that name; null when none, or when it is
  /// erased and `getErased` is false.
  ZaDgElementId getByName(const ZaString& name) const override { return getByName(name, false); }
  ZaDgElementId getByName(const ZaString& name, bool getErased) const;
  /// Keeps the index in step when a definition changes its name: the entry
  /// of `oldName` moves to `newName`; an empty `oldName` that is not indexed
  /// indexes `newName` as `id`; any other unknown `oldName` changes nothing.
  void registerTableRecordNameChange(const ZaString& oldName, const ZaString& newName, const ZaDgElementId& id);
  /// Records the scale without touching the definitions; eInvalidInput for
  /// a scale not above 0.
  ZaResult SetScale(double scale);
  /// Scales the definitions (when `scaleElements`) and the recorded scale.
  ZaResult Scale(double factor, bool scaleElements);
  /// Scales the definitions back to units of resolution.
  ZaResult SetResolutionUnit();
  /// Scales the definitions to the units of `model` (one over its units of
  /// resolution per storage unit); eInvalidInput for a null model or one
  /// without resolution.
  ZaResult SetModelUnit(const ZaDgElement* model);
  double getScale() const { return m_scale; }
  /// After a file is read: the index is rebuilt when `rebuild` is true or it
  /// is out of date.
  void initDataAfterFileLoading(bool rebuild);

 private:
  void updateNameIdMap() const;
  void indexName(const std::wstring& name, const ZaDgElementId& id);

  mutable std::map<std::wstring, ZaDgElementId> m_nameIndex;
  mutable bool m_indexOutOfDate = true;
  double m_scale = 1.0;
};

/// The shared cell definitions of a database. It is no stored element: its
/// type and subtype are -1.
class ZaDgSharedCellDefinitionTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgSharedCellDefinitionTable);
  explicit ZaDgSharedCellDefinitionTable(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const;
  virtual ZaDgElementId getAt(const ZaString& name, bool getErased = false) const;
  virtual bool has(const ZaDgElementId& id) const;
  /// Needs write access; a definition of another database throws
  /// ZaError(eWrongDatabase), another class ZaError(eNotThatKindOfClass).
  void add(ZaDgElement* definition);

  CDGSharedCellList* list() const { return static_cast<CDGSharedCellList*>(m_pImpl); }
};
using ZaDgSharedCellDefinitionTablePtr = ZaSmartPtr<ZaDgSharedCellDefinitionTable>;

/// The database's table, made on first use; null for a null database.
ZaDgSharedCellDefinitionTablePtr zadgSharedCellDefinitionTable(ZaDgDatabase* database);
/// Files a shared cell definition read among the named objects into the
/// table; false for any other element.
bool zadgFileSharedCellDefinition(ZaDgDatabase* database, ZaDgElement* element);
void zadgInitSharedCellDefinitionTableClass();
void zadgUninitSharedCellDefinitionTableClass();
