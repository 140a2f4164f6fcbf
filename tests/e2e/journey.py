"""The base of every end-to-end test: a real OBS with the module, used through its widgets as a streamer would."""

import configparser
import contextlib
import json
import os
import re
import signal
import socket
import subprocess
import tempfile
import unittest
from pathlib import Path

import stand_in
from obs_sandbox import ObsSandbox, take_screenshot, wait_until

BUILD = Path(os.environ["QUELVAR_BUILD"])

# What OBS itself sometimes leaves of its own allocations.
LEAKS_OF_OBS = 1

GEAR = "音频输出设置"
LIBRARY = "素材库"


class Journey(unittest.TestCase):
    """Call start(). If OBS still runs when the test ends, it is closed and must exit cleanly."""

    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.service = self.enterContext(stand_in.make_service(self.folder / "services"))
        self.obs = ObsSandbox(self.folder)
        self.obs.install(BUILD / "quelvar.so")
        self.obs.install(BUILD / "test-driver.so")
        self.obs.use_services(self.service)
        self.driver_file = self.folder / "driver.txt"
        self.obs.environment["QUELVAR_DRIVER_FILE"] = str(self.driver_file)
        if preload := os.environ.get("QUELVAR_PRELOAD"):
            # OBS has leaks of its own; what it counts itself is checked instead.
            self.obs.environment.update(LD_PRELOAD=preload, ASAN_OPTIONS="detect_leaks=0")
            # A sanitizer's dlopen does not search OBS's own folder.
            self.obs.environment["LD_LIBRARY_PATH"] = str(self.obs.executable.parent)
        if scale := os.environ.get("QUELVAR_SCALE"):
            # As the system scales a laptop's screen.
            self.obs.environment["QT_SCALE_FACTOR"] = scale
        self.pid = None
        self.addCleanup(self._end)

    # OBS as a whole

    def start(self):
        self.obs.start()
        self.attach()

    def attach(self):
        """Connects to the OBS that is starting, also to one that the module has restarted."""
        self._wait_until_loaded()
        port, self.pid = map(int, self.driver_file.read_text().split())
        self.driver_file.unlink()
        with socket.create_connection(("127.0.0.1", port), timeout=60) as connection:
            self._driver = connection.makefile("rw", encoding="utf-8")

    def quit(self):
        self.call("quit")
        self.expect_exit()

    def expect_exit(self):
        """Waits for OBS to end, and checks that it did so cleanly. Its log is then in self.last_log."""
        log_file = self.obs.log_file()
        self._driver.close()
        wait_until(lambda: not is_running(self.pid), "OBS to exit")
        started_here, self.pid = self.pid == self.obs.process.pid, None
        self.last_log = log_file.read_text(encoding="utf-8", errors="replace")
        if started_here:
            self.assertEqual(self.obs.process.wait(), 0, self.obs.output()[-6000:])
        self.assertNotRegex(self.last_log, r"source\(s\) were remaining|Not all sources were cleared")
        self.assertLessEqual(int(re.search(r"memory leaks: (\d+)", self.last_log).group(1)), LEAKS_OF_OBS)

    def restart(self):
        self.quit()
        self.start()

    def follow_restart(self):
        """For when the module restarts OBS."""
        self.expect_exit()
        self.attach()

    def call(self, command, **arguments):
        """Runs one of the commands in driver/."""
        print(json.dumps({"command": command, **arguments}), file=self._driver, flush=True)
        reply = json.loads(self._driver.readline() or '{"error": "OBS has gone"}')
        if "error" in reply:
            raise RuntimeError(f"{command}: {reply['error']}")
        return reply["result"]

    def wait_for_log(self, text):
        wait_until(lambda: text in self.obs.log(), f"the log line {text}")

    def saved_settings(self):
        """The module's section of OBS's configuration file."""
        parser = configparser.RawConfigParser(strict=False)
        parser.optionxform = str
        parser.read(self.obs.config / "global.ini", encoding="utf-8-sig")
        return dict(parser["Quelvar"]) if "Quelvar" in parser else {}

    def preset_settings(self, **settings):
        """Adds the module's section to that file, before the first start."""
        with (self.obs.config / "global.ini").open("a", encoding="utf-8") as file:
            file.write("\n[Quelvar]\n" + "".join(f"{key}={value}\n" for key, value in settings.items()))

    def scene_items(self):
        """The names in the current scene, from the bottom to the top."""
        return [item["name"] for item in self.call("scene")["settings"]["items"]]

    def rendered(self, name):
        """What the source draws right now, as a PNG. None while it has no size."""
        file = self.folder / "rendered.png"
        return file.read_bytes() if self.call("render", name=name, file=str(file)) else None

    def pixels_of(self, name):
        """The same as a list of pixels, each the four bytes RGBA."""
        png = self.rendered(name)
        data = subprocess.check_output(["convert", "-", "-depth", "8", "rgba:-"], input=png) if png else b""
        return [data[at : at + 4] for at in range(0, len(data), 4)]

    def screenshot(self, name):
        """Saves the whole screen in the build folder, for a person to look at."""
        self.call("widgets")
        take_screenshot(BUILD / "screenshots" / f"{name}.png")

    # Widgets. Each is a dictionary of its properties; see driver/widget-commands.cpp.

    def widgets(self, **wanted):
        """The visible widgets that have these properties. A wanted value may be a compiled expression."""
        return [each for each in self.call("widgets") if all(matches(each[key], wanted[key]) for key in wanted)]

    def find(self, **wanted):
        """Waits for such a widget."""
        try:
            return wait_until(lambda: self.widgets(**wanted), wanted, timeout=30)[0]
        except TimeoutError:
            self.screenshot(f"failed-{self.id()}")
            self.fail(f"no widget {wanted} among {[each['text'] for each in self.widgets() if each['text']]}")

    def wait_until_gone(self, **wanted):
        wait_until(lambda: not self.widgets(**wanted), f"{wanted} to go")

    def click(self, text=None, **wanted):
        """Clicks the button with this text, or whatever widget has these properties."""
        if text is not None:
            wanted = {"text": text, "type": re.compile("Button|CheckBox"), **wanted}
        self.call("click", id=self.find(enabled=True, **wanted)["id"])

    def select(self, item, **wanted):
        """Chooses the item in whichever combo box, list or row of tabs has it."""
        widget = self.find(items=item, **wanted)
        self.call("select", id=widget["id"], value=[matches(each, item) for each in widget["items"]].index(True))

    def enter(self, value, **wanted):
        self.call("enter", id=self.find(**wanted)["id"], value=value)

    def close_window(self, title):
        self.call("close", id=self.find(window=title, parent=-1)["id"])

    def answer(self, title, text_contains, button="OK"):
        """Waits for the message box, presses "OK", "Yes" or "No", and returns the box's text."""
        box = self.find(type="QMessageBox", window=title, text=re.compile(re.escape(text_contains)))
        names = {"OK": "确定", "Yes": "是(&Y)", "No": "否(&N)"}
        buttons = self.find(type="QDialogButtonBox", parent=box["id"])
        self.click(names[button], parent=buttons["id"])
        return box["text"]

    # The module's windows

    def open_settings(self):
        self.click(toolTip=GEAR)

    def open_more_tab(self):
        self.open_settings()
        self.select("更多功能")

    def open_library(self, category=None):
        """Waits for the first page, because no category can be chosen while it loads."""
        self.open_more_tab()
        self.click("打开素材库")
        self.find(text=re.compile(r"^共 \d+ 个素材"))
        if category:
            self.click(category, window=LIBRARY)

    def _wait_until_loaded(self):
        """Debian's OBS forks to probe each plug-in. AddressSanitizer's allocator does not survive a fork while
        another thread is in it, so now and then such a child hangs, and OBS with it. Only then is it started anew."""
        earlier = set()
        for _ in range(12):
            with contextlib.suppress(TimeoutError):
                return wait_until(self.driver_file.exists, "OBS to finish loading", timeout=15)
            running = processes_of(self.obs.executable)
            if len(running) > 1 and running == earlier:
                self._kill()
                self.obs.start()
            earlier = running
        self.fail(f"OBS did not finish loading:\n{self.obs.output()[-6000:]}")

    def _end(self):
        try:
            if self.pid:
                self.quit()
        except BaseException:
            print(self.obs.output()[-6000:])
            raise
        finally:
            self._kill()

    def _kill(self):
        for pid in processes_of(self.obs.executable):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        if self.obs.process:
            self.obs.process.wait()


def matches(actual, wanted):
    if isinstance(actual, list) and not isinstance(wanted, list):
        return any(matches(each, wanted) for each in actual)
    if isinstance(wanted, re.Pattern):
        return isinstance(actual, str) and bool(wanted.search(actual))
    return actual == wanted


def processes_of(executable):
    pids = set()
    for process in Path("/proc").glob("[0-9]*"):
        with contextlib.suppress(OSError):
            if (process / "exe").samefile(executable):
                pids.add(int(process.name))
    return pids


def is_running(pid):
    try:
        return "State:\tZ" not in Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return False
