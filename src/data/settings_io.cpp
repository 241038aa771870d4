// Reading and creating the single settings record through the table layer.

#include <cstring>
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

bool createSettingsIfMissing(platform::tables::Table& hotel) {
  if (!hotel.isOpen() || hotel.records() != 0) return false;
  return hotel.add();
}

}  // namespace data
