"""Runs the stand-in until its parent ends. Prints its address, and writes a services.ini into its folder."""

import argparse
import os
import time
from pathlib import Path

from . import make_service

parser = argparse.ArgumentParser(prog="stand_in", description=__doc__)
parser.add_argument("folder", type=Path)
parser.add_argument("--port", type=int, default=0)
arguments = parser.parse_args()

parent = os.getppid()
with make_service(arguments.folder, arguments.port) as service:
    (arguments.folder / "services.ini").write_text(service.settings(), encoding="utf-8")
    print(service.url, flush=True)
    while os.getppid() == parent:
        time.sleep(0.5)
