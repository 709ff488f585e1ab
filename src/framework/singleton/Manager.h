#pragma once

#include "framework/singleton/SingletonMono.h"

// A SingletonMono whose object survives scene changes from its first access on: the program's
// cross-scene managers (VariableManager, SaveDataManager, the sound managers, ...). A derived
// manager that overrides InitializeInternal calls Manager<T>::InitializeInternal first.
template <class T>
class Manager : public SingletonMono<T> {
protected:
    void InitializeInternal() override {
        this->node().DontDestroyOnLoad();
        platform::Log::Info("Manager: " + this->node().name() + "を初期化しました。");
    }
};
