#include "ui/widgets/TimeUtil.h"

#include <charconv>
#include <tuple>

#include "infra/security/PrefsAES.h"

namespace UI {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

// Reads digits at pos; false when there are none.
bool ReadNumber(std::string_view text, size_t& pos, int& out) {
    const char* begin = text.data() + pos;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    if (ec != std::errc() || end == begin) return false;
    pos += static_cast<size_t>(end - begin);
    return true;
}

}  // namespace

std::int64_t TimeUtil::Timestamp() { return Engine::Clock::UnixSeconds(); }

std::string TimeUtil::DateText(const Engine::DateTime& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

std::string TimeUtil::Today() { return DateText(Engine::Clock::LocalNow()); }

std::optional<Engine::DateTime> TimeUtil::ParseDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(text, pos, year) || pos >= text.size()) return std::nullopt;
    // Our own form uses '-'; the clock's default text form uses '/'.
    char separator = text[pos];
    if (separator != '-' && separator != '/') return std::nullopt;
    ++pos;
    if (!ReadNumber(text, pos, month) || pos >= text.size() || text[pos] != separator) return std::nullopt;
    ++pos;
    if (!ReadNumber(text, pos, day)) return std::nullopt;
    if (pos < text.size() && text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return std::nullopt;
    Engine::DateTime date;
    date.year = year;
    date.month = month;
    date.day = day;
    return date;
}

Engine::DateTime TimeUtil::StoredDate(const std::string& key) {
    return ParseDate(LumoPlugin::Security::PrefsAES::GetString(key)).value_or(Engine::Clock::MinValue());
}

int TimeUtil::CompareDates(const Engine::DateTime& a, const Engine::DateTime& b) {
    auto ka = std::tie(a.year, a.month, a.day);
    auto kb = std::tie(b.year, b.month, b.day);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

bool TimeUtil::IsToday(const Engine::DateTime& date) { return CompareDates(date, Engine::Clock::LocalNow()) == 0; }

bool TimeUtil::IsMinDate(const Engine::DateTime& date) { return CompareDates(date, Engine::Clock::MinValue()) == 0; }

double TimeUtil::SecondsSinceLocalMidnight() {
    Engine::DateTime now = Engine::Clock::LocalNow();
    return now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond / 1000.0;
}

}  // namespace UI
