// The small container of the TrueType subsetter: a doubly linked list of
// pointer-sized values with a current position and an optional destructor.
#pragma once

#include <cstdint>

namespace KV_PDF::TrueType {

/// One node of a `list`.
struct ListNode {
  ListNode* next;
  ListNode* prev;
  void* value;
};

/// Doubly linked list of pointer-sized values (record pointers or small
/// integers such as glyph indices). With a value destructor set the list owns
/// its values and destroys them when their nodes go; copies and
/// concatenations have none and share the values of their sources.
///
///   list* l = listNewEmpty();
///   listAppend(l, (void*)36); listAppend(l, (void*)37);   // [36, 37], no position
///   listToFirst(l); listNext(l);                           // current value 37
struct list {
  ListNode* head;
  ListNode* tail;
  ListNode* current;
  std::uint64_t count;
  void (*eDtor)(void*);
};

/// A new empty list, or null when memory runs out.
list* listNewEmpty();
/// A copy of the values; the position is at the same place as the source's.
list* listNewCopy(const list* l);
/// The values of a, then those of b; position at the head.
list* listNewConcat(const list* a, const list* b);
/// Clears (destroying owned values) and frees the list; null is ignored.
void listDispose(list* l);
void listSetElementDtor(list* l, void (*f)(void*));
/// Clears the target with its destructor and appends the source's values.
list* listCopy(list* to, const list* from);

/// The value at the current position; the list must have one.
void* listCurrent(const list* l);
std::uint64_t listCount(const list* l);
int listIsEmpty(const list* l);
int listAtFirst(const list* l);
int listAtLast(const list* l);
std::uint64_t listPosition(const list* l);

int listNext(list* l);
int listPrev(list* l);
std::uint64_t listSkipForward(list* l, std::uint64_t n);
std::uint64_t listSkipBackward(list* l, std::uint64_t n);
int listToFirst(list* l);
int listToLast(list* l);
/// Moves to the head, then up to n nodes on; the list must not be empty.
std::uint64_t listPositionAt(list* l, std::uint64_t n);
int listFind(list* l, void* value);

/// The append and insert operations silently drop the value when no node can
/// be allocated.
list* listAppend(list* l, void* value);
list* listPrepend(list* l, void* value);
list* listConcat(list* to, const list* from);
list* listInsertAfter(list* l, void* value);
list* listInsertBefore(list* l, void* value);
list* listRemove(list* l);
list* listClear(list* l);
void listForAll(const list* l, void (*f)(void*));
/// A newly allocated array (std::free it) of the values in order; null for an
/// empty list or when memory runs out.
void** listToArray(const list* l);

}  // namespace KV_PDF::TrueType
