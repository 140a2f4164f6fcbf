/*
 * Runs real commands through runHidden and checks what it reports of output, exit code and
 * deadline.
 */
#include "platform/windows/child-process.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

using namespace std::chrono_literals;

// cmd.exe stands in for PowerShell, which Wine lacks.
ArchiveResult runCmd(const std::wstring &command, std::chrono::milliseconds limit)
{
	// The limit becomes a point in time here, so starting the process counts against it too.
	return runHidden(systemProgram(L"cmd.exe"), L"/c " + command, {std::chrono::steady_clock::now() + limit});
}

TEST(ChildProcess, CollectsBothOutputsAndTheExitCode)
{
	// 1>&2 sends the second word to the error output, so finding both words proves that both
	// streams are read.
	const ArchiveResult result = runCmd(L"\"echo first& echo second 1>&2& exit 3\"", 60s);
	EXPECT_FALSE(result.timedOut);
	EXPECT_EQ(result.exitCode, 3);
	EXPECT_THAT(result.output, AllOf(testing::HasSubstr("first"), testing::HasSubstr("second")));

	// A program that cannot be started gives a result that is not ok, rather than an exception.
	EXPECT_FALSE(runHidden(systemProgram(L"missing.exe"), L"", {}).ok());
}

TEST(ChildProcess, IsKilledAtTheDeadline)
{
	// A hundred million lines cannot be printed in 500 ms, so the command is still writing when
	// its time is up.
	const ArchiveResult result = runCmd(L"for /l %i in (1,1,100000000) do @echo %i", 500ms);
	EXPECT_TRUE(result.timedOut);
	EXPECT_FALSE(result.ok());
}

} // namespace
} // namespace quelvar::platform
