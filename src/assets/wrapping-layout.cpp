/*
 * Breaks items into lines by width. One routine, arrange, both measures and places, so the height
 * promised to Qt matches the resulting layout.
 */
#include "assets/wrapping-layout.hpp"

#include <QWidget>

#include <algorithm>

namespace quelvar {

WrappingLayout::WrappingLayout(int spacing)
{
	setSpacing(spacing);
	setContentsMargins(0, 0, 0, 0);
}

WrappingLayout::~WrappingLayout()
{
	// Frees the layout entries; the widgets they refer to belong to their parent widget.
	qDeleteAll(items);
}

void WrappingLayout::addItem(QLayoutItem *item)
{
	items.append(item);
}

int WrappingLayout::count() const
{
	return static_cast<int>(items.size());
}

QLayoutItem *WrappingLayout::itemAt(int index) const
{
	// Gives null for an index out of range, which is how Qt's loops over a layout find the end.
	return items.value(index);
}

QLayoutItem *WrappingLayout::takeAt(int index)
{
	return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

Qt::Orientations WrappingLayout::expandingDirections() const
{
	return Qt::Horizontal;
}

bool WrappingLayout::hasHeightForWidth() const
{
	return true;
}

int WrappingLayout::heightForWidth(int width) const
{
	return arrange({0, 0, width, 0}, false);
}

// The widest item, alone on its line.
QSize WrappingLayout::minimumSize() const
{
	QSize size(0, 0);
	for (const QLayoutItem *item : items) {
		if (!item->isEmpty())
			size = size.expandedTo(item->minimumSize());
	}
	return size.grownBy(contentsMargins());
}

// All on one line.
QSize WrappingLayout::sizeHint() const
{
	QSize size(0, 0);
	for (const QLayoutItem *item : items) {
		if (item->isEmpty())
			continue;
		const QSize hint = item->sizeHint();
		size = {size.width() + (size.width() > 0 ? spacing() : 0) + hint.width(),
			std::max(size.height(), hint.height())};
	}
	return size.grownBy(contentsMargins());
}

void WrappingLayout::setGeometry(const QRect &rect)
{
	QLayout::setGeometry(rect);
	arrange(rect, true);
}

namespace {

int widthOf(const QLayoutItem *item)
{
	return std::max(item->sizeHint().width(), item->minimumSize().width());
}

} // namespace

// With a width of 300, a spacing of 10 and three items of 120, two fit (250) and the third would
// need 380, so it wraps. The first item of the full line grows to 120 + 300 - 250 = 170, and the
// second starts at 180 and ends at 300.
int WrappingLayout::arrange(const QRect &rect, bool place) const
{
	const QRect area = rect.marginsRemoved(contentsMargins());
	int top = area.top();
	QList<QLayoutItem *> line;
	int lineWidth = 0;
	const auto finishLine = [&] {
		int height = 0;
		for (const QLayoutItem *item : line)
			height = std::max(height, item->sizeHint().height());
		for (int left = area.left(); QLayoutItem * item : line) {
			int width = widthOf(item);
			if (item == line.first()) {
				width = std::min(width + area.width() - lineWidth, item->maximumSize().width());
				// The minimum is applied last and so wins when an item alone is wider than the
				// area.
				width = std::max(width, item->minimumSize().width());
			}
			if (place)
				item->setGeometry({left, top, width, height});
			left += width + spacing();
		}
		top += height + spacing();
		line.clear();
	};

	for (QLayoutItem *item : items) {
		if (item->isEmpty())
			continue;
		if (!line.isEmpty() && lineWidth + spacing() + widthOf(item) > area.width())
			finishLine();
		lineWidth = line.isEmpty() ? widthOf(item) : lineWidth + spacing() + widthOf(item);
		line.append(item);
	}
	if (!line.isEmpty())
		finishLine();
	// Drops the spacing added after the last line. Without any line the difference is negative,
	// hence the floor of 0.
	const int height = std::max(0, top - spacing() - area.top());
	return height + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace quelvar
