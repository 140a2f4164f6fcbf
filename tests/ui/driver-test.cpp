/*
 * Follows the dialog's driver button from the download to the running installer, against a local
 * package store and host functions that record calls instead of starting a program. A press
 * downloads and unpacks the package, holds the installer, verifies its signature, starts it and
 * then polls for a cable device. The fixture's verdict, signer and userConsents steer the replies,
 * while started and heldWhile show how far a press came.
 */
#include "ui/settings-dialog.hpp"

#include "common/files.hpp"
#include "common/module-folders.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"
#include "support/sound.hpp"
#include "support/stand-in.hpp"
#include "support/zip-builder.hpp"

#include <latch>

namespace quelvar::test {
namespace {

using platform::Signature;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr const char *package = "/工具/虚拟声卡.zip";

struct Driver : ObsTest {
	SoundServer sound;
	StandIn store;
	DialogScript script;
	const QString tools = folder / "Bob's 下载/工具";

	Signature::Verdict verdict = Signature::Valid;
	std::string signer = "Sample"; // The one that the stand-in's settings expect.
	bool userConsents = true;
	QStringList started;
	// Weak, so that it shows whether the code under test still holds the program without
	// prolonging that hold.
	std::weak_ptr<const platform::ProgramHold> hold;
	QStringList heldWhile;
	// The functions read the fixture's members through this, so a test can change verdict or
	// signer between presses of the same dialog.
	InstallerHost host = {
		.holdProgram =
			[this](const auto &program) {
				auto held = platform::holdProgram(program);
				hold = held;
				return held;
			},
		.verifySignature =
			[this](const auto &) {
				if (!hold.expired())
					heldWhile.append("checked");
				return Signature{verdict, 0, signer};
			},
		.startElevated =
			[this](const auto &program) {
				started.append(fromPath(program));
				if (!hold.expired())
					heldWhile.append("started");
				return userConsents;
			},
		.pollInterval = 5ms,
	};
	QuelvarSettingsDialog *dialog = nullptr;
	QAbstractButton *button = nullptr;

	// The dialog is built at the first press, so changes to host have to come before it. The
	// button must be disabled as soon as click() returns, while the work is still under way.
	void press()
	{
		if (!dialog) {
			SettingsStore().setText("DownloadBaseDir", folder / "Bob's 下载");
			dialog = new QuelvarSettingsDialog(mainWindow.get(), host);
			button = findButton(*dialog, "下载驱动");
		}
		button->click();
		EXPECT_FALSE(button->isEnabled());
	}

