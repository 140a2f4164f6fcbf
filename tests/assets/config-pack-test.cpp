/*
 * Imports zip packs built in memory into a test scene through addConfigPackToScene and checks the
 * returned outcome, the scene's items, the log and the files left on disk. The fixture writes each
 * pack to the same path, so a later import in one test meets the folder that an earlier one
 * extracted. An outcome has two grades: ok tells that the import succeeded, and whole that nothing
 * the pack asked for was left out. The scene items are read back through libobs, so the tests see
 * what OBS holds and not what the importer reports.
 */
#include "assets/import/config-pack.hpp"

#include "common/scene.hpp"
#include "support/obs-test.hpp"
#include "support/zip-builder.hpp"

#include <QFileInfo>

#include <filesystem>

namespace quelvar::test {
namespace {

// The least that Windows takes for an image: "MZ", and where it says, "PE" and two zeros.
QByteArray windowsImage()
{
	// "MZ" and 0x3A filler bytes make 60 bytes, so the four-byte offset lies at 0x3C. It holds
	// 0x40, which is 64, just where "PE" begins. The lengths are given because the literals
	// contain zeros, at which a plain C string would end.
	QByteArray image = "MZ" + QByteArray(0x3A, 'x') + QByteArray("\x40\0\0\0", 4) + QByteArray("PE\0\0", 4);
	return image + QByteArray(64, '\0');
}

class ConfigPack : public ObsTest {
protected:
	Outcome importZip(const QList<ZipEntry> &entries) const
	{
		// The name has a second dot and characters beyond ASCII on purpose: only ".zip" may be
		// dropped when the folder for extraction is named, as the member extracted expects.
		return addConfigPackToScene(putFile(folder / "配置/pack.v1.zip", buildZip(entries)));
	}

	Outcome importKeys(const QByteArray &keys) const
	{
		// The keys are spliced in behind the version, so callers pass bare members without the
		// outer braces.
		return importZip({{"config.json", R"({"format_version": 1, )" + keys + "}"}});
	}

	// The search goes into groups too, so a test can name an item without saying which group holds
	// it.
	obs_sceneitem_t *item(const char *name) const { return obs_scene_find_source_recursive(scene, name); }
	QStringList itemsOf(const char *group) const { return itemNames(obs_sceneitem_group_get_scene(item(group))); }

	// Position, scale, alignment, rotation, whether it is visible and locked, and crop.
	QString placing(const char *name) const
	{
		obs_sceneitem_t *placed = item(name);
		vec2 position, scale;
		obs_sceneitem_crop crop;
		obs_sceneitem_get_pos(placed, &position);
		obs_sceneitem_get_scale(placed, &scale);
		obs_sceneitem_get_crop(placed, &crop);
		// %g prints 40 and not 40.000000, which keeps the expected strings short. One string for
		// everything shows each difference in a single failure.
		return QString::asprintf("%g,%g x%g,%g a%u r%g v%d l%d c%d,%d,%d,%d", position.x, position.y, scale.x,
					 scale.y, obs_sceneitem_get_alignment(placed), obs_sceneitem_get_rot(placed),
					 obs_sceneitem_visible(placed), obs_sceneitem_locked(placed), crop.left,
					 crop.top, crop.right, crop.bottom);
	}

	// Unlike Qt's JSON, this tells 100 from 100.0.
	static QString settingsOf(obs_source_t *source)
	{
		// The JSON text belongs to the settings object, so it has to be copied into the QString
		// before the temporary holder releases that object at the end of the statement. Spaces go
		// from inside values as well, so expected values must have none.
		return QString(obs_data_get_json(OBSDataAutoRelease(obs_source_get_settings(source))))
			.remove(' ')
			.remove('\n');
	}

	const QString extracted = folder / "配置/pack.v1_extract";
};

// "一" is defined twice, first with a type that OBS lacks: the definition that can be created is
// used and no complaint about the other reaches the message. "二" is used by two items and becomes
// two sources. Its first item has values of the wrong type for position, alignment and visibility,
// which must fall back to the defaults.
TEST_F(ConfigPack, PlacesItemsInOrderAndSkipsWhatCannotBeMade)
{
	const Outcome outcome = importKeys(R"("sources": [
		{"name": "一", "type": "no_such_type"},
		{"name": "一", "type": "color_source_v3", "settings": {"width": 20, "height": 10}},
		{"name": "二", "type": "color_source_v3"}, {"name": "未知", "type": "no_such_type"},
		{"name": "不是源", "type": "scene"}],
	"group": {"scene_item": {"rot": 90}, "items": [
		{"source": "一", "pos": {"x": 40, "y": 20}, "scale": {"x": 0.5}, "align": 9, "rot": -5, "visible": false,
		 "locked": true, "crop_left": 10, "crop_bottom": 4},
		{"source": "未定义"}, {"source": "未知"}, {"source": "不是源"},
		{"source": "二", "pos": 3, "align": 1.5, "visible": "no"}, {"source": "二"}]},
	"scene_item": {"pos": {"x": 100, "y": 50}})");

