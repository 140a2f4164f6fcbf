#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quelvar::test {

// A new folder that is removed with all it holds. For the seam's tests; the others have TestFolder.
class TempFolder {
public:
	TempFolder();
	TempFolder(const TempFolder &) = delete;
	TempFolder &operator=(const TempFolder &) = delete;
	~TempFolder();

	const std::filesystem::path &path() const { return root; }

	// Names are UTF-8 and relative to the folder.
	std::filesystem::path operator/(std::string_view name) const;
	std::filesystem::path write(std::string_view name, std::string_view contents) const;
	std::string read(std::string_view name) const;

private:
	std::filesystem::path root;
};

} // namespace quelvar::test
