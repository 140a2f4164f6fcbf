/*
 * Takes fonts, plug-ins and config packs through the whole import, from the download to the
 * installed files, the scene and the message shown. An import may go on after downloadAndImport
 * returns, so a test announces the boxes it expects before the call and then waits for a status or
 * for the boxes to be done. Where a status is checked without waiting, the call must have settled
 * the matter before returning. Failed imports are also checked for what they must not leave
 * behind.
 */
#include "assets/import/asset-files.hpp"
#include "assets/library-test.hpp"
#include "common/files.hpp"
#include "common/module-folders.hpp"
#include "common/settings-store.hpp"
#include "platform/font-store.hpp"
#include "support/zip-builder.hpp"

#include <QProgressBar>
#include <QScopeGuard>

namespace quelvar::test {
namespace {

class PackageImport : public LibraryTest {
protected:
	// The bytes are those of one real font whatever the name, so the boxes always speak of
	// "Quelvar Pixel" while the status uses the file's name.
	AssetItem serveFont(const QString &name) const
	{
		return serveAsset(name, "字体", httpGet(server.url("/assets/font/Pixel.ttf"), {}).body);
	}

	QString faceOf(const char *sourceName) const
	{
		const OBSSourceAutoRelease source = obs_get_source_by_name(sourceName);
		const OBSDataAutoRelease settings = obs_source_get_settings(source);
		// The inner settings object is a reference of its own and must be released. The text is
		// copied into the QString before that happens at the end of the statement.
		return obs_data_get_string(OBSDataAutoRelease(obs_data_get_obj(settings, "font")), "face");
	}

	// The answer has to be queued before the import starts, because the box waits for it.
	// Answering No leaves the test with no further window to handle.
	void importAndAnswerNo(const AssetItem &font, const QString &question)
	{
		dialogs.expectBox("字体安装成功", question, QMessageBox::No);
		window->downloadAndImport(font);
		ASSERT_TRUE(waitUntil([this] { return dialogs.isDone(); }));
	}

