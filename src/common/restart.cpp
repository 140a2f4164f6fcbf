#include "common/restart.hpp"

#include "common/files.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"
#include "common/safe-name.hpp"

#include <QDir>
#include <QTimer>

namespace quelvar {
namespace {

bool startAndQuit(const QString &scriptPath, platform::Console console)
{
	// The new OBS inherits the script's folder, and finds its data only from its own.
	if (!platform::startScript(toPath(scriptPath), toPath(QCoreApplication::applicationDirPath()), console))
		return false;
	QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
	return true;
}

} // namespace

QString writeScript(const QString &baseName, const platform::Script &steps, ScriptPath form)
{
	const QString name = safeFileName(baseName + QString::fromStdString(platform::scriptSuffix()));
	QFile file(QDir::temp().absoluteFilePath(name));
	if (!file.open(QIODevice::WriteOnly))
		return {};

	// Only now that the file exists does it have a short name.
	const QString path =
		form == ScriptPath::Short ? fromPath(platform::shortPath(toPath(file.fileName()))) : file.fileName();
	const QByteArray text = QByteArray::fromStdString(platform::scriptText(steps, toPath(path)));
	return file.write(text) == text.size() && file.flush() ? path : QString();
}

platform::Script restartSteps(const QString &obsExecutable)
{
	using namespace platform::script;
	return {Echo{"正在等待 OBS 完全退出..."}, WaitForObs{}, Echo{"正在启动 OBS..."},
		StartProgram{toPath(obsExecutable)}};
}

QString writeRestartScript(const QString &obsExecutable, ScriptPath form)
{
	return writeScript("restart_obs", restartSteps(obsExecutable), form);
}

bool runRestartScriptAndQuit(const QString &scriptPath)
{
	return startAndQuit(scriptPath, platform::Console::ClosesAfterwards);
}

bool launchScriptAndQuit(const QString &scriptPath)
{
	return startAndQuit(scriptPath, platform::Console::StaysOpen);
}

bool restartObs(QWidget *parent, const QString &obsExecutable, ScriptPath form)
{
	const QString script = writeRestartScript(obsExecutable, form);
	if (!script.isEmpty() && runRestartScriptAndQuit(script))
		return true;

	const char *reason = script.isEmpty() ? "无法创建重启脚本" : "无法启动重启脚本";
	shellLog.warning("%s", reason);
	showWarning(parent, "错误", QString("%1，请手动重启 OBS。").arg(reason));
	return false;
}

} // namespace quelvar
