#include "server/FeedbackPage.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace WordgroveServer {

namespace {

constexpr const char* STYLE = R"(
body { margin: 0; padding: 24px; background: #FFF8EC; color: #2B2D42; font: 18px/1.45 sans-serif; }
h1 { font-size: 26px; margin: 0 0 16px; }
.entry { border-radius: 14px; padding: 12px 16px; margin: 10px 0; max-width: 85%; white-space: pre-wrap; }
.player { background: #FFFFFF; margin-left: auto; }
.answer { background: #3FA66B; color: #FFFFFF; }
.time { display: block; font-size: 13px; opacity: 0.7; }
textarea { box-sizing: border-box; width: 100%; min-height: 120px; border-radius: 14px; border: 2px solid #C9C9C9;
           padding: 12px; font: inherit; }
button { margin-top: 12px; padding: 12px 28px; border: 0; border-radius: 24px; background: #3FA66B; color: #FFFFFF;
         font: inherit; }
)";

std::string Percent(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::string When(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::string Hidden(const char* name, const std::string& value) {
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + FeedbackPage::Escape(value) + "\">";
}

}  // namespace

std::string FeedbackPage::RandomToken() {
    static constexpr char HEX[] = "0123456789abcdef";
    // The system's own source (getrandom): a nonce must not be guessable from the ones before.
    std::random_device random;
    std::string token;
    for (int i = 0; i < 4; ++i)
        for (unsigned word = random(), d = 0; d < 8; ++d, word >>= 4) token.push_back(HEX[word & 0xF]);
    return token;
}

bool FeedbackPage::IsFormKey(const std::string& key) {
    if (key.size() > 64) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
}

std::string FeedbackPage::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FeedbackPage::Address(const Who& who) {
    return "/feedback?appId=" + Percent(who.appId) + "&udid=" + Percent(who.udid) + "&uid=" + Percent(who.uid);
}

std::string FeedbackPage::Render(const Who& who, const std::vector<BackendStore::Entry>& entries, const Secrets& secrets) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>Feedback</title><style>";
    page += STYLE;
    page += "</style></head><body>\n<h1>Tell us what you think</h1>\n";
    if (entries.empty()) page += "<p>Found a problem, or have an idea? We read every message.</p>\n";
    std::int64_t newestUnread = 0;
    for (const auto& entry : entries) {
        if (!entry.fromPlayer && entry.unread) newestUnread = std::max(newestUnread, entry.id);
        page += std::string("<div class=\"entry ") + (entry.fromPlayer ? "player" : "answer") + "\">";
        page += "<span class=\"time\">" + std::string(entry.fromPlayer ? "You, " : "Wordgrove, ") + When(entry.time) +
                "</span>" + Escape(entry.text) + "</div>\n";
    }
    std::string ids = Hidden("appId", who.appId) + Hidden("udid", who.udid) + Hidden("uid", who.uid);
    page += "<form method=\"post\" action=\"/feedback\">" + ids + Hidden("key", secrets.formKey);
    page += "<textarea name=\"message\" maxlength=\"" + std::to_string(MAX_MESSAGE) +
            "\" required placeholder=\"Your message\"></textarea><br><button type=\"submit\">Send</button></form>\n";
    if (newestUnread > 0) {
        // Seeing the answers reads them: the page says so itself, as looking must change nothing.
        page += "<form id=\"read\" method=\"post\" action=\"/feedback/read\">" + ids +
                Hidden("upTo", std::to_string(newestUnread)) +
                "<noscript><button type=\"submit\">Mark as read</button></noscript></form>\n";
        page += "<script nonce=\"" + secrets.scriptNonce +
                "\">fetch('/feedback/read',{method:'POST',body:new URLSearchParams(new FormData("
                "document.getElementById('read')))});</script>\n";
    }
    page += "</body></html>\n";
    return page;
}

}  // namespace WordgroveServer
