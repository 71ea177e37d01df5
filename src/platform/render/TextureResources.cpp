/*
 * Finds textures by path in two maps, first those registered in memory, then those already read
 * from disk, and goes to the files only when both miss. Load does it all in one call; LoadAsync
 * looks the file up, leaves the reading and decoding to a worker and returns a request. When
 * polled, the request turns the decoded image into a texture through Adopt, which stores it for
 * later loads. The maps have no lock, so the worker runs nothing but ReadImage.
 */
#include "platform/render/TextureResources.h"

#include "platform/resources/ResourceFolders.h"

#include <array>
#include <chrono>
#include <map>

namespace zp {

namespace {

constexpr std::array<std::string_view, 1> d_ImageExtensions{".png"};

struct Store {
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_Registered;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_Loaded;
};

Store& GetStore() {
    static Store store;
    return store;
}

// "Atlases/menu" has its slash at 7, so the part from 8 on, "menu", is returned; a path without a
// slash comes back whole.
std::string LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Texture> FindKnown(std::string_view path) {
    Store& store = GetStore();
    if (auto it = store.m_Registered.find(path); it != store.m_Registered.end()) {
        return it->second;
    }
    if (auto it = store.m_Loaded.find(path); it != store.m_Loaded.end()) {
        return it->second;
    }
    return nullptr;
}

// Uses neither the store nor the mounts, so it can run on a worker. A missing file, a failed read
// and a failed decode all give nullopt.
std::optional<PngImage> ReadImage(const std::optional<std::filesystem::path>& file) {
    if (!file) {
        return std::nullopt;
    }
    auto bytes = ResourceFolders::ReadBytes(*file);
    if (!bytes) {
        return std::nullopt;
    }
    return PngImage::Decode(*bytes);
}

}  // namespace

TextureLoadRequest::TextureLoadRequest(std::string path, std::shared_ptr<Texture> readyTexture)
    : m_Path(std::move(path)), m_Texture(std::move(readyTexture)), m_Done(true) {}

TextureLoadRequest::TextureLoadRequest(std::string path, std::future<std::optional<PngImage>> decoding)
    : m_Path(std::move(path)), m_Decoding(std::move(decoding)) {}

bool TextureLoadRequest::IsDone() {
    // Waiting zero seconds only asks whether the worker has finished, so polling does not block on
    // it.
    if (!m_Done && m_Decoding.valid() &&
        m_Decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Collect();
    }
    return m_Done;
}

void TextureLoadRequest::Wait() {
    if (!m_Done && m_Decoding.valid()) {
        m_Decoding.wait();
        Collect();
    }
}

std::shared_ptr<Texture> TextureLoadRequest::GetTexture() {
    // Collects a finished load even if the caller never polled. A nullptr can also mean the load
    // is still running, which IsDone tells apart.
    IsDone();
    return m_Texture;
}

void TextureLoadRequest::Collect() {
    // get() uses up the future, so Collect may run once per request; callers check m_Done and
    // valid() first.
    std::optional<PngImage> image = m_Decoding.get();
    // A load of the same path on the main thread meanwhile wins: one object per path.
    m_Texture = FindKnown(m_Path);
    if (m_Texture == nullptr && image) {
        m_Texture = TextureResources::Adopt(m_Path, std::move(*image));
    }
    m_Done = true;
}

void TextureResources::Register(std::string path, std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        return;
    }
    // The naming has to come before the path is moved into the map below.
    if (texture->GetName().empty()) {
        texture->SetName(LastPart(path));
    }
    GetStore().m_Registered[std::move(path)] = std::move(texture);
}

std::shared_ptr<Texture> TextureResources::Load(std::string_view path) {
    if (auto known = FindKnown(path)) {
        return known;
    }
    std::optional<PngImage> image = ReadImage(ResourceFolders::FindFile(path, d_ImageExtensions));
    if (!image) {
        return nullptr;
    }
    return Adopt(std::string(path), std::move(*image));
}

std::vector<std::shared_ptr<Texture>> TextureResources::LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<Texture>> textures;
    // The slash keeps "Atlases2/menu" out of a search for "Atlases".
    const std::string prefix = std::string(folder) + "/";
    std::vector<std::string> paths;
    for (const auto& [path, texture] : GetStore().m_Registered) {
        if (path.starts_with(prefix)) {
            paths.push_back(path);
        }
    }
    for (std::string& path : ResourceFolders::List(folder, d_ImageExtensions)) {
        // A registered texture hides the file of the same path; listing both would return that
        // texture twice.
        if (!GetStore().m_Registered.contains(path)) {
            paths.push_back(std::move(path));
        }
    }
    for (const std::string& path : paths) {
        if (auto texture = Load(path)) {
            textures.push_back(std::move(texture));
        }
    }
    return textures;
}

std::shared_ptr<TextureLoadRequest> TextureResources::LoadAsync(std::string path) {
    if (auto known = FindKnown(path)) {
        return std::make_shared<TextureLoadRequest>(std::move(path), std::move(known));
    }
    // The look-up reads the mounts, which belong to the main thread; only the read and the
    // decoding run on the worker.
    std::optional<std::filesystem::path> file = ResourceFolders::FindFile(path, d_ImageExtensions);
    if (!file) {
        return std::make_shared<TextureLoadRequest>(std::move(path), nullptr);
    }
    // A future from std::async waits in its destructor, so dropping an unfinished request blocks
    // until the worker ends.
    return std::make_shared<TextureLoadRequest>(
        std::move(path), std::async(std::launch::async, [file] { return ReadImage(file); }));
}

void TextureResources::Unload(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr) {
        return;
    }
    texture->Unload();
    // Holders of the old object keep it without pixels, while the next load makes a new one.
    // m_Registered is left alone, so a registered texture is still found, without its pixels.
    std::erase_if(GetStore().m_Loaded, [&](const auto& entry) { return entry.second == texture; });
}

void TextureResources::Clear() {
    GetStore().m_Registered.clear();
    // A request still pending stores its texture here again when it is collected later.
    GetStore().m_Loaded.clear();
}

std::shared_ptr<Texture> TextureResources::Adopt(const std::string& path, PngImage image) {
    // The size starts at 0 by 0 because SetDecodedImage takes it from the image.
    auto texture = std::make_shared<Texture>(LastPart(path), 0, 0);
    texture->SetDecodedImage(image);
    GetStore().m_Loaded[path] = texture;
    return texture;
}

}  // namespace zp
