import array
import cmath
import io
import math
import re
import statistics
import subprocess
import time
import zipfile

from journey import GEAR, Journey
from obs_sandbox import wait_until

RATE = 48000


def pactl(*arguments):
    return subprocess.check_output(["pactl", *arguments], text=True)


def remove_cable():
    pactl("unload-module", "module-null-sink")


def add_cable():
    description = "sink_properties=device.description=CABLE_Input"
    pactl("load-module", "module-null-sink", "sink_name=cable", f"rate={RATE}", description)


def add_sink(test, name, *options):
    """Until the end of the test."""
    module = pactl("load-module", "module-null-sink", f"sink_name={name}", *options).strip()
    test.addCleanup(pactl, "unload-module", module)


def listen(frequencies, device="cable", channels=2):
    """Records half a second from the device, and gives each tone's amplitude on its first channel."""
    command = ["parec", "-d", f"{device}.monitor", "--format=float32le", f"--rate={RATE}", "--latency-msec=20"]
    with subprocess.Popen([*command, f"--channels={channels}"], stdout=subprocess.PIPE) as recorder:
        left = array.array("f", recorder.stdout.read(RATE * 2 * channels))[::channels]
        recorder.kill()

    # Whole cycles of every tone fit in each slice, and the median passes over the gaps of a busy machine.
    slices = [left[start : start + 96] for start in range(0, len(left), 96)]
    return {frequency: statistics.median(amplitude(each, frequency) for each in slices) for frequency in frequencies}


def amplitude(samples, frequency):
    step = -2j * math.pi * frequency / RATE
    return 2 * abs(sum(sample * cmath.exp(step * index) for index, sample in enumerate(samples))) / len(samples)


