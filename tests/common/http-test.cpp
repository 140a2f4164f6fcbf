/*
 * Sends real requests to a local StandIn server, whose query parameters and overrides make it
 * misbehave, and checks both the HttpResult and what the server received. The helpers are told
 * apart by what they leave: httpDownloadToFile can keep a partial file, while
 * httpDownloadWholeFile replaces its target on success alone. Other tests bound the time, the size
 * and the addresses of a transfer, and count requests to show that some were refused before being
 * sent.
 */
#include "common/http.hpp"

#include "common/services.hpp"
#include "common/workers.hpp"
#include "support/qt.hpp"
#include "support/stand-in.hpp"
#include "support/zip-builder.hpp"

#include <QElapsedTimer>

namespace quelvar::test {
namespace {

struct HttpHelpers : testing::Test {
	StandIn server;
	TestFolder folder;
	QList<std::pair<qint64, qint64>> reports;
	// Bound to this fixture by its pointer. The reports of all requests in a test pile up in one
	// list.
	HttpProgressCallback record = [this](qint64 done, qint64 total) { reports.append({done, total}); };

	// Needs at least one request, since last() may not be called on an empty list. The names are
	// looked up in lower case.
	QJsonObject lastHeaders() const { return server.requests().last()["headers"].toObject(); }
};

TEST_F(HttpHelpers, GetLooksLikeABrowserAndSendsARefererOnlyWhenGiven)
{
	// Unescaped, the & would end the value after its first letter, and the # would cut off the
	// rest of the address.
	const QString text = "a&b=c #100% 中";
	EXPECT_TRUE(httpGet(server.url("/probe/回声?q=" + queryValue(text)), {}).ok);
	EXPECT_EQ(server.requests().last()["query"].toObject(), QJsonObject({{"q", text}}));
	EXPECT_EQ(lastHeaders()["user-agent"].toString(),
		  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36");
	EXPECT_FALSE(lastHeaders().contains("referer"));

	httpGet(server.url("/probe/回声"), "https://example.com/");
	EXPECT_EQ(lastHeaders()["referer"].toString(), "https://example.com/");
}

TEST_F(HttpHelpers, PostsJsonAndKeepsTheBodyOfABadStatus)
{
	const HttpResult result = httpPostJson(server.url("/nowhere"), R"({"名":1})");
	EXPECT_FALSE(result.ok);
	EXPECT_EQ(result.statusCode, 404);
	// The exchange itself worked, so error stays empty; a caller has to look at ok or statusCode
	// to see the 404.
	EXPECT_EQ(result.error, "");
	EXPECT_EQ(result.body, "<html>Not found</html>");
	EXPECT_EQ(server.requests().last()["body"].toString(), R"({"名":1})");
	EXPECT_EQ(lastHeaders()["content-type"].toString(), "application/json; charset=utf-8");
	EXPECT_EQ(lastHeaders()["user-agent"].toString(), "OBS-CloudBackup/1.0");
}

TEST_F(HttpHelpers, DownloadOutcomes)
{
	// A total of -1 stands for a reply without a length. Both the status 500 and the broken
	// connection leave what arrived on disk, so a file by itself is no sign of success. An empty
	// download leaves none.
	const struct {
		QString query;
		bool ok;
		QString error;
		QByteArray file; // Empty when there must be none.
		qint64 total;
	} cases[] = {
		{"count=5", true, "", "abcde", 5},
		{"count=5&omit_length=1", true, "", "abcde", -1},
		{"count=5&status=500", false, "", "abcde", 5},
		{"count=5&cut_off_at=2", false, "WinHttpReadData 失败", "ab", 5},
		{"count=0", false, "下载的文件为空", "", 0},
	};
	for (const auto &each : cases) {
		SCOPED_TRACE(each.query.toStdString());
		const QString file = folder / each.query;
		const HttpResult result =
			httpDownloadToFile(server.url("/probe/bytes?" + each.query), file, {}, record);
		EXPECT_EQ(result.ok, each.ok);
		// Compares the part before the first colon, as details may follow it.
		EXPECT_EQ(result.error.section(':', 0, 0), each.error);
		// The body of a download is its size in digits, such as 5, and not the contents.
		EXPECT_EQ(result.body, QByteArray::number(each.file.size()));
		EXPECT_EQ(QFile::exists(file), !each.file.isEmpty());
		EXPECT_EQ(contentsOf(file), each.file);
		if (!each.file.isEmpty()) {
			EXPECT_THAT(reports.last(), testing::Pair(each.file.size(), each.total));
		}
	}
}

TEST_F(HttpHelpers, ARequestEndsAtItsDeadlineAndSaysWhy)
{
	server.override("/probe/", {{"trickle", 1}});
	const std::function<HttpResult()> requests[] = {
		[this] { return httpGet(server.url("/probe/回声"), {}, windowsWaitLimit); },
		[this] { return httpPostJson(server.url("/probe/回声"), "{}", windowsWaitLimit); },
	};
	for (const auto &request : requests) {
		QElapsedTimer timer;
		timer.start();
		const HttpResult result = request();
		EXPECT_FALSE(result.ok);
		EXPECT_EQ(result.error, "服务器在 5 秒内没有响应");
		// Allows 3 seconds beyond the 5 that the message names.
		EXPECT_LT(timer.elapsed(), 8000);
	}
}

TEST_F(HttpHelpers, AFileThatCannotBeWrittenFailsTheDownload)
{
	const QString url = server.url("/probe/bytes?count=5");
	EXPECT_EQ(httpDownloadToFile(url, folder / "no/file", {}, {}).error, "无法创建文件: " + folder / "no/file");

	// /dev/full can be opened but refuses what is written to it, which separates a failed write
	// from the failed creation above.
	QFile::link("/dev/full", folder / "full");
	const HttpResult full = httpDownloadToFile(url, folder / "full", {}, {});
	EXPECT_FALSE(full.ok);
	EXPECT_THAT(full.error, HasText("文件写入失败"));
}

// A broken or hostile server must not fill the memory or the disk of a computer that is live.
TEST_F(HttpHelpers, ARepliesSizeIsBounded)
{
	const QString endless = server.url("/probe/bytes?count=65536&endless=1");
	const HttpResult page = httpGet(endless, {});
	EXPECT_FALSE(page.ok);
	EXPECT_EQ(page.error, "服务器的回复超过 64 MB，已停止接收");
	EXPECT_LE(page.body.size(), 64 << 20);

	const HttpResult download = httpDownloadToFile(endless, folder / "endless", {}, {});
	EXPECT_FALSE(download.ok);
	EXPECT_EQ(download.error, "下载超过 1024 MB，已停止");
	EXPECT_LE(QFileInfo(folder / "endless").size(), qint64{1} << 30);
	// The partial file may be close to 1 GB and would spoil the check for an empty folder at the
	// end.
	QFile::remove(folder / "endless");

	server.override("count=5",
			{{"headers", QJsonObject{{"Content-Length", "1000000000000000"}}}, {"omit_length", true}});
	const HttpResult tooLarge = httpDownloadWholeFile(server.url("/probe/bytes?count=5"), folder / "large", {}, {});
	EXPECT_FALSE(tooLarge.ok);
	// 1000000000000000 / 1048576 is 953674316, and 512 more make 953674828: the space asked for
	// includes a reserve of 512 MB beyond the announced size.
	EXPECT_EQ(tooLarge.error, "磁盘空间不足，下载已停止：需要 953674828 MB 可用空间");
	EXPECT_EQ(filesBelow(folder.path()), QStringList());
}

// Whoever can change a reply on its way must not choose the code that OBS runs.
TEST_F(HttpHelpers, CodeComesOnlyFromASafeAddressAndStaysThere)
{
	const QString file = folder / "plugin.zip";
	EXPECT_EQ(httpDownloadCode("http://example.invalid/a.zip", file, {}, {}).error, "下载地址必须使用 https");
	EXPECT_TRUE(server.requests().isEmpty());

	// The plain download follows this redirect and so takes two requests. The one for code adds a
	// single request, which makes three: the new address is not asked at all.
	const QString redirect = server.url("/probe/redirect?to=" + queryValue(server.url("/probe/bytes?count=5")));
	EXPECT_TRUE(httpDownloadWholeFile(redirect, file, {}, {}).ok);
	EXPECT_EQ(server.requests().size(), 2);

	const HttpResult code = httpDownloadCode(redirect, file, {}, {});
	EXPECT_FALSE(code.ok);
	EXPECT_EQ(code.error, "下载地址被重定向，而代码只能通过 https 下载");
	EXPECT_EQ(server.requests().size(), 3);
	// A refused download must not touch the file that is there.
	EXPECT_EQ(contentsOf(file), "abcde") << "the earlier download";
}

TEST_F(HttpHelpers, AWholeFileDownloadReplacesTheTargetOnlyOnSuccess)
{
	const QString file = putFile(folder / "asset.mp4", "old");
	for (const char *fault : {"&status=404", "&cut_off_at=2"})
		EXPECT_FALSE(httpDownloadWholeFile(server.url("/probe/bytes?count=5") + fault, file, {}, {}).ok);
	EXPECT_EQ(contentsOf(file), "old");

	EXPECT_TRUE(httpDownloadWholeFile(server.url("/probe/bytes?count=5"), file, {}, {}).ok);
	EXPECT_EQ(contentsOf(file), "abcde");
	// The two failed attempts have left no partial file beside the target.
	EXPECT_EQ(filesBelow(folder.path()), QStringList{"asset.mp4"});
}

TEST_F(HttpHelpers, AStalledDownloadEndsWithItsWindow)
{
	Workers workers(60s);
	// The server stops after 4 of 9 bytes, so this download cannot end by itself. Its result must
	// not be delivered once the workers are finished, hence the FAIL().
	workers.run([url = server.url("/probe/bytes?count=9&stall_at=4"),
		     file = folder / "asset"] { return httpDownloadWholeFile(url, file, {}, {}); },
		    [](const HttpResult &) { FAIL(); });
	ASSERT_TRUE(waitUntil([this] { return !filesBelow(folder.path()).isEmpty(); }));

	QElapsedTimer timer;
	timer.start();
	workers.finish();
	// Far below the 60 seconds given to the workers, so waiting for that limit to pass would fail
	// here.
	EXPECT_LT(timer.elapsed(), 10000);
	EXPECT_EQ(filesBelow(folder.path()), QStringList());
}

TEST_F(HttpHelpers, UploadsAFormThatAnotherParserAccepts)
{
	QByteArray contents;
	// 251 is prime, so the pattern does not line up with buffers whose size is a power of two: a
	// block that is lost, repeated or swapped changes the checksum.
	for (int index = 0; index < 700000; ++index)
		contents += static_cast<char>(index % 251);
	// In the header of the form, a bare quote would end the file name and a line break would start
	// a new header. They have to arrive as %22 and %0D%0A.
	const QString file = putFile(folder / "备\"份\r\n.zip", contents);

	const HttpResult result = httpUploadMultipart(server.url("/probe/form"), file, "file",
						      {{"type", "云"}, {"a\"b", "1"}, {"name", ""}}, record);

	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.body,
		  "a%22b=1\nname=\ntype=云\nfile:备%22份%0D%0A.zip:700000:" + QByteArray::number(crc32Of(contents)));
	// Progress counts the whole body, form fields and boundaries included, so it ends at the
	// Content-Length and not at 700000.
	const qint64 length = lastHeaders()["content-length"].toString().toLongLong();
	EXPECT_TRUE(std::ranges::is_sorted(reports));
	EXPECT_THAT(reports.last(), testing::Pair(length, length));
}

TEST_F(HttpHelpers, SendsNothingThatCannotSucceed)
{
	const QString url = server.url("/probe/discard");
	EXPECT_EQ(httpUploadMultipart(url, folder / "none", "file", {}, {}).error, "无法打开文件: " + folder / "none");

	// With its head and tail, the body of this sparse file just passes the limit.
	ASSERT_TRUE(QFile::resize(putFile(folder / "huge", {}), (qint64{4} << 30) - 10));
	// The file alone has 4294967286 bytes, 10 below the limit, so a check of its size without the
	// rest of the form would let it pass.
	EXPECT_THAT(httpUploadMultipart(url, folder / "huge", "file", {}, {}).error, HasText("4 GB"));

	EXPECT_EQ(httpGet(serviceUrl({}, "/probe/回声"), {}).error, "未配置服务地址");
	EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpHelpers, AFileThatShrinksFailsTheUpload)
{
	const QString file = putFile(folder / "backup.zip", QByteArray(1000, 'x'));
	// Cuts the file at the first report, when 1000 bytes have been promised to the server: 1000 -
	// 400 leaves 600 that cannot be read.
	const auto truncate = [&file](qint64, qint64) { QFile::resize(file, 400); };
	const HttpResult result = httpUploadMultipart(server.url("/probe/discard"), file, "file", {}, truncate);
	EXPECT_FALSE(result.ok);
	EXPECT_EQ(result.error, "文件读取失败，剩余 600 字节");
}

} // namespace
} // namespace quelvar::test
