/*
 * Queues cards, downloads their pictures on workers while slots are free, and starts the next
 * transfer whenever one ends.
 */
#include "assets/thumbnail-loader.hpp"

#include "assets/catalogue/protocol.hpp"

namespace quelvar {
namespace {

// Runs on a worker, hence QImage, as QPixmap belongs to the GUI thread. A failed request gives a
// null image.
QImage fetchPicture(const QString &url, const QByteArray &referer)
{
	const HttpResult reply = httpGet(url, referer);
	return reply.ok ? QImage::fromData(reply.body) : QImage();
}

} // namespace

void ThumbnailLoader::loadThumbnail(AssetCardWidget *card)
{
	if (card->asset().thumbnailUrl.isEmpty()) {
		card->setThumbnail({});
		return;
	}
	waiting.emplace_back(card);
	startTransfers();
}

void ThumbnailLoader::startTransfers()
{
	for (; freeSlots > 0 && !waiting.empty(); waiting.pop_front()) {
		const QPointer<AssetCardWidget> card = waiting.front();
		if (!card)
			continue;
		--freeSlots;
		const QString url = card->asset().thumbnailUrl;
		workers.run([url, referer = previewReferer(services, url)] { return fetchPicture(url, referer); },
			    [this, card](const QImage &picture) { onThumbnailLoaded(card, picture); });
	}
}

void ThumbnailLoader::onThumbnailLoaded(AssetCardWidget *card, const QImage &picture)
{
	// The slot is returned even if the card is gone or the download failed, or the queue would
	// stall.
	++freeSlots;
	startTransfers();
	if (card)
		card->setThumbnail(QPixmap::fromImage(picture));
}

} // namespace quelvar
