/*
 * Keeps a JSON object of installed plug-ins by id and matches it against the files in the OBS
 * folders. load() has to run before the other methods can know the stored plug-ins; recording and
 * clearing then change the object in memory and write it out whole. Text that could not be parsed
 * is held in its own field, and while it is there saving does nothing. Guessing an id tries the
 * records first and the folders after them.
 */
#include "assets/plugins/installed-plugins.hpp"

#include "common/json.hpp"
#include "common/log.hpp"
#include "common/settings-store.hpp"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace quelvar {
namespace {

constexpr const char *settingsKey = "InstalledPlugins";
constexpr const char *damagedCopyKey = "InstalledPluginsDamaged";

struct StoredRecords {
	QJsonObject records;
	QString damaged; // The stored text, when it cannot be read.
};

// No store and no text both give empty records without damage. Only text that fails to parse comes
// back as damaged, unchanged, so that it can be copied later.
StoredRecords readRecords()
{
	const SettingsStore store;
	if (!store)
		return {};

	const QString text = store.getText(settingsKey);
	if (text.isEmpty()) {
		assetLog.info("InstalledPlugins 配置为空，无已安装插件记录");
		return {};
	}
	const ParsedObject parsed = parseJsonObject(text.toUtf8());
	if (!parsed) {
		assetLog.warning("InstalledPlugins 配置解析失败: %s", qUtf8Printable(parsed.error));
		return {{}, text};
	}
	return {parsed.object, {}};
}

// Compares the asset's full name and base name with the recorded server name and the plug-in's
// name, then the base name with the recorded files. All comparisons are case-sensitive.
bool matchesExactly(const QString &key, const QJsonObject &record, const QString &assetName, const QString &base)
{
	const QString serverName = record["server_asset_name"].toString();
	if (serverName == assetName || serverName == base) {
		assetLog.info("反查匹配(server_asset_name): '%s' -> key='%s'", qUtf8Printable(serverName),
			      qUtf8Printable(key));
		return true;
	}
	// With an empty fallback a record without a name gets no name here, rather than its key.
	const PluginManifest plugin = PluginManifest::fromJson(key, record, {});
	if (plugin.name == base || plugin.name == assetName) {
		assetLog.info("反查匹配(name): recName='%s', key='%s'", qUtf8Printable(plugin.name),
			      qUtf8Printable(key));
		return true;
	}
	// Only the last suffix is cut: "my.filter.dll" is compared as "my.filter".
	const auto isNamedSo = [&base](const QString &dll) { return QFileInfo(dll).completeBaseName() == base; };
	if (std::ranges::any_of(plugin.dlls, isNamedSo)) {
		assetLog.info("反查匹配(DLL): dllBase='%s', key='%s'", qUtf8Printable(base), qUtf8Printable(key));
		return true;
	}
	return false;
}

// A mere likeness comes last: a card must not offer to uninstall another plug-in than its own.
QString guessFromRecords(const QJsonObject &records, const QString &assetName, const QString &base)
{
	if (records.contains(base)) {
		assetLog.info("反查匹配(baseName直接): '%s'", qUtf8Printable(base));
		return base;
	}
	QStringList keys = records.keys();
	// Every text contains the empty one, so an empty key would pass the likeness test below for
	// any asset.
	keys.removeAll(QString());
	// All keys go through the exact test before any goes through the loose one; otherwise a
	// similar key early in the list would win over the right one further on.
	for (const QString &key : std::as_const(keys)) {
		if (matchesExactly(key, records[key].toObject(), assetName, base))
			return key;
	}
	for (const QString &key : std::as_const(keys)) {
		// Works both ways: the asset "my-filter-1.2" finds the key "my-filter", and "filter" finds
		// it too. The first such key wins.
		if (key.contains(base, Qt::CaseInsensitive) || base.contains(key, Qt::CaseInsensitive)) {
			assetLog.info("反查匹配(模糊key): baseName='%s', key='%s'", qUtf8Printable(base),
				      qUtf8Printable(key));
			return key;
		}
	}
	return {};
}

QString guessFromFolders(const ObsFolders &obs, const QString &base)
{
	// The name is checked before it becomes part of a path. This also keeps OBS's own modules from
	// being taken for an added plug-in.
	if (!isUsablePluginName(base))
		return {};
	if (QFileInfo(obs.pluginFile(moduleFileName(base))).isFile()) {
		assetLog.info("反查匹配(DLL扫描): 发现 %s.dll", qUtf8Printable(base));
		return base;
	}
	if (QFileInfo(obs.pluginData(base)).isDir()) {
		assetLog.info("反查匹配(data目录扫描): 发现 data/obs-plugins/%s", qUtf8Printable(base));
		return base;
	}
	return {};
}

} // namespace

