/*
 * Checks how free names are found and how folder trees are copied, on real files in a scratch
 * folder. Names count upwards until nothing is in the way; copying merges into the target and
 * reports the sources that it could not read.
 */
#include "backup/folders.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

namespace quelvar::test {
namespace {

using testing::ElementsAre;

TEST(Folders, UniqueNamesCountFromZeroPastWhatIsInTheWay)
{
	const TestFolder folder;
	// The %2 must survive as part of the name and not be taken for a placeholder.
	const QString base = "直播%2";
	putFile(folder / (dated(base, 0) + "/inside"), "");
	putFile(folder / dated(base, 1), "");
	putFile(folder / (dated(base, 0) + ".PNG"), "");

	EXPECT_EQ(generateUniqueName(base, folder / "missing", false), dated(base, 0));
	// The flag decides whether plain files count: without it only folder 0 is in the way, with it
	// file 1 as well. With an extension the full name is compared regardless of case, so 0.PNG
	// blocks 0.png.
	EXPECT_EQ(generateUniqueName(base, folder.path(), false), dated(base, 1));
	EXPECT_EQ(generateUniqueName(base, folder.path(), true), dated(base, 2));
	EXPECT_EQ(generateUniqueName(base, folder.path(), true, ".png"), dated(base, 1) + ".png");
}

TEST(Folders, CopyKeepsExistingFilesAndGoesOnAfterAFailure)
{
	const LogCapture log;
	const TestFolder folder;
	for (const char *name : {"from/.hidden", "from/kept", "from/sub/z"})
		putFile(folder / name, "new");
	putFile(folder / "to/kept", "old");
	// Sorts before z, so the copied z shows that the failure did not end the copying.
	makeUnreadable(folder / "from/sub/a");

	QStringList failures;
	EXPECT_FALSE(copyDirectoryRecursively(folder / "from", folder / "to", &failures));
	EXPECT_THAT(failures, ElementsAre(folder / "from/sub/a"));
	EXPECT_THAT(filesBelow(folder / "to"), ElementsAre("kept", "sub/z"));
	EXPECT_EQ(contentsOf(folder / "to/kept"), "old");

	EXPECT_FALSE(copyDirectoryRecursively(folder / "missing", folder / "never"));
	EXPECT_FALSE(QFileInfo::exists(folder / "never"));
}

TEST(Folders, CopyEndsDespiteLinkLoopsAndATargetInsideTheSource)
{
	const TestFolder folder;
	putFile(folder / "from/sub/file", "");
	ASSERT_TRUE(QFile::link(folder / "from", folder / "from/sub/loop"));
	ASSERT_TRUE(QFile::link(folder / "from/sub", folder / "from/twin"));

	EXPECT_TRUE(copyDirectoryRecursively(folder / "from", folder / "from/sub/to"));
	// The link back to a parent and the target itself are skipped, but twin is copied with its
	// contents.
	EXPECT_THAT(filesBelow(folder / "from/sub/to"), ElementsAre("sub/file", "twin/file"));
}

} // namespace
} // namespace quelvar::test
