#pragma once
// The rules of the rooms list: rooms created in number ranges, the out-of-service switch, and
// the rebuild of the rooms file that leaves its rows at consecutive record positions.

#include <cstdint>
#include <functional>
#include <string>

#include "data/tables.h"
#include "platform/tables/managers.h"

namespace settings {

// What a new room takes besides its number: the room type current in the types list, the
// floor of the window and the two default icons.
struct NewRoom {
  std::string type;
  uint8_t floor = 0;
  std::string icon1, icon2;
};

// Creates room `from` alone when `to` is 0, the rooms from..to when from < to, nothing
// otherwise. Each room is added from the rooms buffer as it stands (the fields not set here
// keep the values of the room that was current), with no telephone extension.
// `failed(n, alone)` is told of each room that could not be added (a number already taken),
// and the creation goes on with the next one. Answers the number of rooms created.
int createRooms(data::Tables::T<data::ChambresRecord>& rooms, uint32_t from, uint32_t to, const NewRoom& room,
                const std::function<void(uint32_t number, bool alone)>& failed);

// "Hors Service": the room fetched again by its number goes out of service (1) from clean (0)
// or to be cleaned (2), and back to clean from any other state. False when it is not found or
// not written.
bool toggleOutOfService(data::Tables::T<data::ChambresRecord>& rooms, uint32_t number);

// The icon of a room with none.
inline constexpr const char* kNoIcon = "Fantome.ico";

struct RebuildResult {
  bool done = false;
  std::string busyFile;  // the table another station holds open ("CHAMBRES", "CHCOPY"), when refused
  std::string error;     // the table layer's text of the failure
};

// The rebuild of the rooms file through its work copy. Both files are first taken for this
// workstation alone; when another station has either open, nothing is changed. Every room is
// copied into CHCOPY (a room without an icon gets kNoIcon), then CHAMBRES is emptied and filled
// again from the copy in its record order, in one transaction: a failure leaves every room as
// it was. Both files are left open shared, as they were.
RebuildResult rebuildRooms(platform::tables::TableFileManager& rooms,
                           platform::tables::TableFileManager& copy);

}  // namespace settings
