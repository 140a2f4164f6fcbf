/*
 * Exercises the backup tab of the settings dialog on real folders: listing, backing up, restoring
 * and deleting. Tests lay out profiles, scene collections and backups, call open(), then click
 * buttons while the script answers the message boxes. Backing up and restoring outlast the click,
 * so their results are read after waitForTheBoxes(). The front-end table and the config objects
 * tell the code which profile, collection and configuration folder are in use, and setFrontend()
 * has to follow a change to that table.
 */
#include "backup/local-backups.hpp"
#include "backup/obs-config.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-home.hpp"
#include "support/obs-test.hpp"
#include "ui/settings-dialog.hpp"

#include <util/bmem.h>

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>

#include <stdexcept>

#include <utime.h>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class LocalBackupTab : public ObsTest {
protected:
	// Another call makes another dialog, which shows what is remembered between dialogs; list then
	// points into the latest one.
	void open()
	{
		dialog = new QuelvarSettingsDialog(mainWindow.get());
		dialog->show();
		dialog->findChild<QTabWidget *>()->setCurrentIndex(1);
		list = dialog->findChild<QListWidget *>();
	}

	void click(const QString &text) const { findButton(*dialog, text)->click(); }

	// A finished script is not enough: the last box may still be closing, and the checks should
	// not run beneath a modal window.
	void waitForTheBoxes() const
	{
		ASSERT_TRUE(waitUntil([this] { return script.isDone() && !QApplication::activeModalWidget(); }));
	}

	QStringList listed() const
	{
		QStringList texts;
		for (int row = 0; row < list->count(); ++row)
			texts.append(list->item(row)->text());
		return texts;
	}

	// The time is set after the file is written, because creating a file changes its folder's
	// modification time, on which the listed order depends.
	void putBackup(const QString &path, const QByteArray &metadata, time_t modified = 1000) const
	{
		putFile(path + "/metadata.json", metadata);
		const utimbuf times = {modified, modified};
		utime(qUtf8Printable(path), &times);
	}

	ObsHome home;
	const QString root = home.config + "/备份目录";
	DialogScript script;
	QuelvarSettingsDialog *dialog = nullptr;
	QListWidget *list = nullptr;
};

TEST(LocalBackups, SizesChangeTheirUnitAtEachPowerOf1024)
{
	// The unit changes only at the power itself: 1'048'575 bytes are 1023.999 KB, rounded to 1024
	// KB and not shown as 1.0 MB. 2^41 does not fit an int, hence the qint64, and stays in GB.
	const std::pair<qint64, QString> cases[] = {
		{1023, "1023 B"},    {1024, "1 KB"},       {1'048'575, "1024 KB"},
		{1 << 20, "1.0 MB"}, {1 << 30, "1.00 GB"}, {qint64{1} << 41, "2048.00 GB"},
	};
	for (const auto &[bytes, text] : cases)
		EXPECT_EQ(formatBackupSize(bytes), text);
}

TEST_F(LocalBackupTab, ListsTheBackupsOfTheChosenFolderNewestFirst)
{
	putFile(root + "/old/deep/er/file", QByteArray(3000, 'x'));
	putBackup(root + "/old", R"({"Date": "2024-03-01T10:00:00"})");
	putBackup(root + "/undated", "[]", 2000);
	putFile(root + "/no backup/file", "");
	putBackup(folder / "elsewhere/other", "");
	open();
	// The nested 3000 bytes and 31 of metadata are 2.96 KB, shown as 3. Folder times decide the
	// order: undated has 2000 and old has 1000, whatever its Date says. "no backup" is left out
	// for want of a metadata.json.
	EXPECT_THAT(listed(), ElementsAre("undated  2 B", "old  [2024-03-01]  3 KB"));

	script.expect("选择备份目录", [this](QDialog &chooser) {
		dynamic_cast<QFileDialog &>(chooser).setDirectory(folder / "elsewhere");
		chooser.accept();
	});
	click("浏览");
	EXPECT_THAT(listed(), ElementsAre("other  0 B"));

	click("确定");
	open();
	EXPECT_THAT(listed(), ElementsAre("other  0 B"));
}

