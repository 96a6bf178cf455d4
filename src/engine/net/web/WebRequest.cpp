// Web requests in the browser: the page's fetch carries them, and every frame's Pump moves
// what arrived into the request, as curl's multi handle does on the desktop. Downloads
// stream to their file chunk by chunk.
#include "engine/net/WebRequest.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

// The page's side: one record a transfer, filled in by fetch's promises while the game's
// frame waits, and read by Pump.
// clang-format off
EM_JS(int, wg_fetch_start, (const char* method, const char* url, const char* headers, const char* body,
                            int bodyLength, double timeoutMs, double maxBytes), {
    const all = Module.wgFetches || (Module.wgFetches = { next: 1, byId: new Map() });
    const id = all.next++;
    const t = { stage: 0, status: 0, statusText: "", headers: "", total: -1, chunks: [], received: 0, error: "",
                controller: new AbortController(), timedOut: false, timer: 0 };
    all.byId.set(id, t);
    const init = { method: UTF8ToString(method), headers: [], signal: t.controller.signal, redirect: 'follow' };
    for (const line of UTF8ToString(headers).split('\n')) {
        const colon = line.indexOf(':');
        // The text ends in a line break, so split yields an empty last piece; it has no colon and
        // is skipped.
        if (colon > 0) init.headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
    }
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    if (timeoutMs > 0) t.timer = setTimeout(() => { t.timedOut = true; t.controller.abort(); }, timeoutMs);
    fetch(UTF8ToString(url), init).then(async (response) => {
        t.status = response.status;
        t.statusText = response.statusText;
        response.headers.forEach((value, name) => { t.headers += name + ': ' + value + '\n'; });
        const length = response.headers.get('content-length');
        t.total = length === null ? -1 : Number(length);
        t.stage = 1;
        // Past the limit the page holds no more of the body than the game will refuse.
        const refused = () => maxBytes > 0 && (t.total > maxBytes || t.received > maxBytes);
        if (response.body && !refused()) {
            const reader = response.body.getReader();
            for (;;) {
                const part = await reader.read();
                if (part.done) break;
                t.chunks.push(part.value);
                t.received += part.value.length;
                // With a limit of 1000, two parts of 600 bytes end the reading at 1200 with stage
                // 5, and Move then takes none of the parts still stored.
                if (refused()) {
                    reader.cancel();
                    break;
                }
            }
        }
        t.stage = refused() ? 5 : 2;
    }).catch((e) => {
        t.stage = t.timedOut ? 4 : 3;
        t.error = (e && e.message) || String(e);
    }).finally(() => clearTimeout(t.timer));
    return id;
});

// 0 waiting for the answer, 1 the body arriving, 2 all arrived, 3 failed, 4 timed out,
// 5 longer than the limit (the rest left unread).
EM_JS(int, wg_fetch_stage, (int id, int* status, double* total), {
    const t = Module.wgFetches.byId.get(id);
    if (!t) return 3;
    HEAP32[status >> 2] = t.status;
    HEAPF64[total >> 3] = t.total;
    return t.stage;
});

// Moves up to `capacity` bytes of what arrived into `buffer`; how many it moved.
EM_JS(int, wg_fetch_read, (int id, unsigned char* buffer, int capacity), {
    const t = Module.wgFetches.byId.get(id);
    let moved = 0;
    while (t && t.chunks.length && moved < capacity) {
        const chunk = t.chunks[0];
        // A part of 100000 bytes read with a capacity of 65536 gives 65536 now and leaves a view
        // of the other 34464 at the head of the list for the next call, so the order of the bytes
        // is kept.
        const n = Math.min(chunk.length, capacity - moved);
        HEAPU8.set(chunk.subarray(0, n), buffer + moved);
        moved += n;
        if (n === chunk.length) t.chunks.shift(); else t.chunks[0] = chunk.subarray(n);
    }
    return moved;
});

// "name: value" lines, then the status text; the caller frees it.
EM_JS(char*, wg_fetch_text, (int id, int which), {
    const t = Module.wgFetches.byId.get(id);
    return stringToNewUTF8(t ? [t.headers, t.statusText, t.error][which] : "");
});

// Forgets the transfer and, when asked, cancels it. Fetch's promises hold the record themselves,
// so one that settles later writes to an object no longer in the map. A second call for the same
// id finds nothing and returns.
EM_JS(void, wg_fetch_end, (int id, int abort), {
    const t = Module.wgFetches.byId.get(id);
    if (!t) return;
    clearTimeout(t.timer);
    if (abort) t.controller.abort();
    Module.wgFetches.byId.delete(id);
});
// clang-format on

