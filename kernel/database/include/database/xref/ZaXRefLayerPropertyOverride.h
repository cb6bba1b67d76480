// Which properties of a referenced drawing's layer the host changed: a
// mask kept on the host's dependent layer as extended data, so that a
// reload does not undo the host's changes. A layer without the record is
// compared with the referenced drawing's layer of the same name.
#pragma once

#include <atomic>

#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbBlockReference;
class ZaDbDatabase;
class ZaDbObject;

class ZaXRefLayerPropertyOverride {
 public:
  /// The value is the bit of the property in the stored mask.
  enum XRefLayerPropertyOverrideType {
    kOverrideOff = 0,
    kOverrideFrozen = 1,
    kOverrideLocked = 2,
    kOverridePlottable = 3,
    kOverrideColor = 4,
    kOverrideLinetype = 5,
    kOverrideLineWeight = 6,
    kOverrideTransparency = 7,
    kOverridePlotStyleName = 8,
    kOverrideVPDFLT = 9,
    kOverrideDescription = 10,
  };
  static constexpr int kTypeCount = 11;
  /// The application of the record (1001, then 1071 the mask).
  // The files' own spelling; it belongs in the file literals table.
  static constexpr const wchar_t* kAppName = ZaDbFileLiterals::kXrefLayerOverrideApp;

  /// The layer's record answers, else the comparison with the referenced
  /// layer (false without one). ZaError(eNotThatKindOfClass) when the id is
  /// no layer.
  static bool hasXRefLayerOverride(const ZaDbObjectId& layerId, XRefLayerPropertyOverrideType type);
  static bool hasAnyXRefLayerOverrides(const ZaDbObjectId& layerId);
  static bool hasAnyXRefLayerOverrides(ZaDbDatabase* db);
  /// Whether a layer of the drawing the insert's block references has an
  /// override.
  static bool hasXRefLayerOverride(const ZaDbBlockReference* insert);
  /// Sets the property's bit (the object open for write); nothing while
  /// recording is off or the object's drawing loads or converts.
  static void addXRefLayerOverride(const ZaDbObjectId& id, XRefLayerPropertyOverrideType type);
  static void addXRefLayerOverride(ZaDbObject* object, XRefLayerPropertyOverrideType type);
  /// Clears the bit of a layer that has the record.
  static void removeXRefLayerOverride(const ZaDbObjectId& id, XRefLayerPropertyOverrideType type);
  static void removeXRefLayerOverride(ZaDbDatabase* db, XRefLayerPropertyOverrideType type);
  /// Gives the layer the record with mask 0: nothing overridden, and no
  /// comparison any more.
  static void removeXRefLayerOverrides(const ZaDbObjectId& id);
  static void removeXRefLayerOverrides(ZaDbDatabase* db);

  static bool isXRefLayerPropertyOverrideRecordingEnabled();
  static void enableXRefLayerPropertyOverrideRecording();
  static void disableXRefLayerPropertyOverrideRecording();

  /// The record's mask, or -1 without a well-formed record.
  static std::int32_t getXdataOverride(const ZaDbObject* object);

 private:
  static std::atomic<bool> m_sOverridesEnabled;
};

/// Records an override of the layer setter's property when the layer
/// depends on a reference.
void zadbRecordXRefLayerOverride(ZaDbObject* layer, ZaXRefLayerPropertyOverride::XRefLayerPropertyOverrideType type);
