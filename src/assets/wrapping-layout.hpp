#pragma once

#include <QLayout>

namespace quelvar {

// Lays its items out in a row, and goes on in the next line where the row is too narrow for them. What is left
// of a line's width goes to its first item.
class WrappingLayout : public QLayout {
public:
	explicit WrappingLayout(int spacing);
	~WrappingLayout() override;
	WrappingLayout(const WrappingLayout &) = delete;
	WrappingLayout &operator=(const WrappingLayout &) = delete;

	void addItem(QLayoutItem *item) override;
	int count() const override;
	QLayoutItem *itemAt(int index) const override;
	QLayoutItem *takeAt(int index) override;

	Qt::Orientations expandingDirections() const override;
	bool hasHeightForWidth() const override;
	int heightForWidth(int width) const override;
	QSize minimumSize() const override;
	QSize sizeHint() const override;
	void setGeometry(const QRect &rect) override;

private:
	// Returns the height that the items take in the rectangle's width.
	int arrange(const QRect &rect, bool place) const;

	QList<QLayoutItem *> items;
};

} // namespace quelvar
