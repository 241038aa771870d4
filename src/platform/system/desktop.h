#pragma once
// What the program asks of the desktop: the screen size and the setting that drags whole
// window contents. The real desktop answers from the window backend; tests use a fake.

namespace platform::system {

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // The "show window contents while dragging" setting of the desktop.
  virtual bool dragFullWindows() const = 0;
  // Changes it for the user's session and tells the other programs.
  virtual void setDragFullWindows(bool on) = 0;
};

// A desktop of a fixed size, for the headless runs and the tests; it records the setting's
// changes instead of making them.
class FixedDesktop : public Desktop {
 public:
  FixedDesktop(int width, int height, bool drag = false) : w_(width), h_(height), drag_(drag) {}
  int screenWidth() const override { return w_; }
  int screenHeight() const override { return h_; }
  bool dragFullWindows() const override { return drag_; }
  void setDragFullWindows(bool on) override {
    drag_ = on;
    ++writes_;
  }
  int writes() const { return writes_; }

 private:
  int w_, h_;
  bool drag_;
  int writes_ = 0;
};

}  // namespace platform::system
