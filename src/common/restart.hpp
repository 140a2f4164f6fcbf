#pragma once

#include "platform/script.hpp"

#include <QCoreApplication>
#include <QString>

class QWidget;

// OBS cannot restart itself from inside a module. A script does it: it is started first and waits for OBS to end.
namespace quelvar {

enum class ScriptPath { Long, Short };

// Writes the steps to a script of that name in the temporary folder. Returns its path, or empty text.
QString writeScript(const QString &baseName, const platform::Script &steps, ScriptPath form = ScriptPath::Long);

platform::Script restartSteps(const QString &obsExecutable);
QString writeRestartScript(const QString &obsExecutable, ScriptPath form = ScriptPath::Long);

// Both start the script and, only if that worked, have OBS quit once control is back in the event loop.
// The second leaves the script's console open.
[[nodiscard]] bool runRestartScriptAndQuit(const QString &scriptPath);
[[nodiscard]] bool launchScriptAndQuit(const QString &scriptPath);

// The whole restart, for when the user has agreed to it. On a failure it warns, and OBS keeps running.
bool restartObs(QWidget *parent, const QString &obsExecutable = QCoreApplication::applicationFilePath(),
		ScriptPath form = ScriptPath::Long);

} // namespace quelvar
