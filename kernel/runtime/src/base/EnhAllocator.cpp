// The size-class heap: pages of equal blocks per requested size.
#include "runtime/base/ChunkAllocator.h"
#include "runtime/rx/ZaError.h"

namespace {

constexpr std::size_t kEnhHeader = 8;  // every block starts with its page address

EnhAllocator::Page*& pageSlot(char* header) { return *reinterpret_cast<EnhAllocator::Page**>(header); }
// A free block's first payload bytes: the next free block, or null when the
// next never-used block follows directly.
char*& linkOf(char* header) { return *reinterpret_cast<char**>(header + kEnhHeader); }

}  // namespace

void EnhAllocator::unlink(Page*& head, Page* p) {
  if (p->prev != nullptr) {
    p->prev->next = p->next;
  } else {
    head = p->next;
  }
  if (p->next != nullptr) p->next->prev = p->prev;
  p->next = p->prev = nullptr;
}

void EnhAllocator::pushFront(Page*& head, Page* p) {
  p->prev = nullptr;
  p->next = head;
  if (head != nullptr) head->prev = p;
  head = p;
}

// A page for requests of `size` bytes. A block holds at least the 8-byte
// free-list link, so a request of 0 bytes gets an 8-byte payload.
EnhAllocator::Page* EnhAllocator::newPage(ChunkList& list, std::size_t size) {
  const std::size_t payload = size == 0 ? 8 : (size + 7) & ~std::size_t(7);
  const auto blockSize = static_cast<std::uint32_t>(payload + kEnhHeader);
  const std::uint32_t dataSize = blockSize > kPageDataSize - 1 ? blockSize : kPageDataSize;
  auto* p = static_cast<Page*>(zarxAlloc(sizeof(Page) + dataSize));
  if (p == nullptr) throw ZaError(eOutOfMemory);
  char* first = reinterpret_cast<char*>(p + 1);
  const std::uint32_t capacity = dataSize / blockSize;
  *p = Page{blockSize, capacity, &list, capacity, first, nullptr, nullptr};
  pageSlot(first) = p;
  linkOf(first) = nullptr;
  pushFront(list.freePages, p);
  return p;
}

// Takes `block` (the page's next free block) and finds the one after it.
void EnhAllocator::takeNext(Page* p, char* block) {
  if (--p->freeCount == 0) {
    p->nextFree = nullptr;
  } else if (linkOf(block) == nullptr) {
    char* adjacent = block + p->blockSize;
    pageSlot(adjacent) = p;
    linkOf(adjacent) = nullptr;
    p->nextFree = adjacent;
  } else {
    p->nextFree = linkOf(block);
  }
}

void* EnhAllocator::alloc(std::size_t size) {
  ChunkList& list = m_lists[size];
  list.owner = this;
  if (list.freePages == nullptr) newPage(list, size);
  Page* p = list.freePages;
  char* block = p->nextFree;
  takeNext(p, block);
  if (p->nextFree == nullptr) {
    unlink(list.freePages, p);
    pushFront(list.fullPages, p);
  }
  return block + kEnhHeader;
}

EnhAllocator* EnhAllocator::heapOf(void* block) {
  return pageSlot(static_cast<char*>(block) - kEnhHeader)->owner->owner;
}

void EnhAllocator::release(void* block) {
  char* header = static_cast<char*>(block) - kEnhHeader;
  Page* p = pageSlot(header);
  ChunkList& list = *p->owner;
  const bool wasFull = p->nextFree == nullptr;
  if (wasFull) unlink(list.fullPages, p);
  ++p->freeCount;
  linkOf(header) = p->nextFree;
  p->nextFree = header;
  const bool unused = p->freeCount == p->capacity;
  if (wasFull) {
    // Only a page of one block can go from full to unused at once.
    if (unused && list.freePages != nullptr) return zarxFree(p);
    return pushFront(list.freePages, p);
  }
  if (unused && p != list.freePages) {
    unlink(list.freePages, p);
    zarxFree(p);
  }
}

void EnhAllocator::freeAll() {
  for (auto& entry : m_lists) {
    for (Page* head : {entry.second.freePages, entry.second.fullPages}) {
      while (head != nullptr) {
        Page* next = head->next;
        zarxFree(head);
        head = next;
      }
    }
  }
  m_lists.clear();
}

bool EnhAllocator::isUnused() const {
  for (const auto& entry : m_lists) {
    if (entry.second.fullPages != nullptr) return false;
    for (const Page* p = entry.second.freePages; p != nullptr; p = p->next) {
      if (p->freeCount != p->capacity) return false;
    }
  }
  return true;
}

const EnhAllocator::ChunkList* EnhAllocator::list(std::size_t size) const {
  auto it = m_lists.find(size);
  return it == m_lists.end() ? nullptr : &it->second;
}
