#pragma once

#include "common/http.hpp"

#include <QDialog>

class QLabel;
class QVBoxLayout;

namespace quelvar {

// What the previews of a picture and of a font share: a message until the content has arrived, and a row of
// buttons. It deletes itself when it is closed.
class PreviewWindow : public QDialog {
	Q_OBJECT

signals:
	void applyClicked();

protected:
	// The caption goes between the buttons.
	PreviewWindow(const QString &loadingText, QLabel *caption, QWidget *parent);

	// Each of these two says so in the window when it fails. The text has a "%1" for the reason.
	bool hasArrived(const HttpResult &reply, const QString &failure);
	QPixmap decodePicture(const QByteArray &bytes);

	void showMessage(const QString &text);
	// Puts the widget in the message's place, below any that was put there before.
	void addContent(QWidget *widget, int stretch);
	void addPicture(const QPixmap &picture, QSize area);

	QLabel *const captionLabel;

private:
	QLabel *contentLabel;
	QVBoxLayout *column;
};

} // namespace quelvar