namespace Engine {

namespace {
// These index the array in wg_fetch_text, so the two have to change together.
constexpr int HEADERS = 0, STATUS_TEXT = 1, ERROR_TEXT = 2;
// The same numbers are set as stages in wg_fetch_start. Their order counts as well: Move takes any
// stage from ARRIVING up as having something to look at, and any from ARRIVED up as ended.
constexpr int ARRIVING = 1, ARRIVED = 2, FAILED = 3, TIMED_OUT = 4, TOO_LARGE = 5;  // and 0: waiting for the answer

// stringToNewUTF8 allocates the text with malloc on the program's heap, so it is copied and
// released with free.
std::string PageText(int transfer, int which) {
    char* text = wg_fetch_text(transfer, which);
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

// What a form's names and values become, byte for byte as curl escapes them.
std::string Escape(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep isalnum within its allowed range and both HEX indexes within 0 to 15:
    // "&" is 0x26 and becomes "%26", and the two bytes of a UTF-8 "é" become "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace

struct WebRequests::Transport : WebRequests::InFlight {
    // Holds the same keys as active: Start adds to both maps, and Stop and Move erase from both.
    std::map<WebRequest*, int> pageIds;  // of the active ones

    ~Transport() {
        // The page's records live outside this object, so fetches still running are cancelled
        // here, or they would go on without a reader.
        for (auto& [raw, id] : pageIds) wg_fetch_end(id, 1);
    }
};

WebRequests::Transport& WebRequests::TheTransport() { return Context::Current().Get<Transport>(); }
WebRequests::InFlight& WebRequests::Flight() { return TheTransport(); }

WebRequest::~WebRequest() {
    // Finish sets the pointer to null, so an open file means the request never finished, and its
    // part file goes with it.
    if (_file) {
        std::fclose(_file);
        std::error_code ec;
        std::filesystem::remove(_partPath, ec);
    }
}

// The fields {"q", "x&y"} and {"n", "1"} become "q=x%26y&n=1"; an empty form leaves the body
// empty.
std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const Form& form) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    for (const auto& [name, value] : form) {
        if (!request->_body.empty()) request->_body += '&';
        request->_body += Escape(name) + "=" + Escape(value);
    }
    return request;
}

// The fetch begins here and not in Start. Nothing is missed in between, because its promises can
// settle only after the program has returned control to the browser.
bool WebRequest::Configure() {
    // Fetch would resolve a relative address against the page, so a URL without one of these
    // prefixes is refused before the page is asked. The comparison is case-sensitive, and Send
    // reports the refusal as "Cannot start the request".
    if (!_url.starts_with("http://") && !_url.starts_with("https://")) return false;
    if (_method == "POST") _headers.push_back("Content-Type: application/x-www-form-urlencoded");
    std::string headers;
    for (const auto& header : _headers) headers += header + "\n";
    // The page copies the strings and the body during this call and keeps no pointer into them. A
    // timeout or size limit of 0 sets none.
    _transfer = wg_fetch_start(_method.c_str(), _url.c_str(), headers.c_str(), _body.data(),
                               static_cast<int>(_body.size()), _timeoutSeconds * 1000,
                               static_cast<double>(_maxResponseBytes));
    // Fetch reports no upload progress, so the total is set now and Move sets _uploaded to it once
    // the answer is there; a request with a body thus goes from 0 to 1 in one step.
    _uploadTotal = static_cast<std::int64_t>(_body.size());
    return true;
}

// Move calls this with one "name: value" line at a time, without its line break. No status line or
// blank line comes this way, so the size check is left to Move, after the last header.
std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string line(data, size * count);
    if (auto colon = line.find(':'); colon != std::string::npos) {
        // Skips the spaces after the colon; a line such as "x-empty:" has nothing after it and
        // gives an empty value.
        auto value = line.find_first_not_of(' ', colon + 1);
        request->_responseHeaders.emplace_back(line.substr(0, colon),
                                               value == std::string::npos ? "" : line.substr(value));
    }
    return size * count;
}

void WebRequests::Start(std::shared_ptr<WebRequest> request) {
    auto& transfers = TheTransport();
    WebRequest* raw = request.get();
    transfers.pageIds.emplace(raw, raw->_transfer);
    transfers.active.emplace(raw, std::move(request));
}

void WebRequests::Stop(WebRequest& request) {
    auto& transfers = TheTransport();
    auto it = transfers.active.find(&request);
    // An ended request is no longer in the map and its page record is gone, so there is nothing to
    // cancel.
    if (it == transfers.active.end()) return;
    wg_fetch_end(request._transfer, 1);
    transfers.pageIds.erase(&request);
    transfers.active.erase(it);
}

// Looks at each active transfer once: takes over the headers when the answer is there, then the
// bytes that have arrived, and finishes the request if its stage is final or it was stopped. The
// page's code cannot run during this loop, so the stage read at the top still holds at the end.
void WebRequests::Move() {
    auto& transfers = TheTransport();
    std::vector<char> buffer;
    for (auto it = transfers.active.begin(); it != transfers.active.end();) {
        WebRequest& request = *it->second;
        int status = 0;
        double total = -1;
        int stage = wg_fetch_stage(request._transfer, &status, &total);
        // A code of 0 means the answer has not been taken over yet, so this runs once per answer.
        // A fetch that failed without an answer comes through here too, with status 0 and no
        // headers, and is finished further down in the same pass.
        if (stage >= ARRIVING && request._responseCode == 0) {
            request._responseCode = status;
            // The page gives -1 for an unknown length, and DownloadProgress expects 0 for that.
            request._downloadTotal = total < 0 ? 0 : static_cast<std::int64_t>(total);
            request._uploaded = request._uploadTotal;
            std::string statusText = PageText(request._transfer, STATUS_TEXT);
            // Gives "HTTP 404 Not Found", or "HTTP 404" when the answer has no status text, as in
            // HTTP/2. AnnouncesTooMuch reads the number back out of this line.
            request._statusLine = "HTTP " + std::to_string(status) + (statusText.empty() ? "" : " " + statusText);
            std::string headers = PageText(request._transfer, HEADERS);
            for (std::size_t start = 0, end; (end = headers.find('\n', start)) != std::string::npos; start = end + 1)
                WebRequest::OnHeader(headers.data() + start, 1, end - start, &request);
            // Refused by the length it announces, before a byte of the body is read.
            if (request.AnnouncesTooMuch()) request._tooLarge = true;
        }
        if (stage == TOO_LARGE) request._tooLarge = true;
        // What arrived is read even after a failure, so that a cut transfer's bytes are counted.
        bool stopped = request._tooLarge;
        if (stage >= ARRIVING && !stopped) {
            // One buffer serves all transfers of this pass and takes up memory only when there is
            // something to read.
            buffer.resize(64 * 1024);
            while (int n = wg_fetch_read(request._transfer, reinterpret_cast<unsigned char*>(buffer.data()),
                                         static_cast<int>(buffer.size()))) {
                // n is above 0 here, so a return of 0 can only mean that OnBody refused the bytes,
                // for their size or for a failed write.
                if (WebRequest::OnBody(buffer.data(), 1, static_cast<std::size_t>(n), &request) == 0) {
                    stopped = true;
                    break;
                }
            }
        }
        // The body may still be arriving, so the request stays active and is looked at again in
        // the next pass.
        if (!stopped && stage < ARRIVED) {
            ++it;
            continue;
        }
        // The message is fetched before wg_fetch_end, which deletes the record holding it.
        std::string failure = stage == FAILED ? PageText(request._transfer, ERROR_TEXT) : "";
        // A stopped transfer may still be running on the page and has to be cancelled; the others
        // have ended by themselves.
        wg_fetch_end(request._transfer, stopped ? 1 : 0);
        // The request's own flags come first because a stopped transfer can still be at stage
        // ARRIVING. The status comes after the failures, so a 404 whose body was cut short counts
        // as a ConnectionError.
        if (request._tooLarge) {
            request.Finish(WebRequestResult::DataProcessingError, "Response too large");
        } else if (request._writeFailed) {
            request.Finish(WebRequestResult::DataProcessingError, "Cannot write " + request._partPath);
        } else if (stage == TIMED_OUT) {
            request.Finish(WebRequestResult::ConnectionError, "Request timeout");
        } else if (stage == FAILED) {
            request.Finish(WebRequestResult::ConnectionError, failure.empty() ? "Cannot connect" : failure);
        } else if (request._responseCode >= 400) {
            request.Finish(WebRequestResult::ProtocolError, request._statusLine);
        } else {
            request.Finish(WebRequestResult::Success, "");
        }
        transfers.pageIds.erase(it->first);
        // The completed list takes over the map's reference, so the request lives on when its
        // emptied entry is erased on the next line.
        transfers.completed.push_back(std::move(it->second));
        it = transfers.active.erase(it);
    }
}

}  // namespace Engine
