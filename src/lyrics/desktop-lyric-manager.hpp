#pragma once

#include "lyrics/window-manager.hpp"

namespace quelvar {

struct DetectedLyricPlayer {
	QString displayName;
	const LyricRule *rule;
};

// Owns the players' rules, switches their polling on and off, and tells what they have found.
class DesktopLyricManagerQV : public QObject {
	Q_OBJECT

public:
	explicit DesktopLyricManagerQV(QObject *parent);
	~DesktopLyricManagerQV() override;

	void startDetection();
	void stopDetection();
	bool isEnabled() const { return enabled; }

	// The players whose lyric window was found and still exists, also after detection has stopped.
	QList<DetectedLyricPlayer> getDetectedPlayers() const;

signals:
	void detectionStatusChanged();

private slots:
	void onWindowStatusChanged();

private:
	void connectRule(LyricRule *rule);

	LyricWindowManager &manager = LyricWindowManager::instance();
	bool enabled = false;
	const QList<LyricRule *> rules;
};

} // namespace quelvar
