// The processor-time performance timer.
#include "runtime/base/ZaPerfTimer.h"

#include <ctime>

namespace {

std::int64_t now() { return static_cast<std::int64_t>(std::clock()); }

}  // namespace

ZaPerfTimerBase* ZaPerfTimerBase::createTiming() { return new ZaPerfTimer(); }

void ZaPerfTimerBase::destroyTiming(ZaPerfTimerBase* timer) { delete timer; }

ZaPerfTimer::ZaPerfTimer() : m_state{}, m_pState(&m_state) { ZaPerfTimer::initialize(); }

ZaPerfTimer::~ZaPerfTimer() { ZaPerfTimer::destroy(); }

void ZaPerfTimer::initialize() { *m_pState = State{0, 0, 1000000, false}; }

void ZaPerfTimer::destroy() {
  initialize();
  m_pState->ticksPerSecond = 0;
}

void ZaPerfTimer::clear() {
  if (!m_pState->running) {
    m_pState->startTick = 0;
    m_pState->stopTick = 0;
  }
}

void ZaPerfTimer::start() {
  if (!m_pState->running) {
    m_pState->startTick = now();
    m_pState->running = true;
  }
}

void ZaPerfTimer::stop() {
  if (m_pState->running) {
    m_pState->stopTick = now();
    m_pState->running = false;
  }
}

double ZaPerfTimer::seconds(std::int64_t ticks, std::int64_t ticksPerSecond) {
  return double(ticks) / double(ticksPerSecond);
}

// A destroyed timer has no tick rate; its readings are 0 rather than a
// division by zero.
std::int64_t ZaPerfTimer::milliseconds(std::int64_t ticks, std::int64_t ticksPerSecond) {
  const std::int64_t ticksPerMSec = ticksPerSecond / 1000;
  return ticksPerMSec != 0 ? ticks / ticksPerMSec : 0;
}

double ZaPerfTimer::countedSec() {
  return m_pState->running ? 0.0 : seconds(m_pState->stopTick - m_pState->startTick, m_pState->ticksPerSecond);
}

std::int64_t ZaPerfTimer::countedMSec() {
  return m_pState->running ? 0 : milliseconds(m_pState->stopTick - m_pState->startTick, m_pState->ticksPerSecond);
}

double ZaPerfTimer::permanentSec() {
  return m_pState->running ? seconds(now() - m_pState->startTick, m_pState->ticksPerSecond) : 0.0;
}

std::int64_t ZaPerfTimer::permanentMSec() {
  return m_pState->running ? milliseconds(now() - m_pState->startTick, m_pState->ticksPerSecond) : 0;
}

bool ZaPerfTimer::isStarted() { return m_pState->running; }
