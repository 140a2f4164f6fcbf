/*
 * Carries out the plugin's HTTP exchanges: pages into memory, downloads into files, JSON posts and
 * multipart uploads. Each public function builds a request and hands it to a Transfer or one of
 * its subclasses, whose overrides the platform layer calls back for body data, the status and the
 * reply. An override that has to stop the exchange records its reason through fail(), and that
 * reason outranks the platform's own. Limits on size, disk space and time are applied while the
 * data flows.
 */
#include "common/http.hpp"

#include "common/files.hpp"
#include "common/multipart.hpp"
#include "common/services.hpp"
#include "common/workers.hpp"
#include "platform/http.hpp"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

namespace quelvar {
namespace {

using namespace std::chrono_literals;
using platform::HttpRequest;
using platform::HttpStep;

constexpr qint64 mebibyte = 1 << 20;
// A broken or hostile server must not be able to fill the memory or the disk of a computer that is live.
constexpr qint64 largestReply = 64 * mebibyte;         // Of those held in memory: pages, pictures.
constexpr qint64 largestUnannouncedDownload = 1 << 30; // Else a download stops at its announced size.
constexpr qint64 spareDiskSpace = 512 * mebibyte;      // That a download leaves free.
constexpr qint64 diskCheckInterval = 16 * mebibyte;

qint64 freeSpaceFor(const QString &file)
{
	// The folder is asked because the file may not exist yet. If the system cannot tell, the space
	// counts as unlimited, so that the download is tried and a full disk shows up as a failed
	// write.
	std::error_code error;
	const std::filesystem::space_info space = std::filesystem::space(toPath(QFileInfo(file).absolutePath()), error);
	return error ? std::numeric_limits<qint64>::max() : static_cast<qint64>(space.available);
}

QString describe(const platform::HttpFailure &failure, const HttpRequest &request)
{
	const auto withCode = [&failure](const char *text) { return QString(text).arg(failure.code); };
	switch (failure.step) {
	case HttpStep::Deadline:
		return QString("服务器在 %1 秒内没有响应")
			.arg(std::chrono::duration_cast<std::chrono::seconds>(request.deadline).count());
	case HttpStep::ParseUrl:
		return withCode("URL 解析失败: %1");
	case HttpStep::OpenSession:
		return withCode("WinHttpOpen 失败: %1");
	case HttpStep::Connect:
		return withCode("WinHttpConnect 失败: %1");
	case HttpStep::OpenRequest:
		return withCode("WinHttpOpenRequest 失败: %1");
	case HttpStep::Send:
		return withCode("WinHttpSendRequest 失败: %1");
	case HttpStep::WriteBody:
		return withCode("WinHttpWriteData 失败: %1");
	case HttpStep::Receive:
		return withCode("WinHttpReceiveResponse 失败: %1");
	case HttpStep::ReadBody:
		return withCode("WinHttpReadData 失败: %1");
	case HttpStep::Aborted:
		break;
	}
	// When one of our own callbacks broke off the exchange, its reason is already recorded and
	// this text is dropped by fail().
	return "请求已取消";
}

// Sends a body that is in memory and receives the reply into memory.
class Transfer : public platform::HttpTransfer {
public:
	explicit Transfer(QByteArray body = {}) : unsent(std::move(body)) {}

	// Good for one exchange per object, since the body is used up as it is sent and the result
	// gathers across the callbacks.
	HttpResult run(const HttpRequest &request)
	{
		if (request.url.empty())
			fail("未配置服务地址");
		else if (const auto failure = platform::exchangeHttp(request, *this))
			fail(describe(*failure, request));
		// A status such as 404 leaves the error text empty but ok false, and the reply's body is
		// kept for the caller.
		result.ok = result.error.isEmpty() && result.statusCode >= 200 && result.statusCode <= 299;
		return result;
	}

protected:
	size_t readBody(std::span<char> buffer) override { return takeFront(unsent, buffer); }
	void onSent(size_t) override {}

