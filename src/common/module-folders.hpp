#pragma once

#include <QString>

namespace quelvar {

// Either may be empty, and neither need exist.
struct ModuleFolders {
	QString config; // The user's own, below OBS's plugin_config.
	QString data;   // What was installed with the module.
	// The module's own name, which is also that of its file without the suffix and of its data folder.
	QString name = "quelvar";
};

const ModuleFolders &moduleFolders();

// Called once while the module loads.
void setModuleFolders(const ModuleFolders &folders);

// The download folder that is used until the user chooses another.
QString defaultDownloadRoot();

} // namespace quelvar