class Audio(Journey):
    def start(self):
        """On its first run OBS adds a source that records the cable, and would feed it back."""
        is_first_run = not self.obs.log()
        super().start()
        if is_first_run:
            self.call("update_source", name="桌面音频", muted=True)

    def add_tone(self, name, frequency, level):
        file = self.folder / f"{frequency}.wav"
        tone = f"aevalsrc={level}*sin(2*PI*{frequency}*t):c=stereo:s={RATE}:d=20"
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", tone, file], check=True)
        self.call("add_source", type="ffmpeg_source", name=name, settings={"local_file": str(file), "looping": True})

    def expect_tones(self, levels, **device):
        deadline = time.monotonic() + 60
        while heard := listen(levels, **device):
            if all(abs(heard[tone] - level) < 0.005 for tone, level in levels.items()):
                return
            self.assertLess(time.monotonic(), deadline, f"heard {heard} instead of {levels}")

    def expect_streams(self, count):
        wait_until(lambda: pactl("list", "sink-inputs").count('"Quelvar"') == count, f"{count} streams")

    def test_the_chosen_track_plays_on_the_chosen_device(self):
        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.add_tone("music", 2000, 0.3)
        self.call("update_source", name="music", mixers=0b111101)
        self.open_settings()
        self.select("轨道 2")
        self.select(re.compile("CABLE"))
        self.screenshot("settings-audio-tab")
        self.click("确定")
        self.click("启动音频输出")
        self.expect_tones({1000: 0.4, 2000: 0})
        # OBS 29 names a sink by its monitor source.
        self.assertEqual(self.saved_settings()["DeviceId"].removesuffix(".monitor"), "cable")

        self.call("update_source", name="voice", volume=0.5)
        self.expect_tones({1000: 0.2})
        self.add_tone("effect", 3000, 0.25)
        self.expect_tones({1000: 0.2, 2000: 0, 3000: 0.25})
        self.call("update_source", name="voice", muted=True)
        self.expect_tones({1000: 0, 3000: 0.25})
        self.call("update_source", name="voice", muted=False)
        self.call("update_source", name="effect", mixers=0b000001)
        self.expect_tones({1000: 0.2, 3000: 0})

        self.click("停止音频输出")
        self.expect_streams(0)

    def test_without_a_choice_the_sound_goes_to_the_cable(self):
        # The computer's own speakers come first in the list.
        remove_cable()
        self.addCleanup(add_cable)
        self.addCleanup(remove_cable)
        pactl("load-module", "module-null-sink", "sink_name=speakers", "sink_properties=device.description=Speakers")
        add_cable()

        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.open_settings()
        self.screenshot("settings-default-device")
        self.click("确定")
        self.click("启动音频输出")
        self.expect_tones({1000: 0.4})
        self.assertEqual(self.saved_settings()["DeviceId"].removesuffix(".monitor"), "cable")

    def test_without_a_choice_or_a_cable_the_first_device_is_saved(self):
        remove_cable()
        self.addCleanup(add_cable)
        self.addCleanup(remove_cable)
        for name in "speakers", "headphones":
            description = f"sink_properties=device.description={name.title()}"
            pactl("load-module", "module-null-sink", f"sink_name={name}", description)

        self.start()
        self.open_settings()
        devices = self.find(items=re.compile("Speakers"))
        self.screenshot("settings-first-device")
        self.assertEqual(len(devices["items"]), 2)
        self.assertEqual(devices["currentText"], devices["items"][0])
        self.select(devices["items"][1])
        self.click("取消")
        self.wait_until_gone(window="插件设置")
        self.open_settings()
        self.find(items=re.compile("Speakers"), currentText=devices["items"][0])
        self.click("确定")
        self.wait_until_gone(window="插件设置")
        saved = self.saved_settings()
        self.assertEqual(saved["DeviceName"], devices["items"][0])
        self.assertIn(saved["DeviceId"].removesuffix(".monitor").title(), saved["DeviceName"])

    def test_the_sound_returns_with_the_device(self):
        self.preset_settings(DeviceId="cable.monitor")
        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.click("启动音频输出")
        self.expect_tones({1000: 0.4})

        remove_cable()
        try:
            self.wait_for_log("无法获取设备")
            self.find(text="等待输出设备", checked=True)
            self.screenshot("dock-waiting-for-the-device")
        finally:
            add_cable()
        self.find(text="停止音频输出", checked=True)
        self.expect_tones({1000: 0.4})
        self.screenshot("dock-playing-again")

    def test_a_device_that_goes_stays_chosen_and_a_start_without_it_says_so(self):
        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.open_settings()
        self.click("确定")
        self.wait_until_gone(window="插件设置")
        chosen = self.saved_settings()
        self.assertEqual(chosen["DeviceId"], "cable.monitor")

        # While OBS runs, the cable is unplugged and headphones are plugged in.
        remove_cable()
        self.addCleanup(add_cable)
        add_sink(self, "headphones", "sink_properties=device.description=Headphones")
        self.open_settings()
        devices = self.find(items=re.compile("Headphones"))
        self.assertEqual(devices["items"], ["Monitor of Headphones", f"（未连接）{chosen['DeviceName']}"])
        self.assertEqual(devices["currentText"], devices["items"][1])
        self.screenshot("settings-with-an-absent-device")
        self.click("确定")
        self.wait_until_gone(window="插件设置")
        self.assertEqual(self.saved_settings(), chosen)

        self.click("启动音频输出")
        self.find(type="QMessageBox", window="音频输出", text=re.compile("无法打开输出设备"))
        self.screenshot("start-without-the-device")
        text = self.answer("音频输出", "无法打开输出设备")
        self.assertIn("无法获取设备", text)
        self.find(text="启动音频输出", checked=False)

        add_cable()
        self.click("启动音频输出")
        self.find(text="停止音频输出", checked=True)
        self.expect_tones({1000: 0.4})

    def test_a_mono_device_gets_the_level_of_obs_monitoring(self):
        """OBS's own monitoring plays one tone, the module another, both on the same device."""
        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.add_tone("monitored", 2000, 0.4)
        self.call("update_source", name="monitored", mixers=0, monitoring=1)
        for rate in 48000, 22050:
            name = f"mono{rate}"
            add_sink(self, name, "channels=1", f"rate={rate}", f"sink_properties=device.description=Mono_{rate}")
            self.assertTrue(self.call("monitoring_device", name=f"Monitor of Mono_{rate}", id=f"{name}.monitor"))
            self.open_settings()
            self.select(f"Monitor of Mono_{rate}")
            self.click("确定")
            self.wait_until_gone(window="插件设置")
            if rate == 48000:
                self.click("启动音频输出")
            wait_until(lambda: listen({2000: 0}, name, 1)[2000] > 0.1, "OBS's monitoring")
            # Both go through the same recording, so the two levels must match and not merely be near.
            heard = listen({1000: 0, 2000: 0}, name, 1)
            print(f"{rate} Hz mono: the module {heard[1000]:.4f}, OBS's monitoring {heard[2000]:.4f}")
            self.expect_tones({1000: heard[2000]}, device=name, channels=1)

    def test_the_output_outlasts_a_change_of_collection_and_resumes_after_a_restart(self):
        self.start()
        self.add_tone("voice", 1000, 0.4)
        self.open_settings()
        self.click(re.compile("记忆启动状态"))
        self.click("确定")
        self.click("启动音频输出")
        self.expect_tones({1000: 0.4})

        first = self.call("collection")
        self.call("add_collection", name="second")
        wait_until(lambda: self.call("collection") == "second", "the new collection")
        self.expect_tones({1000: 0})
        self.add_tone("music", 2000, 0.3)
        for name, levels in [(first, {1000: 0.4, 2000: 0}), ("second", {1000: 0, 2000: 0.3})] * 3:
            self.call("switch_collection", name=name)
            self.expect_tones(levels)

        self.restart()
        self.find(text="停止音频输出", checked=True)
        self.expect_tones({2000: 0.3})
        self.click("停止音频输出")
        self.find(text="启动音频输出", checked=False)
        self.quit()
        self.assertEqual(self.saved_settings()["WasActive"], "false")


