// Registration lists of the database modules: each module keeps its classes
// in one constant table, registers them in order and removes them backwards.
#pragma once

#include <cstddef>
#include <iterator>

namespace zadb {

/// Registration and removal of one class.
struct ClassEntry {
  void (*init)();
  void (*uninit)();
};

template <class C>
constexpr ClassEntry entry() {
  return {[] { C::rxInit(); }, [] { C::rxUninit(); }};
}

/// Registers every class of `list` in order.
template <std::size_t N>
void registerAll(const ClassEntry (&list)[N]) {
  for (const ClassEntry& c : list) c.init();
}

/// Removes every class of `list`, last first.
template <std::size_t N>
void unregisterAll(const ClassEntry (&list)[N]) {
  for (auto c = std::rbegin(list); c != std::rend(list); ++c) c->uninit();
}

}  // namespace zadb
