/*
 * Feeds unpackZip with archives from buildZip, which can carry legacy names, links and false
 * sizes, and checks packZip with another program. Every test works in its own temporary folder and
 * judges by the files found there as well as by the ArchiveResult. A failure has ok() false and a
 * reason in output, and running out of time is told apart by timedOut.
 */
#include "common/archive.hpp"

#include "support/qt.hpp"
#include "support/test-files.hpp"
#include "support/zip-builder.hpp"

#include <QFileInfo>
#include <QProcess>

#include <filesystem>

namespace quelvar::test {
namespace {

TEST(Archive, ReadsUtf8AndGbkNamesWithEitherSeparator)
{
	const TestFolder folder;
	putFile(folder / "out/场景/a.json", "overwritten");
	// The second byte of the last name's only character is a backslash.
	const QString zip =
		putFile(folder / "in.zip", buildZip({{"场景/a.json", "1"},
						     {"素材\\媒体\\"},
						     {"素材\\媒体\\b.png", "2"},
						     {"\xC5\xE4\xD6\xC3\\basic.ini", "3", ZipEntry::FileWithLegacyName},
						     {"\xD5\x5C.txt", "4", ZipEntry::FileWithLegacyName}}));

	const ArchiveResult result = unpackZip(zip, folder / "out", 60s);

	EXPECT_TRUE(result.ok()) << result.output;
	// Names must be decoded before their separators are changed: done on the raw bytes, the last
	// one would be split at its backslash. The entry that ends in a backslash is a folder and so
	// is not listed.
	EXPECT_THAT(filesBelow(folder / "out"),
		    testing::UnorderedElementsAre("场景/a.json", "素材/媒体/b.png", "配置/basic.ini", "誠.txt"));
	EXPECT_EQ(contentsOf(folder / "out/场景/a.json"), "1");
}

TEST(Archive, WritesNothingOutsideTheTarget)
{
	const TestFolder folder;
	const QByteArray outside = (folder / "evil").toUtf8();
	// From out, a\..\..\evil climbs to the parent folder and meets the same path as ../evil. The
	// last archive first makes a link to that folder and then writes through it.
	const QList<ZipEntry> hostile[] = {
		{{"../evil", "x"}},
		{{"a\\..\\..\\evil", "x"}},
		{{outside, "x"}},
		{{"C:\\evil", "x"}},
		{{"link", folder.path().toUtf8(), ZipEntry::Link}, {"link/evil", "x"}},
	};
	for (const QList<ZipEntry> &entries : hostile) {
		SCOPED_TRACE(entries.first().name.toStdString());
		EXPECT_FALSE(unpackZip(putFile(folder / "in.zip", buildZip(entries)), folder / "out", 60s).ok());
		EXPECT_FALSE(QFileInfo::exists(outside));
		EXPECT_FALSE(QFileInfo(folder / "out/link").isSymLink());
	}
}

TEST(Archive, ADamagedArchiveIsAFailure)
{
	const TestFolder folder;
	const QByteArray good = buildZip({{"a.txt", "contents"}});
	// A page in place of a ZIP, an archive without its end, where a ZIP keeps its directory, and
	// one with a letter changed. The last keeps its length, so just the checksum can tell.
	for (const QByteArray &bytes :
	     {QByteArray("<html>"), good.chopped(30), QByteArray(good).replace("tents", "tints")}) {
		const ArchiveResult result = unpackZip(putFile(folder / "in.zip", bytes), folder / "out", 60s);
		EXPECT_FALSE(result.ok());
		EXPECT_FALSE(result.timedOut);
		EXPECT_NE(result.output, "");
	}
}

// A ZIP bomb must not fill the disk of a computer that is live.
TEST(Archive, UnpacksNoMoreThanTheZipAnnouncesNorMoreThanFits)
{
	const TestFolder folder;
	// b.bin announces 10 bytes but holds 200000.
	const QString liar =
		putFile(folder / "liar.zip",
			buildZip({{"a.txt", "12345"}, {"b.bin", QByteArray(200000, 'x'), ZipEntry::File, 10}}));
	const ArchiveResult tooMuch = unpackZip(liar, folder / "out", 60s);
	EXPECT_FALSE(tooMuch.ok());
	EXPECT_EQ(tooMuch.output, "压缩包解压后的内容多于它所声明的大小，已停止");
	EXPECT_LE(QFileInfo(folder / "out/b.bin").size(), 10);

	const qint64 free = std::filesystem::space(folder.path().toStdString()).available;
	QList<ZipEntry> huge;
	// Adds entries until their announced sizes exceed the free space. With 10,000,000,000 bytes
	// free, three are added, as 3 × 4294967295 = 12884901885. Each really holds one byte.
	for (qint64 announced = 0; announced <= free; announced += 0xFFFFFFFF)
		huge.append({QByteArray::number(huge.size()), "x", ZipEntry::File, 0xFFFFFFFF});
	const ArchiveResult tooLarge = unpackZip(putFile(folder / "huge.zip", buildZip(huge)), folder / "big", 60s);
	EXPECT_FALSE(tooLarge.ok());
	EXPECT_THAT(tooLarge.output, testing::StartsWith("磁盘空间不足：解压需要 "));
	// The sum is checked before anything is written, even though the first entries might fit by
	// themselves.
	EXPECT_EQ(filesBelow(folder / "big"), QStringList());
}

TEST(Archive, PacksContentsThatAnotherToolUnpacks)
{
	const TestFolder folder;
	// The quote, the space and the brackets would upset a shell command or a wildcard pattern made
	// from this path.
	putFile(folder / "it's [1]/metadata.json", "{}");
	putFile(folder / "it's [1]/素材/大.bin", QByteArray(300000, 'x'));

	ASSERT_TRUE(packZip(folder / "it's [1]", folder / "packed.zip", 60s).ok());

	ASSERT_EQ(QProcess::execute("python3", {"-m", "zipfile", "-e", folder / "packed.zip", folder / "out"}), 0);
	EXPECT_EQ(filesBelow(folder / "out"), QStringList({"metadata.json", "素材/大.bin"}));
	EXPECT_EQ(contentsOf(folder / "out/素材/大.bin"), QByteArray(300000, 'x'));
}

TEST(Archive, GivesUpAtTheTimeLimit)
{
	const TestFolder folder;
	const QString zip = putFile(folder / "in/in.zip", buildZip({{"a.txt", "contents"}}));
	// A limit of zero has passed from the start, and neither call may leave a partial file.
	EXPECT_TRUE(unpackZip(zip, folder / "out", 0s).timedOut);
	EXPECT_TRUE(packZip(folder / "in", folder / "packed.zip", 0s).timedOut);
	EXPECT_EQ(filesBelow(folder.path()), QStringList{"in/in.zip"});
}

} // namespace
} // namespace quelvar::test
