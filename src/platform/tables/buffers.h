#pragma once
// Record buffers between layouts, and walking a table with a range-for.

#include "platform/tables/declaration.h"
#include "platform/tables/table.h"

namespace platform::tables {

// Copies one field's value into a field of another type, by value: numbers to numbers (rounded
// half away from zero to the places of the target, held at the target's range), numbers to texts
// and texts read as numbers, texts cut to the target's characters.
void copyValue(const void* src, const FieldDesc& from, void* dst, const FieldDesc& to);

// Copies into `dst` every field of its layout that `src`'s layout has under the same name (letter
// case ignored); the other fields of `dst` are left as they are. Answers the number copied.
int copyByName(const RecordLayout& srcLayout, const void* src, const RecordLayout& dstLayout, void* dst);
// The same between the record buffers of two tables ("a copy of the whole row" when the two
// layouts have the same fields).
int copyByName(const Table& from, Table& to);

// for (Table& t : walk(RESA, RESA.keyDATE)) { ... RESA->NUM_RESA ... }
// Each step is one next() (or previous() for Walk::Backward); the walk ends at the first failed
// read and leaves the error code of that read (RecordNotAvailable at the end).
class Walk {
 public:
  enum From : uint8_t { Start, BufferValue, Current };
  enum Direction : uint8_t { Forward, Backward };
  Walk(Table& t, int key, From from = Start, Direction dir = Forward);

  class iterator {
   public:
    Table& operator*() const { return *t_; }
    iterator& operator++();
    bool operator!=(const iterator& o) const { return t_ != o.t_; }

   private:
    friend class Walk;
    iterator(Table* t, Direction d) : t_(t), dir_(d) {}
    Table* t_;
    Direction dir_;
  };
  iterator begin();
  iterator end() { return iterator(nullptr, dir_); }

 private:
  Table& t_;
  int key_;
  From from_;
  Direction dir_;
};

inline Walk walk(Table& t, int key, Walk::From from = Walk::Start, Walk::Direction dir = Walk::Forward) {
  return Walk(t, key, from, dir);
}

}  // namespace platform::tables
