#pragma once
// The system's idea of "now": the real local clock, or a fixed one that tests and the scripted
// driver set and move.

#include "platform/core/calendar.h"

namespace platform::core {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DayNumber today() const = 0;
  virtual TimeValue now() const = 0;
};

// The local wall clock of the machine.
class SystemClock : public Clock {
 public:
  DayNumber today() const override;
  TimeValue now() const override;
};

// A clock that stands still until moved.
class FixedClock : public Clock {
 public:
  FixedClock(DayNumber day, TimeValue time) : day_(day), time_(time) {}
  DayNumber today() const override { return day_; }
  TimeValue now() const override { return time_; }
  void set(DayNumber day, TimeValue time) {
    day_ = day;
    time_ = time;
  }
  // Moves on by hundredths of a second, rolling over midnight into the next day.
  void advance(long long hundredths);

 private:
  DayNumber day_;
  TimeValue time_;
};

// The clock every procedure reads; the system clock unless one was installed.
const Clock& clock();
// Installs a clock for the whole process (nullptr restores the system clock).
void setClock(const Clock* c);

inline DayNumber today() { return clock().today(); }
inline TimeValue clockNow() { return clock().now(); }

}  // namespace platform::core
