// An image widget: a sprite frame or an image file, at its own size or nine-sliced to the
// widget's size.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class Scale9Sprite;
class SpriteFrame;
} // namespace eng

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::Local);
    bool init() override;

    /// A missing frame or file is logged and the image draws nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    /// The picture drawn (the sheet's own frame for a sprite frame), or null.
    SpriteFrame* getSpriteFrame() const;
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    ImageView() = default;
    ~ImageView() override;

private:
    void fit();

    Scale9Sprite* image_ = nullptr;
    Rect capInsets_;
    bool scale9_ = false;
};

} // namespace eng::ui
