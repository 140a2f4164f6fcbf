/*
 * Runs one HTTP exchange with libcurl on the calling thread. Exchange::run sets up the easy
 * handle, then perform drives it in short steps and looks between them for cancelling, the
 * deadline and stalls. Within those steps libcurl calls send and receive, which hand the data to
 * the transfer and record a refusal in aborted. At the end run turns the flags and libcurl's code
 * into a failure, or into none.
 */
#include "platform/http.hpp"

#include "platform/owned.hpp"
#include "platform/url.hpp"

#include <curl/curl.h>

#include <strings.h>

#include <utility>

namespace quelvar::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long bufferSize = 262144;
// The longest wait between two looks at cancelling and the time limits when the network is quiet.
constexpr int pollMilliseconds = 50;

// Driven through the multi interface, which leaves room between steps for stall time-outs and cancelling.
class Exchange {
public:
	Exchange(const HttpRequest &request, HttpTransfer &transfer) : request(request), transfer(transfer) {}

	std::optional<HttpFailure> run()
	{
		if (!multi || !easy)
			return HttpFailure{HttpStep::OpenSession, CURLE_FAILED_INIT};

		configure();
		curl_multi_add_handle(multi.get(), easy.get());
		const CURLcode code = perform();
		// A response without a body never reaches receive, so it is reported here. This must come
		// before aborted is read, as the transfer may refuse the response.
		if (code == CURLE_OK)
			reportResponse();
		std::optional<HttpFailure> failure;
		if (aborted)
			failure = {HttpStep::Aborted};
		else if (pastDeadline)
			failure = {HttpStep::Deadline, code};
		else if (code != CURLE_OK)
			failure = {failedStep(code), code};
		curl_multi_remove_handle(multi.get(), easy.get());
		return failure;
	}

private:
	// curl_easy_setopt is variadic and converts nothing: the value must have the option's exact
	// type, such as long or curl_off_t. The same holds for the type given to get.
	template <typename Value>
	void set(CURLoption option, Value value)
	{
		curl_easy_setopt(easy.get(), option, value);
	}

	template <typename Value>
	Value get(CURLINFO info) const
	{
		Value value{};
		curl_easy_getinfo(easy.get(), info, &value);
		return value;
	}

	void configure()
	{
		for (const std::string &header : request.headers)
			headers.reset(curl_slist_append(headers.release(), header.c_str()));
		// A header without a value removes libcurl's own. Otherwise a larger POST could wait for
		// the server's "100 Continue" before sending its body.
		headers.reset(curl_slist_append(headers.release(), "Expect:"));

		// An https URL allows https alone. From plain http no redirect can be https to https, so
		// onlySecureRedirects then turns following off.
		const bool secure = strncasecmp(request.url.c_str(), "https:", 6) == 0;
		set(CURLOPT_URL, escapeRequestTarget(request.url).c_str());
		set(CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
		set(CURLOPT_FOLLOWLOCATION, secure || !request.onlySecureRedirects ? 1L : 0L);
		set(CURLOPT_MAXREDIRS, 10L);
		set(CURLOPT_NOSIGNAL, 1L);
		set(CURLOPT_USERAGENT, request.agent.c_str());
		set(CURLOPT_HTTPHEADER, headers.get());
		set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
		set(CURLOPT_BUFFERSIZE, bufferSize);
		set(CURLOPT_WRITEFUNCTION, &Exchange::receive);
		set(CURLOPT_WRITEDATA, this);
		if (request.method == "POST") {
			set(CURLOPT_POST, 1L);
			set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
			set(CURLOPT_UPLOAD_BUFFERSIZE, bufferSize);
			set(CURLOPT_READFUNCTION, &Exchange::send);
			set(CURLOPT_READDATA, this);
		}
	}

	CURLcode perform()
	{
		for (int running = 0; curl_multi_perform(multi.get(), &running) == CURLM_OK && running > 0;) {
			reportSent();
			aborted = transfer.isCancelled();
			pastDeadline = request.deadline.count() > 0 && Clock::now() - started > request.deadline;
			// This code reaches the caller only for a stall or a passed deadline; an abort is
			// reported without it.
			if (aborted || pastDeadline || hasStalled())
				return CURLE_OPERATION_TIMEDOUT;
			curl_multi_poll(multi.get(), nullptr, 0, pollMilliseconds, nullptr);
		}
		// Catches the bytes that went out in the last step, after which the loop body no longer
		// runs.
		reportSent();
		int queued = 0;
		const CURLMsg *done = curl_multi_info_read(multi.get(), &queued);
		return done ? done->data.result : CURLE_FAILED_INIT;
	}

	void reportSent()
	{
		const auto total = get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
		// If 3000 bytes were reported and the total is now 5000, onSent gets 2000 and sent becomes
		// 5000.
		if (total > sent)
			transfer.onSent(static_cast<size_t>(total - std::exchange(sent, total)));
	}

	bool hasStalled()
	{
		// Until a request has gone out the clock is held at now, so a slow connection is left to
		// connectTimeout and does not count as a stall.
		if (!isConnected())
			lastActivity = Clock::now();
		return Clock::now() - lastActivity > (isSending() ? request.sendTimeout : request.receiveTimeout);
	}

	bool isConnected() const { return get<long>(CURLINFO_REQUEST_SIZE) > 0; }
	// False from the start when there is no body, so receiveTimeout applies at once.
	bool isSending() const { return get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T) < request.bodyLength; }

