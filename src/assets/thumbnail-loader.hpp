#pragma once

#include "assets/asset-card-widget.hpp"
#include "common/services.hpp"
#include "common/workers.hpp"

#include <deque>

namespace quelvar {

// Fetches the cards' pictures, four at a time. The rest wait here and not on threads of their own, so that
// the pictures of a page that was left are never asked for.
class ThumbnailLoader {
public:
	ThumbnailLoader(Workers &workers, const ServiceSettings &services) : workers(workers), services(services) {}

	void loadThumbnail(AssetCardWidget *card);

private:
	void startTransfers();
	void onThumbnailLoaded(AssetCardWidget *card, const QImage &picture);

	Workers &workers;
	const ServiceSettings &services;
	std::deque<QPointer<AssetCardWidget>> waiting;
	int freeSlots = 4;
};

} // namespace quelvar
