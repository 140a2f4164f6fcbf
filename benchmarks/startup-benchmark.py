"""How much longer OBS takes to finish loading with the module than without it, and than with a module that does
nothing."""

import itertools
import statistics
import time
import unittest

from journey import BUILD, Journey

ROUNDS = 36  # Each order of the three comes as often.
MODULES = {"none": None, "quelvar": BUILD / "quelvar.so", "empty": BUILD / "benchmarks/empty-module.so"}


class Startup(Journey):
    def seconds_to_load(self, variant):
        for module in MODULES.values():
            if module:
                (self.obs.plugins / module.name).unlink(missing_ok=True)
        if module := MODULES[variant]:
            (self.obs.plugins / module.name).symlink_to(module)
        begin = time.perf_counter()
        self.obs.start()
        while not self.driver_file.exists() and self.obs.process.poll() is None:
            time.sleep(0.001)
        self.attach()
        self.call("collection")  # Answered only once every module has handled the finished-loading event.
        seconds = time.perf_counter() - begin
        self.quit()
        self.assertEqual("插件加载成功" in self.last_log, variant == "quelvar")
        return seconds

    def test_rounds_in_every_order(self):
        self.seconds_to_load("quelvar")  # The first start also writes OBS's configuration.
        orders = list(itertools.permutations(MODULES))
        rounds = [{each: self.seconds_to_load(each) for each in orders[at % len(orders)]} for at in range(ROUNDS)]

        def compare(variant):
            ratio = statistics.median(each[variant] / each["none"] for each in rounds)
            ours, theirs = (1000 * statistics.median(each[key] for each in rounds) for key in (variant, "none"))
            return ratio, f"{ours:.0f} ms against {theirs:.0f} ms"

        ratio, detail = compare("quelvar")
        print(f"figure\tLoading of OBS with the module against without\t{ratio}\tx\t<=\t1.03\t{detail}")
        ratio, detail = compare("empty")
        print(f"figure\tLoading of OBS with a module that does nothing against without\t{ratio}\tx\t\t\t{detail}")


if __name__ == "__main__":
    unittest.main()
