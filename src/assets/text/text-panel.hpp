#pragma once

#include "streamtext/item.hpp"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelvar {

// The library's "工具" page: the streaming-text items in the download folder, and the switch for adding them.
class StreamingTextPanel : public QWidget {
	Q_OBJECT

public:
	// The folder is asked for each time, because the user may choose another while the panel lives.
	StreamingTextPanel(std::function<QString()> itemFolder, QWidget *parent);

	void refreshStreamingTextList();

signals:
	void statusChanged(const QString &text, bool isError);

private:
	QString streamingTextDir() const;
	void addRow(const StreamingTextConfig &item);
	void showSwitch(bool enabled);

	void toggleStreamingTextSource();
	void addStreamingTextItemToScene(const StreamingTextConfig &item);
	void editStreamingTextItem(const QString &path);
	void deleteStreamingTextItem(const StreamingTextConfig &item);

	std::function<QString()> itemFolder;
	QLabel *switchLabel;
	QPushButton *switchButton;
	QVBoxLayout *list;
};

} // namespace quelvar
