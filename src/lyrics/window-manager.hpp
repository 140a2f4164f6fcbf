#pragma once

#include "lyrics/rules.hpp"

#include <QTimer>

namespace quelvar {

// Polls every registered rule once a second, on the GUI thread.
class LyricWindowManager : public QObject {
	Q_OBJECT

public:
	static LyricWindowManager &instance();

	void registerRule(LyricRule *rule);
	void unregisterRule(LyricRule *rule);
	const QList<LyricRule *> &registeredRules() const { return rules; }

	// The first detection comes a second later.
	void start();
	void stop();

public slots:
	void performDetection();

private:
	LyricWindowManager();

	QList<LyricRule *> rules;
	QTimer *timer = new QTimer(this);
};

} // namespace quelvar
