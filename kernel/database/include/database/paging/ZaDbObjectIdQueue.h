// An intrusive queue of object ids whose links hang on the ids' stubs as
// auxiliary data, so that queueing, moving and unlinking take no lookup.
#pragma once

#include <cstdint>

#include "database/object/ZaDbObjectId.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

/// A circular doubly-linked list of ids. Each queued id's stub carries its
/// node (a `Node` with `prev` and `next` ids) as auxiliary item `AuxBit`;
/// the sentinel is an id of its own (the database's), whose next is the
/// oldest id and whose previous the newest. The queue takes no lock: its
/// owner serialises it.
template <class Node, std::uint32_t AuxBit>
class ZaDbObjectIdQueue {
 public:
  /// Walks from the oldest id to the newest; done at the sentinel, or at an
  /// id that left the queue meanwhile.
  class Iterator {
   public:
    Iterator(const ZaDbObjectIdQueue& queue, const ZaDbObjectId& at) : m_queue(queue), m_id(at) {}
    bool done() const { return isSame(m_id, m_queue.m_sentinel) || !m_queue.nodeOf(m_id); }
    void next() {
      if (Node* node = m_queue.nodeOf(m_id)) m_id = node->next;
    }
    const ZaDbObjectId& id() const { return m_id; }

   private:
    const ZaDbObjectIdQueue& m_queue;
    ZaDbObjectId m_id;
  };

  ZaDbObjectIdQueue() = default;
  ZaDbObjectIdQueue(const ZaDbObjectIdQueue&) = delete;
  ZaDbObjectIdQueue& operator=(const ZaDbObjectIdQueue&) = delete;
  /// Takes every node off its stub, from the sentinel on.
  ~ZaDbObjectIdQueue() { clear(); }

  /// Makes `sentinel` the empty queue's sentinel.
  void init(const ZaDbObjectId& sentinel) {
    clear();
    m_sentinel = sentinel;
    Node* node = new Node;
    node->prev = node->next = sentinel;
    stubOf(sentinel)->setData(AuxBit, node);
  }
  bool isInitialized() const { return !m_sentinel.isNull(); }
  const ZaDbObjectId& sentinel() const { return m_sentinel; }

  /// The node of a queued id, or null.
  Node* nodeOf(const ZaDbObjectId& id) const {
    ZaDbStub* stub = id;
    return stub ? static_cast<Node*>(stub->getData(AuxBit)) : nullptr;
  }
  /// Queues `id` at the tail; a queued id moves there. Answers its node.
  /// Nothing (null) for a null id or the sentinel.
  Node* enqueue(const ZaDbObjectId& id) {
    if (id.isNull() || isSame(id, m_sentinel) || !isInitialized()) return nullptr;
    Node* node = nodeOf(id);
    if (node) {
      unlink(*node);
    } else {
      node = new Node;
      stubOf(id)->setData(AuxBit, node);
    }
    Node* sentinel = nodeOf(m_sentinel);
    node->next = m_sentinel;
    node->prev = sentinel->prev;
    nodeOf(sentinel->prev)->next = id;
    sentinel->prev = id;
    return node;
  }
  /// Unlinks `id` and destroys its node; nothing for an id not queued.
  void release(const ZaDbObjectId& id) {
    if (id.isNull() || isSame(id, m_sentinel)) return;
    Node* node = static_cast<Node*>(stubOf(id)->getData(AuxBit, true));
    if (!node) return;
    unlink(*node);
    delete node;
  }
  /// The oldest id. ZaError(eNotInitializedYet) without a sentinel.
  Iterator begin() const {
    if (!isInitialized()) throw ZaError(eNotInitializedYet);
    return Iterator(*this, nodeOf(m_sentinel)->next);
  }

 private:
  static ZaDbStub* stubOf(const ZaDbObjectId& id) { return static_cast<ZaDbStub*>(id); }
  // Stubs, not what redirected ids stand for.
  static bool isSame(const ZaDbObjectId& a, const ZaDbObjectId& b) { return stubOf(a) == stubOf(b); }
  void unlink(Node& node) {
    if (!node.prev.isNull()) nodeOf(node.prev)->next = node.next;
    if (!node.next.isNull()) nodeOf(node.next)->prev = node.prev;
    node.prev = node.next = ZaDbObjectId::kNull;
  }
  void clear() {
    if (!isInitialized()) return;
    ZaDbObjectId id = m_sentinel;
    while (Node* node = static_cast<Node*>(stubOf(id)->getData(AuxBit, true))) {
      id = node->next;
      delete node;
      if (id.isNull()) break;
    }
    m_sentinel = ZaDbObjectId::kNull;
  }

  ZaDbObjectId m_sentinel;
};
