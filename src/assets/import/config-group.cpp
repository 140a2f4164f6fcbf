/*
 * Builds an OBS group from a config pack's JSON: first the group item, then the sources inside it,
 * its filters and its transform. A source or filter that fails yields a text for the user instead
 * of ending the build; only a missing group or inner scene makes the result null. Settings are
 * copied value by value into obs_data, where sources get more treatment than filters, such as
 * resource paths and nested objects. References made on the way are held by auto-releasing
 * wrappers, while scene items belong to their scene.
 */
#include "assets/import/config-group.hpp"

#include "common/log.hpp"
#include "common/scene.hpp"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace quelvar {
namespace {

// toInteger gives its argument back for anything but a whole number.
bool isWholeNumber(const QJsonValue &value)
{
	// The two defaults differ, so the results agree only when the value itself was used: 5 gives 5
	// twice, but 2.5 gives 0 and 1.
	return value.toInteger(0) == value.toInteger(1);
}

// Leaves out objects, arrays and null.
void setPlainValue(obs_data_t *settings, const QString &key, const QJsonValue &value)
{
	// The order matters for numbers: isDouble is true for whole ones as well, so the integer test
	// has to come before it.
	if (value.isString())
		obs_data_set_string(settings, qUtf8Printable(key), qUtf8Printable(value.toString()));
	else if (value.isBool())
		obs_data_set_bool(settings, qUtf8Printable(key), value.toBool());
	else if (isWholeNumber(value))
		obs_data_set_int(settings, qUtf8Printable(key), value.toInteger());
	else if (value.isDouble())
		obs_data_set_double(settings, qUtf8Printable(key), value.toDouble());
}

void setSourceValue(obs_data_t *settings, const QString &key, const QJsonValue &value, const QString &resources)
{
	if (value.isString()) {
		// With resources at "C:/pack/resources", "{{RES}}/a.png" becomes
		// "C:/pack/resources/a.png". Only the two file keys then get the platform's separators, as
		// other text may contain slashes that are not part of a path.
		const QString text = value.toString().replace("{{RES}}", resources);
		setPlainValue(settings, key,
			      key == "file" || key == "local_file" ? QDir::toNativeSeparators(text) : text);
	} else if (value.isObject()) {
		const QByteArray json = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
		// The settings take a reference of their own, so this one can be released at the end of
		// the block. If no object can be made from the JSON, the key is left out.
		if (const OBSDataAutoRelease object = obs_data_create_from_json(json.constData()))
			obs_data_set_obj(settings, qUtf8Printable(key), object);
	} else if (value.isDouble() && key.contains("opacity")) {
		// An opacity such as 1 would otherwise be stored as an integer, because it is a whole
		// number.
		obs_data_set_double(settings, qUtf8Printable(key), value.toDouble());
	} else {
		setPlainValue(settings, key, value);
	}
}

OBSDataAutoRelease sourceSettings(const QJsonObject &values, const QString &resources)
{
	OBSDataAutoRelease settings = obs_data_create();
	for (const QString &key : values.keys())
		setSourceValue(settings, key, values[key], resources);
	return settings;
}

OBSDataAutoRelease filterSettings(const QJsonObject &values)
{
	OBSDataAutoRelease settings = obs_data_create();
	for (const QString &key : values.keys())
		setPlainValue(settings, key, values[key]);
	return settings;
}

vec2 pairOf(const QJsonValue &value, double fallback)
{
	vec2 pair;
	// Each coordinate falls back alone: {"x": 5} with a fallback of 1 gives (5, 1), and a missing
	// pair gives (1, 1).
	vec2_set(&pair, static_cast<float>(value["x"].toDouble(fallback)),
		 static_cast<float>(value["y"].toDouble(fallback)));
	return pair;
}

void applyTransform(obs_sceneitem_t *item, const QJsonObject &transform)
{
	const vec2 position = pairOf(transform["pos"], 0);
	// The fallback is 1 here, since a scale of 0 would make the item vanish.
	const vec2 scale = pairOf(transform["scale"], 1);
	obs_sceneitem_set_pos(item, &position);
	obs_sceneitem_set_scale(item, &scale);
	obs_sceneitem_set_alignment(item, transform["align"].toInt(OBS_ALIGN_TOP | OBS_ALIGN_LEFT));
	obs_sceneitem_set_rot(item, static_cast<float>(transform["rot"].toDouble()));
	obs_sceneitem_set_visible(item, transform["visible"].toBool(true));
	obs_sceneitem_set_locked(item, transform["locked"].toBool());

	const obs_sceneitem_crop crop = {transform["crop_left"].toInt(), transform["crop_top"].toInt(),
					 transform["crop_right"].toInt(), transform["crop_bottom"].toInt()};
	// A newly added item is not cropped, so four zeros need no call.
	if (crop.left || crop.top || crop.right || crop.bottom)
		obs_sceneitem_set_crop(item, &crop);
}

QString describe(const char *what, const QString &name, const QString &type)
{
	return QString("%1“%2”（%3）").arg(what, name, type);
}

// Gives what could not be made, for the user; empty text when it was made.
QString addItem(obs_scene_t *group, const QJsonObject &item, const SourceDefinitions &definitions,
		const QString &resources)
{
	const QString name = item["source"].toString();
	// Looking up an unknown name would give an empty object, and the failure would then be
	// reported as a source without a type.
	if (!definitions.contains(name)) {
		assetLog.error("配置包中引用了未定义的源: %s", qUtf8Printable(name));
		return describe("源", name, "未定义");
	}
	const QJsonObject definition = definitions[name];
	const QByteArray type = definition["type"].toString().toUtf8();
	// This reference ends with the function. A source that was added lives on through the scene
	// item's own reference, and one that was not is freed.
	const OBSSourceAutoRelease source = createUniqueSource(
		type.constData(), name, sourceSettings(definition["settings"].toObject(), resources));
	if (!source) {
		assetLog.error("无法创建源: %s (type: %s)", qUtf8Printable(name), type.constData());
		return describe("源", name, QString::fromUtf8(type));
	}
	if (obs_sceneitem_t *added = obs_scene_add(group, source)) {
		applyTransform(added, item);
		return {};
	}
	assetLog.error("无法将源添加到分组: %s", obs_source_get_name(source));
	return describe("源", name, QString::fromUtf8(type));
}

QString addFilter(obs_source_t *group, const QJsonObject &definition)
{
	const QString type = definition["type"].toString();
	const QString name = definition["name"].toString();
	const OBSSourceAutoRelease filter =
		createFilter(qUtf8Printable(type), name, filterSettings(definition["settings"].toObject()));
	if (!filter) {
		assetLog.error("无法创建滤镜: %s (type: %s)", qUtf8Printable(name), qUtf8Printable(type));
		return describe("滤镜", name, type);
	}

	// In the tick that first shows the group, libobs walks its filters without a lock. So this goes between ticks.
	using Pair = std::pair<obs_source_t *, obs_source_t *>;
	Pair pair(group, filter.Get());
	// The lambda captures nothing, so that it converts to the plain function pointer libobs takes;
	// the two sources travel through the data pointer.
	const auto add = [](void *data) {
		const auto [target, added] = *static_cast<Pair *>(data);
		obs_source_filter_add(target, added);
	};
	// The last argument waits until the task has run. Without it, the pair on this stack and the
	// filter's reference could be gone before the graphics thread uses them.
	obs_queue_task(OBS_TASK_GRAPHICS, add, &pair, true);
	return {};
}

} // namespace

