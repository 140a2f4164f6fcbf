#include "backup/cloud-upload.hpp"
#include "backup/debug-configs.hpp"

#include "common/archive.hpp"
#include "common/module-folders.hpp"
#include "support/log-capture.hpp"
#include "support/qt.hpp"
#include "support/stand-in.hpp"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace quelvar::test {
namespace {

class Cloud : public testing::Test {
protected:
	// Runs after all members are built, so backup is already a valid path although it is declared
	// further down. The two names come back in the listing as profile and scene.
	Cloud() { putFile(backup + "/metadata.json", R"({"ProfileName": "配置甲", "SceneName": "场景乙"})"); }

	// Adds to percents and texts without clearing them, so a test that checks progress should call
	// this only once.
	UploadResult upload(const QString &accountCode = "demo")
	{
		return uploadWorker(CloudClient(accountCode), backup, [this](int percent, const QString &text) {
			percents.append(percent);
			texts.append(text);
		});
	}

	static void changeSetting(const QString &key, const QString &value)
	{
		// The dot does not match a line break, so just the rest of that line is replaced. A key
		// that is not yet in the file changes nothing.
		const QString file = moduleFolders().config + "/services.ini";
		putFile(file,
			QString(contentsOf(file)).replace(QRegularExpression(key + "=.*"), key + '=' + value).toUtf8());
	}

	// Hidden entries are included so that a leftover .temp_upload folder would show up.
	QStringList besideTheBackup() const
	{
		return QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
	}