	HttpStep failedStep(CURLcode code)
	{
		if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
			return HttpStep::ParseUrl;
		// Covers whatever fails before request bytes go out, such as name lookup, connecting and
		// the TLS handshake.
		if (!isConnected())
			return HttpStep::Send;
		if (get<long>(CURLINFO_RESPONSE_CODE) == 0)
			return isSending() ? HttpStep::WriteBody : HttpStep::Receive;
		// The status has arrived, so the transfer learns it even if the body broke off before its
		// first byte.
		reportResponse();
		return HttpStep::ReadBody;
	}

	void reportResponse()
	{
		// Called from receive, run and failedStep; the first call wins, so onResponse runs at most
		// once and before onData.
		if (std::exchange(responseReported, true))
			return;
		aborted = !transfer.onResponse(static_cast<int>(get<long>(CURLINFO_RESPONSE_CODE)),
					       get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
	}

	static size_t send(char *buffer, size_t, size_t size, Exchange *self)
	{
		const size_t count = self->transfer.readBody({buffer, size});
		// Taken after readBody returns, so time spent producing the data is not held against the
		// network.
		self->lastActivity = Clock::now();
		self->aborted = count == 0;
		return self->aborted ? CURL_READFUNC_ABORT : count;
	}

	static size_t receive(const char *data, size_t, size_t size, Exchange *self)
	{
		self->reportResponse();
		// Once onResponse has refused, onData is not called. Returning 0 for a block that has
		// bytes makes libcurl give up.
		self->aborted = self->aborted || !self->transfer.onData({data, size}) || self->transfer.isCancelled();
		self->lastActivity = Clock::now();
		return self->aborted ? 0 : size;
	}

	const HttpRequest &request;
	HttpTransfer &transfer;
	// libcurl keeps a pointer to this list, so it is declared before the handles and thus freed
	// after them.
	Owned<curl_slist, curl_slist_free_all> headers;
	Owned<CURLM, curl_multi_cleanup> multi{curl_multi_init()};
	Owned<CURL, curl_easy_cleanup> easy{curl_easy_init()};
	const Clock::time_point started = Clock::now();
	Clock::time_point lastActivity = started;
	curl_off_t sent = 0; // Of the body, as reported to the transfer.
	bool responseReported = false;
	bool aborted = false;
	bool pastDeadline = false;
};

} // namespace

std::optional<HttpFailure> exchangeHttp(const HttpRequest &request, HttpTransfer &transfer)
{
	// libcurl would guess a scheme where WinHTTP refuses the URL.
	if (request.url.find("://") == std::string::npos)
		return HttpFailure{HttpStep::ParseUrl, CURLE_URL_MALFORMAT};
	return Exchange(request, transfer).run();
}

} // namespace quelvar::platform
