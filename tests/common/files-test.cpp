#include "common/files.hpp"
#include "common/workers.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

#include <QFile>

namespace quelvar::test {
namespace {

using testing::ElementsAre;

TEST(Files, CopyIsWholeAndAsPrivateAsItsSource)
{
	const TestFolder folder;
	const QByteArray contents = QByteArray("0123456").repeated(500'000);
	QFile::setPermissions(putFile(folder / "from", contents), QFile::ReadOwner);

	ASSERT_TRUE(copyFile(folder / "from", putFile(folder / "to", "old")));
	EXPECT_TRUE(contentsOf(folder / "to") == contents);
	EXPECT_EQ(QFile::permissions(folder / "to") & (QFile::WriteOwner | QFile::ReadOther), QFile::WriteOwner);
}

TEST(Files, AFailureLeavesTheTargetAsItWas)
{
	const TestFolder folder;
	const QString target = putFile(folder / "target", "old");
	const QString source = putFile(folder / "source", "short enough to wait in a buffer");

	EXPECT_FALSE(copyFile(makeUnreadable(folder / "unreadable"), target));
	EXPECT_EQ(readFile(folder / "unreadable"), std::nullopt);
	{
		const FullDisk fullDisk(10);
		EXPECT_FALSE(copyFile(source, target));
		EXPECT_FALSE(writeFile(target, contentsOf(source)));
	}
	EXPECT_EQ(contentsOf(target), "old");
	EXPECT_THAT(filesBelow(folder.path()), ElementsAre("source", "target", "unreadable"));
}

TEST(Files, AnEndlessCopyEndsWhenItsWorkerIsAskedToStop)
{
	const TestFolder folder;
	Workers workers(30s);
	workers.run([target = folder / "target"] { return copyFile("/dev/urandom", target); }, [](bool) {});
	EXPECT_TRUE(pollUntil([&] { return !filesBelow(folder.path()).isEmpty(); }));
	workers.finish();
	EXPECT_THAT(filesBelow(folder.path()), ElementsAre());
}

} // namespace
} // namespace quelvar::test
