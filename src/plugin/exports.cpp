#include "common/module-folders.hpp"
#include "plugin/startup.hpp"

#include <obs.h>
#include <util/util.hpp>

#include <QDir>

#define MODULE_ENTRY extern "C" Q_DECL_EXPORT

namespace {

obs_module_t *thisModule = nullptr;

// OBS may give a folder relative to its own, which need not stay the current one.
QString absoluteFolder(const char *path)
{
	return path ? QDir(path).absolutePath() : QString();
}

} // namespace

MODULE_ENTRY void obs_module_set_pointer(obs_module_t *module)
{
	thisModule = module;
}

// Fixed, whatever the headers say: OBS refuses a module that reports a newer libobs than its own.
MODULE_ENTRY uint32_t obs_module_ver()
{
	return MAKE_SEMANTIC_VERSION(29, 1, 3);
}

MODULE_ENTRY bool obs_module_load()
{
	BPtr<char> configFolder = obs_module_get_config_path(thisModule, "");
	quelvar::ModuleFolders folders = {absoluteFolder(configFolder),
					  absoluteFolder(obs_get_module_data_path(thisModule))};
	if (const char *name = obs_get_module_name(thisModule); name && *name)
		folders.name = QString::fromUtf8(name);
	quelvar::setModuleFolders(folders);
	quelvar::startModule({obs_get_version(), quelvar::platform::openFrontendLibrary});
	return true;
}

MODULE_ENTRY void obs_module_unload()
{
	quelvar::stopModule();
}

MODULE_ENTRY const char *obs_module_description()
{
	return "ZelqoraOBS插件";
}

MODULE_ENTRY const char *obs_module_author()
{
	return "Zelqora";
}

MODULE_ENTRY void obs_module_set_locale(const char *) {}

MODULE_ENTRY void obs_module_free_locale() {}
