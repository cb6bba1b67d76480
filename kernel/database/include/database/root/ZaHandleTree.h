// The database's map from handle to id stub: a B-tree of stubs ordered by
// handle, with the factory that makes the stubs, the stub count, the next
// free handle and an iterator in handle order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "database/root/ZaDbStub.h"
#include "runtime/base/ZaSharedPtr.h"

/// The B-tree steps over nodes of 22 keys and 23 children. Keys are stubs,
/// ordered by their handles as unsigned numbers. The functions hold no
/// state; they take the root or a node.
class ZaStubBTree {
 public:
  static constexpr int kMaxKeys = 22;

  /// One node; a node whose child 0 is null is a leaf.
  struct Node {
    ZA_HEAP_OPERATORS()
    int count = 0;
    ZaDbStub* keys[kMaxKeys] = {};
    Node* children[kMaxKeys + 1] = {};
    bool isLeaf() const { return children[0] == nullptr; }
  };

  /// The key slot holding the stub with `handle`, or null.
  static ZaDbStub** findItem(const ZaDbHandle& handle, Node* root);
  /// Inserts `stub`; false (nothing changed) for a handle already present.
  /// May replace the root. Throws std::bad_alloc when a node cannot be made.
  static bool insert(ZaDbStub* stub, Node*& root);
  /// Frees every stub through `factory` and deletes every node.
  static void freeNode(Node* root, ZaDbStubFactory& factory);
  /// The number of nodes under and including `root`.
  static int countNodes(Node* root);

  /// What insertLocal did: nothing (duplicate), an insertion, or a split
  /// that hands a median and a new right node up.
  enum Outcome { kDuplicate, kInserted, kSplit };
  struct Carry {
    ZaDbStub* key = nullptr;
    Node* right = nullptr;
  };
  static Outcome insertLocal(ZaDbStub* stub, Node* node, Carry& up);
  static void insertNotFull(Node* node, int pos, ZaDbStub* key, Node* right);
  static void split(Node* node, int pos, ZaDbStub* key, Node* right, Carry& up);
  /// The number of keys in `node` whose handle is less than `handle`.
  static int position(const Node* node, const ZaDbHandle& handle);
};

/// The handle tree of one database. It only grows: a stub stays until the
/// tree is destroyed, which frees all stubs through the factory. No lock is
/// taken; additions and swaps must not run beside any other access.
class ZaHandleTree {
 public:
  /// An empty tree sharing ownership of `factory` (not null).
  explicit ZaHandleTree(const ZaSharedPtr<ZaDbStubFactory>& factory) : m_factory(factory) {}
  virtual ~ZaHandleTree();
  ZaHandleTree(const ZaHandleTree&) = delete;
  ZaHandleTree& operator=(const ZaHandleTree&) = delete;

  /// Makes a stub for `handle` and inserts it. Throws ZaError(eDuplicateHandle)
  /// when the handle is present; the tree is then unchanged.
  virtual ZaDbStub* addObject(ZaRxObject* database, const ZaDbHandle& handle);

  /// The stub with `handle`, or null.
  ZaDbStub* getObjectId(const ZaDbHandle& handle) const;
  int size() const { return m_size; }
  const ZaDbHandle& getNextAvailableHandle() const { return m_nextAvailable; }
  int getNumberOfNodes() const { return ZaStubBTree::countNodes(m_pRoot); }

 private:
  friend class ZaHandleTreeIterator;
  friend void zadbSwapHandles(ZaHandleTree& tree, const ZaDbHandle& a, const ZaDbHandle& b);

  ZaDbHandle m_nextAvailable = ZaDbHandle(1u);
  ZaStubBTree::Node* m_pRoot = nullptr;
  int m_size = 0;
  ZaSharedPtr<ZaDbStubFactory> m_factory;
};

/// Walks all stubs of a tree in increasing handle order. Valid only while
/// the tree does not change.
class ZaHandleTreeIterator {
 public:
  /// Positioned on the smallest handle.
  explicit ZaHandleTreeIterator(const ZaHandleTree& tree);
  bool done() const;
  /// The current stub, or null when done.
  ZaDbStub* getCurrentObjectId() const;
  /// Moves to the next larger handle; nothing when done.
  void step();

 private:
  void descendLeft();

  ZaStubBTree::Node* m_pNode;
  int m_index = 0;
  std::vector<std::pair<ZaStubBTree::Node*, int>> m_stack;
};

/// Exchanges the handles of the ids found under `a` and `b`; nothing when
/// either is missing.
void zadbSwapHandles(ZaHandleTree& tree, const ZaDbHandle& a, const ZaDbHandle& b);
