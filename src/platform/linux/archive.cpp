/*
 * Unpacks and packs ZIP archives with libarchive. Both entry points run their work inside attempt,
 * which sets a UTF-8 locale for the thread and turns what is thrown into an ArchiveResult, so a
 * libarchive error, a bad entry name or a passed deadline leaves the work as an exception.
 * Extraction first adds up the sizes that the archive announces, then spends that sum as an
 * allowance while it writes. A failed run leaves behind what it had already written.
 */
#include "platform/archive.hpp"

#include "platform/owned.hpp"
#include "platform/text.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t blockSize = 65536;

// Not a std::exception, so the handler for ordinary errors cannot take it.
struct DeadlinePassed {};

// libarchive converts entry names to and from the calling thread's locale.
class Utf8Locale {
public:
	Utf8Locale() = default;
	Utf8Locale(const Utf8Locale &) = delete;
	Utf8Locale &operator=(const Utf8Locale &) = delete;
	~Utf8Locale() { uselocale(previous); }

private:
	// The order of these two members matters: the new locale must exist before it is installed,
	// and the destructor puts the old one back before the new one is freed.
	Owned<std::remove_pointer_t<locale_t>, freelocale> utf8{newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)};
	locale_t previous = uselocale(utf8.get());
};

la_ssize_t checked(archive *handle, la_ssize_t status)
{
	// ARCHIVE_EOF and byte counts are positive and pass through. ARCHIVE_WARN is negative, so a
	// mere warning ends the work too.
	if (status >= ARCHIVE_OK)
		return status;
	const char *reason = archive_error_string(handle);
	throw std::runtime_error(reason ? reason : "Damaged archive");
}

void check(const Deadline &deadline)
{
	if (deadline.hasPassed())
		throw DeadlinePassed{};
}

template <typename Work>
ArchiveResult attempt(Work work)
{
	const Utf8Locale locale;
	try {
		work();
		return {};
	} catch (const DeadlinePassed &) {
		return {.timedOut = true, .exitCode = 1, .output = {}};
	} catch (const std::exception &error) {
		return {.exitCode = 1, .output = error.what()};
	}
}

fs::path targetInside(const fs::path &folder, archive_entry *entry)
{
	const char *rawName = archive_entry_pathname(entry);
	const std::string name = replaceAll(rawName ? rawName : "", "\\", "/");
	// With backslashes already turned into slashes, normalising catches both spellings:
	// "a\..\..\b" becomes "../b" and is refused. A colon in second place marks a drive, as in
	// "C:/b".
	const fs::path relative = fs::path(name).lexically_normal();
	if (relative.empty() || relative.is_absolute() || *relative.begin() == ".." || name.find(':') == 1)
		throw std::runtime_error("Entry outside the target folder: " + name);
	return folder / relative;
}

// The sum of the sizes that the ZIP's directory gives its entries.
int64_t announcedSize(const fs::path &zip)
{
	const Owned<archive, archive_read_free> owner(archive_read_new());
	archive *reader = owner.get();
	checked(reader, archive_read_support_format_zip_seekable(reader));
	checked(reader, archive_read_open_filename(reader, zip.c_str(), blockSize));
	int64_t total = 0;
	archive_entry *entry = nullptr;
	while (checked(reader, archive_read_next_header(reader, &entry)) != ARCHIVE_EOF)
		total += archive_entry_size(entry);
	return total;
}

// A ZIP bomb cannot fill the disk: what it announces must fit, and no more than that is written.
int64_t checkSpace(const fs::path &zip, const fs::path &folder)
{
	const int64_t needed = announcedSize(zip);
	const auto available = static_cast<int64_t>(fs::space(folder).available);
	if (needed > available)
		throw std::runtime_error("磁盘空间不足：解压需要 " + std::to_string(needed >> 20) + " MB，只剩 " +
					 std::to_string(available >> 20) + " MB");
	return needed;
}

