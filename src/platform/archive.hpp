#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace quelvar::platform {

struct ArchiveResult {
	bool timedOut = false; // Also set when the work was cancelled.
	int exitCode = 0;
	std::string output; // What went wrong, in the archiver's words.

	bool ok() const { return !timedOut && exitCode == 0; }
};

// When to give up.
struct Deadline {
	std::chrono::steady_clock::time_point time;
	std::function<bool()> isCancelled = [] { return false; };

	bool hasPassed() const { return std::chrono::steady_clock::now() >= time || isCancelled(); }
};

// Unpacks into an existing folder, over the files that are there. Entry names are UTF-8 when they are flagged
// so and GBK otherwise, with either separator. An entry that would land outside the folder fails the run, and
// no link is ever made.
ArchiveResult extractArchive(const std::filesystem::path &zip, const std::filesystem::path &folder,
			     const Deadline &deadline);

// Packs the folder's contents, without the folder itself.
ArchiveResult createArchive(const std::filesystem::path &folder, const std::filesystem::path &zip,
			    const Deadline &deadline);

} // namespace quelvar::platform
