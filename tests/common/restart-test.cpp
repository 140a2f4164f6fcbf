#include "common/restart.hpp"

#include "common/files.hpp"
#include "platform/batch-script.hpp"
#include "support/dialog-script.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

namespace quelvar::test {
namespace {

TEST(Restart, TheBatchFileToTheByte)
{
	EXPECT_EQ(platform::batchScript(restartSteps("D:/直播 100%/bin/64bit/obs64.exe"),
					toPath("C:/Temp/restart_obs.bat")),
		  "@echo off\r\n"
		  "chcp 65001 >nul\r\n"
		  "echo 正在等待 OBS 完全退出...\r\n"
		  ":wait_loop\r\n"
		  "tasklist /FI \"IMAGENAME eq obs64.exe\" 2>NUL | find /I \"obs64.exe\" >NUL\r\n"
		  "if %ERRORLEVEL%==0 (\r\n"
		  "    timeout /t 1 /nobreak >nul\r\n"
		  "    goto wait_loop\r\n"
		  ")\r\n"
		  "echo 正在启动 OBS...\r\n"
		  "start \"\" \"D:\\直播 100%%\\bin\\64bit\\obs64.exe\"\r\n"
		  "del /f /q \"C:\\Temp\\restart_obs.bat\"\r\n");
}

TEST(Restart, WithoutAScriptObsKeepsRunningAndSaysSo)
{
	const TestFolder folder;
	const QByteArray temporaryFolder = qgetenv("TMPDIR");
	qputenv("TMPDIR", putFile(folder / "not a folder", {}).toUtf8());
	DialogScript dialogs;
	dialogs.expectBox("错误", "无法创建重启脚本");
	EXPECT_FALSE(restartObs(nullptr));
	qputenv("TMPDIR", temporaryFolder);

	EXPECT_FALSE(runRestartScriptAndQuit(folder / "missing"));

	constexpr int stillRunning = 7;
	QTimer::singleShot(100ms, [] { QCoreApplication::exit(stillRunning); });
	EXPECT_EQ(QCoreApplication::exec(), stillRunning);
}

} // namespace
} // namespace quelvar::test
