#pragma once

#include "streamtext/record.hpp"
#include "streamtext/source.hpp"
#include "support/obs-test.hpp"
#include "support/render-source.hpp"

#include <QJsonDocument>
#include <QJsonObject>

namespace quelvar::test {

// What the module asks of libobs and of the heap, seen through the linker's --wrap.
struct Spy {
	std::atomic<int> texturesMade = 0;
	std::atomic<int> texturesRefilled = 0;
	std::atomic<bool> refuseTextures = false;
	std::atomic<bool> refuseLargeBlocks = false;

	// Every raster ends in one of the two.
	int uploads() const { return texturesMade + texturesRefilled; }
};
extern Spy spy;

OBSDataAutoRelease toData(const QJsonObject &settings);
QJsonObject merged(QJsonObject settings, const QJsonObject &changes);
QJsonObject fontOfSize(int size);
QSize sizeOf(obs_source_t *source);
StreamingTextSource &recordOf(obs_source_t *source);

// Between two frames, so that no tick of OBS's own comes in between.
void onGraphicsThread(std::function<void()> work);
// Inside that: an update that is not deferred, and time that passes at once.
void updateNow(obs_source_t *source, const QJsonObject &changes);
void tick(obs_source_t *source, float seconds);
// Inside that too: ticks the source and its slides without time passing, until the pictures that they have
// under way are shown.
void finishPictures(obs_source_t *source);

// The frame that the source shows when its effect's clock stands at this time.
QImage frameAt(obs_source_t *source, double clock);

class TextSourceTest : public ObsTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// With a small font, unless the settings name one. Returns once it shows its first picture.
	static OBSSourceAutoRelease makeText(const QJsonObject &settings);

	// Until OBS's own ticks have shown every picture that the source asked for.
	static void awaitPictures(obs_source_t *source);
};

} // namespace quelvar::test
