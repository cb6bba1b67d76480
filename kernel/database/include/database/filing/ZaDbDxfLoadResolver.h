// Tasks the DXF reader queues while it reads and runs once the whole file
// is in: the base, the queue a loader offers, and the entity's own tasks
// (a named colour's colour object, a layer the file names but does not
// define).
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"

class ZaCmEntityColor;
class ZaDbDatabase;
class ZaDbDxfFiler;
class ZaDbDxfLoader;
class ZaDbEntityImpl;

/// A task queued while a DXF file is read and run after its sections,
/// most recently queued first (a dimension linked to its block by name, a
/// header value naming a record read later).
class DxfLoadResolver : public ZaRxObject {
 public:
  ZaDbDxfFiler* filer() const { return m_filer; }
  virtual void resolve() = 0;

  /// Queues `resolver` with the loader that controls `filer`; a filer
  /// without a loader keeps the resolver's filer and runs it at once.
  static void addResolver(DxfLoadResolver* resolver, ZaDbDxfFiler* filer);

 private:
  friend class ZaDbDxfLoader;
  ZaSmartPtr<DxfLoadResolver> m_next;
  ZaDbDxfFiler* m_filer = nullptr;
};

/// What a filer controller offers when it can run resolvers after a load.
class ZaDbDxfResolverQueue {
 public:
  virtual ~ZaDbDxfResolverQueue() = default;
  virtual void addResolver(DxfLoadResolver* resolver) = 0;
};

/// Attaches the colour object of a named colour (key: book "$" colour)
/// to the entity once the colour dictionary can be read.
class ColorNameDxfLoadResolver : public DxfLoadResolver {
 public:
  static ZaSmartPtr<ColorNameDxfLoadResolver> createObject(const ZaDbObjectId& entity, const ZaString& key);
  void resolve() override;
  /// Stores the colour object of `key` as the entity's colour object when
  /// its colour is the entity's, else clears it; a key without "$" does
  /// nothing.
  static void resolve(ZaDbEntityImpl* entity, const ZaString& key);
  /// The entry of `key` in the colour dictionary; a true colour `color`
  /// missing there is added. Null when none is found or made.
  static ZaDbObjectId colorId(ZaDbDatabase* db, const ZaString& key, const ZaCmEntityColor* color);

 private:
  ZaDbObjectId m_entity;
  ZaString m_key;
};

/// Puts the entity on the layer of a name that the file does not define,
/// creating the layer when loading ends.
class MissingLayerReferenceResolver : public DxfLoadResolver {
 public:
  static ZaSmartPtr<MissingLayerReferenceResolver> createObject(const ZaDbObjectId& entity, const ZaString& name);
  void resolve() override;

 private:
  ZaDbObjectId m_entity;
  ZaString m_name;
};
