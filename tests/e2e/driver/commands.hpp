#pragma once

#include <QJsonObject>

#include <functional>
#include <map>

namespace quelvar::test {

// Each runs on the GUI thread, takes the request and gives the result. A failure is an exception.
using Commands = std::map<QString, std::function<QJsonValue(const QJsonObject &)>>;

Commands widgetCommands();
Commands obsCommands();

} // namespace quelvar::test
