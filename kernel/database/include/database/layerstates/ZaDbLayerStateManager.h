// The layer state manager of a drawing: saving, restoring, deleting,
// renaming, listing and comparing its named layer states, and the reactors
// told before and after each change.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"
#include "runtime/base/ZaArray.h"

class ZaDbDatabase;
class ZaStreamBuf;

/// Hears the changes of a manager's states; every notice does nothing by
/// default.
class ZaDbLayerStateManagerReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerStateManagerReactor);
  virtual void layerStateCreated(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateCompareFailed(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateToBeRestored(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateRestored(const ZaString& name, const ZaDbObjectId& id);
  virtual void abortLayerStateRestore(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateToBeDeleted(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateDeleted(const ZaString& name);
  virtual void abortLayerStateDelete(const ZaString& name, const ZaDbObjectId& id);
  virtual void layerStateToBeRenamed(const ZaString& oldName, const ZaString& newName);
  virtual void layerStateRenamed(const ZaString& oldName, const ZaString& newName);
  virtual void abortLayerStateRename(const ZaString& oldName, const ZaString& newName);
};

/// The manager's state: its reactors in registration order, its database,
/// the last state restored through it and the states brought in from
/// external references.
struct ZaDbLayerStateManagerImpl {
  std::vector<ZaSmartPtr<ZaDbLayerStateManagerReactor>> reactors;
  ZaDbDatabase* database = nullptr;
  ZaString lastRestored;
  std::set<ZaDbObjectId> dependentStates;
};

class ZaDbLayerStateManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerStateManager);

  /// The bits of a layer state's mask: which properties a restore applies.
  enum LayerStateMask : std::int32_t {
    kStateOnOff = 0x0001,
    kStateFrozen = 0x0002,
    kStateLocked = 0x0004,
    kStatePlottable = 0x0008,
    kStateNewViewportFrozen = 0x0010,
    kStateColor = 0x0020,
    kStateLinetype = 0x0040,
    kStateLineWeight = 0x0080,
    kStatePlotStyle = 0x0100,
    kStateViewportFrozen = 0x0200,
    kStateTransparency = 0x0400,
    kStateHidden = 0x8000,
  };

  ZaDbLayerStateManager();
  ~ZaDbLayerStateManager() override;
  /// Binds the manager to its drawing (done by the drawing).
  void setDatabase(ZaDbDatabase* db) { m_pImpl->database = db; }
  ZaDbLayerStateManagerImpl* impl() const { return m_pImpl.get(); }

  /// False for a null reactor or one already registered.
  bool addReactor(ZaDbLayerStateManagerReactor* reactor);
  /// False when the reactor was not registered.
  bool removeReactor(ZaDbLayerStateManagerReactor* reactor);
  ZaDbDatabase* getDatabase() const { return m_pImpl->database; }
  ZaDbObjectId layerStatesDictionaryId(bool create = false);
  bool hasLayerState(const ZaString& name);

  /// The layers as they are (in force in the viewport when given) saved
  /// under `name`, replacing a state of that name in its record.
  ZaResult saveLayerState(const ZaString& name, std::int32_t mask, const ZaDbObjectId& viewportId = ZaDbObjectId());
  /// Applies the named state (its stored mask unless `mask` is given).
  ZaResult restoreLayerState(const ZaString& name, const ZaDbObjectId& viewportId = ZaDbObjectId(),
                             int restoreFlags = 0, const std::int32_t* mask = nullptr);
  ZaResult deleteLayerState(const ZaString& name);
  /// eKeyNotFound when the entry cannot be re-keyed.
  ZaResult renameLayerState(const ZaString& oldName, const ZaString& newName);
  ZaResult setLayerStateMask(const ZaString& name, std::int32_t mask);
  ZaResult getLayerStateMask(const ZaString& name, std::int32_t& mask);
  ZaResult setLayerStateDescription(const ZaString& name, const ZaString& description);
  ZaResult getLayerStateDescription(const ZaString& name, ZaString& description);
  bool layerStateHasViewportData(const ZaString& name);
  /// Appends the names in the dictionary's order.
  ZaResult getLayerStateNames(ZaArray<ZaString>& names, bool includeHidden = true, bool includeDependent = true);
  ZaResult getLastRestoredLayerState(ZaString& name, ZaDbObjectId& id);
  /// The state's layers, or with `invert` appends the drawing's others.
  ZaResult getLayerStateLayers(ZaArray<ZaString>& names, const ZaString& name, bool invert = false);
  /// Whether every layer the state holds is as stored, and the current
  /// layer too; a failure is told to the reactors.
  bool compareLayerStateToDb(const ZaString& name, const ZaDbObjectId& viewportId = ZaDbObjectId());
  ZaResult addLayerStateLayers(const ZaString& name, const ZaArray<ZaDbObjectId>& ids);
  ZaResult removeLayerStateLayers(const ZaString& name, const ZaArray<ZaString>& names);
  bool isDependentLayerState(const ZaString& name);

  /// The exchange file (see ZaDbLayerState): import results other than
  /// the code are not passed out.
  ZaResult importLayerState(ZaStreamBuf* stream);
  ZaResult importLayerState(ZaStreamBuf* stream, ZaString& name);
  ZaResult exportLayerState(const ZaString& name, ZaStreamBuf* stream);
  /// Copies the state `name` of `source` into this drawing, replacing a
  /// state of that name (see ::importLayerStateFromDb); eInvalidKey when
  /// the source has none, the code of any other error caught on the way.
  ZaResult importLayerStateFromDb(const ZaString& name, ZaDbDatabase* source);

 private:
  template <class Notice>
  void notify(Notice notice) const;
  std::unique_ptr<ZaDbLayerStateManagerImpl> m_pImpl;
};
