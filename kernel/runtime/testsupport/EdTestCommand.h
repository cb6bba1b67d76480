// A user IO and a command context for tests of editor commands: answers
// come from a script, prompts and messages are recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/ed/EdCommandStack.h"
#include "runtime/ed/EdException.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/ed/ZaSelectionSet.h"

/// Answers prompts from `answers`, in order: a string each; "!cancel"
/// cancels, "!kw:n" throws the keyword n (named "All"); a script that has
/// run out cancels. An empty answer to an integer prompt takes the default.
class EdScriptedUserIO : public ZaEdBaseUserIO {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> prompts, written;

  std::string next(const ZaString& prompt) {
    prompts.push_back(std::string((const char*)prompt));
    if (answers.empty()) throw ZaEdCancel();
    std::string a = answers.front();
    answers.pop_front();
    if (a == "!cancel") throw ZaEdCancel();
    if (a.rfind("!kw:", 0) == 0) throw ZaEdKeyword(std::stoi(a.substr(4)), ZaString(L"All"));
    return a;
  }
  int requestKeyword(const ZaString& p, const ZaString&, int, int, ZaEdInputTracker*) override {
    return std::stoi(next(p));
  }
  int requestInt(const ZaString& p, int, int d, const ZaString&, ZaEdIntegerTracker*) override {
    const std::string a = next(p);
    return a.empty() ? d : std::stoi(a);
  }
  double requestReal(const ZaString& p, int, double, const ZaString&, ZaEdRealTracker*) override {
    return std::stod(next(p));
  }
  ZaString requestString(const ZaString& p, int, const ZaString&, const ZaString&, ZaEdStringTracker*) override {
    const std::string a = next(p);
    return ZaString(std::wstring(a.begin(), a.end()).c_str());
  }
  void writeText(const ZaString& text) override { written.push_back(std::string((const char*)text)); }
  ZaSharedPtr<ZaCmColorBase> getCmColor(const ZaString&, int, const ZaCmColorBase*, const ZaString&,
                                        ZaEdColorTracker*) override {
    return ZaSharedPtr<ZaCmColorBase>();
  }
  ZaGePoint3d lastPoint() const override { return ZaGePoint3d(); }
  void setLastPoint(const ZaGePoint3d&) override {}
  double requestAngle(const ZaString&, int, double d, const ZaString&, ZaEdRealTracker*) override { return d; }
  double requestDistance(const ZaString&, int, double d, const ZaString&, ZaEdRealTracker*) override { return d; }
  ZaGePoint3d requestPoint(const ZaString&, int, const ZaGePoint3d*, const ZaString&, ZaEdPointTracker*) override {
    throw ZaEdCancel();
  }
  ZaGePoint3d requestCorner(const ZaString&, int, const ZaGePoint3d&, const ZaString&, ZaEdPointTracker*) override {
    throw ZaEdCancel();
  }
  ZaSelectionSetPtr requestSelectionSet(const ZaString&, int, const ZaString&, ZaSSetTracker*) override {
    return ZaSelectionSetPtr();
  }
};

/// A command context of a user IO and a database object (which may be null).
class EdTestCommandContext : public ZaEdCommandContext {
 public:
  EdTestCommandContext(ZaEdBaseUserIO* io, ZaRxObject* db) : m_io(io), m_db(db) {}
  ZaEdBaseUserIO* commandUserIO() override { return m_io; }
  ZaEdFunctionIO* functionIO() override { return nullptr; }
  ZaRxObject* commandDatabase() override { return m_db; }
  void setNamedValue(const ZaString&, ZaRxObject*) override {}
  ZaRxObjectPtr namedValue(const ZaString&) override { return ZaRxObjectPtr(); }

 private:
  ZaEdBaseUserIO* m_io;
  ZaRxObject* m_db;
};
