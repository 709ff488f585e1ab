#pragma once

#include <filesystem>
#include <istream>
#include <string>

// The build's configuration values for the outside services: web addresses and ad-unit
// identifiers. They come from "services.conf" in the game's config folder, one "key = value"
// a line. A "#" at the start of a line, or after white space, starts a comment, so an address
// may carry a fragment ("page#rules"); a value in double quotes is taken as it stands, "#"
// and outer spaces included. Every value is empty by default, and an empty address or
// identifier hides or silences what would use it.
//
//     store-redirect-url = https://example.org/napoleon   # the link of the shared result
//     explain-url = https://example.org/rules#napoleon    # the explanation's details button
//     tweet-intent-url = "https://example.org/intent/tweet"
//     banner-android = ...   banner-ios = ...
//     interstitial-android = ...   interstitial-ios = ...
//     disconnect-event = ...  (the analytics name of the room service's disconnect report)
struct ServiceSettings {
    // Longer lines and values are refused: nothing the game opens or sends is that long.
    static constexpr std::size_t MAX_LINE_LENGTH = 4096;
    static constexpr std::size_t MAX_VALUE_LENGTH = 2048;
    // Only this much of a file is read (a line cut there is dropped): a file that never ends,
    // such as one linked to a device, cannot hold the start-up up or fill the memory.
    static constexpr std::size_t MAX_FILE_LENGTH = 64 * MAX_LINE_LENGTH;

    std::string m_strStoreRedirectURL;
    std::string m_strExplainURL;
    std::string m_strTweetIntentURL;
    std::string m_strBannerAndroid;
    std::string m_strBannerIOS;
    std::string m_strInterstitialAndroid;
    std::string m_strInterstitialIOS;
    std::string m_strDisconnectEventName;

    // Reads the file when it exists. A bad line (no "=", an unknown key, an open quote, text
    // after a quoted value, too long) writes an error line naming it and changes nothing.
    static ServiceSettings Load(const std::filesystem::path& path);
    // The same for text already at hand; `source` names it in the error lines.
    static ServiceSettings Parse(std::istream& in, const std::string& source);
    static std::filesystem::path DefaultFilePath();  // <config dir>/services.conf

    // The settings in use (all empty until Install).
    static const ServiceSettings& Current();
    // Makes these the settings in use and hands the share link to the text tables. An address
    // that is not a web address (http or https, a host, no spaces) is left out with an error
    // line, as if it were not set.
    static void Install(ServiceSettings settings);
};
