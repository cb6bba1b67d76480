// The edgebreaker walk over a loop stack: loops are rings of nodes in flat
// arrays; the vertex an S op meets is found from the loop length its first
// branch needs, known for every op from one backward pass.
#include "dwf/w3d/DwfEdgebreaker.h"

#include <cstring>
#include <map>

namespace KV_DWF_IMPORT {
namespace dwfedgebreaker {

enum Op : std::uint8_t { kC = 0, kL = 1, kE = 2, kR = 3, kS = 4 };
constexpr std::size_t kHeader = 24;
// Steps walked along loops to find the vertices of S ops, over all of a
// shell: far above the real shells (some 300,000), so that hostile data
// cannot make the walk quadratic without end.
constexpr std::uint64_t kMaxSteps = 64u << 20;

std::int32_t i32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return std::int32_t(v);
}

/// For every op position i, where the branch that starts there ends and
/// the loop length it needs: a loop of n positions gains one with C and
/// S, loses one with L and R, and each E closes three.
struct Branches {
  std::vector<std::int64_t> end, need;
  explicit Branches(const std::vector<std::uint8_t>& ops);
};

Branches::Branches(const std::vector<std::uint8_t>& ops) : end(ops.size() + 1, -1), need(ops.size() + 1, 0) {
  const std::size_t n = ops.size();
  std::vector<std::int64_t> depth(n + 1, 0), weight(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    depth[i + 1] = depth[i] + (ops[i] == kS) - (ops[i] == kE);
    static const int kWeight[] = {-1, 1, 3, 1, -1};
    weight[i + 1] = weight[i] + kWeight[ops[i]];
  }
  // Backward: the first later position whose depth is one below.
  std::vector<std::int64_t> next(2 * n + 3, -1);
  for (std::size_t k = n + 1; k-- > 0;) {
    const std::int64_t below = depth[k] - 1 + std::int64_t(n) + 1;
    if (below >= 0 && next[std::size_t(below)] >= 0) {
      end[k] = next[std::size_t(below)];
      need[k] = weight[std::size_t(end[k])] - weight[k];
    }
    next[std::size_t(depth[k] + std::int64_t(n) + 1)] = std::int64_t(k);
  }
}

/// The matching table. The walk numbers every vertex it meets (each
/// position of a starting loop, each C op) in turn; the table says which
/// of those numbers are an earlier one, and which are dummies.
struct Table {
  std::map<std::int64_t, std::int64_t> same;  // later number -> earlier one
  std::vector<std::int64_t> dummies;          // rising
};

/// The lists: after the flags the count of each list present (dummies
/// 0x08, pairs 0x10), then their numbers in that order. Dummies are
/// rising steps; a pair is a step to the later number and the earlier
/// number itself.
bool readTable(const std::uint8_t* p, std::size_t bytes, Table& t, std::string& why) {
  const std::size_t n = bytes / 4;
  if (n < 1) return why = "no matching table", false;
  const std::int32_t flags = i32(p);
  if ((flags & ~0x98) != 0x00 || !(flags & 0x80)) return why = "matching table of an unknown kind", false;
  std::size_t k = 1;
  std::int64_t dummies = 0, pairs = 0;
  if ((flags & 0x08) && k < n) dummies = i32(p + 4 * k++);
  if ((flags & 0x10) && k < n) pairs = i32(p + 4 * k++);
  if (dummies < 0 || pairs < 0 || pairs % 2 || std::size_t(dummies) > n - k || std::size_t(pairs) > n - k - std::size_t(dummies))
    return why = "matching table list runs past its end", false;
  std::int64_t sum = 0;
  for (std::int64_t i = 0; i < dummies; ++i, ++k) {
    const std::int64_t step = i32(p + 4 * k);
    if (step < (i ? 1 : 0)) return why = "dummy vertices out of order", false;
    t.dummies.push_back(sum += step);
  }
  sum = 0;
  for (std::int64_t i = 0; i < pairs; i += 2, k += 2) {
    sum += i32(p + 4 * k);
    const std::int64_t earlier = i32(p + 4 * (k + 1));
    if (earlier < 0 || earlier >= sum) return why = "matching table pair out of order", false;
    t.same[sum] = earlier;
  }
  return true;
}

/// The walk.
class Walk {
 public:
  Walk(const std::vector<std::uint8_t>& ops, const Table& table) : m_ops(ops), m_table(table), m_branches(ops) {}
  bool run(std::string& why);
  std::vector<W3dTriangle> triangles;  // in the walk's numbers, each the earliest of its vertex
  std::int64_t numbers = 0;

 private:
  struct Gate {
    std::int64_t node, size;
  };
  std::int64_t newNode(std::int64_t vertex) {
    m_vertex.push_back(vertex), m_prev.push_back(-1), m_next.push_back(-1);
    return std::int64_t(m_vertex.size()) - 1;
  }
  void link(std::int64_t a, std::int64_t b) { m_next[std::size_t(a)] = b, m_prev[std::size_t(b)] = a; }
  std::int64_t next(std::int64_t a) const { return m_next[std::size_t(a)]; }
  std::int64_t prev(std::int64_t a) const { return m_prev[std::size_t(a)]; }
  void triangle(std::int64_t a, std::int64_t b, std::int64_t c) {
    triangles.push_back({std::int32_t(m_vertex[std::size_t(a)]), std::int32_t(m_vertex[std::size_t(b)]),
                         std::int32_t(m_vertex[std::size_t(c)])});
  }
  bool startLoop(std::size_t at, std::vector<Gate>& stack, std::string& why);
  bool step(Gate& g, std::vector<Gate>& stack, bool& closed, std::string& why);

