// The owners of converted V7 components: one extension per V8 class that
// takes components, attached while the V7 module is loaded.
#include "dgn/v7/ZaDgV7Complexity.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/rx/ZaError.h"

namespace {
// Each extension takes a converted component into its owner in two steps: the component is filed
// in the owner's database, then entered in the owner's own list. The owner must therefore be in a
// database first, or eNotInDatabase is thrown. The dispatch looks the extension up by the owner's
// class through zadgComplexityOf, which finds nothing until zadgAttachComplexityExtensions has
// run. The model is named as owner when its component is filed; a complex element files with a
// null owner id and then adds the component itself.
ZaDgDatabase* databaseOf(ZaDgElement* owner) {
  ZaDgDatabase* database = zadgDatabaseOf(owner->elementId().database());
  if (!database) throw ZaError(eNotInDatabase);
  return database;
}

/// Files the component under its unique id (0: a handle of the database's
/// choice) unless it is in the database already.
void file(ZaDgDatabase* database, ZaDgElement* component, const ZaDgElementId& owner) {
  // A component already in the database is not filed again, so its handle stays and the caller
  // goes on to list it.
  if (component->isDBRO()) return;
  database->addZaDgElement(component, owner, ZaDbHandle(component->impl()->getUniqueId()));
}

/// A complex element's component: filed, then one of its children.
void addToComplex(ZaDgElement* owner, ZaDgElement* component) {
  // Filing comes first, so an error thrown by add finds the component in the database already, and
  // place passes such an error on. The chain and shape classes test for a curve before they call
  // this, so that place can still leave the component out quietly.
  file(databaseOf(owner), component, ZaDgElementId());
  owner->impl()->add(component);
}
}  // namespace

// Body becomes the braced body of add. Braces do not shield commas from the preprocessor: a comma
// in Body outside parentheses, as in "int a, b;", would split it into a further macro argument.
#define ZA_DG_COMPLEXITY_CLASS(ClassName, Body)                        \
  class ClassName : public Complexity_extension {                      \
   public:                                                             \
    ZA_DECLARE_MEMBERS(ClassName);                                     \
    void add(ZaDgElement* owner, ZaDgElement* component) override Body \
  };                                                                   \
  ZA_CONS_DEFINE_MEMBERS(ClassName, Complexity_extension)

ZA_NO_CONS_DEFINE_MEMBERS(Complexity_extension, ZaRxObject)

ZA_DG_COMPLEXITY_CLASS(Complexity_model, {
  ZaDgDatabase* database = databaseOf(owner);
  file(database, component, owner->elementId());
  zadgModelImpl(owner)->addGraphicsElementId(component->elementId());
})
ZA_DG_COMPLEXITY_CLASS(Complexity_cell2d, { addToComplex(owner, component); })
ZA_DG_COMPLEXITY_CLASS(Complexity_cell3d, { addToComplex(owner, component); })
ZA_DG_COMPLEXITY_CLASS(Complexity_sharedCellDefinition, { addToComplex(owner, component); })
// Complex chains and shapes take lines and curves only.
ZA_DG_COMPLEXITY_CLASS(Complexity_complexShape, {
  if (!dynamic_cast<ZaDgCurveQueries*>(component)) throw ZaError_NotThatKindOfClass(component->isA(), owner->isA());
  addToComplex(owner, component);
})
ZA_DG_COMPLEXITY_CLASS(Complexity_complexString, {
  if (!dynamic_cast<ZaDgCurveQueries*>(component)) throw ZaError_NotThatKindOfClass(component->isA(), owner->isA());
  addToComplex(owner, component);
})
ZA_DG_COMPLEXITY_CLASS(Complexity_textNode2d, { addToComplex(owner, component); })
ZA_DG_COMPLEXITY_CLASS(Complexity_textNode3d, { addToComplex(owner, component); })

namespace {
// One owner class and its extension, held as functions so that desc() is read when attaching or
// detaching, not when the table is built.
struct Attachment {
  ZaRxClass* (*owner)();
  void (*init)();
  void (*uninit)();
  ZaSmartPtr<Complexity_extension> (*make)();
};

template <class T>
ZaSmartPtr<Complexity_extension> make() {
  return ZaSmartPtr<Complexity_extension>(T::createObject().get());
}

// A new kind of owner needs both a class above and a row here; convertV7RecList counts the
// components of an owner without an extension as left out.
const Attachment kAttachments[] = {
    {&ZaDgModel::desc, &Complexity_model::rxInit, &Complexity_model::rxUninit, &make<Complexity_model>},
    {&ZaDgCellHeader2d::desc, &Complexity_cell2d::rxInit, &Complexity_cell2d::rxUninit, &make<Complexity_cell2d>},
    {&ZaDgCellHeader3d::desc, &Complexity_cell3d::rxInit, &Complexity_cell3d::rxUninit, &make<Complexity_cell3d>},
    {&ZaDgSharedCellDefinition::desc, &Complexity_sharedCellDefinition::rxInit,
     &Complexity_sharedCellDefinition::rxUninit, &make<Complexity_sharedCellDefinition>},
    {&ZaDgComplexShape::desc, &Complexity_complexShape::rxInit, &Complexity_complexShape::rxUninit,
     &make<Complexity_complexShape>},
    {&ZaDgComplexString::desc, &Complexity_complexString::rxInit, &Complexity_complexString::rxUninit,
     &make<Complexity_complexString>},
    {&ZaDgTextNode2d::desc, &Complexity_textNode2d::rxInit, &Complexity_textNode2d::rxUninit,
     &make<Complexity_textNode2d>},
    {&ZaDgTextNode3d::desc, &Complexity_textNode3d::rxInit, &Complexity_textNode3d::rxUninit,
     &make<Complexity_textNode3d>},
};
}  // namespace

// The caller gets a plain pointer without a reference of its own, so it must not be kept past
// zadgDetachComplexityExtensions. Null means that the owner takes no components.
Complexity_extension* zadgComplexityOf(const ZaDgElement* owner) {
  if (!owner || !Complexity_extension::desc()) return nullptr;
  ZaRxObjectPtr x = owner->isA()->getX(Complexity_extension::desc());
  return static_cast<Complexity_extension*>(x.get());
}

void zadgAttachComplexityExtensions() {
  // The base's descriptor doubles as the "attached" mark: a repeated call does nothing, and calls
  // are not counted, so a single detach undoes them all.
  if (Complexity_extension::desc()) return;
  // The base goes first, being the parent of the classes in the table and the key they are
  // attached under.
  Complexity_extension::rxInit();
  for (const Attachment& a : kAttachments) {
    a.init();
    if (ZaRxClass* owner = a.owner()) owner->addX(Complexity_extension::desc(), a.make().get());
  }
}

void zadgDetachComplexityExtensions() {
  if (!Complexity_extension::desc()) return;
  for (const Attachment& a : kAttachments) {
    // The extension leaves its owner before its class is unregistered; the base goes last because
    // its descriptor is the key for each delX.
    if (ZaRxClass* owner = a.owner()) owner->delX(Complexity_extension::desc());
    a.uninit();
  }
  Complexity_extension::rxUninit();
}
