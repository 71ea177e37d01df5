/*
 * Keeps one process-wide bridge and two cached objects behind a single mutex; both getters fill
 * their slot on demand through Fetch.
 */
#include "app/root/NativePluginsComponent.h"

#include <mutex>

namespace zp {

namespace {

std::mutex g_PluginMutex;
NativePluginsComponent::Bridge g_Bridge;
std::shared_ptr<NativePluginsComponent::PluginObject> g_PluginZanthUtils;
std::shared_ptr<NativePluginsComponent::PluginObject> g_PluginZanthActivity;

std::shared_ptr<NativePluginsComponent::PluginObject> Fetch(
    std::shared_ptr<NativePluginsComponent::PluginObject>& slot, std::string_view className) {
    // Held across the bridge call, so two threads cannot both create the object; a bridge must not
    // call these getters itself, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(g_PluginMutex);
    if (!slot && g_Bridge) {
        try {
            slot = g_Bridge(className);
        } catch (...) {
            slot.reset();  // a failing bridge counts as no plug-in; the next call tries again
        }
    }
    return slot;
}

}  // namespace

std::shared_ptr<NativePluginsComponent::PluginObject> NativePluginsComponent::GetZanthUtilsPlugin() {
    return Fetch(g_PluginZanthUtils, d_ZanthUtilsClassName);
}

std::shared_ptr<NativePluginsComponent::PluginObject> NativePluginsComponent::GetZanthActivityPlugin() {
    return Fetch(g_PluginZanthActivity, d_ZanthActivityClassName);
}

void NativePluginsComponent::SetBridge(Bridge bridge) {
    std::lock_guard<std::mutex> lock(g_PluginMutex);
    g_Bridge = std::move(bridge);
    // Emptied under the same lock as the swap, so the next fetch uses the new bridge; callers keep
    // the objects they hold.
    g_PluginZanthUtils.reset();
    g_PluginZanthActivity.reset();
}

}  // namespace zp
