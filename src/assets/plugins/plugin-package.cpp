#include "assets/plugins/plugin-package.hpp"

#include "assets/import/package-files.hpp"
#include "common/archive.hpp"
#include "common/files.hpp"
#include "common/json.hpp"
#include "common/log.hpp"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

#include <utility>

namespace quelvar {
namespace {

// Archivers often pack the folder instead of its contents.
QString packageRootIn(const QString &folder)
{
	const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
	if (entries.size() != 1 || !entries[0].isDir())
		return folder;
	QString inner = entries[0].filePath();
	if (QDir(inner).entryList({moduleFileName("*")}, QDir::Files).isEmpty())
		return folder;
	assetLog.info("检测到嵌套目录，使用: %s", qUtf8Printable(inner));
	return inner;
}

} // namespace

PluginPackage::PluginPackage(const QString &zip) : zip(zip), extraction(folderBeside(zip, "_plugin_extract")) {}

Outcome PluginPackage::open(const ObsFolders &obs, const QString &fallbackName)
{
	Outcome outcome = checkZip(obs);
	if (outcome.ok)
		outcome = unpack();
	if (outcome.ok)
		outcome = readManifest(fallbackName);
	if (outcome.ok)
		outcome = findDlls();
	if (outcome.ok)
		outcome = checkData();
	// From here on the manifest names only what the package brings, which is all that its record may claim.
	if (outcome.ok)
		plugin.dataFolders = dataFoldersIn(root);
	return outcome;
}

Outcome PluginPackage::checkTargets(const ObsFolders &obs, const PluginManifest &own) const
{
	// Another plug-in's file, or a library that one put there, is known to no list of OBS's own.
	for (const QString &dll : presentDlls) {
		if (QFileInfo::exists(obs.pluginFile(dll)) && !own.usableDlls().contains(dll)) {
			assetLog.error("插件目录中已有不属于此插件的文件: %s", qUtf8Printable(obs.pluginFile(dll)));
			return failure(QString("OBS 的插件目录中已有文件 %1，它不属于此插件。\n"
					       "为免覆盖其他插件或 OBS 的文件，没有安装任何文件。")
					       .arg(dll));
		}
	}

	// A data folder that is there already may be another plug-in's, and the record would claim it for the
	// uninstall. Those named after this plug-in and its modules are where OBS looks for its data, and may be left
	// from before.
	const PluginManifest named{plugin.id, plugin.name, plugin.dlls, {}};
	const QStringList mine = own.usableDataFolders() + named.ownDataFolders();
	for (const QString &folder : dataFoldersIn(root)) {
		if (QFileInfo(obs.root + '/' + folder).isDir() && !mine.contains(folder)) {
			assetLog.error("数据目录中已有不属于此插件的目录: %s", qUtf8Printable(folder));
			return failure(QString("OBS 中已有目录 %1，它不属于此插件。\n"
					       "为免覆盖其他插件或 OBS 的文件，没有安装任何文件。")
					       .arg(folder));
		}
	}
	return success();
}

Outcome PluginPackage::copyInto(const ObsFolders &obs) const
{
	if (Outcome free = checkTargets(obs, {plugin.id, plugin.name, {}, {}}); !free.ok)
		return free;

	// OBS would load the DLLs of half an install at its next start, and nothing could uninstall them.
	FileChanges changes;
	Outcome outcome = copyFiles(obs, changes);
	if (outcome.ok)
		return outcome;
	const QStringList left = changes.undo();
	if (left.isEmpty()) {
		assetLog.info("已撤销本次安装复制的文件");
		return outcome;
	}
	assetLog.error("无法完全撤销本次安装复制的文件: %s", qUtf8Printable(left.join(", ")));
	outcome.message += QString("\n\n本次安装未能完全撤销，以下文件或目录仍留在 OBS 中，请手动删除：\n%1")
				   .arg(QDir::toNativeSeparators(left.join('\n')));
	return outcome;
}

Outcome PluginPackage::copyFiles(const ObsFolders &obs, FileChanges &changes) const
{
	for (const QString &dll : presentDlls) {
		const QString source = root + '/' + dll;
		const QString target = obs.pluginFile(dll);
		if (!changes.makeFolder(obs.plugins()) || !changes.copyFile(source, target)) {
			assetLog.error("DLL 复制失败: %s -> %s", qUtf8Printable(source), qUtf8Printable(target));
			return failure(QString("DLL 复制失败：%1").arg(dll));
		}
		assetLog.info("DLL 已复制: %s", qUtf8Printable(target));
	}

	const QStringList folders = dataFoldersIn(root);
	for (const QString &folder : folders) {
		if (!mergeFolder(root + '/' + folder, obs.root + '/' + folder, &changes)) {
			assetLog.error("data 目录复制失败");
			return failure("data 目录复制失败。");
		}
	}
	if (!folders.isEmpty())
		assetLog.info("data 目录已复制");
	return success();
}

QStringList PluginPackage::dataFoldersIn(const QString &folder) const
{
	QStringList folders = plugin.ownDataFolders();
	folders.removeIf([&folder](const QString &each) { return !QFileInfo(folder + '/' + each).isDir(); });
	return folders;
}

bool PluginPackage::stageIn(const QString &folder) const
{
	return QDir(folder).removeRecursively() && moveFolder(root, folder);
}

void PluginPackage::removeFiles() const
{
	QDir(extraction).removeRecursively();
}

Outcome PluginPackage::checkZip(const ObsFolders &obs) const
{
	const qint64 size = QFileInfo(zip).size();
	if (size <= 0) {
		assetLog.error("ZIP 文件不存在或为空: %s", qUtf8Printable(zip));
		return failure("插件压缩包不存在或已损坏。");
	}

	std::error_code unknown;
	const qint64 needed = 3 * size;
	const auto available = static_cast<qint64>(std::filesystem::space(toPath(obs.root), unknown).free);
	if (!unknown && available < needed) {
		constexpr qint64 megabyte = 1 << 20;
		assetLog.error("磁盘空间不足: 需要 %lld 字节, 可用 %lld 字节", needed, available);
		return failure(QString("磁盘空间不足。\n需要至少 %1 MB，当前可用 %2 MB。")
				       .arg(QString::number(needed / megabyte), QString::number(available / megabyte)));
	}
	return success();
}

Outcome PluginPackage::unpack()
{
	removeFiles();
	const ArchiveResult result = unpackZip(zip, extraction, unpackTimeLimit);
	if (!result.ok()) {
		assetLog.error("插件 ZIP 解压失败: %s", result.output.c_str());
		return failure(QString("ZIP 解压失败：\n%1").arg(QString::fromStdString(result.output)));
	}
	root = packageRootIn(extraction);
	return success();
}

Outcome PluginPackage::readManifest(const QString &fallbackName)
{
	const QString file = root + "/plugin.json";
	if (!QFileInfo::exists(file)) {
		assetLog.error("插件包中未找到 plugin.json");
		return failure("插件包格式错误：未找到 plugin.json 配置文件。");
	}
	const std::optional<QByteArray> json = readFile(file);
	if (!json) {
		assetLog.error("无法读取 plugin.json");
		return failure({});
	}
	const ParsedObject parsed = parseJsonObject(*json);
	if (!parsed) {
		assetLog.error("plugin.json 解析失败: %s", qUtf8Printable(parsed.error));
		return failure(QString("plugin.json 解析错误：%1").arg(parsed.error));
	}

	plugin = PluginManifest::fromJson(parsed.object["plugin_id"].toString(), parsed.object, fallbackName);
	if (plugin.id.isEmpty()) {
		assetLog.error("plugin.json 缺少 plugin_id");
		return failure("plugin.json 缺少 plugin_id 字段。");
	}
	if (const QString part = plugin.thisModulesPart(); !part.isEmpty()) {
		assetLog.error("plugin.json 声明了本插件自己的 %s，已拒绝安装", qUtf8Printable(part));
		return failure(QString("插件包声明的 %1 属于本插件（素材库所在的插件）自己，已拒绝安装。\n"
				       "本插件的文件没有改动。")
				       .arg(part));
	}
	if (!isUsablePluginName(plugin.id)) {
		assetLog.error("plugin.json 的 plugin_id 不可用: %s", qUtf8Printable(plugin.id));
		return failure("plugin.json 的 plugin_id 不可用：它不是合法的文件名，或属于 OBS 自带的插件。");
	}
	if (plugin.dlls.isEmpty()) {
		assetLog.error("plugin.json 中 dlls 列表为空");
		return failure("plugin.json 中 dlls 列表为空。");
	}
	return success();
}

Outcome PluginPackage::findDlls()
{
	for (const QString &dll : std::as_const(plugin.dlls)) {
		const QString source = root + '/' + dll;
		if (!isUsablePluginName(dll))
			assetLog.warning("DLL 名称不可用，已跳过: %s", qUtf8Printable(dll));
		else if (QFileInfo(source).isFile())
			presentDlls.append(dll);
		else
			assetLog.warning("DLL 文件不存在: %s", qUtf8Printable(source));
	}
	if (presentDlls.isEmpty()) {
		assetLog.error("插件包中没有可安装的 DLL 文件");
		return failure("插件包中没有可安装的 DLL 文件。");
	}
	plugin.dlls = presentDlls;
	return success();
}

// Only what the uninstall removes may be installed: anything else under data could replace a file of OBS's or of
// another plug-in, which nothing could put back.
Outcome PluginPackage::checkData() const
{
	const QString data = root + "/data";
	const QStringList own = plugin.ownDataFolders();
	QDirIterator entries(data, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (entries.hasNext()) {
		const QString entry = "data/" + QDir(data).relativeFilePath(entries.next());
		const auto isOwnOrAbove = [&entry](const QString &folder) {
			return (entry + '/').startsWith(folder + '/') || folder.startsWith(entry + '/');
		};
		if (!std::ranges::any_of(own, isOwnOrAbove)) {
			assetLog.error("插件包的 data 目录中有不属于此插件的内容: %s", qUtf8Printable(entry));
			return failure(
				QString("插件包中的 %1 不属于此插件，已拒绝安装。\n"
					"插件只能带有 plugin.json 的 data_folders 中列出的目录，或 data/obs-plugins/%2。")
					.arg(entry, plugin.id));
		}
	}
	return success();
}

} // namespace quelvar
