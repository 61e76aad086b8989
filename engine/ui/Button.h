// A button: normal, pressed and disabled pictures by sprite-frame name (an empty pressed or
// disabled name shows the normal picture), optionally nine-sliced to the button's size, and a
// centred title. It takes touches unless told otherwise.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class LabelTTF;
class Scale9Sprite;
class SpriteFrame;
} // namespace eng

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& frameName);
    void loadTexturePressed(const std::string& frameName);
    void loadTextureDisabled(const std::string& frameName);
    /// The normal picture drawn (the sheet's own frame), or null.
    SpriteFrame* getNormalSpriteFrame() const;
    /// Nine-slice: the pictures stretch to the button's size instead of setting it.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleFontName(const std::string& name);
    void setTitleColor(const Color3B& color);

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    Button() = default;
    ~Button() override;

private:
    enum State { Normal, Pressed, Disabled, StateCount };
    void loadTexture(State state, const std::string& frameName);
    void fitParts();

    Scale9Sprite* parts_[StateCount] = {nullptr, nullptr, nullptr};
    Rect capInsets_;
    bool scale9_ = false;
    LabelTTF* title_ = nullptr;
};

} // namespace eng::ui
