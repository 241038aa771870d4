#pragma once
// The rules of the client form: the reference and defaults a client gets when the form opens,
// and the client type it cannot be saved without.

#include <cstdint>
#include <string>

#include "data/tables.h"

namespace settings {

// The number of the pass-through client of counter sales.
inline constexpr int32_t kPassThroughClient = 99999;

// "CL" followed by the number (client 152: "CL152").
std::string clientReference(int32_t number);

// What the form sets when it opens, on the client in the buffer: its reference from its
// number; "*" (no title) for a blank title; for a blank country, the country "FR" fetched from
// PAYS (open) by its code, its code and the first 30 characters of its name (left blank when
// PAYS has no "FR").
void applyClientDefaults(data::ClientsRecord& client, data::Tables::T<data::PaysRecord>& countries);

// The client's country taken from the country in the PAYS buffer.
void takeCountry(data::ClientsRecord& client, const data::PaysRecord& country);

// A client cannot be saved without a client type (its tariff).
inline bool clientTypeMissing(const data::ClientsRecord& client) { return client.TYPE_TARIF.empty(); }

}  // namespace settings
