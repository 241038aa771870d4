/*
 * Sends a plain-text mail to an SMTP server through libcurl. send() checks the server name and the
 * addresses, then, unless the port is 465, opens a first session just to read whether the server
 * offers STARTTLS. It then composes the message and uploads it in a second session, with one
 * deadline spanning both. The outcome of each session passes through finish(), which turns curl's
 * code and the server's reply into a Result.
 */
#include "platform/mail/smtp.h"

#include <curl/curl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ctime>
#include <memory>
#include <mutex>

namespace platform::mail {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
// 0x7E).
bool printableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Gives the standard alphabet with padding and no line breaks; callers fold the result themselves.
std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

// Line breaks and other control characters of a header text become blanks.
std::string oneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string mailbox(std::string_view name, std::string_view email) {
  if (name.empty() || name == email) return std::string(email);
  // Done first so that a line break inside a name cannot start a header line of its own.
  std::string n = oneLine(name);
  bool plain = printableAscii(n) && n.find_first_of("\"\\()<>,;:@[]") == std::string::npos;
  return (plain ? n : headerText(n)) + " <" + std::string(email) + ">";
}

std::string addressList(const std::vector<Address>& list) {
  std::string out;
  for (const auto& a : list) {
    // A line break followed by a blank continues the same header, so each further address gets its
    // own line.
    if (!out.empty()) out += ",\r\n ";
    out += mailbox(a.name, a.email);
  }
  return out;
}

// The body with every line break as CR LF.
std::string canonicalText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // Skips the LF of a CR LF pair, which would otherwise count as a second break: "a\r\nb"
      // keeps one break, "a\n\rb" has two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// curl's global setup has to precede the first handle, and call_once makes concurrent senders wait
// until it is done. sodium_init() answers 1 when it already ran, so only a negative value is a
// failure.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (sodium_init() < 0) std::abort();
  });
}

// Owns a curl handle and the recipient list attached to it. curl does not copy that list, so it
// has to live until the transfer is over. The handle may be null and must be tested before use.
struct Easy {
  CURL* h = curl_easy_init();
  curl_slist* rcpt = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  ~Easy() {
    if (rcpt) curl_slist_free_all(rcpt);
    if (h) curl_easy_cleanup(h);
  }
};

std::string urlOf(const std::string& host, unsigned port) {
  bool literal6 = host.find(':') != std::string::npos;
  std::string h = literal6 ? "[" + host + "]" : host;
  return std::string(port == 465 ? "smtps://" : "smtp://") + h + ":" + std::to_string(port);
}

// Sets what both sessions share. curl copies the strings, but it writes into e.error during the
// transfer, so that buffer must stay where it is.
void common(Easy& e, const Server& s, const std::string& url, long remainingMs) {
  curl_easy_setopt(e.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps curl from using signals for its timeouts, which would be unsuitable in a program with
  // several threads.
  curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, e.error);
  // curl reads 0 as "no limit" here, so a spent deadline is raised to 1 ms.
  curl_easy_setopt(e.h, CURLOPT_TIMEOUT_MS, std::max(1L, remainingMs));
  curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, remainingMs));
  curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host.
  curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) curl_easy_setopt(e.h, CURLOPT_CAINFO, s.caFile.c_str());
}

// Sorts curl's codes by what went wrong for the user. For send, receive and unlisted errors the
// server's last reply decides: with a 550 the server refused, without a reply of 400 or more the
// line itself failed.
Failure failureOf(CURLcode code, long serverCode, bool connected) {
  switch (code) {
    case CURLE_OK: return Failure::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_BAD_FUNCTION_ARGUMENT: return Failure::BadArguments;
    case CURLE_FAILED_INIT: return Failure::NoSockets;
    case CURLE_COULDNT_RESOLVE_HOST: return Failure::Resolve;
    case CURLE_COULDNT_CONNECT: return Failure::Connect;
    // The same timeout means an unreachable server before the connection stands, and a silent one
    // after.
    case CURLE_OPERATION_TIMEDOUT: return connected ? Failure::Receive : Failure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return Failure::Tls;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR: return Failure::Login;
    case CURLE_OUT_OF_MEMORY: return Failure::OutOfMemory;
    case CURLE_ABORTED_BY_CALLBACK: return Failure::Cancelled;
    case CURLE_SEND_ERROR: return serverCode >= 400 ? Failure::Refused : Failure::Send;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return serverCode >= 400 ? Failure::Refused : Failure::Receive;
    default: return serverCode >= 400 ? Failure::Refused : Failure::Other;
  }
}

