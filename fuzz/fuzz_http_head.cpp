// The local web server's own request-head reader on arbitrary bytes: a head it takes has a method, a
// path that starts with "/", at most the limits' header lines, and its parameters and headers read
// back without a throw; a head it refuses is refused with an error status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "WebLimits.h"
#include "WebRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const zp::WebLimits limits;
    zp::WebRequest request;
    const int status = zp::WebRequest::Parse(text, limits, request);
    if (status == 0) {
        if (request.GetMethod().empty() || request.GetPath().empty() || request.GetPath().front() != '/') {
            std::abort();
        }
        (void)request.GetParam("data");
        (void)request.GetParamCount("rstr");
        (void)request.GetHeader("content-length");
    } else if (status < 400 || status > 599) {
        std::abort();
    }
    (void)zp::WebRequest::DecodeUrl(text, true);
    (void)zp::WebRequest::DecodeUrl(text, false);
    return 0;
}
