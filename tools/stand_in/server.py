"""The HTTP server and its routes. Whatever lies in the folder "files" is served under the same path."""

import dataclasses
import secrets
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import quote

from .messages import Request, Response

LONGEST_STALL = 120
LARGEST_KEPT_BODY = 256 << 20


class Service:
    """Serves from entering a `with` block to leaving it."""

    def __init__(self, folder, port=0):
        self.folder = Path(folder)
        self.files = self.folder / "files"
        self.files.mkdir(parents=True, exist_ok=True)
        self.signing_key = secrets.token_hex(15)[:29]
        self.requests = []
        self.stopping = threading.Event()
        self._routes = {}
        self._overrides = []
        self._server = _Server(("127.0.0.1", port), _Handler)
        self._server.service = self
        self.url = f"http://127.0.0.1:{self._server.server_port}"
        self.referer = f"{self.url}/"

    def __enter__(self):
        threading.Thread(target=self._server.serve_forever, args=(0.05,), daemon=True).start()
        return self

    def __exit__(self, *_):
        self.stopping.set()
        self._server.shutdown()
        self._server.server_close()

    def settings(self):
        """A services.ini that points the module here."""
        values = dict.fromkeys(("AssetServer", "ConfigServer", "CloudServer", "PackageStore"), self.url)
        values.update(AssetDomain="127.0.0.1", Referer=self.referer, CloudSigningKey=self.signing_key)
        values.update(PackageSigner="Sample")  # Who signs the tests' sample program.
        return "[Services]\n" + "".join(f"{key}={value}\n" for key, value in values.items())

    def url_of(self, path):
        return self.url + quote(path)

    def route(self, method, path, handler, action=None):
        """The handler turns a Request into a Response. One script's actions may have a handler each."""
        self._routes[method, path, action] = handler

    def override(self, target_contains, **changes):
        """From now on, changes these fields of the Response to every matching request. The newest one wins."""
        self._overrides.insert(0, (target_contains, changes))

    def changes_for(self, target):
        return next((changes for text, changes in self._overrides if text in target), {})

    def answer(self, request):
        if request.path.startswith("/_control/"):
            return self._route(request)
        self.requests.append(request)
        changes = self.changes_for(request.target)
        # A request whose answer is replaced must not take effect.
        return dataclasses.replace(Response() if "body" in changes else self._route(request), **changes)

    def _route(self, request):
        handler = self._routes.get((request.method, request.path, request.query.get("action")))
        if handler:
            return handler(request)
        file = (self.files / request.path.lstrip("/")).resolve()
        if file.is_file() and file.is_relative_to(self.files.resolve()):
            return Response(file)
        return Response(b"<html>Not found</html>", 404)


class _Server(ThreadingHTTPServer):
    request_queue_size = 128

    def handle_error(self, request, client_address):
        if not isinstance(sys.exception(), ConnectionError):
            super().handle_error(request, client_address)


class _Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def do_GET(self):
        service = self.server.service
        body = self._read_body(service.changes_for(self.path).get("read_up_to"))
        response = service.answer(Request(self.command, self.path, self.headers, body))
        service.stopping.wait(response.delay)
        self._send(response)
        if response.stall_at is not None:
            service.stopping.wait(LONGEST_STALL)

    do_POST = do_GET

    def log_message(self, *_):
        pass

    def _read_body(self, limit):
        remaining = int(self.headers.get("Content-Length", 0))
        if limit is not None:
            return self.rfile.read(min(remaining, limit))
        if remaining <= LARGEST_KEPT_BODY:
            return self.rfile.read(remaining)
        while remaining and (block := self.rfile.read(min(remaining, 1 << 20))):
            remaining -= len(block)
        return b""

    def _send(self, response):
        is_file = isinstance(response.body, Path)
        length = response.body.stat().st_size if is_file else len(response.body)
        self.send_response(response.status)
        for name, value in {**response.headers, "Connection": "close"}.items():
            self.send_header(name, value)
        if not response.omit_length and not response.endless:
            self.send_header("Content-Length", length)
        self.end_headers()
        while response.endless and not self.server.service.stopping.is_set():
            self.wfile.write(response.body)

        count = min(limit for limit in (length, response.cut_off_at, response.stall_at) if limit is not None)
        if response.trickle:
            for byte in (response.body.read_bytes() if is_file else response.body)[:count]:
                self.wfile.write(bytes([byte]))
                self.server.service.stopping.wait(response.trickle)
        elif not is_file:
            self.wfile.write(response.body[:count])
        elif count:
            with response.body.open("rb") as file:
                self.connection.sendfile(file, count=count)
