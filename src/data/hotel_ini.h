#pragma once
// The settings file "HOTEL.ini" as the system reads and writes it: the three table folders, the
// switches of the reservation card and of the room-status prints, the day of the last
// housekeeping pass, the window positions and the settings-file manager's own list. Sections
// the system does not know are kept as they stand (platform::ini::IniFile keeps everything it
// read). A missing key reads as its default: an empty text, 0 for a number.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/calendar.h"

namespace platform::ini {
class IniFile;
}

namespace data {

namespace ini {
// Every direct read and write names the file "HOTEL.ini"; the settings-file manager opens it
// as "Hotel.ini": one file.
inline constexpr std::string_view kFileName = "HOTEL.ini";
inline constexpr std::string_view kManagerFileName = "Hotel.ini";

inline constexpr std::string_view kConfig = "CONFIG";
inline constexpr std::string_view kImpch = "IMPCH";             // days added by the room-status prints
inline constexpr std::string_view kHarticle = "HARTICLE";       // number: articles get a ticket date
inline constexpr std::string_view kDticket = "DTICKET";         // number: tickets detailed on invoices
inline constexpr std::string_view kRepGestion = "REP_GESTION";  // section and key
inline constexpr std::string_view kRepCaisse = "REP_CAISSE";    // section and key
inline constexpr std::string_view kRepTravail = "REP_TRAVAIL";  // section and key
inline constexpr std::string_view kDateEtat = "DATE_ETAT";      // section and key
// [MAIL]: the log-in and the limits of the confirmation e-mails' SMTP server (the server itself
// is HOT:SERVEUR of the settings record). No built-in value.
inline constexpr std::string_view kMail = "MAIL";
inline constexpr std::string_view kSmtpUser = "SMTP_USER";
inline constexpr std::string_view kSmtpPassword = "SMTP_PASSWORD";
inline constexpr std::string_view kSmtpTimeout = "SMTP_TIMEOUT";  // seconds
inline constexpr std::string_view kSmtpCaFile = "SMTP_CAFILE";    // further trusted certificates (PEM)
// A window's section is named after its procedure.
inline constexpr std::string_view kMaximize = "Maximize";  // "Yes" / "No"
inline constexpr std::string_view kXPos = "XPos";
inline constexpr std::string_view kYPos = "YPos";
inline constexpr std::string_view kWidth = "Width";
inline constexpr std::string_view kHeight = "Height";
// The settings-file manager's own list and the print preview's windows.
inline constexpr std::string_view kManagerSection = "__Dont_Touch_Me__";
inline constexpr std::string_view kSectors = "Sectors";
inline constexpr std::string_view kPreviewWindow = "_PreviewWindow_";
inline constexpr std::string_view kPreviewAskPagesWindow = "_PreviewAskPagesWindow_";
}  // namespace ini

// The settings file of a folder: the existing file whose name matches "HOTEL.ini" without
// letter case ("Hotel.ini", "hotel.INI"), else "HOTEL.ini" in that folder. Resolve it once at
// start: the working folder changes when the planning starts a companion program.
std::filesystem::path settingsFilePath(const std::filesystem::path& folder);

// A window's last position (and size, for a window that can be resized).
struct WindowPlace {
  bool maximized = false;
  long long x = 0, y = 0;
  std::optional<long long> width, height;
};

// The [MAIL] keys. The password is read for the send only: never logged, shown or written back.
struct MailLogin {
  static constexpr int kDefaultTimeout = 30;  // seconds
  static constexpr int kMaxTimeout = 300;
  std::string user, password;
  int timeoutSeconds = kDefaultTimeout;  // a missing, 0 or unreadable value: the default
  std::string caFile;
};

// Typed access to the keys of "HOTEL.ini" over a loaded settings file; load() and save() stay
// with the IniFile.
class HotelIni {
 public:
  explicit HotelIni(platform::ini::IniFile& file) : file_(file) {}

  // [CONFIG]
  long long impch() const;     // IMPCH
  long long harticle() const;  // HARTICLE: not 0 = the card's added articles carry a ticket date
  long long dticket() const;   // DTICKET: not 0 = the cash tickets are detailed on invoices
  void setImpch(long long days);
  void setHarticle(long long value);
  void setDticket(long long value);

  // The three table folders, each expected to end with "\".
  std::string repGestion() const;
  std::string repCaisse() const;
  std::string repTravail() const;  // empty: the current folder
  void setRepGestion(std::string_view folder);
  void setRepCaisse(std::string_view folder);
  void setRepTravail(std::string_view folder);

  // [MAIL]
  MailLogin mailLogin() const;

  // [DATE_ETAT]: the day the housekeeping list was last left by its exit button, 0 when never.
  platform::core::DayNumber dateEtat() const;
  void setDateEtat(platform::core::DayNumber day);

  // Window positions, in the section named after the procedure (or the preview's sections);
  // nullopt when the window has none saved yet.
  std::optional<WindowPlace> windowPlace(std::string_view procedure) const;
  void setWindowPlace(std::string_view procedure, const WindowPlace& place);

  // [__Dont_Touch_Me__] Sectors.
  std::string sectors() const;
  void setSectors(std::string_view list);

 private:
  platform::ini::IniFile& file_;
};

}  // namespace data
