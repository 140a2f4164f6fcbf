/*
 * Keeps the process-wide table of OBS front-end functions. resolve() fills a table by looking up
 * each name, setFrontend() puts it in use and counts it, and the rest of the plugin reads it
 * through frontend().
 */
#include "common/frontend.hpp"

#include <atomic>

namespace quelvar {
namespace {

FrontendApi table;
std::atomic<unsigned> tablesSet = 0;

} // namespace

FrontendApi FrontendApi::resolve(const platform::SymbolLookup &lookup, bool hasNewDockApi)
{
	// The slot's own type decides the cast, so each address gets the signature that its member
	// declares. The compiler cannot check that signature against the function found under the
	// name, so the two must be kept in step by hand.
	const auto find = [&lookup]<typename Function>(Function *&slot, const char *name) {
		slot = reinterpret_cast<Function *>(lookup(name));
	};

	FrontendApi api;
	find(api.get_main_window, "obs_frontend_get_main_window");
	find(api.get_main_window_handle, "obs_frontend_get_main_window_handle");
	find(api.add_event_callback, "obs_frontend_add_event_callback");
	find(api.remove_event_callback, "obs_frontend_remove_event_callback");
	find(api.streaming_active, "obs_frontend_streaming_active");
	find(api.streaming_start, "obs_frontend_streaming_start");
	find(api.streaming_stop, "obs_frontend_streaming_stop");
	find(api.get_streaming_output, "obs_frontend_get_streaming_output");
	find(api.set_streaming_service, "obs_frontend_set_streaming_service");
	find(api.get_streaming_service, "obs_frontend_get_streaming_service");
	find(api.save_streaming_service, "obs_frontend_save_streaming_service");
	find(api.get_user_config, "obs_frontend_get_user_config");
	// The older global configuration is looked up only where the user configuration is missing, so
	// at most one of the two slots is filled.
	if (!api.get_user_config)
		find(api.get_global_config, "obs_frontend_get_global_config");
	find(api.get_profile_config, "obs_frontend_get_profile_config");
	find(api.get_current_profile_path, "obs_frontend_get_current_profile_path");
	find(api.add_tools_menu_qaction, "obs_frontend_add_tools_menu_qaction");
	find(api.add_tools_menu_item, "obs_frontend_add_tools_menu_item");
	find(api.open_projector, "obs_frontend_open_projector");
	find(api.get_locale_string, "obs_frontend_get_locale_string");
	find(api.get_current_scene, "obs_frontend_get_current_scene");
	find(api.preview_program_mode_active, "obs_frontend_preview_program_mode_active");
	find(api.get_current_preview_scene, "obs_frontend_get_current_preview_scene");
	find(api.start_virtualcam, "obs_frontend_start_virtualcam");
	find(api.stop_virtualcam, "obs_frontend_stop_virtualcam");
	find(api.virtualcam_active, "obs_frontend_virtualcam_active");

	// Only one family of dock functions is looked up; the slots of the other stay null even if
	// this OBS still exports them.
	if (hasNewDockApi) {
		find(api.add_dock_by_id, "obs_frontend_add_dock_by_id");
		find(api.remove_dock, "obs_frontend_remove_dock");
		find(api.add_custom_qdock, "obs_frontend_add_custom_qdock");
	} else {
		find(api.add_dock, "obs_frontend_add_dock");
	}
	return api;
}

const FrontendApi &frontend()
{
	// This is a reference to the one table, so a caller that keeps it also sees a table set later.
	return table;
}

bool frontendReady()
{
	return table.hasRequiredFunctions();
}

void setFrontend(const FrontendApi &api)
{
	// The table is copied without a lock, so no other thread may be reading it yet. Only the
	// counter is atomic.
	table = api;
	++tablesSet;
}

unsigned frontendsSet()
{
	return tablesSet;
}

} // namespace quelvar
