// Opens a web page in the device's browser (the privacy policy, from the menus). The window
// backend installs an opener when its library offers one; without it (headless runs, tests) the
// address is only written to the log. Process-wide; main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zp {

class WebPageOpener {
public:
    // Hands the address to the browser; true when the browser took it.
    using Opener = std::function<bool(const std::string& address)>;

    // Opens an http or https address. Any other text is refused with a warning (a settings file
    // could name a local file or a program), as is every address when no opener is installed,
    // which logs the address instead. True when the installed opener took it.
    static bool Open(std::string_view address);
    // An http:// or https:// address with a host and no spaces or control characters.
    static bool IsWebAddress(std::string_view address);

    // Installs the browser's opener; an empty one goes back to logging the address.
    static void SetOpener(Opener opener);
    static bool HasOpener();
};

}  // namespace zp
