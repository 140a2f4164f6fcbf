/*
 * Builds small font files byte by byte and checks how their family names are read, how a font is
 * found by such a name, and how fonts from a backup are installed. The fixture gives each test its
 * own home folder and captures the log, which some tests need because the outcome shows only
 * there. Damaged and randomly changed files are read as well, to keep the reader within the file's
 * bounds. Some tests need the DejaVu, URW and Noto CJK fonts and fc-scan on the system.
 */
#include "backup/backup-manager.hpp"
#include "backup/font-name.hpp"
#include "backup/fonts.hpp"
#include "support/font-builder.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"

#include <QProcess>
#include <QRegularExpression>

#include <random>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

const QString systemFonts = "/usr/share/fonts/";

struct Fonts : testing::Test {
	QString put(const QString &name, const std::string &bytes) const
	{
		return putFile(home.folder / name, QByteArray::fromStdString(bytes));
	}

	QString familyOf(const std::string &bytes) const { return readFontFamilyName(put("font.ttf", bytes)); }

	LogCapture log;
	ObsHome home;
};

// Overwrites bytes in a copy and keeps its length. Only the offset is checked, so the new bytes
// must fit between it and the end.
std::string patched(std::string font, size_t offset, const std::string &bytes)
{
	std::ranges::copy(bytes, &font.at(offset));
	return font;
}

TEST_F(Fonts, TheFamilyNameGoesByLanguage)
{
	// Mac Roman: 8E is "é", D0 an en dash, DB the euro sign.
	const FontName mac = {.text = u"Caf\u008E\u00D0\u00DB", .language = 0, .platform = 1, .encoding = 0};
	const FontName english = {u"Kai"};
	const FontName traditional = {u"楷體", traditionalChinese};
	const FontName simplified = {u"楷体", simplifiedChinese};
	// Simplified Chinese comes first, then traditional, then English, then Mac Roman, wherever
	// they stand in the table. An empty name is skipped, and of two English names the first
	// counts. The Japanese name is passed over here for the Mac one. Symbol encoding, platform 0
	// and other name ids give nothing.
	const std::pair<std::vector<FontName>, QString> cases[] = {
		{{mac, english, traditional, simplified}, "楷体"},
		{{mac, english, traditional}, "楷體"},
		{{mac, {u"", simplifiedChinese}, english, {u"Second"}}, "Kai"},
		{{{u"日本語", 1041}, {.text = u"\u00C4\u00E8", .platform = 1, .encoding = 25}, mac}, "Café–€"},
		{{{.text = u"Full", .nameId = 4}, {.text = u"Symbol", .encoding = 0}, {.text = u"Any", .platform = 0}},
		 ""},
	};
	for (const auto &[names, expected] : cases)
		EXPECT_EQ(familyOf(fontOfNamesOnly(names)), expected);
}

TEST_F(Fonts, ADamagedFontHasNoName)
{
	const std::string font = fontOfNamesOnly({{u"Kai"}});
	ASSERT_EQ(familyOf(patched(font, 0, "true")), "Kai");
	ASSERT_EQ(familyOf(patched(font, 4, bigEndian(0xFFFF, 2))), "Kai") << "The name table is found before the end.";

	// The offsets follow from the layout with a single table: a 12-byte header, then a table
	// record with its offset at 20 and its length at 24, then the name table at 28 with its
	// format, and its record count at 30. That table has 6 + 12 + 6 = 24 bytes, so 23 cuts into
	// Kai. A length of 0xFFFFFFF0 added to 28 gives 12 in 32 bits, which would look valid.
	const std::pair<const char *, std::string> cases[] = {
		{"unknown tag", patched(font, 0, "wOFF")},
		{"no tables", patched(font, 4, bigEndian(0, 2))},
		{"table at 0", patched(font, 20, bigEndian(0, 4))},
		{"table whose end wraps around", patched(font, 24, bigEndian(0xFFFFFFF0, 4))},
		{"table too short for its string", patched(font, 24, bigEndian(23, 4))},
		{"format 2", patched(font, 28, bigEndian(2, 2))},
		{"no records", patched(font, 30, bigEndian(0, 2))},
		{"collection whose directory wraps around", "ttcf" + bigEndian(0, 8) + bigEndian(0xFFFFFFFC, 4) + font},
	};
	for (const auto &[what, damaged] : cases)
		EXPECT_EQ(familyOf(damaged), "") << what;
	// The name is the last thing in the file, so every shorter piece of it must give no name.
	for (size_t size = 0; size < font.size(); ++size)
		EXPECT_EQ(familyOf(font.substr(0, size)), "") << size;
}

