// The object-context protocol: which context collections an object
// supports and the context data it keeps per context. Every object answers
// through the default extension on the object class; annotative entities
// through extensions derived from ZaDbObjectContextPE that make their own
// kind of data.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDbObject;
class ZaDbObjectContext;
class ZaDbObjectContextData;
class ZaDbObjectContextDataManager;

class ZaDbObjectContextInterface : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextInterface);
  virtual bool supportsCollection(const ZaDbObject* object, const ZaString& collectionName) const = 0;
  virtual bool hasContext(const ZaDbObject* object, const ZaDbObjectContext& context) const = 0;
  virtual ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const = 0;
  virtual ZaResult removeContext(ZaDbObject* object, const ZaDbObjectContext& context) const = 0;
};

/// Objects without contexts: nothing is supported (eNotApplicable).
class ZaDbObjectContextDefaultPE : public ZaDbObjectContextInterface {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextDefaultPE);
  bool supportsCollection(const ZaDbObject*, const ZaString&) const override { return false; }
  bool hasContext(const ZaDbObject*, const ZaDbObjectContext&) const override { return false; }
  ZaResult addContext(ZaDbObject*, const ZaDbObjectContext&) const override { return eNotApplicable; }
  ZaResult removeContext(ZaDbObject*, const ZaDbObjectContext&) const override { return eNotApplicable; }
};

/// Objects with a context data manager. Without one, changes answer
/// eNotImplementedYet and queries false or null.
class ZaDbObjectContextPE : public ZaDbObjectContextInterface {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextPE);
  bool supportsCollection(const ZaDbObject* object, const ZaString& collectionName) const override;
  bool hasContext(const ZaDbObject* object, const ZaDbObjectContext& context) const override;
  /// New data made from the default's values (the first becomes the
  /// default), saved to the extension dictionary of a resident object.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  /// A removed default passes to the first data left, whose values an
  /// annotation-scaled object takes.
  ZaResult removeContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  /// eOk with a manager even for a context without data.
  virtual ZaResult setDefaultContext(ZaDbObject* object, const ZaDbObjectContext& context) const;
  /// The data flagged default, else the first; null without any.
  virtual ZaSmartPtr<ZaDbObjectContextData> getDefaultContextData(const ZaDbObject* object,
                                                                  const ZaString& collectionName) const;
  virtual ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object,
                                                              const ZaDbObjectContext& context,
                                                              const ZaDbObjectContext& defaultContext) const = 0;
  virtual ZaSmartPtr<ZaDbObjectContextData> getContextData(const ZaDbObject* object,
                                                           const ZaDbObjectContext& context) const;
  /// An entity first takes back the scale its per-scale layer stands for
  /// (restoreAnnotativeLayer); an object with annotation scale data is
  /// marked annotative and takes the values of its default data.
  virtual void compose(ZaDbObject* object) const;
  /// The object keeps the look of the current scale; all data is erased.
  virtual void removeAllContexts(ZaDbObject* object, const ZaString& collectionName) const;
  /// Data with a context.
  virtual bool isValidContextData(const ZaDbObject* object, const ZaDbObjectContextData* data) const;
};

/// The object's context extension when it is a `ZaDbObjectContextPE`
/// (the class's registration keeps it alive); null otherwise.
ZaDbObjectContextPE* zadbObjectContextPE(const ZaDbObject* object);

/// Attaches the default extension to the object class (core module).
void zaDbRegisterObjectContextPE();
void zaDbUnregisterObjectContextPE();
