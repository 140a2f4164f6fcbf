#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelvar::platform {

struct HttpRequest {
	std::string method = "GET";
	std::string url; // Percent escapes are sent as they stand; spaces and non-ASCII text are escaped.
	std::string agent;
	std::vector<std::string> headers; // "Name: value". Each replaces a default header of that name.
	uint32_t bodyLength = 0;
	bool onlySecureRedirects = false; // Follows a redirect only from https to https.
	std::chrono::milliseconds connectTimeout{60000};
	std::chrono::milliseconds sendTimeout{30000};    // The longest stall while sending.
	std::chrono::milliseconds receiveTimeout{30000}; // The longest stall while receiving.
	// The longest the whole exchange may take, however steadily the server sends. None when zero.
	std::chrono::milliseconds deadline{0};
};

// Feeds one exchange and takes what it receives. Called on the thread that runs the exchange.
class HttpTransfer {
public:
	virtual ~HttpTransfer() = default;

	// Fills the start of the buffer with more of the request body. Returning 0 aborts the exchange.
	virtual size_t readBody(std::span<char> buffer) = 0;
	// So many more bytes of the body have been sent. A body may be read ahead of what is sent.
	virtual void onSent(size_t count) = 0;
	// These two return false to abort the exchange. The length is -1 when the server gives none.
	virtual bool onResponse(int status, int64_t contentLength) = 0;
	virtual bool onData(std::span<const char> data) = 0;
	virtual bool isCancelled() const = 0;
};

enum class HttpStep {
	ParseUrl,
	OpenSession,
	Connect,
	OpenRequest,
	Send,
	WriteBody,
	Receive,
	ReadBody,
	Aborted,
	Deadline, // The exchange was given up at its deadline, in whichever step it was.
};

struct HttpFailure {
	HttpStep step;
	uint32_t code = 0; // The HTTP library's own error code.
};

// Runs one exchange to its end and follows redirects, except from https to http. A redirect that is not
// followed is the response. Any status is a success;
// a body that ends before its Content-Length is not.
std::optional<HttpFailure> exchangeHttp(const HttpRequest &request, HttpTransfer &transfer);

} // namespace quelvar::platform