// The allowance is shared by the files of one archive. With 100 bytes announced, a first file of
// 60 leaves 40; a second that yields 50 takes it to -10 and throws before that block is written.
void extractFile(archive *reader, const fs::path &target, const Deadline &deadline, int64_t &allowance)
{
	std::ofstream file(target, std::ios::binary);
	std::vector<char> block(blockSize);
	while (const la_ssize_t count = checked(reader, archive_read_data(reader, block.data(), block.size()))) {
		check(deadline);
		allowance -= count;
		if (allowance < 0)
			throw std::runtime_error("压缩包解压后的内容多于它所声明的大小，已停止");
		file.write(block.data(), count);
	}
	// A file that could not be opened is noticed here, as its stream stays failed through the
	// writes.
	if (!file.flush())
		throw std::runtime_error("Cannot write " + target.string());
}

void packFile(archive *writer, const fs::path &source, const Deadline &deadline)
{
	std::ifstream file(source, std::ios::binary);
	std::vector<char> block(blockSize);
	// A short last block fails the stream but still has a count: 100000 bytes come as 65536, then
	// 34464, then 0. A file that could not be opened gives 0 without reaching its end, and so
	// throws below.
	while (file.read(block.data(), blockSize).gcount() > 0) {
		check(deadline);
		checked(writer, archive_write_data(writer, block.data(), file.gcount()));
	}
	if (!file.eof())
		throw std::runtime_error("Cannot read " + source.string());
}

} // namespace

ArchiveResult extractArchive(const fs::path &zip, const fs::path &folder, const Deadline &deadline)
{
	return attempt([&] {
		const Owned<archive, archive_read_free> owner(archive_read_new());
		archive *reader = owner.get();
		checked(reader, archive_read_support_format_zip_seekable(reader));
		// Applies to names that the ZIP does not mark as UTF-8.
		checked(reader, archive_read_set_options(reader, "hdrcharset=CP936"));
		checked(reader, archive_read_open_filename(reader, zip.c_str(), blockSize));
		int64_t allowance = checkSpace(zip, folder);

		archive_entry *entry = nullptr;
		while (checked(reader, archive_read_next_header(reader, &entry)) != ARCHIVE_EOF) {
			check(deadline);
			const fs::path target = targetInside(folder, entry);
			// A name that ends in a slash has no file name part and counts as a folder, whatever
			// type the entry gives.
			const bool isFolder = archive_entry_filetype(entry) == AE_IFDIR || !target.has_filename();
			fs::create_directories(isFolder ? target : target.parent_path());
			if (!isFolder)
				extractFile(reader, target, deadline, allowance);
		}
	});
}

ArchiveResult createArchive(const fs::path &folder, const fs::path &zip, const Deadline &deadline)
{
	return attempt([&] {
		const Owned<archive, archive_write_free> owner(archive_write_new());
		archive *writer = owner.get();
		checked(writer, archive_write_set_format_zip(writer));
		checked(writer, archive_write_set_options(writer, "hdrcharset=UTF-8"));
		checked(writer, archive_write_open_filename(writer, zip.c_str()));

		for (const fs::directory_entry &item : fs::recursive_directory_iterator(folder)) {
			const bool isFolder = item.is_directory();
			const Owned<archive_entry, archive_entry_free> entry(archive_entry_new());
			archive_entry_set_pathname(entry.get(), item.path().lexically_relative(folder).c_str());
			archive_entry_set_mode(entry.get(), isFolder ? AE_IFDIR | 0755 : AE_IFREG | 0644);
			archive_entry_set_size(entry.get(), isFolder ? 0 : static_cast<la_int64_t>(item.file_size()));
			checked(writer, archive_write_header(writer, entry.get()));
			if (!isFolder)
				packFile(writer, item.path(), deadline);
		}
		// Closing writes the ZIP's directory. Freeing the writer would close it too, but a failure
		// would then go unseen.
		checked(writer, archive_write_close(writer));
	});
}

} // namespace quelvar::platform
