#include "backup/obs-config.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-home.hpp"
#include "support/obs-test.hpp"
#include "support/stand-in.hpp"
#include "ui/obs-debug-handler.hpp"
#include "ui/settings-dialog.hpp"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace quelvar::test {
namespace {

const char *const passwordTitle = "一键调试 - 密码验证";

class CloudAndDebug : public ObsTest {
protected:
	void SetUp() override
	{
		ObsTest::SetUp();
		open();
	}

	// The main window owns the dialog. Tests call this again after a dialog has died.
	void open() { dialog = new QuelvarSettingsDialog(mainWindow.get()); }

	// Returns when the whole operation is over.
	void press(const QString &button)
	{
		findButton(*dialog, button)->click();
		EXPECT_TRUE(script.isDone());
		// A dialog that died has no status left to check; one that lives must be back at its idle
		// text.
		EXPECT_TRUE(!dialog || statusIs("就绪"));
	}

	bool statusIs(const QString &start) const
	{
		// Compares only the start, since a status may go on with details, and accepts it on any
		// label.
		return std::ranges::any_of(dialog->findChildren<QLabel *>(),
					   [&start](const QLabel *label) { return label->text().startsWith(start); });
	}

	void expectPassword(const QString &password)
	{
		// The password is captured by value, because the handler runs later, when the caller's
		// string may be gone.
		script.expect(passwordTitle, [password](QDialog &prompt) {
			prompt.findChild<QLineEdit *>()->setText(password);
			findButton(prompt, "确定")->click();
		});
	}

	void expectPress(const QString &title, const QString &button)
	{
		script.expect(title, [button](QDialog &modal) { findButton(modal, button)->click(); });
	}

	void expectDeathDuring(const QString &title)
	{
		// Deletes the dialog while its own click handler is still waiting for this modal window,
		// so that code returns into a dead object and has to notice.
		script.expect(title, [this](QDialog &) { delete dialog; });
	}

	void listOneBackup() const
	{
		service.override("action=list",
				 {{"body", R"({"success": true, "data": {"backups": [{"fileUrl": "u"}]}})"}});
	}

