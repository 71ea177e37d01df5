/*
 * Keeps four lists of handlers, one per advert event, and calls them when the matching callback
 * arrives. The public Add functions all go through the template Add, which hands out an id from
 * one shared counter, and the On functions all go through Raise. Lists and counter are static, so
 * every receiver object raises to the same subscribers. There is no locking.
 */
#include "profile/adverts/AdvertsCallbackReceiver.h"

namespace zp {

AdvertsCallbackReceiver::Event<AdvertsCallbackReceiver::NoArgumentHandler>
    AdvertsCallbackReceiver::ms_BannerReceived;
AdvertsCallbackReceiver::Event<AdvertsCallbackReceiver::ErrorHandler>
    AdvertsCallbackReceiver::ms_BannerFailed;
AdvertsCallbackReceiver::Event<AdvertsCallbackReceiver::NoArgumentHandler>
    AdvertsCallbackReceiver::ms_InterstitialReceived;
AdvertsCallbackReceiver::Event<AdvertsCallbackReceiver::ErrorHandler>
    AdvertsCallbackReceiver::ms_InterstitialFailed;
// Starts at 1, so 0 is not handed out and can stand for "no subscription" in a caller.
AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::ms_NextId = 1;

// The counter is shared by the four events, which makes an id unique across them; Remove relies on
// this. The handler must not be empty, as calling an empty std::function throws.
template <class Handler>
AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::Add(Event<Handler>& event, Handler handler) {
    const SubscriptionId id = ms_NextId++;
    event.m_Handlers.emplace_back(id, std::move(handler));
    return id;
}

template <class Handler, class... Args>
void AdvertsCallbackReceiver::Raise(const Event<Handler>& event, const Args&... args) {
    // A copy: a handler may unsubscribe while the event is raised.
    const auto handlers = event.m_Handlers;
    // Handlers run in the order they were added. As the loop walks the copy, one removed during
    // the raise may still be called this time, and one added during it waits for the next.
    for (const auto& [id, handler] : handlers) {
        handler(args...);
    }
}

AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::AddBannerReceived(
    NoArgumentHandler handler) {
    return Add(ms_BannerReceived, std::move(handler));
}
AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::AddBannerFailed(ErrorHandler handler) {
    return Add(ms_BannerFailed, std::move(handler));
}
AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::AddInterstitialReceived(
    NoArgumentHandler handler) {
    return Add(ms_InterstitialReceived, std::move(handler));
}
AdvertsCallbackReceiver::SubscriptionId AdvertsCallbackReceiver::AddInterstitialFailed(ErrorHandler handler) {
    return Add(ms_InterstitialFailed, std::move(handler));
}

// The id does not tell its event, so all four lists are searched. An unknown or already removed id
// changes nothing.
void AdvertsCallbackReceiver::Remove(SubscriptionId id) {
    const auto drop = [id](auto& event) {
        std::erase_if(event.m_Handlers, [id](const auto& entry) { return entry.first == id; });
    };
    drop(ms_BannerReceived);
    drop(ms_BannerFailed);
    drop(ms_InterstitialReceived);
    drop(ms_InterstitialFailed);
}

void AdvertsCallbackReceiver::OnBannerReceived() {
    Raise(ms_BannerReceived);
}
void AdvertsCallbackReceiver::OnBannerFailed(const std::string& error) {
    Raise(ms_BannerFailed, error);
}
void AdvertsCallbackReceiver::OnInterstitialReceived() {
    Raise(ms_InterstitialReceived);
}
void AdvertsCallbackReceiver::OnInterstitialFailed(const std::string& error) {
    Raise(ms_InterstitialFailed, error);
}

}  // namespace zp
