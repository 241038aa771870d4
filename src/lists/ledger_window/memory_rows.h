#pragma once
// Rows a build computed, as the row source of a list or a report: each row put into a record
// buffer as the walk reaches it, in the order given (positions 1..n).

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/browse.h"

namespace lists {

template <class Rec>
class MemoryRows : public platform::ui::RowSource {
 public:
  using Read = std::function<std::vector<Rec>()>;
  MemoryRows(Rec& buffer, Read read) : buf_(buffer), read_(std::move(read)) {}

  long long size() override { return static_cast<long long>(rows_.size()); }
  bool first(int) override {
    rows_ = read_();
    next_ = 0;
    return true;
  }
  bool seek(int order, const platform::ui::Var&, const platform::ui::Value&) override { return first(order); }
  bool keyLeadsWith(int, const platform::ui::Var&) const override { return false; }
  bool next() override {
    if (next_ >= rows_.size()) return false;
    buf_ = rows_[next_++];
    return true;
  }
  long long position() const override { return static_cast<long long>(next_); }
  bool fetch(long long pos) override {
    if (pos < 1 || pos > static_cast<long long>(rows_.size())) return false;
    buf_ = rows_[static_cast<size_t>(pos - 1)];
    return true;
  }

 private:
  Rec& buf_;
  Read read_;
  std::vector<Rec> rows_;
  size_t next_ = 0;
};

}  // namespace lists
