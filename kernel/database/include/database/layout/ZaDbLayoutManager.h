// The host's layout manager: forwards layout operations to a database,
// copies layouts, finds viewports by their clip entity and tells its
// reactors of every layout change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbLayout;

/// Told of layout changes; every notice does nothing by default.
class ZaDbLayoutManagerReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayoutManagerReactor);
  virtual void layoutCreated(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutToBeRemoved(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutRemoved(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void abortLayoutRemoved(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutToBeCopied(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutCopied(const ZaString& /*oldName*/, const ZaDbObjectId& /*oldId*/, const ZaString& /*newName*/,
                            const ZaDbObjectId& /*newId*/) {}
  virtual void abortLayoutCopied(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutToBeRenamed(const ZaString& /*oldName*/, const ZaString& /*newName*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutRenamed(const ZaString& /*oldName*/, const ZaString& /*newName*/, const ZaDbObjectId& /*id*/) {}
  virtual void abortLayoutRename(const ZaString& /*oldName*/, const ZaString& /*newName*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutSwitched(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void plotStyleTableChanged(const ZaString& /*tableName*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutToBeDeactivated(const ZaString& /*name*/, const ZaDbObjectId& /*id*/) {}
  virtual void layoutsReordered() {}
};

/// The registered reactors (a reference held on each) and their firing.
/// Each notice goes to a copy of the list; a reactor removed meanwhile is
/// skipped, one added is first told in the next notice.
class ZaDbLayoutManagerImpl {
 public:
  std::vector<ZaSmartPtr<ZaDbLayoutManagerReactor>> m_reactors;

  void fire_layoutCreated(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutToBeRemoved(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutRemoved(const ZaString& name, const ZaDbObjectId& id);
  void fire_abortLayoutRemoved(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutToBeCopied(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutCopied(const ZaString& oldName, const ZaDbObjectId& oldId, const ZaString& newName,
                         const ZaDbObjectId& newId);
  void fire_abortLayoutCopied(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutToBeRenamed(const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id);
  void fire_layoutRenamed(const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id);
  void fire_abortLayoutRename(const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id);
  void fire_layoutSwitched(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutToBeDeactivated(const ZaString& name, const ZaDbObjectId& id);
  void fire_layoutsReordered();

 private:
  template <class F>
  void fire(F&& notice);
};

/// One per host application services object (`layoutManager`).
class ZaDbLayoutManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayoutManager);
  ZaDbLayoutManager();
  ~ZaDbLayoutManager() override;

  virtual void setCurrentLayout(ZaDbDatabase* db, const ZaDbObjectId& layoutId);
  virtual ZaString findActiveLayout(ZaDbDatabase* db, bool allowModel);
  virtual ZaDbObjectId getActiveLayoutBTRId(ZaDbDatabase* db);
  virtual ZaDbObjectId findLayoutNamed(ZaDbDatabase* db, const ZaString& name);
  virtual void deleteLayout(ZaDbDatabase* db, const ZaString& name);
  virtual ZaDbObjectId createLayout(ZaDbDatabase* db, const ZaString& name, ZaDbObjectId* blockId = nullptr);
  virtual void renameLayout(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName);
  /// Copies `layout` with its space block into `db` (its own database or
  /// another) as `newName`; a tab order above 0 is given to the copy. The
  /// copy's id, null when none was made (errors of the copy are dropped and
  /// told as abortLayoutCopied).
  virtual ZaDbObjectId cloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& newName,
                                   int tabOrder = 0);
  /// The viewport that `clipId` clips, found through the entity's
  /// persistent reactors; null when none.
  virtual ZaDbObjectId getNonRectVPIdFromClipId(const ZaDbObjectId& clipId);
  /// Always throws ZaError(eNotImplementedYet).
  virtual bool isVpnumClipped(ZaDbDatabase* db, int vpNumber);
  virtual std::uint32_t countLayouts(ZaDbDatabase* db);
  /// Kept once, with a reference held.
  virtual void addReactor(ZaDbLayoutManagerReactor* reactor);
  virtual void removeReactor(ZaDbLayoutManagerReactor* reactor);
  void fireLayoutsReordered();

  ZaDbLayoutManagerImpl* impl() const { return m_pImpl.get(); }

 private:
  std::unique_ptr<ZaDbLayoutManagerImpl> m_pImpl;
};

/// The layout manager of the database's host, or null when the host has
/// none (no drawing host, or the manager class is not registered).
ZaDbLayoutManagerImpl* zaDbLayoutManagerImplOf(const ZaDbDatabase* db);