  const std::vector<std::uint8_t>& m_ops;
  const Table& m_table;
  Branches m_branches;
  /// The next number; a number the table names as an earlier one is
  /// that one.
  std::int64_t number() {
    const std::int64_t n = numbers++;
    const auto same = m_table.same.find(n);
    m_earliest.push_back(same == m_table.same.end() ? n : m_earliest[std::size_t(same->second)]);
    return m_earliest.back();
  }
  std::vector<std::int64_t> m_vertex, m_prev, m_next, m_earliest;
  std::size_t m_at = 0;
  std::uint64_t m_steps = 0;
};

bool Walk::startLoop(std::size_t at, std::vector<Gate>& stack, std::string& why) {
  const std::int64_t n = m_branches.need[at];
  if (m_branches.end[at] < 0 || n < 3 || n > 3 * std::int64_t(m_ops.size()) + 3)
    return why = "a loop of the connectivity data has no valid length", false;
  std::int64_t first = -1, last = -1;
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t node = newNode(number());
    if (first < 0) first = node;
    else link(last, node);
    last = node;
  }
  link(last, first);
  stack.push_back({first, n});
  return true;
}

bool Walk::step(Gate& g, std::vector<Gate>& stack, bool& closed, std::string& why) {
  const std::uint8_t op = m_ops[m_at++];
  const std::int64_t a = g.node, b = next(a);
  closed = false;
  switch (op) {
    case kC: {
      const std::int64_t v = newNode(number());
      triangle(a, b, v);
      link(a, v), link(v, b);
      g = {v, g.size + 1};
      return true;
    }
    case kR: {
      if (g.size < 4) return why = "R op on a loop of three", false;
      const std::int64_t c = next(b);
      triangle(a, b, c);
      link(a, c);
      g.size -= 1;
      return true;
    }
    case kL: {
      if (g.size < 4) return why = "L op on a loop of three", false;
      const std::int64_t z = prev(a);
      triangle(a, b, z);
      link(z, b);
      g = {z, g.size - 1};
      return true;
    }
    case kE: {
      if (g.size != 3) return why = "E op on a loop that is not a triangle", false;
      triangle(a, b, next(b));
      closed = true;
      return true;
    }
    default: {
      // S: the first branch, on b's side, needs k positions, from b
      // forward to the split vertex v.
      const std::int64_t k = m_branches.need[m_at];
      if (m_branches.end[m_at] < 0 || k < 3 || k > g.size - 2) return why = "S op splits its loop badly", false;
      m_steps += std::uint64_t(k);
      if (m_steps > kMaxSteps) return why = "connectivity data too costly to walk", false;
      std::int64_t v = b;
      for (std::int64_t s = 1; s < k; ++s) v = next(v);
      triangle(a, b, v);
      const std::int64_t copy = newNode(m_vertex[std::size_t(v)]);
      link(prev(v), copy), link(copy, b);
      link(a, v);
      stack.push_back({a, g.size - k + 1});
      g = {copy, k};
      return true;
    }
  }
}

bool Walk::run(std::string& why) {
  std::vector<Gate> stack;
  while (m_at < m_ops.size()) {
    if (!startLoop(m_at, stack, why)) return false;
    while (!stack.empty()) {
      Gate g = stack.back();
      stack.pop_back();
      for (bool closed = false; !closed;) {
        if (m_at >= m_ops.size()) return why = "connectivity data ends inside a loop", false;
        if (!step(g, stack, closed, why)) return false;
      }
    }
  }
  return true;
}

}  // namespace dwfedgebreaker

std::int64_t edgebreakerPointCount(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return -1;
  return dwfedgebreaker::i32(data + 16);
}

bool decodeEdgebreaker(const std::uint8_t* data, std::size_t size, std::size_t pointCount,
                       std::vector<W3dTriangle>& triangles, std::string& why) {
  using namespace dwfedgebreaker;
  triangles.clear();
  if (size < kHeader) return why = "connectivity data cut", false;
  if (data[0] != 2 || data[1] != 0) return why = "connectivity data of an unknown scheme", false;
  const std::int64_t opsBytes = i32(data + 4), tableBytes = i32(data + 8);
  const std::int64_t padded = (opsBytes + 3) / 4 * 4;
  if (opsBytes < 0 || tableBytes < 0 || padded > std::int64_t(size - kHeader) ||
      tableBytes > std::int64_t(size - kHeader) - padded)
    return why = "connectivity data runs past its end", false;
  std::vector<std::uint8_t> ops(data + kHeader, data + kHeader + opsBytes);
  for (std::uint8_t op : ops)
    if (op > kS) return why = "connectivity op of an unknown kind", false;
  Table table;
  if (!readTable(data + kHeader + padded, std::size_t(tableBytes), table, why)) return false;
  Walk walk(ops, table);
  if (!walk.run(why)) return false;
  // Points are numbered in walk order without the numbers that are an
  // earlier one and without the dummies; triangles at a dummy fill a hole
  // and are left out.
  std::vector<std::int32_t> number(std::size_t(walk.numbers), -1);
  std::size_t d = 0;
  std::int32_t real = 0;
  for (std::int64_t v = 0; v < walk.numbers; ++v) {
    const bool dummy = d < table.dummies.size() && table.dummies[d] == v;
    d += dummy;
    if (!dummy && !table.same.count(v)) number[std::size_t(v)] = real++;
  }
  if (real != std::int64_t(pointCount) || d != table.dummies.size())
    return why = "connectivity data does not match the shell's points", false;
  for (const W3dTriangle& t : walk.triangles) {
    const W3dTriangle u{number[std::size_t(t[0])], number[std::size_t(t[1])], number[std::size_t(t[2])]};
    if (u[0] >= 0 && u[1] >= 0 && u[2] >= 0) triangles.push_back(u);
  }
  return true;
}

}  // namespace KV_DWF_IMPORT
