#!/usr/bin/env python3
"""A stand-in for the business register's web site (AJPES) in tests.

It listens on 127.0.0.1 at a free port, over HTTPS with a certificate of the
test PKI, or with --plain over plain http (a listener that only records, to
show that nothing reaches it). What it serves is read for every request from
<folder>/site.json, written by the test:

  {"user": ..., "password": ...,
   "pages": {"/path": {"status": 200, "body": "<html>...",
                       "location": "https://...",   (sent as Location)
                       "delay": 0,                  (seconds before answering)
                       "login": false}}}            (needs a logged-in session)

The log-in form (POST /MDScripts/ajax.asp?method=checkuser, fields uporabnik
and geslo, decoded as a web server decodes a form) always starts a new site
session: it sets the cookie ASPSESSIONIDMOSTREL (a session cookie, path /),
and the session is logged in when the user and the password match. GET
/login/logout.asp ends the session of the cookie. A page with "login": true
asked for without a logged-in session answers with the site's log-in page
(status 200, <form id="prijava">). A path without a page answers 404.

Every request is recorded (see https_peer.py) with, in addition: method,
path, query, form (the decoded body fields as [name, value] pairs), cookies
(the Cookie header as an object) and session ("valid", "invalid" or "none").
"""

import json
import os
import secrets
import sys
import threading
import time
from http.server import ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402

COOKIE = "ASPSESSIONIDMOSTREL"
LOGIN_PATH = "/MDScripts/ajax.asp"
LOGOUT_PATH = "/login/logout.asp"
LOGIN_PAGE = ('<html><head><title>Prijava</title></head><body>'
              '<form id="prijava" method="post"><input name="uporabnik"/><input name="geslo"/></form>'
              '</body></html>')


def parse_cookies(header):
    cookies = {}
    for part in (header or "").split(";"):
        name, _, value = part.strip().partition("=")
        if name:
            cookies[name] = value
    return cookies


class SiteHandler(https_peer.RecordingHandler):

    def peer(self):
        return None if self.server.plain else super().peer()

    def answer(self, entry, body):
        site = self.server.site()
        parts = urlsplit(self.path)
        cookies = parse_cookies(self.headers.get("Cookie"))
        token = cookies.get(COOKIE)
        entry.update({"method": self.command, "path": parts.path, "query": parts.query,
                      "form": [[k, v] for k, v in parse_qsl(body.decode("utf-8", errors="replace"),
                                                            keep_blank_values=True)],
                      "cookies": cookies, "session": self.server.session_state(token)})
        self.server.record(entry)

        if self.server.plain:
            return self.send_page(404, "")

        if self.command == "POST" and parts.path == LOGIN_PATH and parts.query == "method=checkuser":
            fields = dict(entry["form"])
            accepted = fields.get("uporabnik") == site.get("user") and fields.get("geslo") == site.get("password")
            token = self.server.new_session(accepted)
            text = "OK" if accepted else "Napacno uporabnisko ime ali geslo"
            return self.send_page(200, "<html><body><p id=\"login\">%s</p></body></html>" % text,
                                  cookie="%s=%s; path=/" % (COOKIE, token))

        if parts.path == LOGOUT_PATH:
            self.server.end_session(token)
            return self.send_page(200, "<html><body><p id=\"logout\">Odjava</p></body></html>")

        page = site.get("pages", {}).get(parts.path)
        if page is None:
            return self.send_page(404, "<html><body><h1>404</h1></body></html>")
        if page.get("delay"):
            time.sleep(float(page["delay"]))
        if page.get("login") and self.server.session_state(token) != "valid":
            return self.send_page(200, LOGIN_PAGE)
        self.send_page(int(page.get("status", 200)), page.get("body", ""), location=page.get("location"))

    def send_page(self, status, text, cookie=None, location=None):
        payload = text.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(payload)))
            if cookie:
                self.send_header("Set-Cookie", cookie)
            if location:
                self.send_header("Location", location)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(payload)
            self.wfile.flush()
        except OSError:
            pass  # the client gave up (a slow page)
        self.close_connection = True


class SiteState:
    """What the site remembers between requests: its sessions."""

    def init_state(self, folder, plain):
        self.plain = plain
        self.sessions = {}
        self.sessions_lock = threading.Lock()
        self.site_path = os.path.join(folder, "site.json")

    def site(self):
        try:
            with open(self.site_path, encoding="utf-8") as source:
                return json.load(source)
        except (OSError, ValueError):
            return {}

    def new_session(self, logged_in):
        token = secrets.token_hex(12)
        with self.sessions_lock:
            self.sessions[token] = logged_in
        return token

    def end_session(self, token):
        with self.sessions_lock:
            self.sessions.pop(token, None)

    def session_state(self, token):
        if token is None:
            return "none"
        with self.sessions_lock:
            return "valid" if self.sessions.get(token) else "invalid"


class SiteServer(SiteState, https_peer.RecordingServer):

    def __init__(self, folder, context):
        self.init_state(folder, False)
        https_peer.RecordingServer.__init__(self, folder, context, SiteHandler)


class PlainServer(SiteState, https_peer.RecordingServer):
    """The same recorder without TLS."""

    def __init__(self, folder):
        self.init_state(folder, True)
        https_peer.RecordingServer.__init__(self, folder, None, SiteHandler)

    def finish_request(self, request, client_address):
        ThreadingHTTPServer.finish_request(self, request, client_address)


def main():
    parser = https_peer.base_arguments("local business-register web site for tests")
    parser.add_argument("--plain", action="store_true", help="plain http, only recording (--cert, --key unused)")
    arguments = parser.parse_args()
    if arguments.plain:
        server = PlainServer(arguments.folder)
        port_file = os.path.join(arguments.folder, "port")
        with open(port_file + ".part", "w") as out:
            out.write(str(server.server_address[1]))
        os.replace(port_file + ".part", port_file)
        server.serve_forever()
    else:
        arguments.client_cert = "none"
        https_peer.serve(arguments, SiteHandler, lambda context: SiteServer(arguments.folder, context))


if __name__ == "__main__":
    main()