// The sanitizers are the judge here.
TEST_F(Fonts, MutatedFontsAreReadWithinTheirBounds)
{
	const std::string single =
		fontOfNamesOnly({{.text = u"Mac", .platform = 1}, {u"Kai"}, {u"楷体", simplifiedChinese}});
	// The collection header takes 16 bytes here, so the name table moves from 28 to 44. Offsets in
	// a collection count from the start of the file, not of the font.
	const std::string collection =
		"ttcf" + bigEndian(0, 8) + bigEndian(16, 4) + patched(single, 20, bigEndian(44, 4));
	// Makes sure that the collection is readable at all before it gets damaged; otherwise the
	// rounds would test little.
	ASSERT_EQ(familyOf(collection), "楷体");

	// The fixed seed makes a failing round repeatable.
	std::mt19937 random(1);
	for (int round = 0; round < 4000; ++round) {
		std::string font = round % 2 ? single : collection;
		// Half of the changes write 0xFF, which pushes lengths, counts and offsets to their
		// extremes more often than random bytes would.
		for (int change = 0; change < 3; ++change)
			font[random() % font.size()] = static_cast<char>(random() % 2 ? 0xFF : random());
		QFile::remove(home.folder / "font.ttf");
		EXPECT_LT(familyOf(font).size(), static_cast<qsizetype>(font.size()));
	}
}

TEST_F(Fonts, RealFontsHaveANameThatFontconfigKnowsToo)
{
	for (const auto &[folder, pattern] :
	     {std::pair("truetype/dejavu", "*.ttf"), std::pair("opentype/urw-base35", "*.otf"),
	      std::pair("opentype/noto", "NotoSansCJK-*.ttc")}) {
		const QFileInfoList files = QDir(systemFonts + folder).entryInfoList({pattern});
		// Without this check, a system that lacks these fonts would pass with nothing tested.
		EXPECT_FALSE(files.isEmpty()) << folder;
		for (const QFileInfo &file : files) {
			QProcess scan;
			scan.start("fc-scan", {"--format", "%{family}\n", file.filePath()});
			ASSERT_TRUE(scan.waitForFinished(-1));
			// fc-scan prints one line per font with commas between its names. This line has to be
			// read first, as readAll() below takes only what is left.
			const QStringList namesOfFirstFont = QString(scan.readLine()).trimmed().split(',');
			EXPECT_THAT(namesOfFirstFont, Contains(readFontFamilyName(file.filePath())));
			const QStringList namesOfAllFonts =
				namesOfFirstFont + QString(scan.readAll()).split(QRegularExpression("[,\n]"));
			for (const QString &name : readFontFamilyNames(file.filePath()))
				EXPECT_THAT(namesOfAllFonts, Contains(name)) << qUtf8Printable(file.filePath());
		}
	}
	// Its fourth font.
	EXPECT_THAT(readFontFamilyNames(systemFonts + "opentype/noto/NotoSansCJK-Regular.ttc"),
		    Contains("Noto Sans CJK SC"));
}

// Each font of a collection with its name table moved along with it.
std::string collectionOf(const std::vector<std::string> &fonts, uint64_t claimedCount)
{
	std::string offsets, bodies;
	// For three fonts the header has 12 + 12 = 24 bytes, so the first font starts at 24 and its
	// name table at 52.
	const size_t headerSize = 12 + 4 * fonts.size();
	for (const std::string &font : fonts) {
		const size_t start = headerSize + bodies.size();
		offsets += bigEndian(start, 4);
		bodies += patched(font, 20, bigEndian(28 + start, 4));
	}
	// The count is written as given, whatever the real number of fonts, so that a test can claim a
	// false one.
	return "ttcf" + bigEndian(0x00010000, 4) + bigEndian(claimedCount, 4) + offsets + bodies;
}

TEST_F(Fonts, TheSearchTakesTheFirstFontFileOfThatFamily)
{
	const std::string hei = fontOfNamesOnly({{u"Hei"}});
	// Has the right family but not the extension of a font, so the search must pass over it.
	put("first/a.txt", hei);
	put("first/b.ttf", fontOfNamesOnly({{u"Kai"}, {u"楷体", simplifiedChinese}}));
	const QString wanted = put("second/c.OTF", hei);
	put("second/d.ttf", hei);
	put("second/e.ttf", fontOfNamesOnly({{u"Kai"}}));

	const QStringList folders = {home.folder / "missing", home.folder / "first", home.folder / "second"};
	// Folders are searched in the given order and files by name, and a folder that does not exist
	// is no obstacle. Neither the family nor the extension depends on case, so c.OTF is found
	// before d.ttf.
	EXPECT_EQ(findFontFile("HEI", folders), wanted);
	EXPECT_EQ(findFontFile("楷体", folders), home.folder / "first/b.ttf");
	EXPECT_EQ(findFontFile("kai", folders), home.folder / "first/b.ttf");
	EXPECT_EQ(findFontFile("Song", folders), "");
	EXPECT_THAT(findFontFile("DejaVu Serif"), HasText(systemFonts));
}

