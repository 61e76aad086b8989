/*
 * Shows one picture, held as a nine-slice sprite whether or not slicing is on. Loading replaces
 * the sprite, and each change of size, insets or slicing mode ends in fit(), which hands the
 * widget's current settings to it. Settings made while no picture is loaded are kept and reach the
 * next one.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng::ui {

ImageView* ImageView::create() {
    auto* v = new ImageView();
    v->init();
    v->autorelease();
    return v;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    Widget::init();
    anchor_ = {0.5f, 0.5f};
    return true;
}

ImageView::~ImageView() {
    if (image_) {
        image_->release();
    }
}

SpriteFrame* ImageView::getSpriteFrame() const {
    return image_ ? image_->getSpriteFrame() : nullptr;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // The old picture goes before the new one is looked up, so a failed load leaves the widget
    // empty.
    if (image_) {
        image_->release();
        image_ = nullptr;
    }
    if (name.empty()) {
        return;
    }
    SpriteFrame* frame = nullptr;
    if (type == TextureResType::Plist) {
        frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    } else if (Texture* t = TextureCache::instance().addImage(name)) {
        frame = SpriteFrame::create(t);
    }
    if (!frame) {
        ENG_LOG_ERROR("ImageView %s: no %s %s", getName().c_str(),
                      type == TextureResType::Plist ? "sprite frame" : "image", name.c_str());
        return;
    }
    image_ = Scale9Sprite::createWithSpriteFrame(frame, Rect());
    image_->retain();
    image_->setAnchorPoint({0, 0});
    if (!scale9_) {
        // The base version is called directly because the override would run fit(), which follows
        // anyway.
        Widget::setContentSize(frame->getOriginalSize());
    }
    fit();
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    fit();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    fit();
}

void ImageView::fit() {
    if (!image_) {
        return;
    }
    const Size frameSize = image_->getSpriteFrame()->getOriginalSize();
    // Without slicing the centre cell is the whole frame: a 40 x 20 frame gets (0, 0, 40, 20) and
    // stretches evenly.
    image_->setCapInsets(scale9_ ? capInsets_ : Rect(0, 0, frameSize.width, frameSize.height));
    image_->setContentSize(contentSize_);
}

void ImageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    fit();
}

void ImageView::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    drawPart(image_, renderer, nodeToWorld, state);
}

} // namespace eng::ui
