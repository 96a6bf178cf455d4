#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

}  // namespace

struct WebRequests::Transport : WebRequests::InFlight {
    CURLM* multi = nullptr;
    std::map<WebRequest*, CURL*> handles;  // of the active ones

    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Transport() {
        // A request its owner still holds must not point at the multi handle once it is gone.
        for (auto& [request, easy] : handles) curl_multi_remove_handle(multi, easy);
        active.clear();
        completed.clear();
        curl_multi_cleanup(multi);
    }
};

WebRequests::Transport& WebRequests::TheTransport() { return Context::Current().Get<Transport>(); }
WebRequests::InFlight& WebRequests::Flight() { return TheTransport(); }

WebRequest::~WebRequest() {
    if (_curl) curl_easy_cleanup(_curl);
    if (_headerList) curl_slist_free_all(_headerList);
    if (_file) {
        std::fclose(_file);
        std::error_code ec;
        std::filesystem::remove(_partPath, ec);
    }
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const Form& form) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    CURL* escaper = curl_easy_init();
    for (const auto& [name, value] : form) {
        char* n = curl_easy_escape(escaper, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(escaper, value.data(), static_cast<int>(value.size()));
        if (!request->_body.empty()) request->_body += '&';
        request->_body += std::string(n ? n : "") + "=" + (v ? v : "");
        curl_free(n);
        curl_free(v);
    }
    curl_easy_cleanup(escaper);
    return request;
}

bool WebRequest::Configure() {
    _curl = curl_easy_init();
    if (!_curl) return false;
    CURL* c = _curl;
    curl_easy_setopt(c, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(c, CURLOPT_PRIVATE, this);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    if (_timeoutSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (_method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, _body.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
        _headers.push_back("Content-Type: application/x-www-form-urlencoded");
    }
    for (const auto& header : _headers) _headerList = curl_slist_append(_headerList, header.c_str());
    if (_headerList) curl_easy_setopt(c, CURLOPT_HTTPHEADER, _headerList);
    return true;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or a 100 Continue) replaces the last one's headers.
        request->_statusLine = Trim(line);
        request->_responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        request->_responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    } else if (Trim(line).empty() && request->AnnouncesTooMuch()) {
        // Refused by the length it announces, before a byte of the body is read.
        request->_tooLarge = true;
        return 0;
    }
    return size * count;
}

void WebRequests::Start(std::shared_ptr<WebRequest> request) {
    auto& transfers = TheTransport();
    WebRequest* raw = request.get();
    if (curl_multi_add_handle(transfers.multi, raw->_curl) != CURLM_OK) {
        raw->Finish(WebRequestResult::ConnectionError, "Cannot start the request");
        QueueCompletion(std::move(request));
        return;
    }
    transfers.active.emplace(raw, std::move(request));
    transfers.handles.emplace(raw, raw->_curl);
}

void WebRequests::Stop(WebRequest& request) {
    auto& transfers = TheTransport();
    auto it = transfers.active.find(&request);
    if (it == transfers.active.end()) return;
    curl_multi_remove_handle(transfers.multi, request._curl);
    transfers.active.erase(it);
    transfers.handles.erase(&request);
}

void WebRequests::Move() {
    auto& transfers = TheTransport();
    if (!transfers.active.empty()) {
        int running = 0;
        curl_multi_perform(transfers.multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(transfers.multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            WebRequest* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            CURLcode code = message->data.result;
            auto it = transfers.active.find(raw);
            if (it == transfers.active.end()) continue;
            std::shared_ptr<WebRequest> request = it->second;
            transfers.active.erase(it);
            transfers.handles.erase(raw);
            curl_multi_remove_handle(transfers.multi, raw->_curl);
            curl_easy_getinfo(raw->_curl, CURLINFO_RESPONSE_CODE, &raw->_responseCode);
            if (code == CURLE_OK && raw->_responseCode >= 400) {
                raw->Finish(WebRequestResult::ProtocolError,
                            raw->_statusLine.empty() ? "HTTP " + std::to_string(raw->_responseCode) : raw->_statusLine);
            } else if (code == CURLE_OK) {
                raw->Finish(WebRequestResult::Success, "");
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                raw->Finish(WebRequestResult::ConnectionError, "Request timeout");
            } else if (code == CURLE_WRITE_ERROR && raw->_tooLarge) {
                raw->Finish(WebRequestResult::DataProcessingError, "Response too large");
            } else if (code == CURLE_WRITE_ERROR && raw->_writeFailed) {
                raw->Finish(WebRequestResult::DataProcessingError, "Cannot write " + raw->_partPath);
            } else {
                raw->Finish(WebRequestResult::ConnectionError,
                            raw->_errorBuffer[0] ? raw->_errorBuffer : curl_easy_strerror(code));
            }
            transfers.completed.push_back(std::move(request));
        }
    }
}

}  // namespace Engine
