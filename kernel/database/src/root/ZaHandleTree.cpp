#include "database/root/ZaHandleTree.h"

#include <deque>
#include <tuple>

#include "runtime/rx/ZaError.h"

using Node = ZaStubBTree::Node;

namespace {
// The error of a handle added twice.
class DuplicateHandleContext : public ZaErrorContext {
 public:
  ZaString description() const override { return ZaString(L"Handle already exists"); }
  ZaResult code() const override { return eDuplicateHandle; }
};
}  // namespace

int ZaStubBTree::position(const Node* node, const ZaDbHandle& handle) {
  const int n = node->count;
  if (n == 0) return 0;
  // Searching from the right makes ascending insertion one comparison per level.
  if (node->keys[n - 1]->handle() < handle) return n;
  int p = n - 1;
  while (p > 0 && !(node->keys[p - 1]->handle() < handle)) --p;
  return p;
}

ZaDbStub** ZaStubBTree::findItem(const ZaDbHandle& handle, Node* node) {
  while (node) {
    const int p = position(node, handle);
    if (p < node->count && node->keys[p]->handle() == handle) return &node->keys[p];
    node = node->children[p];
  }
  return nullptr;
}

void ZaStubBTree::insertNotFull(Node* node, int pos, ZaDbStub* key, Node* right) {
  for (int i = node->count; i > pos; --i) {
    node->keys[i] = node->keys[i - 1];
    node->children[i + 1] = node->children[i];
  }
  node->keys[pos] = key;
  node->children[pos + 1] = right;
  ++node->count;
}

void ZaStubBTree::split(Node* node, int pos, ZaDbStub* key, Node* right, Carry& up) {
  ZaDbStub* keys[kMaxKeys + 1];
  Node* children[kMaxKeys + 2];
  for (int i = 0, j = 0; i <= kMaxKeys; ++i) keys[i] = (i == pos) ? key : node->keys[j++];
  for (int i = 0, j = 0; i <= kMaxKeys + 1; ++i) children[i] = (i == pos + 1) ? right : node->children[j++];
  Node* fresh = new Node;
  constexpr int kHalf = kMaxKeys / 2;
  for (int i = 0; i < kHalf; ++i) node->keys[i] = keys[i];
  for (int i = 0; i <= kHalf; ++i) node->children[i] = children[i];
  for (int i = kHalf + 1; i <= kMaxKeys; ++i) node->children[i] = nullptr;
  node->count = kHalf;
  for (int i = 0; i < kHalf; ++i) fresh->keys[i] = keys[kHalf + 1 + i];
  for (int i = 0; i <= kHalf; ++i) fresh->children[i] = children[kHalf + 1 + i];
  fresh->count = kHalf;
  up.key = keys[kHalf];
  up.right = fresh;
}

ZaStubBTree::Outcome ZaStubBTree::insertLocal(ZaDbStub* stub, Node* node, Carry& up) {
  int p = position(node, stub->handle());
  if (p < node->count && node->keys[p]->handle() == stub->handle()) return kDuplicate;
  Carry carry{stub, nullptr};
  if (Node* child = node->children[p]) {
    const Outcome below = insertLocal(stub, child, carry);
    if (below != kSplit) return below;
    p = position(node, carry.key->handle());
  }
  if (node->count < kMaxKeys) {
    insertNotFull(node, p, carry.key, carry.right);
    return kInserted;
  }
  split(node, p, carry.key, carry.right, up);
  return kSplit;
}

bool ZaStubBTree::insert(ZaDbStub* stub, Node*& root) {
  if (!root) {
    root = new Node;
    insertNotFull(root, 0, stub, nullptr);
    return true;
  }
  Carry up;
  const Outcome outcome = insertLocal(stub, root, up);
  if (outcome == kDuplicate) return false;
  if (outcome == kSplit) {
    Node* top = new Node;
    top->children[0] = root;
    insertNotFull(top, 0, up.key, up.right);
    root = top;
  }
  return true;
}

namespace {
// Visits the nodes level by level, as freeing and counting both do.
template <class Visit>
void forEachNode(Node* root, Visit visit) {
  if (!root) return;
  std::deque<Node*> queue{root};
  while (!queue.empty()) {
    Node* node = queue.front();
    queue.pop_front();
    for (int i = 0; i <= node->count; ++i)
      if (node->children[i]) queue.push_back(node->children[i]);
    visit(node);
  }
}
}  // namespace

void ZaStubBTree::freeNode(Node* root, ZaDbStubFactory& factory) {
  forEachNode(root, [&](Node* node) {
    for (int i = 0; i < node->count; ++i) factory.freeStub(node->keys[i]);
    delete node;
  });
}

int ZaStubBTree::countNodes(Node* root) {
  int n = 0;
  forEachNode(root, [&](Node*) { ++n; });
  return n;
}

ZaHandleTree::~ZaHandleTree() { ZaStubBTree::freeNode(m_pRoot, *m_factory); }

ZaDbStub* ZaHandleTree::addObject(ZaRxObject* database, const ZaDbHandle& handle) {
  ZaDbStub* stub = m_factory->createStub(database, handle);
  bool inserted = false;
  try {
    inserted = ZaStubBTree::insert(stub, m_pRoot);
  } catch (...) {
    delete stub;
    throw;
  }
  if (!inserted) {
    delete stub;
    throw ZaError(zaNewErrorContext<DuplicateHandleContext>().get());
  }
  ++m_size;
  // The last handle leaves no free one above: the next stays on it, so a
  // further object is refused as a duplicate instead of wrapping to 0 and
  // taking handles below the ones in use.
  if (!(handle < m_nextAvailable)) m_nextAvailable = handle + 1 == ZaDbHandle() ? handle : handle + 1;
  return stub;
}

ZaDbStub* ZaHandleTree::getObjectId(const ZaDbHandle& handle) const {
  ZaDbStub** slot = ZaStubBTree::findItem(handle, m_pRoot);
  return slot ? *slot : nullptr;
}

ZaHandleTreeIterator::ZaHandleTreeIterator(const ZaHandleTree& tree) : m_pNode(tree.m_pRoot) {
  if (m_pNode) descendLeft();
}

void ZaHandleTreeIterator::descendLeft() {
  while (Node* child = m_pNode->children[m_index]) {
    m_stack.emplace_back(m_pNode, m_index);
    m_pNode = child;
    m_index = 0;
  }
}

bool ZaHandleTreeIterator::done() const { return !m_pNode || m_index >= m_pNode->count; }

ZaDbStub* ZaHandleTreeIterator::getCurrentObjectId() const {
  return done() ? nullptr : m_pNode->keys[m_index];
}

void ZaHandleTreeIterator::step() {
  if (done()) return;
  ++m_index;
  if (m_pNode->children[m_index]) {
    descendLeft();
    return;
  }
  while (m_index >= m_pNode->count && !m_stack.empty()) {
    std::tie(m_pNode, m_index) = m_stack.back();
    m_stack.pop_back();
  }
}

void zadbSwapHandles(ZaHandleTree& tree, const ZaDbHandle& a, const ZaDbHandle& b) {
  ZaDbStub** slotA = ZaStubBTree::findItem(a, tree.m_pRoot);
  ZaDbStub** slotB = ZaStubBTree::findItem(b, tree.m_pRoot);
  if (!slotA || !slotB) return;
  std::swap(*slotA, *slotB);
  const ZaDbHandle handleA = (*slotA)->handle();
  (*slotA)->setHandle((*slotB)->handle());
  (*slotB)->setHandle(handleA);
}
