#pragma once
// One e-mail message sent through an SMTP server, on libcurl.
//
// The message is plain text in UTF-8, composed here as a MIME message: the body in base64,
// the names and the subject in RFC 2047 encoded words when they are not plain ASCII, so that
// accents arrive intact whatever the servers on the way do with 8-bit text.
//
// Transport security. Before the message, a short first session asks the server what it
// offers (EHLO, then NOOP, without a log-in). When it offers STARTTLS, the message goes in a
// session that must switch to TLS: a server that offered it and then refuses it, or whose
// certificate does not verify, fails the send; nothing then goes in clear. With a log-in the
// session must be TLS in any case, so that the password never travels in clear. A server that
// offers no STARTTLS gets the message in clear (port 25 as it always worked). Port 465 is TLS
// from the first byte (smtps). Certificates are verified against the system's authorities and
// the optional extra file; the host name must match.
//
// The password is handed to libcurl and to nothing else: no log, no result text holds it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::mail {

struct Address {
  std::string name;   // shown in the header; may be empty or the address itself
  std::string email;  // local@domain, plain ASCII
};

struct Message {
  std::string mailer;        // X-Mailer
  std::string fromName;      // the sender's name; empty: the address alone
  std::string from;          // the sender's address
  std::string organization;  // Organization
  std::string subject;
  std::vector<Address> to, cc, bcc;
  int priority = 3;  // X-Priority: 1 highest .. 5 lowest; anything else: no header
  std::string text;  // UTF-8; line breaks CR LF or LF
};

struct Server {
  std::string host;  // "host" or "host:port"; port 25 by default
  std::string user;  // log-in when not empty
  std::string password;
  std::chrono::milliseconds timeout{30000};  // the whole send, both sessions together
  std::string caFile;  // PEM file of further trusted certificates; empty: the system's only
  // Called while the message goes out; answering false stops the send.
  std::function<bool(uint64_t sent, uint64_t total)> progress;
};

enum class Failure : uint8_t {
  None,
  BadArguments,  // no server, no sender or no recipient, or one that is not an address
  NoSockets,     // the transfer library could not start
  Resolve,       // the server's name is not known
  Connect,       // no connection (refused, unreachable, or none within the timeout)
  Tls,           // the secure session could not be made (refused, certificate not trusted)
  Send,
  Receive,  // the connection broke, or the server stopped answering within the timeout
  Refused,  // the server answered with an error (a recipient or the sender refused)
  Login,    // the log-in was refused
  OutOfMemory,
  Cancelled,
  Other,
};

struct Result {
  Failure failure = Failure::None;
  long serverCode = 0;  // the server's last reply code, 0 when none
  bool tls = false;     // the message session ran over TLS
  bool timedOut = false;
  std::string detail;  // what went wrong, in libcurl's words
  bool ok() const { return failure == Failure::None; }
};

// Sends the message; blocks at most about the server's timeout.
Result send(const Server& server, const Message& message);

// ---- The pieces, for the tests

// The whole message as sent: headers, a blank line, the base64 body; every line ended by CR LF.
std::string compose(const Message& m, std::string_view date, std::string_view messageId);
// A header text as it may stand in a header: itself when plain printable ASCII, else UTF-8
// encoded words (folded every 45 bytes, never inside a character). Line breaks become blanks.
std::string headerText(std::string_view text);
// Whether the text is an address the system sends to: local@domain in printable ASCII, without
// blanks, angle brackets or the other characters that end an address in a command.
bool isAddress(std::string_view email);
// "host:port" split, with the default port; false when the text is no host name or address.
bool splitHost(std::string_view text, std::string& host, unsigned& port);

}  // namespace platform::mail
