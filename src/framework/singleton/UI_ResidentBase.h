#pragma once

#include "platform/engine/Component.h"

// A resident overlay (the fade): when the component wakes (Awake) it becomes the instance of T,
// replacing any earlier one, and its object survives scene changes. It never makes itself: the
// scene that holds it (the boot scene) must have been loaded. A derived Awake calls
// UI_ResidentBase<T>::Awake first.
template <class T>
class UI_ResidentBase : public platform::Component {
public:
    static T* instance() { return s_pInstance; }
    static bool IsNull() { return s_pInstance == nullptr; }

protected:
    UI_ResidentBase() = default;
    ~UI_ResidentBase() override {
        if (s_pComponent == this) {
            s_pInstance = nullptr;
            s_pComponent = nullptr;
        }
    }
    void Awake() override {
        s_pInstance = static_cast<T*>(this);
        s_pComponent = this;
        node().DontDestroyOnLoad();
    }

private:
    static inline T* s_pInstance = nullptr;
    static inline const platform::Component* s_pComponent = nullptr;
};
