import os
import re
import time
from pathlib import Path

from journey import Journey
from obs_sandbox import wait_until

TYPE = "streaming_text_gdiplus"
FONT = {"face": "Noto Sans CJK SC", "size": 200, "flags": 1}


class StreamingText(Journey):
    def width_of(self, name):
        return self.call("source", name=name)["width"]

    def wait_for_width(self, name, width):
        wait_until(lambda: self.width_of(name) == width, f"{name} to be {width} wide")

    def colours_of(self, name):
        """The opaque colours that the source draws right now."""
        return {pixel[:3].hex() for pixel in self.pixels_of(name) if pixel[3] == 255}

    def test_a_text_is_styled_in_its_properties(self):
        self.start()
        self.wait_for_log("[流光字] streaming_text_gdiplus 源注册成功")
        self.call("add_source", type=TYPE, name="标题", settings={"text": "欢迎来到直播间", "font": FONT})
        self.wait_for_width("标题", 1400)
        self.assertEqual(self.colours_of("标题"), {"ffffff"})

        self.call("open_properties", name="标题")
        self.find(text="流光字文本 · Zelqora 出品")
        self.assertFalse(self.widgets(text="发光颜色"))
        self.click("荧光发光")
        self.find(text="发光颜色")
        self.select("七彩流光")
        self.find(text="流光方向")
        self.wait_for_width("标题", 1400 + 2 * 31)
        wait_until(lambda: len(self.colours_of("标题")) > 500, "the rainbow")
        self.screenshot("streaming-text-properties")

        self.click(re.compile("OK|确定"))
        self.wait_until_gone(text="流光方向")
        self.screenshot("streaming-text")
        self.restart()
        self.assertEqual(self.call("source", name="标题")["settings"]["effect_type"], 1)
        wait_until(lambda: len(self.colours_of("标题")) > 500, "the rainbow")

        # OBS closes with the window open.
        self.call("open_properties", name="标题")
        self.find(text="流光方向")

    def test_a_glowing_text_changes_without_holding_up_the_frames(self):
        self.start()
        glowing = {"font": {**FONT, "size": 72}, "glow": True, "glow_size": 40}
        glowing.update(outline=True, outline_size=20, outline_color=0x2020C0)
        self.call("add_source", type=TYPE, name="公告", settings={"text": "流" * 20, **glowing})
        # Its first picture takes seconds to paint, on a worker.
        width = wait_until(lambda: self.width_of("公告"), "the first picture")
        frames = self.call("frames")

        self.call("open_properties", name="公告")
        self.enter("欢迎来到直播间", type=re.compile("PlainTextEdit"))
        wait_until(lambda: 0 < self.width_of("公告") < width, "the new picture")
        # OBS counts a late frame once that frame is out.
        shown = self.call("frames")["total"]
        after = wait_until(lambda: (counts := self.call("frames"))["total"] > shown + 15 and counts, "a second more")
        self.assertEqual(after["lagged"], frames["lagged"])
        self.assertEqual(after["skipped"], frames["skipped"])
        self.screenshot("streaming-text-glow-changed")
        self.click(re.compile("OK|确定"))

    def test_typing_into_a_decorated_text_keeps_up(self):
        self.start()
        decorated = {"font": {**FONT, "size": 72}, "glow": True, "glow_size": 40, "outline": True, "outline_size": 20}
        decorated.update(outline_color=0x2020C0, depth_3d_color=0x603010)
        decorated.update(depth_3d_enabled=True, depth_3d=20)
        self.call("add_source", type=TYPE, name="公告", settings={"text": "流" * 60, **decorated})
        typed = wait_until(lambda: self.width_of("公告"), "the picture of the text as it will be typed")
        self.call("open_properties", name="公告")
        self.enter("流" * 20, type=re.compile("PlainTextEdit"))
        wait_until(lambda: 0 < self.width_of("公告") < typed, "the picture of the text before the typing")
        time.sleep(1)

        idle, idle_pooled = self.threads()
        most, most_pooled = idle, idle_pooled
        for key in range(1, 41):
            self.enter("流" * (20 + key), type=re.compile("PlainTextEdit"))
            # Four keys a second.
            until = time.monotonic() + 0.25
            while time.monotonic() < until:
                ours, pooled = self.threads()
                most, most_pooled = max(most, ours), max(most_pooled, pooled)
                time.sleep(0.01)
        wait_until(lambda: self.width_of("公告") == typed, "the typed text")
        on_air = time.monotonic() - until + 0.25
        print(f"typed text on air {on_air:.3f} s after the last key; threads {idle} when idle, at most {most}, and "
              f"{idle_pooled} to {most_pooled} of Qt's pool; peak memory {self.peak_memory() >> 20} MiB")
        self.screenshot("streaming-text-typed")
        # Painted by strokes of the outline, this took minutes and a hundred threads. AddressSanitizer's build is
        # unoptimised, and several times slower.
        self.assertLess(on_air, 10 if os.environ.get("QUELVAR_PRELOAD") else 2)
        # Qt spreads a large fill over its own pool, which grows with the load of the machine up to one thread a
        # core; the pictures' workers must not pile up beside it.
        self.assertLessEqual(most - idle, 4)
        self.assertLessEqual(most_pooled, os.cpu_count())
        self.click(re.compile("OK|确定"))

    def threads(self):
        """OBS's threads, and apart from them those of Qt's pool."""
        names = []
        for task in (Path("/proc") / str(self.pid) / "task").iterdir():
            try:
                names.append((task / "comm").read_text().strip())
            except OSError:  # It ended meanwhile.
                pass
        pooled = names.count("Thread (pooled)")
        return len(names) - pooled, pooled

    def test_a_slideshow_of_many_lines_runs_in_little_memory(self):
        self.start()
        before = self.peak_memory()
        lines = "\n".join(f"第{line}句" for line in range(1, 5001))
        show = {"slideshow": True, "slide_time": 500, "trans_speed": 100}
        self.call("add_source", type=TYPE, name="歌词", settings={"text": lines, "font": {**FONT, "size": 50}, **show})
        # As wide as its widest line, "第5000句", from the start.
        width = wait_until(lambda: self.width_of("歌词"), "the slides' size")
        pictures = set()

        def shows_one_slide_after_another():
            pictures.add(self.rendered("歌词"))
            return len(pictures) > 4

        wait_until(shows_one_slide_after_another, "the slides, one after another")
        self.assertEqual(self.width_of("歌词"), width)
        self.screenshot("streaming-text-long-slideshow")
        # AddressSanitizer holds up to 256 MiB of freed memory before it reuses any.
        quarantine = 256 << 20 if os.environ.get("QUELVAR_PRELOAD") else 0
        self.assertLess(self.peak_memory() - before, (256 << 20) + quarantine)

    def peak_memory(self):
        status = (Path("/proc") / str(self.pid) / "status").read_text()
        return int(re.search(r"VmHWM:\s+(\d+) kB", status).group(1)) << 10

    def test_a_slideshow_survives_a_change_of_collection_and_a_restart(self):
        def expect_both_slides():
            self.wait_for_width("轮播", 400)
            wait_until(lambda: not self.colours_of("轮播"), "the blank slide")
            wait_until(lambda: "ff0000" in self.colours_of("轮播"), "the red slide")

        self.start()
        first_collection = self.call("collection")
        show = {"slideshow": True, "slide_time": 500, "trans_type": 4, "trans_speed": 200}
        self.call("add_source", type=TYPE, name="轮播", settings={"text": "\u3000\n关注", "font": FONT, "color": 0xFF, **show})
        expect_both_slides()

        self.call("add_collection", name="另一个")
        wait_until(lambda: self.call("collection") == "另一个" and not self.scene_items(), "the new collection")
        self.call("switch_collection", name=first_collection)
        wait_until(lambda: self.scene_items() == ["轮播"], "the first collection")
        expect_both_slides()

        self.restart()
        expect_both_slides()