// Must run while the handle is alive, since the reply code and the times are read from it.
Result finish(Easy& e, CURLcode code) {
  Result r;
  curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &r.serverCode);
  // Stays 0 when no connection was made, which is how failureOf() learns whether there was one.
  curl_off_t connectTime = 0;
  curl_easy_getinfo(e.h, CURLINFO_CONNECT_TIME_T, &connectTime);
  r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  r.failure = failureOf(code, r.serverCode, connectTime > 0);
  // curl does not fill the buffer for every error; its general text for the code then stands in.
  if (code != CURLE_OK) r.detail = e.error[0] ? e.error : curl_easy_strerror(code);
  return r;
}

// Negative once the deadline has passed.
long remaining(Clock::time_point end) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
}

// ---- The first session: what the server offers.

struct Probe {
  std::string replies;
};

size_t collect(char* data, size_t size, size_t n, void* user) {
  auto* p = static_cast<Probe*>(user);
  // The size is tested before the append, so the text can pass 64 KB by at most one block.
  if (p->replies.size() < 64 * 1024) p->replies.append(data, size * n);
  // curl takes any other count as a write error, so the full size is answered even when the data
  // is dropped.
  return size * n;
}

bool offersStartTls(const std::string& replies) {
  // EHLO lines: "250-STARTTLS" or "250 STARTTLS", letter case as the server writes it.
  size_t at = 0;
  while (at < replies.size()) {
    size_t end = replies.find('\n', at);
    std::string line = replies.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // 12 is the length of "250-STARTTLS", so shorter lines such as "250 OK" are skipped and
    // line[3] exists.
    if (line.size() >= 12 && line.compare(0, 3, "250") == 0 && (line[3] == '-' || line[3] == ' ')) {
      std::string word = line.substr(4);
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
      if (word == "STARTTLS") return true;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// ---- The message session.

struct Upload {
  // Both pointers lead to objects of send(), which outlive the transfer.
  const std::string* data;
  size_t at = 0;
  const Server* server;
};

// Hands out the message piece by piece; once all of it is sent the length is 0, which tells curl
// that the upload is complete.
size_t readBody(char* out, size_t size, size_t n, void* user) {
  auto* u = static_cast<Upload*>(user);
  size_t len = std::min(size * n, u->data->size() - u->at);
  std::copy_n(u->data->data() + u->at, len, out);
  u->at += len;
  return len;
}

// A false answer from the caller's callback becomes 1, on which curl stops the transfer with the
// code that failureOf() maps to Cancelled.
int progressOf(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
  auto* u = static_cast<Upload*>(user);
  if (u->server->progress && !u->server->progress(static_cast<uint64_t>(sent), static_cast<uint64_t>(total)))
    return 1;
  return 0;
}

std::string rfc5322Date() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The header needs English names, while strftime's would follow the program's locale.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char zone[8];
  std::strftime(zone, sizeof zone, "%z", &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %s", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, zone);
  return buf;
}

// Twelve random bytes give 24 hex digits, which make the identifier unique in practice; the
// sender's domain follows the "@".
std::string newMessageId(const std::string& from) {
  unsigned char r[12];
  randombytes_buf(r, sizeof r);
  char hex[sizeof r * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, r, sizeof r);
  size_t at = from.find('@');
  return "<" + std::string(hex) + "@" +
         (at == std::string::npos ? std::string("localhost") : from.substr(at + 1)) + ">";
}

}  // namespace

std::string headerText(std::string_view text) {
  std::string s = oneLine(text);
  // Plain text containing "=?" is encoded as well, because a reader could take it for an encoded
  // word.
  if (printableAscii(s) && s.find("=?") == std::string::npos) return s;
  std::string out;
  size_t at = 0;
  while (at < s.size()) {
    // 45 bytes become 60 base64 characters; with the 12 of the frame that makes 72, under the
    // limit of 75 for one encoded word.
    size_t len = std::min<size_t>(45, s.size() - at);
    // Never cut inside a character: step back over continuation bytes.
    while (len > 0 && at + len < s.size() && (static_cast<unsigned char>(s[at + len]) & 0xC0) == 0x80) --len;
    // Only reached when the bytes are a long run of continuation bytes, not real UTF-8; cutting
    // anyway keeps the loop moving.
    if (len == 0) len = std::min<size_t>(45, s.size() - at);
    // Readers drop the white space between neighbouring encoded words, so the pieces join up again
    // without a gap.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(std::string_view(s).substr(at, len)) + "?=";
    at += len;
  }
  return out;
}

bool isAddress(std::string_view e) {
  if (e.empty() || e.size() > 254) return false;
  size_t at = e.rfind('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == e.size()) return false;
  for (char c : e) {
    // Refusing blanks and control characters also keeps line breaks out of the SMTP commands and
    // headers built from the address.
    if (c <= 0x20 || c >= 0x7F) return false;
    if (std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) return false;
  }
  // The first and the last "@" must be the same one, so exactly one is allowed.
  return e.find('@') == at;
}

bool splitHost(std::string_view text, std::string& host, unsigned& port) {
  port = 25;
  std::string_view h = text;
  size_t colon = text.rfind(':');
  // A single colon introduces a port: "host:587" gives "host" and 587. Several colons are an IPv6
  // address without a port, so "::1" keeps port 25.
  if (colon != std::string_view::npos && text.find(':') == colon) {
    std::string_view p = text.substr(colon + 1);
    // At most five digits, so stoul cannot overflow; 70000 gets through here and is refused by the
    // range test.
    if (p.empty() || p.size() > 5 ||
        !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    port = static_cast<unsigned>(std::stoul(std::string(p)));
    if (port == 0 || port > 65535) return false;
    h = text.substr(0, colon);
  }
  if (h.empty() || h.size() > 253) return false;
  for (char c : h)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':'))
      return false;
  host = std::string(h);
  return true;
}

// Builds headers and body as one text. The addresses go in as they are, so they must have passed
// isAddress(). Blind-copy recipients are not written; send() names them only to the server.
std::string compose(const Message& m, std::string_view date, std::string_view messageId) {
  static const char* const priorities[] = {"",           "1 (Highest)", "2 (High)",
                                           "3 (Normal)", "4 (Low)",     "5 (Lowest)"};
  std::string h;
  h += "Date: " + std::string(date) + "\r\n";
  h += "From: " + mailbox(m.fromName, m.from) + "\r\n";
  if (!m.to.empty()) h += "To: " + addressList(m.to) + "\r\n";
  if (!m.cc.empty()) h += "Cc: " + addressList(m.cc) + "\r\n";
  h += "Subject: " + headerText(m.subject) + "\r\n";
  if (!m.organization.empty()) h += "Organization: " + headerText(m.organization) + "\r\n";
  if (!m.mailer.empty()) h += "X-Mailer: " + headerText(m.mailer) + "\r\n";
  // A priority outside 1 to 5 leaves the header out, which also keeps the index inside the table.
  if (m.priority >= 1 && m.priority <= 5) h += std::string("X-Priority: ") + priorities[m.priority] + "\r\n";
  h += "Message-ID: " + std::string(messageId) + "\r\n";
  h += "MIME-Version: 1.0\r\n";
  h += "Content-Type: text/plain; charset=UTF-8\r\n";
  // The empty line after this header ends the header block.
  h += "Content-Transfer-Encoding: base64\r\n\r\n";
  std::string body = base64(canonicalText(m.text));
  // MIME allows at most 76 characters on a base64 line.
  for (size_t at = 0; at < body.size(); at += 76) h += body.substr(at, 76) + "\r\n";
  return h;
}

Result send(const Server& server, const Message& m) {
  globalInit();
  Result bad;
  bad.failure = Failure::BadArguments;
  std::string host;
  unsigned port = 25;
  if (!splitHost(server.host, host, port)) {
    bad.detail = "server name";
    return bad;
  }
  if (!isAddress(m.from)) {
    bad.detail = "sender address";
    return bad;
  }
  std::vector<const Address*> all;
  // Collects pointers into `m` rather than copies; all three lists receive the mail and at least
  // one address is required.
  for (const auto* list : {&m.to, &m.cc, &m.bcc})
    for (const auto& a : *list) all.push_back(&a);
  if (all.empty() ||
      !std::all_of(all.begin(), all.end(), [](const Address* a) { return isAddress(a->email); })) {
    bad.detail = "recipient address";
    return bad;
  }
  const std::string url = urlOf(host, port);
  // A fixed end time, so whatever the first session uses is taken from the second.
  const auto end = Clock::now() + server.timeout;
  const bool implicitTls = port == 465;
  const bool login = !server.user.empty();

  bool tls = implicitTls;
  if (!implicitTls) {
    Easy probe;
    if (!probe.h) return Result{Failure::NoSockets};
    Probe seen;
    common(probe, server, url, remaining(end));
    // This session stays unencrypted and carries neither login nor mail; it only gathers the
    // replies.
    curl_easy_setopt(probe.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(probe.h, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(probe.h, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(probe.h, CURLOPT_HEADERDATA, &seen);
    curl_easy_setopt(probe.h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(probe.h, CURLOPT_WRITEDATA, &seen);
    CURLcode pc = curl_easy_perform(probe.h);
    // A server that refuses NOOP has still told what it offers.
    Result pr = finish(probe, pc);
    // Any other failure, such as an unknown host, would meet the second session too, so it is
    // reported at once.
    if (!pr.ok() && pr.failure != Failure::Refused) return pr;
    // With a login TLS is required even if the server did not offer it: the transfer then fails
    // instead of sending the password in clear. Without a login and without an offer the mail goes
    // unencrypted.
    tls = offersStartTls(seen.replies) || login;
  }
  // Reports the timeout here, since common() would otherwise still start a session with 1 ms.
  if (remaining(end) <= 0) {
    Result r;
    r.failure = Failure::Receive;
    r.timedOut = true;
    r.detail = "timeout";
    return r;
  }

  Easy e;
  if (!e.h) return Result{Failure::NoSockets};
  const std::string text = compose(m, rfc5322Date(), newMessageId(m.from));
  common(e, server, url, remaining(end));
  if (!implicitTls)
    curl_easy_setopt(e.h, CURLOPT_USE_SSL, static_cast<long>(tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  if (login) {
    curl_easy_setopt(e.h, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(e.h, CURLOPT_PASSWORD, server.password.c_str());
  }
  const std::string from = "<" + m.from + ">";
  curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, from.c_str());
  // These are the envelope recipients, the ones the server delivers to, whatever the To and Cc
  // headers say.
  for (const Address* a : all) e.rcpt = curl_slist_append(e.rcpt, ("<" + a->email + ">").c_str());
  curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.rcpt);
  Upload up{&text, 0, &server};
  curl_easy_setopt(e.h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(e.h, CURLOPT_READFUNCTION, readBody);
  curl_easy_setopt(e.h, CURLOPT_READDATA, &up);
  // Gives curl the total that progressOf() passes on.
  curl_easy_setopt(e.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
  if (server.progress) {
    // curl calls the progress function only when this option is 0.
    curl_easy_setopt(e.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e.h, CURLOPT_XFERINFOFUNCTION, progressOf);
    curl_easy_setopt(e.h, CURLOPT_XFERINFODATA, &up);
  }
  CURLcode code = curl_easy_perform(e.h);
  Result r = finish(e, code);
  // Set after a failure too: it tells the mode chosen for the session, not that the mail went out.
  r.tls = tls;
  return r;
}

}  // namespace platform::mail
