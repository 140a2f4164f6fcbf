/*
 * Runs the asset library window: it fills a grid with cards or the text panel, shows status and
 * progress, and connects each card to download and preview. The assets are loaded on the first
 * show only. populateAssets and clearCards handle just the cells listed in gridCells, so the text
 * panel stays in the same grid and is hidden or shown by itself. Every way out, by closing,
 * restart or destruction, goes through the workers.
 */
#include "assets/asset-library-dialog.hpp"

#include "assets/import/asset-files.hpp"
#include "assets/import/font-assets.hpp"
#include "assets/library-settings-dialog.hpp"
#include "assets/preview/video-player-widget.hpp"
#include "assets/text/text-panel.hpp"
#include "common/prompts.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace quelvar {

using namespace std::chrono_literals;

AssetLibraryDialog::AssetLibraryDialog(QWidget *parent) : QDialog(parent, Qt::Window | Qt::WindowCloseButtonHint)
{
	setWindowTitle("素材库");
	searchTimer.setSingleShot(true);
	searchTimer.setInterval(500ms);
	connect(&searchTimer, &QTimer::timeout, this, [this] { showPage(1); });
	// OBS closes all dialogs before it clears the scenes, and runs queued calls before the window is deleted.
	connect(this, &QDialog::finished, this, [this] { workers.close(); });

	setupUi();
	fitOnScreen(parent);
	installedPlugins.load();
}

AssetLibraryDialog::~AssetLibraryDialog()
{
	// Done in the destructor's body, while all members that players and workers may still use
	// exist.
	stopPlayers();
	workers.finish();
}

void AssetLibraryDialog::showEvent(QShowEvent *event)
{
	QDialog::showEvent(event);
	// Showing the window again keeps what it already holds.
	if (std::exchange(loaded, true))
		return;
	// Both calls run from the event loop after this handler has returned. The one about the record
	// is due first.
	QTimer::singleShot(100ms, this, &AssetLibraryDialog::onRefresh);
	QTimer::singleShot(0, this, &AssetLibraryDialog::tellOfDamagedRecord);
}

void AssetLibraryDialog::setStatus(const QString &text, bool isError)
{
	statusLabel->setText(text);
	statusLabel->setProperty("themeID", QString(isError ? "error" : ""));
	// The theme's rules for that property apply only when the label is polished.
	statusLabel->style()->unpolish(statusLabel);
	statusLabel->style()->polish(statusLabel);
}

QString AssetLibraryDialog::downloadDirFor(const QString &type) const
{
	// For a root of /d, the type "other" gives /d/其他.
	return settings.downloadRoot() + "/" + folderNameOf(assetKindOf(type));
}

void AssetLibraryDialog::onMediaSourceSettingsClicked()
{
	auto *dialog = new LibrarySettingsDialog(settings, this);
	if (!runModal(dialog))
		return;
	// Reached only when the dialog was accepted, so a cancelled one changes and saves nothing.
	settings = dialog->settings();
	saveMediaSourceSettings(settings);
	if (textPanel && textPanel->isVisible())
		textPanel->refreshStreamingTextList(); // The download folder may be another now.
}

void AssetLibraryDialog::populateAssets(const QList<AssetItem> &assets)
{
	clearCards();
	for (const AssetItem &asset : assets)
		gridCells.append(makeCard(asset));

	// So that the cards of a short row stay in their columns.
	while (gridCells.size() % columnCount != 0) {
		// With four columns, ten cards get two blank cells. An empty list gets none.
		gridCells.append(new QWidget(gridContainer));
		gridCells.last()->setFixedSize(AssetCardWidget::cardSize);
	}

	// With four columns, index 5 lands in row 1, column 1, both counted from 0.
	for (int index = 0; index < gridCells.size(); ++index)
		gridLayout->addWidget(gridCells[index], index / columnCount, index % columnCount);
	gridLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

AssetCardWidget *AssetLibraryDialog::makeCard(AssetItem asset)
{
	const AssetKind kind = asset.kind();
	// The id has to be filled in before the card is made, because the card keeps a copy of the
	// asset and sends that copy with its signals.
	if (kind == AssetKind::Plugin && asset.pluginId.isEmpty())
		asset.pluginId = installedPlugins.guessPluginId(asset.name, asset.baseName());

	auto *card = new AssetCardWidget(asset, gridContainer);
	connect(card, &AssetCardWidget::downloadClicked, this, &AssetLibraryDialog::onDownloadAsset);
	connect(card, &AssetCardWidget::previewClicked, this, &AssetLibraryDialog::onPreviewAsset);
	if (kind == AssetKind::Plugin)
		card->setActionText(installedPlugins.isPluginInstalled(asset.pluginId) ? "卸载" : "安装");
	else if (kind == AssetKind::Filter || (kind == AssetKind::Font && isFontInstalled(assetFileName(asset))))
		card->setActionText("应用");
	thumbnails.loadThumbnail(card);
	return card;
}

// Whatever else is in the grid stays there.
void AssetLibraryDialog::clearCards()
{
	// The member is emptied before the loop, so it never lists a cell that is about to be deleted.
	for (QWidget *cell : std::exchange(gridCells, {})) {
		gridLayout->removeWidget(cell);
		cell->hide();
		// Deletion waits for the event loop, because a card may be the sender of the signal that
		// led here. Hiding it first takes it off the screen at once.
		cell->deleteLater();
	}
	// Undoes the alignment set by populateAssets, which would keep the text panel from filling the
	// grid.
	gridLayout->setAlignment({});
}

void AssetLibraryDialog::showStreamingTextPanel()
{
	if (!textPanel) {
		// The folder is asked for through a callback, so the panel follows a later change of the
		// settings. The panel is made once and then reused.
		textPanel = new StreamingTextPanel([this] { return downloadDirFor("special"); }, gridContainer);
		connect(textPanel, &StreamingTextPanel::statusChanged, this, &AssetLibraryDialog::setStatus);
		// A column span of -1 reaches to the last column.
		gridLayout->addWidget(textPanel, 0, 0, 1, -1);
	}
	textPanel->show();
	textPanel->refreshStreamingTextList();
}

void AssetLibraryDialog::updatePageLabel()
{
	pageLabel->setText(QString("第 %1 / %2 页").arg(currentPage).arg(totalPages));
	previousButton->setEnabled(currentPage > 1);
	nextButton->setEnabled(currentPage < totalPages);
}

void AssetLibraryDialog::showBusyProgress()
{
	// An empty range makes the bar show activity without a percentage, until onDownloadProgress
	// sets a real range.
	progressBar->setRange(0, 0);
	progressBar->show();
}

void AssetLibraryDialog::onDownloadProgress(qint64 received, qint64 total)
{
	progressBar->setRange(0, 100);
	// Multiplies before dividing, since the integer quotient alone would be 0 until the end: 300
	// of 1200 bytes give 25.
	progressBar->setValue(static_cast<int>(received * 100 / total));
}

void AssetLibraryDialog::stopPlayers()
{
	// The search goes through all levels below this window, so players in its child dialogs are
	// stopped too.
	for (VideoPlayerWidget *player : findChildren<VideoPlayerWidget *>())
		player->stop();
}

void AssetLibraryDialog::closeForRestart()
{
	// Hiding a dialog does not emit finished, so the workers are closed here directly.
	workers.close();
	stopPlayers();
	if (parentWidget())
		parentWidget()->hide();
	hide();
	// Deferred, so that a caller inside one of this window's own handlers can still return.
	deleteLater();
}

} // namespace quelvar
