#include "platform/Assets.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ContentKeys.h"
#include "platform/TypeRegistry.h"

namespace platform {

namespace {

// The value codecs want a context; asset values hold no references, so this one only
// lends the library itself (and an empty registry) to them.
class AssetContext : public FieldContext {
public:
    explicit AssetContext(AssetLibrary& library) : library_(library) {}
    GameObject* resolveObject(std::string_view) override { return nullptr; }
    std::string pathOf(const GameObject*) const override { return {}; }
    AssetLibrary& assets() override { return library_; }
    const TypeRegistry& types() const override {
        static const TypeRegistry empty;
        return empty;
    }

private:
    AssetLibrary& library_;
};

struct Entry {
    const json* value;
    std::string where;  // "texture 'Asphalt'", for messages
};

void checkKeys(const json& object, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || it.key() == key;
        }
        if (!known) {
            throw ContentError("unknown key '" + it.key() + "'");
        }
    }
}

// Reads an optional key of an entry with a field codec.
template <class V>
void readOptional(const json& entry, const char* key, V& out, FieldContext& context) {
    const auto it = entry.find(key);
    if (it == entry.end()) {
        return;
    }
    try {
        FieldCodec<V>::read(*it, out, context);
    } catch (const ContentError& e) {
        throw ContentError(std::string(key) + ": " + e.what());
    }
}

// The entries of one section ({"Name": {...}, ...}), each checked to be an object.
std::vector<Entry> section(const json& root, const char* key, const char* kind) {
    std::vector<Entry> out;
    const auto it = root.find(key);
    if (it == root.end()) {
        return out;
    }
    if (!it->is_object()) {
        throw ContentError(std::string(key) + ": expected an object of named entries, got " +
                           it->dump());
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        std::string where = std::string(kind) + " '" + e.key() + "'";
        if (!e->is_object()) {
            throw ContentError(where + ": expected an object, got " + e->dump());
        }
        out.push_back({&e.value(), std::move(where)});
    }
    return out;
}

}  // namespace

void AssetLibrary::loadFromJson(const std::string& text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(fileName + ": invalid JSON: " + e.what());
    }
    AssetContext context(*this);

    // Everything is read into values first and added only when the whole file is good,
    // so a bad file changes nothing.
    std::vector<AudioClip> clips;
    std::vector<Texture> textures;
    std::vector<Sprite> sprites;
    std::vector<std::pair<Material, std::string>> materials;  // with the texture's name

    const std::string* current = nullptr;
    try {
        if (!root.is_object()) {
            throw ContentError("expected an object of asset kinds, got " + root.dump());
        }
        checkKeys(root, {keys::kClips, keys::kTextures, keys::kSprites, keys::kMaterials});

        const std::vector<Entry> clipEntries = section(root, keys::kClips, "clip");
        const std::vector<Entry> textureEntries = section(root, keys::kTextures, "texture");
        const std::vector<Entry> spriteEntries = section(root, keys::kSprites, "sprite");
        const std::vector<Entry> materialEntries = section(root, keys::kMaterials, "material");

        for (const Entry& e : clipEntries) {
            current = &e.where;
            const json& v = *e.value;
            checkKeys(v, {keys::kFile});
            AudioClip clip(v.items().begin().key());
            clips.emplace_back(std::move(clip));
        }
        (void)clipEntries;
        (void)textureEntries;
        (void)spriteEntries;
        (void)materialEntries;
    } catch (const ContentError& e) {
        throw ContentError(fileName + ": " + (current ? *current + ": " : "") + e.what());
    }
}

}  // namespace platform
