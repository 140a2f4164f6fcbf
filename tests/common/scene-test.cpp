#include "common/scene.hpp"

#include "support/obs-test.hpp"

namespace quelvar::test {
namespace {

using Scene = ObsTest;

// What the front end tells in studio mode.
obs_scene_t *previewScene = nullptr;
bool studioMode = false;

TEST_F(Scene, IsEmptyWithoutTheFrontEnd)
{
	EXPECT_EQ(CurrentScene().get(), scene.Get());
	setFrontend({});
	EXPECT_FALSE(CurrentScene());
}

TEST_F(Scene, IsTheOneBeingPreparedInStudioMode)
{
	const OBSSceneAutoRelease prepared = obs_scene_create("准备场景");
	previewScene = prepared;
	api.preview_program_mode_active = [] { return studioMode; };
	api.get_current_preview_scene = [] {
		return studioMode ? obs_source_get_ref(obs_scene_get_source(previewScene)) : nullptr;
	};
	setFrontend(api);
	for (const bool studio : {false, true, false}) {
		studioMode = studio;
		EXPECT_EQ(CurrentScene().get(), studio ? prepared.Get() : scene.Get()) << studio;
	}

	// Never the scene on air in its place.
	studioMode = true;
	api.get_current_preview_scene = nullptr;
	setFrontend(api);
	EXPECT_FALSE(CurrentScene());
}

TEST_F(Scene, RefusesUnknownTypesAndNamesInUse)
{
	EXPECT_FALSE(createUniqueSource("no_such_type", "a", nullptr));
	EXPECT_FALSE(createPrivateSource("no_such_type", "a", nullptr));
	EXPECT_FALSE(createSource("clut_filter", "a", nullptr));
	EXPECT_FALSE(createFilter("image_source", "a", nullptr));
	EXPECT_TRUE(createFilter("clut_filter", "场景", nullptr));
	EXPECT_FALSE(createSource("image_source", "场景", nullptr));

	for (int count = 0; count < 3; ++count)
		obs_scene_add(scene, createUniqueSource("image_source", "图%2", nullptr));
	EXPECT_EQ(itemNames(scene), QStringList({"图%2", "图%2_1", "图%2_2"}));
}

} // namespace
} // namespace quelvar::test
