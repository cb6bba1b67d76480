// The wiring of the conveyor: node inputs and outputs, the node template
// every conveyor node instantiates, the pass-through connector and the
// entry point where drawing code starts.
//
// Wiring is resolved when the graph is built: each output holds a direct
// pointer to the geometry that receives its calls, so drawing costs one
// virtual call per working node and nothing per connector or idle node.
// Wiring runs from downstream to upstream: the downstream node's `input()`
// gets `addSourceNode` with the upstream node's `output()`.
#pragma once

#include <cstdint>

#include "runtime/gi/GiConveyorGeometry.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"

class ZaGiConveyorInput;
class ZaGiConveyorContext;

/// Pointers to the outputs an input lists; the input does not own them.
using ZaGiConveyorOutputPtrArray = ZaArray<class ZaGiConveyorOutput*, ZaMemoryAllocator<class ZaGiConveyorOutput*>>;

/// The sending end of a node, connector or entry point. Its destination is
/// never absent: `ZaGiEmptyGeometry::kVoid` while unconnected.
///
/// An output remembers the inputs that list it, so that destroying either
/// end unlinks the other: a destroyed output leaves every input's list, and a
/// destroyed node or connector points each of its sources at `kVoid`.
class ZaGiConveyorOutput {
 public:
  ZaGiConveyorOutput() = default;
  ZaGiConveyorOutput(const ZaGiConveyorOutput&) = delete;
  ZaGiConveyorOutput& operator=(const ZaGiConveyorOutput&) = delete;
  /// Leaves every input that still lists this output.
  virtual ~ZaGiConveyorOutput();

  virtual void setDestGeometry(ZaGiConveyorGeometry& destGeometry) = 0;
  virtual ZaGiConveyorGeometry& destGeometry() const = 0;

  /// The input whose sources feed this output (the input of the same node
  /// or connector); null for an entry point. Used to find wiring cycles.
  virtual ZaGiConveyorInput* feedingInput() const { return nullptr; }

 private:
  friend class ZaGiConveyorInput;
  ZaArray<ZaGiConveyorInput*, ZaMemoryAllocator<ZaGiConveyorInput*>> m_listedBy;
};

/// The receiving end of a node or connector.
class ZaGiConveyorInput {
 public:
  ZaGiConveyorInput() = default;
  ZaGiConveyorInput(const ZaGiConveyorInput&) = delete;
  ZaGiConveyorInput& operator=(const ZaGiConveyorInput&) = delete;
  virtual ~ZaGiConveyorInput() = default;

  /// Attaches an upstream output. Throws ZaError(eSelfReference), changing
  /// nothing, when the output is fed, directly or through other nodes, by
  /// this input: the link would close a cycle.
  virtual void addSourceNode(ZaGiConveyorOutput& sourceNode) = 0;
  /// Detaches the first entry equal to the output; an output that is not
  /// listed is left alone.
  virtual void removeSourceNode(ZaGiConveyorOutput& sourceNode) = 0;

 protected:
  /// The outputs this input feeds (the output of the same node or
  /// connector); null when there are none.
  virtual const ZaGiConveyorOutput* fedOutput() const = 0;
  /// The listed sources.
  virtual const ZaGiConveyorOutputPtrArray& sourceList() const = 0;
  /// Drops every entry of a source that is being destroyed, without
  /// calling it.
  virtual void forgetSource(ZaGiConveyorOutput& sourceNode) = 0;

  /// Throws ZaError(eSelfReference) when listing `source` would close a
  /// cycle, else records that this input lists it.
  void noteSourceAdded(ZaGiConveyorOutput& source);
  /// Records that this input lists `source` once less.
  void noteSourceRemoved(ZaGiConveyorOutput& source);
  /// For destructors: unlists this input from every source and points the
  /// sources at `kVoid`.
  void releaseSources(ZaGiConveyorOutputPtrArray& sources);
  /// Removes the entries equal to `source`.
  static void eraseAll(ZaGiConveyorOutputPtrArray& sources, const ZaGiConveyorOutput* source);

 private:
  friend class ZaGiConveyorOutput;
  bool feeds(const ZaGiConveyorOutput& source) const;
};

/// A node of the conveyor: a run-time object with an input and an output.
class ZaGiConveyorNode : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiConveyorNode);

  virtual ZaGiConveyorInput& input() = 0;
  virtual ZaGiConveyorOutput& output() = 0;
};

/// Applied to an output, points it at one geometry.
struct ZaGiConveyorUpdateGeometry {
  ZaGiConveyorGeometry* geometry;
  void operator()(ZaGiConveyorOutput* output) const { output->setDestGeometry(*geometry); }
};

/// The draw-context slot of the node template: it implements the node
/// interface's `setDrawContext` when the interface declares one, and adds
/// it otherwise.
template <class Interface, bool = requires(Interface& i, ZaGiConveyorContext* c) { i.setDrawContext(c); }>
class ZaGiConveyorNodeDrawContext : public Interface {
 public:
  /// Stores the pointer; no link changes.
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) { m_pDrawContext = pDrawContext; }

 protected:
  ZaGiConveyorContext* m_pDrawContext = nullptr;
};

