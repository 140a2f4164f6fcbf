"""A private OBS Studio: a copy of the program in the folder layout of Windows, and a home folder of its own."""

import os
import shutil
import subprocess
import time
from pathlib import Path

REBUILT_OBS = Path(__file__).resolve().parent.parent / ".deps/obs"

# Skips the first-run wizard and every question at start-up.
GLOBAL_INI = """[General]
FirstRun=true
Language=zh-CN
LastVersion=486539266
EnableAutoUpdates=false
ConfirmOnExit=false

[BasicWindow]
SysTrayEnabled=false

[Basic]
Profile=Demo
ProfileDir=Demo
"""

# Small and slow, because without a graphics card every frame is drawn by the processor.
PROFILE_INI = """[General]
Name=Demo

[Video]
BaseCX=1280
BaseCY=720
OutputCX=640
OutputCY=360
FPSType=1
FPSInt=15
"""


def wait_until(condition, description, timeout=60):
    """Polls until the condition gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while not (result := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {description}")
        time.sleep(0.03)
    return result


def take_screenshot(file):
    Path(file).parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["import", "-window", "root", file], check=True)


class ObsSandbox:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.root = self.folder / "obs"
        self.executable = self.root / "bin/64bit/obs"
        self.plugins = self.root / "obs-plugins/64bit"
        self.downloads = self.executable.parent / "下载目录"
        self.home = self.folder / "home"
        self.temp = self.folder / "tmp"
        self.config = self.home / ".config/obs-studio"
        self.module_config = self.config / "plugin_config/quelvar"
        self.environment = {}
        self.process = None
        if not self.executable.exists():
            self._copy_program()
            self._ignore_other_instances()
            self._write_configuration()

    def install(self, module):
        shutil.copy(module, self.plugins)

    def use_services(self, service):
        (self.module_config / "services.ini").write_text(service.settings(), encoding="utf-8")

    def start(self):
        environment = {
            **os.environ,
            "HOME": str(self.home),
            "TMPDIR": str(self.temp),
            "XDG_CACHE_HOME": os.environ.get("XDG_CACHE_HOME", str(Path.home() / ".cache")),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            **self.environment,
        }
        with (self.folder / "output.txt").open("ab") as output:
            self.process = subprocess.Popen(
                [self.executable], cwd=self.executable.parent, env=environment, stdout=output, stderr=output
            )

    def log_file(self):
        """The log of the latest run, if there is one yet."""
        return max(self.config.glob("logs/*.txt"), key=lambda file: file.stat().st_mtime, default=None)

    def log(self):
        file = self.log_file()
        return file.read_text(encoding="utf-8", errors="replace") if file else ""

    def output(self):
        """All that OBS has printed, which includes a sanitizer's report."""
        return (self.folder / "output.txt").read_text(encoding="utf-8", errors="replace")

    def _copy_program(self):
        if (REBUILT_OBS / "bin").exists():
            for part in ("bin", "data", "obs-plugins"):
                shutil.copytree(REBUILT_OBS / part, self.root / part, symlinks=True)
            return
        # The system's OBS finds its own files wherever it is, and looks for modules in this layout too.
        for folder in (self.executable.parent, self.plugins, self.root / "data/obs-plugins"):
            folder.mkdir(parents=True)
        shutil.copy(shutil.which("obs"), self.executable)

    def _ignore_other_instances(self):
        """OBS stops to ask when it finds another OBS in this list of sockets, so our copy is given no list to read.
        The option --multi would not do: an OBS that the module restarts gets no options."""
        self.executable.write_bytes(self.executable.read_bytes().replace(b"/proc/net/unix\0", b"/proc/net/none\0"))

    def _write_configuration(self):
        profile = self.config / "basic/profiles/Demo"
        for folder in (profile, self.module_config, self.temp):
            folder.mkdir(parents=True, exist_ok=True)
        (self.config / "global.ini").write_text(GLOBAL_INI)
        (profile / "basic.ini").write_text(PROFILE_INI)
