// Benchmark: draws a few thousand entities and block references through
// the base vectorizer with a counting allocator, and prints the number of
// allocations per drawable once the layer traits are cached (expected 0)
// and the time per drawable. Exits with 1 when the draw path allocates.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/gi/GiContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace za_gi_bench_detail {
// Running total shared by the three malloc wrappers and run(). Nothing resets it: run() takes a
// reading before and after a stretch of drawing and works with the difference, so set-up
// allocations stay out of the result.
std::size_t g_allocations = 0;
}

// The kernel heap takes its blocks from malloc; the link wraps malloc,
// calloc and realloc so that every block is counted.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t n, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __wrap_malloc(std::size_t size) {
  ++za_gi_bench_detail::g_allocations;
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t n, std::size_t size) {
  ++za_gi_bench_detail::g_allocations;
  return __real_calloc(n, size);
}
// Each call counts as one allocation, even when the block is resized in place.
void* __wrap_realloc(void* p, std::size_t size) {
  ++za_gi_bench_detail::g_allocations;
  return __real_realloc(p, size);
}
}

namespace za_gi_bench_detail {
// Makes a distinct, non-null key for each layer, for example 0x1030 for layer 3. No object lies at
// that address, so the result may be compared or looked up but not dereferenced.
ZaDbStub* layerId(int i) { return reinterpret_cast<ZaDbStub*>(std::uintptr_t(0x1000 + 0x10 * i)); }

// Reference counting does nothing because the drawables live in vectors inside run(). A smart
// pointer to one must not delete it.
class BenchDrawable : public ZaGiDrawable {
 public:
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

class BenchLayer : public BenchDrawable {
 public:
  explicit BenchLayer(int i) : m_index(i) {}

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiLayerTraits> layer = ZaGiLayerTraits::cast(traits);
    ZaCmEntityColor c;
    c.setColorIndex(std::int16_t(1 + m_index));
    layer->setColor(c);
    return m_index == 0 ? 0x120000u : 0x100000u;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }

 private:
  int m_index;
};

class BenchEntity : public BenchDrawable {
 public:
  BenchEntity(int layer, std::int16_t color, std::uint32_t flags) : m_layer(layer), m_color(color), m_flags(flags) {}
  // Not owned; the pointed-to entities must neither move nor be destroyed while this one can be
  // drawn.
  std::vector<const BenchEntity*> children;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    ZaCmEntityColor c;
    c.setColorIndex(m_color);
    t->setTrueColor(c);
    t->setLayer(layerId(m_layer));
    t->setThickness(m_layer * 0.5);
    return m_flags;
  }
  // The points sit on the stack, so this body allocates nothing itself. Children go back through
  // the geometry's draw, which nests them inside this drawable.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    wd->geometry().polyline(3, pts);
    wd->geometry().circle(pts[1], 2.0, ZaGeVector3d::kZAxis);
    for (const BenchEntity* child : children) wd->geometry().draw(child);
    return true;
  }

 private:
  int m_layer;
  std::int16_t m_color;
  std::uint32_t m_flags;
};

class BenchContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  std::map<ZaDbStub*, BenchLayer*> layers;
  ZaRxObject* database() const override { return nullptr; }
  // Turns a made-up layer key back into its BenchLayer; an unknown key gives a null pointer. The
  // map lookup does not allocate.
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    auto it = layers.find(id);
    return it == layers.end() ? ZaSmartPtr<ZaGiDrawable>() : ZaSmartPtr<ZaGiDrawable>(it->second);
  }
};

class BenchVectorizer : public ZaGiBaseVectorizer {
 public:
  void addRef() override {}
  void release() override {}
};

int run() {
  BenchContext ctx;
  std::vector<BenchLayer> layers;
  for (int i = 0; i < 8; ++i) layers.emplace_back(i);
  // Addresses are taken only after the vector is full, since a growing vector may move its
  // elements.
  for (int i = 0; i < 8; ++i) ctx.layers[layerId(i)] = &layers[std::size_t(i)];
  std::vector<BenchEntity> leaves, blocks;
  // Colours run from 1 to 256, because a remainder of 0 is replaced: entity 256 gets 256 and
  // entity 257 gets 1.
  for (int i = 0; i < 4000; ++i) leaves.emplace_back(i % 8, std::int16_t(i % 256 ? i % 256 : 256), 1);
  for (int i = 0; i < 400; ++i) blocks.emplace_back(i % 8, std::int16_t(1 + i % 7), 0x5);
  // Block i takes leaves 5i to 5i + 4, so block 399 ends at leaf 1999. The first 2000 leaves are
  // therefore drawn twice per pass, once alone and once nested.
  for (int i = 0; i < 400; ++i)
    for (int k = 0; k < 5; ++k) blocks[std::size_t(i)].children.push_back(&leaves[std::size_t(i * 5 + k)]);
  BenchVectorizer vect;
  vect.setContext(&ctx);
  vect.beginViewVectorization();
  auto pass = [&] {
    for (const BenchEntity& e : leaves) vect.draw(&e);
    for (const BenchEntity& b : blocks) vect.draw(&b);
  };
  const std::size_t beforeFirst = g_allocations;
  pass();  // fills the layer traits cache
  std::printf("allocations of the first pass (layer traits cache): %zu\n", g_allocations - beforeFirst);
  // A block counts as itself plus its five leaves: 4000 + 400 * 6 = 6400 per pass, or 128000 over
  // the 20 timed rounds.
  const std::size_t drawables = leaves.size() + blocks.size() * 6;
  const std::size_t before = g_allocations;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 20; ++round) pass();
  const auto stop = std::chrono::steady_clock::now();
  // Read before the view is ended, so that closing work is not charged to drawing.
  const std::size_t allocations = g_allocations - before;
  vect.endViewVectorization();
  const double ns = std::chrono::duration<double, std::nano>(stop - start).count() / double(drawables * 20);
  std::printf("drawables per pass: %zu\nallocations on the draw path: %zu (%.4f per drawable)\n%.1f ns per drawable\n",
              drawables, allocations, double(allocations) / double(drawables * 20), ns);
  // A single allocation in the 20 rounds is enough to fail.
  return allocations == 0 ? 0 : 1;
}
}  // namespace za_gi_bench_detail

int main() {
  ScopedRxRuntime runtime;
  zagiInitialize();
  // The context and the vectorizer are locals of run(), so they are gone before the module is
  // uninitialized.
  const int result = za_gi_bench_detail::run();
  zagiUninitialize();
  return result;
}
