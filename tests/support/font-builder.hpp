#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelvar::test {

inline constexpr int simplifiedChinese = 2052;
inline constexpr int traditionalChinese = 1028;
inline constexpr int usEnglish = 1033;

struct FontName {
	std::u16string text; // Stored as Latin-1 for platform 1, else as UTF-16.
	int language = usEnglish;
	int platform = 3;
	int encoding = 1;
	int nameId = 1;
};

std::string bigEndian(uint64_t value, int bytes);

// A table directory with one record, which starts at byte 12, and the name table at byte 28. No system loads it.
std::string fontOfNamesOnly(const std::vector<FontName> &names);

// A real TrueType font under other names.
std::string workingFont(std::vector<FontName> familyNames);

} // namespace quelvar::test