	// Members are built before SetUp runs, so the home folder and the service settings are there
	// before the dialog is. The home comes before the service, whose constructor already writes to
	// the module's configuration.
	ObsHome home;
	StandIn service;
	DialogScript script;
	// Turns null when the dialog is deleted, which is how the tests see that it died.
	QPointer<QuelvarSettingsDialog> dialog;
};

// A reply from the server, and the title and text of the box that it must lead to.
struct ReplyCase {
	int status;
	const char *body;
	const char *title;
	const char *text;
};

TEST_F(CloudAndDebug, DebugExplainsEveryUselessReply)
{
	// Each reply fails in its own way: an HTTP error, no JSON, no object, a refusal with a message
	// and with an empty one, then an entry without an address and one whose address is not on the
	// web.
	const ReplyCase cases[] = {
		{500, "", "错误", "网络请求失败\n\n"},
		{200, "<html>", "错误", "解析服务器响应失败\n\nillegal"},
		{200, "[]", "错误", "获取配置失败"},
		{200, R"({"message": "已过期"})", "错误", "已过期"},
		{200, R"({"message": ""})", "提示", "未找到启用的配置文件"},
		{200, R"({"success": true, "configs": [{}]})", "错误", "配置文件下载地址为空"},
		{200, R"({"success": true, "configs": [{"downloadUrl": "file:///x"}]})", "错误", "下载失败"},
	};
	for (const auto &[status, body, title, text] : cases) {
		service.override("action=get", {{"status", status}, {"body", body}});
		// The spaces must be trimmed and the rest escaped, as a bare & would start another
		// parameter.
		expectPassword(" a&b=密 ");
		script.expectBox(title, text);
		press("一键调试");
	}
	// The file address in the last case never reaches the server, so the last request is still the
	// lookup.
	EXPECT_EQ(service.requests().last()["target"], "/quick-debug-config.php?action=get&password=a%26b%3D%E5%AF%86");
	EXPECT_TRUE(log.contains("error: [一键调试] 下载并恢复失败"));
}

TEST_F(CloudAndDebug, CloudRestoreExplainsEveryUselessReplyAndKeepsTheCodeUntilOneRefuses)
{
	const ReplyCase cases[] = {
		{500, "", "错误", "获取云端备份列表失败\n\n"},
		{200, "[]", "错误", "解析云端备份列表失败"},
		{200, R"({"success": true})", "云端恢复", "暂无云端备份记录"},
		{200, "{}", "提示", "获取列表失败"},
	};
	// Scripted once for four presses: the code is kept after the first three replies. The last
	// one, an object without success, makes the dialog forget it.
	script.expectInput("云端备份", "demo");
	for (const auto &[status, body, title, text] : cases) {
		service.override("action=list", {{"status", status}, {"body", body}});
		script.expectBox(title, text);
		press("云端恢复");
	}

	// Being asked again shows that the code is gone. Cancelling sends nothing, so the count stays
	// at one request for each case.
	script.expect("云端备份", &QDialog::reject);
	press("云端恢复");
	EXPECT_EQ(service.requests().size(), std::ssize(cases));
}

// These wait on the GUI thread, where each byte of a trickle would reset the time-outs.
TEST_F(CloudAndDebug, NoServerHoldsTheWindowsLongerThanAFewSeconds)
{
	const QString noAnswer = "服务器在 5 秒内没有响应";
	const auto takesLittleTime = [this](const QString &button) {
		QElapsedTimer timer;
		timer.start();
		press(button);
		// Leaves some room above the 5 seconds that the message names.
		return timer.elapsed() < 9000;
	};

	service.override("action=get", {{"trickle", 1}});
	expectPassword("solo");
	script.expectBox("错误", "网络请求失败\n\n" + noAnswer);
	EXPECT_TRUE(takesLittleTime("一键调试"));

	// The lookup has to answer normally again, so that the download is the step that stalls.
	service.override("action=get", {});
	service.override("/debug/", {{"stall_at", 10}});
	expectPassword("solo");
	script.expectBox("错误", "下载失败");
	EXPECT_TRUE(takesLittleTime("一键调试"));

	service.override("action=list", {{"trickle", 1}});
	script.expectInput("云端备份", "demo");
	script.expectBox("错误", "获取云端备份列表失败\n\n" + noAnswer);
	EXPECT_TRUE(takesLittleTime("云端恢复"));

	// No input is scripted for the next press, because the code entered above outlives a time-out.
	listOneBackup();
	service.override("action=delete", {{"trickle", 1}});
	// The confirmation and the error open inside the click on delete, so they are scripted after
	// the chooser though they close before it.
	script.expect("选择云端备份", [](QDialog &chooser) {
		findButton(chooser, "删除")->click();
		chooser.reject();
	});
	script.expectBox("确认删除", "", QMessageBox::Yes);
	script.expectBox("错误", "网络请求失败: " + noAnswer);
	EXPECT_TRUE(takesLittleTime("云端恢复"));
}

TEST_F(CloudAndDebug, ShowsTheStartOfALongMessage)
{
	const QString message = QString("错").repeated(100000);
	service.override("action=get", {{"body", QString(R"({"message": "%1"})").arg(message)}});
	expectPassword("demo");
	script.expect("错误", [](QDialog &box) {
		// The text must be exactly the first 300 characters and the dots. The cast throws if the
		// window is not a message box.
		EXPECT_EQ(dynamic_cast<QMessageBox &>(box).text(), QString("错").repeated(300) + "……");
		box.accept();
	});
	press("一键调试");
}

TEST_F(CloudAndDebug, ARefusedDeletionKeepsTheEntryAndForgetsTheCode)
{
	listOneBackup();
	script.expectInput("云端备份", "demo");
	script.expect("选择云端备份", [](QDialog &chooser) {
		// Returns only after the confirmation and the refusal have been answered, so the count
		// below is taken after the failed deletion.
		findButton(chooser, "删除")->click();
		EXPECT_EQ(chooser.findChild<QListWidget *>()->count(), 1);
		findButton(chooser, "恢复")->click();
	});
	script.expectBox("确认删除", "确定删除此云端备份记录？", QMessageBox::Yes);
	script.expectBox("错误", "备份不存在");
	script.expectBox("确认云端恢复", "是否继续？", QMessageBox::No);
	press("云端恢复");

	// Uploading asks for the code again, which shows that the refusal made the dialog forget it.
	script.expect("云端备份", &QDialog::reject);
	press("上传备份");
}

TEST_F(CloudAndDebug, TheDialogMayDieWhileEventsRunAtAnyStep)
{
	// The beginnings of the status texts at which the dialog is killed, one for each turn.
	for (const char *step : {"正在获取配置", "正在下载配置", "准备下载", "正在下载:", "下载完成", "解压完成",
				 "检查通过", "开始恢复", "检查备份文件"}) {
		SCOPED_TRACE(step);
		QTimer killer;
		// With an interval of 0 this runs whenever the operation lets events through, and strikes
		// as soon as the status matches.
		killer.callOnTimeout([&] {
			if (dialog && statusIs(step))
				delete dialog;
		});
		killer.start(0);

		expectPassword("solo");
		press("一键调试");

		// If the dialog is alive, the status never appeared and this turn has proved nothing.
		ASSERT_FALSE(dialog);
		// Whichever step was cut short, no file may have been restored yet.
		EXPECT_EQ(filesBelow(getOBSConfigDir() + "/basic"), QStringList());
		open();
	}
}

TEST_F(CloudAndDebug, TheDialogMayDieUnderAnyModalWindow)
{
	listOneBackup();
	service.override("action=delete", {{"body", R"({"success": true})"}});
	// The death is scripted last, so windows scripted before the call are answered first and the
	// dialog dies under the one with this title.
	const auto dieAfter = [this](const char *button, const char *title) {
		SCOPED_TRACE(title);
		expectDeathDuring(title);
		press(button);
		EXPECT_FALSE(dialog);
		open();
	};

	dieAfter("一键调试", passwordTitle);
	expectPassword(" ");
	dieAfter("一键调试", "提示");
	expectPassword("wrong");
	dieAfter("一键调试", "错误");
	// This password leads to a choice between configurations, while "solo" below goes straight on
	// to the restore.
	expectPassword("demo");
	dieAfter("一键调试", "选择配置文件");
	expectPassword("solo");
	dieAfter("一键调试", "恢复成功");

	dieAfter("上传备份", "云端备份");
	script.expectInput("云端备份", "demo");
	expectPress("选择云端备份", "恢复");
	dieAfter("云端恢复", "确认云端恢复");
	// The code is needed again, because each death is followed by a new dialog.
	script.expectInput("云端备份", "demo");
	expectPress("选择云端备份", "删除");
	script.expectBox("确认删除", "", QMessageBox::Yes);
	dieAfter("云端恢复", "提示");
}

TEST_F(CloudAndDebug, AnExceptionBecomesAMessage)
{
	script.expectBox("错误", "一键调试过程中发生未知错误");
	// Throws at the first status report, in the middle of the operation. The handler must catch
	// it, show the box, return false and leave no file behind.
	const auto status = [](const QString &) { throw std::bad_alloc(); };
	EXPECT_FALSE(OBSDebugHandler(dialog).downloadAndRestore(service.url(), "包", folder.path(), {}, status, "包"));
	EXPECT_FALSE(QFile::exists(folder / "包"));
}

} // namespace
} // namespace quelvar::test
