import re

from journey import LIBRARY, Journey
from obs_sandbox import wait_until
from sample_items import lay_sample_items

CURRENT_FORM, SLIDESHOW, OLDER_FORM = "欢迎来到直播间", "每晚八点开播", "感谢送出的礼物"


class TextItems(Journey):
    def setUp(self):
        super().setUp()
        self.items = self.obs.downloads / "流光字"
        lay_sample_items(self.items)
        self.start()
        self.open_panel()

    def test_items_become_sources_that_a_preset_restyles(self):
        for count, item in enumerate((CURRENT_FORM, OLDER_FORM, CURRENT_FORM, SLIDESHOW), 1):
            self.press("添加到场景", item)
            wait_until(lambda: len(self.scene_items()) == count, "the source")
        names = ["动态流光字", "动态流光字 1", "动态流光字 2", "文本幻灯片"]
        self.assertEqual(self.scene_items(), names)
        for name in names:
            wait_until(lambda: self.coverage(name) > 0.05, f"{name} to be drawn")
        self.assertEqual(self.look("动态流光字 1"), (OLDER_FORM, 80, 5, 0xFF00FF))
        self.screenshot("text-panel")

        self.call("move_into_group", name="动态流光字 2", group="分组")
        self.press("修改", CURRENT_FORM)
        self.enter("新的文字", text=CURRENT_FORM, type="QLineEdit")
        self.select("樱花季节")
        self.find(type="QSpinBox", value=6000)
        self.screenshot("text-editor")
        self.assert_nothing_clipped("修改动态流光字")
        self.click("保存修改")
        self.find(text='已更新动态流光字 "新的文字"')
        for name in ("动态流光字", "动态流光字 1", "文本幻灯片"):
            self.assertEqual(self.look(name), ("新的文字", 64, 1, 0xC5B7FF))
        self.assertEqual(self.look("动态流光字 2"), (CURRENT_FORM, 96, 1, 0x3F95BF))

    def test_deleting_takes_the_file_and_its_browser_source(self):
        file = self.items / "streaming_thanks.html"
        self.call("add_source", type="browser_source", name="网页", settings={"local_file": str(file)})
        self.press("删除", OLDER_FORM)
        self.answer("确认删除", OLDER_FORM, "Yes")
        self.find(text=f'已删除动态流光字 "{OLDER_FORM}" 及 1 个引用源')
        self.assertFalse(file.exists())
        self.assertEqual(self.scene_items(), [])
        self.assertEqual(len(self.widgets(type="StreamingTextRow")), 2)

    def test_the_switch_survives_a_restart(self):
        self.click("关闭流光字功能")
        self.find(text="流光字功能已关闭")
        self.restart()
        self.open_panel()
        self.find(text="流光字功能已关闭")
        self.press("添加到场景", CURRENT_FORM)
        self.answer("流光字源未启用", "当前已关闭")
        self.answer("错误", "添加流光字源失败。")
        self.assertEqual(self.scene_items(), [])

    def test_odd_files_are_listed_and_obs_closes_over_the_editor(self):
        (self.items / "streaming_empty.html").touch()
        (self.items / "streaming_binary.html").write_bytes(bytes(range(256)) * 1000)
        with (self.items / "streaming_huge.html").open("wb") as file:
            file.truncate(5 << 30)
        (self.items / "动态字_long.html").write_text(
            f"text-container effect-{'x' * 9999} font-family:'{'体' * 9999}' var texts = [\"<h1>{'长' * 9999}\"]", "utf-8"
        )
        self.click("刷新")
        wait_until(lambda: len(self.widgets(text="[文本幻灯片] (无文字)")) == 3, "rows with the defaults")
        self.screenshot("text-panel-odd-files")
        self.assert_nothing_clipped(LIBRARY)
        self.press("添加到场景", "<h1>")
        self.find(text="已添加动态流光字到场景")

        self.press("修改", SLIDESHOW)
        self.find(title="文字样式")
        self.select("淡出")
        self.find(text="方向:", enabled=False)
        self.screenshot("text-editor-slideshow")
        self.assert_nothing_clipped("修改文本幻灯片")
        self.assertEqual(self.widgets(window="修改文本幻灯片", type="QScrollBar"), [])
        self.click(type="ColorButton")
        self.find(type="QColorDialog")
        self.quit()

    def open_panel(self):
        self.open_library("工具")
        self.find(type="StreamingTextPanel")

    def press(self, button, item):
        self.click(button, parent=self.find(type="QLabel", text=re.compile(rf"^\[.*{item}"))["parent"])

    def look(self, name):
        settings = self.call("source", name=name)["settings"]
        return settings["text"], settings["font"]["size"], settings["effect_type"], settings["effect_color1"]

    def coverage(self, name):
        """How much of the source is opaque, from 0 to 1."""
        pixels = self.pixels_of(name)
        return sum(pixel[3] for pixel in pixels) / 255 / max(len(pixels), 1)

    def assert_nothing_clipped(self, window):
        """Every control lies within its parent. A form that scrolls may be higher than its view."""
        widgets = {each["id"]: each for each in self.widgets(window=window)}
        for widget in widgets.values():
            if parent := widgets.get(widget["parent"]):
                (x, y, width, height), (left, top, room, headroom) = widget["geometry"], parent["geometry"]
                self.assertTrue(left <= x and x + width <= left + room, widget)
                self.assertTrue(widget["type"] == "QWidget" or top <= y and y + height <= top + headroom, widget)