	EXPECT_TRUE(outcome.ok);
	EXPECT_FALSE(outcome.whole);
	EXPECT_EQ(outcome.message,
		  "配置包 \"配置包\" 已导入到当前场景，以下内容未能创建：分组“配置组”的源“未定义”（未定义）、"
		  "分组“配置组”的源“未知”（no_such_type）、分组“配置组”的源“不是源”（scene）");
	// This is the reverse of the pack's item list: "一" stands first there and last here.
	EXPECT_EQ(itemsOf("配置组"), QStringList({"二", "二_1", "一"}));
	// The placing is read after two frames, so whatever OBS adjusts in a group while it renders
	// would show in the values below.
	waitForFrames(2);
	// The scale gave only x, so y stays at 1.
	EXPECT_EQ(placing("一"), "40,20 x0.5,1 a9 r-5 v0 l1 c10,0,0,4");
	EXPECT_EQ(placing("二_1"), "0,0 x1,1 a5 r0 v1 l0 c0,0,0,0");
	// The rotation of 90 came from the scene_item inside "group". The scene_item at the top level
	// takes its place entirely, hence r0.
	EXPECT_EQ(placing("配置组"), "100,50 x1,1 a5 r0 v1 l0 c0,0,0,0");
	EXPECT_TRUE(log.contains("配置包中引用了未定义的源: 未定义"));
	EXPECT_TRUE(log.contains("无法创建源: 未知 (type: no_such_type)"));
}

TEST_F(ConfigPack, ConvertsSettingsOneWayForSourcesAndAnotherForFilters)
{
	// One set of settings goes to a source and to a filter. 4294967295 is beyond a signed 32-bit
	// integer and must come through unchanged.
	const QByteArray settings = R"({"a": 100, "b": 100.5, "c": true, "d": [1], "e": null, "f": {"g": "{{RES}}"},
		"file": "{{RES}}/bg.png", "h": 4294967295, "my_opacity": 100})";
	const QByteArray config = R"({"format_version": 1, "sources": [{"name": "图", "type": "image_source",
		"settings": )" + settings +
				  R"(}], "groups": [{"name": "组", "items": [{"source": "图"}], "filters": [
		{"name": "未知", "type": "no_such_type"}, {"name": "裁剪", "type": "crop_filter", "settings": )" +
				  settings + "}]}]}";
	// Only b and C hold a config.json, and b is taken, although byte order would put the capital C
	// first. The resource path expected below contains /b/ for that reason.
	ASSERT_TRUE(importZip({{"A/readme.txt"}, {"b/config.json", config}, {"C/config.json", "{}"}}).ok);

	// For a source, the array and the null are dropped, the nested object stays with its {{RES}}
	// untouched, {{RES}} in a top-level string becomes the extracted folder, and the opacity
	// becomes a floating-point number.
	EXPECT_EQ(settingsOf(obs_sceneitem_get_source(item("图"))),
		  R"({"a":100,"b":100.5,"c":true,"f":{"g":"{{RES}}"},"file":")" + extracted +
			  R"(/b/resources/bg.png","h":4294967295,"my_opacity":100.0})");
	obs_source_t *group = obs_sceneitem_get_source(item("组"));
	ASSERT_EQ(obs_source_filter_count(group), 1);
	// For a filter, the nested object is dropped as well, while {{RES}} and the integer opacity
	// stay as they were written.
	EXPECT_EQ(settingsOf(OBSSourceAutoRelease(obs_source_get_filter_by_name(group, "裁剪"))),
		  R"({"a":100,"b":100.5,"c":true,"file":"{{RES}}/bg.png","h":4294967295,"my_opacity":100})");
}

