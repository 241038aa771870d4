#pragma once
// Shapes of the expected layout data: texts as the table descriptions write them.

#include <cstdint>
#include <vector>

namespace expected {

struct Field {
  const char* name;  // without prefix
  const char* type;  // "ULONG", "DECIMAL(5,2)", "STRING(40)"
  uint32_t offset;
};

struct Key {
  const char* name;        // "KeyNUM_RESA"
  const char* components;  // "NUM_CHAMBRE ascending, DATE_DEBUT ascending"
  const char* attributes;  // "duplicates, empty left out", "unique, 0x10"
};

struct Memo {
  const char* name;
  int chars;
};

struct Layout {
  const char* label;
  uint32_t recordBytes;
  std::vector<Field> fields;
  std::vector<Key> keys;
  std::vector<Memo> memos;
};

struct CatalogueRow {
  const char* label;
  const char* prefix;
  const char* file;  // REP_TRAVAIL + "RESA.tps", current folder + "\CHCOPY.tps", fixed "CAISSEH"
  int layout;
  uint32_t recordBytes;
  int fields, keys, memos;
  const char* aliasOf;  // "" when none
  bool r;
};

}  // namespace expected