obs_sceneitem_t *createConfigGroup(obs_scene_t *scene, const QJsonObject &group, const SourceDefinitions &definitions,
				   const QString &resourcesFolder, QStringList &notMade)
{
	// A group is a source, so its name must be free in the whole collection and not only in this scene.
	const QString wantedName = group["name"].toString("配置组");
	const QString name = freeSourceName(wantedName);
	// An empty name means that no free one was found, and is treated like a group that could not
	// be made.
	obs_sceneitem_t *groupItem = name.isEmpty() ? nullptr : obs_scene_add_group2(scene, qUtf8Printable(name), true);
	if (!groupItem) {
		assetLog.error("无法创建分组: %s", qUtf8Printable(wantedName));
		return nullptr;
	}
	obs_scene_t *inside = obs_sceneitem_group_get_scene(groupItem);
	if (!inside) {
		assetLog.error("无法获取分组内部场景");
		return nullptr;
	}

	// The graphics thread moves a group as it fits it around its items, so that waits until both are placed.
	obs_sceneitem_defer_group_resize_begin(groupItem);
	const QJsonArray topToBottom = group["items"].toArray();
	QStringList missing;
	// OBS puts each new item on top, so the list is walked from its end: for A, B, C, the order of
	// adding is C, B, A, and A ends up on top. Prepending puts the texts back into the order of
	// the pack.
	for (qsizetype index = topToBottom.size() - 1; index >= 0; --index)
		missing.prepend(addItem(inside, topToBottom[index].toObject(), definitions, resourcesFolder));
	for (const QJsonValue filter : group["filters"].toArray())
		missing.append(addFilter(obs_sceneitem_get_source(groupItem), filter.toObject()));
	// Everything that was made left an empty text in the list.
	missing.removeAll(QString());
	for (const QString &each : std::as_const(missing))
		notMade.append(QString("分组“%1”的%2").arg(name, each));
	// Without a "scene_item" the object is empty, and the group gets the defaults: top left, full
	// scale, visible and unlocked.
	applyTransform(groupItem, group["scene_item"].toObject());
	obs_sceneitem_defer_group_resize_end(groupItem);

	assetLog.info("成功创建分组: %s", qUtf8Printable(name));
	return groupItem;
}

} // namespace quelvar
