// The classes of the standard symbol tables and their records, registered
// for a test's lifetime. A test runtime holds them after the table, record
// and block record bases.
#pragma once

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/entity/ZaDbEntity.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/root/ZaRxEvent.h"
#include "database/editor/ZaEditorReactor.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

struct StandardTableClasses {
  ScopedRxClass<ZaDbLayerTableRecord> layer;
  ScopedRxClass<ZaDbLinetypeTableRecord> linetype;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
  ScopedRxClass<ZaDbRegAppTableRecord> regApp;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbLayerTable> layerTable;
  ScopedRxClass<ZaDbLinetypeTable> linetypeTable;
  ScopedRxClass<ZaDbTextStyleTable> textStyleTable;
  ScopedRxClass<ZaDbRegAppTable> regAppTable;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewportTableRecord> viewport;
  ScopedRxClass<ZaDbViewportTable> viewportTable;
};

/// What a test runtime needs before it makes a new drawing: dictionaries,
/// place holders, the host services, the entity base, the table and record
/// bases and the standard tables.
struct NewDrawingClasses {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> withDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  StandardTableClasses tables;
};

/// A test runtime that makes new drawings: the run-time core, objects, the
/// database and its reactor, result buffers, the object iterator, the
/// classes of `NewDrawingClasses` and the sequence end, in that order.
struct DrawingRuntimeClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
};

/// The process's event source, as the core module's start makes it.
struct ScopedEventSource {
  ScopedEventSource() { zaDbRegisterEventSource(); }
  ~ScopedEventSource() { zaDbUnregisterEventSource(); }
  ScopedEventSource(const ScopedEventSource&) = delete;
  ScopedEventSource& operator=(const ScopedEventSource&) = delete;
};

/// While alive, the editor's system-variable notices reach `target`'s
/// sysVarWillChange and sysVarChanged through an editor reactor registered
/// with the event source (started for the tap when there is none).
template <class Target>
class ScopedEditorSysVarTap {
 public:
  explicit ScopedEditorSysVarTap(Target& target) : m_ownSource(!zarxEvent()) {
    if (m_ownSource) zaDbRegisterEventSource();
    m_reactor.target = &target;
    zarxEvent()->addReactor(&m_reactor);
  }
  ~ScopedEditorSysVarTap() {
    zarxEvent()->removeReactor(&m_reactor);
    if (m_ownSource) zaDbUnregisterEventSource();
  }
  ScopedEditorSysVarTap(const ScopedEditorSysVarTap&) = delete;
  ScopedEditorSysVarTap& operator=(const ScopedEditorSysVarTap&) = delete;

 private:
  struct Reactor : ZaEditorReactor {
    Target* target = nullptr;
    void sysVarWillChange(const ZaDbDatabase* db, const ZaString& name) override {
      target->sysVarWillChange(db, name);
    }
    void sysVarChanged(const ZaDbDatabase* db, const ZaString& name) override { target->sysVarChanged(db, name); }
  };
  bool m_ownSource;
  ZaStaticRxObject<Reactor> m_reactor;
};
