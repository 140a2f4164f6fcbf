"""The asset library: browsing, previews, imports, and closing OBS in the middle of them."""

import json
import re
import subprocess
import time

from journey import LIBRARY, Journey
from obs_sandbox import wait_until
from sample_items import lay_sample_items
from stand_in import catalogue

HOTKEY_DIALOG = "显示/隐藏快捷键设置"


class Library(Journey):
    def setUp(self):
        super().setUp()
        self.start()
        self.open_library()

    def card_names(self):
        return [label["toolTip"] for label in self.widgets(window=LIBRARY, type="QLabel") if label["toolTip"]]

    def click_until(self, target, **outcome):
        """Cards ignore a click that follows another too closely."""

        def has_worked():
            self.call("click", id=target)
            return any(self.widgets(**outcome) for _ in range(10))

        wait_until(has_worked, outcome)

    def preview(self, name, **outcome):
        self.click_until(self.find(toolTip=name)["parent"], **outcome)

    def download(self, name, **outcome):
        self.click_until(self.find(type="QPushButton", parent=self.find(toolTip=name)["parent"])["id"], **outcome)

    def unlock_filters(self, count=3):
        self.click("滤镜", window=LIBRARY)
        self.enter(catalogue.PASSWORD, window="滤镜访问验证", type="QLineEdit")
        self.screenshot("library-password")
        self.click("确定", window="滤镜访问验证")
        self.find(text=f"共 {count} 个素材")

    def serve_instead(self, category, *assets):
        """The category's assets from now on: each a name and the contents of its file."""
        items = []
        for index, (name, contents) in enumerate(assets):
            file = f"instead-{category}-{index}-{name}"
            (self.service.files / file).write_bytes(contents)
            items.append({"name": name, "type": category, "url": self.service.url_of(f"/{file}")})
        page = {"success": True, "totalItems": len(items), "items": items}
        self.service.override(f"category={category}", body=json.dumps(page).encode())

    def requests_for(self, text):
        return [each for each in self.service.requests if text in each.target or text in each.path]

    def lagged_frames(self):
        return self.call("frames")["lagged"]

    def play(self, name):
        self.preview(name, text=re.compile("正在下载视频|^暂停$"))
        self.find(window=name, text="00:06")

    def shows_a_frame(self, player):
        """Whether the middle of the display is red rather than grey on the screen."""
        if self.widgets(text="重播"):
            self.click("重播")
        x, y, width, height = self.find(type="OBSQTDisplay", window=player)["geometry"]
        crop = f"{width // 2}x{height // 2}+{x + width // 4}+{y + height // 4}"
        command = ["convert", "x:root", "-crop", crop, "+repage", "-scale", "1x1!", "-depth", "8", "rgb:-"]
        red, green, _ = subprocess.run(command, capture_output=True, check=True).stdout
        return red > green + 40

    def files_left(self):
        folders = self.obs.downloads, self.obs.temp / "OBSAssetPreview"
        return [file.name for folder in folders for file in folder.rglob("*") if file.is_file()]

    def test_browsing(self):
        self.wait_until_gone(window="插件设置")
        self.wait_until_gone(text="加载中...")
        self.screenshot("library-grid")
        first_page = self.card_names()
        self.assertEqual(first_page[:3], ["落日山谷", "星空夜色", "霓虹公路"])

        self.click("下一页")
        self.find(text="第 2 / 2 页")
        self.assertTrue(set(self.card_names()).isdisjoint(first_page))

        self.enter("光", placeholderText="搜索素材...")
        self.find(text="共 3 个素材")
        self.assertEqual(self.card_names(), ["金色光斑", "樱花光影", "极光网格"])

        self.open_library()
        self.assertEqual(len(self.widgets(window=LIBRARY, parent=-1)), 1)

        self.click("设置", window=LIBRARY)
        self.enter(55, window="素材库设置", type="QSlider")
        self.find(text="55%")
        self.screenshot("library-settings")
        self.click("确定", window="素材库设置")
        wait_until(lambda: self.saved_settings().get("MediaSource_Volume") == "55", "the volume to be saved")

    def test_previews_and_a_picture_import(self):
        self.preview("星空夜色", window="星空夜色")
        self.find(text="原始尺寸: 1280 x 720")
        self.screenshot("library-picture")
        self.click("应用", window="星空夜色")
        self.find(text="星空夜色 已添加到OBS")
        self.assertEqual(self.call("source", name="星空夜色")["width"], 1280)
        self.click("关闭", window="星空夜色")

        self.preview("爱心雨", window="爱心雨")
        self.find(text="GIF 320 x 180")
        self.screenshot("library-gif")
        self.click("关闭", window="爱心雨")

        self.click("字体", window=LIBRARY)
        self.preview("Pixel", window="字体预览 - Pixel")
        self.find(text=re.compile(r"^字体: .* \(Pixel\)"))
        self.screenshot("library-font")

    def test_a_video_is_played_imported_and_toggled_by_a_key(self):
        name = "霓虹公路"
        self.play(name)
        wait_until(lambda: self.shows_a_frame(name), "a frame of the video")
        self.screenshot("library-player")

        self.click("应用", window=name)
        self.press_key_in(self.find(placeholderText="点击并按下按键..."), "F9")
        self.find(window=HOTKEY_DIALOG, text="F9")
        self.screenshot("library-hotkey")
        # Enter confirms, as in OBS's own hotkey fields, and is not taken for the key.
        xdotool("key", "Return")
        self.wait_until_gone(window=HOTKEY_DIALOG)
        self.find(text=f"{name} 已添加到OBS")
        self.screenshot("library-hotkey-after-enter")
        self.click("关闭", window=name)
        self.wait_until_gone(window=name)

        self.assertEqual(self.files_left(), [f"{name}.mp4"])
        self.restart()
        for visible in False, True:
            self.hold_key_until("F9", lambda: self.call("scene")["settings"]["items"][0]["visible"] == visible)

    def press_key_in(self, widget, key):
        x, y, width, height = widget["geometry"]
        xdotool("mousemove", x + width // 2, y + height // 2, "click", 1, "key", key)

    def hold_key_until(self, key, condition):
        """OBS polls the keyboard, so it may miss a short press, or the short gap between two."""

        def has_worked():
            xdotool("keydown", key, "sleep", 0.3, "keyup", key, "sleep", 0.3)
            return condition()

        wait_until(has_worked, f"{key} to take effect")

    def test_a_lut_is_applied_and_the_collection_changes_under_its_dialog(self):
        self.call("add_source", type="xshm_input", name="屏幕", settings={})
        self.unlock_filters()
        self.download("暖阳", text=re.compile("正在下载"))
        self.find(window="选择要应用滤镜的源", items="屏幕")
        self.screenshot("library-lut-source")
        self.click("确定", window="选择要应用滤镜的源")

        strength = "LUT 滤镜强度 - Zelqora定制"
        self.enter(2500, window=strength, type="QSlider")
        self.find(window=strength, text="0.2500")
        self.screenshot("library-lut-strength")
        self.assertEqual(
            self.call("source", name="屏幕")["filters"][0]["settings"],
            {"image_path": str(self.obs.downloads / "滤镜/暖阳.cube"), "clut_amount": 0.25},
        )

        self.call("add_collection", name="另一个")
        wait_until(lambda: self.call("collection") == "另一个", "the new collection")
        self.assertRaisesRegex(RuntimeError, "No source", self.call, "source", name="屏幕")

    def test_luts_that_would_end_obs_or_hold_up_its_frames_are_refused(self):
        self.call("add_source", type="xshm_input", name="屏幕", settings={})
        row = b"0.5 0.5 0.5\n"
        self.serve_instead(
            "filter", ("巨大.cube", b"LUT_3D_SIZE 2048\n" + row * 200_000), ("失衡.cube", b"LUT_3D_SIZE 100000\n" + row)
        )
        self.unlock_filters(count=2)
        for name, size in ("巨大", 2048), ("失衡", 100000):
            lagged = self.lagged_frames()
            self.download(name, text=f"{name} 导入OBS失败：LUT 文件的尺寸 {size} 不在 2 到 256 之间")
            self.screenshot(f"library-lut-refused-{size}")
            time.sleep(2)
            self.assertLessEqual(self.lagged_frames() - lagged, 2)
        self.assertEqual(self.widgets(window="选择要应用滤镜的源"), [])
        self.assertEqual(self.call("source", name="屏幕").get("filters", []), [])
        self.assertEqual(self.files_left(), [])
        self.assertEqual(self.requests_for("action=download"), [])

    def test_downloads_that_are_no_media_are_refused_each_time(self):
        page = b"<!DOCTYPE html><html><body><h1>404 Not Found</h1></body></html>\n"
        for category, button, name, file, reason in (
            ("video", "视频", "坏视频", "坏视频.mp4", "文件不是可以播放的视频"),
            ("image", "图片", "坏图片", "坏图片.png", "文件不是可以显示的图片"),
        ):
            self.serve_instead(category, (file, page))
            self.click(button, window=LIBRARY)
            self.find(text="共 1 个素材")
            for click in 1, 2:
                time.sleep(1.1)  # Cards ignore a click that follows another too closely.
                self.click(type="QPushButton", parent=self.find(toolTip=name)["parent"])
                wait_until(lambda: len(self.requests_for(file)) == click, "a download each time")
                self.find(text=f"{name} 导入OBS失败：{reason}")
            self.screenshot(f"library-refused-{category}")
        wait_until(lambda: self.files_left() == [], "no file to be kept")
        self.assertEqual(self.scene_items(), [])
        self.assertEqual(self.requests_for("action=download"), [])

    def test_in_studio_mode_an_import_and_an_edit_go_into_the_scene_being_prepared(self):
        lay_sample_items(self.obs.downloads / "流光字")
        self.click("工具", window=LIBRARY)
        self.press_in_row("添加到场景", "欢迎来到直播间")
        wait_until(lambda: self.scene_items() == ["动态流光字"], "the text on air")
        on_air = self.call("scene")

        self.call("add_scene", name="准备场景")
        self.click("工作室模式")
        self.select("准备场景", type="SceneTree")
        wait_until(lambda: self.call("preview_scene")["name"] == "准备场景", "the scene being prepared")

        self.click("图片", window=LIBRARY)
        self.download("星空夜色", text="星空夜色 已添加到OBS")
        self.click("工具", window=LIBRARY)
        self.press_in_row("添加到场景", "欢迎来到直播间")
        wait_until(lambda: len(self.items_of("准备场景")) == 2, "the text in the scene being prepared")
        self.press_in_row("修改", "欢迎来到直播间")
        self.find(text="保存到场景：准备场景")
        self.enter("新的文字", text="欢迎来到直播间", type="QLineEdit")
        self.screenshot("studio-mode-editor")
        self.click("保存修改")
        self.find(text='已更新动态流光字 "新的文字"')
        self.screenshot("studio-mode-prepared")

        self.assertEqual(self.items_of("准备场景"), ["星空夜色", "动态流光字 1"])
        self.assertEqual(self.call("source", name="动态流光字 1")["settings"]["text"], "新的文字")
        self.assertEqual(self.call("source", name="动态流光字")["settings"]["text"], "欢迎来到直播间")
        self.assertEqual(self.call("scene")["settings"]["items"], on_air["settings"]["items"])
        self.close_window(LIBRARY)
        self.wait_until_gone(window=LIBRARY)
        self.screenshot("studio-mode-both-scenes")

    def items_of(self, scene):
        return [item["name"] for item in self.call("source", name=scene)["settings"]["items"]]

    def press_in_row(self, button, item):
        self.click(button, parent=self.find(type="QLabel", text=re.compile(rf"^\[.*{item}"))["parent"])

    def test_obs_closes_during_playback_thumbnails_and_a_download(self):
        self.play("落日山谷")
        self.service.override("/thumbnails/", stall_at=10)
        self.service.override("/assets/", stall_at=1000)
        self.click("刷新", window=LIBRARY)
        self.find(text="加载中...")
        self.download("星空夜色", text="正在下载：星空夜色 ...")
        wait_until(lambda: len(self.files_left()) == 2, "the download to begin")
        self.quit()
        self.assertEqual(self.files_left(), ["落日山谷.mp4"])

    def test_obs_closes_with_the_hotkey_dialog_open(self):
        self.play("落日山谷")
        self.click("应用", window="落日山谷")
        self.find(window=HOTKEY_DIALOG)

    def test_obs_closes_with_the_lut_chooser_open(self):
        self.call("add_source", type="xshm_input", name="屏幕", settings={})
        self.unlock_filters()
        self.download("暖阳", text=re.compile("正在下载"))
        self.find(window="选择要应用滤镜的源")

    def test_an_unruly_server_holds_obs_only_briefly(self):
        items = [{"id": index, "name": f"{index}.png", "type": "image"} for index in range(3000)]
        page = {"success": True, "totalPages": -5, "totalItems": 3000, "items": ["not an item", *items]}
        self.service.override("?page=", body=json.dumps(page).encode())
        self.click("刷新", window=LIBRARY)
        self.find(text="第 1 / 1 页")
        self.assertEqual(len(self.card_names()), 12)
        self.screenshot("library-oversized-page")
        self.service.override("?page=")

        # Each byte of the reply would have reset the time-outs of a check that OBS's windows wait for.
        self.service.override("password=", trickle=1)
        started = time.monotonic()
        self.try_filter_password()
        longest_wait = 0
        while True:
            before = time.monotonic()
            box = self.widgets(type="QMessageBox", window="验证失败")
            longest_wait = max(longest_wait, time.monotonic() - before)
            if box:
                break
        self.find(type="QLabel", window="验证失败", text=re.compile("没有响应"))
        self.screenshot("library-password-no-answer")
        self.assertLess(longest_wait, 7)
        self.assertLess(time.monotonic() - started, 10)
        self.answer("验证失败", "服务器在 5 秒内没有响应")

        self.service.override("password=", body=json.dumps({"message": "拒" * 100000}).encode())
        self.try_filter_password()
        box = self.find(type="QMessageBox", window="验证失败", parent=-1)
        self.screenshot("library-long-refusal")
        left, top, width, height = box["screen"]
        x, y, framed_width, framed_height = box["frame"]
        self.assertTrue(top <= y and y + framed_height <= top + height, box)
        self.assertEqual(self.answer("验证失败", "拒"), "拒" * 300 + "……")

        self.service.override("password=")
        self.unlock_filters()

    def try_filter_password(self):
        self.click("滤镜", window=LIBRARY)
        self.enter(catalogue.PASSWORD, window="滤镜访问验证", type="QLineEdit")
        self.click("确定", window="滤镜访问验证")


class DamagedSettings(Journey):
    def setUp(self):
        super().setUp()
        self.folder_of_downloads = self.folder / "我的下载"
        self.preset_settings(
            MediaSource_Volume="",
            MediaSource_Looping="true",
            MediaSource_MonitoringType=2,
            DownloadBaseDir=self.folder_of_downloads,
        )
        self.start()
        self.open_library()

    def test_an_empty_volume_costs_no_other_setting(self):
        self.click("下载", parent=self.find(toolTip="星空夜色")["parent"])
        self.find(text="星空夜色 已添加到OBS")
        self.assertEqual([file.name for file in self.folder_of_downloads.rglob("*.*")], ["星空夜色.png"])

        self.click("设置", window=LIBRARY)
        self.find(window="素材库设置", text=str(self.folder_of_downloads))
        self.find(window="素材库设置", text="40%")
        self.find(window="素材库设置", text="循环播放", checked=True)
        self.find(window="素材库设置", currentText="监听并输出")
        self.screenshot("library-settings-after-an-empty-volume")
        self.click("取消", window="素材库设置")
        self.close_window(LIBRARY)
        self.quit()

        saved = self.saved_settings()
        self.assertEqual(saved["DownloadBaseDir"], str(self.folder_of_downloads))
        self.assertEqual((saved["MediaSource_Looping"], saved["MediaSource_MonitoringType"]), ("true", "2"))
        self.assertNotIn("首次运行", self.last_log)


class Fitting(Journey):
    """The library as it opens and at its smallest width, on whatever screen this runs on."""

    def test_every_control_of_the_library_is_on_the_screen_and_uncovered(self):
        self.start()
        self.open_library()
        self.wait_until_gone(text="加载中...")
        library = self.find(window=LIBRARY, parent=-1)
        screen = "x".join(map(str, library["screen"][2:]))
        self.screenshot(f"library-on-{screen}")
        self.expect_fitting(library)

        xdotool("search", "--name", f"^{LIBRARY}$", "windowsize", 1, library["geometry"][3])
        narrowest = library["minimum"][0]
        wait_until(lambda: self.find(window=LIBRARY, parent=-1)["geometry"][2] == narrowest, "the library to narrow")
        self.screenshot(f"library-narrowest-on-{screen}")
        self.expect_fitting(self.find(window=LIBRARY, parent=-1))

    def expect_fitting(self, library):
        left, top, width, height = library["screen"]
        x, y, framed_width, framed_height = library["frame"]
        self.assertTrue(left <= x and x + framed_width <= left + width, library)
        self.assertTrue(top <= y and y + framed_height <= top + height, library)

        controls = self.widgets(window=LIBRARY, parent=library["id"])
        for control in controls:
            x, y, control_width, control_height = control["geometry"]
            self.assertTrue(left <= x and x + control_width <= left + width, control)
            self.assertTrue(top <= y and y + control_height <= top + height, control)
        for index, one in enumerate(controls):
            for other in controls[index + 1 :]:
                self.assertFalse(overlap(one["geometry"], other["geometry"]), (one, other))


def overlap(one, other):
    return all(one[axis] < other[axis] + other[axis + 2] and other[axis] < one[axis] + one[axis + 2] for axis in (0, 1))


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)
