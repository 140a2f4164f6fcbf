/*
 * Looks up this test's own process by name.
 */
#include "platform/processes.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

TEST(Processes, AreFoundByTheirWholeName)
{
	const std::string ownName = OWN_NAME;
	EXPECT_TRUE(isProcessRunning(ownName));
	// Neither the end nor the beginning of a name may match.
	EXPECT_FALSE(isProcessRunning(ownName.substr(1)));
	EXPECT_FALSE(isProcessRunning(ownName.substr(0, 12)));
}

} // namespace
} // namespace quelvar::platform
