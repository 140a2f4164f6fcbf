/*
 * Writes made-up pages into a test folder, reads them back with parseStreamingTextFile and
 * compares the record, or the settings made from it, with what is expected. A page whose meta
 * comment holds the style is read from there; one without it is read from its markup and has other
 * default colours. Further tests check the listing of files and the numbers made from effects and
 * colours.
 */
#include "streamtext/item.hpp"

#include "streamtext/item-settings.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace quelvar::test {
namespace {

// Left open, without its closing mark, so that a test can append keys or close it. The
// replacements below count on "color1", "2.5" and "48" standing in it just once.
const QByteArray head = "<!-- streaming-text-meta: w=800 h=120 effect=shake color1=#112233 color2=#AABBCC "
			"textcolor=#445566 speed=2.5 fontsize=48 bold=normal";

class Item : public testing::Test {
protected:
	// Without its path, so that it can be compared with a record made here.
	StreamingTextConfig parse(const QByteArray &html) const
	{
		StreamingTextConfig item = parseStreamingTextFile(putFile(folder / "item.html", html));
		EXPECT_EQ(std::exchange(item.filePath, {}), folder / "item.html");
		return item;
	}

	TestFolder folder;
};

QJsonObject settingsOf(const StreamingTextConfig &item)
{
	// The string belongs to the settings object, a temporary that lives until the end of this
	// statement, so it must be parsed here and not kept.
	return QJsonDocument::fromJson(obs_data_get_json(makeStreamingTextSettings(item))).object();
}

StreamingTextConfig olderDefaults()
{
	StreamingTextConfig item;
	item.color1 = "#ff00ff";
	item.color2 = "#00ffff";
	item.textColor = "#ffffff";
	return item;
}

TEST_F(Item, EveryKeyReachesTheSettings)
{
	// A line break parts two of the keys here. The script's texts are to win over the span's,
	// whose font is still taken.
	const StreamingTextConfig item =
		parse(QByteArray(head).replace("color1", "colortheme=ct_gold\r\ncolor1") +
		      " spotsize=9 autofit=1 graddir=45 gradcolor=#010203 gradient=1 align=right loop=0 transspeed=700"
		      " slidetime=4000 transdir=top transition=fade strokewidth=5 strokecolor=#ff0000 stroke=1 -->"
		      R"(<script>var texts = ["早安", "午安"];</script>)"
		      R"(<div><span style="font-family:'楷体';">不是这条</span></div></body>)");

	EXPECT_EQ(std::tie(item.width, item.height, item.colorTheme, item.autofit, item.spotSize),
		  std::tuple(800, 120, "ct_gold", true, 9));
	// Colours swap red and blue, so #445566 is 0x665544. The page names no opacity: the 100s are
	// filled in.
	const QJsonObject expected = {
		{"text", "早安\n午安"},
		{"font", QJsonObject{{"face", "楷体"}, {"size", 48}, {"flags", 0}}},
		{"antialiasing", true},
		{"color", 0x665544},
		{"opacity", 100},
		{"gradient", true},
		{"gradient_color", 0x030201},
		{"gradient_opacity", 100},
		{"gradient_dir", 45},
		{"align", "right"},
		{"outline", true},
		{"outline_size", 5},
		{"outline_color", 0x0000FF},
		{"outline_opacity", 100},
		{"slideshow", true},
		{"slide_time", 4000},
		{"trans_type", 2},
		{"trans_dir", 2},
		{"trans_speed", 700},
		{"loop", false},
		{"effect_type", 6},
		{"effect_color1", 0x332211},
		{"effect_color2", 0xCCBBAA},
		{"effect_speed", 2.5},
	};
	EXPECT_EQ(QJsonDocument(settingsOf(item)).toJson(), QJsonDocument(expected).toJson());
}

TEST_F(Item, TheHeadAloneLeavesTheDefaults)
{
	const StreamingTextConfig item = parse(head + " --><div><span> 你好 </span>\n</div>\n</body>");
	EXPECT_EQ(std::tie(item.text, item.colorTheme, item.stroke, item.loop, item.transition, item.align),
		  std::tuple("你好", "custom", false, true, "none", "center"));
	EXPECT_EQ(settingsOf(item)["slideshow"], false);
}

TEST_F(Item, MalformedNumbersAreZero)
{
	// 400 nines overflow a double, as the value below overflows an int; both must give 0, not
	// infinity or a wrapped number.
	for (const QByteArray &number : {QByteArray("1.2.3"), QByteArray(400, '9')})
		EXPECT_EQ(parse(QByteArray(head).replace("2.5", number)).speed, 0.0);
	EXPECT_EQ(parse(QByteArray(head).replace("48", "99999999999")).fontSize, 0);
}

TEST_F(Item, TheOlderFormIsReadFromItsStyles)
{
	// No stroke is expected in spite of stroke=1: the meta comment gives only the size here, the
	// class the effect, and the animation the speed.
	StreamingTextConfig expected = olderDefaults();
	expected.width = 640;
	expected.height = 90;
	expected.effect = "neon";
	expected.speed = 1.5;
	expected.fontFamily = "黑体";
	expected.fontSize = 60;
	expected.bold = false;
	expected.text = "旧的";
	EXPECT_EQ(
		parse("<!-- streaming-text-meta: w=640 h=90 stroke=1 --><style>span { animation: glow 1.5s; }</style>"
		      R"(<div class="text-container effect-neon">)"
		      R"(<span style="font-family:'黑体';font-size:60px;font-weight:normal;">旧的</span></div></body>)"),
		expected);
}

// With plain patterns each of the repeated pages would take hours, and so run into the test's time limit.
TEST_F(Item, HostileFilesGiveTheDefaults)
{
	EXPECT_EQ(parse(""), olderDefaults());
	for (const QByteArray unit : {"\xFF\xC0\x01", ">", "var texts=[", "animation:", "streaming-text-meta: w=1"}) {
		// Twenty units fewer than fit leave at least 20 bytes for the 12 around them, so the page
		// is within the limit and is not turned away for its size.
		const QByteArray page = "] s " + unit.repeated(maxItemFileSize / unit.size() - 20) + "<</body>";
		EXPECT_EQ(parse(page), olderDefaults()) << unit.toStdString();
	}
	// Above the limit even a complete head is ignored, and the colours are not the older ones.
	EXPECT_EQ(parse(head + QByteArray(maxItemFileSize, ' ')), StreamingTextConfig());
	EXPECT_EQ(parseStreamingTextFile(folder / "missing.html").fontSize, 72);
}

TEST_F(Item, OnlyItemFilesAreListedTheNewestFirst)
{
	// Neither ascending nor descending by name, so that only the file times can give this order.
	const QStringList items = {folder / "幻灯片_b.html", folder / "streaming_c.html", folder / "动态字_a.html"};
	for (int age = 0; age < items.size(); ++age) {
		QFile file(items[age]);
		ASSERT_TRUE(file.open(QIODevice::WriteOnly));
		file.setFileTime(QDateTime::currentDateTime().addDays(-age), QFile::FileModificationTime);
	}
	putFile(folder / "other.html", head);
	// Neither the folder, though its name fits, nor the file in it may be listed.
	putFile(folder / "streaming_folder.html/streaming_d.html", head);
	EXPECT_EQ(listStreamingTextFiles(folder.path()), items);
}

TEST(ItemSettings, EffectKeysBecomeNumbers)
{
	const std::pair<const char *, int> cases[] = {{"rainbow", 1},      {"printer", 7}, {"metal_sheen", 2},
						      {"jelly_bounce", 4}, {"neon", 0},    {"Rainbow", 0}};
	for (const auto &[key, number] : cases) {
		StreamingTextConfig item;
		item.effect = key;
		EXPECT_EQ(settingsOf(item)["effect_type"].toInt(-1), number) << key;
	}
}

TEST(ItemSettings, ColorsAreSwappedOrWhite)
{
	EXPECT_EQ(hexToObsColor("  #ff0000 "), 0x0000FFU);
	EXPECT_EQ(hexToObsColor("123456"), 0x563412U);
	for (const char *malformed : {"", "red", "##000000"})
		EXPECT_EQ(hexToObsColor(malformed), 0xFFFFFFU) << malformed;
}

} // namespace
} // namespace quelvar::test
