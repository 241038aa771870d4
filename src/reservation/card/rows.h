#pragma once
// The rows of one reservation in a table keyed by its number (charge lines, payments, rooming
// lines, members), walked by that key.

#include <cstdint>

namespace reservation::card {

// Walks the rows of `table` whose field equals `value` by `key`, calling `fn` on each; `fn`
// answers false to stop. Answers false when a step failed.
template <class T, class K, class Field, class Fn>
bool walkRows(T& table, K key, Field field, uint32_t value, Fn fn) {
  table.clearBuffer();
  table.rec.*field = value;
  if (!table.set(key)) return true;
  while (table.next() && (table.rec.*field).v == value)
    if (!fn()) return false;
  return true;
}

}  // namespace reservation::card