	const QString fonts = fromPath(platform::fontsFolder(platform::FontScope::User));
};

TEST_F(PackageImport, AFontIsDownloadedAndInstalledOnlyOnce)
{
	open();
	// The "%2" in the name would be replaced if the name were put into a message before a later
	// argument.
	const AssetItem font = serveFont("方块 %2.ttf");
	importAndAnswerNo(font, "字体 \"Quelvar Pixel\" 已安装并添加到场景。");
	EXPECT_EQ(status(), "已添加字体 \"方块 %2\" 的文字标签到场景");
	EXPECT_EQ(filesBelow(fonts).filter(".ttf"), QStringList{"方块 %2.ttf"});

	// With the downloaded copy gone, the second import can only use the installed font. The single
	// request counted at the end proves that nothing was fetched again.
	QFile::remove(downloads + "/字体/方块 %2.ttf");
	window->downloadAndImport(font);
	EXPECT_EQ(status(), "字体 \"方块 %2\" 已添加到场景");
	// Source names are unique in OBS, so the second label gets the suffix "_1".
	EXPECT_EQ(itemNames(scene), QStringList({"字体_方块 %2", "字体_方块 %2_1"}));
	EXPECT_EQ(faceOf("字体_方块 %2_1"), "像素体");
	EXPECT_EQ(server.requests("/served/").size(), 1);
}

TEST_F(PackageImport, AFontWithoutItsTextSourceIsNotSaidToBeInTheScene)
{
	open();
	// Without a current scene there is nothing to add the text source to, although the font itself
	// can be installed.
	api.get_current_scene = nullptr;
	setFrontend(api);
	const AssetItem font = serveFont("读不懂.ttf");
	// The sentence ends right after "已安装", so the box does not claim that the font was added to
	// the scene.
	importAndAnswerNo(font, "字体 \"Quelvar Pixel\" 已安装。\n");
	EXPECT_TRUE(statusIsError());

	window->downloadAndImport(font);
	EXPECT_EQ(status(), "读不懂 导入OBS失败");
}

TEST_F(PackageImport, WhatTheSystemDoesNotLoadIsNoFontToInstall)
{
	open();
	window->downloadAndImport(serveAsset("假.ttf", "字体", "not a font"));
	// Collects the status at each poll, so that a message of success shown shortly before the
	// failure is noticed too.
	QStringList shown;
	ASSERT_TRUE(waitUntil([&] {
		shown.append(status());
		return status().startsWith("字体安装失败：系统无法加载此字体文件");
	}));
	EXPECT_THAT(shown.filter("已添加到OBS"), testing::IsEmpty());
	EXPECT_THAT(server.requests("action=download"), testing::IsEmpty());
	EXPECT_FALSE(QFile::exists(downloads + "/字体/假.ttf")) << "it would be taken again instead of a download";
	EXPECT_TRUE(statusIsError());
	EXPECT_TRUE(log.contains("系统无法加载此字体文件: 假.ttf"));
	EXPECT_EQ(filesBelow(fonts), QStringList());
	EXPECT_EQ(itemNames(scene), QStringList());
}

TEST_F(PackageImport, AFontThatCannotBeCopiedLeavesNothing)
{
	open();
	const AssetItem font = serveFont("a.ttf");
	const QString file = putFile(folder / "a.ttf", contentsOf(server.fileFor("/served/a.ttf")));
	{
		// The limit must last until the copy has failed, so the wait is inside the block. The
		// checks after it run with room on the disk again.
		const FullDisk fullDisk(4096);
		window->importToObs(font, file);
		ASSERT_TRUE(waitForStatus("字体安装失败：无法复制文件"));
	}
	EXPECT_EQ(filesBelow(fonts), QStringList());
	EXPECT_EQ(itemNames(scene), QStringList());
	EXPECT_TRUE(window->findChild<QProgressBar *>()->isHidden());
}

TEST_F(PackageImport, AFontHasNowhereToGoWhenTheSystemNamesNoFontsFolder)
{
	open();
	const AssetItem font = serveFont("a.ttf");
	const QString file = putFile(folder / "a.ttf", contentsOf(server.fileFor("/served/a.ttf")));
	const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
	// A failed ASSERT leaves the test early, and later tests in the same process still need the
	// real values.
	const auto restore = qScopeGuard([&] {
		qputenv("HOME", home);
		qputenv("XDG_DATA_HOME", data);
	});
	qputenv("HOME", "");
	qputenv("XDG_DATA_HOME", "");
	window->importToObs(font, file);
	ASSERT_TRUE(waitForStatus("字体安装失败：无法确定系统的字体目录"));
	EXPECT_TRUE(log.contains("无法确定字体目录"));
	// With an empty HOME, a path built from it would be relative and the font would land in the
	// current folder.
	EXPECT_FALSE(QFile::exists(".local/share/fonts/a.ttf"));
	EXPECT_EQ(itemNames(scene), QStringList());
}

TEST_F(PackageImport, TheWindowMayDieInsideABox)
{
	const std::pair<AssetItem, QString> cases[] = {{serveFont("a.ttf"), "字体安装成功"},
						       {serveAsset("a.zip", "plugin", "not a ZIP"), "安装失败"}};
	for (const auto &[asset, title] : cases) {
		open();
		// The window is deleted while its own box is still open, so the code that continues after
		// the box must not touch it. The wait below ends when the QPointer has become null.
		dialogs.expect(title, [this](QDialog &) { delete window; });
		window->downloadAndImport(asset);
		ASSERT_TRUE(waitUntil([this] { return !window; }));
	}
	// The folder into which the ZIP was being extracted is removed even though the window is gone.
	EXPECT_FALSE(QFile::exists(downloads + "/插件/a_plugin_extract"));
}

TEST_F(PackageImport, CodeComesOnlyFromASafeAddress)
{
	// Neither a copy in the preview cache nor one over plain http is taken.
	const auto takeOnlyFromTheServer = [this](AssetItem &asset, const QString &kind) {
		// A file of the same name but other contents lies in the preview cache. The bytes found in
		// the download folder show which of the two was used.
		putFile(previewCacheDir() + '/' + asset.name, "from anywhere");
		window->downloadAndImport(asset);
		// "from the server" is neither a ZIP nor a config pack, so the import fails, but only
		// after the download that is being tested.
		ASSERT_TRUE(waitForStatus(asset.baseName() + " 导入OBS失败"));
		EXPECT_EQ(contentsOf(downloads + '/' + folderNameOf(asset.kind()) + '/' + asset.name),
			  "from the server");
		// Changes the caller's asset, which is why both get a new address before they are used
		// again below.
		asset.url = "http://example.invalid/" + asset.name;
		window->downloadAndImport(asset);
		EXPECT_EQ(status(), "下载失败：" + kind + "只能通过 https 下载");
	};
	open();
	AssetItem plugin = serveAsset("a.zip", "插件", "from the server");
	// Only the broken plug-in is reported in a box; the config pack is reported in the status
	// alone.
	dialogs.expectBox("安装失败", "ZIP 解压失败");
	takeOnlyFromTheServer(plugin, "插件");
	// A config pack may create a filter that loads a library from the pack.
	AssetItem pack = serveAsset("c.zip", "配置", "from the server");
	takeOnlyFromTheServer(pack, "配置包");

	// The plug-in's https address is only as safe as the catalogue that named it.
	const QString settings = moduleFolders().config + "/services.ini";
	putFile(settings, contentsOf(settings).replace("AssetServer=" + server.url().toUtf8(),
						       "AssetServer=http://example.invalid"));
	// A new window is needed for the changed catalogue address to count. The requests are counted
	// after it has opened, so that those of the page itself are not taken for downloads.
	open();
	plugin.url = "https://example.invalid/a.zip";
	const qsizetype requestsBefore = server.requests().size();
	window->downloadAndImport(plugin);
	EXPECT_EQ(status(), "下载失败：插件只能来自通过 https 取得的素材目录");
	pack.url = "https://example.invalid/c.zip";
	window->downloadAndImport(pack);
	EXPECT_EQ(status(), "下载失败：配置包只能来自通过 https 取得的素材目录");
	EXPECT_EQ(server.requests().size(), requestsBefore);
}

// A record of installed plug-ins that cannot be read may still be the only list of every other plug-in's files.
TEST_F(PackageImport, ADamagedRecordOfPluginsIsToldOfOnceAndNeverWrittenOver)
{
	const QString damaged = R"({"other": {"dlls": ["other.dll"], "data_folders": ["data/obs-plugins/other"]}, "b)";
	SettingsStore().setText("InstalledPlugins", damaged);
	// The box comes with the opening of the window, so it has to be expected beforehand.
	dialogs.expectBox("插件安装记录已损坏", "已原样保留");
	open();
	ASSERT_TRUE(waitUntil([this] { return dialogs.isDone(); }));
	open(); // Told once.
	// Gives a second box the time to appear, which no expectation would cover.
	runEventsFor(100ms);

