/*
 * Supplies the current day and time from the machine's local clock, unless a replacement is
 * installed through an atomic pointer. That pointer is not owned, so an installed clock must
 * outlive its use.
 */
#include "platform/core/clock.h"

#include <atomic>
#include <ctime>

namespace platform::core {
namespace {
std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
SystemClock gSystemClock;
std::atomic<const Clock*> gClock{nullptr};
}  // namespace

DayNumber SystemClock::today() const {
  std::tm tm = localNow();
  return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

TimeValue SystemClock::now() const {
  std::tm tm = localNow();
  return timeValue(tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
}

void FixedClock::advance(long long hundredths) {
  constexpr long long kDay = 24LL * 3600 * 100;
  long long t = (time_ > 0 ? time_ - 1 : 0) + hundredths;
  // Rounds down for negatives: one hundredth back from midnight gives t = -1, shift -1, then
  // 8639999, the previous day's last hundredth.
  long long dayShift = t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
  t -= dayShift * kDay;
  day_ += static_cast<DayNumber>(dayShift);
  time_ = static_cast<TimeValue>(t + 1);
}

const Clock& clock() {
  const Clock* c = gClock.load();
  return c ? *c : gSystemClock;
}

void setClock(const Clock* c) { gClock.store(c); }

}  // namespace platform::core
