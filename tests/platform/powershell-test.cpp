#include "platform/powershell.hpp"

#include "platform/text.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

using testing::HasSubstr;

TEST(PowerShell, NoQuoteEndsAString)
{
	EXPECT_EQ(quoteForPowerShell("it's $(calc) `n"), "'it''s $(calc) `n'");
	EXPECT_EQ(quoteForPowerShell("a‘b’c‚d‛e“f"), "'a‘‘b’’c‚‚d‛‛e“f'");
}

TEST(PowerShell, PathsReachTheArchiveCommandsIntact)
{
	const auto folder = pathFromUtf8("C:/备份/it's [1]");
	const auto zip = pathFromUtf8("C:/备份/it's [1].zip");

	const std::string pack = createArchiveCommand(folder, zip);
	EXPECT_THAT(pack, HasSubstr(R"(Compress-Archive -Path 'C:\备份\it''s `[1`]\*' )"
				    R"(-DestinationPath 'C:\备份\it''s [1].zip' -Force)"));

	const std::string unpack = extractArchiveCommand(zip, folder);
	EXPECT_THAT(unpack, HasSubstr(R"(GetFullPath('C:\备份\it''s [1]'))"));
	EXPECT_THAT(unpack, HasSubstr(R"(Open('C:\备份\it''s [1].zip', )"));

	// Each travels as one double-quoted argument.
	EXPECT_EQ((pack + unpack).find_first_of("\"\r\n"), std::string::npos);
}

} // namespace
} // namespace quelvar::platform
