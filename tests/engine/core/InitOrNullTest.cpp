// create() through initOrNull: a failed init hands back null and the object is gone after the
// frame; a good one is handed to the pool, alive while someone holds it.
#include "engine/core/InitOrNull.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

namespace {

int destroyed = 0;

class Probe : public eng::Node {
public:
    static Probe* create(bool succeed, int value) { return eng::initOrNull(new Probe(), succeed, value); }
    using eng::Node::init;
    bool init(bool succeed, int value) {
        value_ = value;
        return succeed;
    }
    int value() const { return value_; }

protected:
    ~Probe() override { ++destroyed; }

private:
    int value_ = 0;
};

TEST(InitOrNull, AFailedInitGivesNullAndLetsTheObjectGo) {
    destroyed = 0;
    EXPECT_EQ(Probe::create(false, 1), nullptr);
    eng::AutoreleasePool::drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(InitOrNull, AGoodInitIsAutoreleasedWithItsArguments) {
    destroyed = 0;
    Probe* kept = Probe::create(true, 42);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->value(), 42);
    kept->retain();
    Probe* dropped = Probe::create(true, 7);
    ASSERT_NE(dropped, nullptr);
    eng::AutoreleasePool::drain();
    EXPECT_EQ(destroyed, 1) << "only the one nobody held";
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    eng::AutoreleasePool::drain();
    EXPECT_EQ(destroyed, 2);
}

} // namespace
