/*
 * Maps an object id to the database object that should answer for it. A database that casts to
 * ZaDbBaseDatabasePE answers for itself; otherwise the registered resolvers are asked in turn, and
 * the database itself is the fallback. The second half defines an error that carries an object id
 * and describes it by handle.
 */
#include "database/root/ZaBaseDatabaseBy.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaMessages.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseDatabaseByResolver, ZaRxObject)

namespace {
// Exists from the first registration to the removal of the last entry.
std::unique_ptr<std::vector<ZaBaseDatabaseByResolver*>> g_resolvers;

ZaRxObject* askResolvers(ZaRxObject* database) {
  if (!g_resolvers) return nullptr;
  // The loop walks the live list, so resolve() must not add or remove resolvers.
  for (ZaBaseDatabaseByResolver* resolver : *g_resolvers) {
    ZaRxObject* answer = resolver->resolve(database);
    // A resolver that hands back the same database has not answered, and the next one is asked.
    if (answer && answer != database) return answer;
  }
  return nullptr;
}
}  // namespace

ZaRxObject* baseDatabaseBy(ZaDbStub* id) {
  if (!id) return nullptr;
  ZaRxObject* database = id->database();
  if (!database) return nullptr;
  if (ZaDbBaseDatabasePE::cast(database)) return database;
  ZaRxObject* resolved = askResolvers(database);
  return resolved ? resolved : database;
}

// The list stores bare pointers and deletes none of them, so a resolver must be removed before it
// is destroyed. Adding one twice has no effect, and a single removal is enough.
void addBaseDatabaseByResolver(ZaBaseDatabaseByResolver* resolver) {
  if (!resolver) return;
  try {
    if (!g_resolvers) g_resolvers = std::make_unique<std::vector<ZaBaseDatabaseByResolver*>>();
    if (std::find(g_resolvers->begin(), g_resolvers->end(), resolver) != g_resolvers->end()) return;
    g_resolvers->push_back(resolver);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
}

void removeBaseDatabaseByResolver(ZaBaseDatabaseByResolver* resolver) {
  if (!resolver || !g_resolvers) return;
  auto found = std::find(g_resolvers->begin(), g_resolvers->end(), resolver);
  if (found == g_resolvers->end()) return;
  g_resolvers->erase(found);
  if (g_resolvers->empty()) g_resolvers.reset();
}

// Gives -1 rather than 0 while no list exists.
int zadbBaseDatabaseByResolverCount() { return g_resolvers ? int(g_resolvers->size()) : -1; }

// The handle is copied here, so description() does not need to go back to the id.
ZaErrorContextWithId::ZaErrorContextWithId(ZaResult code, ZaDbStub* id, const ZaString& message)
    : m_pId(id), m_message(message), m_handle(id ? id->handle() : ZaDbHandle()), m_code(code) {}

ZaString ZaErrorContextWithId::description() const {
  ZaString text = zarxFormatMessage(unsigned(m_code), nullptr);
  text += L": <";
  text += m_message.isEmpty() ? ZaString(L"object") : m_message;
  text += L"> (";
  text += m_handle.ascii();
  text += L")";
  return text;
}

ZaError_WithId::ZaError_WithId(ZaResult code, ZaDbStub* id, const ZaString& message)
    : ZaError(zaNewErrorContext<ZaErrorContextWithId>(code, id, message).get()) {}

ZaDbStub* ZaError_WithId::getObjectId() const {
  return static_cast<const ZaErrorContextWithId*>(context())->objectId();
}
