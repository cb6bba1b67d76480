// Purge and hard-reference counting: the whole drawing is filed once, from
// its header down the ownership tree, through filers that see only the ids
// an object files. What is hard-referenced is marked on its stub (purge) or
// counted (reference counts); nothing is erased here.
#pragma once

#include <cstdint>
#include <map>

#include <unordered_map>

#include "database/database/ZaDbGraph.h"
#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaIdFiler.h"

/// The controller of one walk; it never loads objects from a file.
class ZaDbPurgeController : public ZaDbFilerController {
 public:
  /// Makes the drawing finish reading its file, files the header through
  /// `filer`, then every object reachable through ownership once, breadth
  /// first. An object that does not open or file is passed over.
  void purge(ZaDbDatabase* db, ZaDbDwgFiler* filer);
  /// Clears the walk's marks on every stub and lets the database go.
  void endPurge();
  ZaSmartPtr<ZaDbObject> loadObject(std::uint64_t) override { return ZaSmartPtr<ZaDbObject>(); }
  /// The candidate node of the object being filed; null when it is none.
  ZaDbObjectIdGraphNode* currentNode() const { return m_currentNode; }

 private:
  ZaDbObjectIdGraphNode* m_currentNode = nullptr;
};

/// Marks every hard-referenced object of the controller's database: hard
/// pointers and hard ownerships; soft pointers are not looked at. Objects
/// of other databases met as owned are visited, and references redirected
/// into the controller's database count there.
class ZaDbPurgeFiler : public ZaIdFiler {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kPurgeFiler; }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { addReference(id, ZaDb::kSoftOwnershipRef); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { addReference(id, ZaDb::kHardOwnershipRef); }
  void wrHardPointerId(const ZaDbObjectId& id) override { addReference(id, ZaDb::kHardPointerRef); }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) override;
  /// Candidates that may reference each other: references between them
  /// become edges of the graph instead of marks.
  void setGraph(ZaDbObjectIdGraph* graph);
  bool hasGraph() const { return m_graph != nullptr; }
  ZaDbObjectIdGraphNode* findNode(const ZaDbObjectId& id) const;
  /// A reference from the candidate being filed to the candidate `node`
  /// (`id` its own or an owned object's): a hard one is an edge, an owned
  /// object is still visited; a reference to itself is no edge.
  void processInternalReference(ZaDb::ReferenceType type, ZaDbObjectIdGraphNode* node, const ZaDbObjectId& id);

 protected:
  /// The database of the walk; null without a controller.
  ZaDbDatabase* walked() const;
  /// A reference to an object of another database: owned objects are
  /// visited; the redirection target of `id` when it is the walk's
  /// database's (null otherwise).
  ZaDbObjectId foreignReference(const ZaDbObjectId& id, ZaDb::ReferenceType type);
  /// True when the reference was one between candidates (through the
  /// object itself or its owner; `anyOwner` takes the owner's node even
  /// when it is the current one).
  bool internalReference(const ZaDbObjectId& id, ZaDb::ReferenceType type, bool anyOwner);

 private:
  struct IdHash {
    std::size_t operator()(const ZaDbObjectId& id) const { return std::hash<const void*>()(static_cast<ZaDbStub*>(id)); }
  };
  ZaDbObjectIdGraph* m_graph = nullptr;
  std::unordered_map<ZaDbObjectId, ZaDbObjectIdGraphNode*, IdHash> m_nodes;
};

/// Counts the hard references to a list of objects during the walk.
class ZaDbCountFiler : public ZaDbPurgeFiler {
 public:
  /// Counter i for id i (erased ids left out); a repeated id counts in its
  /// last place.
  void init(const ZaArray<ZaDbObjectId>& ids, std::uint32_t* counts);
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) override;
  void countReference(const ZaDbObjectId& id);

 private:
  std::map<ZaDbObjectId, std::uint32_t*> m_counters;
};
