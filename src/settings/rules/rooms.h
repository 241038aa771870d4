#pragma once
// The rules of the rooms list: rooms created in number ranges, the out-of-service switch, and
// the rebuild of the rooms file that leaves its rows at consecutive record positions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// `step(done, total)`, when given, is told after each number and stops the creation when it
// answers false.
int createRooms(data::Tables::T<data::ChambresRecord>& rooms, uint32_t from, uint32_t to, const NewRoom& room,
                const std::function<void(uint32_t number, bool alone)>& failed,
                const std::function<bool(long done, long total)>& step = {});

// What "Ajouter une ou plusieurs chambres" would create of from..to: how many rooms, or why
// none (a French text for the user: no first number, a last number not above the first).
struct RoomRange {
  uint32_t count = 0;
  std::string refusal;
};
RoomRange roomRange(uint32_t from, uint32_t to);

// The creation of from..to as one change: every room or none. Stopped by `step` (the user's
// cancel), it writes nothing; the numbers already taken are passed over and listed.
struct RoomsCreated {
  int created = 0;
  bool cancelled = false;
  std::vector<uint32_t> taken;
  std::string error;  // the table layer's text when the change could not be written
};
RoomsCreated createRoomRange(data::Tables::T<data::ChambresRecord>& rooms, uint32_t from, uint32_t to,
                             const NewRoom& room, const std::function<bool(long done, long total)>& step = {});

// The message for the numbers a creation passed over: the one room alone, or the list (the
// first twenty, then how many more).
std::string takenNumbersMessage(const std::vector<uint32_t>& taken, bool alone);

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
  bool cancelled = false;  // stopped by `step`: nothing was changed
};

// The rebuild of the rooms file through its work copy. Both files are first taken for this
// workstation alone; when another station has either open, nothing is changed. Every room is
// copied into CHCOPY (a room without an icon gets kNoIcon), then CHAMBRES is emptied and filled
// again from the copy in its record order, in one transaction: a failure leaves every room as
// it was. Both files are left open shared, as they were.
// `step(done, total)`, when given, is told of each row copied (each room counts twice: into the
// copy and back); answering false stops the rebuild and changes nothing.
RebuildResult rebuildRooms(platform::tables::TableFileManager& rooms,
                           platform::tables::TableFileManager& copy,
                           const std::function<bool(long done, long total)>& step = {});

}  // namespace settings
