/*
 * Loads the texture its particle systems should share and checks children against it as they are
 * added. A mismatch is only logged.
 */
#include "engine/fx/ParticleBatchNode.h"

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/TextureCache.h"

namespace eng {

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, int capacity) {
    auto* b = new ParticleBatchNode();
    b->init();
    b->texture_ = RefPtr<Texture>(TextureCache::instance().addImage(textureFile));
    b->capacity_ = capacity;
    b->autorelease();
    return b;
}

void ParticleBatchNode::addChild(Node* child, int localZOrder) {
    const auto* system = dynamic_cast<const ParticleSystem*>(child);
    // Without a texture just the child's type is checked. A null child skips the check and goes on
    // to Node::addChild().
    if (child && (!system || (texture_ && system->getTexture() != texture_.get()))) {
        ENG_LOG_ERROR("ParticleBatchNode: a child that does not draw with the batch's texture");
    }
    Node::addChild(child, localZOrder);
}

} // namespace eng
