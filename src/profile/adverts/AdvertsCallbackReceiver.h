// Receives an advert plug-in's callbacks by name and raises them as class-wide events; no code
// subscribes, and no plug-in is linked on this platform. Owned by its scene object (the advert
// service's); the events belong to the class. Main thread only.
#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zp {

class AdvertsCallbackReceiver : public CloneableComponent<AdvertsCallbackReceiver> {
public:
    using NoArgumentHandler = std::function<void()>;
    using ErrorHandler = std::function<void(const std::string& error)>;
    using SubscriptionId = std::uint64_t;

    AdvertsCallbackReceiver() = default;
    AdvertsCallbackReceiver(const AdvertsCallbackReceiver& other) = default;

    static SubscriptionId AddBannerReceived(NoArgumentHandler handler);
    static SubscriptionId AddBannerFailed(ErrorHandler handler);
    static SubscriptionId AddInterstitialReceived(NoArgumentHandler handler);
    static SubscriptionId AddInterstitialFailed(ErrorHandler handler);
    // Removes the subscription from whichever event holds it.
    static void Remove(SubscriptionId id);

    // Called by the plug-in by name; each raises its event when someone has subscribed.
    void OnBannerReceived();
    void OnBannerFailed(const std::string& error);
    void OnInterstitialReceived();
    void OnInterstitialFailed(const std::string& error);

private:
    template <class Handler>
    struct Event {
        std::vector<std::pair<SubscriptionId, Handler>> m_Handlers;
    };

    static Event<NoArgumentHandler> ms_BannerReceived;
    static Event<ErrorHandler> ms_BannerFailed;
    static Event<NoArgumentHandler> ms_InterstitialReceived;
    static Event<ErrorHandler> ms_InterstitialFailed;
    static SubscriptionId ms_NextId;

    template <class Handler>
    static SubscriptionId Add(Event<Handler>& event, Handler handler);
    template <class Handler, class... Args>
    static void Raise(const Event<Handler>& event, const Args&... args);
};

}  // namespace zp