	StandIn service;
	TestFolder root;
	// Built from root, so it must stay declared after it. The quote, space and brackets carry over
	// into the name of the zip.
	const QString backup = root / "it's [1]";
	QList<int> percents;
	QStringList texts;
};

TEST_F(Cloud, UploadsListsAndDeletes)
{
	// Noise hardly compresses, so the zip stays at about the 3 MB that the progress text below
	// expects: 786432 values of 4 bytes. The fixed seed gives the same bytes on every run.
	QList<quint32> noise(3 * 1048576 / 4);
	QRandomGenerator(1).fillRange(noise.data(), noise.size());
	const QByteArray media(reinterpret_cast<const char *>(noise.constData()), noise.size() * 4);
	putFile(backup + "/素材/媒体/a.mp4", media);
	// This file has the very name under which the backup is sent, and must survive. The folder in
	// the next line is a leftover that the upload has to clear away.
	putFile(backup + ".zip", "the user's own");
	putFile(root / ".temp_upload_a1B2c3/left by a crash.zip", "");

	EXPECT_EQ(upload().text, "云端备份上传成功");

	EXPECT_EQ(besideTheBackup(), QStringList({"it's [1]", "it's [1].zip"}));
	EXPECT_EQ(contentsOf(backup + ".zip"), "the user's own");
	EXPECT_TRUE(std::ranges::is_sorted(percents));
	// Sending ends at 85 and recording is reported as 90. The callback gets no 100; that the
	// upload is complete shows only in the result.
	EXPECT_EQ(percents.last(2), QList({85, 90}));
	EXPECT_EQ(texts.last(2), QStringList({"正在上传到云端 (100%) - 3.0/3.0 MB", "正在记录备份信息..."}));
	EXPECT_THAT(service.requests("upload.php").first()["body"].toString(), HasText(R"(filename="it's [1].zip")"));

	const CloudClient client("demo");
	const QList<CloudBackup> backups = client.list().backups();
	ASSERT_EQ(backups.size(), 1);
	EXPECT_EQ(QStringList({backups[0].fileName, backups[0].profileName, backups[0].sceneName}),
		  QStringList({"it's [1].zip", "配置甲", "场景乙"}));
	ASSERT_TRUE(
		unpackZip(putFile(root / "back.zip", httpGet(backups[0].fileUrl, {}).body), root / "back", 60s).ok());
	EXPECT_EQ(contentsOf(root / "back/素材/媒体/a.mp4"), media);

	EXPECT_TRUE(client.remove(backups[0].id).succeeded());
	EXPECT_TRUE(client.list().backups().isEmpty());
}

TEST_F(Cloud, TheServiceRefusesAWrongCodeOrKey)
{
	const UploadResult result = upload("a&b=码");
	EXPECT_EQ(result.text, "账号码无效"); // It checks the signature first.
	EXPECT_TRUE(result.refused);
	EXPECT_TRUE(CloudClient("a&b=码").list().wasRefused());
	// Unescaped, the code would be cut at the & and add a parameter b. Here & becomes %26, =
	// becomes %3D and 码 its three UTF-8 bytes.
	EXPECT_EQ(service.requests().last()["target"],
		  "/cloud-backup.php?action=list&activationCode=a%26b%3D%E7%A0%81");

	changeSetting("CloudSigningKey", "another");
	EXPECT_EQ(upload().text, "签名无效");
	EXPECT_EQ(CloudClient("demo").remove("1").message(), "签名无效");
}

TEST_F(Cloud, SendsNothingWithoutAKeyOrAServer)
{
	// The order of the pairs matters, as the first setting stays empty in the second round. With
	// both empty the server error is reported, so the address is checked before the key.
	for (const auto &[key, error] :
	     {std::pair("CloudSigningKey", "未配置签名密钥"), {"CloudServer", "未配置服务地址"}}) {
		changeSetting(key, "");
		EXPECT_EQ(upload().text, QString("上传失败: ") + error);
		EXPECT_EQ(CloudClient("demo").list().http().error, error);
		EXPECT_EQ(CloudClient("demo").remove("1").http().error, error);
	}
	EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Cloud, WordsEveryOutcomeOfAnUpload)
{
	const QString notRecorded = "备份文件已上传，但备份记录保存失败，无法从云端恢复列表中恢复此备份";
	// The last flag of the expected result tells a refusal from a breakdown. It is true for 403,
	// 413 and a JSON object without success, and false for 500, 502 and an answer that is no
	// object. An error page of 300 characters is cut to 200.
	const struct {
		const char *target;
		int status;
		QString body;
		UploadResult expected;
	} cases[] = {
		{"record", 500, "", {false, notRecorded, false}},
		{"record", 200, R"({"message": "已满"})", {false, "已满", true}},
		{"record", 200, R"({"success": false, "message": ""})", {false, notRecorded, true}},
		{"record", 200, "{}", {false, notRecorded, true}},
		{"upload", 413, R"({"message": "太大"})", {false, "上传失败: 太大", true}},
		{"upload", 502, QString(300, u'坏'), {false, "上传失败: HTTP 502 - " + QString(200, u'坏'), false}},
		{"upload", 403, "", {false, "上传失败: HTTP 403", true}},
		{"upload", 200, "[]", {false, "解析上传结果失败", false}},
		{"upload", 200, "{}", {false, "上传失败", true}},
	};
	for (const auto &[target, status, body, expected] : cases) {
		service.override(target, {{"status", status}, {"body", body}});
		const UploadResult result = upload();
		EXPECT_EQ(std::tie(result.ok, result.text, result.refused),
			  std::tie(expected.ok, expected.text, expected.refused));
		// No temporary folder or zip may stay behind, whichever step failed.
		EXPECT_EQ(besideTheBackup(), QStringList{"it's [1]"});
	}

	// Plain http to this machine is allowed, so this gets as far as connecting and fails there.
	changeSetting("CloudServer", "http://127.0.0.1:1");
	EXPECT_THAT(upload().text, HasText("上传失败: WinHttpSendRequest 失败"));
	QDir(backup).removeRecursively();
	const LogCapture log;
	// The server is still unreachable, yet the packing error is reported, so packing comes before
	// connecting.
	const QString packingFailure = upload().text;
	EXPECT_THAT(packingFailure, HasText(QRegularExpression("^压缩打包失败: .+")));
	EXPECT_TRUE(log.contains(packingFailure));
}

TEST_F(Cloud, AnUploadIsASuccessOnlyWhenTheWholeFileArrived)
{
	QList<quint32> noise(8 * 1048576 / 4);
	QRandomGenerator(2).fillRange(noise.data(), noise.size());
	putFile(backup + "/素材/媒体/a.mp4", QByteArray(reinterpret_cast<const char *>(noise.constData()), 8 << 20));
	const QString answer = R"({"success": true, "message": "", "data": {"url": "u", "size": 12}})";

	// The service stops reading after 1 MiB of a zip of about 8 MiB but still answers with
	// success. The client has to compare what it sent with the size of the file.
	service.override("upload", {{"read_up_to", 1 << 20}, {"body", answer}});
	const UploadResult cutOff = upload();
	EXPECT_FALSE(cutOff.ok);
	EXPECT_FALSE(cutOff.refused);
	// The server's close may also reach the client while it still sends.
	EXPECT_THAT(cutOff.text, HasText(QRegularExpression(
					 "^上传失败: (上传未完成：只发送了 \\d+ / \\d+ 字节|WinHttpWriteData 失败)")));

	service.override("upload", {{"body", answer}});
	const UploadResult smaller = upload();
	EXPECT_FALSE(smaller.ok);
	EXPECT_THAT(smaller.text,
		    HasText(QRegularExpression("^上传失败: 服务器收到的文件为 12 字节，而备份文件为 \\d+ 字节$")));
	// An incomplete file must never get a record, or it would be offered for restoring.
	EXPECT_TRUE(service.requests("record").isEmpty());
}

TEST_F(Cloud, NoSecretGoesOverPlainHttpToAnotherMachine)
{
	const QString refusal = "服务地址必须使用 https（本机地址除外），否则账号码和备份中的推流密钥会以明文发送";
	// The last two only begin like a local host name, so the whole host has to be compared, and
	// the scheme without regard to case.
	for (const char *address : {"http://10.9.9.9", "HTTP://localhost.example", "http://127.0.0.1.example:80"}) {
		changeSetting("CloudServer", address);
		EXPECT_EQ(upload().text, "上传失败: " + refusal);
		EXPECT_EQ(CloudClient("demo").list().http().error, refusal);
		EXPECT_EQ(CloudClient("demo").remove("1").http().error, refusal);
	}
	changeSetting("ConfigServer", "http://10.9.9.9");
	EXPECT_EQ(fetchDebugConfigs("password").error,
		  "一键调试服务地址必须使用 https（本机地址除外），否则密码会以明文发送");
	EXPECT_TRUE(service.requests().isEmpty());

	// The service itself is reached by plain http on this machine, which the rule lets through.
	changeSetting("CloudServer", service.url());
	EXPECT_EQ(upload().text, "云端备份上传成功");
}

TEST_F(Cloud, ABackupWithALinkIsNotUploaded)
{
	const QString secret = putFile(root / "私人/photo.png", "private");
	ASSERT_TRUE(QFile::link(secret, putFile(backup + "/素材/媒体/a.png", "") + ".link"));
	EXPECT_EQ(upload().text, "上传失败: 备份中有指向别处的链接，未上传: " + backup + "/素材/媒体/a.png.link");

	QFile::remove(backup + "/素材/媒体/a.png.link");
	const TestFolder elsewhere;
	// The backup holds no link any more, so the refusal now comes from the backup folder itself
	// being reached through one.
	ASSERT_TRUE(QFile::link(backup, elsewhere / "链接"));
	EXPECT_EQ(uploadWorker(CloudClient("demo"), elsewhere / "链接", [](int, const QString &) {}).text,
		  "上传失败: 备份中有指向别处的链接，未上传: " + elsewhere / "链接");
	EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Cloud, ALargeBackupHasLongerToBePacked)
{
	EXPECT_EQ(packingTimeLimit(backup), 120s);
	QFile hidden(backup + "/素材/媒体/.film.mp4");
	// Resizing sets the length without writing 4 GiB of data. The folder has to exist before the
	// file can be opened.
	ASSERT_TRUE(QDir().mkpath(backup + "/素材/媒体") && hidden.open(QIODevice::WriteOnly) &&
		    hidden.resize(qint64{4} << 30));
	// 4 GiB are 4096 MiB, and 1024 extra seconds for them means one second for each 4 MiB. The
	// leading dot shows that hidden files count too.
	EXPECT_EQ(packingTimeLimit(backup), 120s + 1024s);
}

TEST_F(Cloud, TakesASizeAsTextAndAnIdAsANumber)
{
	upload();
	// The first upload yields the true size of the zip. The answer below must repeat it, since a
	// different size would fail the upload before anything is recorded.
	const qint64 size = QJsonDocument::fromJson(service.requests("record").first()["body"].toString().toUtf8())
				    .object()["fileSize"]
				    .toInteger();
	service.override("upload",
			 {{"body", QString(R"({"success": true, "data": {"url": "u", "size": "%1"}})").arg(size)}});
	upload();
	EXPECT_THAT(
		service.requests("record").last()["body"].toString(),
		HasText(QString(R"({"activationCode":"demo","fileName":"it's [1].zip","fileSize":%1,"fileUrl":"u",)")
				.arg(size)));

	// Written as a floating-point number with six digits, this id would turn into 1.23457e+07 and
	// no longer match.
	service.override("list", {{"body", R"({"success": true, "data": {"backups": [{"id": 12345678}]}})"}});
	EXPECT_EQ(CloudClient("demo").list().backups().value(0).id, "12345678");
}

} // namespace
} // namespace quelvar::test
