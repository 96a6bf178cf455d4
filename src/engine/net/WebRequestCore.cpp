// What a web request is whatever carries it: its settings, the body as it arrives (in memory
// or streamed into its file), the answer's headers and progress, and its one completion. The
// transport (curl on the desktop, the page's fetch in the browser) is in WebRequest.cpp.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Durable.h"

namespace Engine {

namespace {
bool SameLetters(const std::string& a, const std::string& b) {
    // The size check comes first because std::equal reads b for the length of a. The casts are
    // needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

WebRequest::WebRequest(std::string method, std::string url) : _method(std::move(method)), _url(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out std::make_shared here and in the other
    // factories.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

// Counts bytes, not characters: "a b" gives 1 + 3 + 1 = 5, and an "é" in UTF-8 is two bytes and
// gives 6. The "=" and "&" that Post puts between the parts are not included.
std::size_t WebRequest::EncodedLength(std::string_view text) {
    std::size_t length = 0;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        length += plain ? 1 : 3;
    }
    return length;
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string filePath) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
    // A path that isn't empty is what makes this a download; Send opens the file, so nothing on
    // the disk changes before then.
    request->_filePath = std::move(filePath);
    return request;
}

// A refused header is logged and left out, and the request can still be sent. A colon in the name
// is refused too, since the first colon is where the name ends. Configure reads the list during
// Send, so headers have to be set before that.
void WebRequest::SetHeader(const std::string& name, const std::string& value) {
    // A line break would let a value smuggle in headers of its own.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        Log::Error("WebRequest: refusing header " + name);
        return;
    }
    _headers.push_back(name + ": " + value);
}

// A request can be sent once, even after it has finished. Failures found here are queued rather
// than reported at once, so onComplete does not run before Send returns.
void WebRequest::Send(Completed onComplete) {
    if (_sent) {
        Log::Error("WebRequest: " + _url + " sent twice");
        return;
    }
    _sent = true;
    _onComplete = std::move(onComplete);
    if (!_filePath.empty()) {
        // "map.zip" is written as "map.zip.part" in the same folder, which lets Finish put it in
        // place with a rename. Opening with "wb" empties a part file left from an earlier run.
        _partPath = _filePath + ".part";
        _file = std::fopen(_partPath.c_str(), "wb");
        if (!_file) {
            Finish(WebRequestResult::DataProcessingError, "Cannot write " + _partPath);
            WebRequests::QueueCompletion(shared_from_this());
            return;
        }
    }
    if (!Configure()) {
        // Finish also closes and removes the part file opened above.
        Finish(WebRequestResult::ConnectionError, "Cannot start the request");
        WebRequests::QueueCompletion(shared_from_this());
        return;
    }
    WebRequests::Start(shared_from_this());
}

void WebRequest::Abort() {
    if (!_sent || IsDone()) return;
    // Stop drops the active map's reference, which may be the last one, so this one keeps the
    // object alive to the end.
    auto self = shared_from_this();
    // The transport lets go first, so no more bytes arrive once Finish has closed the file.
    WebRequests::Stop(*this);
    Finish(WebRequestResult::Aborted, "Request aborted");
    WebRequests::QueueCompletion(self);
}

float WebRequest::DownloadProgress() const {
    if (IsDone()) return 1.0f;
    if (_downloadTotal <= 0) return 0.0f;
    // 512 of 2048 bytes give 0.25; the cap holds the result at 1 when more arrives than was
    // announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(_downloaded) / static_cast<double>(_downloadTotal)));
}

float WebRequest::UploadProgress() const {
    if (IsDone()) return 1.0f;
    if (_uploadTotal <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(_uploaded) / static_cast<double>(_uploadTotal)));
}

std::string WebRequest::ResponseHeader(const std::string& name) const {
    for (auto it = _responseHeaders.rbegin(); it != _responseHeaders.rend(); ++it)
        if (SameLetters(it->first, name)) return it->second;
    return {};
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::size_t bytes = size * count;
    // With a limit of 1000 and 900 bytes taken, a piece of 200 is refused whole and the count
    // stays at 900; a body of exactly 1000 passes.
    if (request->_maxResponseBytes > 0 && request->_downloaded + bytes > request->_maxResponseBytes) {
        request->_tooLarge = true;
        return 0;  // stops the transfer
    }
    if (request->_file) {
        // A short write, as on a full disk, ends the transfer; the flag lets the transport name
        // the file as the cause.
        if (std::fwrite(data, 1, bytes, request->_file) != bytes) {
            request->_writeFailed = true;
            return 0;  // stops the transfer
        }
    } else {
        request->_data.insert(request->_data.end(), data, data + bytes);
    }
    request->_downloaded += bytes;
    return bytes;
}

