/*
 * Loads asset definitions from JSON text into the library in two stages. readTable first turns the
 * clips, textures, sprites and materials into plain values in a Table, with forEachEntry walking a
 * section and readKey handing a value to its type's codec. loadFromJson adds them to the library
 * only after that has returned, so an error thrown while reading comes before the first add.
 * Materials carry a texture name until the last step, where it becomes a pointer to the library's
 * texture.
 */
#include "platform/core/Assets.h"

#include <utility>
#include <vector>

#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {

// The value codecs want a context; asset values hold no object references, so this one
// only lends them the library (and an empty registry).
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

// Reads an optional key of an entry with the field codec of its type.
template <class V>
void readKey(const json& entry, const char* key, V& out, FieldContext& context) {
    // An absent key leaves `out` as constructed, so a caller that requires the key has to test for
    // it itself.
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

// Calls read(name, entry) for each entry of one section ({"Name": {...}, ...}), adding
// the entry's kind and name to any error.
template <class Read>
void forEachEntry(const json& root, const char* section, const char* kind, Read read) {
    // Sections are looked up by name, so their order in the file has no effect; a missing section
    // counts as empty.
    const auto it = root.find(section);
    if (it == root.end()) {
        return;
    }
    if (!it->is_object()) {
        throw ContentError(std::string(section) + ": expected an object of named entries, got " +
                           it->dump());
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        try {
            if (!e->is_object()) {
                throw ContentError("expected an object, got " + e->dump());
            }
            read(e.key(), e.value());
        } catch (const ContentError& error) {
            throw ContentError(std::string(kind) + " '" + e.key() + "': " + error.what());
        }
    }
}

// One file's assets, read in full before any of them reaches the library.
struct Table {
    std::vector<AudioClip> clips;
    std::vector<Texture> textures;
    std::vector<Sprite> sprites;
    std::vector<std::pair<Material, std::string>> materials;  // with its texture's name
};

Table readTable(const json& root, AssetLibrary& library) {
    AssetContext context(library);
    Table table;
    if (!root.is_object()) {
        throw ContentError("expected an object of asset kinds, got " + root.dump());
    }
    checkContentKeys(root, {keys::kClips, keys::kTextures, keys::kSprites, keys::kMaterials});

    forEachEntry(root, keys::kClips, "clip", [&](const std::string& name, const json& e) {
        checkContentKeys(e, {keys::kFile});
        AudioClip clip(name);
        // readKey passes over a missing key in silence, so the one required key of a clip is
        // tested before it.
        if (!e.contains(keys::kFile)) {
            throw ContentError(std::string("needs a '") + keys::kFile + "'");
        }
        readKey(e, keys::kFile, clip.file, context);
        table.clips.push_back(std::move(clip));
    });

    forEachEntry(root, keys::kTextures, "texture", [&](const std::string& name, const json& e) {
        checkContentKeys(e, {keys::kPattern, keys::kPrimary, keys::kSecondary, keys::kTile});
        Texture texture(name);
        readKey(e, keys::kPattern, texture.pattern, context);
        readKey(e, keys::kPrimary, texture.primary, context);
        readKey(e, keys::kSecondary, texture.secondary, context);
        readKey(e, keys::kTile, texture.tile, context);
        // The negated comparison also refuses NaN. When the key is absent, the tile a Texture is
        // constructed with goes through the same test.
        if (!(texture.tile > 0.0f)) {
            throw ContentError(std::string(keys::kTile) + ": must be above 0");
        }
        table.textures.push_back(std::move(texture));
    });

    forEachEntry(root, keys::kSprites, "sprite", [&](const std::string& name, const json& e) {
        checkContentKeys(e, {keys::kColor, keys::kIcon});
        Sprite sprite(name);
        readKey(e, keys::kColor, sprite.color, context);
        readKey(e, keys::kIcon, sprite.icon, context);
        table.sprites.push_back(std::move(sprite));
    });

    // Has to run after the textures section, because a material may name a texture that so far
    // exists only in table.textures.
    forEachEntry(root, keys::kMaterials, "material", [&](const std::string& name, const json& e) {
        checkContentKeys(e, {keys::kColor, keys::kMainTexture});
        Material material(name);
        readKey(e, keys::kColor, material.color, context);
        std::string texture;
        // A missing or null texture key leaves the name empty, which loadFromJson turns into a
        // null mainTexture.
        if (const auto it = e.find(keys::kMainTexture); it != e.end() && !it->is_null()) {
            readKey(e, keys::kMainTexture, texture, context);
            // A name is accepted when the library already holds such a texture or when this file
            // defines it.
            bool known = library.find<Texture>(texture) != nullptr;
            for (const Texture& t : table.textures) {
                known = known || t.name() == texture;
            }
            if (!known) {
                throw ContentError(std::string(keys::kMainTexture) + ": unknown texture '" +
                                   texture + "'");
            }
        }
        // A pointer into table.textures would dangle once the Table is gone, so the name travels
        // along instead.
        table.materials.emplace_back(std::move(material), std::move(texture));
    });
    return table;
}

}  // namespace

void AssetLibrary::loadFromJson(const std::string& text, const std::string& fileName) {
    const json root = parseContentFile(text, fileName);
    Table table;
    try {
        table = readTable(root, *this);
    } catch (const ContentError& e) {
        throw ContentError(fileName + ": " + e.what());
    }

    // An asset loaded again keeps its identity, so what already points at it stays valid.
    for (const AudioClip& clip : table.clips) {
        add<AudioClip>(clip.name()) = clip;
    }
    for (const Texture& texture : table.textures) {
        add<Texture>(texture.name()) = texture;
    }
    for (const Sprite& sprite : table.sprites) {
        add<Sprite>(sprite.name()) = sprite;
    }
    for (auto& [material, texture] : table.materials) {
        // The textures were added above, so the lookup finds the library's own object, for
        // textures of this file as well as older ones. Moving this loop before theirs would leave
        // null pointers for new textures.
        material.mainTexture = texture.empty() ? nullptr : find<Texture>(texture);
        // The whole value is assigned, so a key dropped from a reloaded entry goes back to its
        // default instead of keeping the old value.
        add<Material>(material.name()) = material;
    }
}

}  // namespace platform
