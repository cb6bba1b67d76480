// Run-time classes of the command context, the user input/output and the
// trackers, with their default operations and the file-name prompt.
#include "runtime/ed/EdUserIO.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaEdCommandContext, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdFunctionIO, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdUserIO, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdBaseUserIO, ZaEdUserIO)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdInputTracker, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdIntegerTracker, ZaEdInputTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdRealTracker, ZaEdInputTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdStringTracker, ZaEdInputTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdPointTracker, ZaEdInputTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdPointDefTracker, ZaEdPointTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdColorTracker, ZaEdInputTracker)
ZA_NO_CONS_DEFINE_MEMBERS(ZaSSetTracker, ZaEdInputTracker)

// ----- command context -----

void ZaEdCommandContext::reset(ZaEdBaseIO*, ZaRxObject*) { throw ZaError(eNotImplementedYet); }

ZaEdBaseIO* ZaEdCommandContext::baseIO() { return nullptr; }

ZaEdCommandContextPtr ZaEdCommandContext::cloneObject(ZaEdBaseIO*, ZaRxObject*) { return ZaEdCommandContextPtr(); }

// ----- trackers -----

int ZaEdInputTracker::addDrawables(ZaGsView*) { return 0; }

void ZaEdInputTracker::removeDrawables(ZaGsView*) {}

bool ZaEdStringTracker::setCursor(bool show) { return m_cursor = show; }

bool ZaSSetTracker::append(ZaDbStub*, ZaDbSelectionMethod*) { return true; }

bool ZaSSetTracker::remove(ZaDbStub*, ZaDbSelectionMethod*) { return true; }

bool ZaSSetTracker::trackSubentities() { return false; }

bool ZaSSetTracker::append(const ZaDbBaseFullSubentPath&, ZaDbSelectionMethod*) { return true; }

bool ZaSSetTracker::remove(const ZaDbBaseFullSubentPath&, ZaDbSelectionMethod*) { return true; }

// ----- user input/output -----

namespace {
// "Enter name of file to open<plot.pdf>:" and its variants.
ZaString filePrompt(int flags, const ZaString& defaultExt, const ZaString& fileName) {
  ZaString prompt(L"Enter name of file to ");
  prompt += (flags & 1) ? L"save" : L"open";
  if (fileName.isEmpty()) return prompt + L":";
  prompt += L"<";
  prompt += fileName;
  if (!defaultExt.isEmpty()) prompt += L"." + defaultExt;
  return prompt + L">:";
}
}  // namespace

bool ZaEdUserIO::interactive() { return false; }

ZaString ZaEdUserIO::getFilePath(const ZaString& prompt, int flags, const ZaString&, const ZaString& defaultExt,
                                 const ZaString& fileName, const ZaString&, const ZaString& keywords,
                                 ZaEdStringTracker* tracker) {
  const ZaString asked = prompt.isEmpty() ? filePrompt(flags, defaultExt, fileName) : prompt;
  ZaString answer = requestString(asked, 1, fileName, keywords, tracker);
  if (!defaultExt.isEmpty() && answer.find(L'.') < 0) answer += L"." + defaultExt;
  return answer;
}

void ZaEdUserIO::putError(const ZaString& message) { writeText(message); }
