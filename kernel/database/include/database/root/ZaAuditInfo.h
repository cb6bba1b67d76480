// The record that travels through an audit: whether errors are fixed, the
// counters of errors found, fixed and skipped, entities visited, a
// regeneration request and the last message an auditing object left.
#pragma once

#include "runtime/text/ZaString.h"

class ZaRxObject;
class ZaAuditInfoImpl;

/// Audit bookkeeping. The base reports nothing itself: its print operations
/// do nothing and deriving audit classes override them.
class ZaAuditInfo {
 public:
  /// Where a report goes; held as an int.
  enum PrintDest { kSilent = 0, kCommandLine = 1, kFile = 2, kBoth = 3 };

  /// The last message: item name, its value, the validation result, the
  /// default value or action taken, and one flag.
  struct MsgInfo {
    ZaString strName;
    ZaString strValue;
    ZaString strValidation;
    ZaString strDefaultValue;
    bool bIsError = false;
  };

  /// Throws std::bad_alloc when the record cannot be allocated.
  ZaAuditInfo();
  /// Calls the destructor callback, if set, with this record first.
  virtual ~ZaAuditInfo();
  ZaAuditInfo(const ZaAuditInfo&) = delete;
  ZaAuditInfo& operator=(const ZaAuditInfo&) = delete;

  virtual void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                          const ZaString& defaultValue);
  /// printError with the name of the object's run-time class as the name.
  virtual void printError(const ZaRxObject* object, const ZaString& value, const ZaString& validation,
                          const ZaString& defaultValue);
  virtual void printInfo(const ZaString& info);
  virtual const MsgInfo& getLastInfo();
  /// Copies the four texts and the flag.
  virtual void setLastInfo(MsgInfo& lastInfo);

  bool fixErrors() const;
  void setFixErrors(bool fix);
  void errorsFound(int count);
  void errorsFixed(int count);
  void errorsSkip(int count);
  /// Errors found minus errors skipped.
  int numErrors() const;
  int numFixes() const;
  void requestRegen();
  bool regenRequested() const;
  void resetNumEntities();
  void incNumEntities();
  int numEntities() const;
  void setPrintDest(PrintDest dest);
  PrintDest getPrintDest() const;

 private:
  ZaAuditInfoImpl* m_pImpl;
};

using ZaAuditInfoDestructorCallback = void (*)(ZaAuditInfo* auditInfo);
/// Stores the callback, replacing any earlier one.
void zarxRegisterAuditInfoDestructorCallback(ZaAuditInfoDestructorCallback callback);
void zarxUnregisterAuditInfoDestructorCallback();
