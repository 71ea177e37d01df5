// What a component offers the animator on its object: operations that clip events call by name
// with their one text argument, and float fields that clip curves drive, named "<Type>.<field>"
// as the clip files write them. A component implements the names it has and answers false to the
// rest; the animator asks every component of the object it animates.
#pragma once

#include <string>
#include <string_view>

namespace zp {

class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;

    virtual bool CallAnimationOperation(std::string_view operation, const std::string& argument) {
        (void)operation;
        (void)argument;
        return false;
    }
    virtual bool SetAnimatedField(std::string_view field, float value) {
        (void)field;
        (void)value;
        return false;
    }
};

}  // namespace zp
