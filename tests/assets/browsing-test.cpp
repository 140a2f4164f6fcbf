#include "assets/library-test.hpp"

namespace quelvar::test {
namespace {

using Browsing = LibraryTest;

TEST_F(Browsing, OpensOnTheFirstPageOfPopularAssets)
{
	open();
	EXPECT_EQ(cards().size(), 12);
	EXPECT_EQ(server.requests("?page=").value(0)["target"], "/bucket-config.php?page=1&pageSize=12&category=hot");
}

} // namespace
} // namespace quelvar::test
