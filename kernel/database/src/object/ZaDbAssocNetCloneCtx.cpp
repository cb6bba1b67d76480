#include "database/object/ZaDbAssocNetCloneCtx.h"

#include <map>
#include <mutex>

namespace zadb_assoc_clone_ctx {
struct Registry {
  std::mutex lock;
  std::map<const ZaDbDatabase*, ZaDbAssocNetCloneCtx*> byDatabase;
};

Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace zadb_assoc_clone_ctx

ZaDbAssocNetCloneCtx::~ZaDbAssocNetCloneCtx() { detach(); }

ZaDbAssocNetCloneCtx* ZaDbAssocNetCloneCtx::fromDatabase(const ZaDbDatabase* db) {
  if (!db) return nullptr;
  zadb_assoc_clone_ctx::Registry& r = zadb_assoc_clone_ctx::registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.byDatabase.find(db);
  return it == r.byDatabase.end() ? nullptr : it->second;
}

void ZaDbAssocNetCloneCtx::attach(const ZaDbDatabase* db) {
  detach();
  if (!db) return;
  zadb_assoc_clone_ctx::Registry& r = zadb_assoc_clone_ctx::registry();
  std::lock_guard<std::mutex> guard(r.lock);
  ZaDbAssocNetCloneCtx*& slot = r.byDatabase[db];
  if (slot) slot->m_db = nullptr;
  slot = this;
  m_db = db;
}

void ZaDbAssocNetCloneCtx::detach() {
  if (!m_db) return;
  zadb_assoc_clone_ctx::Registry& r = zadb_assoc_clone_ctx::registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.byDatabase.find(m_db);
  if (it != r.byDatabase.end() && it->second == this) r.byDatabase.erase(it);
  m_db = nullptr;
}

void ZaDbAssocNetCloneCtx::setActionTransform(const ZaGeMatrix3d& matrix) {
  m_transform = matrix;
  m_hasTransform = true;
}
