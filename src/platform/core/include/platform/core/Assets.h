#pragma once
// Assets: audio clips, textures, pictures (sprites) and materials, owned by the engine and
// referenced by name from scene files. Materials are shared: changing one changes every
// renderer that uses it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

/// A sound. `file` is relative to the content folder; headless runs never open it.
class AudioClip : public Asset {
  public:
    using Asset::Asset;
    std::string file;
};

/// A texture drawn procedurally by the renderer: pattern is "solid", "stripes", "checks",
/// "asphalt", "dots", ... with two colours and a scale in world units per tile.
class Texture : public Asset {
  public:
    using Asset::Asset;
    std::string pattern = "solid";
    Color primary{1, 1, 1, 1};
    Color secondary{0, 0, 0, 1};
    float tile = 1.0f;
};

/// A UI picture: a flat colour with an optional icon name the renderer knows how to draw.
class Sprite : public Asset {
  public:
    using Asset::Asset;
    Color color{1, 1, 1, 1};
    std::string icon;  // "", "lock", "star", "fuel", "car", ...
};

class Material : public Asset {
  public:
    using Asset::Asset;
    Color color{1, 1, 1, 1};
    const Texture* mainTexture = nullptr;
};

/// The engine's asset table, by kind and name.
class AssetLibrary {
  public:
    template <class T>
    T& add(std::string name);
    template <class T>
    T* find(std::string_view name) const;
    /// Loads the asset table from JSON ({"clips":{...},"textures":{...},...}); throws
    /// ContentError with the asset's name on a bad entry.
    void loadFromJson(const std::string& text, const std::string& fileName);

  private:
    template <class T>
    std::map<std::string, std::unique_ptr<T>, std::less<>>& table();
    template <class T>
    const std::map<std::string, std::unique_ptr<T>, std::less<>>& table() const {
        return const_cast<AssetLibrary*>(this)->table<T>();
    }
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

template <>
inline std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& AssetLibrary::table() {
    return clips_;
}
template <>
inline std::map<std::string, std::unique_ptr<Texture>, std::less<>>& AssetLibrary::table() {
    return textures_;
}
template <>
inline std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& AssetLibrary::table() {
    return sprites_;
}
template <>
inline std::map<std::string, std::unique_ptr<Material>, std::less<>>& AssetLibrary::table() {
    return materials_;
}

template <class T>
T& AssetLibrary::add(std::string name) {
    auto& t = table<T>();
    auto it = t.find(name);
    if (it == t.end()) {
        it = t.emplace(name, std::make_unique<T>(name)).first;
    }
    return *it->second;
}

template <class T>
T* AssetLibrary::find(std::string_view name) const {
    const auto& t = table<T>();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

}  // namespace platform
