// A parent for particle systems that share one texture, so their quads go to the renderer as
// one batch. Capacity is a hint; the batch grows past it.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <string>

namespace eng {

class ParticleBatchNode : public Node {
public:
    /// The texture of an assets image file (missing: logged, the batch takes any system).
    static ParticleBatchNode* create(const std::string& textureFile, int capacity = 500);

    Texture* getTexture() const { return texture_.get(); }
    int getCapacity() const { return capacity_; }

    using Node::addChild;
    /// Takes particle systems (every other overload comes here); one drawn with another
    /// texture is still added, and logged, as it breaks the batch.
    void addChild(Node* child, int localZOrder) override;

protected:
    ParticleBatchNode() = default;
    ~ParticleBatchNode() override = default;

private:
    RefPtr<Texture> texture_;
    int capacity_ = 0;
};

} // namespace eng
