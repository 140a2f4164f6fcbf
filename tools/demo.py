"""Runs OBS with the module and the stand-in web services, until OBS is closed or a screenshot is taken."""

import argparse
import shutil
import subprocess
import sys
import time
from pathlib import Path

import stand_in
from obs_sandbox import ObsSandbox, take_screenshot, wait_until
from sample_items import lay_sample_items


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("module", type=Path)
    parser.add_argument("folder", type=Path, help="kept from one run to the next")
    parser.add_argument("--screenshot", type=Path)
    arguments = parser.parse_args()

    obs = ObsSandbox(arguments.folder)
    obs.install(arguments.module)
    if not (items := obs.downloads / "流光字").exists():
        lay_sample_items(items)
    shutil.rmtree(obs.config / "logs", ignore_errors=True)
    with stand_in.make_service(arguments.folder / "services") as service:
        obs.use_services(service)
        obs.start()
        if arguments.screenshot:
            wait_until(lambda: "Switched to scene" in obs.log() or obs.process.poll() is not None, "OBS to start")
            time.sleep(2)  # For the window to be painted.
            take_screenshot(arguments.screenshot)
            print(arguments.screenshot)
            # Through the window manager: OBS handles SIGINT inside the signal handler, and may crash doing so.
            subprocess.run(["xdotool", "key", "alt+F4"], check=True)
        if obs.process.wait() != 0:
            sys.exit(f"error: OBS ended with {obs.process.returncode}; see {obs.folder / 'output.txt'}")


if __name__ == "__main__":
    main()
