#pragma once

#include <filesystem>
#include <string>

// The build's configuration values for the outside services: web addresses and ad-unit
// identifiers. They come from "services.conf" in the game's config folder ("key = value" lines,
// "#" starts a comment); every value is empty by default, and an empty address or identifier
// makes its button or ad do nothing.
//
//     store-redirect-url = https://example.org/napoleon   (the link of the shared result)
//     explain-url = https://example.org/rules             (the explanation's details button)
//     tweet-intent-url = https://example.org/intent/tweet
//     banner-android = ...   banner-ios = ...
//     interstitial-android = ...   interstitial-ios = ...
//     disconnect-event = ...  (the analytics name of the room service's disconnect report)
struct ServiceSettings {
    std::string m_strStoreRedirectURL;
    std::string m_strExplainURL;
    std::string m_strTweetIntentURL;
    std::string m_strBannerAndroid;
    std::string m_strBannerIOS;
    std::string m_strInterstitialAndroid;
    std::string m_strInterstitialIOS;
    std::string m_strDisconnectEventName;

    // Reads the file when it exists; unknown keys are logged and skipped.
    static ServiceSettings Load(const std::filesystem::path& path);
    static std::filesystem::path DefaultFilePath();  // <config dir>/services.conf

    // The settings in use (all empty until Install).
    static const ServiceSettings& Current();
    // Makes these the settings in use and hands the share link to the text tables.
    static void Install(ServiceSettings settings);
};