TEST_F(Fonts, TheSearchKnowsAFontByEachOfItsFamilyNames)
{
	const QString file =
		put("fonts/zenhei.ttc", fontOfNamesOnly({
						{u"文泉驿正黑", simplifiedChinese},
						{u"WenQuanYi Zen Hei"},
						{u"文泉驛正黑", traditionalChinese},
						{u"문천역정흑", 1042},
						{.text = u"WQY Zen Hei", .language = 0, .platform = 1, .encoding = 0},
						{.text = u"Full Name", .nameId = 4},
						{.text = u"Symbol", .encoding = 0},
						{.text = u"Japanese Mac", .platform = 1, .encoding = 1},
					}));
	const QStringList folders = {home.folder / "fonts"};
	for (const char *face :
	     {"WenQuanYi Zen Hei", "wenquanyi zen HEI", "文泉驿正黑", "文泉驛正黑", "문천역정흑", "WQY Zen Hei"})
		EXPECT_EQ(findFontFile(face, folders), file) << face;
	// Names have to match as a whole. The other three are stored with a name id or an encoding
	// that does not count as a family name.
	for (const char *face : {"WenQuanYi", "Full Name", "Symbol", "Japanese Mac"})
		EXPECT_EQ(findFontFile(face, folders), "") << face;
}

TEST_F(Fonts, EveryFontOfACollectionIsKnownByItsNames)
{
	const std::vector<std::string> fonts = {fontOfNamesOnly({{u"Song"}}), fontOfNamesOnly({{u"Hei"}}),
						fontOfNamesOnly({{u"等线", simplifiedChinese}})};
	const QString file = put("fonts/faces.ttc", collectionOf(fonts, 3));
	const QStringList folders = {home.folder / "fonts"};
	for (const char *face : {"Song", "Hei", "等线"})
		EXPECT_EQ(findFontFile(face, folders), file) << face;
	// The single name comes from the first font only, while the search above looks at all of them.
	EXPECT_EQ(readFontFamilyName(file), "Song");

	// A count beyond the file, or none, leaves the fonts that it has room for.
	EXPECT_THAT(readFontFamilyNames(put("huge.ttc", collectionOf(fonts, 0xFFFFFFFF))), Contains("Hei"));
	EXPECT_THAT(readFontFamilyNames(put("none.ttc", collectionOf(fonts, 0))), ElementsAre("Song"));
}

qint64 bytesReadSoFar()
{
	// Linux counts in rchar the bytes that this process has got from read calls. The value is the
	// rest of that line.
	const QString io = QString::fromLatin1(contentsOf("/proc/self/io"));
	return io.section("rchar: ", 1).section('\n', 0, 0).toLongLong();
}

TEST_F(Fonts, ADamagedCollectionCostsNoMoreThanAnyOther)
{
	// It claims 0xFFFFFFFF fonts, and has a million offsets, all to its one font.
	constexpr int count = 1'000'000;
	// The one font begins after 4,000,012 bytes, behind all the offsets.
	constexpr int start = 12 + 4 * count;
	std::string offsets;
	for (int at = 0; at < count; ++at)
		offsets += bigEndian(start, 4);
	const std::string font = patched(fontOfNamesOnly({{u"Hei"}}), 20, bigEndian(28 + start, 4));
	const QString file =
		put("damaged.ttc", "ttcf" + bigEndian(0x00010000, 4) + bigEndian(0xFFFFFFFF, 4) + offsets + font);

	const qint64 before = bytesReadSoFar();
	// The name appears once although a million offsets lead to it.
	EXPECT_THAT(readFontFamilyNames(file), ElementsAre("Hei"));
	// Reading the whole offset table would take 4 MB, so the limit shows that only a small part of
	// it is read. Reading the counter itself adds a little to the sum.
	EXPECT_LT(bytesReadSoFar() - before, 16 * 1024);
}

