/*
 * Runs the caller's long work inside the opening event of a window, then closes the window and
 * answers whether it was cancelled. The work calls step, and step itself redraws and takes the
 * user's input, so the window reacts only when the work reports. Cancelling is cooperative: the
 * work must look at step's answer and return.
 */
#include "dialogs/progress.h"

#include <chrono>

namespace dialogs {

using namespace platform::ui;

namespace {

enum : int { kBar = 1, kLine, kPercent, kCancel };

WindowDesc progressWindow(const std::string& caption) {
  WindowDesc d;
  d.caption = caption;
  d.rect = {0, 0, 180, 58};
  d.controls = {
      progress(kBar, {8, 8, 164, 10}),
      text(kLine, {8, 22, 120, 9}, {}),
      text(kPercent, {136, 22, 36, 9}, "0%"),
      button(kCancel, {64, 38, 52, 14}, "Annuler").withAction(StdAction::Cancel),
  };
  return d;
}

class ProgressWindow : public hotel::Procedure {
 public:
  ProgressWindow(Context& ctx, const std::string& name, const std::string& caption,
                 const std::function<void(const ProgressStep&)>& work)
      : Procedure(ctx, name, progressWindow(caption)), work_(work) {}

  Level onWindowEvent(const Event& e) override {
    const Level l = Procedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow && !started_) {
      // Raised before the work starts, because step feeds events back into this window while the
      // work is running, and another opening event must not start it twice.
      started_ = true;
      work_([this](long done, long total) { return step(done, total); });
      close();
    }
    return l;
  }

  bool cancelled = false;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kEvery = std::chrono::milliseconds(100);

  bool step(long done, long total) {
    const auto now = Clock::now();
    // Calls within 100 ms of the last redraw only return the flag. The final step, done equal to
    // total, passes regardless, so the bar ends at 100%.
    if (done < total && now - shown_ < kEvery) return !cancelled;
    shown_ = now;
    // 50 of 200 gives 25; a total of 0 shows 0 and avoids the division.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    at(kBar).value = percent;
    at(kLine).text = std::to_string(done) + " / " + std::to_string(total);
    at(kPercent).text = std::to_string(percent) + "%";
    ++window().revision;
    ctx.backend().poll(window());
    // The whole queue is drained even after a Quit, and the flag is not lowered again.
    while (window().pending())
      if (takeEvent(window().next()) == Level::Quit) cancelled = true;
    return !cancelled;
  }

  const std::function<void(const ProgressStep&)>& work_;
  bool started_ = false;
  Clock::time_point shown_{};
};

}  // namespace

bool withProgress(Context& ctx, const std::string& name, const std::string& caption,
                  const std::function<void(const ProgressStep&)>& work) {
  ProgressWindow w(ctx, name, caption, work);
  w.run();
  return !w.cancelled;
}

}  // namespace dialogs
