"""A stand-in for the GDTF Share web API for the client's tests, over TLS.

usage: share_server.py CERT KEY FOLDER
Serves on 127.0.0.1 at a free port and prints the port on its first line.
Under /apis/public/:
  POST login.php   the body must be {"password":"pw","user":"ann"}; sets the
                   cookie "session=s1" and answers {"result":true}, else
                   {"result":false,"error":"wrong password"}
  GET getList.php  with the cookie: FOLDER/list.json when there is one, else
                   a one-entry list; without: 401
  GET downloadFile.php?rid=N  with the cookie: FOLDER/N; 1001 answers after
                   3 s, 1002 sends 5000 bytes, 1003 sends 5000 bytes with no
                   length announced; without the cookie: 403
GET /seen answers what the last sign-in sent: its body, Content-Type and
User-Agent, how many sign-ins came, and the cookies of the last request
before it, as JSON.
"""
import http.server
import json
import ssl
import sys
import time

cert, key, folder = sys.argv[1:4]
seen = {}
LIST = {"result": True, "timestamp": "2026-12-01", "list": [
    {"rid": 1, "fixture": "Spot", "manufacturer": "Acme", "revision": "r1"}]}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for h in headers:
            self.send_header(*h)
        self.end_headers()
        self.wfile.write(body)

    def signed_in(self):
        return "session=s1" in self.headers.get("Cookie", "")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path != "/apis/public/login.php":
            return self.answer(404, b"")
        seen["logins"] = seen.get("logins", 0) + 1
        seen.update(body=body.decode("utf-8", "replace"),
                    content_type=self.headers.get("Content-Type", ""),
                    agent=self.headers.get("User-Agent", ""))
        if body == b'{"password":"pw","user":"ann"}':
            return self.answer(200, b'{"result":true}', [("Set-Cookie", "session=s1; Path=/")])
        return self.answer(200, b'{"result":false,"error":"wrong password"}')

    def do_GET(self):
        if self.path == "/seen":
            return self.answer(200, json.dumps(seen).encode())
        seen["cookie"] = self.headers.get("Cookie", "")
        if self.path == "/apis/public/getList.php":
            if not self.signed_in():
                return self.answer(401, b"{}")
            try:
                with open(folder + "/list.json", "rb") as f:
                    return self.answer(200, f.read())
            except OSError:
                return self.answer(200, json.dumps(LIST).encode())
        if self.path.startswith("/apis/public/downloadFile.php?rid="):
            if not self.signed_in():
                return self.answer(403, b"")
            rid = self.path.split("=", 1)[1]
            if rid == "1001":
                time.sleep(3)
                return self.answer(200, b"late")
            if rid == "1002":
                return self.answer(200, b"x" * 5000)
            if rid == "1003":
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(b"x" * 5000)
                self.close_connection = True
                return
            try:
                with open(folder + "/" + str(int(rid)), "rb") as f:
                    return self.answer(200, f.read())
            except (OSError, ValueError):
                return self.answer(404, b"")
        return self.answer(404, b"")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.handle_error = lambda request, address: None  # a client that hangs up is expected
server.daemon_threads = True
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
