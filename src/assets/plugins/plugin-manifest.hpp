#pragma once

#include <QJsonObject>
#include <QStringList>

namespace quelvar {

// A package being installed may use only plain ASCII names, which every file system compares alike. A stored record
// may hold names from before that rule, which stay usable while they are safe and none of OBS's own.
enum class NameRule { Package, Record };

// Whether the name may stand for a plug-in or for one of its files: a plain file name that is none of OBS's own,
// nor this module's.
bool isUsablePluginName(const QString &name, NameRule rule = NameRule::Package);

// Whether an uninstall may delete the folder: it lies inside "data", and neither is, holds nor lies in one of
// OBS's own. The path is relative to OBS's root.
bool isUsableDataFolder(const QString &folder, NameRule rule = NameRule::Package);

// What a plug-in says it consists of. That is outside text, also when it comes back from the settings, so only
// the usable names ever become part of a path.
struct PluginManifest {
	QString id;
	QString name;
	QStringList dlls;
	QStringList dataFolders;
	NameRule rule = NameRule::Package;

	// Reads the keys that a plugin.json and a record of an installed plug-in have in common.
	static PluginManifest fromJson(const QString &id, const QJsonObject &object, const QString &fallbackName);
	QJsonObject toJson() const;

	// The first of its names that is this module's own id, module file or data folder; else empty text.
	QString thisModulesPart() const;

	QStringList usableDlls() const;
	QStringList usableDataFolders() const;

	// What an install may fill: the folders that the uninstall removes, including that of an earlier scheme, and
	// those in which OBS looks for the data of each module.
	QStringList ownDataFolders() const;
};

} // namespace quelvar