TEST_F(ConfigPack, AGroupTakesNoNameThatIsInUseAnywhere)
{
	const OBSSceneAutoRelease other = obs_scene_create("别的场景");
	obs_scene_add_group(other, "组");
	// The pack is called "%2" to catch a message built by filling placeholders one after another,
	// where the group count would replace the name. "group" is ignored once "groups" is there.
	EXPECT_EQ(importKeys(R"("name": "%2", "group": {"name": "不用"},
		"groups": [{"name": "组"}, {"name": "组"}, {"name": "场景"}])")
			  .message,
		  "配置包 \"%2\" 已导入到当前场景（3 个分组）");
	EXPECT_EQ(itemNames(scene), QStringList({"组_1", "组_2", "场景_1"}));

	// With "组", "组_1" and "组_2" taken, these 97 sources use up the suffixes 3 to 99. The other
	// scene keeps them alive, and the next import finds no free name to give.
	for (int count = 3; count <= 99; ++count)
		obs_scene_add(other, createUniqueSource("image_source", "组", nullptr));
	EXPECT_EQ(importKeys(R"("group": {"name": "组"})").message, "配置包导入失败：没有成功创建任何分组");

	// The three entries that are no objects are only logged. The message counts just the group
	// that had a name and could not get it.
	const Outcome partly = importKeys(R"("groups": [1, "x", null, {"name": "组"}, {"name": "新"}])");
	EXPECT_TRUE(partly.ok);
	EXPECT_FALSE(partly.whole);
	EXPECT_EQ(partly.message, "配置包 \"配置包\" 已导入到当前场景（1 个分组），1 个分组未能创建：组");
	EXPECT_EQ(itemNames(scene), QStringList({"组_1", "组_2", "场景_1", "新"}));
	for (const char *entry : {"1", "\"x\"", "null"})
		EXPECT_TRUE(log.contains(QString("配置包中的分组不是对象，已跳过: ") + entry)) << entry;
}

TEST_F(ConfigPack, ASecondImportLeavesUnchangedMediaAlone)
{
	const ZipEntry config = {"config.json", R"({"format_version": 1, "group": {}})"};
	ASSERT_TRUE(importZip({config, {"resources/same", "1"}, {"resources/changed", "1"}}).ok);
	// The link marks the identity of the extracted file. If the last import replaced it by a new
	// file, even one with equal contents, the two paths would no longer be equivalent.
	std::filesystem::create_hard_link((extracted + "/resources/same").toStdString(),
					  (folder / "link").toStdString());

	// The changed file comes before the entry that climbs out of the folder, yet it must not be
	// replaced: a pack is taken as a whole or not at all.
	EXPECT_FALSE(importZip({config, {"resources/changed", "3"}, {"../escaped"}}).ok);
	EXPECT_EQ(contentsOf(extracted + "/resources/changed"), "1");

	ASSERT_TRUE(importZip({config, {"resources/same", "1"}, {"resources/changed", "2"}}).ok);
	EXPECT_EQ(contentsOf(extracted + "/resources/changed"), "2");
	EXPECT_TRUE(std::filesystem::equivalent((extracted + "/resources/same").toStdString(),
						(folder / "link").toStdString()));
	// The zip, config.json and the two resources: no temporary file and no "escaped" beside the
	// extracted folder.
	EXPECT_EQ(filesBelow(folder / "配置").size(), 4);
}

TEST_F(ConfigPack, APackFetchedAgainInAnotherLayoutIsReadAsItIsNow)
{
	// A group of the name, with a picture from the pack's resources.
	const auto pack = [](const QByteArray &root, const QByteArray &name) -> QList<ZipEntry> {
		QByteArray config = R"({"format_version": 1,
			"sources": [{"name": "%1图", "type": "image_source", "settings": {"file": "{{RES}}/a.png"}}],
			"group": {"name": "%1", "items": [{"source": "%1图"}]}})";
		return {{root + "config.json", config.replace("%1", name)}};
	};
	ASSERT_TRUE(importZip(pack("", "旧")).ok);
	// The first layout put its config.json at the root. If that file outlived the second
	// extraction, it would be found before the one in the subfolder and "旧" would be imported
	// again.
	ASSERT_TRUE(importZip(pack("包/", "新")).ok);
	EXPECT_EQ(itemNames(scene), QStringList({"旧", "新"}));

	const OBSSourceAutoRelease source = obs_get_source_by_name("新图");
	const OBSDataAutoRelease settings = obs_source_get_settings(source);
	// Neither pack contains a.png: the path is filled in without the file being there.
	EXPECT_EQ(QString(obs_data_get_string(settings, "file")), extracted + "/包/resources/a.png");
}

