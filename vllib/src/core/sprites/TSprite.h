// TSprite: a node of a tree of drawable items. Each node has its own
// placement (a TDrawSpec relative to its parent), an optional texture, a
// layer and a list of children kept in layer order; children of negative
// layers draw under the node's own texture, the others over it. Trees are
// drawn, measured and hit-tested against their pixels' alpha with the
// parent's combined draw specification. Sprites are shared; the tree owns
// its children and a child knows its parent by a plain pointer. Main thread
// only.
#pragma once

#include "core/base/ClassId.h"
#include "core/sprites/TDrawSpec.h"

#include <memory>
#include <vector>

class TTexture;
class TSprite;

using TSpriteRef = std::shared_ptr<TSprite>;

class TSprite : public std::enable_shared_from_this<TSprite> {
    VL_ROOT_CLASS_IDENTITY(TSprite)

public:
    // A new sprite of the layer, with the texture (may be empty) given
    // through SetTexture.
    static TSpriteRef Create(int layer, const std::shared_ptr<TTexture>& texture);

    explicit TSprite(int layer);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // Draws the sprite and depth levels of children (negative: all of them)
    // with its own spec combined with the parent's.
    virtual void Render(const TDrawSpec& parent, int depth);
    // False when the sprite is not a child of this one.
    virtual bool RemoveChild(TSpriteRef child);
    // The screen rectangle the texture and depth levels of children cover;
    // (10000000, 10000000, -10000000, -10000000) for none.
    virtual TRect& GetBounds(TRect& out, const TDrawSpec& parent, int depth);
    // Whether the screen point is inside the bounds and, for a threshold of
    // 0 or more, on a drawn pixel whose alpha reaches it.
    virtual bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth);
    virtual void SetTexture(std::shared_ptr<TTexture> texture);
    virtual void SortChildren();

    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    // A new layer re-sorts the parent's children.
    void SetLayer(int layer);
    int GetLayer() const { return mLayer; }
    // Moves the sprite here from another parent; nothing when it is here
    // already. A sprite cannot become its own descendant.
    void AddChild(TSpriteRef child);
    void RemoveAllChildren();
    const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
    TSprite* GetParent() const { return mParent; }
    const std::vector<TSpriteRef>& GetChildren() const { return mChildren; }

    // Sprites alive now, also published as the setting "current_sprite_count".
    static int GetLiveCount();

    // The placement relative to the parent: sprite and game code set its
    // translation, origin, flags and alpha directly.
    TDrawSpec mDrawSpec{TVec2(0, 0), 1.0f, 1.0f, 0};

protected:
    // Render's parts around the node's own drawing: the children of negative
    // layers, and then the others.
    void RenderChildrenUnder(const TDrawSpec& combined, int depth);
    void RenderChildrenOver(const TDrawSpec& combined, int depth);
    // The rectangle the texture fills with the combined spec.
    TRect TextureBounds(const TDrawSpec& combined) const;

private:
    bool HitsPixel(const TPoint& point, const TDrawSpec& parent, int threshold, int depth);

    TSprite* mParent = nullptr;
    bool mVisible = true;
    int mLayer;
    std::shared_ptr<TTexture> mTexture;
    std::vector<TSpriteRef> mChildren;
};

// The sprite as a shared handle of T when it is of kind T, else empty (also
// for a sprite no shared handle holds).
template <class T>
std::shared_ptr<T> SharedSpriteCast(TSprite* sprite)
{
    if (!sprite || !sprite->IsKindOf(T::ClassId()))
        return nullptr;
    return std::static_pointer_cast<T>(sprite->weak_from_this().lock());
}

template <class T>
std::shared_ptr<T> SharedSpriteCast(const TSpriteRef& sprite)
{
    return SharedSpriteCast<T>(sprite.get());
}
