#include "measure.hpp"

#include "common/http.hpp"
#include "support/qt.hpp"
#include "support/stand-in.hpp"

namespace quelvar::test {
namespace {

TEST(Http, OneGibibyte)
{
	const StandIn server;
	const TestFolder folder;
	const QString url = server.serve("/large.bin", {});
	// Sets the length without writing a gibibyte of data.
	ASSERT_TRUE(QFile::resize(server.fileFor("/large.bin"), qint64{1} << 30));
	const QString file = folder / "large.bin";

	const auto download = [&] { EXPECT_TRUE(httpDownloadToFile(url, file, {}, [](qint64, qint64) {}).ok); };
	const auto curl = [&] { EXPECT_EQ(QProcess::execute("curl", {"--silent", "--fail", "-o", file, url}), 0); };
	// Sends the file that the download leaves behind, so the download has to be measured first.
	const auto upload = [&] {
		EXPECT_TRUE(httpUploadMultipart(server.url("/probe/discard"), file, "f", {}, {}).ok);
	};
	// Each round creates the file anew, and removing the old one is not timed.
	const auto afresh = [&file](auto work) {
		return [&file, work] {
			QFile::remove(file);
			return secondsFor(work);
		};
	};

	report({"Download of 1 GiB: rise of peak memory", peakMebibytesFor(download), "MiB", Figure::AtMost, 16});
	report({"Upload of 1 GiB: rise of peak memory", peakMebibytesFor(upload), "MiB", Figure::AtMost, 16});
	const Comparison time = compare(5, afresh(download), afresh(curl));
	report({"Download of 1 GiB against curl", time.ratio(), "x", Figure::AtMost, 1.25, time.inMilliseconds()});
}

} // namespace
} // namespace quelvar::test
