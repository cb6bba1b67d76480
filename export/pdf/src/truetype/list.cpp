// Doubly linked list of the TrueType subsetter.
#include "pdf/truetype/list.h"

#include <cstdlib>

namespace KV_PDF::TrueType {

namespace {

ListNode* newNode(void* value) {
  auto* node = static_cast<ListNode*>(std::calloc(1, sizeof(ListNode)));
  if (node) node->value = value;
  return node;
}

void appendPrim(list* l, void* value) {
  ListNode* node = newNode(value);
  if (!node) return;
  node->prev = l->tail;
  if (l->tail) l->tail->next = node;
  else l->head = node;
  l->tail = node;
  ++l->count;
}

void prependPrim(list* l, void* value) {
  ListNode* node = newNode(value);
  if (!node) return;
  node->next = l->head;
  if (l->head) l->head->prev = node;
  else l->tail = node;
  l->head = node;
  ++l->count;
}

void appendAll(list* to, const list* from) {
  for (ListNode* n = from->head; n; n = n->next) appendPrim(to, n->value);
}

// Points the target's position at the node with the same index as the source's.
void copyPosition(list* to, const list* from) {
  to->current = nullptr;
  if (!from->current) return;
  ListNode* t = to->head;
  for (ListNode* f = from->head; f && t && f != from->current; f = f->next) t = t->next;
  to->current = t;
}

}  // namespace

list* listNewEmpty() { return static_cast<list*>(std::calloc(1, sizeof(list))); }

list* listNewCopy(const list* l) {
  list* c = listNewEmpty();
  if (!c) return nullptr;
  appendAll(c, l);
  copyPosition(c, l);
  return c;
}

list* listNewConcat(const list* a, const list* b) {
  list* c = listNewEmpty();
  if (!c) return nullptr;
  appendAll(c, a);
  appendAll(c, b);
  c->current = c->head;
  return c;
}

void listDispose(list* l) {
  if (!l) return;
  listClear(l);
  std::free(l);
}

void listSetElementDtor(list* l, void (*f)(void*)) { l->eDtor = f; }

list* listCopy(list* to, const list* from) {
  listClear(to);
  appendAll(to, from);
  copyPosition(to, from);
  return to;
}

void* listCurrent(const list* l) { return l->current->value; }
std::uint64_t listCount(const list* l) { return l->count; }
int listIsEmpty(const list* l) { return l->count == 0 ? 1 : 0; }
int listAtFirst(const list* l) { return l->current == l->head ? 1 : 0; }
int listAtLast(const list* l) { return l->current == l->tail ? 1 : 0; }

std::uint64_t listPosition(const list* l) {
  std::uint64_t i = 0;
  for (ListNode* n = l->head; n; n = n->next, ++i)
    if (n == l->current) return i;
  return l->count;
}

int listNext(list* l) {
  if (!l->current || !l->current->next) return 0;
  l->current = l->current->next;
  return 1;
}

int listPrev(list* l) {
  if (!l->current || !l->current->prev) return 0;
  l->current = l->current->prev;
  return 1;
}

std::uint64_t listSkipForward(list* l, std::uint64_t n) {
  std::uint64_t moved = 0;
  while (moved < n && listNext(l)) ++moved;
  return moved;
}

std::uint64_t listSkipBackward(list* l, std::uint64_t n) {
  std::uint64_t moved = 0;
  while (moved < n && listPrev(l)) ++moved;
  return moved;
}

int listToFirst(list* l) {
  if (l->current == l->head) return 0;
  l->current = l->head;
  return 1;
}

int listToLast(list* l) {
  if (l->current == l->tail) return 0;
  l->current = l->tail;
  return 1;
}

std::uint64_t listPositionAt(list* l, std::uint64_t n) {
  l->current = l->head;
  return listSkipForward(l, n);
}

int listFind(list* l, void* value) {
  for (ListNode* n = l->head; n; n = n->next) {
    if (n->value == value) {
      l->current = n;
      return 1;
    }
  }
  return 0;
}

list* listAppend(list* l, void* value) {
  appendPrim(l, value);
  return l;
}

list* listPrepend(list* l, void* value) {
  prependPrim(l, value);
  return l;
}

list* listConcat(list* to, const list* from) {
  appendAll(to, from);
  return to;
}

list* listInsertAfter(list* l, void* value) {
  if (!l->current || l->current == l->tail) return listAppend(l, value);
  ListNode* node = newNode(value);
  if (!node) return l;
  node->prev = l->current;
  node->next = l->current->next;
  l->current->next->prev = node;
  l->current->next = node;
  ++l->count;
  return l;
}

list* listInsertBefore(list* l, void* value) {
  if (!l->current) return listAppend(l, value);
  if (l->current == l->head) return listPrepend(l, value);
  ListNode* node = newNode(value);
  if (!node) return l;
  node->next = l->current;
  node->prev = l->current->prev;
  l->current->prev->next = node;
  l->current->prev = node;
  ++l->count;
  return l;
}

list* listRemove(list* l) {
  ListNode* node = l->current;
  if (!node) return l;
  if (node->prev) node->prev->next = node->next;
  else l->head = node->next;
  if (node->next) node->next->prev = node->prev;
  else l->tail = node->prev;
  l->current = node->next ? node->next : node->prev;
  --l->count;
  if (l->eDtor) l->eDtor(node->value);
  std::free(node);
  return l;
}

list* listClear(list* l) {
  ListNode* n = l->head;
  while (n) {
    ListNode* next = n->next;
    if (l->eDtor) l->eDtor(n->value);
    std::free(n);
    n = next;
  }
  l->head = l->tail = l->current = nullptr;
  l->count = 0;
  return l;
}

void listForAll(const list* l, void (*f)(void*)) {
  for (ListNode* n = l->head; n; n = n->next) f(n->value);
}

void** listToArray(const list* l) {
  if (l->count == 0) return nullptr;
  auto** a = static_cast<void**>(std::malloc(l->count * sizeof(void*)));
  if (!a) return nullptr;
  std::uint64_t i = 0;
  for (ListNode* n = l->head; n; n = n->next) a[i++] = n->value;
  return a;
}

}  // namespace KV_PDF::TrueType
