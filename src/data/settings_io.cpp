// Reading and creating the single settings record through the table layer.

#include <cstring>
#include <functional>
#include <vector>

#include "data/settings_record.h"
#include "platform/core/errors.h"
#include "platform/tables/table.h"

namespace data {

bool loadSettings(platform::tables::Table& hotel) {
  const size_t size = hotel.layout().bufferSize;
  std::vector<unsigned char> saved(size);
  std::memcpy(saved.data(), hotel.buffer(), size);
  if (hotel.setStart(-1) && hotel.next()) return true;
  std::memcpy(hotel.buffer(), saved.data(), size);
  if (hotel.isOpen()) platform::core::clearError();
  return false;
}

bool updateSettings(platform::tables::Table& hotel, const std::function<void(HotelRecord&)>& change, int waitSeconds) {
  if (!hotel.lock(waitSeconds)) return false;
  // Read as stored now, under the lock: no other station that locks can write in between.
  bool ok = hotel.setStart(-1) && hotel.next();
  if (ok) {
    change(*static_cast<HotelRecord*>(hotel.buffer()));
    ok = hotel.put();
  }
  const platform::core::Err code = platform::core::errorCode();
  const std::string detail = platform::core::errorDetail(), file = platform::core::errorFile();
  hotel.unlock();
  if (!ok) platform::core::setError(code, detail, file);
  return ok;
}

bool createSettingsIfMissing(platform::tables::Table& hotel) {
  if (!hotel.isOpen() || hotel.records() != 0) return false;
  return hotel.add();
}

}  // namespace data
