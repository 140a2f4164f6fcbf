#include "plugin/companion.hpp"

#include "common/files.hpp"
#include "common/json.hpp"
#include "common/log.hpp"
#include "common/settings-store.hpp"

#include <QDir>
#include <QProcess>

namespace quelvar {
namespace {

bool isLauncher(const QString &path)
{
	// A relative path would name whatever lies in the current folder.
	return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

QString launcherIn(const QString &folder)
{
	return QDir(folder).filePath("直播伴侣 Launcher.exe");
}

// Empty when there is none.
QString findLauncher(const CompanionHost &host)
{
	if (QString remembered = SettingsStore().getText("CompanionPath"); isLauncher(remembered))
		return remembered;

	const QString appData = QDir::homePath() + "/AppData";
	const QStringList usualPlaces = {"C:/Program Files", "C:/Program Files (x86)", appData + "/Local",
					 appData + "/Roaming"};
	for (const QString &place : usualPlaces) {
		if (QString launcher = launcherIn(place + "/webcast_mate"); isLauncher(launcher))
			return launcher;
	}

	for (const platform::InstalledProgram &program : host.installedPrograms()) {
		QString launcher = launcherIn(fromPath(program.folder));
		if (QString::fromStdString(program.displayName).contains("直播伴侣") && isLauncher(launcher))
			return launcher;
	}
	return {};
}

// The launcher keeps each version in a folder of its own, and notes which is the current one.
QString workingFolderOf(const QString &launcher)
{
	const QString folder = QFileInfo(launcher).absolutePath();
	const QString version = readJsonObject(folder + "/launcher_config.json").object.value("cur_path").toString();
	const QString current = folder + "/" + version;
	return !version.isEmpty() && QFileInfo(current).isDir() ? current : folder;
}

} // namespace

void launchCompanion(const CompanionHost &host)
{
	if (host.isProcessRunning("MediaSDK_Server.exe"))
		return shellLog.info("直播伴侣已在运行，跳过自动启动");
	const QString launcher = findLauncher(host);
	if (launcher.isEmpty())
		return shellLog.warning("未找到直播伴侣，跳过自动启动");
	SettingsStore().setText("CompanionPath", launcher);

	// Qt's way also starts a launcher that demands an administrator.
	const QString workingFolder = workingFolderOf(launcher);
	if (platform::startDetached(toPath(launcher), toPath(workingFolder)))
		shellLog.info("自动启动直播伴侣成功: %s", qUtf8Printable(launcher));
	else if (QProcess::startDetached(launcher, {}, workingFolder))
		shellLog.info("自动启动直播伴侣成功 (QProcess): %s", qUtf8Printable(launcher));
	else
		shellLog.warning("自动启动直播伴侣失败: %s", qUtf8Printable(launcher));
}

} // namespace quelvar