void InstalledPlugins::load()
{
	StoredRecords stored = readRecords();
	records = std::move(stored.records);
	damaged = std::move(stored.damaged);
	// A copy of the keys, as the loop removes records while it runs.
	const QStringList ids = records.keys();
	for (const QString &id : ids) {
		const PluginManifest plugin = recordOf(id);
		if (hasAnyFile(plugin))
			continue;
		if (plugin.dlls.isEmpty())
			assetLog.info("插件 %s 的安装记录中没有 DLL，清理安装记录", qUtf8Printable(id));
		else if (plugin.usableDlls().isEmpty())
			assetLog.info("插件 %s 的安装记录中没有可用的 DLL 名称，清理安装记录", qUtf8Printable(id));
		else
			assetLog.info("插件 %s 的 DLL 已不存在，清理安装记录", qUtf8Printable(id));
		records.remove(id);
	}
	// Written once after the loop, and only when something was dropped.
	if (records.size() != ids.size())
		saveInstalledPlugins();
}

// Not a mere query: it may add a record for a plug-in found on the disk, or drop one whose files
// are gone.
bool InstalledPlugins::isPluginInstalled(const QString &pluginId)
{
	// The old manifest is tried first because it can name more files than the folder scan, which
	// knows only those called after the id.
	if (!records.contains(pluginId))
		return isUsablePluginName(pluginId) &&
		       (migrateOldManifest(pluginId) || adoptFromPluginFolder(pluginId));
	if (!isUsablePluginName(pluginId, NameRule::Record))
		return false;

	// Until its data folders are gone too, as after an uninstall that could not remove one, it can be uninstalled.
	const PluginManifest plugin = recordOf(pluginId);
	if (hasAnyFile(plugin))
		return true;
	// A record that lists no DLL is reported as not installed but stays here; load() is what drops
	// it.
	if (!plugin.dlls.isEmpty()) {
		clearPluginRecord(pluginId);
		assetLog.info("插件 %s 的 DLL 已不存在，自动清理安装记录", qUtf8Printable(pluginId));
	}
	return false;
}

std::optional<PluginManifest> InstalledPlugins::find(const QString &pluginId, const QString &fallbackName) const
{
	if (!records.contains(pluginId))
		return std::nullopt;
	PluginManifest plugin = PluginManifest::fromJson(pluginId, records[pluginId].toObject(), fallbackName);
	// Sets which names usableDlls() and usableDataFolders() let through. Recorded names are not
	// held to the ASCII letters, digits, dots, hyphens and underscores that a package must use.
	plugin.rule = NameRule::Record;
	return plugin;
}

QString InstalledPlugins::guessPluginId(const QString &assetName, const QString &baseName) const
{
	assetLog.info("反查pluginId: asset.name='%s', baseName='%s', 已安装记录数=%d", qUtf8Printable(assetName),
		      qUtf8Printable(baseName), static_cast<int>(records.size()));
	// An empty base name is contained in every key, so it would match the first record.
	QString id = baseName.isEmpty() ? QString() : guessFromRecords(records, assetName, baseName);
	if (id.isEmpty())
		id = guessFromFolders(obs, baseName);
	if (id.isEmpty())
		assetLog.info("反查失败: baseName='%s' 未找到匹配", qUtf8Printable(baseName));
	return id;
}

// Replaces the whole record of this id: a server name from an earlier install is lost unless it is
// passed again.
void InstalledPlugins::recordPluginInstall(const PluginManifest &plugin, const QString &serverAssetName)
{
	QJsonObject record = plugin.toJson();
	record["installed_time"] = QDateTime::currentDateTime().toString(Qt::ISODate);
	if (!serverAssetName.isEmpty())
		record["server_asset_name"] = serverAssetName;
	records[plugin.id] = record;
	saveInstalledPlugins();
	assetLog.info("已记录插件安装: %s (%s)", qUtf8Printable(plugin.id), qUtf8Printable(plugin.name));
}

