#pragma once
// The rows a list's rule read, as the row source of its browse: each row's columns put into
// RESA's buffer as the list walks them, the whole record read again by its position for the
// highlighted row (the pull of the lists' commands).

#include <functional>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "platform/ui/browse.h"

namespace lists {

template <class Row>
class ListedRows : public platform::ui::RowSource {
 public:
  using Read = std::function<std::vector<Row>()>;
  using Put = void (*)(const Row&, data::ResaRecord&);
  ListedRows(data::Tables& t, Read read, Put put) : t_(t), read_(std::move(read)), put_(put) {}

  bool first(int) override {
    rows_ = read_();
    next_ = 0;
    return true;
  }
  bool seek(int order, const platform::ui::Var&, const platform::ui::Value&) override { return first(order); }
  bool keyLeadsWith(int, const platform::ui::Var&) const override { return false; }
  bool next() override {
    if (next_ >= rows_.size()) return false;
    put_(rows_[next_], t_.RESA.rec);
    position_ = rows_[next_++].position;
    return true;
  }
  long long position() const override { return position_; }
  bool fetch(long long pos) override { return t_.RESA.getPosition(pos); }

 private:
  data::Tables& t_;
  Read read_;
  Put put_;
  std::vector<Row> rows_;
  size_t next_ = 0;
  long long position_ = 0;
};

}  // namespace lists
