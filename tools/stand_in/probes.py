"""Routes without state, for testing an HTTP client."""

import zlib

from .messages import Response


def register(service):
    service.route("GET", "/probe/bytes", send_bytes)
    service.route("GET", "/probe/redirect", lambda request: Response(b"moved", 302, {"Location": request.query["to"]}))
    service.route("GET", "/probe/回声", echo)
    service.route("POST", "/probe/回声", echo)
    service.route("POST", "/probe/form", describe_form)
    service.route("POST", "/probe/discard", lambda _: Response(b"received"))


def send_bytes(request):
    """`count` letters from "a" to "z" and round again. Every other query value sets a field of the Response."""
    fields = {name: int(value) for name, value in request.query.items()}
    count = fields.pop("count", 0)
    return Response((b"abcdefghijklmnopqrstuvwxyz" * (count // 26 + 1))[:count], **fields)


def echo(request):
    headers = "".join(f"{name}: {value}\n" for name, value in request.headers.items())
    return Response(f"{request.method} {request.target}\n{headers}\n".encode() + request.body)


def describe_form(request):
    """A line for each part: a field's value, or a file's name, size and CRC-32."""
    lines = (
        f"{name}={content.decode()}" if file is None else f"{name}:{file}:{len(content)}:{zlib.crc32(content)}"
        for name, file, content in request.form()
    )
    return Response("\n".join(lines).encode())
