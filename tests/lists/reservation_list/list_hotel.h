#pragma once
// The reservation list's hotel: the invoicing hotel of 15 June 2026 with thirteen reservations
// in every state over the list's opening period (1 to 15 June 2026), and the rows each tab
// shows over that period, newest first (by arrival on "Client facturation", for client 710).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/invoicing/case_hotel.h"

namespace list_test {

using invoicing_test::day;
using invoicing_test::DayNumber;

struct ListStay {
  DayNumber arrival, end;
  uint8_t state;
  uint32_t client;      // billing client (500, 501 individual; 700, 710 professional)
  const char* due;      // RES:MT_DU
  const char* balance;  // RES:MT_SOLDE
  uint32_t principal = 0;
  uint32_t overbooked = 0;
  uint8_t transferred = 0;
  uint32_t guest = 0;  // RES:NUM_CLIENT (0: the billing client)
};

// Reservations 1 to 13, each in room 12 + n, named "CLIENT n", departure day = end.
inline const std::vector<ListStay>& listStays() {
  static const std::vector<ListStay> stays = {
      {day(2026, 6, 2), day(2026, 6, 5), 3, 500, "100", "20"},                    // 1 billed, owes 20
      {day(2026, 6, 3), day(2026, 6, 6), 3, 700, "200", "0"},                     // 2 billed, professional
      {day(2026, 6, 3), day(2026, 6, 6), 3, 700, "50", "0", 2},                   // 3 member of 2
      {day(2026, 6, 15), day(2026, 6, 18), 1, 500, "0", "0"},                     // 4 arrives today
      {day(2026, 6, 12), day(2026, 6, 15), 2, 501, "0", "0"},                     // 5 in house, leaves today
      {day(2026, 6, 4), day(2026, 6, 7), 4, 500, "0", "0"},                       // 6 cancelled
      {day(2026, 6, 8), day(2026, 6, 10), 1, 501, "0", "0", 0, 8},                // 7 overbooked with 8
      {day(2026, 6, 8), day(2026, 6, 10), 0, 501, "0", "0", 0, 7},                // 8 its partner
      {day(2026, 5, 20), day(2026, 6, 3), 3, 500, "90", "10", 0, 0, 1},           // 9 transferred
      {day(2026, 5, 28), day(2026, 6, 2), 3, 501, "50", "0"},                     // 10 began in May
      {day(2026, 6, 10), day(2026, 6, 11), 3, 99999, "15", "0", 0, 0, 0, 99999},  // 11 counter sale
      {day(2026, 6, 5), day(2026, 6, 9), 1, 710, "0", "0"},                       // 12 professional
      {day(2026, 6, 7), day(2026, 6, 9), 0, 710, "0", "0"},                       // 13 professional
  };
  return stays;
}

inline void addListStays(invoicing_test::InvoicingHotel& h) {
  auto& r = h.t().RESA;
  uint32_t n = 0;
  for (const ListStay& s : listStays()) {
    r.clearBuffer();
    r.rec.NUM_RESA = ++n;
    r.rec.NUM_CHAMBRE = 12 + n;
    r.rec.DATE_RESA = day(2026, 5, 1) + static_cast<int32_t>(n);
    r.rec.DATE_DEBUT = s.arrival;
    r.rec.DATE_FIN = s.end;
    r.rec.DATE_DEPART = s.end;
    r.rec.ETAT = s.state;
    r.rec.NUM_CLIENT = s.guest ? s.guest : s.client;
    r.rec.NUM_CLIENT_FACT = s.client;
    r.rec.NOM_CLIENT = "CLIENT " + std::to_string(n);
    r.rec.NOM_CLIENT_FACT = "FACT " + std::to_string(s.client);
    r.rec.MT_DU = invoicing_test::dec(s.due);
    r.rec.MT_SOLDE = invoicing_test::dec(s.balance);
    r.rec.NUM_RESA_PRINCIPALE = s.principal;
    r.rec.SURBOOK = s.overbooked;
    r.rec.TRANSFERT = s.transferred;
    ASSERT_TRUE(r.add());
  }
}

// Tab by tab, the reservations shown over 1-15 June 2026 (GLOBAL_NUM_CLI 710 on tab 10).
inline const std::vector<std::vector<uint32_t>>& expectedTabs() {
  static const std::vector<std::vector<uint32_t>> rows = {
      {13, 12, 11, 8, 7, 6, 5, 3, 2, 1},            // 1 Générale
      {13, 12, 2},                                  // 2 Clients PRO
      {13, 12, 11, 8, 7, 6, 5, 2, 1},               // 3 Principales
      {11, 10, 1},                                  // 4 Facturées (10 began before the period)
      {3, 2},                                       // 5 Facturées PRO
      {6},                                          // 6 Annulées
      {4},                                          // 7 Arrivées
      {5},                                          // 8 Départs
      {5},                                          // 9 Occupées
      {12, 13},                                     // 10 Client facturation, by arrival
      {8, 7},                                       // 11 Surbooking
      {13, 12, 8, 7},                               // 12 Date dépassées
      {1},                                          // 13 Débiteurs
      {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},  // 14 Liste complète
  };
  return rows;
}

}  // namespace list_test
