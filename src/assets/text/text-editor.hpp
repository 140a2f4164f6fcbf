#pragma once

#include "streamtext/item.hpp"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace quelvar {

class ColorButton;
struct StreamingTextColors;

// Lets the user vary an item's text and look. It changes nothing itself, least of all the item's file.
// For a slideshow item, whatever belongs to the effect is hidden. It names the scene whose sources the edit is for.
class StreamingTextEditor : public QDialog {
	Q_OBJECT

public:
	StreamingTextEditor(const StreamingTextConfig &item, QWidget *parent, const QString &sceneName = {});

	// What the controls say, with one line for each slide.
	StreamingTextConfig editedItem() const;

private:
	QGroupBox *makeTextGroup(const StreamingTextConfig &item);
	QGroupBox *makeFontGroup(const StreamingTextConfig &item);
	QGroupBox *makePresetGroup();
	QGroupBox *makeTransitionGroup(const StreamingTextConfig &item);
	QGroupBox *makeEffectGroup(const StreamingTextConfig &item);
	QWidget *makeColorRow(const StreamingTextConfig &item);
	QWidget *makeStrokeRow(const StreamingTextConfig &item);
	QWidget *makeSpeedRow(const StreamingTextConfig &item);
	QGroupBox *makeThemeGroup(const StreamingTextConfig &item);
	QGroupBox *makeGradientGroup(const StreamingTextConfig &item);
	QLayout *makeButtonRow(const QString &sceneName);
	void hideInSlideshow(const QWidgetList &widgets) const;

	void setColors(const StreamingTextColors &colors);
	void unlockColors(bool unlocked);
	void applyColorTheme();
	void applyStreamingTextPreset();
	void updateTransitionControls();
	void saveStreamingTextEditor();

	const bool isSlideshow;
	QLineEdit *textField = nullptr;
	QComboBox *fontBox = nullptr;
	QSpinBox *sizeBox = nullptr;
	QCheckBox *boldBox = nullptr;
	QComboBox *alignBox = nullptr;
	QComboBox *presetBox = nullptr;
	QComboBox *transitionBox = nullptr;
	QWidget *directionLabel = nullptr;
	QComboBox *directionBox = nullptr;
	QSpinBox *stayBox = nullptr;
	QSpinBox *durationBox = nullptr;
	QCheckBox *loopBox = nullptr;
	QComboBox *effectBox = nullptr;
	ColorButton *startButton = nullptr;
	ColorButton *endButton = nullptr;
	ColorButton *textColorButton = nullptr;
	QCheckBox *strokeBox = nullptr;
	ColorButton *strokeButton = nullptr;
	QSpinBox *strokeWidthBox = nullptr;
	QSlider *speedSlider = nullptr;
	QComboBox *themeBox = nullptr;
	QCheckBox *gradientBox = nullptr;
	ColorButton *gradientButton = nullptr;
	QSpinBox *angleBox = nullptr;
};

} // namespace quelvar
