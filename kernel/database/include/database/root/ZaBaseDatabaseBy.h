// Finding the base database of any object id for format-neutral code, the
// process-wide registry of resolvers that answer it for databases without
// the base database extension, and the error that names an object id.
#pragma once

#include "runtime/rx/RxClass.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/rx/ZaError.h"

class ZaDbStub;

/// Tells which base database a database object stands for. Hosts and
/// modules implement and register it.
class ZaBaseDatabaseByResolver : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseDatabaseByResolver);
  /// The base database for `database`, or null when unknown.
  virtual ZaRxObject* resolve(ZaRxObject* database) const = 0;
};

/// The base database of an id: null for a null id or a stub without a
/// database; the stub's database when it answers the base database
/// extension; else the first registered resolver's answer that is neither
/// null nor the database itself; else the database itself.
ZaRxObject* baseDatabaseBy(ZaDbStub* id);
/// Appends `resolver` (not owned; must live until removed). Null or an
/// already registered resolver changes nothing. Throws ZaError(eOutOfMemory)
/// when the list cannot grow.
void addBaseDatabaseByResolver(ZaBaseDatabaseByResolver* resolver);
/// Removes the first occurrence; the registry goes with its last entry.
void removeBaseDatabaseByResolver(ZaBaseDatabaseByResolver* resolver);
/// The number of registered resolvers; -1 while the registry does not exist.
int zadbBaseDatabaseByResolverCount();

/// An error about one object: code, id, the id's handle and a message.
/// Describes itself as the code's message, ": <", the message (or
/// "object"), "> (", the handle in hexadecimal and ")".
class ZaErrorContextWithId : public ZaErrorContext {
 public:
  ZaErrorContextWithId(ZaResult code, ZaDbStub* id, const ZaString& message);
  ZaString description() const override;
  ZaResult code() const override { return m_code; }
  ZaDbStub* objectId() const { return m_pId; }
  const ZaDbHandle& handle() const { return m_handle; }

 private:
  ZaDbStub* m_pId;
  ZaString m_message;
  ZaDbHandle m_handle;
  ZaResult m_code;
};

/// The exception for an error about one object id.
class ZaError_WithId : public ZaError {
 public:
  /// Throws std::bad_alloc when the context cannot be allocated.
  ZaError_WithId(ZaResult code, ZaDbStub* id, const ZaString& message = ZaString::kEmpty);
  ZaDbStub* getObjectId() const;
};
