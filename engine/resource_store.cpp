#include "engine/resource_store.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/content_error.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Suffix {
    std::string_view text;
    ResourceKind kind;
};
constexpr Suffix SUFFIXES[] = {
    {".wav", ResourceKind::AudioClip},
    {".ogg", ResourceKind::AudioClip},
    {".png", ResourceKind::Sprite},
    {".mesh.json", ResourceKind::Mesh},
    {".material.json", ResourceKind::Material},
    {".prefab.json", ResourceKind::Prefab},
};

// Playing time of a PCM WAV file from its header; 0 when the header is not understood.
float wavDuration(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" || std::string_view(riff + 8, 4) != "WAVE") return 0;
    std::uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char header[8];
        if (!in.read(header, 8)) return 0;
        const std::uint32_t size =
            std::uint32_t(std::uint8_t(header[4])) | std::uint32_t(std::uint8_t(header[5])) << 8 |
            std::uint32_t(std::uint8_t(header[6])) << 16 | std::uint32_t(std::uint8_t(header[7])) << 24;
        const std::string_view id(header, 4);
        if (id == "fmt " && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return 0;
            byteRate = std::uint32_t(std::uint8_t(fmt[8])) | std::uint32_t(std::uint8_t(fmt[9])) << 8 |
                       std::uint32_t(std::uint8_t(fmt[10])) << 16 | std::uint32_t(std::uint8_t(fmt[11])) << 24;
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            return byteRate == 0 ? 0.0f : float(double(size) / byteRate);
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return 0;
}

std::uint64_t littleEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// Playing time of an Ogg Vorbis file: the last page's granule position (its count of
// samples) over the rate in the identification header; 0 when either is not found.
float oggDuration(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string_view all(bytes);
    const auto identification = all.substr(0, 256).find("\x01vorbis");
    if (!all.starts_with("OggS") || identification == std::string_view::npos || identification + 16 > all.size())
        return 0;
    const auto rate = littleEndian(all, identification + 12, 4);
    // The last page is the last "OggS" whose header and segments end exactly at the
    // end of the file (the same four bytes may also occur inside audio data).
    for (auto at = all.rfind("OggS"); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : all.rfind("OggS", at - 1)) {
        if (at + 27 > all.size()) continue;
        const std::size_t segments = std::uint8_t(all[at + 26]);
        if (at + 27 + segments > all.size()) continue;
        std::size_t end = at + 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) end += std::uint8_t(all[at + 27 + i]);
        if (end != all.size()) continue;
        return rate == 0 ? 0.0f : float(double(littleEndian(all, at + 6, 8)) / double(rate));
    }
    return 0;
}

std::string lastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

nlohmann::json readJsonFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

ResourceStore::ResourceStore(const std::vector<std::string>& contentRoots) : roots_(contentRoots) {
    for (const auto& root : roots_) {
        std::error_code ec;
        // Resolved once: the files below are named relative to it by their spelling
        // alone, where fs::relative would resolve both paths again for every file.
        const fs::path base = fs::weakly_canonical(fs::path(root) / "resources", ec);
        if (ec || !fs::is_directory(base, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string relative = it->path().lexically_relative(base).generic_string();
            for (const auto& suffix : SUFFIXES) {
                if (relative.size() <= suffix.text.size() || !relative.ends_with(suffix.text)) continue;
                const std::string key = relative.substr(0, relative.size() - suffix.text.size());
                // The first content folder that has a path wins.
                entries_.emplace(key, Entry{suffix.kind, it->path().string()});
                break;
            }
        }
    }
}

std::shared_ptr<const platform::Resource> ResourceStore::load(std::string_view path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    const auto entry = entries_.find(path);
    if (entry == entries_.end()) return nullptr;
    const std::string key(path);
    const std::string& file = entry->second.file;
    std::shared_ptr<const platform::Resource> made;
    switch (entry->second.kind) {
        case ResourceKind::AudioClip:
            made = std::make_shared<ClipResource>(key, lastPart(key), file,
                                                  file.ends_with(".ogg") ? oggDuration(file) : wavDuration(file));
            break;
        case ResourceKind::Sprite: made = std::make_shared<SpriteResource>(key, lastPart(key), file); break;
        case ResourceKind::Mesh: made = std::make_shared<MeshResource>(key, lastPart(key), readJsonFile(file)); break;
        case ResourceKind::Material: {
            auto data = readJsonFile(file);
            // A material may carry its own name; by default it is the file's.
            std::string name = data.is_object() && data.contains("name") && data["name"].is_string()
                                   ? data["name"].get<std::string>()
                                   : lastPart(key);
            made = std::make_shared<MaterialResource>(key, std::move(name), std::move(data));
            break;
        }
        case ResourceKind::Prefab:
            made = std::make_shared<PrefabResource>(key, lastPart(key), readJsonFile(file));
            break;
    }
    loaded_.emplace(key, made);
    return made;
}

std::string ResourceStore::sceneFile(std::string_view sceneName) const {
    // Scene names are plain names, never paths out of the scenes folder.
    if (sceneName.empty() || sceneName.find_first_of("/\\") != std::string_view::npos || sceneName.front() == '.')
        return {};
    for (const auto& root : roots_) {
        const fs::path file = fs::path(root) / "scenes" / (std::string(sceneName) + ".json");
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

}  // namespace engine
