import json
import re
import shutil
import subprocess
from pathlib import Path

from journey import Journey
from obs_sandbox import wait_until

MONOSPACED_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
INVERTING_LUT = "LUT_3D_SIZE 2\n" + "".join(f"{r} {g} {b}\n" for b in (1, 0) for g in (1, 0) for r in (1, 0))


def put(file, contents):
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_bytes(contents)
    return str(file)


def picture(colour):
    return subprocess.check_output(["convert", "-size", "64x48", f"xc:{colour}", "png32:-"])


def put_endless_file(file):
    """It takes no room itself, but no copy of it ends before the test does."""
    put(file, b"")
    with file.open("r+b") as opened:
        opened.truncate(64 << 30)
    return str(file)


def files_below(folder):
    return {file: file.read_bytes() for file in folder.rglob("*") if file.is_file()}


class LocalBackup(Journey):
    def setUp(self):
        super().setUp()
        self.backups = self.obs.config / "备份目录"

    def back_up(self):
        """Makes a backup from the tab, and returns its folder."""
        self.open_more_tab()
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")
        (backup,) = self.backups.iterdir()
        return backup

    def start_restore(self, name):
        self.select(re.compile(re.escape(name)), type="QListWidget")
        self.click("本地恢复")
        self.answer("确认", "是否继续", "Yes")

    def colour_of(self, name):
        pixels = self.pixels_of(name)
        return pixels and pixels[len(pixels) // 2][:3].hex()

    def build_scene(self, originals):
        for name, colour in (("红", "red"), ("蓝", "blue")):
            file = put(originals / name / "bg.png", picture(colour))
            self.call("add_source", type="image_source", name=name, settings={"file": file})
        lut = put(originals / "反色.cube", INVERTING_LUT.encode())
        self.call("add_filter", name="蓝", type="clut_filter", filter="调色", settings={"image_path": lut})
        text = {"text": "illicit", "font": {"face": "Quelva Sans Mono", "size": 64}}
        self.call("add_source", type="text_ft2_source_v2", name="字", settings=text)

    def expect_pictures(self):
        wait_until(lambda: (self.colour_of("红"), self.colour_of("蓝")) == ("ff0000", "ffff00"), "both pictures")

    def test_a_moved_backup_brings_back_a_scene_whose_files_are_gone(self):
        originals = self.folder / "originals"
        font = self.obs.home / ".local/share/fonts/own.ttf"
        renamed = MONOSPACED_FONT.read_bytes().replace(b"DejaVu", b"Quelva")
        put(font, renamed.replace("DejaVu".encode("utf-16-be"), "Quelva".encode("utf-16-be")))
        self.start()
        self.build_scene(originals)
        self.restart()
        self.expect_pictures()
        text = wait_until(lambda: self.rendered("字"), "the text")

        self.open_more_tab()
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")
        self.quit()

        shutil.rmtree(originals)
        font.unlink()
        (backup,) = self.backups.iterdir()
        backup.rename(self.backups / "搬来的 备份")
        self.start()
        self.assertIsNone(self.rendered("红"))
        self.assertNotEqual(self.rendered("字"), text)

        self.open_more_tab()
        before = files_below(self.obs.config / "basic")
        self.start_restore("搬来的 备份")
        self.find(type="QMessageBox", window="恢复成功")
        self.screenshot("backup-restored")
        self.assertLessEqual(before.items(), files_below(self.obs.config / "basic").items())
        made = f"✓ 新增配置文件: Demo-{backup.name.split('-')[1]}-0\n✓ 新增场景集合: {backup.name}\n"
        self.answer("恢复成功", f"恢复成功！\n\n{made}✓ 修复路径: 3 个\n✓ 安装字体: 1 个\n\n是否立即重启", "Yes")
        self.follow_restart()

        self.call("switch_collection", name=backup.name)
        self.wait_for_log(f"Switched to scene collection '{backup.name}'")
        wait_until(lambda: self.rendered("字") == text, "the text in its own font")
        self.expect_pictures()

    def test_the_profile_and_collection_in_use_are_backed_up_when_their_folders_are_named_otherwise(self):
        self.start()
        for name in ("A", "直播 横屏"):
            self.call("add_profile", name=name)
            self.wait_for_log(f"Created profile '{name}'")
        for name in ("A", "My Scenes"):
            self.call("add_collection", name=name)
            self.wait_for_log(f"Added scene collection '{name}'")
        self.open_more_tab()
        self.find(type="QComboBox", currentText="直播_横屏")
        self.find(type="QComboBox", currentText="My_Scenes")
        self.screenshot("backup-names-and-folders")
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")

        (backup,) = self.backups.iterdir()
        self.assertTrue(backup.name.startswith("My_Scenes-"))
        self.assertEqual(sorted(each.name for each in (backup / "配置").iterdir()), ["直播_横屏"])

    def test_a_file_left_out_of_the_backup_is_not_replaced_by_another_of_its_name(self):
        originals = self.folder / "originals"
        self.start()
        for name, colour in (("红", "red"), ("蓝", "blue")):
            file = put(originals / name / "bg.png", picture(colour))
            self.call("add_source", type="image_source", name=name, settings={"file": file})
        wait_until(lambda: (self.colour_of("红"), self.colour_of("蓝")) == ("ff0000", "0000ff"), "both pictures")
        # As when a picture lies on a drive that is not plugged in while the backup runs.
        (originals / "蓝/bg.png").unlink()
        backup = self.back_up()
        self.assertEqual([each.name for each in (backup / "素材/媒体").iterdir()], ["bg.png"])

        self.start_restore(backup.name)
        self.answer("恢复成功", "恢复成功！", "Yes")
        self.follow_restart()
        self.call("switch_collection", name=backup.name)
        self.wait_for_log(f"Switched to scene collection '{backup.name}'")
        wait_until(lambda: self.colour_of("红") == "ff0000", "the red picture from the backup")
        self.screenshot("backup-left-out-file")
        self.assertIsNone(self.rendered("蓝"))

    def test_a_later_font_of_a_collection_is_backed_up_and_restored_on_another_profile(self):
        self.start()
        for name, face in (("日本", "Noto Sans CJK JP"), ("字", "Noto Sans CJK SC")):
            text = {"text": "简体字", "font": {"face": face, "size": 96}}
            self.call("add_source", type="text_ft2_source_v2", name=name, settings=text)
        rendered = wait_until(lambda: self.rendered("字"), "the text")
        backup = self.back_up()
        # Both families are in the bold collection too, and either file serves them, once.
        (font,) = (backup / "素材/字体").iterdir()
        self.assertRegex(font.name, r"^NotoSansCJK-(Regular|Bold)\.ttc$")

        self.call("add_profile", name="另一个")
        self.wait_for_log("Created profile '另一个'")
        self.start_restore(backup.name)
        self.find(type="QMessageBox", window="恢复成功")
        self.screenshot("backup-later-font-restored")
        self.answer("恢复成功", "✓ 安装字体: 1 个\n", "Yes")
        self.follow_restart()
        self.assertEqual((self.obs.home / ".local/share/fonts" / font.name).read_bytes(), font.read_bytes())
        self.call("switch_collection", name=backup.name)
        self.wait_for_log(f"Switched to scene collection '{backup.name}'")
        wait_until(lambda: self.rendered("字") == rendered, "the text in its font")
        self.screenshot("backup-later-font-text")

    def test_a_backup_that_cannot_be_deleted_whole_stays_listed(self):
        self.start()
        backup = self.back_up()
        fixed = backup / "配置/Demo/basic.ini"
        # As a file that a reader holds on Windows: not even root may remove it.
        subprocess.run(["chattr", "+i", fixed], check=True)
        try:
            self.select(re.compile(re.escape(backup.name)), type="QListWidget")
            self.click("删除", window="插件设置")
            self.answer("确认删除", backup.name, "Yes")
            self.find(type="QMessageBox", window="错误", text="删除备份失败，请检查文件权限")
            self.screenshot("backup-delete-failed")
            self.answer("错误", "删除备份失败")
            self.find(type="QListWidget", items=re.compile(re.escape(backup.name)))
            self.assertTrue((backup / "metadata.json").is_file())
            self.assertTrue(fixed.is_file())
        finally:
            subprocess.run(["chattr", "-i", fixed], check=True)

        self.select(re.compile(re.escape(backup.name)), type="QListWidget")
        self.click("删除", window="插件设置")
        self.answer("确认删除", backup.name, "Yes")
        self.answer("成功", "备份已删除")
        self.assertEqual(list(self.backups.iterdir()), [])

    def test_a_backup_that_is_a_link_is_deleted_as_a_link(self):
        elsewhere = self.folder / "另一个盘/我的文件"
        put(elsewhere / "metadata.json", b'{"Date": "2027-01-01T10:00:00"}')
        put(elsewhere / "配置/Demo/basic.ini", b"[General]\nName=Demo\n")
        put(elsewhere / "照片.png", picture("lime"))
        before = files_below(elsewhere)
        self.backups.mkdir(parents=True)
        (self.backups / "链接").symlink_to(elsewhere, target_is_directory=True)
        self.start()
        self.open_more_tab()
        self.select(re.compile("^链接  "), type="QListWidget")
        self.click("删除", window="插件设置")
        self.answer("确认删除", "备份名称：链接", "Yes")
        self.answer("成功", "备份已删除")
        self.assertEqual(list(self.backups.iterdir()), [])
        self.assertEqual(files_below(elsewhere), before)

    def test_a_restore_follows_no_link_of_a_backup(self):
        originals, private, theirs = self.folder / "originals", self.folder / "私人", self.folder / "别人的备份"
        for file in ("photo.png", "媒体/red.png", "媒体/blue.png"):
            put(private / file, picture("lime"))
        self.start()
        for name, colour in (("红", "red"), ("蓝", "blue")):
            file = put(originals / f"{colour}.png", picture(colour))
            self.call("add_source", type="image_source", name=name, settings={"file": file})
        self.open_more_tab()
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")
        self.quit()
        shutil.rmtree(originals)

        # A file that is a link, the whole 素材 a link, and a backup folder that is one.
        (first,) = self.backups.iterdir()
        second = self.backups / "整个素材是链接"
        shutil.copytree(first, second)
        (first / "素材/媒体/red.png").unlink()
        (first / "素材/媒体/red.png").symlink_to(private / "photo.png")
        shutil.rmtree(second / "素材")
        (second / "素材").symlink_to(private, target_is_directory=True)
        their_ini = Path(put(theirs / "global.ini", b"[Locations]\nProfiles=D:\\x\n"))
        put(theirs / "metadata.json", b"{}")
        put(theirs / "配置/P/basic.ini", b"[General]\nName=P\n")
        (self.backups / "链接备份").symlink_to(theirs, target_is_directory=True)
        before = files_below(self.obs.config / "basic")

        self.start()
        self.open_more_tab()
        self.start_restore("链接备份")
        self.find(type="QMessageBox", window="错误")
        self.screenshot("backup-link-folder-refused")
        self.answer("错误", f"恢复失败\n\n备份文件夹是指向别处的链接，未恢复: {self.backups / '链接备份'}")
        self.assertEqual(their_ini.read_bytes(), b"[Locations]\nProfiles=D:\\x\n")
        self.assertEqual(files_below(self.obs.config / "basic"), before)

        self.start_restore(second.name)
        self.answer("恢复成功", f"⚠ 跳过链接（未恢复）: 1 个\n{second / '素材'}\n", "No")
        self.start_restore(first.name)
        self.find(type="QMessageBox", window="恢复成功")
        self.screenshot("backup-links-skipped")
        skipped = f"✓ 修复路径: 1 个\n⚠ 跳过链接（未恢复）: 1 个\n{first / '素材/媒体/red.png'}\n"
        self.answer("恢复成功", skipped, "Yes")
        self.follow_restart()

        base, day, _ = first.name.rsplit("-", 2)
        self.call("switch_collection", name=f"{base}-{day}-1")
        self.wait_for_log(f"Switched to scene collection '{base}-{day}-1'")
        wait_until(lambda: self.colour_of("蓝") == "0000ff", "the blue picture from the backup")
        self.screenshot("backup-links-scene")
        self.assertIsNone(self.rendered("红"))
        restored = [each.read_text() for each in (self.obs.config / "basic/scenes").glob(f"{base}-*.json")]
        self.assertFalse([text for text in restored if str(private) in text])

    def test_a_damaged_collection_is_named_and_the_rest_restored(self):
        self.start()
        backup = self.back_up()
        put(backup / "场景/晚间.json", '{"name": "晚间", "sources": ['.encode())
        self.select(re.compile(re.escape(backup.name)), type="QListWidget")
        self.click("本地恢复")
        self.find(type="QMessageBox", window="确认")
        self.screenshot("backup-restore-question")
        self.answer("确认", "当前的配置文件和场景集合保持不变，不会被覆盖。\n\n是否继续？", "Yes")
        self.find(type="QMessageBox", window="恢复成功")
        self.screenshot("backup-restore-summary")
        made = f"✓ 新增配置文件: Demo-{backup.name.split('-')[1]}-0\n✓ 新增场景集合: {backup.name}\n"
        self.answer("恢复成功", f"恢复成功！\n\n{made}⚠ 场景集合已损坏，未恢复: 晚间\n\n是否立即重启", "No")
        self.assertTrue((self.obs.config / f"basic/scenes/{backup.name}.json").is_file())
        self.assertEqual(list((self.obs.config / "basic/scenes").glob("晚间*")), [])

    def test_closing_obs_during_a_backup_leaves_no_backup(self):
        sources = [{"settings": {"local_file": put_endless_file(self.folder / "film.mp4")}}]
        self.start()
        put(self.obs.config / "basic/scenes/long.json", json.dumps({"name": "long", "sources": sources}).encode())
        kept = Path(put(self.backups / "kept/metadata.json", b"{}"))
        self.open_more_tab()
        self.select("long")
        self.select(re.compile("kept"))
        self.click("本地备份")
        wait_until(lambda: list(self.backups.glob("long-*/素材/媒体/*")), "the copy to begin")

        self.click("删除", window="插件设置")
        self.find(type="QMessageBox", text="有操作正在进行中，请稍候")
        self.screenshot("backup-busy")
        self.quit()

        self.assertEqual(list(self.backups.glob("long-*/素材/媒体/*")), [])
        self.assertEqual(list(self.backups.glob("*/metadata.json")), [kept])

    def test_closing_obs_during_a_restore_leaves_no_profile(self):
        put(self.backups / "long/metadata.json", b"{}")
        put(self.backups / "long/配置/Long/basic.ini", b"[General]\nName=Long\n")
        put_endless_file(self.backups / "long/配置/Long/film.mp4")
        profile = self.obs.config / "basic/profiles/Long"
        self.start()
        self.open_more_tab()
        self.start_restore("long")
        wait_until((profile / "basic.ini").exists, "the copy to begin")
        self.quit()

        self.assertFalse(profile.exists())


class PortableObs(Journey):
    """An OBS with obs_portable_mode.txt beside its bin folder keeps its configuration in its own folder."""

    def setUp(self):
        super().setUp()
        portable = self.obs.root / "config/obs-studio"
        portable.parent.mkdir(parents=True)
        shutil.move(self.obs.config, portable)
        (self.obs.root / "obs_portable_mode.txt").write_text("")
        self.obs.config = portable
        self.obs.module_config = portable / "plugin_config/quelvar"
        self.usual = self.obs.home / ".config/obs-studio"

    def test_backs_up_and_restores_in_the_folder_of_obs(self):
        self.start()
        self.wait_for_log("Portable mode: true")
        self.open_more_tab()
        self.find(type="QComboBox", currentText="Demo")
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")
        (backup,) = (self.obs.config / "备份目录").iterdir()
        self.assertTrue((backup / "配置/Demo/basic.ini").is_file())

        self.select(re.compile(re.escape(backup.name)), type="QListWidget")
        self.click("本地恢复")
        self.answer("确认", "是否继续", "Yes")
        self.answer("恢复成功", "恢复成功！", "Yes")
        self.follow_restart()
        restored = f"Demo-{backup.name.split('-')[1]}-0"
        self.assertTrue((self.obs.config / "basic/profiles" / restored / "basic.ini").is_file())
        self.open_more_tab()
        self.find(type="QComboBox", items=restored)
        self.screenshot("backup-portable")
        self.assertFalse((self.usual / "basic").exists())
        self.assertFalse((self.usual / "备份目录").exists())
