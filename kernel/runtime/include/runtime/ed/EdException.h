// The exceptions by which user input ends other than normally: cancel, a
// keyword instead of the asked value, other input, and empty input. Each is
// a ZaError with the code eExtendedError and a description of its own.
#pragma once

#include "runtime/rx/ZaError.h"

/// Base of the input exceptions.
class ZaEdException : public ZaError {
 public:
  /// Holds `context` (not null).
  explicit ZaEdException(ZaErrorContext* context) : ZaError(context) {}
};

/// The person cancelled: "Command canceled." (message 884 of the system
/// services).
class ZaEdCancel : public ZaEdException {
 public:
  ZaEdCancel();
  /// Shares `context` (not null), as when a cancel is thrown on.
  explicit ZaEdCancel(ZaErrorContext* context) : ZaEdException(context) {}
};

/// A keyword was given instead of the asked value:
/// "Exception: ZaEdKeyword(<keyword>)".
class ZaEdKeyword : public ZaEdException {
 public:
  ZaEdKeyword(int keywordIndex, const ZaString& keyword);
  /// The keyword's index in the list offered, from 0.
  int keywordIndex() const;
  const ZaString& keyword() const;
};

/// Input of another kind than asked for: "Exception: ZaEdOtherInput(<text>)".
class ZaEdOtherInput : public ZaEdCancel {
 public:
  explicit ZaEdOtherInput(const ZaString& text);
  const ZaString& string() const;
};

/// Empty input: "Exception: ZaEdEmptyInput()".
class ZaEdEmptyInput : public ZaEdCancel {
 public:
  ZaEdEmptyInput();
};
