#include "common/prompts.hpp"

#include "support/dialog-script.hpp"
#include "support/qt.hpp"

namespace quelvar::test {
namespace {

TEST(Prompts, AParentThatDiesMeanwhileIsARefusal)
{
	auto *parent = new QWidget;
	DialogScript dialogs;
	dialogs.expect("确认", [parent](QDialog &dialog) {
		EXPECT_EQ(dynamic_cast<QMessageBox &>(dialog).textFormat(), Qt::PlainText);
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
	EXPECT_EQ(askPassword(nullptr, "密码", ""), "");
}

} // namespace
} // namespace quelvar::test
