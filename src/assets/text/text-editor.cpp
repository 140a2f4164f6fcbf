/*
 * Edits one item in a modal form. The group methods make the controls, fill them from the item
 * where it has a value for them, and keep them in members; editedItem reads them back into a new
 * item. A preset or a colour theme, when chosen, writes into the other controls, so editedItem
 * needs to know nothing of either. A slideshow has the same controls with some hidden, so the code
 * that reads or sets them finds them in both cases.
 */
#include "assets/text/text-editor.hpp"

#include "assets/text/color-button.hpp"
#include "assets/text/form-controls.hpp"
#include "assets/widgets.hpp"
#include "common/prompts.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace quelvar {

using namespace cell;

StreamingTextEditor::StreamingTextEditor(const StreamingTextConfig &item, QWidget *parent, const QString &sceneName)
	: QDialog(parent), isSlideshow(isSlideshowItem(item))
{
	setWindowTitle(isSlideshow ? "修改文本幻灯片" : "修改动态流光字");
	setModal(true);

	auto *form = new QVBoxLayout;
	form->setSpacing(14);
	// The list is evaluated from left to right, and the order matters: makeThemeGroup locks or
	// unlocks the colour buttons that makeEffectGroup has created.
	for (QGroupBox *group : {makeTextGroup(item), makeFontGroup(item), makePresetGroup(), makeTransitionGroup(item),
				 makeEffectGroup(item), makeThemeGroup(item), makeGradientGroup(item)})
		form->addWidget(group);
	form->addStretch();

	auto *layout = new QVBoxLayout(this);
	layout->setSpacing(14);
	layout->addWidget(makeScrollable(form, this));
	layout->addLayout(makeButtonRow(sceneName));

	// The whole form is taller than a laptop's screen, where the buttons must still be within reach.
	constexpr int roomForTitleBar = 48;
	// The theme's fonts and padding must be in force before the size hints are read.
	ensurePolished();
	setMinimumWidth(std::max(520, minimumSizeHint().width()));
	// With 728 lines available the dialog is at most 680 high; the form then scrolls and the
	// buttons stay below it.
	resize(sizeHint().boundedTo(screen()->availableSize() - QSize(0, roomForTitleBar)));
}

StreamingTextConfig StreamingTextEditor::editedItem() const
{
	// Starts from the defaults, which remain in what is not set below, such as colorTheme.
	StreamingTextConfig item;
	// Bars in the field become newlines in the item: "a|b" is returned as "a\nb".
	// saveStreamingTextEditor relies on this, since trimming removes newlines but not bars.
	item.text = textField->text().trimmed().replace('|', '\n');
	item.fontFamily = fontBox->currentText();
	item.fontSize = sizeBox->value();
	item.bold = boldBox->isChecked();
	item.align = currentKey(alignBox);
	item.transition = currentKey(transitionBox);
	item.transDir = currentKey(directionBox);
	item.slideTime = stayBox->value();
	item.transSpeed = durationBox->value();
	item.loop = loopBox->isChecked();
	item.textColor = textColorButton->color();
	item.stroke = strokeBox->isChecked();
	item.strokeColor = strokeButton->color();
	item.strokeWidth = strokeWidthBox->value();
	item.gradient = gradientBox->isChecked();
	item.gradColor = gradientButton->color();
	item.gradDir = angleBox->value();
	if (isSlideshow) {
		// The hidden effect controls still hold values, which must not get into a slideshow.
		item.effect = "none";
		item.color1 = item.color2 = "#ffffff";
	} else {
		item.effect = currentKey(effectBox);
		item.color1 = startButton->color();
		item.color2 = endButton->color();
		// The slider counts in tenths, so 25 is a speed of 2.5.
		item.speed = speedSlider->value() / 10.0;
	}
	return item;
}

QGroupBox *StreamingTextEditor::makeTextGroup(const StreamingTextConfig &item)
{
	textField = new QLineEdit(item.text);
	textField->setPlaceholderText("例如: 第一条文字|第二条文字|第三条文字");
	return makeGroup("文字内容 (多条文字用 | 分隔，将按顺序轮播)", makeRow({textField}));
}

QGroupBox *StreamingTextEditor::makeFontGroup(const StreamingTextConfig &item)
{
	fontBox = makeFontBox(item.fontFamily);
	sizeBox = makeSpinBox(12, 500, 1, " px", item.fontSize);
	boldBox = makeCheckBox("粗体", item.bold);
	alignBox = makeChoiceBox({{"left", "左对齐"}, {"center", "居中"}, {"right", "右对齐"}}, item.align);
	return makeGroup("字体设置",
			 makeRow({"字体:", Wide{fontBox}, "字号:", sizeBox, boldBox, Gap{12}, "对齐:", alignBox}));
}

QGroupBox *StreamingTextEditor::makePresetGroup()
{
	presetBox = new QComboBox;
	presetBox->addItem("-- 自定义 --", customStyleKey);
	addChoices(presetBox, streamingTextPresets());
	// Connected after the rows are in, because adding the first one changes the current index. The
	// slot writes to controls that later groups create.
	connect(presetBox, &QComboBox::currentIndexChanged, this, &StreamingTextEditor::applyStreamingTextPreset);

	QGroupBox *group = makeGroup("一键预设 (选择后自动填充所有参数)", makeRow({presetBox}));
	hideInSlideshow({group});
	return group;
}