template <class Interface>
class ZaGiConveyorNodeDrawContext<Interface, true> : public Interface {
 public:
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override { m_pDrawContext = pDrawContext; }

 protected:
  ZaGiConveyorContext* m_pDrawContext = nullptr;
};

/// The implementation template of every node. `Impl` is the concrete node
/// and supplies `optionalGeometry()`: the geometry through which the node
/// processes what its sources send, or null while the node would pass
/// everything unchanged, so that its sources send straight to its
/// destination.
template <class Impl, class Interface>
class ZaGiConveyorNodeImpl : public ZaGiConveyorNodeDrawContext<Interface>,
                             public ZaGiConveyorInput,
                             public ZaGiConveyorOutput {
 public:
  ZaGiConveyorNodeImpl() { m_sources.setGrowLength(1); }
  /// Points every source at `kVoid`; the output leaves the inputs that list it.
  ~ZaGiConveyorNodeImpl() override { releaseSources(m_sources); }

  ZaGiConveyorInput& input() override { return *this; }
  ZaGiConveyorOutput& output() override { return *this; }

  void addSourceNode(ZaGiConveyorOutput& sourceNode) override {
    noteSourceAdded(sourceNode);
    m_sources.append(&sourceNode);
    ZaGiConveyorGeometry* g = conveyorGeometry();
    sourceNode.setDestGeometry(g ? *g : *m_pDestGeom);
  }
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override {
    ZaGiConveyorOutputPtrArray::size_type i = 0;
    if (!m_sources.find(&sourceNode, i)) return;
    m_sources.removeAt(i);
    noteSourceRemoved(sourceNode);
    sourceNode.setDestGeometry(ZaGiEmptyGeometry::kVoid);
  }
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override {
    m_pDestGeom = &destGeometry;
    updateLink();
  }
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pDestGeom; }
  /// Stores the destination only; sources keep theirs until `updateLink`.
  virtual void setDestGeometryNoUpdate(ZaGiConveyorGeometry& destGeometry) { m_pDestGeom = &destGeometry; }
  ZaGiConveyorInput* feedingInput() const override { return const_cast<ZaGiConveyorNodeImpl*>(this); }

  ZaGiConveyorGeometry* conveyorGeometry() { return static_cast<Impl*>(this)->optionalGeometry(); }
  /// Points every source at the node's geometry, or at the destination
  /// while the node is transparent.
  void updateLink() {
    ZaGiConveyorGeometry* g = conveyorGeometry();
    updateLink(g ? *g : *m_pDestGeom);
  }
  void updateLink(ZaGiConveyorGeometry& geometry) {
    const ZaGiConveyorUpdateGeometry update{&geometry};
    for (ZaGiConveyorOutput* source : m_sources) update(source);
  }

 protected:
  const ZaGiConveyorOutput* fedOutput() const override { return this; }
  const ZaGiConveyorOutputPtrArray& sourceList() const override { return m_sources; }
  void forgetSource(ZaGiConveyorOutput& sourceNode) override { eraseAll(m_sources, &sourceNode); }

  ZaGiConveyorOutputPtrArray m_sources;
  ZaGiConveyorGeometry* m_pDestGeom = &ZaGiEmptyGeometry::kVoid;
};

/// A junction without geometry: it hands its destination to each source.
/// Connectors chain, so every chain collapses to one pointer per output.
class ZaGiConveyorConnector : public ZaGiConveyorInput, public ZaGiConveyorOutput {
 public:
  ZaGiConveyorConnector() = default;
  /// Points every source at `kVoid`; the output leaves the inputs that list it.
  ~ZaGiConveyorConnector() override;

  /// Stores the destination and hands it to every source in list order.
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pDestGeom; }
  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  /// The removed source keeps the destination it has.
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override;

  ZaGiConveyorInput* feedingInput() const override { return const_cast<ZaGiConveyorConnector*>(this); }

 protected:
  const ZaGiConveyorOutput* fedOutput() const override { return this; }
  const ZaGiConveyorOutputPtrArray& sourceList() const override { return m_sources; }
  void forgetSource(ZaGiConveyorOutput& sourceNode) override { eraseAll(m_sources, &sourceNode); }

 private:
  ZaGiConveyorOutputPtrArray m_sources;
  ZaGiConveyorGeometry* m_pDestGeom = &ZaGiEmptyGeometry::kVoid;
};

/// Where a drawing routine starts: it calls `destGeometry()` and then the
/// primitive operation on it.
class ZaGiConveyorEntryPoint : public ZaGiConveyorOutput {
 public:
  ZaGiConveyorEntryPoint() = default;
  explicit ZaGiConveyorEntryPoint(ZaGiConveyorGeometry& destGeometry) : m_pDestGeom(&destGeometry) {}

  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override { m_pDestGeom = &destGeometry; }
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pDestGeom; }

 private:
  ZaGiConveyorGeometry* m_pDestGeom = &ZaGiEmptyGeometry::kVoid;
};