	bool onResponse(int status, int64_t) override
	{
		result.statusCode = status;
		return true;
	}

	bool onData(std::span<const char> data) override
	{
		// Tested before appending, so the body never grows beyond the limit, whatever length the
		// server announced.
		if (result.body.size() + std::ssize(data) > largestReply)
			return fail(QString("服务器的回复超过 %1 MB，已停止接收").arg(largestReply / mebibyte));
		result.body.append(data.data(), std::ssize(data));
		return true;
	}

	bool isCancelled() const override { return stopRequested(); }

	// The first reason is the one that the user is told.
	bool fail(const QString &reason)
	{
		if (result.error.isEmpty())
			result.error = reason;
		return false;
	}

	// Moves as many bytes as fit from the front of the array into the buffer. Ten bytes and a
	// buffer of four give 4, 4, 2 and then 0, which means that nothing is left.
	static size_t takeFront(QByteArray &bytes, std::span<char> buffer)
	{
		const qsizetype count = std::min<qsizetype>(bytes.size(), std::ssize(buffer));
		std::copy_n(bytes.constData(), count, buffer.data());
		bytes.remove(0, count);
		return count;
	}

private:
	QByteArray unsent;
	HttpResult result;
};

// Writes the reply to a file as it arrives. The file is opened only when the response comes, so a
// failed connection leaves an existing file untouched.
class Download : public Transfer {
public:
	Download(const QString &path, HttpProgressCallback progress) : file(path), progress(std::move(progress)) {}

	HttpResult save(const HttpRequest &request)
	{
		HttpResult outcome = run(request);
		// Without an open file nothing was received, and run() has already recorded why.
		if (!file.isOpen())
			return outcome;

		file.close();
		// The body of a download's result is the number of bytes written, as decimal text, and not
		// the content.
		outcome.body = QByteArray::number(written);
		if (written == 0) {
			file.remove();
			outcome.ok = false;
			if (outcome.error.isEmpty())
				outcome.error = "下载的文件为空";
		}
		return outcome;
	}

private:
	bool onResponse(int status, int64_t contentLength) override
	{
		Transfer::onResponse(status, contentLength);
		total = contentLength;
		// An announced 100 MiB needs 612 MiB free. An unannounced length is negative and so still
		// asks for roughly the spare space.
		if (total > freeSpaceFor(file.fileName()) - spareDiskSpace)
			return failForSpace();
		// Unbuffered, so that a full disk fails a write and not the close.
		return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
		       fail(QString("无法创建文件: %1").arg(file.fileName()));
	}

	bool onData(std::span<const char> data) override
	{
		const qint64 limit = total >= 0 ? total : largestUnannouncedDownload;
		if (written + std::ssize(data) > limit)
			return fail(QString("下载超过 %1 MB，已停止").arg(limit / mebibyte));
		// Asking the system about every block would be slow, so it is asked only when the count
		// passes a multiple of 16 MiB: going from 15 to 17 MiB changes the quotient from 0 to 1.
		// The block about to be written is taken off the free space first.
		if ((written + std::ssize(data)) / diskCheckInterval != written / diskCheckInterval &&
		    freeSpaceFor(file.fileName()) - std::ssize(data) < spareDiskSpace)
			return failForSpace();
		const qint64 count = file.write(data.data(), std::ssize(data));
		if (count != std::ssize(data))
			return fail(QString("文件写入失败: %1").arg(file.errorString()));
		written += count;
		if (progress)
			progress(written, total);
		return true;
	}

	bool failForSpace()
	{
		// An unannounced length counts as zero here, so the message then names the spare space
		// alone.
		const qint64 needed = std::max<qint64>(total, 0) + spareDiskSpace;
		return fail(QString("磁盘空间不足，下载已停止：需要 %1 MB 可用空间").arg(needed / mebibyte));
	}

