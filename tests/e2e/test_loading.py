import re
import subprocess

from journey import BUILD, Journey


class Loading(Journey):
    def test_the_module_loads_and_obs_exits_cleanly(self):
        self.start()
        self.screenshot("main-window")
        self.quit()

        lines = "\n".join(re.findall(r"\[ZelqoraOBS插件\] (.*)", self.last_log))
        self.assertRegex(
            lines,
            r"^插件开始加载\.\.\.\n检测到 OBS 版本 (\d+)\.\d+\.\d+\n已适配 OBS .*界面\n"
            r"OBS \1\.x 兼容模式已启用\n检测到 OBS \1\.x 版本\n插件加载成功(\n|$)",
        )
        self.assertEqual(lines.count("插件开始加载"), 1)

    def test_only_the_entry_points_are_exported(self):
        symbols = subprocess.check_output(["nm", "-D", "--defined-only", "-j", BUILD / "quelvar.so"], text=True)
        names = "author description free_locale load set_locale set_pointer unload ver".split()
        self.assertEqual(sorted(symbols.split()), [f"obs_module_{name}" for name in names])

    def test_the_module_names_no_folder_of_this_machine_to_load_from(self):
        dynamic = subprocess.check_output(["readelf", "-d", BUILD / "quelvar.so"], text=True)
        self.assertIn("libobs.so", dynamic)
        self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)")
