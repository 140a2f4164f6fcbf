#include "assets/catalogue/protocol.hpp"
#include "assets/import/asset-files.hpp"
#include "support/qt.hpp"

namespace quelvar::test {
namespace {

QList<AssetItem> parseItems(const QByteArray &items)
{
	return parseAssetPage(R"({"success": true, "items": [)" + items + "]}", 12).value().items;
}

TEST(Catalogue, TakesAPageOfItemsAtMostAndCountsAtLeastOnePage)
{
	EXPECT_EQ(parseItems(QByteArray(R"("a", 1, null, [], {"id": 7}, )").repeated(10) + "{}").size(), 11);
	EXPECT_EQ(parseItems(QByteArray("{},").repeated(3000) + "{}").size(), 12);

	const struct {
		const char *fields;
		int page, totalPages, totalItems;
	} cases[] = {
		{R"("items": [])", 1, 1, 0},
		{R"("page": 2, "totalPages": 5, "totalItems": 50)", 2, 5, 50},
		{R"("page": -3, "totalPages": -5, "totalItems": -1)", 1, 1, 0},
		{R"("page": 4, "totalPages": 2)", 4, 4, 0},
	};
	for (const auto &each : cases) {
		const auto page = parseAssetPage(R"({"success": true, )" + QByteArray(each.fields) + "}", 12);
		ASSERT_TRUE(page) << each.fields;
		EXPECT_THAT(*page, testing::FieldsAre(each.page, each.totalPages, each.totalItems, testing::IsEmpty()))
			<< each.fields;
	}
}

TEST(Catalogue, WordsSizes)
{
	const std::pair<const char *, const char *> cases[] = {
		{"0", ""},
		{"-5", ""},
		{"true", ""},
		{R"("big")", ""},
		{"1023", "1023 B"},
		{"1024", "1.0 KB"},
		{R"("1536")", "1.5 KB"},
		{"1048576", "1.0 MB"},
		{"5368709120", "5.0 GB"},
		{R"(1024, "sizeFormatted": "很小")", "很小"},
	};
	for (const auto &[size, text] : cases)
		EXPECT_EQ(parseItems(R"({"size": )" + QByteArray(size) + "}").first().sizeFormatted, text) << size;
}

TEST(Catalogue, OrdersByFeaturedThenDownloadsThenNewest)
{
	QList<int> ids;
	for (const AssetItem &asset : parseItems(R"({"id": 1, "isFeatured": true, "downloadCount": 5},
						    {"id": 9, "downloadCount": 99},
						    {"id": 2, "downloadCount": 100},
						    {"id": 3, "isFeatured": true, "downloadCount": 5})"))
		ids.append(asset.id);
	EXPECT_THAT(ids, testing::ElementsAre(3, 1, 2, 9));
}

TEST(Catalogue, SendsTheRefererOnlyToItsOwnDomains)
{
	ServiceSettings services;
	services.referer = "https://site/";
	EXPECT_EQ(downloadReferer(services, "https://other/a"), "") << "a domain that is not set matches nothing";

	services.assetDomain = "assets.test";
	services.objectStorageDomain = "store.test";
	EXPECT_EQ(previewReferer(services, "https://assets.test/a"), "https://site/");
	EXPECT_EQ(previewReferer(services, "https://store.test/a"), "");
	EXPECT_EQ(downloadReferer(services, "https://store.test/a"), "https://site/");
	EXPECT_EQ(downloadReferer(services, "https://other/a"), "");
}

TEST(Catalogue, NamesFilesSafely)
{
	struct Case {
		const char *name, *url, *previewUrl, *file, *previewFile;
	};
	const Case cases[] = {
		{"clip", "http://s/v/clip.mov?x=1.y", "", "clip.mov", "clip.mov"},
		{"clip.mov", "http://s/a.mp4", "http://s/a.mp4", "clip.mov", "clip.mov"},
		{"clip", "http://s/clip.mov", "http://s/p.mp4", "clip.mov", "clip_preview.mp4"},
		{"a.b.mkv", "http://s/a", "http://s/p.mp4", "a.b.mkv", "a_preview.mkv"},
		{"clip", "http://s/a", "http://s/p", "clip", "clip_preview.mp4"},
		{"../../up.mp4", "", "", "up.mp4", "up.mp4"},
		{R"(C:\Windows\up.mp4)", "", "", "up.mp4", "up.mp4"},
		{"..", "http://s/a.mp4", "", "未命名.mp4", "未命名.mp4"},
		{"NUL", "http://s/a.mp4", "", "_NUL.mp4", "_NUL.mp4"},
		{"clip", "http://s/a.mp4%3Astream", "", "clip.mp4_stream", "clip.mp4_stream"},
	};
	for (const Case &each : cases) {
		AssetItem asset;
		asset.name = each.name;
		asset.url = each.url;
		asset.previewUrl = each.previewUrl;
		EXPECT_EQ(assetFileName(asset), each.file);
		EXPECT_EQ(previewFileName(asset), each.previewFile);
	}
}

} // namespace
} // namespace quelvar::test
