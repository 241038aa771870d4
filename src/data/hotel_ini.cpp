/*
 * Finds the settings file of a folder and turns its text entries into typed values and back.
 * HotelIni holds no values of its own: each getter asks the IniFile it refers to, and each setter
 * changes that same object, so it must outlive HotelIni and the caller decides when to save.
 * Numbers that would not fit their narrower use are replaced, capped or refused on reading, while
 * the setters store what they are given.
 */
#include "data/hotel_ini.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/core/text.h"
#include "platform/ini/ini_file.h"
#include "platform/system/paths.h"

namespace data {

std::filesystem::path settingsFilePath(const std::filesystem::path& folder) {
  // With an error code, absolute() reports failure instead of throwing; the folder is then used as
  // given, and a relative one stays tied to the working folder.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::absolute(folder, ec);
  if (ec) base = folder;
  return platform::system::matchCase((base / std::string(ini::kFileName)).string());
}

long long HotelIni::impch() const { return file_.getInt(ini::kConfig, ini::kImpch); }
long long HotelIni::harticle() const { return file_.getInt(ini::kConfig, ini::kHarticle); }
long long HotelIni::dticket() const { return file_.getInt(ini::kConfig, ini::kDticket); }
void HotelIni::setImpch(long long days) { file_.setInt(ini::kConfig, ini::kImpch, days); }
void HotelIni::setHarticle(long long v) { file_.setInt(ini::kConfig, ini::kHarticle, v); }
void HotelIni::setDticket(long long v) { file_.setInt(ini::kConfig, ini::kDticket, v); }

std::string HotelIni::repGestion() const { return file_.get(ini::kRepGestion, ini::kRepGestion); }
std::string HotelIni::repCaisse() const { return file_.get(ini::kRepCaisse, ini::kRepCaisse); }
std::string HotelIni::repTravail() const { return file_.get(ini::kRepTravail, ini::kRepTravail); }
void HotelIni::setRepGestion(std::string_view folder) {
  file_.set(ini::kRepGestion, ini::kRepGestion, folder);
}
void HotelIni::setRepCaisse(std::string_view folder) { file_.set(ini::kRepCaisse, ini::kRepCaisse, folder); }
void HotelIni::setRepTravail(std::string_view folder) {
  file_.set(ini::kRepTravail, ini::kRepTravail, folder);
}

MailLogin HotelIni::mailLogin() const {
  using platform::core::trim;
  MailLogin m;
  m.user = trim(file_.get(ini::kMail, ini::kSmtpUser));
  // Not trimmed here, unlike the user and the certificate path: a blank at either end can belong
  // to the password.
  m.password = file_.get(ini::kMail, ini::kSmtpPassword);
  long long t = file_.getInt(ini::kMail, ini::kSmtpTimeout);
  // Capped while still a long long, so the cast to int can't wrap: 0 or -5 gives 30, 45 stays 45,
  // 900 gives 300.
  m.timeoutSeconds =
      t <= 0 ? MailLogin::kDefaultTimeout : static_cast<int>(std::min<long long>(t, MailLogin::kMaxTimeout));
  m.caFile = trim(file_.get(ini::kMail, ini::kSmtpCaFile));
  return m;
}

platform::core::DayNumber HotelIni::dateEtat() const {
  // A number that is no day of the calendar is no date, never another day.
  const long long day = file_.getInt(ini::kDateEtat, ini::kDateEtat);
  // Tested before the cast, which could turn too large a number into another day.
  if (day <= 0 || day > std::numeric_limits<platform::core::DayNumber>::max()) return 0;
  const auto d = static_cast<platform::core::DayNumber>(day);
  return platform::core::civil(d).year == 0 ? 0 : d;
}
void HotelIni::setDateEtat(platform::core::DayNumber day) {
  file_.setInt(ini::kDateEtat, ini::kDateEtat, day);
}

std::optional<WindowPlace> HotelIni::windowPlace(std::string_view procedure) const {
  // One saved coordinate is enough: with XPos=40 and no YPos the place is x 40, y 0.
  if (!file_.find(procedure, ini::kXPos) && !file_.find(procedure, ini::kYPos)) return std::nullopt;
  WindowPlace p;
  p.maximized =
      platform::system::sameNameNoCase(platform::core::trim(file_.get(procedure, ini::kMaximize)), "Yes");
  p.x = file_.getInt(procedure, ini::kXPos);
  p.y = file_.getInt(procedure, ini::kYPos);
  // Looked up first because getInt alone would make a missing width a width of 0.
  if (file_.find(procedure, ini::kWidth)) p.width = file_.getInt(procedure, ini::kWidth);
  if (file_.find(procedure, ini::kHeight)) p.height = file_.getInt(procedure, ini::kHeight);
  // A place whose values do not fit a window's coordinates is refused whole, never wrapped.
  constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Positions may be negative, as on a screen left of the main one, but sizes may not: x -1200
  // passes, width -1 refuses the whole place.
  auto fits = [&](long long v, long long lowest) { return v >= lowest && v <= hi; };
  if (!fits(p.x, lo) || !fits(p.y, lo) || (p.width && !fits(*p.width, 0)) ||
      (p.height && !fits(*p.height, 0)))
    return std::nullopt;
  return p;
}

void HotelIni::setWindowPlace(std::string_view procedure, const WindowPlace& p) {
  file_.set(procedure, ini::kMaximize, p.maximized ? "Yes" : "No");
  file_.setInt(procedure, ini::kXPos, p.x);
  file_.setInt(procedure, ini::kYPos, p.y);
  // Without a size the stored Width stays as it was, and windowPlace() will return it again.
  if (p.width) file_.setInt(procedure, ini::kWidth, *p.width);
  if (p.height) file_.setInt(procedure, ini::kHeight, *p.height);
}

std::string HotelIni::sectors() const { return file_.get(ini::kManagerSection, ini::kSectors); }
void HotelIni::setSectors(std::string_view list) { file_.set(ini::kManagerSection, ini::kSectors, list); }

}  // namespace data
