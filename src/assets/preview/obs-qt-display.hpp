#pragma once

#include <obs.hpp>

#include <QWidget>

namespace quelvar {

// A widget that OBS draws into. The display exists only while there is a native window to show it in.
class OBSQTDisplay : public QWidget {
	Q_OBJECT
	Q_PROPERTY(QColor displayBackgroundColor READ displayBackgroundColor WRITE setDisplayBackgroundColor)

public:
	explicit OBSQTDisplay(QWidget *parent, Qt::WindowFlags flags = {});

	obs_display_t *obsDisplay() const { return display; }

	QColor displayBackgroundColor() const { return background; }
	void setDisplayBackgroundColor(const QColor &color);

	QPaintEngine *paintEngine() const override { return nullptr; }

signals:
	void DisplayCreated(quelvar::OBSQTDisplay *window);
	void DisplayResized();

protected:
	void paintEvent(QPaintEvent *event) override;
	void resizeEvent(QResizeEvent *event) override;
	bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
	bool eventFilter(QObject *watched, QEvent *event) override;

private:
	void ensureDisplay();
	void fitDisplay();
	QSize pixelSize() const { return size() * devicePixelRatio(); }

	OBSDisplay display;
	QColor background{76, 76, 76};
};

} // namespace quelvar
