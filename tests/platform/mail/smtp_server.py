"""The SMTP server of the mail tests, on the loopback.

usage: smtp_server.py OUT_DIR MODE [CERT KEY]
  MODE plain     an ordinary server
       starttls  offers STARTTLS with CERT/KEY and takes logins (user "hotel", password
                 "s3cret-pass") once the session is secure
       tls-refused  offers STARTTLS (with CERT/KEY) and then refuses it
       stall     accepts connections and never answers
Recipients whose address begins with "refuse" are refused (550).
Prints "ready PORT" once it listens; writes each message it accepts as OUT_DIR/N.txt:
header lines (tls, envelope, decoded headers), a line "---", then the decoded text.
"""
import email
import email.header
import email.policy
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, syntax


class RefusingTls(SMTP):
    @syntax("STARTTLS", when="tls_context")
    async def smtp_STARTTLS(self, arg):
        await self.push("454 4.7.0 TLS not available now")


class RefusingController(Controller):
    def factory(self):
        return RefusingTls(self.handler, **self.SMTP_kwargs)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        lines = [
            "tls=%d" % (1 if session.ssl else 0),
            "login=%s" % (session.login_data.decode() if isinstance(session.login_data, bytes) else (session.login_data or "")),
            "mail_from=%s" % envelope.mail_from,
            "rcpt=%s" % ",".join(envelope.rcpt_tos),
        ]
        for name in ("From", "To", "Subject", "Organization", "X-Mailer", "X-Priority", "Content-Type",
                     "Content-Transfer-Encoding", "MIME-Version"):
            lines.append("%s=%s" % (name.lower(), str(msg.get(name, ""))))
        body = msg.get_content()
        path = os.path.join(self.out, "%d.txt" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines) + "\n---\n" + body)
        os.rename(path + ".tmp", path)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"hotel" and auth_data.password == b"s3cret-pass"
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


def main():
    out, mode = sys.argv[1], sys.argv[2]
    port = free_port()
    if mode == "stall":
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", port))
        s.listen(8)
        print("ready %d" % port, flush=True)
        held = []
        while True:
            c, _ = s.accept()
            held.append(c)
    kwargs = {}
    if mode in ("starttls", "tls-refused"):
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(sys.argv[3], sys.argv[4])
        kwargs = dict(tls_context=ctx, require_starttls=False, authenticator=authenticator,
                      auth_require_tls=True)
    kind = RefusingController if mode == "tls-refused" else Controller
    controller = kind(Handler(out), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("ready %d" % port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
