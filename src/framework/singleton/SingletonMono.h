#pragma once

#include <string>
#include <vector>

#include "framework/singleton/TypeName.h"
#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

// A scene component with one instance per type T (T derives from SingletonMono<T>), reached
// through T::instance(). The first access finds the one T in the loaded scenes or makes an
// object named after the type with a T on it; the instance is then initialised once
// (InitializeInternal). A plain SingletonMono dies with its scene; Manager<T> survives scene
// changes.
//
//     class TutorialManager : public SingletonMono<TutorialManager> { ... };
//     TutorialManager::instance()->Setup();
template <class T>
class SingletonMono : public platform::Component {
public:
    // The live instance, made when there is none; none (with an error line) when the scenes
    // hold more than one T, or when no engine runs.
    static T* instance();
    static bool IsNull() { return s_pInstance == nullptr; }
    // Destroys the instance's object (at the end of the frame) and forgets it at once, so the
    // next instance() makes a new one.
    static void Destroy();
    // Does nothing: `T::instance()->Setup()` forces the creation at a chosen moment.
    void Setup() {}

protected:
    SingletonMono() = default;
    ~SingletonMono() override;
    // Called once, when the instance is taken.
    virtual void InitializeInternal() {}

private:
    static inline T* s_pInstance = nullptr;
    static inline const platform::Component* s_pComponent = nullptr;
};

template <class T>
T* SingletonMono<T>::instance() {
    if (s_pInstance != nullptr) {
        return s_pInstance;
    }
    platform::Engine* engine = platform::Engine::Current();
    const std::string typeName = SingletonTypeName(typeid(T));
    if (engine == nullptr) {
        platform::Log::Error("SingletonMono (" + typeName + "): no engine");
        return nullptr;
    }
    const std::vector<T*> found = engine->template FindComponents<T>();
    T* taken = nullptr;
    if (found.size() == 1) {
        platform::Log::Info("SingletonMono (" + typeName +
                            ")が一つだけあったので、それを使用する。");
        taken = found.front();
        s_pInstance = taken;
        s_pComponent = taken;
    } else if (found.empty()) {
        // Made inactive and then woken, so that T's Awake already finds itself as the instance.
        platform::Node& node = engine->CreateNode(typeName);
        node.SetActive(false);
        taken = &node.template AddComponent<T>();
        s_pInstance = taken;
        s_pComponent = taken;
        node.SetActive(true);
        platform::Log::Info("SingletonMono (" + typeName + ")を作成しました。");
    } else {
        platform::Log::Error("SingletonMono (" + typeName + ")が複数存在しています。");
        return nullptr;
    }
    static_cast<SingletonMono<T>*>(taken)->InitializeInternal();
    return s_pInstance;
}

template <class T>
void SingletonMono<T>::Destroy() {
    if (s_pInstance == nullptr) {
        return;
    }
    platform::Node& node = s_pInstance->node();
    s_pInstance = nullptr;
    s_pComponent = nullptr;
    node.Destroy();
}

template <class T>
SingletonMono<T>::~SingletonMono() {
    // Only the live instance clears the reference: a forgotten or duplicate one must not.
    if (s_pComponent == this) {
        s_pInstance = nullptr;
        s_pComponent = nullptr;
    }
    platform::Log::Info("SingletonMono (" + node().name() + ")が破棄された。");
}
