#include "platform/powershell.hpp"

#include "platform/text.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

using testing::HasSubstr;
using testing::Not;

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
	EXPECT_THAT(pack, HasSubstr(R"(GetFullPath('C:\备份\it''s [1]'))"));
	EXPECT_THAT(pack, HasSubstr(R"(Open('C:\备份\it''s [1].zip', 'Create', )"));

	const std::string unpack = extractArchiveCommand(zip, folder);
	EXPECT_THAT(unpack, HasSubstr(R"(GetFullPath('C:\备份\it''s [1]'))"));
	EXPECT_THAT(unpack, HasSubstr(R"(Open('C:\备份\it''s [1].zip', )"));

	// Each travels as one double-quoted argument.
	EXPECT_EQ((pack + unpack).find_first_of("\"\r\n"), std::string::npos);
}

// PowerShell itself cannot run here, so what matters in its text is checked.
TEST(PowerShell, PacksLargeAndHiddenFilesWithUtf8NamesAndTellsWhyItFailed)
{
	const std::string pack = createArchiveCommand(pathFromUtf8("C:/备份/a"), pathFromUtf8("C:/备份/a.zip"));
	// Compress-Archive refuses files of 2 GiB and more, and passes over hidden ones.
	EXPECT_THAT(pack, Not(HasSubstr("Compress-Archive")));
	EXPECT_THAT(pack,
		    HasSubstr("[IO.Compression.ZipFile]::Open('C:\\备份\\a.zip', 'Create', [Text.Encoding]::UTF8)"));
	// Every entry, hidden and system ones too, at any depth; a folder's entry ends in a slash.
	EXPECT_THAT(pack, HasSubstr("[IO.Directory]::EnumerateFileSystemEntries($root, '*', 'AllDirectories')"));
	EXPECT_THAT(pack, HasSubstr("$zip.CreateEntry($name + '/')"));
	EXPECT_THAT(pack, HasSubstr("CreateEntryFromFile($zip, $path, $name)"));
	EXPECT_THAT(pack, HasSubstr("$name = $path.Substring($root.Length).Replace('\\', '/')"));
	EXPECT_THAT(pack, HasSubstr("finally { $zip.Dispose() }"));

	for (const std::string &command :
	     {pack, extractArchiveCommand(pathFromUtf8("C:/a.zip"), pathFromUtf8("C:/a"))}) {
		EXPECT_THAT(command, HasSubstr("$ErrorActionPreference = 'Stop'"));
		EXPECT_THAT(command, HasSubstr("[Console]::WriteLine($_.Exception.Message); exit 1"));
	}
}

} // namespace
} // namespace quelvar::platform
