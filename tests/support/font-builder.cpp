/*
 * Builds TrueType data with chosen names, either a bare font with nothing but a name table or a
 * real font whose name table is replaced. Both share nameTable, and all numbers go through
 * bigEndian.
 */
#include "support/font-builder.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quelvar::test {

namespace {

std::string nameTable(const std::vector<FontName> &names)
{
	std::string records;
	std::string storage;
	for (const FontName &name : names) {
		const size_t start = storage.size();
		for (const char16_t unit : name.text)
			storage += bigEndian(unit, name.platform == 1 ? 1 : 2);
		for (const int field : {name.platform, name.encoding, name.language, name.nameId})
			records += bigEndian(field, 2);
		records += bigEndian(storage.size() - start, 2) + bigEndian(start, 2);
	}
	// The header takes 6 bytes and each record 12, so with two names the texts start at byte 30.
	return bigEndian(0, 2) + bigEndian(names.size(), 2) + bigEndian(6 + records.size(), 2) + records + storage;
}

} // namespace

// Writes the low bytes, highest first: 0x0102 in two bytes gives 1, then 2.
std::string bigEndian(uint64_t value, int bytes)
{
	std::string text;
	while (bytes-- > 0)
		text += static_cast<char>(value >> 8 * bytes);
	return text;
}

std::string fontOfNamesOnly(const std::vector<FontName> &names)
{
	const std::string table = nameTable(names);
	return bigEndian(0x00010000, 4) + bigEndian(1, 2) + bigEndian(0, 6) + "name" + bigEndian(0, 4) +
	       bigEndian(28, 4) + bigEndian(table.size(), 4) + table;
}

std::string workingFont(std::vector<FontName> familyNames)
{
	std::ostringstream original;
	original << std::ifstream("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary).rdbuf();
	std::string font = original.str();

	familyNames.push_back({.text = u"Regular", .nameId = 2});
	// The full name repeats the first family name, so the list must not be empty.
	familyNames.push_back({.text = familyNames.front().text, .nameId = 4});
	const std::string table = nameTable(familyNames);
	const std::string place = bigEndian(font.size(), 4) + bigEndian(table.size(), 4);
	// The tag and checksum take 8 bytes, then come offset and length. They now point past the old
	// end, so no other table moves.
	std::ranges::copy(place, &font.at(font.find("name") + 8));
	return font + table;
}

} // namespace quelvar::test
