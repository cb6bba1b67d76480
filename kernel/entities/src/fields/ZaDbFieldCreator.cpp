// The field creator: pairs the field starts and ends of host text into a
// tree of nodes, then makes one field per node with child references in
// place of the nested codes.
#include <deque>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "entities/fields/ZaDbField.h"
#include "fields/ZaDbFieldDetail.h"
#include "runtime/rx/ZaError.h"

namespace zafield_creator {
// Turns text holding %<\...>% codes into a tree of field objects. The work has two stages that
// must run in order: process() finds the delimiters and builds the node tree under m_root, then
// makeFields() creates fields from that tree, puts index references in place of child codes, and
// lets addFields() attach and evaluate them. A failed process() may leave some nodes behind, so
// the entry points at the end build no fields after one.
struct FieldNode {
  std::wstring code;
  std::wstring text;
  ZaDbFieldPtr field;
  std::vector<FieldNode> children;
};

bool replaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  // An empty pattern is found at any position, so the loop below would insert without end.
  if (from.empty()) return false;
  bool any = false;
  for (std::size_t at = s.find(from); at != std::wstring::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
    any = true;
  }
  return any;
}

class ZaFieldCreator {
 public:
  ZaFieldCreator(const ZaString& source, ZaDbDatabase* db) : m_source(source.c_str()), m_db(db) {}
  bool process();
  ZaDbFieldPtr makeFields();
  bool makeFields(const ZaDbFieldPtr& field);

 private:
  static bool createIndexes(const std::wstring& text, std::vector<std::size_t>& starts,
                            std::vector<std::size_t>& ends);
  bool process(const std::wstring& text, FieldNode* parent);
  bool pair(const std::wstring& text, FieldNode* parent, const std::vector<std::size_t>& S,
            const std::vector<std::size_t>& E);
  ZaDbFieldPtr makeFields(FieldNode& node, bool create);
  void addFields(FieldNode& node);

  std::wstring m_source;
  FieldNode m_root;
  ZaDbDatabase* m_db;
};

bool ZaFieldCreator::createIndexes(const std::wstring& text, std::vector<std::size_t>& starts,
                                   std::vector<std::size_t>& ends) {
  for (std::size_t at = text.find(L"%<\\"); at != std::wstring::npos; at = text.find(L"%<\\", at + 1))
    starts.push_back(at);
  if (starts.empty()) return false;
  for (std::size_t at = text.find(L">%"); at != std::wstring::npos; at = text.find(L">%", at + 1)) ends.push_back(at);
  return starts.size() == ends.size();
}

bool ZaFieldCreator::process() {
  m_root.code = m_source;
  return process(m_source, &m_root);
}

bool ZaFieldCreator::process(const std::wstring& text, FieldNode* parent) {
  zafield_detail::DepthGuard guard;
  if (!guard.ok()) return false;
  std::vector<std::size_t> S, E;
  if (!createIndexes(text, S, E)) return false;
  const std::size_t n = S.size();
  // All starts lie before the first end, as in a lone field or a straight nest. One node then
  // covers the first start to the last end, and inner codes stay in its text without nodes of
  // their own.
  if (S[n - 1] < E[0]) {
    if (E[n - 1] + 2 <= S[0]) return false;
    FieldNode node;
    node.code = text.substr(S[0], E[n - 1] + 2 - S[0]);
    parent->children.push_back(std::move(node));
    return true;
  }
  return pair(text, parent, S, E);
}