// A filter that the pack creates could load a library from the pack's own folder, and Windows loads a PE file
// whatever its name.
TEST_F(ConfigPack, APackThatHoldsALibraryIsRefusedBeforeAnyOfItIsUsed)
{
	// The entries that hold just the text "code" can be known only by their names, at whatever
	// depth and in whatever case, and look.png only by its contents. The ELF literal is split
	// because E is a hexadecimal digit and would be read as part of the escape before it.
	const std::pair<const char *, QByteArray> libraries[] = {
		{"resources/evil.so", "code"},
		{"包/resources/a/b/Helper.DLL", "code"},
		{".hidden/x.ax", "code"},
		{"resources/images/look.png", windowsImage()},
		{"lib/evil.so.1", QByteArray("\x7F"
					     "ELF\x02\x01\x01",
					     7)},
		{"evil.node", QByteArray("\xCF\xFA\xED\xFE\x07\x00\x00\x01", 8)},
		{"a/b/c/evil.dylib", QByteArray("\xCA\xFE\xBA\xBE\x00\x00\x00\x02", 8)},
	};
	for (const auto &[library, contents] : libraries) {
		const Outcome outcome =
			importZip({{"config.json", R"({"format_version": 1, "group": {}})"}, {library, contents}});
		EXPECT_FALSE(outcome.ok);
		EXPECT_EQ(outcome.message, "配置包中有动态链接库，已拒绝导入") << library;
		EXPECT_TRUE(log.contains(QString("配置包中有动态链接库，已拒绝导入: ") + library)) << library;
	}
	EXPECT_EQ(itemNames(scene), QStringList());
	// Only the zip is left, so a refused pack leaves no extracted file behind.
	EXPECT_EQ(filesBelow(folder / "配置"), QStringList{"pack.v1.zip"});
}

// What this OBS lacks is named with the groups that could not be made.
TEST_F(ConfigPack, SaysWhatCouldNotBeMade)
{
	const Outcome outcome = importKeys(R"("sources": [{"name": "色块", "type": "color_source_v3"}],
	"groups": [{"name": "舞台", "items": [{"source": "色块"}, {"source": "未定义"}],
		"filters": [{"name": "混响", "type": "vst_filter"}, {"name": "色彩", "type": "color_filter_v2"}]},
		{"name": "空"}, 7])");
	EXPECT_TRUE(outcome.ok);
	EXPECT_FALSE(outcome.whole);
	// "空" has no items and still counts as a group. The 7 is missing from the message, because it
	// has no name to report.
	EXPECT_EQ(outcome.message, "配置包 \"配置包\" 已导入到当前场景（2 个分组），以下内容未能创建："
				   "分组“舞台”的源“未定义”（未定义）、分组“舞台”的滤镜“混响”（vst_filter）");
	EXPECT_TRUE(log.contains("无法创建滤镜: 混响 (type: vst_filter)"));
	EXPECT_EQ(itemsOf("舞台"), QStringList{"色块"});
}

TEST_F(ConfigPack, ARefusedPackBuildsNothing)
{
	// The config may lie at the root or one folder down, so two folders down counts as not found.
	// A missing version reads as 0. "groups" as an object is no definition at all, while an empty
	// array is one that yields no group, hence the two different messages.
	const std::pair<ZipEntry, QString> cases[] = {
		{{"../config.json", "{}"}, "配置包解压失败"},
		{{"too/deep/config.json", "{}"}, "配置包格式错误：未找到 config.json"},
		{{"config.json", "[]"}, "配置文件格式无效"},
		{{"config.json", R"({"group": {}})"}, "不支持的配置包版本: 0"},
		{{"config.json", R"({"format_version": 2, "group": {}})"}, "不支持的配置包版本: 2"},
		{{"config.json", R"({"format_version": 1, "groups": {}})"}, "配置包格式错误：未找到分组定义"},
		{{"config.json", R"({"format_version": 1, "groups": []})"}, "配置包导入失败：没有成功创建任何分组"},
	};
	for (const auto &[entry, message] : cases) {
		const Outcome outcome = importZip({entry});
		EXPECT_FALSE(outcome.ok);
		EXPECT_EQ(outcome.message, message);
	}
	// This comes last, since without a frontend there is no current scene and every later import
	// would fail for that reason alone.
	setFrontend({});
	EXPECT_EQ(importKeys(R"("group": {})").message, "无法获取当前场景");
	EXPECT_EQ(itemNames(scene), QStringList());
	// "../config.json" would have landed here, next to the folder for extraction.
	EXPECT_FALSE(QFileInfo::exists(folder / "配置/config.json"));
}

} // namespace
} // namespace quelvar::test
