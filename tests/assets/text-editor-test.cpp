#include "assets/text/text-editor.hpp"

#include "assets/text/color-button.hpp"
#include "streamtext/item-styles.hpp"
#include "support/dialog-script.hpp"
#include "support/qt.hpp"

#include <QColorDialog>
#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>

namespace quelvar::test {
namespace {

// Every value differs from its default, and is one that the editor can show.
StreamingTextConfig sampleItem()
{
	StreamingTextConfig item;
	item.text = "你好";
	item.fontSize = 90;
	item.effect = "heartbeat";
	item.color1 = "#111111";
	item.color2 = "#222222";
	item.textColor = "#333333";
	item.speed = 4.2;
	item.bold = item.loop = false;
	item.stroke = item.gradient = true;
	item.strokeColor = "#444444";
	item.strokeWidth = 7;
	item.transition = "swipe";
	item.transDir = "bottom";
	item.slideTime = 1500;
	item.transSpeed = 250;
	item.align = "right";
	item.gradColor = "#555555";
	item.gradDir = 135;
	return item;
}

QComboBox *boxWith(const QWidget &editor, const QString &key)
{
	for (QComboBox *box : editor.findChildren<QComboBox *>()) {
		if (box->findData(key) >= 0)
			return box;
	}
	throw std::runtime_error("No choice " + key.toStdString());
}

void choose(const QWidget &editor, const QString &key)
{
	QComboBox *box = boxWith(editor, key);
	box->setCurrentIndex(box->findData(key));
}

ColorButton *buttonOf(const QWidget &editor, const QString &color)
{
	for (ColorButton *button : editor.findChildren<ColorButton *>()) {
		if (button->color() == color)
			return button;
	}
	throw std::runtime_error("No button in " + color.toStdString());
}

QString colorsOf(const StreamingTextEditor &editor)
{
	const StreamingTextConfig item = editor.editedItem();
	return QStringList{item.color1, item.color2, item.textColor}.join(' ');
}

TEST(TextEditor, AnItemThatNamesAThemeComesBackUnchanged)
{
	StreamingTextConfig item = sampleItem();
	item.colorTheme = "ct_gold";
	const StreamingTextEditor editor(item, nullptr);
	EXPECT_EQ(boxWith(editor, "ct_gold")->currentText(), "金色奢华");
	EXPECT_FALSE(buttonOf(editor, "#111111")->isEnabled());

	StreamingTextConfig expected = sampleItem();
	expected.fontFamily = editor.editedItem().fontFamily; // Depends on what is installed.
	EXPECT_EQ(editor.editedItem(), expected);
}

TEST(TextEditor, WhatTheControlsCannotShowIsBroughtIntoRange)
{
	StreamingTextConfig item = sampleItem();
	item.text = "  早安|午安 ";
	item.effect = "fire";
	item.speed = 1e300;
	item.fontSize = 0;
	item.color1 = "red; background-image: url(x)";
	const StreamingTextEditor editor(item, nullptr);

	item = editor.editedItem();
	EXPECT_EQ(std::tie(item.text, item.effect, item.speed, item.fontSize, item.color1),
		  std::tuple("早安\n午安", "rainbow", 10.0, 12, "#ffffff"));
	EXPECT_THAT(labelTexts(editor), testing::Contains("10.0s"));
}

TEST(TextEditor, APresetsColorsGiveWayOnlyWhenTheThemeChanges)
{
	const StreamingTextEditor editor(sampleItem(), nullptr);
	choose(editor, "p_fire");
	EXPECT_EQ(editor.editedItem().effect, "heartbeat");
	EXPECT_EQ(boxWith(editor, "ct_fire")->currentData(), "ct_fire");

	choose(editor, "p_gold");
	EXPECT_EQ(editor.editedItem().effect, "rainbow");
	EXPECT_EQ(colorsOf(editor), "#ff00ff #00ffff #ffffff");
	choose(editor, "p_rainbow");
	choose(editor, "p_gold");
	EXPECT_EQ(colorsOf(editor), "#ffd700 #ff8c00 #ffffff");
	EXPECT_FALSE(buttonOf(editor, "#ffd700")->isEnabled());

	choose(editor, "p_sakura");
	EXPECT_EQ(colorsOf(editor), "#ffb7c5 #ff69b4 #ffffff");
	EXPECT_TRUE(buttonOf(editor, "#ffb7c5")->isEnabled());
	EXPECT_FALSE(buttonOf(editor, "#000000")->isEnabled());
}

TEST(TextEditor, EveryPresetFitsTheControls)
{
	for (const StreamingTextPreset &preset : streamingTextPresets()) {
		const StreamingTextEditor editor(sampleItem(), nullptr);
		choose(editor, preset.key);
		const StreamingTextConfig item = editor.editedItem();
		EXPECT_EQ(
			std::tie(item.speed, item.fontSize, item.bold, item.stroke, item.strokeColor, item.strokeWidth),
			std::tuple(preset.speedInTenths / 10.0, preset.fontSize, preset.bold, preset.stroke,
				   preset.strokeColor, preset.strokeWidth));
		EXPECT_EQ(std::tie(item.transition, item.transDir, item.slideTime, item.transSpeed, item.loop,
				   item.align),
			  std::tuple(preset.transition, preset.transDir, preset.slideTime, preset.transSpeed, true,
				     "center"));
	}
}

TEST(TextEditor, ATransitionEnablesOnlyWhatItUses)
{
	const StreamingTextEditor editor(sampleItem(), nullptr);
	const auto isEnabled = [&editor](int value) {
		return std::ranges::any_of(editor.findChildren<QSpinBox *>(), [value](QSpinBox *box) {
			return box->value() == value && box->isEnabled();
		});
	};
	// Stay, loop, duration, direction.
	const std::pair<const char *, std::array<bool, 4>> cases[] = {
		{"none", {false, false, false, false}},
		{"cut", {true, true, false, false}},
		{"fade", {true, true, true, false}},
		{"slide", {true, true, true, true}},
	};
	for (const auto &[key, expected] : cases) {
		choose(editor, key);
		const std::array enabled = {isEnabled(1500), findButton(editor, "循环")->isEnabled(), isEnabled(250),
					    boxWith(editor, "bottom")->isEnabled()};
		EXPECT_EQ(enabled, expected) << key;
	}
}

TEST(TextEditor, ASlideshowHasOnlyItsTextColor)
{
	StreamingTextConfig item = sampleItem();
	item.filePath = "folder/幻灯片_a.html";
	item.colorTheme = "ct_gold";
	const StreamingTextEditor editor(item, nullptr);
	EXPECT_EQ(editor.windowTitle(), "修改文本幻灯片");
	for (const char *key : {"p_gold", "ct_gold", "rainbow"})
		EXPECT_FALSE(boxWith(editor, key)->isVisibleTo(&editor)) << key;
	EXPECT_THAT(labelTexts(editor).filter(QRegularExpression("起始|结束|速度")), testing::IsEmpty());

	DialogScript dialogs;
	dialogs.expect("选择颜色", &QDialog::reject);
	dialogs.expect("选择颜色", [](QDialog &picker) {
		dynamic_cast<QColorDialog &>(picker).setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
		picker.accept();
	});
	buttonOf(editor, "#333333")->click();
	buttonOf(editor, "#333333")->click();
	EXPECT_EQ(colorsOf(editor), "#ffffff #ffffff #abcdef");
	EXPECT_EQ(editor.editedItem().effect, "none");
	EXPECT_EQ(editor.editedItem().speed, 3.0);
}

TEST(TextEditor, BlankTextIsNotSaved)
{
	for (const char *blank : {"  ", " | "}) {
		StreamingTextConfig item = sampleItem();
		item.text = blank;
		const StreamingTextEditor editor(item, nullptr);
		DialogScript dialogs;
		dialogs.expectBox("提示", "请输入文字内容");
		findButton(editor, "保存修改")->click();
		EXPECT_NE(editor.result(), QDialog::Accepted);
	}
}

} // namespace
} // namespace quelvar::test
