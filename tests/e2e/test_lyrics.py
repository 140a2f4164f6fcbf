import shutil
import subprocess

from journey import BUILD, Journey
from obs_sandbox import wait_until

PLACEHOLDER = (1400, 120)


class Lyrics(Journey):
    def start_player(self, title="桌面歌词", size=(400, 60), tool_window=True):
        """See support/fake-player-main.cpp. It ends when its input is closed."""
        program = self.folder / "SodaMusic.exe"
        if not program.exists():
            shutil.copy(BUILD / "tests/support/fake-player", program)
        pipes = {"stdin": subprocess.PIPE, "stdout": subprocess.PIPE, "encoding": "utf-8"}
        player = self.enterContext(subprocess.Popen([program], **pipes))
        print("Chrome_WidgetWin_1", title, f"{size[0]} {size[1]} {int(tool_window)}", sep="\n", file=player.stdin, flush=True)
        self.assertTrue(player.stdout.readline())
        return player

    def wait_for_size(self, name, size):
        def has_size():
            source = self.call("source", name=name)
            return (source["width"], source["height"]) == size

        wait_until(has_size, f"a size of {size}")

    def expect_lyrics(self, name, size):
        """Opaque white text on a transparent ground."""
        self.wait_for_size(name, size)
        pixels = self.pixels_of(name)
        self.assertGreater(pixels.count(b"\xff\xff\xff\xff"), 100)
        self.assertGreater(pixels.count(b"\0\0\0\0"), 0.9 * size[0] * size[1])

    def add_soda_lyrics(self, name):
        self.start()
        self.open_settings()
        self.click("启用桌面歌词")
        self.find(text="已检测到：汽水音乐")
        self.click("添加桌面歌词")
        wait_until(lambda: self.scene_items() == [name], "the source")

    def test_lyrics_come_into_the_scene_and_follow_the_player(self):
        name = "汽水音乐歌词"
        player = self.start_player()
        self.add_soda_lyrics(name)
        self.expect_lyrics(name, (400, 60))
        self.screenshot("lyrics-added")

        print("900 100", file=player.stdin, flush=True)
        self.expect_lyrics(name, (900, 100))

        player.communicate()
        self.wait_for_size(name, PLACEHOLDER)
        self.find(text="已启用，未检测到歌词，请打开播放器桌面歌词")
        self.screenshot("lyrics-placeholder")

        self.start_player()
        self.expect_lyrics(name, (400, 60))

        # OBS closes while it detects and captures, with the dialog open.
        self.restart()
        self.assertIn("歌词窗口检测已停止", self.last_log)
        self.expect_lyrics(name, (400, 60))
        self.wait_for_log("恢复桌面歌词检测状态: 启用")
        self.open_settings()
        self.find(text="已检测到：汽水音乐")

    def test_untitled_lyrics_give_way_to_the_placeholder_and_not_to_the_main_window(self):
        name = "汽水音乐歌词"
        self.start_player("汽水音乐", (1000, 600))
        lyrics = self.start_player("", (500, 80))
        self.add_soda_lyrics(name)
        self.expect_lyrics(name, (500, 80))

        lyrics.communicate()
        self.wait_for_size(name, PLACEHOLDER)
        self.find(text="已启用，未检测到歌词，请打开播放器桌面歌词")
        self.close_window("插件设置")
        self.wait_until_gone(window="插件设置")
        self.screenshot("untitled-lyrics-placeholder")

        self.start_player("", (500, 80))
        self.expect_lyrics(name, (500, 80))
        self.screenshot("untitled-lyrics-back")

    def test_the_lyrics_that_were_detected_are_captured_and_not_a_main_window_named_after_lyrics(self):
        """Detection takes away the tool style by which it knows the lyrics."""
        name = "汽水音乐歌词"
        self.start_player("汽水音乐 - 歌词本", (1000, 600), tool_window=False)
        self.start_player("", (500, 80))
        self.add_soda_lyrics(name)
        self.expect_lyrics(name, (500, 80))
        self.close_window("插件设置")
        self.wait_until_gone(window="插件设置")
        self.screenshot("lyrics-beside-a-main-window")
