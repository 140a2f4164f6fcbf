"""How much longer OBS takes to finish loading with the module than without it."""

import statistics
import time
import unittest

from journey import BUILD, Journey

PAIRS = 31


class Startup(Journey):
    def seconds_to_load(self, with_module):
        (self.obs.plugins / "quelvar.so").unlink(missing_ok=True)
        if with_module:
            (self.obs.plugins / "quelvar.so").symlink_to(BUILD / "quelvar.so")
        begin = time.perf_counter()
        self.obs.start()
        while not self.driver_file.exists() and self.obs.process.poll() is None:
            time.sleep(0.001)
        self.attach()
        self.call("collection")  # Answered only once every module has handled the finished-loading event.
        seconds = time.perf_counter() - begin
        self.quit()
        self.assertEqual("插件加载成功" in self.last_log, with_module)
        return seconds

    def test_paired_runs(self):
        self.seconds_to_load(True)  # The first start also writes OBS's configuration.
        pairs = []
        for index in range(PAIRS):
            order = (True, False) if index % 2 else (False, True)
            pairs.append({with_module: self.seconds_to_load(with_module) for with_module in order})

        ratio = statistics.median(pair[True] / pair[False] for pair in pairs)
        ours, theirs = (1000 * statistics.median(pair[key] for pair in pairs) for key in (True, False))
        detail = f"{ours:.0f} ms against {theirs:.0f} ms"
        print(f"figure\tLoading of OBS with the module against without\t{ratio}\tx\t<=\t1.03\t{detail}")


if __name__ == "__main__":
    unittest.main()
