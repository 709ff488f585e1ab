#include "services/ServiceSettings.h"

#include <fstream>
#include <map>
#include <utility>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

ServiceSettings& Installed() {
    static ServiceSettings settings;
    return settings;
}

std::string* Field(ServiceSettings& s, const std::string& key) {
    const std::map<std::string, std::string ServiceSettings::*> fields = {
        {"store-redirect-url", &ServiceSettings::m_strStoreRedirectURL},
        {"explain-url", &ServiceSettings::m_strExplainURL},
        {"tweet-intent-url", &ServiceSettings::m_strTweetIntentURL},
        {"banner-android", &ServiceSettings::m_strBannerAndroid},
        {"banner-ios", &ServiceSettings::m_strBannerIOS},
        {"interstitial-android", &ServiceSettings::m_strInterstitialAndroid},
        {"interstitial-ios", &ServiceSettings::m_strInterstitialIOS},
        {"disconnect-event", &ServiceSettings::m_strDisconnectEventName},
    };
    auto it = fields.find(key);
    return it != fields.end() ? &(s.*(it->second)) : nullptr;
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& path) {
    ServiceSettings settings;
    std::ifstream in(path);
    if (!in) {
        return settings;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) {
            continue;
        }
        const auto eq = text.find('=');
        std::string* field =
            eq == std::string::npos ? nullptr : Field(settings, Trim(text.substr(0, eq)));
        if (field == nullptr) {
            platform::Log::Error(path.string() + ":" + std::to_string(number) + "は不正");
            continue;
        }
        *field = Trim(text.substr(eq + 1));
    }
    return settings;
}

std::filesystem::path ServiceSettings::DefaultFilePath() {
    return platform::Paths::ConfigDir() / "services.conf";
}

const ServiceSettings& ServiceSettings::Current() {
    return Installed();
}

void ServiceSettings::Install(ServiceSettings settings) {
    Defines::General::SetStoreRedirectURL(settings.m_strStoreRedirectURL);
    Installed() = std::move(settings);
}
