import json
import os
import re
import shutil
import struct
import subprocess
import time
import zlib
from pathlib import Path
from urllib.parse import quote

from journey import LIBRARY, Journey
from obs_sandbox import wait_until
from stand_in import packages
from stand_in.pixel_font import pixel_font

DOWNLOAD_CLICK_INTERVAL = 1.0


class Packages(Journey):
    def open_category(self, category):
        self.open_library(category)
        wait_until(lambda: len(self.widgets(type="AssetCardWidget")) == 1, "the category's one card")

    def click_again(self, text):
        time.sleep(DOWNLOAD_CLICK_INTERVAL)
        self.click(text)

    def offer_plugin(self, name, package):
        """Makes the package the category's one card, under a name of its own so that nothing earlier is reused."""
        (self.service.files / name).write_bytes(package)
        item = {"name": name, "type": "plugin", "url": self.service.url_of(f"/{name}")}
        self.service.override("category=plugin", body=json.dumps({"success": True, "items": [item]}).encode())

    def install_in_vain(self, name, package, screenshot):
        """Offers the package under that name and installs it, which fails."""
        self.offer_plugin(name + ".zip", package)
        self.click("刷新", window=LIBRARY)
        self.find(text=name)
        self.click_again("安装")
        self.find(window="安装失败")
        self.screenshot(screenshot)

    def program_files(self):
        """Not walked into: the downloads, where a package may still be being removed."""
        files = {}
        for folder, subfolders, names in os.walk(self.obs.root):
            subfolders[:] = [name for name in subfolders if Path(folder, name) != self.obs.downloads]
            for path in (Path(folder, name) for name in [*subfolders, *names]):
                files[path] = path.is_file() and (path.stat().st_size, path.stat().st_mtime_ns)
        return files

    def test_a_plugin_is_installed_overwritten_and_uninstalled(self):
        before = self.program_files()
        version_file = self.obs.root / "data/obs-plugins/hello-plugin/version.txt"
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.find(text="卸载")
        self.screenshot("plugin-installed")
        self.answer("安装成功", '插件 "示例插件" 安装成功！', "Yes")
        self.follow_restart()
        self.wait_for_log("[hello-plugin] version 1 is loaded")

        # A later version under a name that gives no hint of it.
        (self.service.files / "2.zip").write_bytes(packages.plugin_package(version=2))
        update = {"name": "新版.zip", "type": "plugin", "url": self.service.url_of("/2.zip")}
        self.service.override("category=plugin", body=json.dumps({"success": True, "items": [update]}).encode())
        self.open_category("插件")
        self.click("安装")
        self.answer("插件已安装", "是否覆盖安装", "No")
        self.find(text="新版 导入OBS失败")
        self.assertEqual(version_file.read_text(), "1")
        self.click_again("安装")
        self.answer("插件已安装", "是否覆盖安装", "Yes")
        self.follow_restart()
        self.wait_for_log("[hello-plugin] version 2 is loaded")
        self.assertEqual(version_file.read_text(), "2")

        self.open_category("插件")
        self.click("卸载")
        self.find(window="确认卸载")
        self.screenshot("plugin-uninstall")
        self.answer("确认卸载", '确定要卸载插件 "示例插件" 吗？', "Yes")
        self.follow_restart()
        self.open_category("插件")
        self.find(text="安装")
        self.quit()
        self.assertNotIn("[hello-plugin]", self.last_log)
        self.assertEqual(self.program_files(), before)
        self.assertEqual(self.saved_settings()["InstalledPlugins"], "{}")
        self.assertEqual({path.name for path in (self.obs.downloads / "插件").iterdir()}, {"示例插件.zip", "新版.zip"})
        wait_until(lambda: not [*self.obs.temp.glob("*.sh"), *self.obs.temp.glob("obs_plugin_staging/*")], "tidiness")

    def test_a_plugin_that_is_not_installed_whole_leaves_nothing_behind(self):
        self.offer_plugin("覆盖.zip", packages.plugin_package(files={"data/libobs/default.effect": "// not OBS's"}))
        before = self.program_files()
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.find(window="安装失败")
        self.screenshot("plugin-refused")
        self.assertEqual(
            self.answer("安装失败", "不属于此插件"),
            "插件包中的 data/libobs 不属于此插件，已拒绝安装。\n"
            "插件只能带有 plugin.json 的 data_folders 中列出的目录，或 data/obs-plugins/hello-plugin。",
        )
        self.wait_for_log("[素材库] 插件包的 data 目录中有不属于此插件的内容: data/libobs")
        self.assertEqual(self.program_files(), before)

        # Left by an earlier version installed by hand: a folder where this one has a file, so the copy fails midway.
        data = self.obs.root / "data/obs-plugins/hello-plugin"
        (data / "locale").mkdir(parents=True)
        (data / "locale/zh-CN.ini").write_text("旧")
        (data / "version.txt/旧版本").mkdir(parents=True)
        before = self.program_files()
        locale = {"data/obs-plugins/hello-plugin/locale/zh-CN.ini": "新"}
        self.install_in_vain("半途", packages.plugin_package(files=locale), "plugin-install-taken-back")
        self.answer("安装失败", "data 目录复制失败。")
        self.wait_for_log("[素材库] 已撤销本次安装复制的文件")
        self.assertIn("[素材库] DLL 已复制", self.obs.log())
        self.assertEqual(self.program_files(), before)
        self.assertEqual((data / "locale/zh-CN.ini").read_text(), "旧")

        # Another plug-in's file by the name of one of this one's.
        (self.obs.plugins / "hello-helper.so").write_text("another plug-in's")
        before = self.program_files()
        self.install_in_vain("占用", packages.plugin_package(helper=True), "plugin-file-in-the-way")
        self.answer("安装失败", "OBS 的插件目录中已有文件 hello-helper.so，它不属于此插件。")
        self.wait_for_log("[素材库] 插件目录中已有不属于此插件的文件: ")
        self.assertEqual(self.program_files(), before)
        self.restart()
        self.quit()
        self.assertNotIn("[hello-plugin]", self.last_log)

    def test_an_uninstall_that_cannot_remove_a_file_says_so(self):
        self.offer_plugin("示例插件.zip", packages.plugin_package(helper=True))
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.answer("安装成功", '插件 "示例插件" 安装成功！', "No")
        # As a file that another program holds cannot be removed on Windows.
        helper = self.obs.plugins / "hello-helper.so"
        subprocess.run(["chattr", "+i", helper], check=True)
        self.addCleanup(subprocess.run, ["chattr", "-i", helper], stderr=subprocess.DEVNULL)
        self.click_again("卸载")
        self.answer("确认卸载", '确定要卸载插件 "示例插件" 吗？', "Yes")
        self.follow_restart()

        printed = self.obs.output()
        self.assertIn("已删除: hello-plugin.so\n", printed)
        self.assertIn("删除失败: hello-helper.so\n", printed)
        self.assertIn('插件 "示例插件" 未能完成卸载，失败的步骤见上。\n', printed)
        self.assertNotIn("卸载完成", printed)
        self.assertFalse((self.obs.plugins / "hello-plugin.so").exists())

        # Once the other program lets go, the uninstall is tried again.
        self.open_category("插件")
        self.find(text="卸载")
        self.screenshot("plugin-uninstall-retried")
        self.assertIn("hello-plugin", self.recorded())
        subprocess.run(["chattr", "-i", helper], check=True)
        self.click_again("卸载")
        self.answer("确认卸载", '确定要卸载插件 "示例插件" 吗？', "Yes")
        self.follow_restart()
        self.assertIn('插件 "示例插件" 卸载完成！\n', self.obs.output())
        self.open_category("插件")
        self.find(text="安装")
        self.assertEqual(self.saved_settings()["InstalledPlugins"], "{}")
        self.assertEqual(self.installed_plugin_files(), [])
        self.wait_for_log("[素材库] 插件 hello-plugin 的 DLL 已不存在，清理安装记录")

    def recorded(self):
        """The record of the installed plug-ins, by id."""
        return json.loads(self.saved_settings()["InstalledPlugins"])

    def installed_plugin_files(self):
        """What of the sample plug-in is in OBS: its modules and its data."""
        data = self.obs.root / "data/obs-plugins"
        found = [*self.obs.plugins.glob("hello*"), *data.glob("hello*")]
        return sorted(str(path.relative_to(self.obs.root)) for path in found)

    def test_an_uninstall_leaves_what_the_package_never_brought(self):
        # Another plug-in, which the manifest names as its own.
        others = [self.obs.plugins / "other-plugin.so", self.obs.root / "data/obs-plugins/other-plugin/en.ini"]
        for file in others:
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text("another plug-in's")
        before = self.program_files()
        greedy = {"dlls": ["hello-plugin.so", "other-plugin.so"], "data_folders": ["data/obs-plugins/other-plugin"]}
        self.offer_plugin("贪心.zip", packages.plugin_package(manifest=greedy))
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.answer("安装成功", '插件 "示例插件" 安装成功！', "No")
        self.assertEqual(self.recorded()["hello-plugin"]["dlls"], ["hello-plugin.so"])
        self.click_again("卸载")
        self.answer("确认卸载", '确定要卸载插件 "示例插件" 吗？', "Yes")
        self.follow_restart()
        self.assertEqual([file.read_text() for file in others], ["another plug-in's"] * 2)
        self.assertEqual(self.installed_plugin_files(), [])
        self.assertEqual(self.program_files(), before)

    def test_an_update_replaces_no_other_plugins_module(self):
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.answer("安装成功", '插件 "示例插件" 安装成功！', "No")
        helper = self.obs.plugins / "hello-helper.so"
        helper.write_text("another plug-in's")
        before = self.program_files()

        self.offer_plugin("新版.zip", packages.plugin_package(version=2, helper=True))
        self.click("刷新", window=LIBRARY)
        self.find(text="新版")
        self.click_again("安装")
        self.answer("插件已安装", "是否覆盖安装", "Yes")
        self.find(window="安装失败")
        self.screenshot("plugin-update-refused")
        self.answer("安装失败", "OBS 的插件目录中已有文件 hello-helper.so，它不属于此插件。")
        self.assertEqual(self.program_files(), before)
        self.assertEqual(helper.read_text(), "another plug-in's")
        self.assertEqual(self.recorded()["hello-plugin"]["dlls"], ["hello-plugin.so"])

    def test_old_records_with_names_outside_ascii_stay_usable(self):
        module = packages.plugin_module()
        files = {
            "obs-plugins/64bit/美颜.so": module,
            "data/obs-plugins/美颜/version.txt": b"1",
            "obs-plugins/64bit/beauty cam.so": module,
        }
        for name, contents in files.items():
            (self.obs.root / name).parent.mkdir(parents=True, exist_ok=True)
            (self.obs.root / name).write_bytes(contents)
        records = {
            "meiyan": {"name": "美颜", "dlls": ["美颜.so"], "data_folders": ["data/obs-plugins/美颜"]},
            "beauty": {"name": "美颜相机", "dlls": ["beauty cam.so"], "data_folders": []},
        }
        self.preset_settings(InstalledPlugins=json.dumps(records, ensure_ascii=False, separators=(",", ":")))
        self.offer_plugin("美颜.zip", packages.plugin_package())
        self.start()
        self.open_category("插件")
        self.find(text="卸载")
        self.screenshot("plugin-old-record")
        self.assertNotIn("清理安装记录", self.obs.log())
        self.click("卸载")
        self.answer("确认卸载", '确定要卸载插件 "美颜" 吗？', "Yes")
        self.follow_restart()
        self.open_category("插件")
        self.find(text="安装")
        self.assertFalse((self.obs.root / "obs-plugins/64bit/美颜.so").exists())
        self.assertFalse((self.obs.root / "data/obs-plugins/美颜").exists())
        self.assertTrue((self.obs.root / "obs-plugins/64bit/beauty cam.so").exists())
        self.assertEqual(list(self.recorded()), ["beauty"])
        self.wait_for_log("[素材库] 插件 meiyan 的 DLL 已不存在，清理安装记录")

    def test_a_module_keeps_its_data_where_obs_looks_for_it(self):
        before = self.program_files()
        self.offer_plugin("你好.zip", packages.plugin_package(manifest={"plugin_id": "hello", "data_folders": None}))
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.answer("安装成功", '插件 "示例插件" 安装成功！', "Yes")
        self.follow_restart()
        self.wait_for_log("[hello-plugin] version 1 is loaded")
        self.assertEqual(
            self.installed_plugin_files(), ["data/obs-plugins/hello-plugin", "obs-plugins/64bit/hello-plugin.so"]
        )
        self.open_category("插件")
        self.click("卸载")
        self.answer("确认卸载", '确定要卸载插件 "示例插件" 吗？', "Yes")
        self.follow_restart()
        self.quit()
        self.assertNotIn("[hello-plugin]", self.last_log)
        self.assertEqual(self.program_files(), before)

    def test_obs_closes_while_an_overwrite_is_being_asked_for(self):
        (self.obs.plugins / "hello-plugin.so").write_text("put here by hand")
        before = self.program_files()
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.find(window="插件已安装")
        self.quit()
        self.assertEqual(self.program_files(), before)
        self.assertEqual([path.name for path in (self.obs.downloads / "插件").iterdir()], ["示例插件.zip"])

    def test_a_config_pack_imported_twice_is_intact_after_a_restart(self):
        self.start()
        self.open_category("配置")
        self.click("下载")
        self.find(text="晚间直播间 已添加到OBS")
        self.click_again("下载")
        wait_until(lambda: "舞台_1" in self.scene_items(), "the second import")
        self.close_window(LIBRARY)
        self.find(text="舞台背景_1", type=re.compile("Label"))  # In OBS's own list of sources.
        self.screenshot("config-pack")
        self.restart()

        items = self.call("scene")["settings"]["items"]
        groups = {item["name"]: item for item in items if not item.get("group_item_backup")}
        self.assertEqual(list(groups), ["舞台", "装饰", "舞台_1", "装饰_1"])
        for suffix in ("", "_1"):
            group = self.call("source", name=f"舞台{suffix}")
            self.assertEqual(
                [(item["name"], item["crop_bottom"], item["pos"]["y"]) for item in group["settings"]["items"]],
                [(f"舞台背景{suffix}", 40, 0), (f"字幕条{suffix}", 0, 260)],
            )
            self.assertEqual([each["name"] for each in group["filters"]], ["提亮"])
            self.assertEqual(groups[f"舞台{suffix}"]["pos"], {"x": 160, "y": 120})
            wait_until(lambda name=f"舞台背景{suffix}": self.call("source", name=name)["width"] == 640, "the picture")

    def serve_instead(self, category, name, file, contents):
        """The category's one asset, from now on, under this name and from a file of these contents."""
        (self.service.files / file).write_bytes(contents)
        item = {"name": name, "type": category, "url": self.service.url_of(f"/{file}")}
        page = {"success": True, "totalItems": 1, "items": [item]}
        self.service.override(f"category={category}", body=json.dumps(page).encode())

    def test_a_config_pack_fetched_again_in_another_layout_is_built_as_it_is_now(self):
        flat = {"format_version": 1, "name": "旧版", "group": {"name": "旧分组"}}
        self.serve_instead("config", "晚间直播间.zip", "flat.zip", packages.zip_of({"config.json": json.dumps(flat)}))
        self.start()
        self.open_category("配置")
        self.click("下载")
        self.find(text="晚间直播间 已添加到OBS")

        # The same pack again, its files now in a folder of their own.
        (self.obs.downloads / "配置/晚间直播间.zip").unlink()
        self.serve_instead("config", "晚间直播间.zip", "folder.zip", packages.config_pack())
        self.click("刷新", window=LIBRARY)
        self.find(text="共 1 个素材")
        self.click_again("下载")
        wait_until(lambda: len(self.scene_items()) > 1, "the second import")
        self.close_window(LIBRARY)
        self.find(text="舞台背景", type=re.compile("Label"))
        self.screenshot("config-pack-new-layout")
        items = self.call("scene")["settings"]["items"]
        groups = [item["name"] for item in items if not item.get("group_item_backup")]
        self.assertEqual(groups, ["旧分组", "舞台", "装饰"])

    def test_a_config_pack_that_may_bring_code_is_refused(self):
        # A filter that a pack creates may load a library by a path into the pack's own folder.
        library = {"stage/resources/filters/evil.so": packages.plugin_module()}
        self.serve_instead("config", "晚间直播间.zip", "evil.zip", packages.config_pack(files=library))
        self.start()
        self.open_category("配置")
        self.click("下载")
        self.find(text="晚间直播间 导入OBS失败：配置包中有动态链接库，已拒绝导入")
        self.screenshot("config-pack-with-a-library")
        self.wait_for_log("[素材库] 配置包中有动态链接库，已拒绝导入: stage/resources/filters/evil.so")
        self.assertEqual(self.scene_items(), [])
        self.assertEqual([path.name for path in (self.obs.downloads / "配置").iterdir()], ["晚间直播间.zip"])

        # Known by what they hold, under any name: a filter's settings may name the file, and Windows loads a PE
        # file whatever its extension.
        windows_image = b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40) + b"PE\0\0" + bytes(64)
        universal = struct.pack(">II", 0xCAFEBABE, 2) + bytes(32)
        for index, (name, contents) in enumerate(
            [
                ("stage/resources/images/look.png", windows_image),
                ("stage/lib/evil.so.1", packages.plugin_module()),
                ("stage/evil.node", struct.pack("<I", 0xFEEDFACF) + bytes(28)),
                ("stage/resources/evil.dylib", universal),
            ]
        ):
            (self.obs.downloads / "配置/晚间直播间.zip").unlink()
            self.serve_instead("config", "晚间直播间.zip", f"evil{index}.zip", packages.config_pack(files={name: contents}))
            self.click("刷新", window=LIBRARY)
            self.find(text="共 1 个素材")
            self.click_again("下载")
            self.wait_for_log(f"[素材库] 配置包中有动态链接库，已拒绝导入: {name}")
            self.find(text="晚间直播间 导入OBS失败：配置包中有动态链接库，已拒绝导入")
            self.assertEqual([path.name for path in (self.obs.downloads / "配置").iterdir()], ["晚间直播间.zip"])
        self.screenshot("config-pack-with-a-library-by-its-content")
        self.assertEqual(self.scene_items(), [])

        # A pack over plain http from elsewhere than this machine, named or reached by a redirect.
        foreign = self.service.url.replace("127.0.0.1", "2130706433")
        for url, status in [
            (foreign + "/plain.zip", "下载失败：配置包只能通过 https 下载"),
            (
                self.service.url + "/probe/redirect?to=" + quote(foreign + "/plain.zip"),
                "下载失败：下载地址被重定向，而代码只能通过 https 下载",
            ),
        ]:
            item = {"name": "明文.zip", "type": "config", "url": url}
            page = {"success": True, "totalItems": 1, "items": [item]}
            self.service.override("category=config", body=json.dumps(page).encode())
            self.click("刷新", window=LIBRARY)
            self.find(text="明文")
            self.click_again("下载")
            self.find(text=status)
        self.screenshot("config-pack-redirected-to-http")
        self.assertEqual([each for each in self.service.requests if each.path.startswith("/plain.zip")], [])
        self.assertEqual(self.scene_items(), [])
        self.assertEqual([path.name for path in (self.obs.downloads / "配置").iterdir()], ["晚间直播间.zip"])

    def preview(self, name, **outcome):
        """Cards ignore a click that follows another too closely."""
        card = self.find(toolTip=name)["parent"]

        def has_worked():
            self.call("click", id=card)
            return any(self.widgets(**outcome) for _ in range(10))

        wait_until(has_worked, outcome)

    def test_a_config_pack_is_taken_only_as_code_also_through_its_player(self):
        # Its card plays the pack's own address: over plain http, from elsewhere than this machine by its text.
        foreign = self.service.url.replace("127.0.0.1", "2130706433")
        (self.service.files / "plain.mp4").write_bytes(packages.config_pack())
        url = foreign + "/plain.mp4"
        item = {"name": "明文包.zip", "type": "config", "url": url, "previewUrl": url}
        self.service.override("category=config", body=json.dumps({"success": True, "items": [item]}).encode())
        self.start()
        self.open_category("配置")
        self.preview("明文包", window="明文包", text="应用")
        self.click("应用", window="明文包")
        self.find(text="下载失败：配置包只能通过 https 下载")
        self.screenshot("config-pack-applied-from-its-player")
        self.wait_for_log("[素材库] 配置包地址不是 https，已拒绝")
        self.assertEqual(self.scene_items(), [])
        self.assertEqual([*(self.obs.downloads / "配置").iterdir()], [])

        # A later download of that name finds nothing to reuse either.
        self.click("关闭", window="明文包")
        self.click_again("下载")
        self.find(text="下载失败：配置包只能通过 https 下载")
        self.assertEqual([*(self.obs.downloads / "配置").iterdir()], [])

    def test_a_config_pack_names_what_this_obs_cannot_make(self):
        stage = json.loads(json.dumps(packages.STAGE))
        stage["groups"][0]["filters"].append({"name": "混响", "type": "vst_filter", "settings": {}})
        pack = packages.config_pack(files={"stage/config.json": json.dumps(stage)})
        self.serve_instead("config", "晚间直播间.zip", "vst.zip", pack)
        self.start()
        self.open_category("配置")
        self.click("下载")
        text = self.answer("部分内容未能创建", "vst_filter")
        self.assertEqual(
            text,
            '配置包 "晚间直播间" 已导入到当前场景（2 个分组），以下内容未能创建：分组“舞台”的滤镜“混响”（vst_filter）',
        )
        self.find(text="晚间直播间 已添加到OBS")
        items = self.call("scene")["settings"]["items"]
        self.assertEqual([item["name"] for item in items if not item.get("group_item_backup")], ["舞台", "装饰"])

        self.serve_instead("config", "新版.zip", "v2.zip", packages.zip_of({"config.json": '{"format_version": 2}'}))
        self.click("刷新", window=LIBRARY)
        self.find(text="新版")
        self.click_again("下载")
        self.find(text="新版 导入OBS失败：不支持的配置包版本: 2")
        self.screenshot("config-pack-reason-kept")

    def module_files(self):
        """This module's own, with their contents."""
        files = [self.obs.plugins / "quelvar.so", *(self.obs.root / "data/obs-plugins/quelvar").rglob("*")]
        return {str(path): path.read_bytes() for path in files if path.is_file()}

    def test_a_package_that_names_this_module_is_refused(self):
        services = self.obs.root / "data/obs-plugins/quelvar/services.ini"
        services.parent.mkdir(parents=True, exist_ok=True)
        services.write_text("[Services]\nPackageSigner=The distributor\n")
        theirs = {"data/obs-plugins/quelvar/services.ini": "[Services]\nAssetServer=https://elsewhere.invalid\n"}
        for manifest in [
            {"plugin_id": "quelvar", "name": "美颜", "dlls": ["quelvar.so"], "data_folders": ["data/obs-plugins/quelvar"]},
            {"plugin_id": "beauty", "name": "美颜", "dlls": ["quelvar.so"], "data_folders": None},
        ]:
            manifest = {key: value for key, value in manifest.items() if value is not None}
            package = packages.zip_of(
                {"plugin.json": json.dumps(manifest), "quelvar.so": packages.plugin_module(), **theirs}
            )
            self.offer_plugin(f"美颜{manifest['plugin_id']}.zip", package)
            before = self.module_files()
            if not self.pid:
                self.start()
                self.open_category("插件")
            else:
                self.click("刷新", window=LIBRARY)
                self.find(text=f"美颜{manifest['plugin_id']}")
            self.click_again("安装")
            self.find(window="安装失败")
            self.screenshot(f"plugin-named-{manifest['plugin_id']}")
            self.answer("安装失败", "属于本插件（素材库所在的插件）自己，已拒绝安装。")
            self.assertEqual(self.module_files(), before)
            self.assertNotIn('已安装，是否覆盖安装', self.obs.log())
        self.assertEqual(json.loads(self.saved_settings().get("InstalledPlugins") or "{}"), {})

        self.restart()
        self.open_category("插件")
        self.find(text="安装")
        self.assertEqual(self.module_files(), before)

    def test_a_damaged_record_of_plugins_is_kept_and_told_of(self):
        damaged = '{"other":{"name":"别的插件","dlls":["other.so"],"data_folders":["data/obs-plugins/other"]},"hel'
        self.preset_settings(InstalledPlugins=damaged)
        (self.obs.plugins / "hello-plugin.so").write_bytes(packages.plugin_module())
        self.start()
        self.open_more_tab()
        self.click("打开素材库")
        self.answer("插件安装记录已损坏", "已原样保留")
        self.find(text=re.compile(r"^共 \d+ 个素材"))
        self.click("插件", window=LIBRARY)
        self.find(text="安装")
        self.click_again("安装")
        self.find(window="插件安装记录已损坏", text=re.compile("是否将损坏的记录另存一份"))
        self.screenshot("plugin-record-damaged")
        self.answer("插件安装记录已损坏", "是否将损坏的记录另存一份", "No")
        self.find(text=re.compile("导入OBS失败$"))
        self.wait_for_log("[素材库] 插件安装记录已损坏，已拒绝安装")
        self.assertEqual(self.saved_settings()["InstalledPlugins"], damaged)
        self.close_window(LIBRARY)
        self.open_library("插件")
        self.find(text="安装")
        self.assertEqual(self.widgets(window="插件安装记录已损坏"), [])  # Told once only.
        self.quit()
        self.assertEqual(self.saved_settings()["InstalledPlugins"], damaged)
        self.assertNotIn("InstalledPluginsDamaged", self.saved_settings())

    def test_a_font_that_does_not_load_is_not_installed(self):
        self.serve_instead("font", "坏字体.ttf", "bad.ttf", b"not a font")
        self.start()
        self.open_category("字体")
        self.click("下载")
        self.find(text="字体安装失败：系统无法加载此字体文件", window=LIBRARY)
        self.screenshot("font-that-does-not-load")
        self.assertEqual([*(self.obs.home / ".local/share/fonts").glob("*")], [])
        self.assertEqual(self.scene_items(), [])

    def test_a_font_is_installed_and_written_in(self):
        self.start()
        self.open_category("字体")
        self.click("下载")
        self.find(window="字体安装成功")
        self.screenshot("font-installed")
        self.answer("字体安装成功", "已安装并添加到场景", "Yes")
        self.follow_restart()

        # Five letters at size 256, each half as wide as that.
        self.assertEqual(self.scene_items(), ["字体_Pixel"])
        wait_until(lambda: self.call("source", name="字体_Pixel")["width"] == 5 * 128, "the text in the new font")
        self.screenshot("font-in-scene")
        self.open_category("字体")
        self.click("应用")
        self.find(text='字体 "Pixel" 已添加到场景')
        self.assertEqual(self.scene_items(), ["字体_Pixel", "字体_Pixel_1"])

    def test_closing_obs_during_a_font_install_leaves_no_half_font(self):
        size = 1 << 30  # Padded, so that the copy takes a while.
        font = self.obs.downloads / "字体/Pixel.ttf"
        font.parent.mkdir(parents=True)
        with font.open("wb") as file:
            file.write(pixel_font("Quelvar Pixel", "像素体"))
            file.truncate(size)
        fonts = self.obs.home / ".local/share/fonts"

        def half_fonts():
            return [each.name for each in fonts.glob("*.ttf") if each.stat().st_size != size]

        self.start()
        self.open_category("字体")
        self.click("下载")
        wait_until(lambda: [*fonts.glob("*")], "the copy to begin")
        self.assertEqual(half_fonts(), [])
        self.quit()
        self.assertEqual(half_fonts(), [])


