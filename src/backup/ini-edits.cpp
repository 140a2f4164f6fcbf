/*
 * Edits INI text in memory, and leaves reading and writing the file to the caller. Both edits find
 * their section by its header and replace whole lines in it.
 */
#include "backup/ini-edits.hpp"

#include <QRegularExpression>

#include <algorithm>

namespace quelvar {

namespace {

QString fixLocationsLine(const QString &line, const QString &configDir)
{
	for (const char *key : {"Configuration=", "SceneCollections=", "Profiles="}) {
		if (line.trimmed().startsWith(key) && line.trimmed() != key + configDir)
			return key + configDir;
	}
	return line;
}

QString withFinalLineBreak(const QString &text)
{
	// Empty text stays empty, so a section added to it does not start with a blank line.
	return text.isEmpty() || text.endsWith('\n') ? text : text + '\n';
}

} // namespace

QString withProfileName(const QString &basicIni, const QString &name)
{
	const QString nameLine = "Name=" + name;
	// The lazy group stops before the next line that starts with "[", or at the end of the text.
	// In "[General]\nName=a\n" it captures "\nName=a", as $ also matches before a final line
	// break.
	const QRegularExpression general(R"(\[General\](.*?)(\n\[|$))", QRegularExpression::DotMatchesEverythingOption);
	const QRegularExpressionMatch section = general.match(basicIni);
	if (!section.hasMatch())
		return withFinalLineBreak(basicIni) + "[General]\n" + nameLine + '\n';

	// The first item is what follows the header on its own line, mostly nothing, so an appended
	// name still gets a line of its own.
	QStringList lines = section.captured(1).split('\n');
	const auto old =
		std::ranges::find_if(lines, [](const QString &line) { return line.trimmed().startsWith("Name="); });
	if (old == lines.end())
		lines.append(nameLine);
	else
		*old = nameLine;
	return basicIni.left(section.capturedStart(1)) + lines.join('\n') + basicIni.mid(section.capturedEnd(1));
}

QString withLocations(const QString &globalIni, const QString &configDir)
{
	QStringList lines = globalIni.split('\n');
	bool inLocations = false;
	for (QString &line : lines) {
		if (line.trimmed().startsWith('['))
			inLocations = line.trimmed() == "[Locations]";
		else if (inLocations)
			line = fixLocationsLine(line, configDir);
	}
	const QString edited = lines.join('\n');
	// Unchanged text goes back without an added line break, so that a caller can compare the two
	// and skip the write.
	return edited == globalIni ? edited : withFinalLineBreak(edited);
}

} // namespace quelvar
