#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace Engine {

enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,  // no answer: refused, unresolved, timed out, cut short
    ProtocolError,    // an answer with status 400 or above
    DataProcessingError,  // the answer could not be stored (download file)
    Aborted,
};

// One HTTP(S) request, driven by WebRequests::Pump on the main thread. Never
// blocks: Send only queues, progress and completion arrive in later frames.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Completed = std::function<void(WebRequest&)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // Form fields sent as application/x-www-form-urlencoded.
    static std::shared_ptr<WebRequest> Post(std::string url, const Form& form);
    // The bytes a form name or value takes in Post's body: one for a letter, a digit or "-._~",
    // three (a percent escape) for any other byte.
    static std::size_t EncodedLength(std::string_view text);
    // The body goes to `filePath` as it arrives (held nowhere in memory); the file appears, whole
    // and flushed to the disk, only once the download has succeeded.
    static std::shared_ptr<WebRequest> Download(std::string url, std::string filePath);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Whole-transfer limit in seconds; 0 (the default) waits for ever.
    void SetTimeout(double seconds) { _timeoutSeconds = seconds; }
    // A body longer than this ends the transfer with "Response too large", before any of it is
    // read when the answer announces its length; 0 (the default) takes any size.
    void SetMaxResponseBytes(std::uint64_t bytes) { _maxResponseBytes = bytes; }
    void SetHeader(const std::string& name, const std::string& value);
    // Starts the transfer. onComplete runs once, on the main thread, inside Pump.
    void Send(Completed onComplete = {});
    // Stops the transfer; completion still runs, with Result Aborted.
    void Abort();

    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }
    bool IsDone() const { return _result != WebRequestResult::InProgress; }
    WebRequestResult Result() const { return _result; }
    long ResponseCode() const { return _responseCode; }
    // Empty on success; "Request timeout", "Request aborted", the status line
    // ("HTTP/1.1 404 Not Found") or the transport's own message otherwise.
    const std::string& Error() const { return _error; }
    // 0 to 1; stays 0 while the length is unknown, 1 once done.
    float DownloadProgress() const;
    float UploadProgress() const;
    std::uint64_t DownloadedBytes() const { return _downloaded; }
    const std::vector<std::uint8_t>& Data() const { return _data; }
    std::string Text() const { return {_data.begin(), _data.end()}; }
    // Case-insensitive; the last value when repeated, empty when absent.
    std::string ResponseHeader(const std::string& name) const;

private:
    friend class WebRequests;
    WebRequest(std::string method, std::string url);

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t ulTotal, std::int64_t ulNow);
    bool Configure();
    bool AnnouncesTooMuch() const;
    void Finish(WebRequestResult result, std::string error);
    void Complete();

    std::string _method;
    std::string _url;
    std::string _body;
    std::string _filePath;
    std::string _partPath;
    std::FILE* _file = nullptr;
    double _timeoutSeconds = 0;
    std::uint64_t _maxResponseBytes = 0;
    std::vector<std::string> _headers;
    Completed _onComplete;

    CURL* _curl = nullptr;
    int _transfer = 0;  // the page's fetch, in the browser build
    curl_slist* _headerList = nullptr;
    char _errorBuffer[256] = {};
    bool _sent = false;
    bool _writeFailed = false;
    bool _tooLarge = false;

    WebRequestResult _result = WebRequestResult::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::string _statusLine;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
    std::vector<std::uint8_t> _data;
    std::uint64_t _downloaded = 0;
    std::int64_t _downloadTotal = 0;
    std::int64_t _uploadTotal = 0;
    std::int64_t _uploaded = 0;
};

// The transfers in flight. The app loop calls Pump once per frame.
class WebRequests {
public:
    // Moves every transfer on without blocking and runs the completions that are due.
    static void Pump();
    static std::size_t ActiveCount();
    static void AbortAll();

private:
    friend class WebRequest;
    // What a transport keeps besides its own handles: the transfers it carries, and the
    // completions due at the next Pump.
    struct InFlight {
        std::map<WebRequest*, std::shared_ptr<WebRequest>> active;
        std::vector<std::shared_ptr<WebRequest>> completed;
    };
    // The transport's (curl's multi handle, or the page's fetch) and its InFlight; the one
    // transport built defines these.
    struct Transport;
    static Transport& TheTransport();
    static InFlight& Flight();
    static void Start(std::shared_ptr<WebRequest> request);
    static void Stop(WebRequest& request);
    // Moves every transfer on without blocking, queueing those that ended.
    static void Move();
    static void QueueCompletion(std::shared_ptr<WebRequest> request);
};

}  // namespace Engine
