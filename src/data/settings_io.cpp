// Reading and creating the single settings record through the table layer.

#include <cstring>
#include <functional>
#include <vector>

#include "data/settings_record.h"
#include "platform/core/errors.h"
#include "platform/tables/table.h"
#include "platform/tables/transaction.h"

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

bool updateSettings(platform::tables::Table& hotel, const std::function<void(HotelRecord&)>& change,
                    int waitSeconds) {
  // One change of the settings file: it holds the file's write lock from its start, so the
  // record is read as stored now and no other station writes in between (the invoice counter
  // is taken the same way, so the two never undo each other). Inside a larger change that holds
  // the file, it is part of that change.
  platform::tables::Transaction write({&hotel}, waitSeconds);
  if (!write.started()) return false;
  bool ok = hotel.setStart(-1) && hotel.next();
  if (ok) {
    change(*static_cast<HotelRecord*>(hotel.buffer()));
    ok = hotel.put();
  }
  if (!ok) {
    const platform::core::Err code = platform::core::errorCode();
    const std::string detail = platform::core::errorDetail(), file = platform::core::errorFile();
    write.rollback();
    platform::core::setError(code, detail, file);
    return false;
  }
  return write.commit();
}

bool createSettingsIfMissing(platform::tables::Table& hotel) {
  if (!hotel.isOpen() || hotel.records() != 0) return false;
  return hotel.add();
}

}  // namespace data
