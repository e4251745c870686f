/*
 * HttpsGet makes one blocking request: it checks the URL, sets up a curl handle, lets WriteBody
 * feed a BodyCollector, then turns curl's result and the HTTP code into a WebResponse.
 * WebClient::Get runs it on a new thread, which queues the handler and the response in
 * Shared::done under the mutex, and Poll takes that queue and calls the handlers. Shared is owned
 * jointly by the client and its threads. The worker list has no lock, so Get has to be called from
 * one thread at a time.
 */
#include "platform/curl/web_request.h"

#include <curl/curl.h>

#include <cctype>
#include <utility>

namespace platform {

namespace {

std::once_flag curlInitOnce;

// Several workers may get here at once; call_once makes the later ones wait until the global
// set-up is complete.
void EnsureCurl() {
    std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* collector = static_cast<detail::BodyCollector*>(user);
    const std::size_t bytes = size * count;
    // Returning less than was given makes curl stop with CURLE_WRITE_ERROR.
    return collector->Append(data, bytes) ? bytes : 0;
}

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

std::string_view ToString(WebStatus status) {
    switch (status) {
        case WebStatus::Ok: return "ok";
        case WebStatus::RefusedUrl: return "refused url";
        case WebStatus::TooLarge: return "body too large";
        case WebStatus::TooManyRedirects: return "too many redirects";
        case WebStatus::Timeout: return "timed out";
        case WebStatus::TlsError: return "tls error";
        case WebStatus::NetworkError: return "network error";
        case WebStatus::HttpError: return "http error";
    }
    return "unknown";
}

bool IsAllowedRequestUrl(std::string_view url) {
    if (!StartsWithHttps(url)) return false;
    if (url.size() > 2048) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // A host must follow the scheme.
    std::string_view rest = url.substr(8);
    // With no path, `end` is npos and substr keeps the whole rest.
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool detail::BodyCollector::Append(const char* data, std::size_t size) {
    // Overflow is final: a smaller chunk that would still fit must not be added after a gap.
    if (overflowed_) return false;
    // Written as a subtraction because a sum could wrap; the first test keeps the subtraction from
    // wrapping. With a cap of 10 and 7 bytes held, 3 more fit (7 > 7 is false) and 4 do not (7 >
    // 6).
    if (size > maxBytes_ || body_.size() > maxBytes_ - size) {
        overflowed_ = true;
        return false;
    }
    body_.append(data, size);
    return true;
}

WebResponse HttpsGet(const std::string& url, const WebRequestLimits& limits) {
    WebResponse response;
    if (!IsAllowedRequestUrl(url)) {
        response.status = WebStatus::RefusedUrl;
        response.error = "only https:// addresses are requested";
        return response;
    }
    EnsureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        // The status keeps its default, NetworkError.
        response.error = "could not start a web request";
        return response;
    }
    detail::BodyCollector collector(limits.maxBodyBytes);
    // curl holds plain pointers to this buffer and to the collector, so both must live until the
    // handle is cleaned up. A zero first byte means curl wrote no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // IsAllowedRequestUrl sees only the first address; redirect targets are held to https here.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
    // Stops early when the server announces too large a length; the collector catches bodies sent
    // without one. A cap of 0 turns this option off, but the collector still refuses the first
    // byte.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "WriggleArena/1.0");

    const CURLcode code = curl_easy_perform(curl);
    // Has to be read before the cleanup frees the handle. It stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.httpCode);
    curl_easy_cleanup(curl);

    // Tested first because an overflow in the collector reaches us as CURLE_WRITE_ERROR, which the
    // switch below would report as NetworkError.
    if (collector.overflowed() || code == CURLE_FILESIZE_EXCEEDED) {
        response.status = WebStatus::TooLarge;
        response.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        switch (code) {
            case CURLE_TOO_MANY_REDIRECTS: response.status = WebStatus::TooManyRedirects; break;
            case CURLE_OPERATION_TIMEDOUT: response.status = WebStatus::Timeout; break;
            // A redirect to plain http ends here.
            case CURLE_UNSUPPORTED_PROTOCOL: response.status = WebStatus::RefusedUrl; break;
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CERTPROBLEM: response.status = WebStatus::TlsError; break;
            default: response.status = WebStatus::NetworkError; break;
        }
        response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return response;
    }
    // For curl a 404 is a completed transfer (CURLE_OK), so the HTTP code is judged separately.
    // The body received with it is dropped.
    if (response.httpCode < 200 || response.httpCode > 299) {
        response.status = WebStatus::HttpError;
        response.error = "the server answered " + std::to_string(response.httpCode);
        return response;
    }
    response.status = WebStatus::Ok;
    response.body = std::move(collector.body());
    return response;
}

struct WebClient::Shared {
    mutable std::mutex mutex;
    std::vector<std::pair<Handler, WebResponse>> done;
    std::size_t pending = 0;
};

WebClient::WebClient() : shared_(std::make_shared<Shared>()) {}

// Can block for as long as the slowest request's total time-out. The joins are required:
// destroying a joinable std::thread ends the program.
WebClient::~WebClient() {
    for (Worker& worker : workers_)
        if (worker.thread.joinable()) worker.thread.join();
}

void WebClient::Get(std::string url, WebRequestLimits limits, Handler done) {
    {
        // Counted before the thread exists; otherwise a fast answer could make Poll subtract from
        // an unsigned zero.
        std::lock_guard lock(shared_->mutex);
        ++shared_->pending;
    }
    // Threads that already finished are joined here so the list does not grow.
    std::erase_if(workers_, [](Worker& w) {
        // The worker sets this flag as its last statement, after queueing its answer, so the join
        // below hardly waits.
        if (!w.finished->load()) return false;
        w.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([shared = shared_, finished, url = std::move(url), limits = std::move(limits),
                        done = std::move(done)]() mutable {
        WebResponse response = HttpsGet(url, limits);
        {
            std::lock_guard lock(shared->mutex);
            shared->done.emplace_back(std::move(done), std::move(response));
        }
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

std::size_t WebClient::Poll() {
    std::vector<std::pair<Handler, WebResponse>> ready;
    {
        std::lock_guard lock(shared_->mutex);
        // The swap keeps the lock short and lets handlers run without it, so a handler may call
        // Get or Pending, which take the same non-recursive mutex. Answers arriving meanwhile wait
        // for the next Poll.
        ready.swap(shared_->done);
        shared_->pending -= ready.size();
    }
    for (auto& [handler, response] : ready)
        if (handler) handler(response);
    return ready.size();
}

std::size_t WebClient::Pending() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

}  // namespace platform
