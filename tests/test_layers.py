"""Includes point down only, and the operating system shows only behind the seam."""

import re
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "src"
FLOORS = [["platform"], ["common"], ["audio", "backup", "lyrics", "streamtext"], ["assets"], ["ui"], ["plugin"]]
HEIGHT = {folder: height for height, folders in enumerate(FLOORS) for folder in folders}


def faults_of(file, text):
    folder = file.parts[0]
    for included in re.findall(r'#include "(\w+)/', text):
        if included != folder and HEIGHT[included] >= HEIGHT[folder]:
            yield f"includes from {included}/"
    if folder != "platform" and re.search(r"_WIN32|Q_OS_|__linux__|<(windows|unistd)\.h>|platform/(windows|linux)/", text):
        yield "shows the operating system"
    if folder == "platform" and file.parts[1] != "linux" and re.search(r"#include <(Q|obs|util/|graphics/)", text):
        yield "needs Qt or libobs"


class Layers(unittest.TestCase):
    def test_every_source_file(self):
        files = [file.relative_to(SOURCE) for file in SOURCE.rglob("*.[ch]pp")]
        self.assertTrue(files)
        faults = [f"{file} {fault}" for file in files for fault in faults_of(file, (SOURCE / file).read_text("utf-8"))]
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