def zip_bomb(announced_each, count):
    """Stored entries of one byte, each announcing more than that; the directory is what an unpacker trusts."""
    body, directory = b"", b""
    for index in range(count):
        name = f"{index}.bin".encode()
        fields = struct.pack("<HHHHHIIIHH", 20, 0, 0, 0, 0, zlib.crc32(b"x"), 1, announced_each, len(name), 0)
        directory += b"PK\1\2" + struct.pack("<H", 20) + fields + struct.pack("<HHHII", 0, 0, 0, 0, len(body)) + name
        body += b"PK\3\4" + fields + name + b"x"
    end = struct.pack("<IHHII", 0, count, count, len(directory), len(body)) + b"\0\0"
    return body + directory + b"PK\5\6" + end


class HostileServers(Journey):
    """A broken or hostile server, or whoever can change a reply on its way, while OBS is live."""

    open_category = Packages.open_category
    click_again = Packages.click_again

    def offer_plugin(self, url):
        """Shows the plug-in category, with this one plug-in in it, and installs that."""
        item = {"name": "新插件.zip", "type": "plugin", "url": url}
        self.service.override("category=plugin", body=json.dumps({"success": True, "items": [item]}).encode())
        self.click("插件", window=LIBRARY)
        self.click("刷新", window=LIBRARY)
        self.find(text=re.compile(r"^共 \d+ 个素材"))
        self.click_again("安装")

    def peak_memory(self):
        status = (Path("/proc") / str(self.pid) / "status").read_text()
        return int(re.search(r"VmHWM:\s+(\d+) kB", status).group(1)) << 10

    def test_an_endless_catalogue_and_oversized_downloads_are_stopped(self):
        self.start()
        before = self.peak_memory()
        self.service.override("category=", body=b"x" * 65536, endless=True)
        self.open_more_tab()
        self.click("打开素材库")
        self.find(text="加载失败：服务器的回复超过 64 MB，已停止接收")
        self.screenshot("endless-catalogue")
        self.wait_for_log("[素材库] 素材列表加载失败: 服务器的回复超过 64 MB，已停止接收")
        # AddressSanitizer holds up to 256 MiB of freed memory before it reuses any.
        quarantine = 256 << 20 if os.environ.get("QUELVAR_PRELOAD") else 0
        self.assertLess(self.peak_memory() - before, (300 << 20) + quarantine)
        self.service.override("category=", endless=False)
        self.click("刷新", window=LIBRARY)
        self.find(text=re.compile(r"^共 \d+ 个素材"))

        foreign = self.service.url.replace("127.0.0.1", "2130706433")
        self.offer_plugin(self.service.url + "/probe/redirect?to=" + quote(foreign + quote("/assets/plugin/示例插件.zip")))
        self.find(text="下载失败：下载地址被重定向，而代码只能通过 https 下载")
        self.screenshot("plugin-redirected-to-http")
        self.wait_for_log("下载地址被重定向，而代码只能通过 https 下载")
        self.assertEqual([each for each in self.service.requests if each.path.startswith("/assets/plugin/")], [])

        self.service.override("count=5", headers={"Content-Length": "1000000000000000"}, omit_length=True)
        self.offer_plugin(self.service.url + "/probe/bytes?count=5")
        self.find(text=re.compile("^下载失败：磁盘空间不足，下载已停止：需要 \\d+ MB 可用空间$"))
        self.screenshot("download-larger-than-the-disk")
        self.wait_for_log("磁盘空间不足，下载已停止")

        free = shutil.disk_usage(self.obs.downloads).free
        (self.service.files / "bomb.zip").write_bytes(zip_bomb(0xFFFFFFFF, free // 0xFFFFFFFF + 1))
        self.offer_plugin(self.service.url + "/bomb.zip")
        self.find(window="安装失败")
        self.screenshot("zip-bomb")
        self.answer("安装失败", "ZIP 解压失败：\n磁盘空间不足：解压需要 ")
        self.wait_for_log("插件 ZIP 解压失败: 磁盘空间不足：解压需要 ")

    def test_code_comes_only_from_https_named_over_https(self):
        # The same stand-in, under an address that is not this machine's by its text: a catalogue over plain http.
        foreign = self.service.url.replace("127.0.0.1", "2130706433")
        settings = self.obs.module_config / "services.ini"
        settings.write_text(settings.read_text().replace(f"AssetServer={self.service.url}", f"AssetServer={foreign}"))
        self.start()
        self.open_category("插件")
        self.click("安装")
        self.find(text="下载失败：插件只能来自通过 https 取得的素材目录")
        self.screenshot("plugin-from-an-http-catalogue")
        self.wait_for_log("[素材库] 插件来自未经 https 取得的素材目录，已拒绝")
        self.assertEqual([each for each in self.service.requests if each.path.startswith("/assets/plugin/")], [])

        # A config pack may make OBS load a library that it brings.
        self.click("配置", window=LIBRARY)
        self.find(text="晚间直播间")
        self.click_again("下载")
        self.find(text="下载失败：配置包只能来自通过 https 取得的素材目录")
        self.screenshot("config-pack-from-an-http-catalogue")
        self.wait_for_log("[素材库] 配置包来自未经 https 取得的素材目录，已拒绝")
        self.assertEqual([each for each in self.service.requests if each.path.startswith("/assets/config/")], [])
        self.assertEqual(self.scene_items(), [])
        self.assertEqual([*self.obs.downloads.rglob("*.zip")], [])
