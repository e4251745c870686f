#pragma once
// DebugCustom: development logging that release builds keep quiet. Every call does nothing.

namespace game {

class DebugCustom {
public:
    template <class... Args>
    static void Log(const Args&...) {}
    template <class... Args>
    static void LogError(const Args&...) {}
    template <class... Args>
    static void LogColor(const Args&...) {}
};

}  // namespace game
