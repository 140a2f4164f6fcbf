#pragma once

#include "streamtext/item.hpp"

#include <QFrame>

class QLabel;

namespace quelvar {

// One item in the panel's list.
class StreamingTextRow : public QFrame {
	Q_OBJECT

public:
	StreamingTextRow(const StreamingTextConfig &item, QWidget *parent);

signals:
	void addClicked();
	void editClicked();
	void deleteClicked();
};

// Makes the label bold, and larger than the theme has it by this many points.
void emphasize(QLabel *label, int points);

} // namespace quelvar