	QFile file;
	HttpProgressCallback progress;
	qint64 written = 0;
	qint64 total = -1;
};

// Sends a multipart body in three parts, the head, the file and the tail, reading the file piece
// by piece so that it is never in memory as a whole.
class Upload : public Transfer {
public:
	Upload(MultipartFrame frame, QFile &file, HttpProgressCallback progress)
		: frame(std::move(frame)), file(file), progress(std::move(progress))
	{}

	qint64 length() const { return total; }

	// A server may answer and close before it has read the whole body: then the file did not arrive.
	HttpResult send(const HttpRequest &request)
	{
		HttpResult result = run(request);
		// Reached when the status was a success but onSent() counted fewer bytes than the body
		// has.
		if (result.ok && sent < total) {
			result.ok = false;
			result.error =
				QString("上传未完成：只发送了 %1 / %2 字节，服务器就结束了连接").arg(sent).arg(total);
		}
		return result;
	}

private:
	size_t readBody(std::span<char> buffer) override
	{
		// The head is used up first, then the file while bytes of it remain, then the tail. A call
		// serves one part only and may fill less than the buffer; an empty file goes straight from
		// head to tail.
		const bool inFile = frame.head.isEmpty() && remaining > 0;
		return inFile ? readFromFile(buffer)
			      : takeFront(frame.head.isEmpty() ? frame.tail : frame.head, buffer);
	}

	void onSent(size_t count) override
	{
		sent += static_cast<qint64>(count);
		if (progress)
			progress(sent, total);
	}

	size_t readFromFile(std::span<char> buffer)
	{
		// Reading stops at the size measured at the start, so a file that grows meanwhile cannot
		// make the body longer than its announced length.
		const qint64 count = file.read(buffer.data(), std::min<qint64>(remaining, std::ssize(buffer)));
		// A file that has become shorter ends up here too. The recorded error keeps the result
		// from being ok.
		if (count <= 0) {
			fail(QString("文件读取失败，剩余 %1 字节").arg(remaining));
			return 0;
		}
		remaining -= count;
		return count;
	}

