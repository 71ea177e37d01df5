/*
 * Filters an address by its form, then hands it to one process-wide callback, and reports failure
 * if either step refuses. Nothing is opened here directly; SetOpener decides what an accepted
 * address reaches.
 */
#include "platform/browser/WebPageOpener.h"

#include "platform/log/Log.h"

#include <utility>

namespace zp {

namespace {

WebPageOpener::Opener& InstalledOpener() {
    // A function-local static is built on first use, so an opener can be installed even during
    // static initialisation.
    static WebPageOpener::Opener opener;
    return opener;
}

}  // namespace

bool WebPageOpener::IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://")) {
        rest = address.substr(8);
    } else if (address.starts_with("http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    for (const char c : address) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool WebPageOpener::Open(std::string_view address) {
    if (!IsWebAddress(address)) {
        // Logs the length only, keeping the refused text out of the log.
        Log::Warning("WebPageOpener: not a web address, not opened (" + std::to_string(address.size()) +
                     " characters)");
        return false;
    }
    const Opener& opener = InstalledOpener();
    // Calling an empty std::function would throw.
    if (!opener) {
        Log::Info("WebPageOpener: no browser here; the page is " + std::string(address));
        return false;
    }
    if (!opener(std::string(address))) {
        Log::Warning("WebPageOpener: the browser did not open " + std::string(address));
        return false;
    }
    return true;
}

void WebPageOpener::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

bool WebPageOpener::HasOpener() { return static_cast<bool>(InstalledOpener()); }

}  // namespace zp
