#include "platform/powershell.hpp"

#include "platform/text.hpp"

#include <utility>

namespace quelvar::platform {
namespace {

std::string quotePath(const std::filesystem::path &path)
{
	return quoteForPowerShell(withBackslashes(path));
}

// Left to itself, PowerShell carries on after most errors and exits with 0.
std::string failingLoudly(const std::string &statements)
{
	return "$ErrorActionPreference = 'Stop'; $ProgressPreference = 'SilentlyContinue'; try { " + statements +
	       " } catch { [Console]::OutputEncoding = [Text.UTF8Encoding]::new($false); "
	       "[Console]::WriteLine($_.Exception.Message); exit 1 }";
}

// Statements that set $root to the folder, ending in a backslash, and $zip to the ZIP opened in that mode.
std::string openedZip(const std::filesystem::path &zip, const std::filesystem::path &folder, const std::string &mode)
{
	return "Add-Type -AssemblyName System.IO.Compression, System.IO.Compression.FileSystem; "
	       "$root = [IO.Path]::GetFullPath(" +
	       quotePath(folder) + ").TrimEnd('\\') + '\\'; $zip = [IO.Compression.ZipFile]::Open(" + quotePath(zip) +
	       ", " + mode + "); ";
}

} // namespace

std::string quoteForPowerShell(std::string text)
{
	// PowerShell takes the typographic single quotes for quotes too.
	for (const std::string quote : {"'", "‘", "’", "‚", "‛"}) {
		const std::string doubled = quote + quote;
		text = replaceAll(std::move(text), quote, doubled);
	}
	return "'" + text + "'";
}

// Expand-Archive, as Windows ships it, neither keeps entries inside the target nor takes a code page.
std::string extractArchiveCommand(const std::filesystem::path &zip, const std::filesystem::path &folder)
{
	return failingLoudly(
		openedZip(zip, folder, "'Read', [Text.Encoding]::GetEncoding(936)") +
		"try { "
		// A ZIP bomb cannot fill the disk: what it announces must fit, and no more than that is written.
		"$left = 0; foreach ($entry in $zip.Entries) { $left += $entry.Length }; "
		"$free = [long]::MaxValue; try { $free = [IO.DriveInfo]::new($root.Substring(0, 3)).AvailableFreeSpace } "
		"catch { }; "
		"if ($left -gt $free) { throw ('磁盘空间不足：解压需要 ' + [Math]::Floor($left / 1MB) + ' MB，只剩 ' + "
		"[Math]::Floor($free / 1MB) + ' MB') }; "
		"$buffer = [byte[]]::new(65536); "
		"foreach ($entry in $zip.Entries) { "
		"$target = [IO.Path]::GetFullPath([IO.Path]::Combine($root, $entry.FullName)); "
		"if (-not $target.StartsWith($root, [StringComparison]::OrdinalIgnoreCase)) "
		"{ throw ('Entry outside the target folder: ' + $entry.FullName) }; "
		"[void][IO.Directory]::CreateDirectory([IO.Path]::GetDirectoryName($target)); "
		"if ($entry.Name) { $in = $entry.Open(); try { $out = [IO.File]::Create($target); try { "
		"while (($count = $in.Read($buffer, 0, $buffer.Length)) -gt 0) { $left -= $count; "
		"if ($left -lt 0) { throw '压缩包解压后的内容多于它所声明的大小，已停止' }; $out.Write($buffer, 0, $count) } "
		"} finally { $out.Dispose() } } finally { $in.Dispose() } } "
		"} } finally { $zip.Dispose() }");
}

// Compress-Archive, as Windows ships it, refuses files of 2 GiB and more, and leaves hidden files out. Every folder
// gets an entry, so that an empty one is unpacked too.
std::string createArchiveCommand(const std::filesystem::path &folder, const std::filesystem::path &zip)
{
	return failingLoudly(
		openedZip(zip, folder, "'Create', [Text.Encoding]::UTF8") +
		"try { foreach ($path in [IO.Directory]::EnumerateFileSystemEntries($root, '*', 'AllDirectories')) { "
		"$name = $path.Substring($root.Length).Replace('\\', '/'); "
		"if ([IO.Directory]::Exists($path)) { [void]$zip.CreateEntry($name + '/') } "
		"else { [void][IO.Compression.ZipFileExtensions]::CreateEntryFromFile($zip, $path, $name) } "
		"} } finally { $zip.Dispose() }");
}

} // namespace quelvar::platform