/// The pairing rounds: starts are pushed up to the next end, ends up to
/// the next start; each round closes the fields its ends match. A round
/// that matches nothing (a stray end ahead of a start) makes no field.
bool ZaFieldCreator::pair(const std::wstring& text, FieldNode* parent, const std::vector<std::size_t>& S,
                          const std::vector<std::size_t>& E) {
  // For %<\X %<\A>% %<\B>%>% the starts are 0, 5, 12 and the ends 9, 16, 18. Round one opens 0 and
  // 5 and closes 5 with 9; round two opens 12 and closes it with 16. Both pieces go to pending
  // while 0 stays open. After the loop 0 is closed with the last end, giving X a node with A and B
  // as children.
  const std::size_t n = S.size();
  std::deque<std::size_t> open, ends;
  std::wstring pending;
  std::size_t i = 0, j = 0;
  for (bool last = false; !last;) {
    std::size_t p = 0;
    while (i < n && j < n && S[i] < E[j]) open.push_back(S[i++]), ++p;
    last = i == n;
    if (last && j < n && p >= 1) {
      for (std::size_t q = 0; q < p && j < n; ++q) ends.push_back(E[j++]);
    } else {
      for (std::size_t q = 0; j < n && q < p && (i >= n || E[j] < S[i]); ++q) ends.push_back(E[j++]);
    }
    // No start was opened this round, so one end closes a field left open by an earlier round.
    if (p == 0 && !open.empty() && j < n) ends.push_back(E[j++]);
    if (ends.empty()) return false;
    // The last end pushed goes with the earliest start popped below, so the piece spans the
    // outermost field closed in this round.
    const std::size_t e = ends.back();
    std::size_t s = 0;
    while (!ends.empty()) {
      ends.pop_back();
      if (open.empty()) return false;
      s = open.back();
      open.pop_back();
    }
    if (e + 2 <= s) return false;
    const std::wstring piece = text.substr(s, e + 2 - s);
    if (!open.empty()) {
      pending += piece;
    } else if (piece.size() == text.size()) {
      // Calling process() on a piece as long as the text would repeat the same work, so the piece
      // becomes a node directly.
      FieldNode node;
      node.code = piece;
      parent->children.push_back(std::move(node));
      pending.clear();
    } else {
      if (!process(piece, parent)) return false;
      pending.clear();
    }
  }
  if (!open.empty()) {
    FieldNode node;
    // Fields closed inside the outer one become its children; when pending yields none, the outer
    // node is still added.
    process(pending, &node);
    const std::size_t from = open.front();
    if (E[n - 1] + 2 <= from) return false;
    node.code = text.substr(from, E[n - 1] + 2 - from);
    parent->children.push_back(std::move(node));
  }
  return true;
}

ZaDbFieldPtr ZaFieldCreator::makeFields(FieldNode& node, bool create) {
  zafield_detail::DepthGuard guard;
  std::wstring working = node.code;
  ZaDbFieldPtr result;
  if (create) {
    if (!ZaDbField::desc()) throw ZaError(eNotInitializedYet);
    result = ZaDbField::cast(ZaDbField::desc()->create().get());
    if (!result) throw ZaError(eNotInitializedYet);
    node.field = result;
  }
  for (std::size_t i = 0; i < node.children.size() && guard.ok(); ++i) {
    // Equal codes in two children both take the lower index, since all occurrences are replaced at
    // once.
    replaceAll(working, node.children[i].code, L"%<\\_FldIdx " + std::to_wstring(i) + L">%");
    makeFields(node.children[i], true);
  }
  node.text = working;
  return result;
}

void ZaFieldCreator::addFields(FieldNode& node) {
  for (FieldNode& child : node.children) {
    if (!child.field) continue;
    node.field->setField(ZaString(), child.field.get());
    child.field->setEvaluationOption(ZaDbField::kAutomatic);
    // Drops the two-character delimiters at both ends: %<\A>% has 6 characters, so 2 are kept from
    // offset 2, giving \A.
    const std::wstring code = child.text.size() >= 4 ? child.text.substr(2, child.text.size() - 4) : L"";
    child.field->setFieldCode(ZaString(code.c_str()), 0, nullptr);
    addFields(child);
  }
  node.field->setEvaluationOption(ZaDbField::kAutomatic);
  // Runs after the loop, so children have been evaluated before the field that refers to them.
  if (m_db) node.field->evaluate(255);
}

ZaDbFieldPtr ZaFieldCreator::makeFields() {
  ZaDbFieldPtr root = makeFields(m_root, true);
  if (m_db) root->postInDatabase(m_db);
  root->setFieldCode(ZaString(m_root.text.c_str()), ZaDbField::kTextField | ZaDbField::kPreserveFields, nullptr);
  addFields(m_root);
  root->setEvaluationOption(ZaDbField::kAutomatic);
  if (m_db) root->evaluate(255);
  return root;
}

bool ZaFieldCreator::makeFields(const ZaDbFieldPtr& field) {
  // addFields() works through node.field, and with create false the recursion does not set it for
  // the root.
  m_root.field = field;
  makeFields(m_root, false);
  if (m_db) field->postInDatabase(m_db);
  field->setFieldCode(ZaString(m_root.text.c_str()), ZaDbField::kTextField, nullptr);
  addFields(m_root);
  field->setEvaluationOption(ZaDbField::kAutomatic);
  return true;
}
}  // namespace zafield_creator

ZaDbFieldPtr zadbFieldCreator(const ZaString& text, ZaDbDatabase* db) {
  if (!db) return {};
  zafield_creator::ZaFieldCreator creator(text, db);
  return creator.process() ? creator.makeFields() : ZaDbFieldPtr();
}

bool fieldCreator(const ZaString& text, ZaDbDatabase* db, const ZaDbFieldPtr& field) {
  zafield_creator::ZaFieldCreator creator(text, db);
  const bool found = creator.process();
  if (found && field) creator.makeFields(field);
  return found;
}
