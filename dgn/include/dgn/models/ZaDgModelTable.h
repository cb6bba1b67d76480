// The table of the models of a database and the models list record of a
// V8 file's index ("Dgn^Ix"/"Dgn~Mix"), the directory of every model: type,
// flags, entry id, save time, name and description.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/database/ZaDgNonModelCollection.h"
#include "dgn/models/ZaDgModel.h"

class ZaDgChunk;
class ZaDgDatabase;

/// The models of one table, in table order; children must be models.
class CDGModelsList : public ZaDgNonDBROCollection {
 public:
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// The first model whose name matches without regard to case; null for
  /// an empty name.
  ZaDgElementId getByName(const ZaString& name) const override;
  /// The first model with that entry id.
  ZaDgElementId getByEntryId(std::uint32_t entryId) const;
  /// The models not erased.
  std::uint32_t GetCount() const;
  /// The largest entry id, erased models included; 0 for none.
  std::uint32_t getHighestModelId() const;
  /// The entry id of a new model: one above the database's highest model
  /// id (above every model's when a model holds that id), stored back as
  /// the highest; ZaError(eNotInDatabase) without a database.
  std::uint32_t generateModelIndex();
  /// The database the models live in; null without one.
  ZaDgDatabase* listDatabase() const;
  /// Reads the models list of an index chunk into the loaded models;
  /// eInvalidInput for a null or empty chunk.
  ZaResult LoadTable(ZaDgChunk* chunk);
  /// The models list record: its head, then one model per record, each
  /// made with the list's database as its own and appended to the loaded
  /// models.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  std::vector<ZaDgModelPtr>& loadedModels() { return m_loaded; }
  /// Reordering: eNullObjectId, eInvalidOwnerObject for a model of no
  /// table or another, eWasErased with `failOnErased`, eInvalidIndex for an
  /// index not below the number of models; entry ids do not change.
  ZaResult moveToStart(const ZaDgElementId& id, bool failOnErased);
  ZaResult moveToEnd(const ZaDgElementId& id, bool failOnErased);
  ZaResult moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool failOnErased);

 private:
  ZaResult checkMove(const ZaDgElementId& id, bool failOnErased) const;

  std::vector<ZaDgModelPtr> m_loaded;
};

class ZaDgModelTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgModelTable);
  explicit ZaDgModelTable(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual ZaDgElementId getAt(const ZaString& name, bool = false) const { return list()->getByName(name); }
  /// By entry id, not by position.
  virtual ZaDgElementId getAt(std::uint32_t entryId, bool = false) const { return list()->getByEntryId(entryId); }
  virtual bool has(const ZaDgElementId& id) const { return list()->has(id); }
  /// From the first model, passing over erased ones (the flags are not used).
  virtual ZaDgElementIteratorPtr createIterator(bool = true, bool = true) const {
    return list()->createIterator(true, true);
  }
  virtual std::uint32_t getItemCount(bool skipErased = true) const;
  /// Makes the model resident in the table with a new entry id and the
  /// table as owner; with `createViewGroup` a view group shows it.
  virtual void add(const ZaDgModelPtr& model, bool createViewGroup);
  virtual ZaResult moveToStart(const ZaDgElementId& id, bool failOnErased = true);
  virtual ZaResult moveToEnd(const ZaDgElementId& id, bool failOnErased = true);
  virtual ZaResult moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool failOnErased = true);

  CDGModelsList* list() const { return static_cast<CDGModelsList*>(m_pImpl); }
};
using ZaDgModelTablePtr = ZaSmartPtr<ZaDgModelTable>;
