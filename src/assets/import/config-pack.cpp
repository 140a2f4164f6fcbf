#include "assets/import/config-pack.hpp"

#include "assets/import/config-group.hpp"
#include "assets/import/package-files.hpp"
#include "common/archive.hpp"
#include "common/files.hpp"
#include "common/json.hpp"
#include "common/log.hpp"
#include "common/scene.hpp"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <optional>

namespace quelvar {
namespace {

constexpr int formatVersion = 1;

Outcome refuse(const char *logLine, const char *status)
{
	assetLog.error("%s", logLine);
	return failure(status);
}

// Archivers often pack the folder instead of its contents. Relative to the folder; none when there is no config.json.
std::optional<QString> packRootIn(const QString &folder)
{
	QStringList candidates = {""};
	for (const QString &name :
	     QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
		candidates.append('/' + name);
	candidates.removeIf(
		[&folder](const QString &each) { return !QFileInfo::exists(folder + each + "/config.json"); });
	return candidates.isEmpty() ? std::nullopt : std::optional(candidates.first());
}

// Not straight into the folder: the sources of an earlier import may be playing its files. Its config.json may stay
// there too, so the root is looked for in what was just unpacked.
Outcome unpack(const QString &zip, const QString &folder, std::optional<QString> &root)
{
	const QString pending = folder + ".part";
	const auto discard = [&pending] { QDir(pending).removeRecursively(); };
	discard();
	const auto cleanUp = qScopeGuard(discard);

	const ArchiveResult result = unpackZip(zip, pending, unpackTimeLimit);
	if (result.timedOut)
		return refuse("配置包解压超时", "配置包解压超时");
	// A source or filter that the pack creates may load a library by a path into its own folder.
	if (const QString library = result.ok() ? findLibrary(pending) : QString(); !library.isEmpty()) {
		assetLog.error("配置包中有动态链接库，已拒绝导入: %s",
			       qUtf8Printable(QDir(pending).relativeFilePath(library)));
		return failure("配置包中有动态链接库，已拒绝导入");
	}
	if (result.ok())
		root = packRootIn(pending);
	if (result.ok() && moveFolder(pending, folder))
		return success();
	assetLog.error("配置包解压失败: %s",
		       result.ok() ? qUtf8Printable("无法写入 " + folder) : result.output.c_str());
	return failure("配置包解压失败");
}

SourceDefinitions definitionsOf(const QJsonObject &config)
{
	SourceDefinitions definitions;
	for (const QJsonValue each : config["sources"].toArray())
		definitions.insert(each["name"].toString(), each.toObject());
	return definitions;
}

std::optional<QJsonArray> groupsOf(const QJsonObject &config)
{
	if (config["groups"].isArray())
		return config["groups"].toArray();
	if (!config["group"].isObject())
		return std::nullopt;
	QJsonObject group = config["group"].toObject();
	group["scene_item"] = config["scene_item"].toObject();
	return QJsonArray{group};
}

QString compactJson(const QJsonValue &value)
{
	return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// OBS's list of sources is not told of what is added to a group, but reads the scene again on this signal.
void refreshSourceList(const CurrentScene &scene)
{
	calldata_t arguments{};
	calldata_set_ptr(&arguments, "scene", scene.get());
	signal_handler_signal(obs_source_get_signal_handler(scene.source()), "reorder", &arguments);
	calldata_free(&arguments);
}

Outcome buildGroups(const QJsonObject &config, const QString &resources)
{
	const CurrentScene scene;
	if (!scene.source())
		return refuse("无法获取当前场景", "无法获取当前场景");
	if (!scene)
		return refuse("无法从源获取场景", "无法获取场景对象");
	const std::optional<QJsonArray> groups = groupsOf(config);
	if (!groups)
		return refuse("配置包中未找到 group 或 groups", "配置包格式错误：未找到分组定义");

	const SourceDefinitions definitions = definitionsOf(config);
	int created = 0;
	QStringList missing;
	QStringList notMade;
	for (const QJsonValue group : *groups) {
		if (!group.isObject()) {
			assetLog.error("配置包中的分组不是对象，已跳过: %s", qUtf8Printable(compactJson(group)));
			continue;
		}
		if (obs_sceneitem_t *item =
			    createConfigGroup(scene.get(), group.toObject(), definitions, resources, notMade)) {
			const OBSDataAutoRelease state = obs_sceneitem_get_private_settings(item);
			obs_data_set_bool(state, "collapsed", false);
			++created;
		} else {
			missing.append(group["name"].toString("配置组"));
		}
	}
	refreshSourceList(scene);

	if (created == 0)
		return failure("配置包导入失败：没有成功创建任何分组");
	const QString name = config["name"].toString("配置包");
	Outcome outcome = success(
		groups->size() < 2
			? QString("配置包 \"%1\" 已导入到当前场景").arg(name)
			: QString("配置包 \"%1\" 已导入到当前场景（%2 个分组）").arg(name, QString::number(created)));
	if (!missing.isEmpty())
		outcome.message +=
			QString("，%1 个分组未能创建：%2").arg(QString::number(missing.size()), missing.join("、"));
	// What this OBS lacks, such as a filter of another plug-in, is said with the groups, not dropped unsaid.
	if (!notMade.isEmpty())
		outcome.message += QString("，以下内容未能创建：%1").arg(notMade.join("、"));
	outcome.whole = missing.isEmpty() && notMade.isEmpty();
	return outcome;
}

} // namespace

Outcome addConfigPackToScene(const QString &zip)
{
	const QString folder = folderBeside(zip, "_extract");
	std::optional<QString> within;
	if (Outcome unpacked = unpack(zip, folder, within); !unpacked.ok)
		return unpacked;

	if (!within)
		return refuse("配置包中未找到 config.json", "配置包格式错误：未找到 config.json");
	const QString root = folder + *within;
	const std::optional<QByteArray> json = readFile(root + "/config.json");
	if (!json)
		return refuse("无法读取 config.json", "无法读取配置文件");
	const ParsedObject config = parseJsonObject(*json);
	if (!config)
		return refuse("config.json 格式无效", "配置文件格式无效");

	if (const int version = config.object["format_version"].toInt(); version != formatVersion) {
		assetLog.error("配置包版本不支持: %d", version);
		return failure(QString("不支持的配置包版本: %1").arg(version));
	}
	return buildGroups(config.object, root + "/resources");
}

} // namespace quelvar
