"""A local HTTPS file server for the library download tests.

usage: https_server.py CERT KEY FOLDER
Serves FOLDER on 127.0.0.1 at a free port and prints the port on its first
line. "/to-http/..." answers with a redirect to the same path over plain
HTTP, which a client that speaks only HTTPS must refuse; "/agent" answers
with the request's User-Agent.
"""
import functools
import http.server
import ssl
import sys

cert, key, folder = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/to-http/"):
            self.send_response(302)
            port = self.server.server_address[1]
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (port, self.path[9:]))
            self.end_headers()
            return
        if self.path == "/agent":
            body = self.headers.get("User-Agent", "").encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.handle_error = lambda request, address: None  # a client that hangs up is expected
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
