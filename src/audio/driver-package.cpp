#include "audio/driver-package.hpp"

#include "common/archive.hpp"
#include "common/files.hpp"
#include "common/log.hpp"
#include "common/services.hpp"

#include <QDirIterator>
#include <QFileInfo>

#include <optional>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

constexpr const char *installerName = "VBCABLE_Setup_x64.exe";

HttpResult fetchPackage(const DriverPaths &paths, const HttpProgressCallback &progress)
{
	const ServiceSettings services = readServiceSettings();
	const QString url = serviceUrl(services.packageStore, "/工具/虚拟声卡.zip");
	if (!isSafeSourceOfCode(url))
		return {.body = {}, .error = url.isEmpty() ? "未配置下载地址" : "下载地址必须使用 https"};
	QDir().mkpath(paths.toolsFolder);
	return httpDownloadCode(url, paths.packageFile, services.referer, progress);
}

QString refusalOf(const platform::Signature &signature, const QString &expectedSigner)
{
	switch (signature.verdict) {
	case platform::Signature::Valid:
		if (expectedSigner.isEmpty())
			return "未设置安装程序的签名者（services.ini 中的 PackageSigner）";
		if (QString::fromStdString(signature.signer) != expectedSigner)
			return QString("安装程序的签名者是“%1”，不是 PackageSigner 设置的“%2”")
				.arg(QString::fromStdString(signature.signer), expectedSigner);
		return {};
	case platform::Signature::Missing:
		return "安装程序没有数字签名";
	case platform::Signature::Tampered:
		return "安装程序在签名之后被修改过";
	case platform::Signature::CannotBeChecked:
		return "此系统无法验证安装程序的数字签名";
	default:
		return QString::asprintf("安装程序的数字签名不受信任 (0x%08X)", signature.code);
	}
}

// The installer runs as an administrator. The folder is removed, or the next press would start the installer
// beside the library.
std::optional<DriverOutcome> refuseLibraryIn(const QString &folder)
{
	const QString library = findLibraryByName(folder);
	if (library.isEmpty())
		return std::nullopt;
	QDir(folder).removeRecursively();
	shellLog.error("驱动压缩包中有动态链接库，已拒绝安装: %s", qUtf8Printable(library));
	return DriverOutcome{"安装失败", "驱动压缩包中有动态链接库，已拒绝运行安装程序：\n" + library};
}

} // namespace

DriverPaths::DriverPaths(const QString &downloadRoot)
	: toolsFolder(downloadRoot + "/工具"), packageFile(toolsFolder + "/虚拟声卡.zip"),
	  unpackFolder(toolsFolder + "/虚拟声卡"), installer(unpackFolder + "/" + installerName)
{}

DriverOutcome downloadDriverPackage(const DriverPaths &paths, const HttpProgressCallback &progress)
{
	shellLog.info("开始下载虚拟声卡驱动...");
	const HttpResult reply = fetchPackage(paths, progress);
	if (reply.ok) {
		shellLog.info("虚拟声卡驱动下载成功");
		return {};
	}

	shellLog.error("虚拟声卡驱动下载失败: status=%d", reply.statusCode);
	const QString detail = reply.statusCode > 0
				       ? QString("HTTP %1: %2").arg(QString::number(reply.statusCode), reply.error)
				       : reply.error;
	return {"下载失败", "虚拟声卡驱动下载失败：" + detail};
}

DriverOutcome unpackDriverPackage(const DriverPaths &paths, const InstallerHost &host)
{
	// Nothing that an earlier package left, nor what another program put there meanwhile, may lie beside the
	// installer: the folder is made anew, and by this.
	if (!QDir(paths.unpackFolder).removeRecursively() || !QDir().mkpath(paths.toolsFolder) ||
	    !QDir().mkdir(paths.unpackFolder))
		return {"解压失败", "无法清空解压目录，请删除后重试：\n" + paths.unpackFolder};
	if (!unpackZip(paths.packageFile, paths.unpackFolder, 60s).ok()) {
		// The next attempt would take half a package for a whole one.
		QDir(paths.unpackFolder).removeRecursively();
		return {"解压失败", "虚拟声卡压缩包解压失败，请手动解压：\n" + paths.packageFile};
	}
	if (const auto refusal = refuseLibraryIn(paths.unpackFolder))
		return *refusal;

	QDirIterator hits(paths.unpackFolder, {installerName}, QDir::Files, QDirIterator::Subdirectories);
	if (!hits.hasNext())
		return {"安装失败",
			"解压完成但未找到 VBCABLE_Setup_x64.exe，请手动安装。\n解压目录：" + paths.unpackFolder};
	return checkInstaller(hits.next(), host);
}

DriverOutcome checkInstaller(const QString &installer, const InstallerHost &host)
{
	// Otherwise another program could replace it, or put a library beside it, between the check and the start.
	auto hold = host.holdProgram(toPath(installer));
	if (!hold) {
		shellLog.error("无法独占打开安装程序: %s", qUtf8Printable(installer));
		return {"安装失败", "安装程序正被其他程序使用，已拒绝运行，请稍后重试：\n" + installer};
	}
	// Also what was put beside an installer that an earlier press unpacked.
	if (const auto refusal = refuseLibraryIn(QFileInfo(installer).absolutePath()))
		return *refusal;
	const platform::Signature signature = host.verifySignature(toPath(installer));
	const QString reason = refusalOf(signature, readServiceSettings().packageSigner);
	if (reason.isEmpty())
		return {.installer = installer, .hold = std::move(hold)};

	shellLog.error("%s: %s", qUtf8Printable(reason), qUtf8Printable(installer));
	return {"安装失败", QString("%1，已拒绝运行。删除此文件后可重新下载：\n%2").arg(reason, installer)};
}

DriverOutcome startInstaller(const DriverOutcome &checked, const InstallerHost &host)
{
	// The hold keeps what was checked, but a new file could still have joined it since.
	if (!checked.hold)
		return {"安装失败", "安装程序未经检查，已拒绝运行：\n" + checked.installer};
	if (const auto refusal = refuseLibraryIn(QFileInfo(checked.installer).absolutePath()))
		return *refusal;
	if (!host.startElevated(toPath(checked.installer)))
		return {"安装失败", "无法以管理员权限启动安装程序，请手动运行：\n" + checked.installer};
	return {.installer = checked.installer};
}

} // namespace quelvar
