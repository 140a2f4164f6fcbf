#pragma once

#include "assets/plugins/installed-plugins.hpp"
#include "assets/plugins/plugin-package.hpp"
#include "common/restart.hpp"

// A plug-in that OBS has loaded can be replaced or removed only after OBS has ended, so a script does that.
namespace quelvar {

struct StagedPackage {
	QString folder;
	QStringList dataFolders; // The plug-in's own that the package holds, relative to both roots.
	QString extractionFolder;
};

platform::Script overwriteSteps(const PluginManifest &plugin, const StagedPackage &staged, const ObsFolders &obs);
platform::Script uninstallSteps(const PluginManifest &plugin, const ObsFolders &obs);

using ScriptLauncher = bool (*)(const QString &scriptPath);

// An overwrite changes the record only once its script runs; an uninstall leaves it, and a later start drops it
// when the modules are gone. After a failure all is as it was, and OBS keeps running.
Outcome startOverwrite(const PluginPackage &package, const QString &serverAssetName, InstalledPlugins &installed,
		       ScriptLauncher launch = launchScriptAndQuit);
Outcome startUninstall(const PluginManifest &plugin, InstalledPlugins &installed,
		       ScriptLauncher launch = launchScriptAndQuit);

} // namespace quelvar
