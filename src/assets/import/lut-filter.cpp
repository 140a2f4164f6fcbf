/*
 * Puts a LUT filter on a capture source that the user picks from the current scene. applyLutFilter
 * gathers the candidates, asks for one by name, and hands its weak reference to addLutFilter,
 * which creates the filter and opens the strength dialog. No strong reference is held during the
 * question, so the source has to be looked up again afterwards.
 */
#include "assets/import/lut-filter.hpp"

#include "assets/import/lut-strength-dialog.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"
#include "common/scene.hpp"
#include "platform/host.hpp"

#include <algorithm>

namespace quelvar {
namespace {

// Held weakly, because a source can be removed while the user chooses.
struct Candidates {
	// The two lists run in parallel: the name at an index belongs to the source at the same index.
	QStringList names;
	QList<OBSWeakSource> sources;
	const char *failure = nullptr;
};

bool isLutFilterableSource(const char *id)
{
	return id && std::ranges::count(platform::hostFacts().captureSourceIds, id) > 0;
}

bool collectFilterableSceneItems(obs_scene_t *, obs_sceneitem_t *item, void *data)
{
	// Items inside a group are collected into the same lists by calling this function again, while
	// the group itself is no candidate. Returning true keeps the enumeration going.
	auto &candidates = *static_cast<Candidates *>(data);
	obs_source_t *source = obs_sceneitem_get_source(item);
	if (obs_sceneitem_is_group(item)) {
		obs_sceneitem_group_enum_items(item, collectFilterableSceneItems, data);
	} else if (isLutFilterableSource(obs_source_get_unversioned_id(source))) {
		candidates.names.append(obs_source_get_name(source));
		candidates.sources.append(OBSGetWeakRef(source));
	}
	return true;
}

Candidates findCandidates()
{
	Candidates candidates;
	// A scene without capture sources is no failure here. It leaves the names empty, and
	// applyLutFilter tells the user so.
	if (const CurrentScene scene; scene)
		obs_scene_enum_items(scene.get(), collectFilterableSceneItems, &candidates);
	else
		candidates.failure = scene.source() ? "无法获取场景对象" : "无法获取当前场景";
	return candidates;
}

QString freeFilterName(obs_source_t *target)
{
	// The first filter gets the bare name, the second the name with 2 after it, and so on to 99.
	// If all are taken, the bare name is used.
	for (int number = 1; number <= 99; ++number) {
		QString name = number == 1 ? QString("Zelqora定制") : QString("Zelqora定制%1").arg(number);
		// The lookup returns a new reference, which the temporary releases at once.
		if (!OBSSourceAutoRelease(obs_source_get_filter_by_name(target, qUtf8Printable(name))))
			return name;
	}
	return "Zelqora定制";
}

// Returns what went wrong, or null. The caller tells the user, once the references that are held here are gone.
const char *addLutFilter(QWidget *parent, obs_weak_source_t *chosen, const QString &lutPath)
{
	const OBSSource target = OBSGetStrongRef(chosen);
	// A removed source can still be alive while something else holds it, so a strong reference
	// alone does not prove that it is still in use.
	if (!target || obs_source_removed(target))
		return "未找到选中的源";

	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "image_path", qUtf8Printable(lutPath));
	// Full strength, which is also where the strength dialog starts its controls.
	obs_data_set_double(settings, "clut_amount", 1.0);
	const OBSSourceAutoRelease filter = createFilter("clut_filter", freeFilterName(target), settings);
	if (!filter)
		return "创建 LUT 滤镜失败";

	obs_source_filter_add(target, filter);
	(new LutStrengthDialog(filter, obs_source_get_name(target), parent))->show();
	assetLog.info("LUT 滤镜 \"%s\" 已应用到源 \"%s\"", obs_source_get_name(filter), obs_source_get_name(target));
	return nullptr;
}

} // namespace

bool applyLutFilter(QWidget *parent, const QString &lutPath, const QString &name)
{
	assetLog.info("应用LUT滤镜: %s (文件: %s)", qUtf8Printable(name), qUtf8Printable(lutPath));

	const Candidates candidates = findCandidates();
	if (candidates.failure) {
		showWarning(parent, "错误", candidates.failure);
		return false;
	}
	if (candidates.names.isEmpty()) {
		showInformation(parent, "提示",
				"当前场景中没有可应用滤镜的源。\n\n"
				"支持的源类型：显示器采集、窗口采集、游戏采集、视频采集设备。\n"
				"请先添加这些源之一，然后再应用滤镜。");
		return false;
	}

	const QString choice =
		askChoice(parent, "选择要应用滤镜的源", "请选择一个源来应用 LUT 滤镜：", candidates.names);
	if (choice.isEmpty())
		return false;

	// A source placed twice in the scene is listed twice under one name, and either entry leads to
	// it. A name that is not in the list gives index -1 and so a null reference, which
	// addLutFilter reports as not found.
	const char *failure =
		addLutFilter(parent, candidates.sources.value(candidates.names.lastIndexOf(choice)), lutPath);
	if (failure)
		showWarning(parent, "错误", failure);
	return !failure;
}

} // namespace quelvar
