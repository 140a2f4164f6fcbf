import re

from journey import Journey
from obs_sandbox import wait_until
from stand_in import cloud

PASSWORD_WINDOW = "一键调试 - 密码验证"


class CloudJourney(Journey):
    def setUp(self):
        super().setUp()
        self.obs.environment["TZ"] = "CST-8"
        self.backups = self.obs.config / "备份目录"

    def give(self, secret, window):
        self.enter(secret, type="QLineEdit", window=window)
        self.click("确定", window=window)

    def backup_folders(self):
        return sorted(each.name for each in self.backups.iterdir())


class CloudBackup(CloudJourney):
    def setUp(self):
        super().setUp()
        self.start()
        self.open_more_tab()
        self.click("本地备份")
        self.answer("备份成功", "备份成功！")
        (self.name,) = self.backup_folders()
        self.select(re.compile(re.escape(self.name)), type="QListWidget")

    def test_upload_list_restore_and_delete(self):
        self.click("上传备份")
        self.give("wrong-code", "云端备份")
        self.answer("上传备份失败", "账号码无效")
        self.click("上传备份")
        self.enter(cloud.ACCOUNT_CODE, type="QLineEdit", window="云端备份")
        self.screenshot("cloud-account-code")
        self.give(cloud.ACCOUNT_CODE, "云端备份")
        self.answer("上传备份", "云端备份上传成功")

        self.click("云端恢复")
        self.find(items=re.compile(rf"^{self.name}\.zip  \([\d.]+ KB\)  Demo/\S+  [-\d]{{10}} [:\d]{{8}}$"))
        self.screenshot("cloud-chooser")
        self.click("恢复")
        self.find(type="QMessageBox", window="确认云端恢复")
        self.screenshot("cloud-restore-question")
        self.answer("确认云端恢复", f"当前的配置文件和场景集合保持不变，不会被覆盖。\n\n是否继续？\n\n{self.name}.zip", "Yes")
        self.find(type="QMessageBox", window="恢复成功")
        self.screenshot("cloud-restored")
        day = self.name.split("-")[1]
        made = f"✓ 新增配置文件: Demo-{day}-0\n✓ 新增场景集合: {self.name.rsplit('-', 2)[0]}-{day}-0\n"
        self.assertNotIn("配置名称", self.answer("恢复成功", "配置恢复成功！\n\n" + made, "No"))
        self.find(type="QComboBox", items=re.compile(r"^Demo-\d{8}-0$"))
        self.assertEqual(len(self.backup_folders()), 2)

        self.click("云端恢复")
        self.click("删除", window="选择云端备份")
        self.answer("确认删除", self.name, "Yes")
        self.answer("提示", "所有云端备份已删除")
        self.find(text="就绪")
        self.assertEqual([*self.service.files.glob("cloud/*")], [])

        self.click("确定")
        self.quit()
        secrets = re.compile(f"wrong-code|(?<![a-z]){cloud.ACCOUNT_CODE}|{self.service.signing_key}".encode())
        files = (each for each in self.obs.home.rglob("*") if each.is_file())
        self.assertEqual([each.name for each in files if secrets.search(each.read_bytes())], ["services.ini"])

    def test_an_upload_that_is_not_recorded_is_a_failure(self):
        self.service.override("action=record", status=500, body=b"")
        self.click("上传备份")
        self.give(cloud.ACCOUNT_CODE, "云端备份")
        self.find(type="QMessageBox", window="上传备份失败")
        self.screenshot("cloud-not-recorded")
        self.answer("上传备份失败", "备份文件已上传，但备份记录保存失败，无法从云端恢复列表中恢复此备份")

        self.click("云端恢复")
        self.answer("云端恢复", "暂无云端备份记录")

    def test_an_upload_cut_off_by_the_server_is_a_failure(self):
        answer = '{"success": true, "message": "", "data": {"url": "u", "size": 12}}'.encode()
        self.service.override("upload.php", read_up_to=1000, body=answer)
        self.click("上传备份")
        self.give(cloud.ACCOUNT_CODE, "云端备份")
        self.find(type="QMessageBox", window="上传备份失败")
        self.screenshot("cloud-upload-cut-off")
        self.answer("上传备份失败", "上传失败: ")
        self.assertFalse([each for each in self.service.requests if "action=record" in each.target])

    def test_obs_closes_during_an_upload(self):
        self.service.override("upload.php", delay=120)
        self.click("上传备份")
        self.give(cloud.ACCOUNT_CODE, "云端备份")
        self.find(text=re.compile(r"正在上传到云端 \(100%\)"))
        self.click("云端恢复")
        self.answer("提示", "有操作正在进行中，请稍候")
        self.screenshot("cloud-upload")

        self.quit()
        self.assertEqual(self.backup_folders(), [self.name])

    def test_obs_closes_under_the_chooser(self):
        self.click("上传备份")
        self.give(cloud.ACCOUNT_CODE, "云端备份")
        self.answer("上传备份", "云端备份上传成功")
        self.click("云端恢复")
        self.click("删除", window="选择云端备份")
        self.find(window="确认删除")

        self.quit()
        self.assertEqual(len([*self.service.files.glob("cloud/*")]), 1)


