// The two objects of the Android plug-in (the utilities object and the player-activity object),
// each fetched once through the platform's plug-in bridge and kept; a failed fetch is tried again
// on the next call. Log lines may be written from any thread, so the fetch is guarded by a lock.
// This platform has no bridge: both objects stay empty and every caller takes its "absent" path.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace zp {

class NativePluginsComponent {
public:
    // An object of the plug-in; its methods are reached through the bridge that made it.
    class PluginObject {
    public:
        virtual ~PluginObject() = default;
    };

    // Opens the plug-in class of the given name and returns its instance, or nullptr.
    using Bridge = std::function<std::shared_ptr<PluginObject>(std::string_view className)>;

    static constexpr std::string_view d_ZanthUtilsClassName = "com.orvellagames.android.ZanthUtils";
    static constexpr std::string_view d_ZanthActivityClassName = "com.orvellagames.android.PlayerActivity";

    static std::shared_ptr<PluginObject> GetZanthUtilsPlugin();
    static std::shared_ptr<PluginObject> GetZanthActivityPlugin();

    // Installs the platform's bridge (none on this platform) and forgets the fetched objects.
    static void SetBridge(Bridge bridge);
};

}  // namespace zp
