// Textures among the application's resources, by resource path ("Atlases/menu"): textures
// registered in memory by the scene data, else PNG files of the mounted resource folders
// (ResourceFolders). A path loads to one shared texture object until it is unloaded. Background
// loads read and decode the file on a worker thread; the texture itself is made on the main thread
// when the request is polled. Process-wide, main thread.
#pragma once

#include "platform/render/PngImage.h"
#include "platform/render/Texture.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

// One background load; polled on the main thread.
class TextureLoadRequest {
public:
    TextureLoadRequest(std::string path, std::shared_ptr<Texture> readyTexture);
    TextureLoadRequest(std::string path, std::future<std::optional<PngImage>> decoding);

    // True once the load has finished, found or not.
    bool IsDone();
    // Blocks until the load has finished (tests and shutdown).
    void Wait();
    // The texture once done, or nullptr when the resource does not exist.
    std::shared_ptr<Texture> GetTexture();

private:
    void Collect();

    std::string m_Path;
    std::future<std::optional<PngImage>> m_Decoding;
    std::shared_ptr<Texture> m_Texture;
    bool m_Done = false;
};

class TextureResources {
public:
    // The texture is named after the last part of the path unless it has a name.
    static void Register(std::string path, std::shared_ptr<Texture> texture);
    // The texture at the path, or nullptr.
    static std::shared_ptr<Texture> Load(std::string_view path);
    // Every texture of the folder: registered ones under "folder/" and the folder's PNG files.
    static std::vector<std::shared_ptr<Texture>> LoadAll(std::string_view folder);
    static std::shared_ptr<TextureLoadRequest> LoadAsync(std::string path);
    // Drops the texture's pixels and forgets a file-loaded texture, so the next load reads it anew.
    static void Unload(const std::shared_ptr<Texture>& texture);
    // Forgets every registered and loaded texture.
    static void Clear();

private:
    friend class TextureLoadRequest;
    static std::shared_ptr<Texture> Adopt(const std::string& path, PngImage image);
};

}  // namespace zp
