#pragma once
// Rows a rule computed, as the row source of a list or a report: the rows are read by `read`
// at each reading from the first row (or given once), and each row is handed to `put` as the
// walk reaches it or a position is fetched (positions 1..n, in the order given). The rows stand
// apart from every table, so that walking them moves no record buffer but the one `put` fills.

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/browse.h"

namespace platform::ui {

template <class Row>
class ComputedRows : public RowSource {
 public:
  using Read = std::function<std::vector<Row>()>;
  using Put = std::function<void(const Row&)>;
  // Read again at each first(); `once`: read at the first first() only (a report's lines).
  ComputedRows(Read read, Put put, bool once = false) : read_(std::move(read)), put_(std::move(put)), once_(once) {}
  // Rows given as they stand (the caller keeps them).
  ComputedRows(const std::vector<Row>& rows, Put put) : given_(&rows), put_(std::move(put)) {}

  long long size() override { return static_cast<long long>(rows().size()); }
  bool first(int) override {
    if (!given_ && (!once_ || !read_done_)) {
      rows_ = read_();
      read_done_ = true;
    }
    next_ = 0;
    return true;
  }
  bool seek(int order, const Var&, const Value&) override { return first(order); }
  bool keyLeadsWith(int, const Var&) const override { return false; }
  bool next() override {
    if (next_ >= rows().size()) return false;
    put_(rows()[next_++]);
    return true;
  }
  long long position() const override { return static_cast<long long>(next_); }
  bool fetch(long long pos) override {
    if (pos < 1 || pos > static_cast<long long>(rows().size())) return false;
    put_(rows()[static_cast<size_t>(pos - 1)]);
    return true;
  }

 private:
  const std::vector<Row>& rows() const { return given_ ? *given_ : rows_; }

  const std::vector<Row>* given_ = nullptr;
  Read read_;
  Put put_;
  bool once_ = false;
  bool read_done_ = false;
  std::vector<Row> rows_;
  size_t next_ = 0;
};

}  // namespace platform::ui
