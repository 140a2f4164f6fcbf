"""What a route is given and what it returns."""

import email.parser
import email.policy
import json
from dataclasses import dataclass, field
from email.message import Message
from pathlib import Path
from urllib.parse import parse_qsl, unquote, urlsplit


@dataclass
class Request:
    method: str
    target: str  # As it stood in the request line.
    headers: Message
    body: bytes

    @property
    def path(self):
        return unquote(urlsplit(self.target).path)

    @property
    def query(self):
        return dict(parse_qsl(urlsplit(self.target).query, keep_blank_values=True))

    def json(self):
        return json.loads(self.body)

    def form(self):
        """The parts of a multipart body, in order, as (name, file name, bytes)."""
        head = f"Content-Type: {self.headers['Content-Type']}\r\n\r\n".encode()
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + self.body)
        if message.defects or not message.is_multipart():
            raise ValueError(f"malformed multipart body: {message.defects}")
        return [
            (part.get_param("name", header="Content-Disposition"), part.get_filename(), part.get_payload(decode=True))
            for part in message.iter_parts()
        ]


@dataclass
class Response:
    body: bytes | Path = b""
    status: int = 200
    headers: dict = field(default_factory=dict)

    # Ways to misbehave.
    delay: float = 0  # Seconds before the status line.
    omit_length: bool = False
    trickle: float = 0  # Seconds between one byte of the body and the next.
    cut_off_at: int | None = None  # The connection is closed after this many bytes of the body.
    stall_at: int | None = None  # The connection stays open, but silent, after this many.
    endless: bool = False  # The body is sent again and again, without a length, until the client goes.
    read_up_to: int | None = None  # Only so much of the request body is read before the answer.


def json_response(value, status=200):
    body = json.dumps(value, ensure_ascii=False).encode()
    return Response(body, status, {"Content-Type": "application/json; charset=utf-8"})
