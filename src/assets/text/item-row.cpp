/*
 * Shows one item as a frame with a colour swatch, three lines of text and three buttons. The texts
 * and the swatch's style come ready from summarizeItem; the row keeps no item, and its buttons
 * only emit signals for the owner to act on.
 */
#include "assets/text/item-row.hpp"

#include "assets/text/item-summary.hpp"
#include "assets/widgets.hpp"

#include <QBoxLayout>

#include <utility>

namespace quelvar {
namespace {

QLabel *makeTitle(const QString &text)
{
	constexpr int widest = 500;
	QLabel *label = plainLabel({});
	label->setMaximumWidth(widest);
	// Before the text is cut, because fontMetrics must measure the larger, bold font that will be
	// drawn.
	emphasize(label, 1);
	label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, widest));
	return label;
}

QLabel *makeNote(const QString &text)
{
	QLabel *label = wrappedLabel(text);
	label->setForegroundRole(QPalette::Mid);
	// However long it is, it must not push the buttons out of the window.
	label->setMinimumWidth(1);
	return label;
}

} // namespace

StreamingTextRow::StreamingTextRow(const StreamingTextConfig &item, QWidget *parent) : QFrame(parent)
{
	setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
	const ItemSummary summary = summarizeItem(item);

	auto *swatch = new QLabel(this);
	swatch->setFixedSize(48, 48);
	swatch->setStyleSheet(summary.swatchStyle);

	auto *info = new QVBoxLayout;
	info->setSpacing(2);
	info->addWidget(makeTitle(summary.title));
	info->addWidget(makeNote(summary.details));
	info->addWidget(makeNote(summary.colors));

	auto *buttons = new QVBoxLayout;
	buttons->setSpacing(4);
	// The first pair fixes the element type; the braces after it are converted to that.
	for (const auto &[text, signal] : {std::pair("添加到场景", &StreamingTextRow::addClicked),
					   {"修改", &StreamingTextRow::editClicked},
					   {"删除", &StreamingTextRow::deleteClicked}}) {
		QPushButton *button = pushButton(text, this, signal);
		button->setAutoDefault(false);
		buttons->addWidget(button);
	}

	auto *layout = new QHBoxLayout(this);
	layout->setSpacing(12);
	layout->addWidget(swatch);
	layout->addLayout(info, 1);
	layout->addLayout(buttons);
}

// OBS's themes set every widget's font in their style sheet, which only another style sheet overrides.
void emphasize(QLabel *label, int points)
{
	// The theme's font size can be read only after polishing. From 10pt, points 1 gives 11pt; a
	// second call on the same label would add to that again.
	label->ensurePolished();
	label->setStyleSheet(
		QString("font-size: %1pt; font-weight: bold;").arg(label->fontInfo().pointSize() + points));
}

} // namespace quelvar
