#include "assets/plugins/plugin-scripts.hpp"

#include "common/files.hpp"
#include "common/log.hpp"

#include <QDir>
#include <QScopeGuard>

namespace quelvar {
namespace {

using namespace platform::script;

Echo say(const char *format, const QString &outsideText)
{
	return {format, outsideText.toStdString()};
}

WaitForObs waitForObs()
{
	return {.pollSeconds = 2, .whileWaiting = {"OBS 仍在运行，等待中..."}};
}

void append(platform::Script &script, std::initializer_list<platform::ScriptStep> steps)
{
	script.insert(script.end(), steps);
}

// What the earlier version put in place stays after an update, and so stays the plug-in's to uninstall.
PluginManifest alongside(PluginManifest plugin, const PluginManifest &before)
{
	plugin.dlls.append(before.usableDlls());
	plugin.dlls.removeDuplicates();
	plugin.dataFolders.append(before.usableDataFolders());
	plugin.dataFolders.removeDuplicates();
	return plugin;
}

Outcome loggedFailure(const char *reason)
{
	assetLog.error("%s", reason);
	return failure(reason);
}

} // namespace

platform::Script overwriteSteps(const PluginManifest &plugin, const StagedPackage &staged, const ObsFolders &obs)
{
	platform::Script steps = {
		say("正在覆盖安装插件: %1", plugin.name), Echo{}, Echo{"正在等待 OBS 完全退出..."},  waitForObs(),
		Echo{"OBS 已关闭，开始安装插件..."},      Echo{}, MakeFolder{toPath(obs.plugins())},
	};
	for (const QString &dll : plugin.usableDlls())
		steps.push_back(InstallFile{toPath(staged.folder + '/' + dll), toPath(obs.pluginFile(dll)),
					    say("已安装: %1", dll), say("警告: 未找到 %1", dll),
					    say("安装失败: %1", dll)});
	for (const QString &folder : staged.dataFolders)
		steps.push_back(MergeFolder{toPath(staged.folder + '/' + folder), toPath(obs.root + '/' + folder),
					    say("已复制目录: %1", folder), say("复制目录失败: %1", folder)});
	append(steps, {
			      Echo{},
			      Conclude{say("插件 \"%1\" 安装完成！正在启动 OBS...", plugin.name),
				       say("插件 \"%1\" 未能完成安装，失败的步骤见上。正在启动 OBS...", plugin.name)},
			      StartProgram{toPath(obs.executable())},
			      Delay{3},
			      RemoveFolder{toPath(staged.folder)},
			      RemoveFolder{toPath(staged.extractionFolder)},
		      });
	return steps;
}

platform::Script uninstallSteps(const PluginManifest &plugin, const ObsFolders &obs)
{
	platform::Script steps = {
		say("正在等待 OBS 关闭以卸载插件: %1", plugin.name),
		Echo{},
		waitForObs(),
		Echo{"OBS 已关闭，开始卸载..."},
		Echo{},
	};
	for (const QString &dll : plugin.usableDlls())
		steps.push_back(
			RemoveFile{toPath(obs.pluginFile(dll)), say("已删除: %1", dll), say("删除失败: %1", dll)});
	for (const QString &folder : plugin.usableDataFolders())
		steps.push_back(RemoveFolder{toPath(obs.root + '/' + folder), say("已删除目录: %1", folder),
					     say("删除目录失败: %1", folder)});
	// Only what the record names: a folder that the package never brought may be another's.
	append(steps, {
			      Echo{},
			      Conclude{say("插件 \"%1\" 卸载完成！", plugin.name),
				       say("插件 \"%1\" 未能完成卸载，失败的步骤见上。", plugin.name)},
			      StartProgram{toPath(obs.executable())},
			      Echo{"按任意键关闭此窗口..."},
			      WaitForKey{},
		      });
	return steps;
}

Outcome startOverwrite(const PluginPackage &package, const QString &serverAssetName, InstalledPlugins &installed,
		       ScriptLauncher launch)
{
	const PluginManifest &plugin = package.manifest();
	const std::optional<PluginManifest> installedBefore = installed.find(plugin.id, plugin.name);
	const PluginManifest before = installedBefore.value_or(PluginManifest{plugin.id, plugin.name, {}, {}});
	if (Outcome free = package.checkTargets(installed.folders(), before); !free.ok)
		return free;

	const QString folder = QDir::temp().absoluteFilePath("obs_plugin_staging/" + plugin.id);
	auto unstage = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
	if (!package.stageIn(folder))
		return loggedFailure("无法暂存插件文件。");

	const StagedPackage staged = {folder, package.dataFoldersIn(folder), package.extractionFolder()};
	const QString script =
		writeScript("install_plugin_" + plugin.id, overwriteSteps(plugin, staged, installed.folders()));
	if (script.isEmpty())
		return loggedFailure("无法创建安装脚本。");
	assetLog.info("插件安装脚本已生成: %s", qUtf8Printable(script));
	if (!launch(script)) {
		QFile::remove(script);
		return loggedFailure("无法启动安装脚本。");
	}

	unstage.dismiss();
	installed.recordPluginInstall(alongside(plugin, before), serverAssetName);
	return success();
}

Outcome startUninstall(const PluginManifest &plugin, InstalledPlugins &installed, ScriptLauncher launch)
{
	const QString script = writeScript("uninstall_" + plugin.id, uninstallSteps(plugin, installed.folders()));
	if (script.isEmpty())
		return loggedFailure("无法创建卸载脚本。");
	if (!launch(script)) {
		QFile::remove(script);
		return loggedFailure("无法启动卸载脚本。");
	}
	// The record goes once the files have: should the script fail to delete one, the uninstall can be tried again.
	return success();
}

} // namespace quelvar