QGroupBox *StreamingTextEditor::makeTransitionGroup(const StreamingTextConfig &item)
{
	transitionBox = makeChoiceBox(
		{{"none", "无 (直接替换)"}, {"cut", "切换"}, {"fade", "淡出"}, {"swipe", "滑动"}, {"slide", "飞入"}},
		item.transition);
	directionLabel = new QLabel("方向:");
	directionBox = makeChoiceBox({{"left", "从左"}, {"right", "从右"}, {"top", "从上"}, {"bottom", "从下"}},
				     item.transDir);
	// The spin boxes clamp: an item with a slideTime of 200 is shown, and returned, as 500.
	stayBox = makeSpinBox(500, 60000, 500, " ms", item.slideTime);
	durationBox = makeSpinBox(100, 3000, 50, " ms", item.transSpeed);
	loopBox = makeCheckBox("循环", item.loop);
	// Sets the first state by hand, as the transition was chosen before the signal was connected.
	updateTransitionControls();
	connect(transitionBox, &QComboBox::currentIndexChanged, this, &StreamingTextEditor::updateTransitionControls);

	auto *rows = new QVBoxLayout;
	rows->addLayout(makeRow({"过渡效果:", Wide{transitionBox}, Gap{12}, directionLabel, Wide{directionBox}}));
	rows->addLayout(makeRow({"停留时间:", stayBox, Gap{8}, "过渡时长:", durationBox, Gap{8}, loopBox, Stretch{}}));
	return makeGroup("文字轮播过渡 (多条文字时生效)", rows);
}

QGroupBox *StreamingTextEditor::makeEffectGroup(const StreamingTextConfig &item)
{
	effectBox = makeChoiceBox({{"rainbow", "七彩流光"},
				   {"custom_sweep", "自定义流光"},
				   {"retro_tube", "复古灯管"},
				   {"jelly_bounce", "果冻弹跳"},
				   {"heartbeat", "心跳节奏"},
				   {"shake", "震动警告"},
				   {"typewriter", "打字机效果"}},
				  item.effect);
	QWidget *speedRow = makeSpeedRow(item);
	// The colour and stroke rows stay, because a slideshow has a text colour and a stroke too.
	hideInSlideshow({effectBox, speedRow});

	auto *rows = new QVBoxLayout;
	rows->addWidget(effectBox);
	rows->addWidget(makeColorRow(item));
	rows->addWidget(makeStrokeRow(item));
	rows->addWidget(speedRow);
	return makeGroup(isSlideshow ? "文字样式" : "流光效果", rows);
}

QWidget *StreamingTextEditor::makeColorRow(const StreamingTextConfig &item)
{
	startButton = new ColorButton(item.color1);
	endButton = new ColorButton(item.color2);
	textColorButton = new ColorButton(item.textColor);
	// In a widget of their own, so that the labels are hidden along with the buttons.
	QWidget *effectColors = makeRowWidget(0, {"渐变起始色:", startButton, "渐变结束色:", endButton});
	hideInSlideshow({effectColors});
	return makeRowWidget(8, {effectColors, "文字颜色:", textColorButton, Stretch{}});
}

QWidget *StreamingTextEditor::makeStrokeRow(const StreamingTextConfig &item)
{
	strokeBox = makeCheckBox("启用描边", item.stroke);
	strokeButton = new ColorButton(item.strokeColor);
	strokeWidthBox = makeSpinBox(1, 20, 1, " px", item.strokeWidth);
	enableWhileChecked(strokeBox, {strokeButton, strokeWidthBox});
	return makeRowWidget(4, {strokeBox, "描边颜色:", strokeButton, "描边粗细:", strokeWidthBox, Stretch{}});
}

QWidget *StreamingTextEditor::makeSpeedRow(const StreamingTextConfig &item)
{
	// Tenths of the speed: 2.46 gives 24.6 and then 25, and 12 is held to 100. Clamping before
	// rounding keeps a huge value from overflowing the int.
	speedSlider = horizontalSlider(100, qRound(std::clamp(item.speed * 10, 0.0, 100.0)));

	auto *label = new QLabel;
	label->setFixedWidth(45);
	const auto showSpeed = [label](int tenths) { label->setText(QString("%1s").arg(tenths / 10.0, 0, 'f', 1)); };
	showSpeed(speedSlider->value());
	connect(speedSlider, &QSlider::valueChanged, label, showSpeed);
	return makeRowWidget(0, {"动画速度:", Wide{speedSlider}, label});
}

