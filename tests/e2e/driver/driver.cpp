// Serves one line of JSON for each line of JSON, on a loopback port. Once OBS has loaded, the port and the
// process id are written to the file that QUELVAR_DRIVER_FILE names.

#include "e2e/driver/commands.hpp"

#include <obs-frontend-api.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

namespace quelvar::test {
namespace {

QJsonObject execute(const QJsonObject &request)
{
	Commands commands = widgetCommands();
	commands.merge(obsCommands());
	try {
		return {{"result", commands.at(request["command"].toString())(request)}};
	} catch (const std::exception &error) {
		return {{"error", error.what()}};
	}
}

void serve(QTcpSocket *client)
{
	while (client->canReadLine()) {
		const QJsonObject reply = execute(QJsonDocument::fromJson(client->readLine()).object());
		client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
		client->flush();
	}
}

void listen()
{
	auto *server = new QTcpServer(static_cast<QWidget *>(obs_frontend_get_main_window()));
	server->listen(QHostAddress::LocalHost);
	QObject::connect(server, &QTcpServer::newConnection, server, [server] {
		QTcpSocket *client = server->nextPendingConnection();
		QObject::connect(client, &QTcpSocket::readyRead, client, [client] { serve(client); });
	});

	QSaveFile file(qEnvironmentVariable("QUELVAR_DRIVER_FILE"));
	if (file.open(QIODevice::WriteOnly)) {
		file.write(QString("%1 %2").arg(server->serverPort()).arg(QCoreApplication::applicationPid()).toUtf8());
		file.commit();
	}
}

void onFrontendEvent(obs_frontend_event event, void *)
{
	if (event == OBS_FRONTEND_EVENT_FINISHED_LOADING)
		listen();
}

} // namespace
} // namespace quelvar::test

extern "C" Q_DECL_EXPORT void obs_module_set_pointer(obs_module_t *) {}

extern "C" Q_DECL_EXPORT uint32_t obs_module_ver()
{
	return LIBOBS_API_VER;
}

extern "C" Q_DECL_EXPORT bool obs_module_load()
{
	obs_frontend_add_event_callback(quelvar::test::onFrontendEvent, nullptr);
	return true;
}
