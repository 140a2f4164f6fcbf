/*
 * Leads the user through installing, overwriting and uninstalling a plug-in, and tells of a
 * damaged install record. An install first makes sure that it can be recorded, then opens the
 * package, and either copies it in at once or, for a plug-in that is already there, prepares an
 * overwrite that needs OBS closed. Each refusal or failure ends the sequence early.
 */
#include "assets/asset-library-dialog.hpp"
#include "assets/plugins/plugin-scripts.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"

namespace quelvar {
namespace {

// A failure with an empty message passes without a window, but still returns false.
bool succeedsOrWarns(QWidget *window, const char *title, const Outcome &outcome)
{
	if (!outcome.ok && !outcome.message.isEmpty())
		showWarning(window, title, outcome.message);
	return outcome.ok;
}

constexpr const char *damagedTitle = "插件安装记录已损坏";

QString damageText()
{
	return "设置中的插件安装记录（InstalledPlugins）已损坏，无法读取，已原样保留。\n"
	       "在修复它之前，素材库不会记录新的插件安装，也无法卸载其中记录的插件。";
}

} // namespace

void AssetLibraryDialog::tellOfDamagedRecord()
{
	// Once in each run of OBS for each damaged text; each install asks again.
	static QSet<QString> told;
	if (!installedPlugins.isDamaged() || told.contains(installedPlugins.damagedText()))
		return;
	// Noted before the window opens, so that a call made while it is showing does not open a
	// second one.
	told.insert(installedPlugins.damagedText());
	showWarning(this, damagedTitle, damageText());
}

// Asks only when the record is damaged. A yes sets the damaged text aside, so that the coming
// install can be stored; a no changes nothing.
bool AssetLibraryDialog::mayRecordInstalls()
{
	if (!installedPlugins.isDamaged())
		return true;
	const QString question = damageText() + "\n\n是否将损坏的记录另存一份，从空记录重新开始，并安装此插件？\n"
						"选择“否”则不安装，损坏的记录保持不变。";
	if (!warnYesNo(this, damagedTitle, question, DefaultAnswer::No)) {
		assetLog.error("插件安装记录已损坏，已拒绝安装");
		return false;
	}
	installedPlugins.setDamagedRecordAside();
	return true;
}

bool AssetLibraryDialog::installPlugin(const QString &zipPath, const AssetItem &asset)
{
	// A question runs its own event loop, in which this dialog may be destroyed, so the pointer is
	// checked before any member is used again.
	const QPointer self(this);
	if (!mayRecordInstalls() || !self)
		return false;
	assetLog.info("开始安装插件: %s (ZIP: %s)", qUtf8Printable(asset.baseName()), qUtf8Printable(zipPath));
	PluginPackage package(zipPath);
	if (!succeedsOrWarns(this, "安装失败", package.open(installedPlugins.folders(), asset.baseName())))
		return false;

	const PluginManifest &plugin = package.manifest();
	// This check may itself record a plug-in that was added by hand, which is then overwritten
	// rather than copied over.
	if (installedPlugins.isPluginInstalled(plugin.id))
		return overwritePlugin(package, asset);

	if (!succeedsOrWarns(this, "安装失败", package.copyInto(installedPlugins.folders())))
		return false;
	package.removeFiles();
	// Recorded only after the copy has succeeded, so a failed install leaves no new record.
	installedPlugins.recordPluginInstall(plugin, asset.name);
	onPluginInstalled(plugin);
	return true;
}

bool AssetLibraryDialog::overwritePlugin(const PluginPackage &package, const AssetItem &asset)
{
	const QString question =
		QString("插件 \"%1\" 已安装，是否覆盖安装？\n\n覆盖安装需要关闭 OBS 并在完成后自动重启。")
			.arg(package.manifest().name);
	// The overwrite starts only after a yes, and OBS is closed only once it has started without an
	// error.
	if (!askYesNo(this, "插件已安装", question, DefaultAnswer::No) ||
	    !succeedsOrWarns(this, "安装失败", startOverwrite(package, asset.name, installedPlugins)))
		return false;
	closeForRestart();
	return true;
}

void AssetLibraryDialog::onPluginInstalled(const PluginManifest &plugin)
{
	// So that its card offers to uninstall it.
	showPage(currentPage);
	assetLog.info("插件 %s 安装完成", qUtf8Printable(plugin.id));

	const QString question = QString("插件 \"%1\" 安装成功！\n\n是否立即重启 OBS 以加载插件？").arg(plugin.name);
	// OBS closes only if restartObs succeeds; otherwise it keeps running and the plug-in stays
	// installed.
	if (askYesNo(this, "安装成功", question, DefaultAnswer::Yes) &&
	    restartObs(this, installedPlugins.folders().executable()))
		closeForRestart();
}

void AssetLibraryDialog::uninstallPlugin(const AssetItem &asset)
{
	// Checked under the rule for recorded names, as the id is about to be looked up among the
	// records.
	if (!isUsablePluginName(asset.pluginId, NameRule::Record)) {
		showWarning(this, "卸载失败", "无法确定插件标识（pluginId 为空）。");
		return;
	}
	const std::optional<PluginManifest> plugin = installedPlugins.find(asset.pluginId, asset.baseName());
	if (!plugin) {
		showWarning(this, "卸载失败", QString("未找到插件 \"%1\" 的安装记录。").arg(asset.baseName()));
		return;
	}

	const QString question =
		QString("确定要卸载插件 \"%1\" 吗？\n\n卸载完成后将自动重启 OBS。\n\n点击\"是\"后将自动关闭 OBS 并完成卸载。")
			.arg(plugin->name);
	if (askYesNo(this, "确认卸载", question, DefaultAnswer::No))
		succeedsOrWarns(this, "卸载失败", startUninstall(*plugin, installedPlugins));
}

} // namespace quelvar
