#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>

// Each helper makes one exchange, blocks until it ends, and shares nothing with any other. On a worker it
// gives up when the worker is asked to stop.
namespace quelvar {

struct HttpResult {
	int statusCode = 0; // 0 when no response arrived.
	QByteArray body;    // For a download: the number of bytes written, as decimal text.
	QString error;      // Set when the exchange itself failed; a bad status alone leaves it empty.
	bool ok = false;
};

// Called on the calling thread after every chunk. The total is -1 when it is not known. May be empty.
using HttpProgressCallback = std::function<void(qint64 done, qint64 total)>;

// OBS's windows do not answer while the GUI thread waits for a server. A request made there is given this as its
// deadline, and a download there, whose progress lets events run, this as its longest silence.
constexpr std::chrono::seconds windowsWaitLimit{5};

// A deadline ends the exchange when it has taken so long in all, however steadily the server sends. None when zero.
HttpResult httpGet(const QString &url, const QByteArray &referer, std::chrono::milliseconds deadline = {});

// Whatever arrives is written to the file, also an error page or half a body; no bytes at all is a failure.
HttpResult httpDownloadToFile(const QString &url, const QString &filePath, const QByteArray &referer,
			      const HttpProgressCallback &progress);

// The same, but the file appears only when the download succeeded, and then whole. It fails when the server is
// silent for longer than the stall limit.
HttpResult httpDownloadWholeFile(const QString &url, const QString &filePath, const QByteArray &referer,
				 const HttpProgressCallback &progress,
				 std::chrono::milliseconds stallLimit = std::chrono::seconds(60));

// The same, for code and what starts it: only from https or this machine, and no redirect leaves https.
HttpResult httpDownloadCode(const QString &url, const QString &filePath, const QByteArray &referer,
			    const HttpProgressCallback &progress);

HttpResult httpPostJson(const QString &url, const QByteArray &json, std::chrono::milliseconds deadline = {});

// A success only when the whole body was sent, whatever the server answered.
HttpResult httpUploadMultipart(const QString &url, const QString &filePath, const QString &fileField,
			       const QMap<QString, QString> &fields, const HttpProgressCallback &progress);

// Passes a report on only when the total is known and the percentage has changed, so that a fast transfer
// cannot flood the GUI thread.
HttpProgressCallback oncePerPercent(HttpProgressCallback progress);

} // namespace quelvar
