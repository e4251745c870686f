#pragma once
// The in-app review service: asked for a review flow, then told to launch it. A phone's store
// shows its own rating sheet; on the desktop there is no such sheet, so launching the flow opens
// the game's store page in the browser instead — always the https form of the build's store link
// (build::kOpenLinkRate), through the platform's URL opener.
//
//   ReviewManager manager;
//   auto request = manager.RequestReviewFlow();
//   const auto* state = request.get();
//   co_await engine::WaitUntil([state] { return state->IsDone; });
//   if (request->Error == ReviewErrorCode::NoError) {
//       auto launch = manager.LaunchReviewFlow(request->Result);
//       ...
//   }

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class ReviewErrorCode { NoError = 0, NoStorePage = 1, ErrorOpeningStore = 2 };
std::string_view ToString(ReviewErrorCode code);

// What a granted request hands to the launch: the page the desktop opens.
struct ReviewInfo {
    std::string storeUrl;
};

template <class T>
struct ReviewOperation {
    bool IsDone = false;
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    T Result{};
};
struct ReviewLaunchResult {};

class ReviewManager {
public:
    // Completes at once on the desktop: granted when the build has a store page to show.
    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() const;
    // Opens the store page of `info`; ErrorOpeningStore when the opener refused or failed.
    std::shared_ptr<ReviewOperation<ReviewLaunchResult>> LaunchReviewFlow(const ReviewInfo& info) const;
};

// The https page for a store link: an https link as it is; the store's own
// "market://details?id=PACKAGE" as the store's web page of that package. Anything else (http,
// another scheme, a link without a package) has no page.
std::optional<std::string> StorePageUrl(std::string_view storeLink);

// Opens the game's store page (the settings' rate button). False, with a log line, when the
// page could not be opened.
bool OpenStorePage();

}  // namespace game
