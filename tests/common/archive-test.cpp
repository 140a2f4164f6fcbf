#include "common/archive.hpp"

#include "support/qt.hpp"
#include "support/test-files.hpp"
#include "support/zip-builder.hpp"

#include <QFileInfo>
#include <QProcess>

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
	EXPECT_THAT(filesBelow(folder / "out"),
		    testing::UnorderedElementsAre("场景/a.json", "素材/媒体/b.png", "配置/basic.ini", "誠.txt"));
	EXPECT_EQ(contentsOf(folder / "out/场景/a.json"), "1");
}

TEST(Archive, WritesNothingOutsideTheTarget)
{
	const TestFolder folder;
	const QByteArray outside = (folder / "evil").toUtf8();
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
	for (const QByteArray &bytes :
	     {QByteArray("<html>"), good.chopped(30), QByteArray(good).replace("tents", "tints")}) {
		const ArchiveResult result = unpackZip(putFile(folder / "in.zip", bytes), folder / "out", 60s);
		EXPECT_FALSE(result.ok());
		EXPECT_FALSE(result.timedOut);
		EXPECT_NE(result.output, "");
	}
}

TEST(Archive, PacksContentsThatAnotherToolUnpacks)
{
	const TestFolder folder;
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
	EXPECT_TRUE(unpackZip(zip, folder / "out", 0s).timedOut);
	EXPECT_TRUE(packZip(folder / "in", folder / "packed.zip", 0s).timedOut);
	EXPECT_EQ(filesBelow(folder.path()), QStringList{"in/in.zip"});
}

} // namespace
} // namespace quelvar::test
