#pragma once
// What an animation-state behaviour needs from the animation that runs it: named integer
// parameters and triggers. The pets' animation implements it.

#include <string_view>

namespace game {

class AnimatorParameters {
public:
    virtual ~AnimatorParameters() = default;
    virtual int GetInteger(std::string_view name) const = 0;
    virtual void SetInteger(std::string_view name, int value) = 0;
    virtual void SetTrigger(std::string_view name) = 0;
};

}  // namespace game
