#pragma once

#include "assets/catalogue/protocol.hpp"
#include "assets/library-settings.hpp"
#include "assets/plugins/installed-plugins.hpp"
#include "assets/thumbnail-loader.hpp"
#include "common/workers.hpp"

#include <QDialog>
#include <QSet>
#include <QTimer>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quelvar {

class PlayerWindow;
class PluginPackage;
class PreviewWindow;
class StreamingTextPanel;
enum class FontInstallProblem;

// The asset library's window. Its members are wiring, and lie in the folder of their topic.
// It holds libobs objects through its child windows, so it must be deleted before OBS shuts down.
class AssetLibraryDialog : public QDialog {
	Q_OBJECT

public:
	explicit AssetLibraryDialog(QWidget *parent);
	~AssetLibraryDialog() override;

	void setStatus(const QString &text, bool isError);
	// The folder is not created.
	QString downloadDirFor(const QString &type) const;

	// These may ask the user something, and the window may be gone when they return.
	void showPreview(const AssetItem &asset);
	void downloadAndImport(const AssetItem &asset);
	bool importToObs(const AssetItem &asset, const QString &filePath);

protected:
	void showEvent(QShowEvent *event) override;

private slots:
	void onCategoryButtonClicked(int id);
	void onSearchTextChanged(const QString &text);
	void onPrevPage();
	void onNextPage();
	void onDownloadAsset(quelvar::AssetItem asset);
	void onPreviewAsset(quelvar::AssetItem asset);
	void onRefresh();
	void onMediaSourceSettingsClicked();

private:
	static constexpr int pageSize = 12;
	static constexpr int columnCount = 4;

	// asset-library-layout.cpp
	void setupUi();
	void fitOnScreen(const QWidget *parent);
	QLayout *makeTopRow();
	QWidget *makeGrid();
	QLayout *makePagingRow();

	// asset-library-dialog.cpp
	void populateAssets(const QList<AssetItem> &assets);
	AssetCardWidget *makeCard(AssetItem asset);
	void clearCards();
	void showStreamingTextPanel();
	void updatePageLabel();
	void showBusyProgress();
	void onDownloadProgress(qint64 received, qint64 total);
	void stopPlayers();
	void closeForRestart();

	// catalogue/browsing.cpp
	void setCategory(const QString &category);
	void showPage(int page);
	void requestAssets(const PageRequest &request);
	void setLoading(bool isLoading);
	void onAssetPageReceived(const PageRequest &request, const PageReply &reply);
	void fetchFeatureSettings();
	void onFeatureSettingsReceived(const HttpResult &reply);
	bool isLocked(const QString &category) const;
	bool validateFeaturePassword(const QString &feature);

	// preview/previews.cpp
	void showImagePreview(const AssetItem &asset);
	void showFontPreview(const AssetItem &asset);
	void openPreview(PreviewWindow *preview, const AssetItem &asset, const QString &url,
			 std::function<void(const HttpResult &)> onLoaded);
	void showVideoPreview(const AssetItem &asset);
	void onPreviewVideoDownloaded(const HttpResult &result, const QString &filePath, const AssetItem &asset);
	void openVideoPlayer(const AssetItem &asset, const QString &filePath);
	void importFromPlayer(PlayerWindow &player, const AssetItem &asset);

	// import/download.cpp
	// Code is held to the stricter rules of httpDownloadCode.
	void startDownload(const QString &url, const QString &filePath, const QByteArray &referer, bool isCode,
			   std::function<void(const HttpResult &)> done);
	void onAssetDownloaded(const HttpResult &result, const AssetItem &asset, const QString &filePath);
	void importAndReport(const AssetItem &asset, const QString &filePath);
	void importChecked(const AssetItem &asset, const QString &filePath);
	bool importVideo(const QString &name, const QString &filePath);
	bool importConfigPack(const QString &zipPath);
	void reportDownload(const AssetItem &asset) const;

	// import/font-import.cpp
	void applyInstalledFont(const AssetItem &asset);
	bool installFont(const QString &fontPath, const AssetItem &asset);
	void onFontInstalled(const QString &installedName, const QString &displayName);
	void onFontInstallFailed(FontInstallProblem problem);
	bool addFontTextSource(const QString &family, const QString &text);

	// plugins/plugin-manager.cpp
	void tellOfDamagedRecord();
	bool mayRecordInstalls();
	bool installPlugin(const QString &zipPath, const AssetItem &asset);
	bool overwritePlugin(const PluginPackage &package, const AssetItem &asset);
	void onPluginInstalled(const PluginManifest &plugin);
	void uninstallPlugin(const AssetItem &asset);

	const ServiceSettings services = readServiceSettings();
	LibrarySettings settings = loadLibrarySettings();
	InstalledPlugins installedPlugins;

	QButtonGroup *categoryGroup = nullptr;
	QLineEdit *searchEdit = nullptr;
	QPushButton *refreshButton = nullptr;
	QWidget *gridContainer = nullptr;
	QGridLayout *gridLayout = nullptr;
	QList<QWidget *> gridCells; // The cards, and what fills up their last row.
	StreamingTextPanel *textPanel = nullptr;
	QLabel *statusLabel = nullptr;
	QProgressBar *progressBar = nullptr;
	QPushButton *previousButton = nullptr;
	QLabel *pageLabel = nullptr;
	QPushButton *nextButton = nullptr;

	QString currentCategory = "hot";
	QString searchText;
	QTimer searchTimer;
	int currentPage = 1;
	int totalPages = 1;
	std::pair<QString, QString> pagedListing; // The category and search that the total pages are of.
	bool loaded = false;
	bool loading = false;
	std::optional<PageRequest> pendingRequest; // The latest one that was made while loading.

	QString importFailure; // Why the latest import failed, when the importer says so.

	FeatureSettings featureSettings;
	QSet<QString> unlockedCategories;

	Workers workers{std::chrono::seconds(3)};
	ThumbnailLoader thumbnails{workers, services};
};

} // namespace quelvar
