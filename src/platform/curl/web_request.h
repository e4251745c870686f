#pragma once
// Web requests for the game's services (remote values, cross-promotion answers).
//
// Every request is an https GET made by libcurl with the peer and the host name verified,
// connect and total time-outs, a redirect limit (redirects must stay on https) and a cap on the
// body counted as it arrives: a server cannot make the game wait forever, follow it to a plain
// http or file: address, or fill its memory. Anything else than a well-formed https:// URL is
// refused before a socket is opened.
//
// WebClient runs each request on a worker thread and hands the answer back on the thread that
// calls Poll() (the main thread, once per frame), so answer handlers never race the game.
//
//   platform::WebClient web;
//   web.Get(url, {}, [](const platform::WebResponse& r) { if (r.ok()) Use(r.body); });
//   ... every frame: web.Poll();

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

struct WebRequestLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 3;
    std::size_t maxBodyBytes = 256 * 1024;
    // An extra certificate bundle to trust (a test's local server); empty: the system's store.
    std::string caFile;
};

enum class WebStatus {
    Ok,
    RefusedUrl,  // not an https:// URL with a host, or it holds control characters
    TooLarge,    // the body passed maxBodyBytes
    TooManyRedirects,
    Timeout,
    TlsError,      // certificate or handshake problem
    NetworkError,  // could not resolve or connect, connection dropped
    HttpError,     // a status outside 200-299
};

std::string_view ToString(WebStatus status);

struct WebResponse {
    WebStatus status = WebStatus::NetworkError;
    long httpCode = 0;
    std::string body;
    std::string error;  // a readable reason when status is not Ok
    bool ok() const { return status == WebStatus::Ok; }
};

// Whether a request to this URL would be sent.
bool IsAllowedRequestUrl(std::string_view url);

// The request, made on the calling thread (blocks up to the total time-out).
WebResponse HttpsGet(const std::string& url, const WebRequestLimits& limits = {});

namespace detail {
// Gathers a body and stops once it would pass the cap (the write callback's test).
class BodyCollector {
public:
    explicit BodyCollector(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    // False (and nothing kept from this chunk) once the body would exceed the cap.
    bool Append(const char* data, std::size_t size);
    bool overflowed() const { return overflowed_; }
    std::string& body() { return body_; }

private:
    std::size_t maxBytes_;
    bool overflowed_ = false;
    std::string body_;
};
}  // namespace detail

class WebClient {
public:
    using Handler = std::function<void(const WebResponse&)>;
    WebClient();
    // Waits for requests still on their way; their handlers are dropped.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts the request on a worker thread. A refused URL is answered at the next Poll.
    void Get(std::string url, WebRequestLimits limits, Handler done);
    // Runs the handlers of finished requests on this thread; returns how many ran.
    std::size_t Poll();
    // Requests started and not yet handed back by Poll.
    std::size_t Pending() const;

private:
    struct Shared;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::shared_ptr<Shared> shared_;
    std::vector<Worker> workers_;
};

}  // namespace platform
