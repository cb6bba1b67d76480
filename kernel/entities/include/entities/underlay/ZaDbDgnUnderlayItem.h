// The model of a DGN design file as an underlay item: an item with the
// two settings of DGN models, whether it is measured in the file's master
// units and whether the rasters the model references are shown. A DGN host
// module implements it; the DGN definition hands the settings through.
#pragma once

#include "database/root/ZaDbHyperlink.h"

/// One model of a loaded DGN file.
class ZaDbDgnUnderlayItem : public ZaDbUnderlayItem {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDgnUnderlayItem);
  virtual bool useMasterUnits() const = 0;
  virtual void setUseMasterUnits(bool on) = 0;
  virtual bool showRasterRef() const = 0;
  virtual void setShowRasterRef(bool on) = 0;
};
