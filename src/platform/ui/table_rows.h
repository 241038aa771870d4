#pragma once
// A platform table as the row source of a browse list (or a report): reads in key order into
// the table's own record buffer.

#include <climits>

#include "platform/tables/table.h"
#include "platform/ui/browse.h"

namespace platform::ui {

class TableRows : public RowSource {
 public:
  explicit TableRows(tables::Table& t) : t_(t) {}

  long long size() override { return t_.records(); }
  bool first(int order) override { return t_.setStart(order); }

  bool seek(int order, const Var& field, const Value& value) override {
    if (order < 0) return first(order);
    const auto& layout = t_.layout();
    const auto& key = layout.keys[static_cast<size_t>(order)];
    // The leading field takes the value, the others the first value of their direction.
    for (size_t i = 1; i < key.parts.size(); ++i) {
      const auto& f = layout.fields[key.parts[i].field];
      if (f.type == tables::FieldType::String || f.type == tables::FieldType::Memo)
        tables::access::setText(t_.buffer(), f, "");
      else tables::access::setInteger(t_.buffer(), f, key.parts[i].descending ? LLONG_MAX : LLONG_MIN);
    }
    Var lead = field;
    if (!lead.set(value)) return false;
    return t_.set(order);
  }

  bool keyLeadsWith(int order, const Var& field) const override {
    if (order < 0) return false;
    const auto& layout = t_.layout();
    const auto& key = layout.keys[static_cast<size_t>(order)];
    if (key.parts.empty()) return false;
    const auto& f = layout.fields[key.parts[0].field];
    return field.address() == static_cast<const char*>(t_.buffer()) + f.memberOffset;
  }

  bool next() override { return t_.next(); }
  long long position() const override { return t_.position(); }
  bool fetch(long long pos) override { return t_.getPosition(pos); }

  void clear() override { t_.clearBuffer(); }
  bool add() override { return t_.add(); }
  bool put() override { return t_.put(); }
  bool remove() override { return t_.remove(); }

 private:
  tables::Table& t_;
};

}  // namespace platform::ui
