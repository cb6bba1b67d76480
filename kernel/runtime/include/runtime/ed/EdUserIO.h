// The runtime's side of interactive commands: the command context a command
// runs with, the abstract user input/output, and the trackers that follow
// input while it is given. The databases implement them; nothing here talks
// to a person.
#pragma once

#include <cstdint>

#include "runtime/db/DbObjectModelStandIn.h"
#include "runtime/rx/RxClass.h"
#include "runtime/ed/ZaSelectionSet.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGePoint3d;
class ZaGsView;
class ZaEdBaseUserIO;
class ZaEdFunctionIO;
/// The input/output object a command context is made with; passed on only.
class ZaEdBaseIO;

/// What a running command reaches its input/output and database through.
class ZaEdCommandContext : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdCommandContext);

  virtual ZaEdBaseUserIO* commandUserIO() = 0;
  /// The input/output of a command called as a function.
  virtual ZaEdFunctionIO* functionIO() = 0;
  /// The database the command works on.
  virtual ZaRxObject* commandDatabase() = 0;
  /// Stores `value` under `name` in the context.
  virtual void setNamedValue(const ZaString& name, ZaRxObject* value) = 0;
  /// The object stored under `name`; null when nothing is.
  virtual ZaRxObjectPtr namedValue(const ZaString& name) = 0;
  /// Throws ZaError(eNotImplementedYet) unless a context overrides it.
  virtual void reset(ZaEdBaseIO* io, ZaRxObject* database);
  /// Null unless overridden.
  virtual ZaEdBaseIO* baseIO();
  /// A new context for `io` and `database`; null unless overridden.
  virtual ZaSmartPtr<ZaEdCommandContext> cloneObject(ZaEdBaseIO* io, ZaRxObject* database);
};

using ZaEdCommandContextPtr = ZaSmartPtr<ZaEdCommandContext>;

/// The arguments and result of a command called as a function.
class ZaEdFunctionIO : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdFunctionIO);
  virtual int argCount() const = 0;
  /// Null for an index without an argument.
  virtual ZaRxObjectPtr arg(int index) const = 0;
  virtual void setResult(ZaRxObject* value) = 0;
  virtual ZaRxObjectPtr result() const = 0;
};

/// Follows input while it is given, drawing into views.
class ZaEdInputTracker : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdInputTracker);
  /// The number of drawables added; 0 unless overridden.
  virtual int addDrawables(ZaGsView* view);
  /// Does nothing unless overridden.
  virtual void removeDrawables(ZaGsView* view);
};

class ZaEdIntegerTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdIntegerTracker);
  virtual void setValue(int value) = 0;
};

class ZaEdRealTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdRealTracker);
  virtual void setValue(double value) = 0;
};

/// Follows typed text; keeps whether the input cursor is shown.
class ZaEdStringTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdStringTracker);
  virtual void setValue(const ZaString& value) = 0;
  /// Stores the flag and returns it.
  virtual bool setCursor(bool show);

 private:
  bool m_cursor = false;
};

class ZaEdPointTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdPointTracker);
  virtual void setValue(const ZaGePoint3d& value) = 0;
};

/// A point tracker that offers a default point.
class ZaEdPointDefTracker : public ZaEdPointTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdPointDefTracker);
  virtual ZaGePoint3d defaultPoint() const = 0;
};

class ZaEdColorTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaEdColorTracker);
  virtual void setValue(const ZaCmColorBase& value) = 0;
};

/// Follows objects being added to or removed from a selection set; every
/// answer says whether to go on.
class ZaSSetTracker : public ZaEdInputTracker {
 public:
  ZA_DECLARE_MEMBERS(ZaSSetTracker);
  /// True unless overridden.
  virtual bool append(ZaDbStub* id, ZaDbSelectionMethod* method);
  /// True unless overridden.
  virtual bool remove(ZaDbStub* id, ZaDbSelectionMethod* method);
  /// False unless overridden.
  virtual bool trackSubentities();
  /// True unless overridden.
  virtual bool append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method);
  /// True unless overridden.
  virtual bool remove(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method);
};

/// Asks a person for input and shows messages. Input that ends other than
/// normally throws ZaEdCancel, ZaEdKeyword, ZaEdOtherInput or ZaEdEmptyInput.
class ZaEdUserIO : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdUserIO);

  /// False unless overridden.
  virtual bool interactive();
  /// The index (from 0) of the keyword chosen from the space-separated list.
  virtual int requestKeyword(const ZaString& prompt, const ZaString& keywords, int defaultIndex, int options,
                             ZaEdInputTracker* tracker) = 0;
  virtual int requestInt(const ZaString& prompt, int options, int defaultValue, const ZaString& keywords,
                         ZaEdIntegerTracker* tracker) = 0;
  virtual double requestReal(const ZaString& prompt, int options, double defaultValue, const ZaString& keywords,
                             ZaEdRealTracker* tracker) = 0;
  virtual ZaString requestString(const ZaString& prompt, int options, const ZaString& defaultValue,
                                 const ZaString& keywords, ZaEdStringTracker* tracker) = 0;
  virtual void writeText(const ZaString& text) = 0;
  /// A new colour given by the person.
  virtual ZaSharedPtr<ZaCmColorBase> getCmColor(const ZaString& prompt, int options,
                                                const ZaCmColorBase* defaultColor, const ZaString& keywords,
                                                ZaEdColorTracker* tracker) = 0;
  /// A file name asked for with requestString (options 1). An empty prompt
  /// becomes "Enter name of file to save" (flags with bit 1) or "... open",
  /// followed by ":" or "<default name[.ext]>:". An answer without "." gets
  /// "." and the default extension. The caption and the filter are unused.
  /// Throws what requestString throws.
  virtual ZaString getFilePath(const ZaString& prompt, int flags, const ZaString& dialogCaption,
                               const ZaString& defaultExt, const ZaString& fileName, const ZaString& filter,
                               const ZaString& keywords, ZaEdStringTracker* tracker);
  /// writeText(message) unless overridden.
  virtual void putError(const ZaString& message);
};

/// The user input/output of the databases: points and the further kinds of
/// input their commands ask for.
class ZaEdBaseUserIO : public ZaEdUserIO {
 public:
  ZA_DECLARE_MEMBERS(ZaEdBaseUserIO);

  /// The last point given.
  virtual ZaGePoint3d lastPoint() const = 0;
  virtual void setLastPoint(const ZaGePoint3d& point) = 0;
  virtual double requestAngle(const ZaString& prompt, int options, double defaultValue, const ZaString& keywords,
                              ZaEdRealTracker* tracker) = 0;
  virtual double requestDistance(const ZaString& prompt, int options, double defaultValue,
                                 const ZaString& keywords, ZaEdRealTracker* tracker) = 0;
  /// `basePoint` may be null. Throws ZaEdKeyword when a keyword is given
  /// instead of a point and ZaEdEmptyInput for empty input.
  virtual ZaGePoint3d requestPoint(const ZaString& prompt, int options, const ZaGePoint3d* basePoint,
                                   const ZaString& keywords, ZaEdPointTracker* tracker) = 0;
  /// The second corner of a rectangle from `basePoint`.
  virtual ZaGePoint3d requestCorner(const ZaString& prompt, int options, const ZaGePoint3d& basePoint,
                                    const ZaString& keywords, ZaEdPointTracker* tracker) = 0;
  virtual ZaSelectionSetPtr requestSelectionSet(const ZaString& prompt, int options, const ZaString& keywords,
                                                ZaSSetTracker* tracker) = 0;
};