TEST_F(LocalBackupTab, BacksUpTheCurrentProfileAndSceneCollection)
{
	open();
	script.expectBox("提示", "请先选择要备份的配置和场景集合");
	click("本地备份");

	for (const QString name : {"a", "b"}) {
		putFile(home.profiles + '/' + name + "/basic.ini", "");
		putFile(home.scenes + '/' + name + ".v2.json", "{}");
	}
	config_set_string(config, "Basic", "Profile", "b");
	config_set_string(config, "Basic", "SceneCollection", "b.v2");
	putBackup(root + "/old", "");
	// Showing the dialog again makes it read the profiles and collections added since it was
	// opened.
	dialog->hide();
	dialog->show();

	click("本地备份");
	EXPECT_FALSE(findButton(*dialog, "本地恢复")->isEnabled());
	EXPECT_TRUE(dialog->findChild<QProgressBar *>()->isVisible());
	script.expectBox("备份成功", "备份成功！");
	waitForTheBoxes();

	EXPECT_THAT(listed(), ElementsAre(HasText(dated("b.v2")), "old  0 B"));
	EXPECT_THAT(filesBelow(root + '/' + dated("b.v2") + "/配置"), ElementsAre("b/basic.ini"));
	EXPECT_TRUE(findButton(*dialog, "本地恢复")->isEnabled());
	EXPECT_FALSE(dialog->findChild<QProgressBar *>()->isVisible());
}

TEST_F(LocalBackupTab, FindsTheProfileAndSceneCollectionInUseWhereverEachObsStoresThem)
{
	for (const QString name : {"A", "直播_横屏"})
		putFile(home.profiles + '/' + name + "/basic.ini", "");
	for (const QString name : {"A", "My_Scenes"})
		putFile(home.scenes + '/' + name + ".json", "{}");

	// OBS 31 and later keep [Basic] in user.ini, with the file's extension, and leave an old one in global.ini.
	ConfigFile userIni;
	userIni.Open(qUtf8Printable(folder / "user.ini"), CONFIG_OPEN_ALWAYS);
	// A lambda without captures converts to a plain function pointer, so what it returns has to be
	// static.
	static config_t *inUse;
	const struct {
		const char *obs;
		config_t *basic;
		const char *file;
	} layouts[] = {{"28 to 30", config, "My_Scenes"}, {"31 and later", userIni, "My_Scenes.json"}};
	open();
	for (int counter = 0; const auto &[obs, basic, file] : layouts) {
		SCOPED_TRACE(obs);
		// In the second round these values stay behind in config, so a backup of "A" would reveal
		// that the old file was read. In the first they are overwritten just below.
		for (const char *key : {"Profile", "ProfileDir", "SceneCollection", "SceneCollectionFile"})
			config_set_string(config, "Basic", key, "A");
		config_set_string(basic, "Basic", "Profile", "直播 横屏");
		config_set_string(basic, "Basic", "ProfileDir", "直播_横屏");
		config_set_string(basic, "Basic", "SceneCollection", "My Scenes");
		config_set_string(basic, "Basic", "SceneCollectionFile", file);
		if (basic == userIni) {
			inUse = userIni;
			api.get_user_config = [] { return inUse; };
			setFrontend(api);
		}
		dialog->hide();
		dialog->show();

		script.expectBox("备份成功", "备份成功！");
		click("本地备份");
		waitForTheBoxes();
		// The collection's file is stored once without and once with .json, and both must give the
		// same name. The counter tells the second backup of that name from the first.
		const QStringList backedUp = filesBelow(root + '/' + dated("My_Scenes", counter++));
		EXPECT_THAT(backedUp, Contains("配置/直播_横屏/basic.ini"));
		EXPECT_THAT(backedUp, Contains("场景/My_Scenes.json"));
	}
}

TEST_F(LocalBackupTab, APortableObsIsBackedUpAndRestoredInItsOwnFolder)
{
	static QString portable;
	portable = folder / "OBS/config/obs-studio";
	putFile(portable + "/basic/profiles/P/basic.ini", "[General]\nName=P\n");
	putFile(portable + "/basic/scenes/S.json", "{}");
	// A caller of this OBS function frees the path with bfree, hence bstrdup.
	api.get_current_profile_path = [] { return bstrdup(qUtf8Printable(portable + "/basic/profiles/P")); };
	setFrontend(api);
	open();

	script.expectBox("备份成功", "备份成功！");
	click("本地备份");
	waitForTheBoxes();
	EXPECT_THAT(filesBelow(portable + "/备份目录"), Contains(dated("S") + "/配置/P/basic.ini"));

	list->setCurrentRow(0);
	script.expectBox("确认", "是否继续", QMessageBox::Yes);
	script.expectBox("恢复成功", "恢复成功！", QMessageBox::No);
	click("本地恢复");
	waitForTheBoxes();
	// Restored copies are looked for under dated names in the portable folder, and the usual
	// folder must stay empty.
	EXPECT_THAT(filesBelow(portable + "/basic"), Contains("profiles/" + dated("P") + "/basic.ini"));
	EXPECT_THAT(filesBelow(portable + "/basic"), Contains("scenes/" + dated("S") + ".json"));
	EXPECT_EQ(filesBelow(home.config), QStringList());
}

