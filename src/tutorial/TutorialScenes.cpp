/*
 * Registers the build functions of both tutorial screens under their scene names and installs the
 * guide through which phases reach the tutorial.
 */
#include "tutorial/TutorialScenes.h"

#include "platform/engine/Engine.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialResultControl.h"

void TutorialScenes::Register(platform::Engine& engine) {
    engine.RegisterScene(TutorialControl::SCENE_NAME, &TutorialControl::Build);
    engine.RegisterScene(TutorialResultControl::SCENE_NAME, &TutorialResultControl::Build);
    TutorialManager::InstallGuide();
}