TEST_F(Fonts, ABackupReadsEachFontFileOnceForAllItsFaces)
{
	put("fonts/a.ttf", fontOfNamesOnly({{u"Hei"}}));
	put("fonts/b.ttf", fontOfNamesOnly({{u"Kai"}}));
	InstalledFonts installed({home.folder / "fonts"});
	// Song is in neither file, so looking for it goes through both. Neither that, nor asking
	// again, nor other case may cause a second read.
	for (const char *face : {"Kai", "Hei", "Song", "KAI", "Song", "Hei"})
		installed.find(face);
	EXPECT_EQ(installed.find("kai"), home.folder / "fonts/b.ttf");
	for (const char *file : {"a.ttf", "b.ttf"})
		EXPECT_EQ(log.lines().filter(QString("检查字体文件: %1").arg(file)).size(), 1) << file;
}

TEST_F(Fonts, OnlyNewFontsThatLoadAreCounted)
{
	// Only the last one counts: the first has names but nothing to load, the second cannot be
	// read, and the third is already installed with the same bytes. Its place in the list matters,
	// as files[2] is used below.
	const QStringList files = {
		put("backup/refused.ttf", fontOfNamesOnly({{u"Refused"}})),
		makeUnreadable(home.folder / "backup/unreadable.ttf"),
		put("backup/present.ttf", workingFont({{u"Present"}})),
		put("backup/新.ttf", workingFont({{u"Brand New"}})),
	};
	putFile(home.fonts + "/present.ttf", contentsOf(files[2]));

	EXPECT_EQ(BackupManager::installFonts(files), 1);
	EXPECT_THAT(filesBelow(home.fonts), ElementsAre("present.ttf", "新.ttf"));
	EXPECT_EQ(findFontFile("Brand New"), home.fonts + "/新.ttf");

	// Leaves only the messages of the second call, which installs nothing and so must not announce
	// a change.
	log.clear();
	EXPECT_EQ(BackupManager::installFonts(files), 0);
	EXPECT_FALSE(log.contains("已发送字体变更通知"));
}

TEST_F(Fonts, AFontWhoseFileNameIsAnotherFamilysIsInstalledBesideIt)
{
	const QByteArray mine = QByteArray::fromStdString(workingFont({{u"Mine"}}));
	putFile(home.fonts + "/kai.ttf", mine);
	const QString theirs = put("backup/kai.ttf", workingFont({{u"Theirs"}}));

	// The name kai.ttf is taken by different bytes, so the family is added to the file name
	// instead of replacing the user's font.
	EXPECT_EQ(BackupManager::installFonts({theirs}), 1);
	EXPECT_EQ(contentsOf(home.fonts + "/kai.ttf"), mine);
	EXPECT_EQ(findFontFile("Theirs"), home.fonts + "/kai (Theirs).ttf");
	EXPECT_EQ(contentsOf(home.fonts + "/kai (Theirs).ttf"), contentsOf(theirs));
	// The copy under the longer name is recognised, so no further one is made.
	EXPECT_EQ(BackupManager::installFonts({theirs}), 0);

	// Now both names are taken by another font. The font is then left out with a log message, and
	// neither file is overwritten.
	putFile(home.fonts + "/kai (Theirs).ttf", mine);
	EXPECT_EQ(BackupManager::installFonts({theirs}), 0);
	EXPECT_THAT(filesBelow(home.fonts), ElementsAre("kai (Theirs).ttf", "kai.ttf"));
	EXPECT_TRUE(log.contains("字体文件名已被其他字体占用，未恢复: kai.ttf"));
}

TEST_F(Fonts, NothingIsInstalledWhenTheSystemNamesNoFontsFolder)
{
	const QString font = put("backup/新.ttf", workingFont({{u"Brand New"}}));
	// Saved here and put back before the checks, because the environment belongs to the whole
	// process and later tests rely on it. From here on this local hides the fixture's home.
	const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
	qputenv("HOME", "");
	qputenv("XDG_DATA_HOME", "");
	const int installed = BackupManager::installFonts({font});
	qputenv("HOME", home);
	qputenv("XDG_DATA_HOME", data);

	EXPECT_EQ(installed, 0);
	EXPECT_TRUE(log.contains("无法确定字体安装目录，字体未安装"));
	// With an empty base folder the target could turn into a relative path, and the font would
	// land in the current folder.
	EXPECT_FALSE(QFile::exists("新.ttf"));
	EXPECT_FALSE(QFile::exists(".local/share/fonts/新.ttf"));
}

} // namespace
} // namespace quelvar::test