CONTROL = re.compile("^(QPushButton|QCheckBox|QComboBox|QLabel|QLineEdit|QListWidget)$")


def is_whole(control):
    """At a scale such as 150 %, OBS's own buttons too come out a pixel lower than they ask for."""
    return all(size + 1 >= least for size, least in zip(control["geometry"][2:], control["least"]))


def is_on_its_screen(window):
    """The window itself when it is."""
    left, top, width, height = window["screen"]
    x, y, framed_width, framed_height = window["frame"]
    inside = left <= x and x + framed_width <= left + width and top <= y and y + framed_height <= top + height
    return window if inside else None


def inside(widget, window):
    x, y, width, height = widget["geometry"]
    left, top, window_width, window_height = window["geometry"]
    return left <= x and x + width <= left + window_width and top <= y and y + height <= top + window_height


class Windows(Journey):
    def test_the_dock_row_and_both_projectors(self):
        self.start()
        self.call("add_source", type="color_source_v3", name="colour", settings={"color": 0xFFB07030})
        toggle = self.find(text="启动音频输出")
        self.assertEqual(toggle["parent"], self.find(objectName="settingsButton")["parent"])
        height = toggle["geometry"][3]
        self.assertEqual(self.find(toolTip=GEAR)["geometry"][2:], [height, height])
        self.screenshot("dock-row")

        # 95 % of the screen's height, trimmed to the canvas's shape.
        self.click("纯净预览")
        wait_until(lambda: self.projector_sizes() == [[1600, 900]], "the clean preview")
        self.screenshot("clean-preview")
        self.call("close", id=self.find(type="OBSProjector")["id"])
        self.wait_until_gone(type="OBSProjector")

        self.open_more_tab()
        self.screenshot("settings-more-tab")
        self.select("音频输出设置")
        monitor = self.find(toolTip="选择要全屏投影的显示器")
        self.assertRegex(monitor["items"][0], rf"^{re.escape(monitor['currentText'])}: 1600x1000 @ .+Hz$")
        self.click("全屏投影至设备")
        self.find(text=f"已投影至 {monitor['currentText']}", styleSheet=re.compile("#34C759"))
        wait_until(lambda: self.projector_sizes() == [[1600, 1000]], "the full-screen projector")
        self.click("确定")
        self.wait_until_gone(window="插件设置")
        self.assertEqual(self.saved_settings()["ProjMonitorShortName"], monitor["currentText"])

    def test_the_settings_show_what_is_saved_after_a_cancel(self):
        options = ["记忆启动状态", "自动打开直播伴侣", "自动启动虚拟摄像机"]
        self.start()
        self.open_settings()
        for option in options:
            self.click(re.compile(option), checked=False)
        self.click("取消")
        self.wait_until_gone(window="插件设置")

        self.open_settings()
        for option in options:
            self.find(text=re.compile(option), checked=False)
        screen = "x".join(map(str, self.find(window="插件设置", parent=-1)["screen"][2:]))
        self.screenshot(f"settings-after-a-cancel-on-{screen}")
        self.click("确定")
        self.wait_until_gone(window="插件设置")
        saved = self.saved_settings()
        self.assertEqual([saved[key] for key in ("RememberState", "AutoCompanion", "AutoVirtualCam")], ["false"] * 3)

    def test_every_control_of_the_settings_is_whole_and_within_reach(self):
        title = "插件设置"
        self.start()
        self.open_settings()
        # The window manager places the window a moment after it shows.
        settings = wait_until(lambda: is_on_its_screen(self.find(window=title, parent=-1)), "the settings in sight")
        screen = "x".join(map(str, settings["screen"][2:]))

        for tab, last in ("音频输出设置", "全屏投影至设备"), ("更多功能", "就绪"):
            self.select(tab)
            self.find(window=title, text=last)
            self.screenshot(f"settings-{tab}-on-{screen}")
            widgets = self.widgets(window=title)
            types = {each["id"]: each["type"] for each in widgets}
            # A combo box's own field is left out.
            controls = [one for one in widgets if CONTROL.match(one["type"]) and types[one["parent"]] != "QComboBox"]
            squeezed = [(each["text"], each["geometry"], each["least"]) for each in controls if not is_whole(each)]
            self.assertFalse(squeezed)

            for bar in self.widgets(window=title, type="QScrollBar"):
                self.enter(1_000_000, id=bar["id"])
            window = self.find(window=title, parent=-1)
            wait_until(lambda: inside(self.find(window=title, text=last), window), f"{last} to scroll into sight")
            self.screenshot(f"settings-{tab}-scrolled-on-{screen}")

    def projector_sizes(self):
        return [each["geometry"][2:] for each in self.widgets(type="OBSProjector")]


