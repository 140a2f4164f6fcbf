/*
 * Checks that copies and writes either complete or leave the old target alone, and that code is
 * recognised in files with misleading names. Failures are provoked by an unreadable source, a full
 * disk and a source without end. After each of them the folder is listed, so that a forgotten
 * temporary file is noticed too.
 */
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
	// Not EXPECT_EQ, which would print 3.5 million bytes on failure.
	EXPECT_TRUE(contentsOf(folder / "to") == contents);
	// The mask picks two bits: the owner can write the copy although the source was read-only, and
	// others still cannot read it.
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
		// All 32 bytes may be accepted into a buffer, so the error can surface as late as the
		// flush; an unchecked flush would pass for success.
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
	// Waits for a first file, so that finish() meets a copy that is under way.
	EXPECT_TRUE(pollUntil([&] { return !filesBelow(folder.path()).isEmpty(); }));
	workers.finish();
	EXPECT_THAT(filesBelow(folder.path()), ElementsAre());
}

// By content alone: a name says nothing of what a system loads.
TEST(Files, KnowsCodeByItsContent)
{
	const TestFolder folder;
	// 2 + 0x3A bytes lead to offset 0x3C, where a PE file keeps the position of its header, here
	// 0x80 in little-endian order. The first 0x40 bytes and 0x40 of filler then put PE at exactly
	// 0x80. Lengths are given because a zero byte would end the literal.
	const QByteArray pe = "MZ" + QByteArray(0x3A, 'x') + QByteArray("\x80\0\0\0", 4);
	const std::pair<QByteArray, bool> cases[] = {
		{pe + QByteArray(0x40, 'x') + QByteArray("PE\0\0", 4), true},
		{QByteArray("\x7F"
			    "ELF",
			    4),
		 true},
		{QByteArray("\xFE\xED\xFA\xCE", 4), true},           // 32-bit Mach-O, big-endian
		{QByteArray("\xCF\xFA\xED\xFE", 4), true},           // 64-bit, little-endian
		{QByteArray("\xCA\xFE\xBA\xBE\0\0\0\x03", 8), true}, // Universal, with three
		{QByteArray("\xCA\xFE\xBA\xBF\0\0\0\x01", 8), true},
		{QByteArray("\xCA\xFE\xBA\xBE\0\0\0\x34", 8), false}, // A Java class
		{pe + QByteArray(0x40, 'x') + "NE", false},
		{pe, false}, // Its header would lie beyond the end.
		{"MZ, a plain text", false},
		{"\x89PNG\r\n\x1A\n", false},
		{"", false},
	};
	for (const auto &[contents, isCode] : cases) {
		const QString file = putFile(folder / "look.png", contents);
		EXPECT_EQ(isLoadableImage(file), isCode) << contents.toHex().toStdString();
		// The same file is overwritten for every case, so the folder holds one candidate at a
		// time.
		EXPECT_EQ(findLibrary(folder.path()), isCode ? file : QString());
	}
	putFile(folder / "deep/er/x.DLL", "text");
	// This one is plain text: findLibrary accepts it for its suffix, in capitals too, where
	// isLoadableImage looks at the content.
	EXPECT_EQ(findLibrary(folder.path()), folder / "deep/er/x.DLL");
	EXPECT_EQ(findLibraryByName(folder.path()), folder / "deep/er/x.DLL");
}

} // namespace
} // namespace quelvar::test
