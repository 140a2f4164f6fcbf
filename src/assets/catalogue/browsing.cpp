/*
 * Turns category clicks, paging and refreshes into page requests and puts the replies on screen.
 * Requests go through showPage to requestAssets, which lets one fetch run at a time and keeps only
 * the newest request made meanwhile. The worker's reply comes back to onAssetPageReceived, which
 * either sends that newer request or shows the page. Access settings arrive on their own and can
 * send the user back to "hot". setCategory changes only state and widgets, so showPage has to
 * follow it to load anything.
 */
#include "assets/asset-library-dialog.hpp"
#include "assets/text/text-panel.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"
#include "common/services.hpp"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace quelvar {
namespace {

// The one category that is not in the catalogue.
constexpr const char *toolsCategory = "special";

QString categoryOf(const QAbstractButton *button)
{
	return button->property("categoryValue").toString();
}

} // namespace

void AssetLibraryDialog::onCategoryButtonClicked(int id)
{
	const QString category = categoryOf(categoryGroup->button(id));
	// The window may be deleted while the password is being asked for, so no member may be touched
	// afterwards without this check.
	const QPointer self(this);
	if (isLocked(category) && !validateFeaturePassword(category)) {
		// The click has already checked the new button, so the button of the category that is
		// still current has to be checked again.
		if (self)
			setCategory(currentCategory);
		return;
	}
	setCategory(category);
	showPage(1);
}

void AssetLibraryDialog::setCategory(const QString &category)
{
	currentCategory = category;
	for (QAbstractButton *button : categoryGroup->buttons()) {
		if (categoryOf(button) == category)
			button->setChecked(true);
	}

	// The tools are not fetched from the server, so there is nothing to page through or to search.
	const bool isTools = category == toolsCategory;
	previousButton->setHidden(isTools);
	pageLabel->setHidden(isTools);
	nextButton->setHidden(isTools);
	searchEdit->setDisabled(isTools);
	if (isTools)
		clearCards();
	else if (textPanel)
		textPanel->hide();
}

void AssetLibraryDialog::onSearchTextChanged(const QString &text)
{
	searchText = text.trimmed();
	// Starting a running timer restarts it, so it does not fire between quick keystrokes.
	searchTimer.start();
}

void AssetLibraryDialog::onPrevPage()
{
	if (currentPage > 1)
		showPage(currentPage - 1);
}

void AssetLibraryDialog::onNextPage()
{
	if (currentPage < totalPages)
		showPage(currentPage + 1);
}

void AssetLibraryDialog::onRefresh()
{
	fetchFeatureSettings();
	showPage(currentPage);
}

void AssetLibraryDialog::showPage(int page)
{
	if (currentCategory == toolsCategory)
		return showStreamingTextPanel();
	currentPage = page;
	requestAssets({page, pageSize, currentCategory, searchText});
}

void AssetLibraryDialog::requestAssets(const PageRequest &request)
{
	if (loading) {
		// A later request overwrites an earlier one: of two searches made during one load, only
		// the second is sent.
		pendingRequest = request;
		return;
	}
	setLoading(true);
	previousButton->setEnabled(false);
	nextButton->setEnabled(false);
	setStatus("正在加载素材...", false);
	// The URL and size are worked out here and captured by value, so the fetch itself reads no
	// member of the window.
	workers.run([url = pageUrl(services, request), size = request.pageSize] { return fetchAssetPage(url, size); },
		    [this, request](const PageReply &reply) { onAssetPageReceived(request, reply); });
}

void AssetLibraryDialog::setLoading(bool isLoading)
{
	loading = isLoading;
	refreshButton->setDisabled(loading);
	for (QAbstractButton *button : categoryGroup->buttons())
		button->setDisabled(loading);
}

