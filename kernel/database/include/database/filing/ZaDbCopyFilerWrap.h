// A copy filer given its database at construction that records no
// references: the base of the id translation filers, which replace only
// the id reads they care about.
#pragma once

#include "database/filing/ZaDbDwgCopyFiler.h"

template <class Base>
class ZaDbCopyFilerWrap : public ZaDbMemoryCopyFiler<Base> {
 public:
  explicit ZaDbCopyFilerWrap(ZaDbDatabase* database) : ZaDbMemoryCopyFiler<Base>(database) {}
  void setDatabase(ZaDbDatabase* database) { this->setDatabaseRef(database); }
  bool usesReferences() const override { return false; }
};