	MultipartFrame frame;
	QFile &file;
	HttpProgressCallback progress;
	// Members are initialized in the order of their declaration: frame and file must stay above
	// remaining, and remaining above total. The total is also taken before readBody() starts to
	// shorten the head and tail.
	qint64 remaining = file.size();
	qint64 total = frame.head.size() + remaining + frame.tail.size();
	qint64 sent = 0;
};

// The time-out bounds each wait for the server, the deadline the whole exchange.
HttpRequest getRequest(const QString &url, const QByteArray &referer, std::chrono::milliseconds timeout,
		       std::chrono::milliseconds deadline = {})
{
	HttpRequest request;
	request.url = url.toStdString();
	request.agent = "OBS-AssetLibrary/1.0";
	request.headers = {"User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36"};
	if (!referer.isEmpty())
		request.headers.push_back("Referer: " + referer.toStdString());
	request.connectTimeout = request.receiveTimeout = timeout;
	request.deadline = deadline;
	return request;
}

HttpRequest postRequest(const QString &url, const QByteArray &contentType, qint64 length,
			std::chrono::milliseconds deadline = {})
{
	HttpRequest request;
	request.method = "POST";
	request.url = url.toStdString();
	request.agent = "OBS-CloudBackup/1.0";
	request.headers = {"Content-Type: " + contentType.toStdString()};
	// The length has 32 bits. httpUploadMultipart() refuses a longer body before it comes here.
	request.bodyLength = static_cast<uint32_t>(length);
	request.connectTimeout = request.receiveTimeout = 30s;
	request.deadline = deadline;
	return request;
}

HttpResult refusal(const QString &reason)
{
	HttpResult result;
	result.error = reason;
	return result;
}

// Downloads under a temporary name and gives the file its real one only after success. On any
// failure the PendingFile removes what arrived, and an older file at the target stays.
HttpResult downloadWhole(const HttpRequest &request, const QString &filePath, const HttpProgressCallback &progress)
{
	PendingFile file(filePath);
	HttpResult result = Download(file.path(), progress).save(request);
	// Messages made during the download name the temporary file, which would mean nothing to the
	// user.
	result.error.replace(file.path(), filePath);
	if (result.ok && !file.commit()) {
		result.ok = false;
		result.error = QString("无法创建文件: %1").arg(filePath);
	}
	return result;
}

} // namespace

HttpResult httpGet(const QString &url, const QByteArray &referer, std::chrono::milliseconds deadline)
{
	return Transfer().run(getRequest(url, referer, 10s, deadline));
}

HttpResult httpDownloadToFile(const QString &url, const QString &filePath, const QByteArray &referer,
			      const HttpProgressCallback &progress)
{
	// Writes straight to the given path, replacing a file there once the response arrives. Unless
	// nothing was received, what has arrived stays after a failure, so the caller must look at ok.
	return Download(filePath, progress).save(getRequest(url, referer, 60s));
}

HttpResult httpDownloadWholeFile(const QString &url, const QString &filePath, const QByteArray &referer,
				 const HttpProgressCallback &progress, std::chrono::milliseconds stallLimit)
{
	return downloadWhole(getRequest(url, referer, stallLimit), filePath, progress);
}

HttpResult httpDownloadCode(const QString &url, const QString &filePath, const QByteArray &referer,
			    const HttpProgressCallback &progress)
{
	// This tests the first address only; the flag below extends the rule to the redirects that
	// follow from it.
	if (!isSafeSourceOfCode(url))
		return refusal("下载地址必须使用 https");
	HttpRequest request = getRequest(url, referer, 60s);
	request.onlySecureRedirects = true;
	HttpResult result = downloadWhole(request, filePath, progress);
	// A redirect status that gets this far was not followed. A reason that is already recorded is
	// kept.
	if (result.statusCode >= 300 && result.statusCode <= 399 && result.error.isEmpty())
		result.error = "下载地址被重定向，而代码只能通过 https 下载";
	return result;
}

HttpResult httpPostJson(const QString &url, const QByteArray &json, std::chrono::milliseconds deadline)
{
	return Transfer(json).run(postRequest(url, "application/json; charset=utf-8", json.size(), deadline));
}

HttpResult httpUploadMultipart(const QString &url, const QString &filePath, const QString &fileField,
			       const QMap<QString, QString> &fields, const HttpProgressCallback &progress)
{
	QFile file(filePath);
	if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
		return refusal(QString("无法打开文件: %1").arg(filePath));

	// Only the file's name goes to the server, without its folder.
	const MultipartFrame frame = makeMultipartFrame(fields, fileField, QFileInfo(filePath).fileName());
	Upload upload(frame, file, progress);
	if (upload.length() > std::numeric_limits<uint32_t>::max())
		return refusal("文件过大，上传内容必须小于 4 GB");

	// The server may take long over a large file before it answers: 30 seconds for each MiB.
	HttpRequest request = postRequest(url, frame.contentType, upload.length());
	// Up to just under 10 MiB the five minutes prevail; 100 MiB gives 101 times 30 seconds, about
	// 50 minutes. The time-out for connecting stays at 30 seconds.
	request.sendTimeout = request.receiveTimeout =
		std::max<std::chrono::milliseconds>(5min, (file.size() / 1048576 + 1) * 30s);
	return upload.send(request);
}

HttpProgressCallback oncePerPercent(HttpProgressCallback progress)
{
	// The last percentage is held by pointer, so that copies of the callback share it and the
	// lambda can change it without being mutable. It starts at -1 so that 0 percent is reported
	// too. With a total of 200, done values of 1, 2 and 3 give 0, 1 and 1, and the third is not
	// passed on. The given callback must not be empty.
	return [progress = std::move(progress), last = std::make_shared<qint64>(-1)](qint64 done, qint64 total) {
		// Without a known total there is no percentage, and nothing is reported.
		if (total < 1)
			return;
		const qint64 percent = done * 100 / total;
		if (std::exchange(*last, percent) != percent)
			progress(done, total);
	};
}

} // namespace quelvar
