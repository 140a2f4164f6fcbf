#pragma once

#include <QSize>
#include <QString>

#include <optional>

// Whether OBS can show a file, asked of OBS itself before the file goes into a scene. Each blocks for as long as
// OBS takes to open the file, and may be called on any thread.
namespace quelvar {

// The picture's size as OBS decodes it, or nothing when OBS cannot.
std::optional<QSize> pictureSize(const QString &file);

// False only when OBS's media source gave up on the file before it had shown a frame or played a sound: a page
// of text, a picture, a file cut short.
bool playsAsMedia(const QString &file);

} // namespace quelvar