	void pressAndExpect(const QString &title, const QString &text)
	{
		script.expectBox(title, text);
		press();
		EXPECT_TRUE(waitUntil([this] { return script.isDone(); })) << text.toStdString();
		EXPECT_TRUE(button->isEnabled());
		EXPECT_EQ(button->text(), "下载驱动");
	}
};

TEST_F(Driver, ASignedInstallerIsStartedAndTheCableIsAwaited)
{
	store.serve(package, buildZip({{"pack/VBCABLE_Setup_x64.exe", "program"}}));
	// The longer interval leaves time to add the cable before the poll gives up.
	host.pollInterval = 500ms;
	press();
	EXPECT_THAT(labelTexts(*dialog), Contains(HasText("未检测到 VB-Cable")));
	ASSERT_TRUE(waitUntil([this] { return button->text() == "已启动安装"; }));
	EXPECT_THAT(started, ElementsAre(tools + "/虚拟声卡/pack/VBCABLE_Setup_x64.exe"));
	// From before the check until it has started, so that nothing can replace it in between.
	EXPECT_THAT(heldWhile, ElementsAre("checked", "started"));
	EXPECT_TRUE(hold.expired());
	EXPECT_EQ(store.requests().at(0)["headers"]["referer"].toString(), store.url("/"));

	sound.addDevice("cable", "CABLE Input");
	EXPECT_TRUE(waitUntil([this] { return button->text() == "安装成功"; }));
	EXPECT_TRUE(button->isHidden());
	EXPECT_THAT(labelTexts(*dialog), Not(Contains(HasText("未检测到 VB-Cable"))));
}

TEST_F(Driver, AnInstallerIsCheckedEveryTimeButDownloadedOnce)
{
	verdict = Signature::Missing;
	pressAndExpect("安装失败", "没有数字签名");
	verdict = Signature::Tampered;
	pressAndExpect("安装失败", "被修改过");
	verdict = Signature::Untrusted;
	pressAndExpect("安装失败", "不受信任");
	verdict = Signature::Valid;
	// "Sampler" begins with the expected "Sample", so comparing only the beginning would not do;
	// the whole name has to agree.
	signer = "Sampler";
	pressAndExpect("安装失败", "签名者是“Sampler”，不是 PackageSigner 设置的“Sample”");
	signer = "Sample";
	const QString settings = moduleFolders().config + "/services.ini";
	const QByteArray services = contentsOf(settings);
	putFile(settings, QByteArray(services).replace("PackageSigner=Sample", ""));
	pressAndExpect("安装失败", "未设置安装程序的签名者（services.ini 中的 PackageSigner）");
	putFile(settings, services);
	EXPECT_THAT(started, IsEmpty());

	verdict = Signature::Valid;
	userConsents = false;
	pressAndExpect("安装失败", "请手动运行：\n" + tools + "/虚拟声卡/VBCABLE_Setup_x64.exe");

	// No cable appears, so the poll gives up.
	userConsents = true;
	press();
	EXPECT_TRUE(waitUntil([this] { return button->isEnabled(); }));
	EXPECT_EQ(button->text(), "下载驱动");
	// The two starts are the one the user refused and the one just made; the failed checks before
	// them reached none. A single request shows that the first download served these presses.
	EXPECT_EQ(started.size(), 2);
	EXPECT_EQ(store.requests().size(), 1);
}

TEST_F(Driver, EveryFailureSaysWhyAndStartsNothing)
{
	// The entry that leads outside the folder makes the whole unpacking fail, and the installer
	// packed with it may not remain: only the archive is left.
	store.serve(package, buildZip({{"VBCABLE_Setup_x64.exe", "program"}, {"../outside", "text"}}));
	pressAndExpect("解压失败", "请手动解压：\n" + tools + "/虚拟声卡.zip");
	EXPECT_THAT(filesBelow(tools), ElementsAre("虚拟声卡.zip"));

	store.serve(package, buildZip({{"readme.txt", "text"}}));
	pressAndExpect("安装失败", "解压完成但未找到 VBCABLE_Setup_x64.exe");

	// Each new reply of the store decides the next message, so a package that failed is fetched
	// again and not reused.
	store.override(".zip", {{"status", 404}});
	pressAndExpect("下载失败", "虚拟声卡驱动下载失败：HTTP 404: ");

	putFile(moduleFolders().config + "/services.ini", "[Services]\nPackageStore=http://packages.invalid\n");
	pressAndExpect("下载失败", "https");
	EXPECT_THAT(started, IsEmpty());
}

// Windows would load a library beside the installer before its own, with administrator rights.
TEST_F(Driver, TheInstallerRunsOnlyBesideThePackagesOwnFiles)
{
	putFile(tools + "/虚拟声卡/pack/version.dll", "left by an earlier package");
	store.serve(package, buildZip({{"pack/VBCABLE_Setup_x64.exe", "program"}, {"pack/vbcable.inf", "driver"}}));
	press();
	ASSERT_TRUE(waitUntil([this] { return button->text() == "已启动安装"; }));
	EXPECT_THAT(filesBelow(tools + "/虚拟声卡"), ElementsAre("pack/VBCABLE_Setup_x64.exe", "pack/vbcable.inf"));
	EXPECT_TRUE(waitUntil([this] { return button->isEnabled(); }));

	// The names vary in letter case, depth and extension, so looking for .dll alone, or only
	// beside the installer, would not do. After a refusal the unpacked folder has to be gone.
	for (const char *library : {"pack/WinMM.DLL", "pack/x/helper.ocx", "msacm32.acm", "ksproxy.ax"}) {
		QFile::remove(tools + "/虚拟声卡.zip");
		QDir(tools + "/虚拟声卡").removeRecursively();
		store.serve(package, buildZip({{"pack/VBCABLE_Setup_x64.exe", "program"}, {library, "code"}}));
		pressAndExpect("安装失败",
			       "驱动压缩包中有动态链接库，已拒绝运行安装程序：\n" + tools + "/虚拟声卡/" + library);
		EXPECT_FALSE(QFileInfo::exists(tools + "/虚拟声卡"));
	}

	// A second press starts the installer that the first one unpacked, unless something was put beside it.
	store.serve(package, buildZip({{"VBCABLE_Setup_x64.exe", "program"}}));
	press();
	EXPECT_TRUE(waitUntil([this] { return button->isEnabled(); }));
	putFile(tools + "/虚拟声卡/msacm32.drv", "put here later");
	pressAndExpect("安装失败",
		       "驱动压缩包中有动态链接库，已拒绝运行安装程序：\n" + tools + "/虚拟声卡/msacm32.drv");
	EXPECT_EQ(started.size(), 2);
}

// Another program of the user's may add a file to the folder while the installer is held.
TEST_F(Driver, NothingJoinsTheInstallerBetweenItsCheckAndItsStart)
{
	store.serve(package, buildZip({{"pack/VBCABLE_Setup_x64.exe", "program"}}));
	// The library appears during the signature check, when the package is already unpacked, so a
	// search for libraries made only before that check would miss it.
	host.verifySignature = [](const std::filesystem::path &program) {
		putFile(fromPath(program.parent_path()) + "/version.dll", "put here meanwhile");
		return Signature{Signature::Valid, 0, "Sample"};
	};
	pressAndExpect("安装失败",
		       "驱动压缩包中有动态链接库，已拒绝运行安装程序：\n" + tools + "/虚拟声卡/pack/version.dll");
	EXPECT_THAT(started, IsEmpty());
}

TEST_F(Driver, AWorkerThatOutlastsTheDialogTouchesNothing)
{
	std::atomic<bool> isChecking = false;
	std::latch dialogIsGone(1);
	// The check blocks on the latch until the dialog has been deleted, which fixes the order of
	// events. isChecking is atomic because the worker sets it while the test thread reads it.
	host.verifySignature = [&](const auto &) {
		isChecking = true;
		dialogIsGone.wait();
		return Signature{Signature::Valid, 0, "Sample"};
	};
	press();
	EXPECT_TRUE(waitUntil([&] { return isChecking.load(); }));

	delete dialog;
	dialogIsGone.count_down();
	// The worker uses locals of this test by reference, so it has to finish before they go. Events
	// then run on, to deliver whatever it may have queued.
	stopAllWorkers(30s);
	runEventsFor(100ms);
	EXPECT_THAT(started, IsEmpty());
}

} // namespace
} // namespace quelvar::test
