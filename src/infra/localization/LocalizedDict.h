#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "infra/localization/FormatArg.h"

namespace LumoPlugin::Localization {

// The current language's texts by key, merged from the text tables in load order.
class LocalizedDict {
public:
    static LocalizedDict& Ins();

    // Merges the table dictionaryPath of the current language (or, missing that,
    // the path as given). A later table's key replaces an earlier one's, with a log line.
    void Load(const std::string& dictionaryPath);
    void UnLoad() { Dict.clear(); }

    std::string Localized(std::string_view key, const std::vector<FormatArg>& args) const;
    // Null when no table holds the key.
    const std::string* Find(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> Dict;
};

}  // namespace LumoPlugin::Localization