bool WebRequest::AnnouncesTooMuch() const {
    if (_maxResponseBytes == 0) return false;
    // Only the answer that carries the body counts, not a redirect or an interim 1xx.
    long status = 0;
    // The status is the number after the first space: 200 in "HTTP/1.1 200 OK" and also in the
    // browser's "HTTP 200 OK".
    if (auto space = _statusLine.find(' '); space != std::string::npos)
        status = std::strtol(_statusLine.c_str() + space + 1, nullptr, 10);
    if (status < 200 || (status >= 300 && status < 400)) return false;
    const std::string length = ResponseHeader("Content-Length");
    std::uint64_t announced = 0;
    auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
    // The whole value must be a number that fits: "12abc" stops before the end and an overflowing
    // one sets error. Such a length announces nothing, and OnBody's running count enforces the
    // limit instead.
    return !length.empty() && error == std::errc() && end == length.data() + length.size() &&
           announced > _maxResponseBytes;
}

// The count of received bytes is ignored because OnBody keeps its own. Returning 0 lets the
// transfer go on.
int WebRequest::OnProgress(void* self, std::int64_t dlTotal, std::int64_t, std::int64_t ulTotal, std::int64_t ulNow) {
    auto* request = static_cast<WebRequest*>(self);
    request->_downloadTotal = dlTotal;
    request->_uploadTotal = ulTotal;
    request->_uploaded = ulNow;
    return 0;
}

// Settles the file first and the result after it, because a success turns into DataProcessingError
// when the file cannot be flushed, closed or renamed.
void WebRequest::Finish(WebRequestResult result, std::string error) {
    if (_file) {
        // A finished download is on the disk before it takes its name.
        bool closed = std::fflush(_file) == 0;
        // fflush hands the stdio buffer to the system and fsync sends it on to the disk, so the
        // order matters. Other results skip this, as their file is deleted below.
        if (result == WebRequestResult::Success) closed = ::fsync(::fileno(_file)) == 0 && closed;
        // The call stands to the left of &&, so the file is closed even when an earlier step
        // failed.
        closed = std::fclose(_file) == 0 && closed;
        _file = nullptr;
        std::error_code ec;
        if (result == WebRequestResult::Success && !closed) {
            result = WebRequestResult::DataProcessingError;
            error = "Cannot write " + _partPath;
        }
        if (result == WebRequestResult::Success) {
            std::filesystem::rename(_partPath, _filePath, ec);
            if (ec) {
                result = WebRequestResult::DataProcessingError;
                error = "Cannot write " + _filePath + ": " + ec.message();
            } else {
                Durable::Written();
            }
        }
        if (result != WebRequestResult::Success) std::filesystem::remove(_partPath, ec);
    }
    // From here IsDone is true, although the callback waits for Pump to run it.
    _result = result;
    _error = std::move(error);
}

void WebRequest::Complete() {
    // Moving the callback out first means it runs at most once, and what it captured is released
    // when this method returns. A callback that captures its own request would otherwise keep that
    // request alive for good.
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (!onComplete) return;
    // An exception caught here does not keep Pump from running the other completions that are due.
    try {
        onComplete(*this);
    } catch (const std::exception& e) {
        Log::Error("WebRequest: completion of " + _url + " threw: " + e.what());
    }
}

void WebRequests::QueueCompletion(std::shared_ptr<WebRequest> request) {
    Flight().completed.push_back(std::move(request));
}

void WebRequests::Pump() {
    Move();
    // Completions may send new requests; those wait for the next Pump.
    std::vector<std::shared_ptr<WebRequest>> due;
    due.swap(Flight().completed);
    for (auto& request : due) request->Complete();
}

std::size_t WebRequests::ActiveCount() { return Flight().active.size(); }

void WebRequests::AbortAll() {
    // Abort erases from the active map, so the loop runs over a copy. Requests already queued as
    // completed keep their results, and the aborted ones have their callbacks run by a later Pump.
    std::vector<std::shared_ptr<WebRequest>> all;
    for (auto& [raw, request] : Flight().active) all.push_back(request);
    for (auto& request : all) request->Abort();
}

}  // namespace Engine
