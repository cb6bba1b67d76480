// The field engine: the process-wide registry of evaluator loaders and
// field reactors through which fields find the code that evaluates them,
// and the result object an evaluator hands its value back in.
#pragma once

#include "entities/fields/ZaFieldValue.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbField;
class ZaFdFieldResult;

class ZaFdFieldEvaluator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldEvaluator);
  /// The id fields store to find this evaluator again, and a name to show
  /// for it; the field code itself does not ask for either.
  virtual const ZaString& evaluatorId() const = 0;
  virtual ZaString displayName() const = 0;
  /// Called first when a field is compiled; its result is not used.
  virtual ZaResult initialize(ZaDbField* field) = 0;
  virtual ZaResult compile(ZaDbField* field, ZaDbDatabase* db, ZaFdFieldResult* result) = 0;
  virtual ZaResult evaluate(ZaDbField* field, int context, ZaDbDatabase* db, ZaFdFieldResult* result) = 0;
  /// eOk: `text` is the evaluator's own display text of the field's value.
  virtual ZaResult format(ZaDbField* field, ZaString& text) = 0;
};

class ZaFdFieldEvaluatorLoader : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldEvaluatorLoader);
  virtual ZaFdFieldEvaluator* getEvaluator(const ZaString& evaluatorId) = 0;
  /// An evaluator that accepts `field`; may set `evaluatorId`.
  virtual ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, ZaString& evaluatorId) = 0;
};

class ZaFdFieldReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldReactor);
  virtual void beginEvaluateFields(int, ZaDbDatabase*) {}
  virtual void endEvaluateFields(int, ZaDbDatabase*) {}
};

class ZaFdFieldResult : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldResult);
  /// Null resets the value to the empty value.
  virtual void setFieldValue(const ZaFieldValue* value) = 0;
  virtual void setEvaluationStatus(int status, int errorCode, const ZaString& message) = 0;
};

/// The result a field builds on the stack for one call of its evaluator.
class ZaFdFieldResultImpl : public ZaFdFieldResult {
 public:
  ZaFieldValue value;
  int status = 1;
  int errorCode = 0;
  ZaString errorMessage;
  void addRef() override {}
  void release() override {}
  void setFieldValue(const ZaFieldValue* v) override { value = v ? *v : ZaFieldValue(); }
  void setEvaluationStatus(int s, int code, const ZaString& message) override {
    status = s;
    errorCode = code;
    errorMessage = message;
  }
};

class ZaFdFieldEngine : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldEngine);
  virtual void registerEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) = 0;
  virtual void unregisterEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) = 0;
  virtual int evaluatorLoaderCount() const = 0;
  /// Null at or past the count; ZaError_InvalidIndex below 0.
  virtual ZaFdFieldEvaluatorLoader* getEvaluatorLoader(int index) = 0;
  virtual ZaFdFieldEvaluator* getEvaluator(const ZaString& evaluatorId) = 0;
  virtual ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, ZaString& evaluatorId) = 0;
  virtual void addFieldReactor(ZaFdFieldReactor* reactor) = 0;
  virtual void removeFieldReactor(ZaFdFieldReactor* reactor) = 0;
};

class ZaFdFieldEngineImpl : public ZaFdFieldEngine {
 public:
  void registerEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) override;
  void unregisterEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) override;
  int evaluatorLoaderCount() const override { return int(m_loaders.length()); }
  ZaFdFieldEvaluatorLoader* getEvaluatorLoader(int index) override;
  ZaFdFieldEvaluator* getEvaluator(const ZaString& evaluatorId) override;
  ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, ZaString& evaluatorId) override;
  void addFieldReactor(ZaFdFieldReactor* reactor) override;
  void removeFieldReactor(ZaFdFieldReactor* reactor) override;

  const ZaArray<ZaFdFieldReactor*>& reactors() const { return m_reactors; }
  ZaString errorValueFormat = L"####";

 private:
  ZaArray<ZaFdFieldEvaluatorLoader*> m_loaders;
  ZaArray<ZaFdFieldReactor*> m_reactors;
};

/// A protocol extension through which a host may stand in for the
/// engine's lookups for one class of objects. Nothing of the system
/// implements or calls it.
class ZaFdFieldEnginePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFdFieldEnginePE);
  virtual void registerEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) = 0;
  virtual void unregisterEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) = 0;
  virtual int evaluatorLoaderCount() const = 0;
  virtual ZaFdFieldEvaluatorLoader* getEvaluatorLoader(int index) = 0;
  virtual ZaFdFieldEvaluator* getEvaluator(const ZaString& evaluatorId) = 0;
  virtual ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, ZaString& evaluatorId) = 0;
  virtual void addFieldReactor(ZaFdFieldReactor* reactor) = 0;
  virtual void removeFieldReactor(ZaFdFieldReactor* reactor) = 0;
};

/// The engine under "FieldEngine" of the system registry; null when there
/// is none; ZaError_NotThatKindOfClass for an entry of another class.
ZaSmartPtr<ZaFdFieldEngine> zadbGetFieldEngine();
/// Registers the engine's classes and puts a new engine into the registry;
/// the second takes it out and unregisters them.
void zadbInitFieldEngine();
void zadbUninitFieldEngine();

/// The text shown in place of a value whose evaluation failed.
ZaString zadbGetFieldEngineValueByError(const ZaString& errorText);
/// Replaces the format of that text; returns the previous one.
ZaString zadbSetFieldEngineValueFormatByError(const ZaString& format);
