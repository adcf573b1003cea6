"""The device's web server on port 80: its pages, the web login, the cookie hand-over, port faults."""

import http.server
import secrets
import threading
import urllib.parse

import silentport

SET_COOKIE_PATH = "/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd"


class WebServer:
    def __init__(self, state, log):
        self.dev = state
        self.log = log
        self.http = None
        self.port80_holders = []

    def start(self):
        dev = self.dev
        log = self.log

        class Handler(http.server.BaseHTTPRequestHandler):
            server_version = "NASWeb/1.0"

            def log_message(self, fmt, *args):
                pass

            def do_GET(self):
                if self.path.startswith(SET_COOKIE_PATH):
                    return self.set_cookie()
                log.write({"transport": "http", "kind": "http_get", "path": self.path,
                           "from": "%s:%d" % self.client_address, "headers": dict(self.headers)})
                body = ("<html><head><title>%s</title></head><body><h1>%s</h1><p>%s</p></body></html>"
                        % (dev.st["hostname"], dev.st["hostname"], dev.st["model"])).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def set_cookie(self):
                """The browser hand-over: sets the cookie it is given and sends the browser on."""
                query = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "",
                                              keep_blank_values=True)
                cookie = query.get("cookie", [""])[0]
                location = query.get("location", ["/"])[0] or "/"
                token = cookie.split(";", 1)[0].partition("=")[2] if cookie.startswith("authtok=") else ""
                with dev.lock:
                    valid = token in dev.tokens
                log.write({"transport": "http", "kind": "set_cookie", "path": self.path, "cookie": cookie,
                           "location": location, "token_valid": valid, "from": "%s:%d" % self.client_address})
                self.send_response(302)
                if cookie:
                    self.send_header("Set-Cookie", cookie)
                self.send_header("Location", location)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_POST(self):
                n = int(self.headers.get("Content-Length") or 0)
                raw = self.rfile.read(n) if n > 0 else b""
                form = urllib.parse.parse_qs(raw.decode("utf-8", "replace"), keep_blank_values=True)
                user = form.get("username", [""])[0]
                pw = form.get("password", [""])[0]
                rec = {"transport": "http", "kind": "weblogin", "path": self.path, "request_line": self.requestline,
                       "from": "%s:%d" % self.client_address, "headers": dict(self.headers), "body": raw.decode("latin-1"),
                       "username": user, "password": pw}
                ok = False
                if self.path == "/kelvo/cgi-bin/weblogin.cgi":
                    with dev.lock:
                        acct = dev.st["accounts"].get(user)
                        ok = acct is not None and acct["password"] == pw
                        token = secrets.token_hex(16) if ok else ""
                        if ok:
                            dev.tokens[token] = user
                rec["ok"] = ok
                rec["token"] = token if ok else ""
                log.write(rec)
                status = int(dev.st.get("web_login_status", 200)) if ok else 200
                body = (b"<html><body>login ok</body></html>" if ok else b"<html><body>login failed</body></html>")
                self.send_response(status)
                if ok:
                    self.send_header("Set-Cookie", "authtok=%s; path=/" % token)
                    if status in (301, 302, 303):
                        self.send_header("Location", "/kelvo/admin/index.html")
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.http = Server(("0.0.0.0", 80), Handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def stop(self):
        if self.http:
            self.http.shutdown()
            self.http.server_close()
            self.http = None
        for s in self.port80_holders:
            s.close()
        self.port80_holders = []

    def set_mode(self, mode):
        """open: the web server; closed: nothing listens (refused); drop: connections hang silently."""
        self.stop()
        if mode == "open":
            self.start()
        elif mode == "drop":
            self.port80_holders = silentport.hold_silent(80)