void AssetLibraryDialog::onAssetPageReceived(const PageRequest &request, const PageReply &reply)
{
	// This must come before the newer request is sent, or requestAssets would only put it back in
	// pendingRequest.
	setLoading(false);
	// The exchange empties the slot, so the request is sent once. The reply at hand is dropped,
	// even a good one, because the user has moved on.
	if (const auto newer = std::exchange(pendingRequest, std::nullopt)) {
		requestAssets(*newer);
		return;
	}

	if (const std::optional<AssetPage> &page = reply.page) {
		// The server's page number replaces the one asked for, so that paging goes on from what is
		// really shown.
		currentPage = page->page;
		totalPages = page->totalPages;
		pagedListing = {request.category, request.search};
		populateAssets(page->items);
		setStatus(QString("共 %1 个素材").arg(page->totalItems), false);
	} else {
		// currentPage keeps the number that was asked for: when going from page 3 to 4 fails, a
		// refresh asks for page 4 again.
		if (!reply.http.ok) {
			assetLog.error("素材列表加载失败: %s", qUtf8Printable(failureText(reply.http)));
			setStatus(QString("加载失败：%1").arg(failureText(reply.http)), true);
		} else {
			setStatus("服务器返回错误", true);
		}
		// Those of another category or search would lead the paging buttons astray.
		if (pagedListing != std::pair(request.category, request.search))
			totalPages = 1;
	}
	updatePageLabel();
}

void AssetLibraryDialog::fetchFeatureSettings()
{
	workers.run([url = featureSettingsUrl(services)] { return httpGet(url, {}); },
		    [this](const HttpResult &reply) { onFeatureSettingsReceived(reply); });
}

void AssetLibraryDialog::onFeatureSettingsReceived(const HttpResult &reply)
{
	// When the request fails or its reply can't be used, the settings already held stay in force.
	if (!reply.ok) {
		assetLog.warning("获取分类权限设置失败: %s", qUtf8Printable(failureText(reply)));
		return;
	}
	const auto received = parseFeatureSettings(reply.body);
	if (!received) {
		assetLog.warning("分类权限设置返回错误");
		return;
	}

	featureSettings = *received;
	// A category missing from the settings gets a default CategoryAccess, which is enabled, so its
	// button stays visible.
	for (QAbstractButton *button : categoryGroup->buttons())
		button->setVisible(featureSettings.value(categoryOf(button)).enabled);

	// The settings may arrive when the user is already in a category that they close. One unlocked
	// earlier in this window is left open.
	if (!featureSettings.value(currentCategory).enabled || isLocked(currentCategory)) {
		clearCards(); // They must not stay when the next page fails to load.
		setCategory("hot");
		showPage(1);
	}
}

bool AssetLibraryDialog::isLocked(const QString &category) const
{
	return featureSettings.value(category).requiresPassword && !unlockedCategories.contains(category);
}

// False also when the window is gone.
bool AssetLibraryDialog::validateFeaturePassword(const QString &feature)
{
	// The URL is built with an empty password first, to judge the address before the user is asked
	// to type one.
	if (const QString check = featurePasswordUrl(services, feature, {});
	    !check.isEmpty() && !isSafeSourceOfCode(check)) {
		showWarning(this, "验证失败", "配置服务地址必须使用 https（本机地址除外），否则密码会以明文发送");
		return false;
	}
	const QString password =
		askPassword(this, feature == "config" ? "配置文件访问验证" : "滤镜访问验证", "请输入访问密码：");
	if (password.isEmpty())
		return false;

	// This request doesn't go through the workers, since the verdict is needed for the return
	// value.
	const HttpResult reply = httpGet(featurePasswordUrl(services, feature, password), {}, windowsWaitLimit);
	const PasswordVerdict verdict =
		reply.ok ? parsePasswordVerdict(reply.body)
			 : PasswordVerdict{false, QString("网络请求失败，请稍后重试。\n\n%1").arg(failureText(reply))};
	if (verdict.accepted)
		unlockedCategories.insert(feature);
	else
		showWarning(this, "验证失败", verdict.message);
	// Only the local verdict is read here, as the window may have gone while the warning was open.
	return verdict.accepted;
}

} // namespace quelvar
