/*
 * Works out paths and file names of an OBS installation from the running program and the host's
 * facts.
 */
#include "assets/plugins/obs-folders.hpp"

#include "platform/host.hpp"

#include <QCoreApplication>
#include <QDir>

namespace quelvar {

QString obsRootDir()
{
	// From /opt/obs/bin/64bit this gives /opt/obs, with the dots resolved.
	return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../..");
}

QString ObsFolders::executable() const
{
	return root + "/bin/64bit/" + QString::fromStdString(platform::hostFacts().executableName);
}

QString moduleFileName(const QString &baseName)
{
	return baseName + QString::fromStdString(platform::hostFacts().moduleSuffix);
}

} // namespace quelvar
