/*
 * Opens the game's store page in the browser behind the two steps of a review service.
 * StorePageUrl turns the build's store link into an https address or nothing; RequestReviewFlow
 * wraps that result, and LaunchReviewFlow opens the address it is given. Both operations are
 * already finished when returned, so a wait on IsDone ends at once.
 */
#include "game/ui/menus/in_app_review.h"

#include <cctype>

#include "engine/log.h"
#include "game/services/build_settings.h"
#include "platform/url/open_url.h"

namespace game {

namespace {

constexpr std::string_view kMarketPrefix = "market://details?id=";
constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

// Refuses a link with more behind the package: in "a.b&hl=en" the '&' fails the test.
bool IsPackageName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '.' && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::NoStorePage: return "NoStorePage";
        case ReviewErrorCode::ErrorOpeningStore: return "ErrorOpeningStore";
    }
    return "Unknown";
}

std::optional<std::string> StorePageUrl(std::string_view storeLink) {
    if (storeLink.starts_with("https://")) {
        if (!platform::IsOpenableUrl(storeLink)) return std::nullopt;
        return std::string(storeLink);
    }
    if (storeLink.starts_with(kMarketPrefix)) {
        const std::string_view package = storeLink.substr(kMarketPrefix.size());
        if (!IsPackageName(package)) return std::nullopt;
        return std::string(kStoreWebPage) + std::string(package);
    }
    return std::nullopt;
}

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewManager::RequestReviewFlow() const {
    auto request = std::make_shared<ReviewOperation<ReviewInfo>>();
    if (std::optional<std::string> page = StorePageUrl(build::kOpenLinkRate)) {
        request->Result.storeUrl = std::move(*page);
    } else {
        // storeUrl stays empty here, and LaunchReviewFlow answers an empty one with
        // ErrorOpeningStore.
        request->Error = ReviewErrorCode::NoStorePage;
    }
    request->IsDone = true;
    return request;
}

std::shared_ptr<ReviewOperation<ReviewLaunchResult>> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) const {
    auto launch = std::make_shared<ReviewOperation<ReviewLaunchResult>>();
    // The prefix test comes first, so an address without https never reaches the opener.
    if (!info.storeUrl.starts_with("https://") || !platform::OpenUrl(info.storeUrl))
        launch->Error = ReviewErrorCode::ErrorOpeningStore;
    launch->IsDone = true;
    return launch;
}

bool OpenStorePage() {
    std::optional<std::string> page = StorePageUrl(build::kOpenLinkRate);
    if (!page) {
        engine::Log::Warning("The build's store link has no https page; the store page is not opened");
        return false;
    }
    return platform::OpenUrl(*page);
}

}  // namespace game
