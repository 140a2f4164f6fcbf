#pragma once

#include "platform/host.hpp"

#include <obs-frontend-api.h>

namespace quelvar {

// OBS's front-end functions, each named without its "obs_frontend_". They are looked up at run time so that
// one build serves OBS 28 to 32. A function that this OBS lacks is null: test before calling.
struct FrontendApi {
	void *(*get_main_window)() = nullptr;
	void *(*get_main_window_handle)() = nullptr;
	void (*add_event_callback)(obs_frontend_event_cb callback, void *data) = nullptr;
	void (*remove_event_callback)(obs_frontend_event_cb callback, void *data) = nullptr;
	bool (*streaming_active)() = nullptr;
	void (*streaming_start)() = nullptr;
	void (*streaming_stop)() = nullptr;
	obs_output_t *(*get_streaming_output)() = nullptr;
	void (*set_streaming_service)(obs_service_t *service) = nullptr;
	obs_service_t *(*get_streaming_service)() = nullptr;
	void (*save_streaming_service)() = nullptr;
	config_t *(*get_user_config)() = nullptr;
	config_t *(*get_global_config)() = nullptr;
	config_t *(*get_profile_config)() = nullptr;
	char *(*get_current_profile_path)() = nullptr; // Freed with bfree.
	void *(*add_tools_menu_qaction)(const char *name) = nullptr;
	void (*add_tools_menu_item)(const char *name, obs_frontend_cb callback, void *data) = nullptr;
	void (*open_projector)(const char *type, int monitor, const char *geometry, const char *name) = nullptr;
	const char *(*get_locale_string)(const char *key) = nullptr;
	obs_source_t *(*get_current_scene)() = nullptr;
	bool (*preview_program_mode_active)() = nullptr;
	obs_source_t *(*get_current_preview_scene)() = nullptr;
	void (*start_virtualcam)() = nullptr;
	void (*stop_virtualcam)() = nullptr;
	bool (*virtualcam_active)() = nullptr;

	// Before OBS 32.
	void *(*add_dock)(void *dock) = nullptr;

	// From OBS 32.
	bool (*add_dock_by_id)(const char *id, const char *title, void *widget) = nullptr;
	void (*remove_dock)(const char *id) = nullptr;
	bool (*add_custom_qdock)(const char *id, void *dock) = nullptr;

	static FrontendApi resolve(const platform::SymbolLookup &lookup, bool hasNewDockApi);

	bool hasRequiredFunctions() const { return get_main_window && add_event_callback && streaming_active; }
};

// The table in use. All of it is null until the front end is ready.
const FrontendApi &frontend();
bool frontendReady();

// Called once while the module loads. From then on any thread may read the table without a lock.
void setFrontend(const FrontendApi &api);

// How many tables have been set, so that what one front end told is not taken for another's.
unsigned frontendsSet();

} // namespace quelvar