class OneClickDebug(CloudJourney):
    def test_a_package_is_restored_and_obs_comes_back(self):
        self.start()
        self.open_more_tab()
        self.click("一键调试")
        self.click("确定", window=PASSWORD_WINDOW)
        self.answer("提示", "请输入密码")
        self.screenshot("debug-password")
        self.give("demo", PASSWORD_WINDOW)
        self.select(re.compile(r"^竖屏直播 \([\d.]+ KB\) - 2025-01-15 12:30:00$"))
        self.screenshot("debug-chooser")
        self.click("确定", window="选择配置文件")
        self.find(type="QMessageBox")
        self.screenshot("debug-restored")
        text = self.answer("恢复成功", "配置恢复成功", "Yes")
        made = "✓ 配置名称: 竖屏直播\n✓ 新增配置文件: 竖屏直播\n✓ 新增场景集合: 竖屏直播\n✓ 修复路径: 1 个\n"
        self.assertEqual(text, f"配置恢复成功！\n\n{made}\n是否立即重启 OBS Studio 以使配置生效？")

        self.follow_restart()
        self.call("switch_collection", name="竖屏直播")
        wait_until(lambda: self.call("collection") == "竖屏直播" and self.scene_items() == ["背景"], "the collection")
        wait_until(lambda: self.call("source", name="背景")["width"] == 2, "the picture to load")
        self.screenshot("debug-collection")
        self.assertEqual(self.backup_folders(), ["竖屏直播"])
        wait_until(lambda: not [*self.obs.temp.glob("restart_obs*")], "the script to delete itself")

    def test_obs_closes_during_the_download(self):
        self.service.override("/debug/", trickle=0.2)
        self.start()
        self.open_more_tab()
        self.click("一键调试")
        self.give("solo", PASSWORD_WINDOW)
        self.find(text=re.compile(r"^正在下载: 0\.0 MB / 0\.0 MB \(\d+%\)$"))
        self.close_window("插件设置")

        self.quit()
        self.assertEqual(self.backup_folders(), [])
        self.assertEqual([*self.obs.config.glob("basic/*/横屏直播*")], [])

    def test_obs_closes_under_each_window(self):
        for password, window in ((None, PASSWORD_WINDOW), ("demo", "选择配置文件"), ("solo", "恢复成功")):
            self.start()
            self.open_more_tab()
            self.click("一键调试")
            if password:
                self.give(password, PASSWORD_WINDOW)
            self.find(window=window)
            self.quit()
        self.assertEqual([*self.obs.temp.glob("restart_obs*")], [])
