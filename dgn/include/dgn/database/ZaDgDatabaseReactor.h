// The listeners of a DGN database: told when its elements are appended,
// changed or erased, when its header settings change and when it goes.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDgDatabase;
class ZaDgElement;

/// Every notification does nothing unless overridden. The database keeps
/// plain pointers to its reactors: a reactor leaves the database before
/// it is destroyed.
class ZaDgDatabaseReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDatabaseReactor);
  /// The active settings a database reports as they change.
  enum ZaDgDatabaseActiveProperty : std::int32_t {
    kActiveModel = 1,
    kActiveLevel = 2,
    kActiveColor = 3,
    kActiveFillColor = 4,
    kActiveLineStyle = 5,
    kActiveLineWeight = 6,
    kActiveViewGroup = 7,
    kActiveCell = 8,
    kActivePattern = 9,
    kActivePoint = 10
  };

  virtual void elementAppended(const ZaDgDatabase*, const ZaDgElement*) {}
  virtual void elementUnAppended(const ZaDgDatabase*, const ZaDgElement*) {}
  virtual void elementReAppended(const ZaDgDatabase*, const ZaDgElement*) {}
  virtual void elementOpenedForModify(const ZaDgDatabase*, const ZaDgElement*) {}
  virtual void elementModified(const ZaDgDatabase*, const ZaDgElement*) {}
  virtual void elementErased(const ZaDgDatabase*, const ZaDgElement*, bool) {}
  virtual void headerSysVarWillChange(const ZaDgDatabase*, const ZaString&) {}
  virtual void headerSysVarChanged(const ZaDgDatabase*, const ZaString&) {}
  virtual void goodbye(const ZaDgDatabase*) {}
  virtual void modified(const ZaDgDatabase*) {}
  virtual void activePropertyChanged(const ZaDgDatabase*, ZaDgDatabaseActiveProperty) {}
};
