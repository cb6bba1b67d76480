// Seconds and peak memory of a conversion's stages (load, vectorization,
// PDF writing), kept for the benchmark: nothing is measured unless a
// benchmark switches the clock on.
#pragma once

namespace KV_PDF_2D_EXPORT {

enum PdfExportStage { kStageLoad = 0, kStageVectorize = 1, kStageWrite = 2, kStageCount = 3 };

struct PdfExportStageClock {
  bool enabled = false;
  /// Summed over the runs of a stage since the benchmark last cleared them.
  double seconds[kStageCount] = {};
  /// The largest resident size seen while the stage ran, in KiB.
  long peakKiB[kStageCount] = {};
};

/// The process's one clock.
PdfExportStageClock& pdfExportStageClock();

/// Times one run of a stage while it lives, when the clock is on: the
/// process's resident high-water mark starts again from the present size
/// (Linux "clear_refs"), so the peak is that of this stage alone.
class PdfExportStageTimer {
 public:
  explicit PdfExportStageTimer(PdfExportStage stage);
  ~PdfExportStageTimer();
  PdfExportStageTimer(const PdfExportStageTimer&) = delete;
  PdfExportStageTimer& operator=(const PdfExportStageTimer&) = delete;

 private:
  PdfExportStage m_stage;
  bool m_on;
  double m_start = 0.0;
};

}  // namespace KV_PDF_2D_EXPORT
