/*
 * Carries HTTP transfers on one libcurl multi handle. A request adds its easy handle here, Poll
 * moves the transfers on and calls Finish on the completed ones, and Finish comes back through
 * Remove. The client keeps no list of requests, only a count.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/HttpRequest.h"

#include <curl/curl.h>

namespace zp {

struct HttpClient::Impl {
    CURLM* m_Multi = nullptr;
};

HttpClient& HttpClient::Get() {
    // Never destroyed: requests held by other statics may still release themselves at exit.
    static HttpClient* const client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() : m_Impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_Impl->m_Multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    if (m_Impl->m_Multi != nullptr) {
        curl_multi_cleanup(m_Impl->m_Multi);
    }
}

bool HttpClient::Add(HttpRequest& request) {
    if (m_Impl->m_Multi == nullptr ||
        curl_multi_add_handle(m_Impl->m_Multi, static_cast<CURL*>(request.m_Easy)) != CURLM_OK) {
        return false;
    }
    // Only a successful Add is counted. After a failed one Start clears m_Easy, so no Remove
    // follows and the count stays balanced.
    ++m_NumRunning;
    return true;
}

void HttpClient::Remove(HttpRequest& request) {
    if (m_Impl->m_Multi != nullptr && request.m_Easy != nullptr) {
        curl_multi_remove_handle(m_Impl->m_Multi, static_cast<CURL*>(request.m_Easy));
        --m_NumRunning;
    }
}

void HttpClient::Poll() {
    if (m_Impl->m_Multi == nullptr || m_NumRunning == 0) {
        return;
    }
    int stillRunning = 0;
    curl_multi_perform(m_Impl->m_Multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Impl->m_Multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        char* owner = nullptr;
        // Start stored the request's own address as the private pointer, which leads from the
        // libcurl handle back to its object.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner != nullptr) {
            // The result is read before Finish runs, because Finish removes and frees the easy
            // handle and the message may not be used after that.
            reinterpret_cast<HttpRequest*>(owner)->Finish(static_cast<int>(message->data.result));
        }
    }
}

}  // namespace zp
