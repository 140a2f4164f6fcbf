#include "common/module-folders.hpp"

#include <QCoreApplication>

namespace quelvar {
namespace {

// Never destroyed: a worker may still read it while the process exits.
ModuleFolders &storedFolders()
{
	static auto *folders = new ModuleFolders;
	return *folders;
}

} // namespace

const ModuleFolders &moduleFolders()
{
	return storedFolders();
}

void setModuleFolders(const ModuleFolders &folders)
{
	storedFolders() = folders;
}

QString defaultDownloadRoot()
{
	return QCoreApplication::applicationDirPath() + "/下载目录";
}

} // namespace quelvar
