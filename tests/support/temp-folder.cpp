/*
 * Keeps a randomly named folder in the system's temporary directory, and writes and reads files
 * below it as raw bytes.
 */
#include "support/temp-folder.hpp"

#include "platform/text.hpp"

#include <fstream>
#include <random>
#include <sstream>

namespace quelvar::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : root(fs::temp_directory_path() / ("quelvar-" + std::to_string(std::random_device()())))
{
	fs::create_directories(root);
}

TempFolder::~TempFolder()
{
	// With an error code a failed removal is ignored instead of thrown out of the destructor.
	std::error_code ignored;
	fs::remove_all(root, ignored);
}

fs::path TempFolder::operator/(std::string_view name) const
{
	return root / platform::pathFromUtf8(name).make_preferred();
}

fs::path TempFolder::write(std::string_view name, std::string_view contents) const
{
	fs::path file = *this / name;
	fs::create_directories(file.parent_path());
	// Binary mode keeps Windows from changing line ends. The unnamed stream closes at the end of
	// the statement, so the file is complete on return.
	std::ofstream(file, std::ios::binary) << contents;
	return file;
}

std::string TempFolder::read(std::string_view name) const
{
	std::ostringstream contents;
	contents << std::ifstream(*this / name, std::ios::binary).rdbuf();
	return contents.str();
}

} // namespace quelvar::test