TEST_F(LocalBackupTab, EachFrontEndIsAskedAndOneThatThrowsLeavesTheUsualFolder)
{
	static QString portable;
	portable = folder / "OBS/config/obs-studio";
	putFile(portable + "/basic/profiles/P/basic.ini", "");
	api.get_current_profile_path = [] { return bstrdup(qUtf8Printable(portable + "/basic/profiles/P")); };
	setFrontend(api);
	ASSERT_EQ(getOBSConfigDir(), portable);

	// As OBS 31 and later do while the profile setting names no profile.
	api.get_current_profile_path = []() -> char * { throw std::invalid_argument("no such profile"); };
	// The portable folder found a moment ago may not be kept: with the new table the question is
	// asked again.
	setFrontend(api);
	putFile(home.profiles + "/Q/basic.ini", "");
	putFile(home.scenes + "/S.json", "{}");
	open();
	script.expectBox("备份成功", "备份成功！");
	click("本地备份");
	waitForTheBoxes();
	EXPECT_THAT(filesBelow(root), Contains(dated("S") + "/配置/Q/basic.ini"));
}

TEST_F(LocalBackupTab, FailuresAreShown)
{
	const QString profileFile = makeUnreadable(home.profiles + "/a/basic.ini");
	putFile(home.scenes + "/a.json", "{}");
	putFile(root + "/old/场景/a.json", "{}");
	const QString sceneFile = QDir::toNativeSeparators(home.scenes + '/' + dated("a") + ".json");
	putBackup(root + "/old", "");
	open();

	script.expectBox("错误", "备份失败，请查看日志获取详细信息");
	click("本地备份");
	waitForTheBoxes();
	EXPECT_THAT(labelTexts(*dialog), Contains("备份失败"));
	EXPECT_TRUE(log.contains(profileFile));

	script.expectBox("提示", "请选择要恢复的备份");
	click("本地恢复");
	list->setCurrentRow(0);
	script.expectBox("确认", "是否继续", QMessageBox::Yes);
	script.expectBox("错误", "恢复失败\n\n无法恢复: " + sceneFile);
	// Fixing the folder keeps the restored scene file from being created. The object has to live
	// until the boxes are done, since the restore goes on after the click.
	const Immutable scenes(home.scenes);
	click("本地恢复");
	waitForTheBoxes();
	EXPECT_THAT(labelTexts(*dialog), Contains("恢复失败"));
}

TEST_F(LocalBackupTab, DeletesOnlyTheSelectedBackupAndOnlyWhenConfirmed)
{
	putBackup(root + "/kept", "");
	putBackup(root + "/doomed", "", 2000);
	open();
	script.expectBox("提示", "请选择要删除的备份");
	click("删除");

	// Row 0 is doomed, whose time of 2000 is newer than the 1000 of kept.
	list->setCurrentRow(0);
	script.expectBox("确认删除", "备份名称：doomed\n", QMessageBox::No);
	click("删除");
	EXPECT_EQ(filesBelow(root).size(), 2);

	script.expectBox("确认删除", "doomed", QMessageBox::Yes);
	script.expectBox("成功", "备份已删除");
	click("删除");
	EXPECT_THAT(filesBelow(root), ElementsAre("kept/metadata.json"));
	EXPECT_THAT(listed(), ElementsAre("kept  0 B"));
}

// The folder cannot be renamed while it is fixed, nor its file removed.
TEST_F(LocalBackupTab, ABackupThatIsNotDeletedWholeStaysListed)
{
	putBackup(root + "/held", "");
	const QStringList files = {"metadata.json", "素材/媒体/a.png"};
	putFile(root + "/held/素材/媒体/a.png", "a");
	open();
	list->setCurrentRow(0);
	const struct {
		QString fixed;
		QString message;
	} cases[] = {
		{root + "/held", "备份中的文件正在使用中"},
		{root + "/held/素材/媒体/a.png", "删除备份失败，请检查文件权限"},
	};
	// A fixed folder fails at the rename, a fixed image only at the removal. In both cases the
	// folder must end up under its old name with both files. Immutable ends with each round, so
	// one case does not affect the next.
	for (const auto &[fixed, message] : cases) {
		const Immutable immutable(fixed);
		script.expectBox("确认删除", "held", QMessageBox::Yes);
		script.expectBox("错误", message);
		click("删除");
		waitForTheBoxes();
		EXPECT_THAT(listed(), ElementsAre(HasText("held  ")));
		EXPECT_EQ(filesBelow(root + "/held"), files);
		list->setCurrentRow(0);
	}
}

} // namespace
} // namespace quelvar::test
