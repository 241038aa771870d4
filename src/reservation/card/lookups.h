#pragma once
// The card's lookups of reference rows: each fetches the row into its table's buffer by its key
// and answers whether it was found.

#include <cstdint>
#include <string_view>

#include "data/tables.h"

namespace reservation::card {

// Clears the table's buffer, lets `fill` set the key fields and fetches by `key`.
template <class T, class K, class Fill>
bool fetch(T& table, K key, Fill fill) {
  table.clearBuffer();
  fill(table.rec);
  return table.get(key);
}

inline bool roomExists(data::Tables& t, uint32_t room) {
  return room != 0 && fetch(t.CHAMBRES, t.CHAMBRES.KeyNUM_CHAMBRE, [&](auto& r) { r.NUM_CHAMBRE = room; });
}

inline bool roomTypeExists(data::Tables& t, std::string_view code) {
  return !code.empty() && fetch(t.TYPE_CHAMBRE, t.TYPE_CHAMBRE.KeyCODE_TCH, [&](auto& r) { r.CODE = code; });
}

inline bool clientExists(data::Tables& t, uint32_t number) {
  return number != 0 &&
         fetch(t.CLIENTS, t.CLIENTS.KeyNUM_CLI, [&](auto& r) { r.NUM_CLI = static_cast<int32_t>(number); });
}

inline bool countryExists(data::Tables& t, std::string_view code) {
  return !code.empty() && fetch(t.PAYS, t.PAYS.KeyCODE_PAYS, [&](auto& r) { r.CODE = code; });
}

inline bool clientTypeExists(data::Tables& t, std::string_view code) {
  return !code.empty() && fetch(t.TYPE_CLIENT, t.TYPE_CLIENT.KeyCODE_TCL, [&](auto& r) { r.CODE = code; });
}

inline bool packageExists(data::Tables& t, std::string_view code) {
  return !code.empty() && fetch(t.FORFAIT, t.FORFAIT.KeyCODE, [&](auto& r) { r.CODE_FORFAIT = code; });
}

inline bool packageHasArticle(data::Tables& t, std::string_view package, uint32_t article) {
  return fetch(t.LG_FORFAIT, t.LG_FORFAIT.KeyART_FOR, [&](auto& r) {
    r.CODE_FORFAIT = package;
    r.CODE_ART = article;
  });
}

// The persons a room type sleeps: single beds and twice the double beds (one byte).
inline uint8_t capacity(const data::TypeChambreRecord& type) {
  return static_cast<uint8_t>(type.NB_LIT_1_PLACE + 2 * type.NB_LIT_2_PLACE);
}

}  // namespace reservation::card
