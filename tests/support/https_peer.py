"""A local HTTPS server for tests that stands in for an outside service.

It listens on 127.0.0.1 at a free port, with a certificate of the test PKI,
optionally requiring a client certificate of a given CA. Every request is
recorded as one JSON line in <folder>/requests.jsonl: the request line, the
headers in the order they came, the body, the client's certificate and
whatever the service adds (its checks, its answer). A refused TLS handshake
is recorded too. The port is written to <folder>/port once the server listens.

A service subclasses RecordingHandler and implements answer(); the record is
written before the answer goes out, so a test sees requests that were never
answered. Standard library only; the process ends on SIGTERM.
"""

import argparse
import json
import os
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def name_text(name):
    """An X.509 name from ssl.getpeercert() as "C=SI, O=..., CN=..."."""
    short = {"countryName": "C", "organizationName": "O", "organizationalUnitName": "OU",
             "commonName": "CN", "localityName": "L", "stateOrProvinceName": "ST"}
    parts = []
    for rdn in name:
        for key, value in rdn:
            parts.append("%s=%s" % (short.get(key, key), value))
    return ", ".join(parts)


class RecordingServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, folder, context, handler):
        self.folder = folder
        self.context = context
        self.lock = threading.Lock()
        self.log_path = os.path.join(folder, "requests.jsonl")
        super().__init__(("127.0.0.1", 0), handler)

    # The handshake runs in the request's own thread, so a client that stalls
    # in it holds up nobody else.
    def finish_request(self, request, client_address):
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            self.record({"tls_error": str(error)})
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def record(self, entry):
        entry.setdefault("time", time.time())
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry, ensure_ascii=False) + "\n")
                log.flush()


class RecordingHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def peer(self):
        certificate = self.connection.getpeercert()
        if not certificate:
            return None
        return {"subject": name_text(certificate.get("subject", ())),
                "issuer": name_text(certificate.get("issuer", ())),
                "serial": certificate.get("serialNumber", ""),
                "pem": ssl.DER_cert_to_PEM_cert(self.connection.getpeercert(binary_form=True))}

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        entry = {"line": self.requestline,
                 "headers": [[k, v] for k, v in self.headers.items()],
                 "body": body.decode("utf-8", errors="replace"),
                 "peer": self.peer()}
        self.answer(entry, body)

    do_GET = handle_any
    do_POST = handle_any

    def answer(self, entry, body):
        """Records the entry and sends a reply; subclasses decide both."""
        self.server.record(entry)
        self.send_bytes(404, b"", "text/plain")

    def send_bytes(self, status, payload, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(payload)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(payload)
        self.wfile.flush()
        self.close_connection = True


def base_arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--folder", required=True, help="where the port, the log and the scenario live")
    parser.add_argument("--cert", required=True, help="server certificate (PEM)")
    parser.add_argument("--key", required=True, help="server key (PEM)")
    parser.add_argument("--client-ca", help="CA whose client certificates are accepted")
    parser.add_argument("--client-cert", choices=["required", "optional", "none"], default="required")
    return parser


def serve(arguments, handler, make_server=None):
    """Listens until the process is ended; make_server (context) may build a
    RecordingServer subclass."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(arguments.cert, arguments.key)
    if arguments.client_cert != "none":
        context.verify_mode = ssl.CERT_REQUIRED if arguments.client_cert == "required" else ssl.CERT_OPTIONAL
        context.load_verify_locations(arguments.client_ca)

    server = make_server(context) if make_server else RecordingServer(arguments.folder, context, handler)
    port_file = os.path.join(arguments.folder, "port")
    with open(port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    server.serve_forever()