void InstalledPlugins::clearPluginRecord(const QString &pluginId)
{
	if (!records.contains(pluginId))
		return;
	records.remove(pluginId);
	saveInstalledPlugins();
	assetLog.info("已清除插件安装记录: %s", qUtf8Printable(pluginId));
}

// The id must be in the records, since the result of find() is dereferenced unchecked. Callers
// test for it or take the id from the keys.
PluginManifest InstalledPlugins::recordOf(const QString &pluginId) const
{
	return *find(pluginId, pluginId);
}

// Looks only at usable names: a record that lists "obs-browser.dll" is not kept alive by the file
// that OBS itself ships.
bool InstalledPlugins::hasAnyDll(const PluginManifest &plugin) const
{
	return std::ranges::any_of(plugin.usableDlls(),
				   [this](const QString &dll) { return QFileInfo(obs.pluginFile(dll)).isFile(); });
}

// Without any listed DLL the answer is no, even when a data folder exists.
bool InstalledPlugins::hasAnyFile(const PluginManifest &plugin) const
{
	return !plugin.dlls.isEmpty() &&
	       (hasAnyDll(plugin) || std::ranges::any_of(plugin.usableDataFolders(), [this](const QString &folder) {
			return QFileInfo(obs.root + '/' + folder).isDir();
		}));
}

// Earlier versions kept a copy of the manifest among the plug-in's data instead of a record.
bool InstalledPlugins::migrateOldManifest(const QString &pluginId)
{
	const QJsonObject json = readJsonObject(obs.pluginData(pluginId) + "/plugin.json").object;
	PluginManifest plugin = PluginManifest::fromJson(pluginId, json, pluginId);
	// A manifest that is missing or lists no DLL ends here too, so leftover data alone does not
	// bring a plug-in back.
	if (!hasAnyDll(plugin))
		return false;
	// The folder that held the copy was the plug-in's.
	plugin.dataFolders.append("data/obs-plugins/" + pluginId);
	// The manifest may already have listed that folder.
	plugin.dataFolders.removeDuplicates();
	recordPluginInstall(plugin);
	assetLog.info("已从旧方式迁移插件记录: %s", qUtf8Printable(pluginId));
	return true;
}

bool InstalledPlugins::adoptFromPluginFolder(const QString &pluginId)
{
	// The id serves as the name as well, and the module file is assumed to be called after it.
	PluginManifest plugin = {pluginId, pluginId, {moduleFileName(pluginId)}, {}};
	if (!hasAnyDll(plugin))
		return false;
	if (const QString symbols = pluginId + ".pdb"; QFileInfo::exists(obs.pluginFile(symbols)))
		plugin.dlls.append(symbols);
	if (QFileInfo(obs.pluginData(pluginId)).isDir())
		plugin.dataFolders.append("data/obs-plugins/" + pluginId);
	recordPluginInstall(plugin);
	assetLog.info("通过目录扫描检测到已安装插件: %s", qUtf8Printable(pluginId));
	return true;
}

void InstalledPlugins::setDamagedRecordAside()
{
	if (damaged.isEmpty())
		return;
	{
		// An earlier copy is kept too.
		SettingsStore store;
		// With "A" kept earlier and "B" damaged now, the copy becomes "A", a line break and "B".
		// The same text is not added twice.
		const QString earlier = store.getText(damagedCopyKey);
		store.setText(damagedCopyKey,
			      earlier.isEmpty() || earlier == damaged ? damaged : earlier + '\n' + damaged);
	}
	assetLog.warning("已将无法读取的 InstalledPlugins 另存为 %s，重新开始记录", damagedCopyKey);
	// Has to come before saving, which does nothing while this is set, and after the copy, which
	// needs the text. Plug-ins recorded in memory meanwhile are stored now.
	damaged.clear();
	saveInstalledPlugins();
}

// A record that cannot be read is never written over: it may hold every other plug-in's files.
void InstalledPlugins::saveInstalledPlugins() const
{
	if (!damaged.isEmpty())
		return;
	SettingsStore().setText(settingsKey, QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
}

} // namespace quelvar