	const AssetItem plugin = serveAsset("a.zip", "plugin", "not a ZIP");
	// Answering No gives up the installation and leaves the damaged text as it is, also when the
	// window closes.
	dialogs.expectBox("插件安装记录已损坏", "是否将损坏的记录另存一份", QMessageBox::No);
	window->downloadAndImport(plugin);
	ASSERT_TRUE(waitForStatus("a 导入OBS失败"));
	EXPECT_EQ(savedSetting("InstalledPlugins"), damaged);
	window->close();
	EXPECT_EQ(savedSetting("InstalledPlugins"), damaged);

	open();
	// Answering Yes lets the installation go on as far as the broken ZIP. The record is "{}"
	// afterwards, so the failed plug-in was not entered.
	dialogs.expectBox("插件安装记录已损坏", "是否将损坏的记录另存一份", QMessageBox::Yes);
	dialogs.expectBox("安装失败", "ZIP 解压失败");
	window->downloadAndImport(plugin);
	ASSERT_TRUE(waitForStatus("a 导入OBS失败"));
	EXPECT_EQ(savedSetting("InstalledPluginsDamaged"), damaged);
	EXPECT_EQ(savedSetting("InstalledPlugins"), "{}");
}

TEST_F(PackageImport, AConfigPackSaysWhyAndWhatItCouldNotMake)
{
	open();
	// An unknown format version is refused before anything is created, and the status gives the
	// reason.
	window->downloadAndImport(
		serveAsset("新版.zip", "配置", buildZip({{"config.json", R"({"format_version": 2, "group": {}})"}})));
	ASSERT_TRUE(waitForStatus("新版 导入OBS失败"));
	EXPECT_EQ(status(), "新版 导入OBS失败：不支持的配置包版本: 2");

	const QByteArray config = R"({"format_version": 1, "name": "混响包",
		"group": {"name": "舞台", "filters": [{"name": "混响", "type": "vst_filter"}]}})";
	// A filter that cannot be created does not undo the pack: the group is still added, and the
	// box names the filter, its group and its type.
	dialogs.expectBox("部分内容未能创建", "以下内容未能创建：分组“舞台”的滤镜“混响”（vst_filter）");
	window->downloadAndImport(serveAsset("混响.zip", "配置", buildZip({{"config.json", config}})));
	ASSERT_TRUE(waitForStatus("混响 已添加到OBS"));
	EXPECT_TRUE(dialogs.isDone());
	EXPECT_EQ(itemNames(scene), QStringList{"舞台"});
}

} // namespace
} // namespace quelvar::test
