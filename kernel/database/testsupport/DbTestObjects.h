// Small run-time classes for the database-root tests: a fake database,
// visual styles with names, and an iterator over a list of objects.
#pragma once

#include <utility>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/root/ZaDbStub.h"
#include "database/gicontext/ZaGiDefaultContext.h"

/// A database object of its own registered class.
class FakeDb : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(FakeDb);
};

/// A named object; its class carries a visual-style extension when asked.
class FakeStyle : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(FakeStyle);
  ZaString name;
  ZaDbStub* id = nullptr;
};

/// Walks a fixed list of objects.
class ListIterator : public ZaRxIterator {
 public:
  std::vector<ZaRxObjectPtr> items;
  std::size_t pos = 0;
  bool done() const override { return pos >= items.size(); }
  bool next() override { return ++pos < items.size(); }
  ZaRxObjectPtr object() const override { return items.at(pos); }
};

/// The visual-style extension of FakeStyle.
class FakeStylePE : public ZaBaseVisualStylePEImpl {
 public:
  ZaString name(const ZaRxObject* o) const override { return static_cast<const FakeStyle*>(o)->name; }
};

/// A database extension that supplies only what the base leaves abstract.
class TestDatabasePE : public ZaBaseDatabasePEImpl {
 public:
  ZaDbBaseHostAppServices* appServices(ZaRxObject*) const override { return nullptr; }
  ZaString getFilename(ZaRxObject*) const override { return L"test.dwg"; }
  ZaSmartPtr<ZaGiDefaultContext> createGiContext(ZaRxObject*) const override { return {}; }
  ZaSmartPtr<ZaGsDevice> setupActiveLayoutViews(ZaGsDevice*, ZaGiDefaultContext*) override { return {}; }
  void setCurrentLayout(ZaRxObject*, const ZaString&) override {}
  ZaRxIteratorPtr layouts(ZaRxObject*) const override { return {}; }
  ZaDbStub* findLayoutIdByViewport(ZaRxObject*, ZaDbStub*) override { return nullptr; }
  ZaDbStub* getFirstLayoutId(ZaRxObject*) override { return nullptr; }
  ZaDbStub* currentLayoutId(ZaRxObject*) override { return nullptr; }
  using ZaBaseDatabasePEImpl::openObject;
  ZaRxObjectPtr openObject(ZaDbStub*) override { return opened; }
  ZaRxIteratorPtr visualStyles(ZaRxObject*) const override { return styles; }
  ZaDbStub* getId(const ZaRxObject* o) const override { return static_cast<const FakeStyle*>(o)->id; }
  ZaDbStub* getObject(ZaRxObject*, std::uint64_t handle) override {
    lastHandle = handle;
    return nullptr;
  }

  ZaRxObjectPtr opened;
  ZaRxIteratorPtr styles;
  std::uint64_t lastHandle = 0;
};
