/*
 * Opens real dialogs and lets a DialogScript answer them. The prompts block until they are closed,
 * so each answer has to be set up before the call that shows its dialog. Besides the answers, the
 * tests check that long or foreign text cannot push a box off the screen.
 */
#include "common/prompts.hpp"

#include "common/safe-name.hpp"

#include "support/dialog-script.hpp"
#include "support/qt.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

namespace quelvar::test {
namespace {

TEST(Prompts, AParentThatDiesMeanwhileIsARefusal)
{
	auto *parent = new QWidget;
	DialogScript dialogs;
	dialogs.expect("确认", [parent](QDialog &dialog) {
		EXPECT_EQ(dynamic_cast<QMessageBox &>(dialog).textFormat(), Qt::PlainText);
		// Qt deletes children with their parent, so the box vanishes while its call is still
		// waiting. The result must be a refusal, although Yes is the default.
		delete parent;
	});
	EXPECT_FALSE(askYesNo(parent, "确认", "<img src=x>", DefaultAnswer::Yes));
}

TEST(Prompts, AnswersComeBack)
{
	DialogScript dialogs;
	dialogs.expectBox("确认", "继续", QMessageBox::Yes);
	dialogs.expectInput("选择", "乙");
	dialogs.expect("密码", [](QDialog &dialog) { dialog.reject(); });
	EXPECT_TRUE(askYesNo(nullptr, "确认", "是否继续？", DefaultAnswer::No));
	EXPECT_EQ(askChoice(nullptr, "选择", "", {"甲", "乙"}), "乙");
	// A cancelled password gives an empty string.
	EXPECT_EQ(askPassword(nullptr, "密码", ""), "");
}

TEST(Prompts, ABoxStaysOnTheScreenWithTheStartOfItsText)
{
	const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
	const QString texts[] = {QString("拒").repeated(100000), QString("一行\n").repeated(2000),
				 QString("x").repeated(2000000), "一行\n两行"};
	DialogScript dialogs;
	for (const QString &text : texts) {
		dialogs.expect("验证失败", [&](QDialog &dialog) {
			auto &box = dynamic_cast<QMessageBox &>(dialog);
			const QAbstractButton *ok = box.button(QMessageBox::Ok);
			EXPECT_LE(box.frameGeometry().height(), screen.height());
			EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
			if (text.size() < 100)
				EXPECT_EQ(box.text(), text);
			else
				EXPECT_TRUE(text.startsWith(box.text().section('\n', 0, -3))) << box.text().size();
			box.accept();
		});
		QElapsedTimer timer;
		timer.start();
		showWarning(nullptr, "验证失败", text);
		EXPECT_LT(timer.elapsed(), 2000);
	}
}

TEST(Prompts, AServersTextIsCutShortAndNeverInsideACharacter)
{
	EXPECT_EQ(serverText("密码错误"), "密码错误");
	EXPECT_EQ(serverText(QString(300, 'x')), QString(300, 'x'));
	EXPECT_EQ(serverText(QString(100000, 'x')), QString(300, 'x') + "……");
	// An emoji takes two UTF-16 units: 1 + 2 × 149 = 299, and one more would reach 301. A cut at
	// 300 would split a pair.
	EXPECT_EQ(serverText("x" + QString("😀").repeated(200)), "x" + QString("😀").repeated(149) + "……");
}

} // namespace
} // namespace quelvar::test