class DriverInstaller(Journey):
    def setUp(self):
        super().setUp()
        remove_cable()
        self.addCleanup(add_cable)
        self.start()
        self.open_settings()

    def test_an_unsigned_installer_is_refused_and_obs_closes_over_the_box(self):
        self.find(text=re.compile("未检测到 VB-Cable"))
        # The hint and its button must not squeeze the other rows.
        monitors, tracks = self.find(toolTip="选择要全屏投影的显示器"), self.find(items="轨道 1")
        self.assertAlmostEqual(monitors["geometry"][3], tracks["geometry"][3], delta=4)
        self.click("下载驱动")
        self.find(type="QMessageBox", window="安装失败", text=re.compile("数字签名"))
        self.screenshot("driver-refused")

    def test_a_package_that_holds_a_library_is_refused(self):
        left_by_an_earlier_one = self.obs.downloads / "工具/虚拟声卡/version.dll"
        left_by_an_earlier_one.parent.mkdir(parents=True)
        left_by_an_earlier_one.write_text("not a library either")
        package = io.BytesIO()
        with zipfile.ZipFile(package, "w") as archive:
            archive.writestr("VBCABLE_Setup_x64.exe", "A sample, not a program.")
            archive.writestr("WinMM.DLL", "A sample, not a library.")
        self.service.override(".zip", body=package.getvalue())
        self.click("下载驱动")
        self.find(type="QMessageBox", window="安装失败", text=re.compile("动态链接库"))
        self.screenshot("driver-package-with-a-library")
        text = self.answer("安装失败", "驱动压缩包中有动态链接库，已拒绝运行安装程序")
        self.assertTrue(text.endswith("工具/虚拟声卡/WinMM.DLL"), text)
        self.wait_for_log("驱动压缩包中有动态链接库，已拒绝安装")
        self.assertFalse(left_by_an_earlier_one.parent.exists())

    def test_closing_obs_during_the_download_leaves_no_file(self):
        self.service.override(".zip", body=bytes(1_000_000), stall_at=500_000)
        self.click("下载驱动")
        self.find(text=re.compile(r"^下载 \d+%$"), enabled=False)
        self.quit()
        self.assertEqual(list((self.obs.downloads / "工具").iterdir()), [])
