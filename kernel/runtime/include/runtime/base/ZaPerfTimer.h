// A performance timer over processor time: elapsed seconds or milliseconds
// between a start and a stop, or since the start while it runs.
#pragma once

#include <cstdint>

// The timer interface; `createTiming` makes the kernel's implementation.
// Readings never report errors.
class ZaPerfTimerBase {
 public:
  virtual ~ZaPerfTimerBase() = default;
  // A new ZaPerfTimer, owned by the caller.
  static ZaPerfTimerBase* createTiming();
  // Destroys a timer made by createTiming; null is ignored.
  static void destroyTiming(ZaPerfTimerBase* timer);

  // Idle, both ticks 0, 1000000 ticks per second.
  virtual void initialize() = 0;
  // As initialize, then 0 ticks per second: millisecond readings give 0 and
  // second readings are not finite until the next initialize.
  virtual void destroy() = 0;
  // Resets the last interval while idle; does nothing while running.
  virtual void clear() = 0;
  // Starts a run; a second start while running is ignored.
  virtual void start() = 0;
  // Ends the run; ignored while idle.
  virtual void stop() = 0;
  // The last completed start-stop interval; 0 while running.
  virtual double countedSec() = 0;
  virtual std::int64_t countedMSec() = 0;
  // The time since the running interval began; 0 while idle.
  virtual double permanentSec() = 0;
  virtual std::int64_t permanentMSec() = 0;
  virtual bool isStarted() = 0;
};

// Measures with the C library's `clock`: processor time of all threads of
// the process, not wall-clock time, in microsecond ticks. One user at a
// time; no lock.
class ZaPerfTimer : public ZaPerfTimerBase {
 public:
  ZaPerfTimer();
  ~ZaPerfTimer() override;
  // The state pointer refers to the object's own record.
  ZaPerfTimer(const ZaPerfTimer&) = delete;
  ZaPerfTimer& operator=(const ZaPerfTimer&) = delete;

  void initialize() override;
  void destroy() override;
  void clear() override;
  void start() override;
  void stop() override;
  double countedSec() override;
  std::int64_t countedMSec() override;
  double permanentSec() override;
  std::int64_t permanentMSec() override;
  bool isStarted() override;

 private:
  struct State {
    std::int64_t startTick;
    std::int64_t stopTick;
    std::int64_t ticksPerSecond;
    bool running;
  };

  static double seconds(std::int64_t ticks, std::int64_t ticksPerSecond);
  static std::int64_t milliseconds(std::int64_t ticks, std::int64_t ticksPerSecond);

  State m_state;
  State* m_pState;
};
