#pragma once
// Records kept in memory, read in the order they were added, that a list edited in place can
// rewrite: the row source of the window tests that need no table file.

#include <vector>

#include "platform/ui/browse.h"

namespace uitest {

template <class Rec>
class MemoryRows : public platform::ui::RowSource {
 public:
  explicit MemoryRows(Rec& buffer) : buf_(buffer) {}
  std::vector<Rec> rows;  // position = index + 1

  bool first(int) override {
    at_ = 0;
    return true;
  }
  bool seek(int order, const platform::ui::Var&, const platform::ui::Value&) override { return first(order); }
  bool keyLeadsWith(int, const platform::ui::Var&) const override { return false; }
  bool next() override {
    if (at_ >= rows.size()) return false;
    buf_ = rows[at_++];
    cur_ = at_;
    return true;
  }
  long long position() const override { return static_cast<long long>(cur_); }
  bool fetch(long long pos) override {
    if (pos < 1 || pos > static_cast<long long>(rows.size())) return false;
    cur_ = static_cast<size_t>(pos);
    buf_ = rows[cur_ - 1];
    return true;
  }
  void clear() override { buf_ = Rec{}; }
  bool add() override {
    rows.push_back(buf_);
    cur_ = rows.size();
    return true;
  }
  bool put() override {
    if (cur_ < 1 || cur_ > rows.size()) return false;
    rows[cur_ - 1] = buf_;
    return true;
  }

 private:
  Rec& buf_;
  size_t at_ = 0, cur_ = 0;
};

}  // namespace uitest
