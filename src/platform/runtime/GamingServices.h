// The platform's gaming services (sign-in, leaderboards on the devices that have them), as far
// as the game starts them: one asynchronous initialisation with an environment name. This
// platform has none, so the default initialisation fails at once with a reason; a backend (or a
// test) may install its own. Process-wide, main thread.
#pragma once

#include "platform/routines/AsyncOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zp {

class GamingServices {
public:
    class InitializeOperation : public AsyncOperation {
    public:
        // Completes the operation, failed when an error is given.
        void Finish(std::optional<std::string> error) {
            m_Error = std::move(error);
            Complete();
        }
        const std::optional<std::string>& GetError() const { return m_Error; }

    private:
        std::optional<std::string> m_Error;
    };
    // Starts the initialisation; completes the operation now or later.
    using Backend =
        std::function<void(const std::string& environmentName, std::shared_ptr<InitializeOperation>)>;

    static std::shared_ptr<InitializeOperation> Initialize(const std::string& environmentName);
    // Nothing restores the default.
    static void SetBackend(Backend backend);
};

}  // namespace zp