QGroupBox *StreamingTextEditor::makeThemeGroup(const StreamingTextConfig &item)
{
	themeBox = new QComboBox;
	themeBox->addItem("自定义 (手动配色)", customStyleKey);
	addChoices(themeBox, streamingTextColorThemes());
	// An item that names a theme keeps its own colours until the user chooses another.
	selectKey(themeBox, item.colorTheme);
	// In a slideshow the theme box is hidden, so a lock could not be undone and the text colour
	// would be out of reach.
	unlockColors(isSlideshow || currentKey(themeBox) == customStyleKey);
	connect(themeBox, &QComboBox::currentIndexChanged, this, &StreamingTextEditor::applyColorTheme);

	QGroupBox *group = makeGroup("配色预设 (选中预设后颜色将被锁定，选\"自定义\"可手动配色)", makeRow({themeBox}));
	hideInSlideshow({group});
	return group;
}

QGroupBox *StreamingTextEditor::makeGradientGroup(const StreamingTextConfig &item)
{
	gradientBox = makeCheckBox("启用渐变", item.gradient);
	gradientButton = new ColorButton(item.gradColor);
	angleBox = makeSpinBox(0, 360, 1, " °", item.gradDir);
	QWidget *details = makeRowWidget(0, {"渐变色:", gradientButton, Gap{8}, "渐变方向:", angleBox});
	enableWhileChecked(gradientBox, {details});
	return makeGroup("渐变", makeRow({gradientBox, Gap{8}, details, Stretch{}}));
}

QLayout *StreamingTextEditor::makeButtonRow(const QString &sceneName)
{
	QPushButton *save = pushButton("保存修改", this, &StreamingTextEditor::saveStreamingTextEditor);
	save->setDefault(true);
	auto *row = new QHBoxLayout;
	if (!sceneName.isEmpty())
		row->addWidget(plainLabel(QString("保存到场景：%1").arg(sceneName)));
	row->addLayout(buttonRow({pushButton("取消", this, &QDialog::reject), save}));
	return row;
}

// An explicit hide outlasts the showing of the parent, so this may be called while the form is
// still being built.
void StreamingTextEditor::hideInSlideshow(const QWidgetList &widgets) const
{
	if (isSlideshow)
		std::ranges::for_each(widgets, &QWidget::hide);
}

// Works on locked buttons as well, since disabling stops the user's clicks but not setColor.
void StreamingTextEditor::setColors(const StreamingTextColors &colors)
{
	startButton->setColor(colors.start);
	endButton->setColor(colors.end);
	textColorButton->setColor(colors.text);
}

void StreamingTextEditor::unlockColors(bool unlocked)
{
	for (ColorButton *button : {startButton, endButton, textColorButton})
		button->setEnabled(unlocked);
}

void StreamingTextEditor::applyColorTheme()
{
	const StreamingTextColorTheme *theme = findByKey(streamingTextColorThemes(), currentKey(themeBox));
	// A key without a theme, as on the custom row, frees the buttons and leaves the last colours
	// as a start.
	unlockColors(!theme);
	if (theme)
		setColors(theme->colors);
}

void StreamingTextEditor::applyStreamingTextPreset()
{
	const StreamingTextPreset *preset = findByKey(streamingTextPresets(), currentKey(presetBox));
	if (!preset)
		return;

	// Most presets name an effect that the box lacks; it then only chooses the theme. If that changes the
	// theme, the theme's colours replace the preset's.
	selectKey(effectBox, preset->effect);
	setColors(preset->colors);
	// Selecting a row that is already current emits no signal, and then the preset's own colours
	// stay.
	selectKey(themeBox, colorThemeOfEffect(preset->effect));

	speedSlider->setValue(preset->speedInTenths);
	sizeBox->setValue(preset->fontSize);
	boldBox->setChecked(preset->bold);
	strokeBox->setChecked(preset->stroke);
	strokeButton->setColor(preset->strokeColor);
	strokeWidthBox->setValue(preset->strokeWidth);
	// Changing the transition also runs updateTransitionControls; a control that this disables
	// still takes the values set below.
	selectKey(transitionBox, preset->transition);
	selectKey(directionBox, preset->transDir);
	loopBox->setChecked(preset->loop);
	stayBox->setValue(preset->slideTime);
	durationBox->setValue(preset->transSpeed);
	selectKey(alignBox, preset->align);
}

void StreamingTextEditor::updateTransitionControls()
{
	const QString transition = currentKey(transitionBox);
	// "fade" leaves only the direction disabled, "cut" the duration as well, and "none" all of
	// them. A disabled control keeps its value, and editedItem still returns it.
	const bool hasDirection = transition == "slide" || transition == "swipe";
	directionLabel->setEnabled(hasDirection);
	directionBox->setEnabled(hasDirection);
	stayBox->setEnabled(transition != "none");
	loopBox->setEnabled(transition != "none");
	durationBox->setEnabled(transition != "none" && transition != "cut");
}

// Tests the text as it would be returned: "| |" becomes two newlines around a space and is
// refused, while "|a" passes.
void StreamingTextEditor::saveStreamingTextEditor()
{
	// Bars alone make only empty slides, which would blank every streaming text in the scene.
	if (editedItem().text.trimmed().isEmpty())
		showWarning(this, "提示", "请输入文字内容");
	else
		accept();
}

} // namespace quelvar
