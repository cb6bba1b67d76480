// The connectors that decide where clipped, section and cut-away geometry
// leaving a clipper goes.
#pragma once

#include <cstdint>

#include "gi/clip/GiClippedGeometryOutput.h"
#include "gi/conveyor/GiConveyorNode.h"

/// Call by call: nowhere, straight on to the destination, or through an
/// attached clipped-geometry output that passes it on to the destination.
/// The connector never takes itself out of the conveyor. Create it through
/// `createObject` (class "ZaGiClippedGeometryConnector").
class ZaGiClippedGeometryConnector : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiClippedGeometryConnector);

  /// Attaches an output (null detaches) and binds it to this connector.
  virtual void setClippedGeometryOutput(ZaGiClippedGeometryOutput* pOutput) = 0;
  virtual ZaGiClippedGeometryOutput* getClippedGeometryOutput() const = 0;
  virtual bool hasClippedGeometryOutput() const = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  /// Where an attached output's destination and context come from instead
  /// of this connector; null for the connector itself.
  virtual void setExternalClippedGeometryOutputInterface(
      ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* pInterface) = 0;
  virtual ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* clippedGeometryOutputInterface() = 0;
  /// True: geometry goes straight to the destination, past the output.
  virtual void setClippedGeometryOutputSkip(bool bSkip) = 0;
  virtual bool isClippedGeometryOutputSkipping() const = 0;
  /// True: everything is discarded.
  virtual void disableGeometryOutput(bool bDisable) = 0;
  virtual bool isGeometryOutputDisabled() const = 0;
  virtual bool isClosedSectionsOutputEnabled() const = 0;
  virtual bool isOpenedSectionsOutputEnabled() const = 0;
};

/// The connector implementation; its sources always feed its passing
/// geometry, which asks the current state for the sink of every call.
class ZaGiClippedGeometryConnectorImpl
    : public ZaGiConveyorNodeImpl<ZaGiClippedGeometryConnectorImpl, ZaGiClippedGeometryConnector>,
      public ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface {
 public:
  enum ConnectorState : std::uint32_t { kStateNothing = 0, kStateOutput = 1, kStateAuxGeom = 2 };
  enum : std::uint32_t { kSkipOutput = 0x1, kOutputDisabled = 0x2, kOutputIsSection = 0x4 };

  ZaGiClippedGeometryConnectorImpl() : m_passToDestination(*this) {}
  ~ZaGiClippedGeometryConnectorImpl() override;

  ZaGiConveyorGeometry* optionalGeometry() { return &m_passToDestination; }

  void setClippedGeometryOutput(ZaGiClippedGeometryOutput* pOutput) override;
  ZaGiClippedGeometryOutput* getClippedGeometryOutput() const override { return m_pOutput; }
  bool hasClippedGeometryOutput() const override { return m_pOutput != nullptr; }
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setExternalClippedGeometryOutputInterface(
      ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* pInterface) override;
  ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* clippedGeometryOutputInterface() override {
    return this;
  }
  void setClippedGeometryOutputSkip(bool bSkip) override;
  bool isClippedGeometryOutputSkipping() const override { return (m_flags & kSkipOutput) != 0; }
  void disableGeometryOutput(bool bDisable) override;
  bool isGeometryOutputDisabled() const override { return (m_flags & kOutputDisabled) != 0; }
  bool isClosedSectionsOutputEnabled() const override;
  bool isOpenedSectionsOutputEnabled() const override;

  ZaGiConveyorGeometry& destinationGeometry() override;
  ZaGiConveyorContext* conveyorContext() override;

  ConnectorState state() const { return m_state; }
  void resetState(ConnectorState state) { m_state = state; }
  /// Chooses the state from the flags, the output and the draw context.
  void sync();
  /// The sink of the current state.
  ZaGiConveyorGeometry& actualGeometry();
  ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* externalInterface() const { return m_pExternalInterface; }

 private:
  /// Forwards every call to the connector's current sink.
  class PassToDestination : public ZaGiConveyorPassingImpl<PassToDestination> {
   public:
    explicit PassToDestination(ZaGiClippedGeometryConnectorImpl& owner) : m_owner(owner) {}
    ZaGiConveyorGeometry& passGeometry() { return m_owner.actualGeometry(); }

   private:
    ZaGiClippedGeometryConnectorImpl& m_owner;
  };

  PassToDestination m_passToDestination;
  ZaGiClippedGeometryOutput* m_pOutput = nullptr;
  ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* m_pExternalInterface = nullptr;
  std::uint32_t m_flags = 0;
  ConnectorState m_state = kStateOutput;
};
